/*
 * Checks the text conversions the edit control relies on. TextToFloat reads an amount under given
 * FormatSettings, skipping the currency symbol, blanks and thousands separators, and throws
 * ConvertError with a Spanish message otherwise. FloatToEditText writes a value with its prefix,
 * and NumberPrefix recovers that prefix from the text. AcceptsChar decides, per data type, which
 * keystrokes an edit takes.
 */
#include "host/velmor/vlmedit_text.h"

#include <gtest/gtest.h>

#include "platform/1_text/datetime.h"

using namespace velmor;

namespace {
// Default settings; the cases below read them as ',' grouping thousands, '.' marking decimals and
// '$' as the symbol.
const text::FormatSettings kMx;
}

TEST(VlmEditText, NumbersIgnoreSymbolBlanksAndThousands) {
    struct Case { const char* text; double value; };
    constexpr Case kCases[] = {
        {"1,234.50", 1234.5}, {"$ 1,234.50", 1234.5}, {"$ 0.00", 0}, {"", 0},
        {"$ ", 0},            {"-12", -12},           {" 7 ", 7},    {"-$ 15.50", -15.5},
    };
    // Empty text and a lone symbol both read as 0 rather than failing, and the streamed text names
    // whichever case failed.
    for (const auto& c : kCases) EXPECT_EQ(TextToFloat(c.text, kMx), c.value) << c.text;
    // "1,2,3" was read as 123: separators anywhere were dropped, so a mistyped amount passed.
    for (const char* bad : {"12abc", "1,2,3"}) {
        try {
            TextToFloat(bad, kMx);
            ADD_FAILURE() << bad;
        } catch (const text::ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' no es un número válido");
        }
    }
    // Spain: "2.5" is no amount there ("." groups thousands), not 25.
    text::FormatSettings es;
    es.ThousandSeparator = '.';
    es.DecimalSeparator = ',';
    es.CurrencyString = "€";
    EXPECT_EQ(TextToFloat("1.234,50 €", es), 1234.5);
    // Only the exception type is checked here; the message format is already covered by the loop
    // above.
    EXPECT_THROW(TextToFloat("2.5", es), text::ConvertError);
}

TEST(VlmEditText, NumberTextKeepsItsPrefix) {
    EXPECT_EQ(FloatToEditText(0, 2, "$ ", kMx), "$ 0.00");
    EXPECT_EQ(FloatToEditText(1234.567, 2, "", kMx), "1234.57");
    // 3.5 with no decimals gives "4", so the value is rounded rather than cut.
    EXPECT_EQ(FloatToEditText(3.5, 0, "", kMx), "4");
    EXPECT_EQ(NumberPrefix("$ 12.50", kMx), "$ ");
    // A sign or a leading decimal point belongs to the number, so neither counts as prefix.
    EXPECT_EQ(NumberPrefix("-3", kMx), "");
    EXPECT_EQ(NumberPrefix(".5", kMx), "");
}

TEST(VlmEditText, KeysEachTypeTakes) {
    struct Case { TTipoDeDato type; char32_t c; int decimals; bool taken; };
    constexpr Case kCases[] = {
        {tyTexto, U'ñ', 0, true},  {tyFecha, '7', 0, true},   {tyFecha, '/', 0, true},
        {tyFecha, 'a', 0, false},  {tyNumero, '.', 2, true},  {tyNumero, '.', 0, false},
        {tyNumero, ',', 2, true},  {tyNumero, '$', 2, true},  {tyNumero, 'x', 2, false},
        {tyNumero, '-', 2, true},  {tyHora, ':', 0, true},    {tyHora, 'p', 0, true},
        {tyHora, '/', 0, false},
    };
    // A '.' is taken only when the field has decimals (2 versus 0 above); the type and the code
    // point are streamed as numbers so a failing case prints readably.
    for (const auto& c : kCases)
        EXPECT_EQ(AcceptsChar(c.type, c.c, c.decimals, kMx), c.taken)
            << c.type << " " << static_cast<unsigned>(c.c);
}
