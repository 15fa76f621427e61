// Direct mode as the host calls it at the end of a shift, when the day cannot be reported: a
// day without its files, a register that has none, a day that is no date. Each report tells it
// in its own words, as its dialog does, and prints nothing; the dialog mode's fixed message
// ("No es posible mostrar díalogo...") is never the answer, as it once was.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" {
void RResumenVentaHora(const char*, const char*, bool);
void RVentasPorTPago(const char*, const char*, bool);
void RCompFiscal(const char*, const char*, bool);
void RVenXProdDiario(const char*, const char*, bool);
void RVenXProducto(const char*, const char*, bool);
}

namespace {

namespace fs = std::filesystem;

using DirectMode = DiaDeCajaTest;

TEST_F(DirectMode, ADayThatCannotBeReportedIsToldInTheReportsOwnWordsAndNothingPrints) {
    const auto o = GeneraDia(dir_ / "datos", kDiaDeCaja);
    config_.TiendaActual = razir::demo::StoreCode(0);
    config_.CajaActual = razir::demo::RegisterCode(o, 0, 0);
    const std::string caja = config_.CajaActual;
    using Entry = void (*)(const char*, const char*, bool);
    struct Case {
        const char* que;
        Entry entry;
        std::string p1, p2;
        const char* caja;     // the station's register ("" keeps the generated one)
        const char* mensaje;  // the one message shown
    };
    const Case kCases[] = {
        {"sales by hour, a day without files", RResumenVentaHora, "", "06/10/2000", "", "Archivo de ventas no existe"},
        {"sales by hour, a register without files", RResumenVentaHora, "", "05/10/2000", "77", "Archivo de ventas no existe"},
        {"payment types, a day without files", RVentasPorTPago, "", "06/10/2000", "", "No existe archivo de ventas"},
        {"payment types, a register without files", RVentasPorTPago, "", "05/10/2000", "77", "No existe archivo de ventas"},
        {"fiscal check, a day without files", RCompFiscal, caja, "06/10/2000", "", "No existe archivo de ventas"},
        {"fiscal check, a register without files", RCompFiscal, "77", "05/10/2000", "", "No existe archivo de ventas"},
        {"daily sales by product, a day without files", RVenXProdDiario, "", "06/10/2000", "", "Archivo de ventas no existe"},
        {"daily sales by product, a register without files", RVenXProdDiario, "", "05/10/2000", "77",
         "Archivo de ventas no existe"},
        // Broke: the working day was printed instead, without a word.
        {"sales by product, a day that is no date", RVenXProducto, "", "31/02/2000", "", "'31/02/2000' no es una fecha válida"},
        {"sales by product, letters for a day", RVenXProducto, "", "ayer", "", "'ayer' no es una fecha válida"},
    };
    const fs::path antes = fs::current_path();
    const fs::path trabajo = dir_ / "trabajo";
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.que);
        config_.CajaActual = *c.caja ? c.caja : caja;
        fs::remove_all(trabajo);
        fs::create_directories(trabajo);
        fs::current_path(trabajo);  // a direct print without a printer lands here
        vcl::ScriptDriver driver;
        {
            ToDriver();
            vcl::DriverScope scope(driver);
            c.entry(c.p1.c_str(), c.p2.c_str(), true);
        }
        fs::current_path(antes);
        ASSERT_EQ(driver.Messages().size(), 1u);
        EXPECT_EQ(driver.Messages()[0].request.text, c.mensaje);
        EXPECT_EQ(driver.Messages()[0].request.caption, "Advertencia");
        EXPECT_TRUE(fs::is_empty(trabajo)) << "nothing printed";
    }
    config_.CajaActual = caja;
}

}  // namespace
