// The worked examples of docs/configuration.md: each country's [Regional] block, read as the
// installation reads it, prints and reads back the amounts its comments show.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/1_text/format.h"
#include "platform/1_text/ini.h"
#include "platform/1_text/money.h"

namespace {

// Finds each ini block of the document whose first line is [Regional], builds the settings from
// its entries as the installation would, and checks each sample line against FormatMoney and
// TryParseAmount.
TEST(RegionalDocs, EveryWorkedExamplePrintsAndReadsBackWhatItsCommentsShow) {
    std::ifstream in(std::filesystem::path(RAZIR_SOURCE_DIR) / "docs" / "configuration.md");
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string doc = buf.str();
    // A block starts right after the ```ini fence with the [Regional] header and runs to the next
    // backtick, so it may hold no backtick.
    static const std::regex bloque("```ini\n(\\[Regional\\]\n[^`]*)```");
    // A sample is a comment line such as "; -15.5 -> "…"": an optional minus, digits and dots,
    // then the printed text between double quotes.
    static const std::regex muestra("; (-?[0-9.]+) -> \"([^\"]*)\"");
    int ejemplos = 0, muestras = 0;
    for (std::sregex_iterator b(doc.begin(), doc.end(), bloque), fin; b != fin; ++b) {
        const std::string texto = (*b)[1];
        SCOPED_TRACE(texto);
        const text::IniFile ini = text::IniFile::Parse(texto, "configuration.md");
        text::FormatSettings s;
        for (const auto& e : ini.Find("Regional")->entries) text::SetFormatSetting(s, e.key, e.value);
        text::ValidateFormatSettings(s);
        ++ejemplos;
        for (std::sregex_iterator m(texto.begin(), texto.end(), muestra); m != fin; ++m) {
            const double importe = std::stod((*m)[1]);
            const std::string impreso = (*m)[2];
            EXPECT_EQ(text::FormatMoney(importe, s), impreso);
            // Reading back is compared with the amount rounded to the currency decimals: with 2
            // decimals, 1234.567 becomes round(123456.7) = 123457, then 1234.57.
            const double escala = std::pow(10.0, s.CurrencyDecimals);
            const auto leido = text::TryParseAmount(impreso, s);
            ASSERT_TRUE(leido) << impreso;
            EXPECT_DOUBLE_EQ(*leido, std::round(importe * escala) / escala) << impreso;
            ++muestras;
        }
    }
    // Catches a block that the regex stops matching; five blocks are expected, and at least
    // fifteen samples across them.
    EXPECT_EQ(ejemplos, 5) << "México, España, Argentina, Colombia and Chile";
    EXPECT_GE(muestras, 15);
}

}  // namespace
