// Character filters and conversions of typed edits. A numeric edit keeps whatever literal
// leads its text ("$ "), so reformatting after SetDecimals or on leaving keeps the look the
// form gave it.
#include "host/velmor/vlmedit_text.h"

#include "platform/1_text/format.h"
#include "platform/1_text/money.h"
#include "platform/1_text/trim.h"
#include "platform/1_text/utf8.h"

namespace velmor {
namespace {

// Walks s one UTF-8 character at a time, so a multi-byte currency symbol or am/pm marker matches
// by whole code points; an empty s matches nothing.
bool Contains(std::string_view s, char32_t c) {
    for (size_t i = 0; i < s.size(); i += text::Utf8CharSize(s, i))
        if (text::Utf8Decode(s, i) == c) return true;
    return false;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

bool AcceptsChar(TTipoDeDato type, char32_t c, int decimals, const text::FormatSettings& s) {
    switch (type) {
    case tyTexto: return true;
    case tyFecha:
        // Separators are single chars; the cast makes a byte above 127 compare as 128 to 255, not
        // as a negative value.
        return IsDigit(c) || c == static_cast<unsigned char>(s.DateSeparator) ||
               c == static_cast<unsigned char>(s.TimeSeparator) || c == ' ';
    case tyHora:
        return IsDigit(c) || c == static_cast<unsigned char>(s.TimeSeparator) || c == ' ' ||
               Contains(s.TimeAMString, c) || Contains(s.TimePMString, c) ||
               Contains("aApPmM.", c);
    case tyNumero:
        // With 0 decimals the decimal separator is refused, so "12.5" cannot be typed into a
        // whole-number edit.
        return IsDigit(c) || c == '-' || c == ' ' ||
               (decimals > 0 && c == static_cast<unsigned char>(s.DecimalSeparator)) ||
               c == static_cast<unsigned char>(s.ThousandSeparator) ||
               Contains(s.CurrencyString, c);
    }
    return false;
}

double TextToFloat(std::string_view textIn, const text::FormatSettings& s) {
    const std::string_view t = text::Trim(textIn);
    // Only this test uses the trimmed text, so blanks alone or a lone currency symbol read 0;
    // ParseAmount gets the text as given.
    if (t.empty() || t == s.CurrencyString) return 0.0;
    return text::ParseAmount(textIn, s);
}

std::string FloatToEditText(double value, int decimals, std::string_view prefix,
                            const text::FormatSettings& s) {
    // Decimals 2 gives "#0.00", so 12.5 with prefix "$ " shows "$ 12.50"; 0 or fewer gives "#0.".
    std::string mask = "#0.";
    if (decimals > 0) mask.append(static_cast<size_t>(decimals), '0');
    return std::string(prefix) + text::FormatFloat(mask, value, s);
}

std::string NumberPrefix(std::string_view t, const text::FormatSettings& s) {
    size_t i = 0;
    // Stops at the first digit, minus sign or decimal separator; a text with none of them comes
    // back whole as the prefix.
    while (i < t.size() && !IsDigit(static_cast<unsigned char>(t[i])) && t[i] != '-' &&
           t[i] != s.DecimalSeparator)
        ++i;
    return std::string(t.substr(0, i));
}

}  // namespace velmor
