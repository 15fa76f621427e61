// The headings of the one-register-day reports on sheets and on the 40-column roll: a roll
// tells the payment-type range and the seller as the sheet does, the grand total says "Total
// del día" only when the report covers the whole day, and the roll's cash cut shows what was
// paid in another currency in that currency.
#include <regex>

#include "platform/6_schema/tables.h"
#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" void RVentasPorTPago(const char*, const char*, bool);
extern "C" void RResumenVentaHora(const char*, const char*, bool);
extern "C" void RResumenVentaDiaro(const char*, const char*, bool);
extern "C" void RCorte(const char*, const char*, bool);

namespace {

class EncabezadosDelDia : public DiaDeCajaTest {};

// Register 01 prints on sheets, register 02 on the roll.
TEST_F(EncabezadosDelDia, TheRangeAndItsTotalAreToldOnSheetsAndRolls) {
    GeneraDia(dir_ / "datos", kDiaDeCaja);
    const std::string primera = std::to_string(static_cast<int>(Sql("Select Min(Nota) From V" + tables::DayFileStem("01", kDiaDeCaja) + " Where Caja = '01'")));
    const struct {
        void (*reporte)(const char*, const char*, bool);
        std::string pasos;
        std::vector<const char*> hay, noHay;
        const char* que;
    } casos[] = {
        {RVentasPorTPago, "click btnPreview", {"Todas", "Total del día"}, {"Total del rango"}, "the sheet, every type"},
        {RVentasPorTPago, "pick lkcmbTPagoDesde Tarjeta de crédito\npick lkcmbTPagoHasta Cheque\nclick btnPreview",
         {"Total del rango"}, {"Total del día"}, "the sheet, a range of types is not the day"},
        {RVentasPorTPago, "pick lkcmbCajas 02\nclick btnPreview", {"Formas de pago: Todas", "Total del día"}, {},
         "the roll says which types it lists"},
        {RVentasPorTPago, "pick lkcmbCajas 02\npick lkcmbTPagoDesde Tarjeta de crédito\npick lkcmbTPagoHasta Cheque\nclick btnPreview",
         {"Formas de pago: de 02 a 04", "Total del rango"}, {"Todas", "Total del día"},
         "regression: a filtered roll read like the whole day"},
        {RResumenVentaHora, "click btnPreview", {"Total del día"}, {"Total del rango"}, "the sheet, the whole day"},
        {RResumenVentaHora, "set edtHoraIni=10:00\nclick btnPreview", {"Total del rango"}, {"Total del día"},
         "regression: a few hours were totalled as the day"},
        {RResumenVentaHora, "pick lkcmbCajas 02\nclick btnPreview", {"Vendedor: Todos", "Total del día"}, {},
         "the roll names the seller as the sheet does"},
        {RResumenVentaHora, "pick lkcmbCajas 02\nset edtHoraFin=12:30\nclick btnPreview", {"Total del rango"},
         {"Total del día"}, "the roll, part of the day"},
        {RResumenVentaDiaro, "click btnPreview", {"Total del día"}, {"Total del rango"},
         "the note range starts as the day's first and last note"},
        {RResumenVentaDiaro, "set spnedtHasta=" + primera + "\nclick btnPreview", {"Total del rango"},
         {"Total del día"}, "regression: one note was totalled as the day"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        report::CloseAllPreviews();
        const size_t antes = Previews().size();
        Play(c.reporte, c.pasos);
        ASSERT_EQ(Previews().size(), antes + 1);
        const std::string& t = Previews().back();
        // Blanks between a caption and its value vary with the columns: one blank stands for any.
        const std::string junto = std::regex_replace(t, std::regex(" +"), " ");
        for (const char* s : c.hay) EXPECT_NE(junto.find(s), std::string::npos) << s << "\n" << t;
        for (const char* s : c.noHay) EXPECT_EQ(junto.find(s), std::string::npos) << s << "\n" << t;
    }
}

// The roll's cut shows a foreign-currency payment in its own currency under its line, as the
// sheet's "En su moneda" column does; payments in pesos get no such line.
TEST_F(EncabezadosDelDia, TheRollsCashCutShowsForeignCurrencyInItsOwnCurrency) {
    GeneraDia(dir_ / "datos", kDiaDeCaja);
    const std::string corte = "From C" + tables::DayFileStem("02", kDiaDeCaja) + " Where Caja = '02' And TPago = '06'";
    const std::string cajero = [&] {
        db::TQuery q;
        q.DatabaseName = (dir_ / "datos").string();
        q.SQL.Add("Select Cajero " + corte + " And Monto > 0 Order by Cajero");
        q.Open();
        return q.Eof() ? std::string() : q.FieldByName("Cajero").AsString();
    }();
    ASSERT_FALSE(cajero.empty()) << "the generated day has a payment in dollars at register 02";
    const double dolares = Sql("Select Monto / TipoCambio " + corte + " And Cajero = '" + cajero + "'");
    Play(RCorte, "pick lkcmbCajas 02\npick lkcmbCajero " + cajero + "\nclick btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    const std::string& t = Previews()[0];
    std::smatch m;
    ASSERT_TRUE(std::regex_search(t, m, std::regex(R"(En su moneda +T\.C\. +17\.50 +([\d,]+\.\d\d))"))) << t;
    EXPECT_NEAR(ImporteImpreso(m[1]), dolares, 0.005) << t;
    const std::regex linea("En su moneda");
    EXPECT_EQ(std::distance(std::sregex_iterator(t.begin(), t.end(), linea), std::sregex_iterator()), 1) << t;
}

}  // namespace
