// Money and quantities under the regional settings: the display masks every report, workbook
// and edit uses, and the reading back of what a user types or a stored text holds.
// Masks are written in the mask language of FormatFloat, where "," and "." are places, not
// characters; the settings' separators are printed when the mask is applied, so one mask
// shows the same amount correctly whatever the separators are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/1_text/locale.h"

namespace text {

// The component library's currency layouts, "$" standing for the symbol and "1" for the
// digits: CurrencyFormat 0..3 and NegCurrFormat 0..15 (out-of-range codes give 0 and 1).
std::string_view CurrencyLayout(bool negative, const FormatSettings& s);

// The money mask of the settings: the symbol quoted and placed as CurrencyFormat says, a
// negative section as NegCurrFormat says, `decimals` places (CurrencyDecimals when negative),
// thousands grouped when asked. "$"#,##0.00;-"$"#,##0.00 for Mexico,
// #,##0.00" €";-#,##0.00" €" for Spain.
std::string MoneyMask(const FormatSettings& s, bool thousands = true, int decimals = -1);

// The quantity mask: "#0." followed by `decimals` zeros; "#0." itself for none. With
// thousands, "#,##0." and the zeros: an amount shown without its symbol.
std::string QuantityMask(int decimals, bool thousands = false);

// What the first section of a display mask asks for, quoted text skipped: money (an unquoted
// "$"), grouped thousands (","), and the digit places after its point (-1 without a point).
struct MaskShape {
    bool money = false;
    bool thousands = false;
    int decimals = -1;
};
MaskShape ShapeOfMask(std::string_view mask);

// A mask written for the product's home currency becomes the settings' money mask: a mask with
// an unquoted "$" in its first section is money, whatever symbol, spacing or decimals it
// spells; its thousands grouping is kept. Any other mask is returned as it is.
std::string RegionalMask(std::string_view mask, const FormatSettings& s);

// FormatFloat with MoneyMask(s).
std::string FormatMoney(double value, const FormatSettings& s = DefaultFormatSettings());

// An amount as a user types it or a formatted text holds it: blanks around it, the currency
// symbol before or after the digits, a sign before or after them or parentheses around them
// (every form of NegCurrFormat), thousands separators between groups of three digits of the
// integer part, the settings' decimal separator. "-$1,234.50", "1.234,50 €", "($ 15.50)".
// nullopt for an empty text or anything else ("2.5" where "." groups thousands is refused,
// not read as 25).
std::optional<double> TryParseAmount(std::string_view text,
                                     const FormatSettings& s = DefaultFormatSettings());
// As TryParseAmount; throws ConvertError "'<text>' no es un número válido".
double ParseAmount(std::string_view text, const FormatSettings& s = DefaultFormatSettings());

}  // namespace text
