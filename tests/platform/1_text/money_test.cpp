// Money under the regional settings of the chains the product serves: each country's settings
// against the same amounts, as the masks show them, as they read back, and what a user may
// type; the masks written for "$" in layouts follow the settings.
#include "platform/1_text/money.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/1_text/format.h"
#include "tests/regional_settings.h"

namespace {

using text::FormatSettings;
using tests::kAmounts;
using tests::kRegions;
using tests::Region;

TEST(Money, EachRegionShowsEachAmountAsItsPeopleWriteIt) {
    for (const auto& r : kRegions)
        for (std::size_t a = 0; a < std::size(kAmounts); ++a)
            EXPECT_EQ(text::FormatMoney(kAmounts[a], r.settings), r.shown[a]) << r.name << " " << kAmounts[a];
}

TEST(Money, TheCurrencyFormatOfTheRuntimeLibraryAgreesWithTheMask) {
    for (const Region& r : kRegions)
        for (double a : kAmounts)
            EXPECT_EQ(text::Format("%m", {a}, r.settings), text::FormatMoney(a, r.settings)) << r.name << " " << a;
}

TEST(Money, WhatIsShownReadsBackAsTheRoundedAmount) {
    for (std::size_t r = 0; r < std::size(kRegions); ++r) {
        const FormatSettings& s = kRegions[r].settings;
        for (std::size_t a = 0; a < std::size(kAmounts); ++a) {
            const double scale = std::pow(10.0, s.CurrencyDecimals);
            const double rounded = std::round(kAmounts[a] * scale) / scale;
            const auto back = text::TryParseAmount(kRegions[r].shown[a], s);
            ASSERT_TRUE(back) << kRegions[r].name << " " << kRegions[r].shown[a];
            EXPECT_DOUBLE_EQ(*back, rounded) << kRegions[r].name << " " << kRegions[r].shown[a];
        }
    }
}

// The masks keep "," and "." as places whatever the separators, the symbol between quotes:
// the recipe that pasted the separators into the mask gave five decimals in Spain.
TEST(Money, MasksAreTheSameLanguageWhateverTheSeparators) {
    EXPECT_EQ(text::MoneyMask(kRegions[0].settings), "\"$\"#,##0.00;-\"$\"#,##0.00");
    EXPECT_EQ(text::MoneyMask(kRegions[1].settings), "#,##0.00 \"€\";-#,##0.00 \"€\"");
    EXPECT_EQ(text::MoneyMask(kRegions[3].settings, false), "\"$\" #0;\"$\" -#0");
    EXPECT_EQ(text::QuantityMask(3), "#0.000");
    EXPECT_EQ(text::QuantityMask(0), "#0.");
    EXPECT_EQ(text::QuantityMask(2, true), "#,##0.00");
    EXPECT_EQ(text::FormatFloat(text::QuantityMask(3), 2.5, kRegions[1].settings), "2,500");
    EXPECT_EQ(text::FormatFloat(text::QuantityMask(2, true), -1234.5, kRegions[2].settings), "-1.234,50");
}

TEST(Money, ALayoutMaskWrittenForPesosFollowsTheSettings) {
    const FormatSettings& spain = kRegions[1].settings;
    struct Case {
        const char* mask;
        const char* shown;
    } cases[] = {
        {"$ ###,##0.00", "1.234,56 €"},
        {"$###,##0.00", "1.234,56 €"},
        {"$0.00", "1234,56 €"},       // no thousands in the layout, none shown
        {"#,##0.00", "1.234,56"},     // no symbol: a quantity, left alone
        {"'$'0.00", "$1234,56"},      // a quoted "$" is text the layout wants
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::FormatFloat(text::RegionalMask(c.mask, spain), 1234.56, spain), c.shown) << c.mask;
    // Colombia's pesos have no decimals, whatever the layout was drawn with.
    EXPECT_EQ(text::FormatFloat(text::RegionalMask("$ ###,##0.00", kRegions[3].settings), 1234.56,
                                kRegions[3].settings),
              "$ 1.235");
}

TEST(Money, WhatAUserTypesIsReadWithTheSettingsOrRefused) {
    const FormatSettings& mexico = kRegions[0].settings;
    const FormatSettings& spain = kRegions[1].settings;
    const FormatSettings& blanks = kRegions[5].settings;
    struct Case {
        const FormatSettings* s;
        const char* typed;
        std::optional<double> value;
    } cases[] = {
        {&mexico, "1234.56", 1234.56},
        {&mexico, " $ 1,234.56 ", 1234.56},
        {&mexico, "-15.5", -15.5},
        {&mexico, "$15.50-", -15.5},
        {&mexico, "($15.50)", -15.5},
        {&mexico, "0.5", 0.5},
        {&mexico, ".5", 0.5},
        {&spain, "1234,56", 1234.56},
        {&spain, "1.234,56 €", 1234.56},
        {&spain, "-15,50 €", -15.5},
        {&spain, "12.345.678", 12345678},
        {&blanks, "1 234,56", 1234.56},
        // Refused: each would otherwise be read as another amount or as nothing.
        {&spain, "2.5", std::nullopt},        // "." groups thousands here: not 25
        {&spain, "1.23,5", std::nullopt},
        {&mexico, "1,2345", std::nullopt},
        {&mexico, "1234,567", std::nullopt},
        {&mexico, "1.2.3", std::nullopt},
        {&mexico, "", std::nullopt},
        {&mexico, "$", std::nullopt},
        {&mexico, "12abc", std::nullopt},
        {&mexico, "(-5)", std::nullopt},
        {&mexico, "--5", std::nullopt},
        {&spain, "$ 5", std::nullopt},       // another currency
        {&mexico, "1e5", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto v = text::TryParseAmount(c.typed, *c.s);
        EXPECT_EQ(v.has_value(), c.value.has_value()) << "'" << c.typed << "'";
        if (v && c.value) EXPECT_DOUBLE_EQ(*v, *c.value) << "'" << c.typed << "'";
    }
    try {
        text::ParseAmount("2.5", spain);
        ADD_FAILURE() << "no error";
    } catch (const text::ConvertError& e) {
        EXPECT_STREQ(e.what(), "'2.5' no es un número válido");
    }
}

}  // namespace
