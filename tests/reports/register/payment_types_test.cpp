// Sales by payment type played as a user: each type's subtotal of a generated day against SQL
// over the notes file, and a small day of the payment mixes that used to go wrong.
#include <map>
#include <regex>
#include <sstream>

#include "platform/2_db/query.h"
#include "platform/1_text/format.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" void RVentasPorTPago(const char*, const char*, bool);

namespace {

using Row = db::BatchWriter::Row;

const text::TDateTime kDia = kDiaDeCaja;


// Each payment type's subtotal as printed: the group header "01  Efectivo", then "Subtotal".
std::map<std::string, double> Subtotales(const std::string& t) {
    // Each header line sets the current type, and each Subtotal line is stored under the last type
    // seen, so a later subtotal for the same type replaces an earlier one.
    std::map<std::string, double> out;
    // The subtotal pattern accepts a minus before or after the currency sign and an optional space
    // after it, such as "-$ 9.50" or "$-9.50"; ImporteImpreso turns the captured text into the
    // number.
    const std::regex cabecera(R"(^(\d\d) +\S)"), subtotal(R"(Subtotal +(-?\$ ?-?[\d,]+\.\d\d))");
    std::istringstream lineas(t);
    std::string tipo;
    std::smatch m;
    for (std::string l; std::getline(lineas, l);) {
        // A subtotal seen before any header would be stored under the empty string.
        if (std::regex_search(l, m, cabecera)) tipo = m[1];
        else if (std::regex_search(l, m, subtotal)) out[tipo] = ImporteImpreso(m[1]);
    }
    return out;
}

class PorTipoDePago : public DiaDeCajaTest {
protected:
};

TEST_F(PorTipoDePago, EachTypesSubtotalOfAGeneratedDayEqualsItsPaymentsLessTheChange) {
    // The store's day is generated with default file layout, and the expected figures are those of
    // register index 0.
    const auto o = GeneraDia(dir_ / "datos", kDia);
    const std::string caja = razir::demo::RegisterCode(o, 0, 0);
    Play(RVentasPorTPago, "click btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    const auto impreso = Subtotales(Previews()[0]);

    const std::string notas = " From V" + tables::DayFileStem(caja, kDia) + " Where Status = 'N' And Caja = '" + caja + "'";
    std::map<std::string, double> esperado;
    // Each note has four payment slots, and a type may appear in any of them. The grouped sums of
    // all four slots are added per type, so cash in slots 1 and 2 of one note counts both amounts.
    for (int k = 1; k <= 4; ++k) {
        db::TQuery q;
        q.DatabaseName = (dir_ / "datos").string();
        const std::string n = std::to_string(k);
        q.SQL.Add("Select TPago" + n + " As T, Sum(MontoPago" + n + ") As M" + notas + " And TPago" + n +
                  " Is Not Null Group By TPago" + n);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) esperado[q.FieldByName("T").AsString()] += q.FieldByName("M").AsFloat();
    }
    // Each note's change, its payments minus TotDoc, comes off cash (type 01). For example, a note
    // of 100 paid with 150 in cash counts 100 under cash.
    esperado["01"] -= Sql("Select Sum(MontoPago1 + MontoPago2 + MontoPago3 + MontoPago4 - TotDoc)" + notas);
    // The generated day must use at least three types, so the comparison covers more than cash.
    ASSERT_GE(esperado.size(), 3u);
    double total = 0;
    for (const auto& [tipo, monto] : esperado) {
        ASSERT_TRUE(impreso.count(tipo)) << tipo << "\n" << Previews()[0];
        EXPECT_NEAR(impreso.at(tipo), monto, 0.005) << tipo;
        total += monto;
    }
    // Equal sizes mean the report printed no subtotal for a type the SQL does not have.
    EXPECT_EQ(impreso.size(), esperado.size());
    // Payments minus change add up to the documents' totals, so all subtotals together must equal
    // the sum of TotDoc.
    EXPECT_NEAR(total, Sql("Select Sum(TotDoc)" + notas), 0.005) << "every peso of the day, once";
}

// Notes of 100.00 paid in the mixes that matter, one cancelled and one of another register.
class PorTipoDePagoCasos : public PorTipoDePago {
protected:
    void SetUp() override {
        PorTipoDePago::SetUp();
        Fill(tables::Tiendas(), {Row{"01", "Centro", "Madero 12", "México", ""}});
        Fill(tables::Cajas(), {Row{"01", "01", "Caja uno", "", 0, "", 0, 0, 0},
                               Row{"01", "02", "Caja dos", "", 0, "", 0, 0, 0}});
        Fill(tables::Usuarios(), {Row{"015", "Rosa Ibarra", "Rosa", "01", "C"}});
        Fill(tables::TPagos(), {Row{"01", "EFECTIVO", 0, "01"}, Row{"02", "TARJETA", 0, "01"},
                                Row{"03", "DEBITO", 0, "01"}, Row{"04", "DOLARES", 0, "01"}});
        const auto v = tables::DayTable(tables::DayKind::Ventas, tables::DayFileStem("01", kDia));
        db::BatchWriter w((dir_ / "datos" / v.name).string(), v);
        // Every note totals 100 and is taken by cashier 015. Each payment fills the next slot with
        // its type, its amount and an exchange rate of 1.
        auto nota = [&](const char* numero, const char* status, std::vector<std::pair<const char*, double>> pagos,
                        const char* caja = "01") {
            std::map<std::string, db::Value> campos{{"Nota", numero}, {"Caja", caja}, {"Cajero", "015"},
                                                    {"Status", status}, {"TotDoc", 100.0}};
            for (size_t k = 0; k < pagos.size(); ++k) {
                const std::string n = std::to_string(k + 1);
                campos["TPago" + n] = pagos[k].first;
                campos["MontoPago" + n] = pagos[k].second;
                campos["TipoCambio" + n] = 1.0;
            }
            w.Append(Fila(v, campos));
        };
        nota("0000001", "N", {{"01", 150.0}});                 // cash 100.00
        nota("0000002", "N", {{"02", 60.0}, {"01", 50.0}});    // card 60.00, cash 40.00
        nota("0000003", "N", {{"02", 120.0}});                 // card 120.00, change -20.00
        nota("0000004", "N", {{"01", 50.0}, {"01", 50.0}});    // two equal cash payments: 100.00
        nota("0000005", "C", {{"03", 100.0}});                 // cancelled
        nota("0000006", "N", {{"03", 100.0}}, "02");           // another register
        nota("0000007", "N", {{"04", 109.5}});                 // dollars 109.50, change -9.50
        w.Commit();
    }
};

TEST_F(PorTipoDePagoCasos, CashIsCorrectedForTheChangeAndOnlyTheRegistersPaidNotesCount) {
    // Cash payments are 150 + 50 + 50 + 50 = 300, and the change of register 01's paid notes is 50
    // + 10 + 20 + 0 + 9.5 = 89.5, so cash is 210.5. Cards are 60 + 120 = 180 and dollars are
    // 109.5, 500 in all for five notes of 100. With the range from cash to debit, note 0000007
    // falls outside, so its 9.50 is dropped: 300 − 80 = 220.
    const struct {
        const char* pasos;
        std::map<std::string, double> subtotales;
        const char* que;
    } casos[] = {
        {"click btnPreview", {{"01", 210.5}, {"02", 180.0}, {"04", 109.5}},
         "regression: two equal payments of one note merged into one, and the register's condition "
         "was bypassed for payments whose type had no row"},
        {"pick lkcmbTPagoDesde TARJETA\npick lkcmbTPagoHasta DEBITO\nclick btnPreview", {{"02", 180.0}},
         "a range above cash: no cash and no change line"},
        {"pick lkcmbTPagoDesde EFECTIVO\npick lkcmbTPagoHasta DEBITO\nclick btnPreview", {{"01", 220.0}, {"02", 180.0}},
         "regression: the note paid only in dollars, outside the range, still had a change line of -9.50"},
    };
    // Each case closes earlier previews and compares the whole map, so a missing or extra type
    // fails. Debit (03) never appears because its notes are cancelled or belong to register 02.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        report::CloseAllPreviews();
        const size_t antes = Previews().size();
        Play(RVentasPorTPago, c.pasos);
        ASSERT_EQ(Previews().size(), antes + 1);
        EXPECT_EQ(Subtotales(Previews().back()), c.subtotales) << Previews().back();
    }
}

TEST_F(PorTipoDePagoCasos, ADayWithoutItsFileIsToldAndNothingIsShown) {
    // No file exists for this day, so the report must give its message and open no preview.
    auto d = Play(RVentasPorTPago, "set edtFecDesde=06/10/2000\nclick btnPreview");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].request.text, "No existe archivo de ventas");
    EXPECT_TRUE(Previews().empty());
}

}  // namespace
