// The daily sales summary where the customer catalogue library is not installed: this test
// program is built in a folder of its own, away from the library. The client button then does
// nothing, text typed in the client edit filters nothing, and the summary still runs.
#include <regex>

#include "host/razir/demo/generator.h"
#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" void RResumenVentaDiaro(const char*, const char*, bool);

namespace {

const text::TDateTime kDia = text::EncodeDate(2000, 10, 5);

class SinCatalogo : public ReportTest {};

TEST_F(SinCatalogo, TheClientButtonDoesNothingAndEveryClientIsListed) {
    const auto o = GeneraDia(dir_ / "datos", kDia);
    config_.TiendaActual = razir::demo::StoreCode(0);
    config_.CajaActual = razir::demo::RegisterCode(o, 0, 0);
    config_.FechaTrabajo = kDia;
    ASSERT_FALSE(fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "libZODInter.so"))
        << "this test must not run beside the catalogue library";
    Play(RResumenVentaDiaro, "click btnPreview");
    report::CloseAllPreviews();
    auto d = Play(RResumenVentaDiaro, "focus edtClaveClie\npress F2\ntype C0001\nclick btnPreview");
    EXPECT_TRUE(d->Messages().empty());
    ASSERT_EQ(Previews().size(), 2u);
    EXPECT_TRUE(std::regex_search(Previews()[1], std::regex(R"(Cliente:\s+Todos)"))) << Previews()[1];
    EXPECT_EQ(Previews()[1], Previews()[0]);
}

}  // namespace
