// The cash cut, sales by store and income by store of a generated day under Spain's and
// Argentina's regional settings: each total printed is the one SQLite computes on its own from
// the same files, written as that country writes money, and no other currency's symbol shows.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>

#include "platform/1_text/format.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/register/day_rows.h"

extern "C" void RCorte(const char*, const char*, bool);
extern "C" void RVenXTienda(const char*, const char*, bool);
extern "C" void RIngresoXTienda(const char*, const char*, bool);

namespace {

struct Pais {
    const char* nombre;
    std::string simbolo;
    bool simboloDetras;  // "1.234,56 €" rather than "$ 1.234,56"
    char miles, coma;
    const char* otroSimbolo;  // never shown
};

const Pais kPaises[] = {
    {"España", "€", true, '.', ',', "$"},
    {"Argentina", "$", false, '.', ',', "€"},
};

text::FormatSettings Ajustes(const Pais& p) {
    text::FormatSettings s;
    s.CurrencyString = p.simbolo;
    s.CurrencyFormat = p.simboloDetras ? 3 : 2;
    s.NegCurrFormat = p.simboloDetras ? 8 : 9;
    s.ThousandSeparator = p.miles;
    s.DecimalSeparator = p.coma;
    return s;
}

// The country's way of writing an amount, spelt out here on its own: two decimals, groups of
// three, the sign first.
std::string Escrito(double v, const Pais& p) {
    const long long centavos = std::llround(std::fabs(v) * 100);
    std::string entero = std::to_string(centavos / 100);
    for (int i = static_cast<int>(entero.size()) - 3; i > 0; i -= 3) entero.insert(static_cast<size_t>(i), 1, p.miles);
    char fraccion[4];
    std::snprintf(fraccion, sizeof fraccion, "%02lld", centavos % 100);
    const std::string numero = entero + p.coma + fraccion;
    const std::string signo = v < 0 && centavos != 0 ? "-" : "";
    return signo + (p.simboloDetras ? numero + " " + p.simbolo : p.simbolo + " " + numero);
}

bool Has(const std::string& t, const std::string& what) { return t.find(what) != std::string::npos; }

class Regional : public DiaDeCajaTest {
protected:
    void TearDown() override {
        text::SetDefaultFormatSettings(text::FormatSettings{});
        DiaDeCajaTest::TearDown();
    }
    double Suma(const std::string& archivo, const std::string& sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2((dir_ / "datos" / archivo).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db);
        const double v = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return v;
    }
    std::string Ver(void (*entry)(const char*, const char*, bool), const std::string& pasos) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(entry, pasos + "\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        return Previews().empty() ? std::string() : Previews()[0];
    }
};

TEST_F(Regional, TheCutSalesAndIncomeTotalsAreWrittenAsEachCountryWritesMoney) {
    const auto o = GeneraDia(dir_ / "datos", kDiaDeCaja);
    const std::string caja = razir::demo::RegisterCode(o, 0, 0), cajero = razir::demo::CashierCode(o, 0, 0, 0);
    config_.TiendaActual = razir::demo::StoreCode(0);
    config_.CajaActual = caja;
    config_.UsuarioActual = cajero;
    const std::string dia = "2000-10-05", fecha = "05/10/2000";

    // The cut: the cashier's payments at the register, cash less the change.
    const std::string v = tables::DayFileName(tables::DayKind::Ventas, caja, kDiaDeCaja);
    const std::string notas = " FROM V" + tables::DayFileStem(caja, kDiaDeCaja) + " WHERE Status = 'N' AND Cajero = '" +
                              cajero + "' AND Caja = '" + caja + "'";
    const double cobrado = Suma(v, "SELECT SUM(TotDoc)" + notas);
    // Sales by store: amounts before taxes of the day's sales movements.
    const std::string neto = "M.MontoAcum - M.MontoImp1 - M.MontoImp2 - M.MontoImp3 - M.MontoImp4";
    const double ventas = Suma("MovProd.DB", "SELECT SUM(" + neto + ") FROM MovProd M WHERE M.TipoMov = 2 AND "
                                             "COALESCE(M.TipoProd, '') <> 'K' AND M.Fecha = '" + dia + "'");
    // Income by store: sales, discounts and taxes of the day, the administrative system's left out.
    const std::string ingresos = " FROM Ingresos WHERE Fecha >= '" + dia + " 00:00:00' AND Fecha <= '" + dia +
                                 " 23:59:59.999' AND Doc_Zod <> 'S'";
    const double ingVentas = Suma("Ingresos.DB", "SELECT SUM(Ventas)" + ingresos);
    const double ingDescuentos = Suma("Ingresos.DB", "SELECT SUM(Descuentos)" + ingresos);
    const double ingImpuestos = Suma("Ingresos.DB", "SELECT SUM(Impuestos)" + ingresos);
    ASSERT_GT(cobrado, 1000);
    ASSERT_GT(ventas, 1000);
    ASSERT_GT(ingVentas, 1000);

    for (const Pais& p : kPaises) {
        SCOPED_TRACE(p.nombre);
        text::SetDefaultFormatSettings(Ajustes(p));

        const std::string corte = Ver(RCorte, "");
        EXPECT_TRUE(Has(corte, Escrito(cobrado, p))) << Escrito(cobrado, p) << "\n" << corte;

        const std::string porTienda = Ver(RVenXTienda, "set edtFecDesde=" + fecha + "\nset edtFecHasta=" + fecha);
        EXPECT_TRUE(Has(porTienda, Escrito(ventas, p))) << Escrito(ventas, p) << "\n" << porTienda;

        const std::string ingreso = Ver(RIngresoXTienda, "set edtFecIni=" + fecha + "\nset edtFecFin=" + fecha);
        for (double cifra : {ingVentas + ingDescuentos, ingDescuentos, ingImpuestos, ingVentas})
            EXPECT_TRUE(Has(ingreso, Escrito(cifra, p))) << Escrito(cifra, p) << "\n" << ingreso;

        for (const std::string* t : {&corte, &porTienda, &ingreso}) EXPECT_FALSE(Has(*t, p.otroSimbolo)) << *t;
    }
}

}  // namespace
