// The cash cut played as a user and as the host at the end of a shift: a small chain with one
// day's cut and notes files, figures checked against SQL over the same files, the 40-column
// roll, a day without files, and the cut of a generated chain against its notes file.
#include <unistd.h>

#include <fstream>
#include <map>

#include "host/razir/demo/generator.h"
#include "platform/2_db/query.h"
#include "platform/1_text/format.h"
#include "platform/1_text/utf8.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" void RCorte(const char*, const char*, bool);

namespace {

using Row = db::BatchWriter::Row;

const text::TDateTime kDia = kDiaDeCaja;

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

std::string Dinero(double v) { return text::FormatFloat("$###,##0.00", v); }

class Corte : public DiaDeCajaTest {
protected:
    void SetUp() override {
        DiaDeCajaTest::SetUp();
        config_.UsuarioActual = "015";
        Fill(tables::Tiendas(), {Row{"01", "Centro", "Madero 12", "México", "5550001"},
                                 Row{"02", "Norte", "Reforma 9", "Monterrey", "5550002"}});
        Fill(tables::Cajas(), {Row{"01", "01", "Caja uno", "", 0, "", 0, 0, 0},
                               Row{"01", "02", "Caja rollo", "", 1, "", 0, 0, 0},
                               Row{"02", "03", "Caja norte", "", 0, "", 0, 0, 0}});
        Fill(tables::Usuarios(), {Row{"015", "Rosa Ibarra", "Rosa", "01", "C"},
                                  Row{"016", "Luis Mora", "Luis", "01", "A"},
                                  Row{"900", "Vendedor", "Vende", "01", "D"}});
    }

    // The day's files under `clave`: cashier 015 at registers 01 and 02, cashier 016 at 01,
    // each with amounts no other row shares, so a row read from the wrong register shows.
    void Dia(const std::string& clave, const std::vector<std::string>& cajas) {
        const std::string stem = tables::DayFileStem(clave, kDia);
        const db::TableDef c = tables::DayTable(tables::DayKind::Corte, stem);
        db::BatchWriter wc((dir_ / "datos" / c.name).string(), c);
        const db::TableDef v = tables::DayTable(tables::DayKind::Ventas, stem);
        db::BatchWriter wv((dir_ / "datos" / v.name).string(), v);
        int nota = 0;
        for (const auto& caja : cajas) {
            const double k = caja == "01" ? 1 : 10;
            for (const char* cajero : {"015", "016"}) {
                if (caja != "01" && std::string(cajero) == "016") continue;
                const double m = std::string(cajero) == "016" ? 100 : 1;
                wc.Append(Row{cajero, caja, "01", "Efectivo", 1234.5 * k * m, 7.0, 2000.0 * k, 1.0});
                wc.Append(Row{cajero, caja, "02", "Tarjeta", 310.25 * k * m, 2.0, 0.0, 1.0});
                wc.Append(Row{cajero, caja, "06", "Dólares", 875.0 * k * m, 1.0, 0.0, 17.5});
                wc.Append(Row{cajero, caja, "AA", "Fondo de caja", 500.0 * k, 0.0, 0.0, 1.0});
                wc.Append(Row{cajero, caja, "AF", "Notas", 0.0, 9.0 * k, 0.0, 1.0});
                wc.Append(Row{cajero, caja, "AB", "Transacciones", 0.0, 11.0 * k, 0.0, 1.0});
                // Midnight is a note of the day; a later one by the same cashier at 23:59.
                for (double hora : {0.0, 7.5, 23.0 + 59.0 / 60}) {
                    if (std::string(cajero) == "016") hora = hora == 0.0 ? 9 : 12;
                    char numero[12];
                    std::snprintf(numero, sizeof numero, "%06d", ++nota);
                    wv.Append(Fila(v, {{"Nota", numero}, {"Caja", caja}, {"Cajero", cajero},
                                       {"Fecha", db::Value::DateTime(kDia + hora / 24)}, {"Status", "N"},
                                       {"TotDoc", 10.0}}));
                }
            }
        }
        wc.Commit();
        wv.Commit();
    }

    // The cashier's payment rows at the register, and their total, read straight from the file.
    std::vector<std::pair<std::string, double>> Pagos(const std::string& clave, const std::string& cajero,
                                                      const std::string& caja) {
        db::TQuery q;
        q.DatabaseName = (dir_ / "datos").string();
        q.SQL.Add("Select TPago, Monto From C" + tables::DayFileStem(clave, kDia));
        q.SQL.Add("Where Cajero = '" + cajero + "' And Caja = '" + caja + "' And TPago < 'AA'");
        q.Open();
        std::vector<std::pair<std::string, double>> out;
        for (q.First(); !q.Eof(); q.Next()) out.emplace_back(q.FieldByName("TPago").AsString(), q.FieldByName("Monto").AsFloat());
        return out;
    }
    std::string Sql(const std::string& linea) {
        db::TQuery q;
        q.DatabaseName = (dir_ / "datos").string();
        q.SQL.Add(linea);
        q.Open();
        return q.Fields(0).AsString();
    }
};

TEST_F(Corte, TotalsByPaymentTypeAreTheCashiersRowsOfTheChosenRegister) {
    struct Caso {
        const char* nombre;
        bool porTienda;
        const char* caja;
        bool cuarenta;
    } casos[] = {
        {"files per register, sheet", false, "01", false},
        {"files per register, 40-column roll", false, "02", true},
        {"files per store, sheet", true, "01", false},
        {"files per store, 40-column roll", true, "02", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        fs::remove_all(dir_ / "datos");
        SetUp();
        config_.ArchivosPorTienda = c.porTienda;
        if (c.porTienda) Dia("01", {"01", "02"});
        else for (const char* caja : {"01", "02"}) Dia(caja, {caja});
        const std::string clave = c.porTienda ? "01" : c.caja;
        const size_t antes = Previews().size();
        Play(RCorte, std::string("pick lkcmbCajas ") + c.caja + "\nclick btnPreview");
        ASSERT_EQ(Previews().size(), antes + 1);
        const std::string& t = Previews().back();

        double total = 0;
        const auto pagos = Pagos(clave, "015", c.caja);
        ASSERT_EQ(pagos.size(), 3u);
        for (const auto& [tpago, monto] : pagos) {
            EXPECT_TRUE(Has(t, Dinero(monto))) << tpago << " " << Dinero(monto) << "\n" << t;
            total += monto;
        }
        EXPECT_TRUE(Has(t, Dinero(total))) << t;
        const double vales = std::stod(Sql("Select Sum(Vales) From C" + tables::DayFileStem(clave, kDia) +
                                           " Where Cajero = '015' And Caja = '" + c.caja + "'"));
        EXPECT_TRUE(Has(t, Dinero(total - vales))) << t;
        // The other cashier's rows, and the other register's in a store's file, stay out.
        for (const auto& [tpago, monto] : Pagos(clave, "016", "01")) EXPECT_FALSE(Has(t, Dinero(monto))) << tpago;
        const std::string fondo = Sql("Select Monto From C" + tables::DayFileStem(clave, kDia) +
                                      " Where Cajero = '015' And Caja = '" + c.caja + "' And TPago = 'AA'");
        EXPECT_TRUE(Has(t, Dinero(std::stod(fondo)))) << t;
        EXPECT_TRUE(Has(t, "00:00")) << "the midnight note is the first";
        EXPECT_TRUE(Has(t, "23:59")) << t;
        EXPECT_TRUE(Has(t, "Rosa Ibarra"));
        EXPECT_TRUE(Has(t, "Del 05/octubre/2000")) << t;
        if (c.cuarenta) {
            std::size_t inicio = 0, ancho = 0;
            for (std::size_t fin; (fin = t.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
                ancho = std::max(ancho, text::Utf8Length(t.substr(inicio, fin - inicio)));
            EXPECT_LE(ancho, 40u) << t;
        }
    }
}

TEST_F(Corte, ACashierWithoutNotesStillGetsTheCutWithBothHoursAtMidnight) {
    Dia("01", {"01"});
    config_.UsuarioActual = "016";
    // Regression: the notes were filtered by cashier alone; 016's notes at another register
    // must not give the hours of this one.
    fs::remove(dir_ / "datos" / tables::DayFileName(tables::DayKind::Ventas, "01", kDia));
    const db::TableDef v = tables::DayTable(tables::DayKind::Ventas, tables::DayFileStem("01", kDia));
    db::BatchWriter w((dir_ / "datos" / v.name).string(), v);
    w.Append(Fila(v, {{"Nota", "000001"}, {"Caja", "02"}, {"Cajero", "016"},
                      {"Fecha", db::Value::DateTime(kDia + 0.5)}, {"Status", "N"}}));
    w.Commit();
    Play(RCorte, "click btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    EXPECT_FALSE(Has(Previews()[0], "12:00")) << Previews()[0];
    EXPECT_TRUE(Has(Previews()[0], "00:00"));
}

TEST_F(Corte, ADayWithoutItsFilesIsToldAndTheDialogStaysOpen) {
    Dia("01", {"01"});
    for (const char* paso : {"click btnPreview", "click btnImprimir"}) {
        SCOPED_TRACE(paso);
        auto d = Play(RCorte, std::string("set edtFecDesde=06/10/2000\n") + paso);
        ASSERT_EQ(d->Messages().size(), 1u);
        EXPECT_EQ(d->Messages()[0].request.text, "No es posible visualizar el reporte, o archivo de corte no existe.");
        EXPECT_TRUE(d->EndedWithFormOpen());
    }
    EXPECT_TRUE(Previews().empty());
}

// A damaged Corte.QR2 closed the dialog with the parser's reason: the cut tells its own
// message and stays open, like a day without its files.
TEST_F(Corte, ADamagedLayoutIsToldAndTheDialogStaysOpen) {
    Dia("01", {"01"});
    std::ofstream(dir_ / "Reportes" / "Corte.QR2", std::ios::trunc) << "<report name=\"Corte\"><bands>";
    auto d = Play(RCorte, "click btnPreview");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].request.text, "No es posible visualizar el reporte, o archivo de corte no existe.");
    EXPECT_TRUE(d->EndedWithFormOpen());
    EXPECT_TRUE(Previews().empty());
}

TEST_F(Corte, WithoutFullAccessStoreRegisterCashierAndDayAreTheStations) {
    Dia("01", {"01"});
    config_.AccesoTotal = false;
    for (const char* paso : {"pick lkcmbTiendas Norte", "pick lkcmbCajero 016", "set edtFecDesde=06/10/2000"}) {
        auto d = Play(RCorte, paso);
        EXPECT_FALSE(d->Failures().empty()) << paso;
    }
}

TEST_F(Corte, AStoreWithoutRegistersLeavesNothingToPrint) {
    Fill(tables::Tiendas(), {Row{"03", "Sur", "Av. Sur 1", "Puebla", ""}});
    Dia("01", {"01"});
    auto d = Play(RCorte, "pick lkcmbTiendas Sur\nclick btnPreview");
    EXPECT_FALSE(d->Failures().empty()) << "Preview is disabled";
    EXPECT_TRUE(Previews().empty());
}

// Direct mode as the host calls it at the end of a shift: no dialog, the station's register
// (a 40-column roll here) printed at once; without a printer service the job lands as a file.
TEST_F(Corte, DirectModePrintsTheStationsRegisterAtOnceAndKeepsQuietWithoutFiles) {
    config_.CajaActual = "02";
    Dia("02", {"02"});
    const fs::path antes = fs::current_path();
    fs::current_path(dir_);
    vcl::ScriptDriver driver;
    {
        ToDriver();
        vcl::DriverScope scope(driver);
        RCorte("015", "06/10/2000", true);  // no files that day
        EXPECT_FALSE(fs::exists(dir_ / "Corte40.pdf"));
        RCorte("015", "05/10/2000", true);
    }
    fs::current_path(antes);
    EXPECT_TRUE(driver.Messages().empty());
    EXPECT_TRUE(fs::exists(dir_ / "Corte40.pdf"));
    EXPECT_FALSE(fs::exists(dir_ / "Corte.pdf"));
}

// A generated chain: the cut printed for a cashier equals, type by type, what the notes file
// says that cashier took at that register (paid notes; the change leaves the drawer in cash).
TEST_F(Corte, TheCutOfAGeneratedDayEqualsThePaymentsOfItsNotes) {
    const auto o = GeneraDia(dir_ / "datos", kDia);
    const std::string caja = razir::demo::RegisterCode(o, 0, 0), cajero = razir::demo::CashierCode(o, 0, 0, 0);
    config_.TiendaActual = razir::demo::StoreCode(0);
    config_.CajaActual = caja;
    config_.UsuarioActual = cajero;
    Play(RCorte, "click btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    const std::string& t = Previews()[0];

    const std::string v = "V" + tables::DayFileStem(caja, kDia);
    const std::string donde = " Where Status = 'N' And Cajero = '" + cajero + "' And Caja = '" + caja + "'";
    auto suma = [&](const std::string& expr, const std::string& extra) {
        const std::string s = Sql("Select Sum(" + expr + ") From " + v + donde + extra);
        return s.empty() ? 0.0 : std::stod(s);
    };
    const double cambio = suma("MontoPago1 + MontoPago2 + MontoPago3 + MontoPago4 - TotDoc", "");
    double total = 0;
    int tipos = 0;
    for (const char* tpago : {"01", "02", "03", "04", "05", "06"}) {
        double monto = 0;
        for (int i = 1; i <= 4; ++i)
            monto += suma("MontoPago" + std::to_string(i), " And TPago" + std::to_string(i) + " = '" + tpago + "'");
        if (std::string(tpago) == "01") monto -= cambio;
        if (monto == 0) continue;
        ++tipos;
        total += monto;
        EXPECT_TRUE(Has(t, Dinero(monto))) << tpago << " " << Dinero(monto) << "\n" << t;
    }
    EXPECT_GE(tipos, 3);
    EXPECT_TRUE(Has(t, Dinero(total))) << t;
    EXPECT_TRUE(Has(t, Sql("Select Count(*) From " + v + donde))) << "notes";
}

}  // namespace
