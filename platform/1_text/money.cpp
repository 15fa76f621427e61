// Money masks and amount reading built from the regional settings. The masks keep the symbol
// between quotes so that neither FormatFloat nor a spreadsheet takes its characters for
// places, and carry their own negative section so the sign sits where NegCurrFormat puts it.
#include "platform/1_text/money.h"

#include <charconv>

#include "platform/1_text/format.h"
#include "platform/1_text/trim.h"

namespace text {
namespace {

// Indexed by CurrencyFormat; in MaskSection "$" becomes the quoted symbol and "1" the digit
// places.
constexpr std::string_view kPositive[] = {"$1", "1$", "$ 1", "1 $"};
// Indexed by NegCurrFormat: sixteen layouts for codes 0..15, the range SetFormatSetting allows.
constexpr std::string_view kNegative[] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$",
                                          "1-$",  "1$-", "-1 $", "-$ 1", "1 $-", "$ 1-",
                                          "$ -1", "1- $", "($ 1)", "(1 $)"};

// Double quotes, or single quotes when the symbol holds a double quote; any character equal to the
// chosen quote is dropped so none closes the quote early: a"b gives 'a"b'. An empty symbol gives
// no text.
std::string QuotedSymbol(std::string_view symbol) {
    if (symbol.empty()) return {};
    const char quote = symbol.find('"') == std::string_view::npos ? '"' : '\'';
    std::string out(1, quote);
    for (char c : symbol)
        if (c != quote) out += c;
    out += quote;
    return out;
}

// Traced for Spain: layout "1 $", digits "#,##0.00" and symbol "€" quoted give #,##0.00 "€".
std::string MaskSection(std::string_view layout, const std::string& symbol, const std::string& digits) {
    std::string out;
    for (char c : layout) {
        if (c == '$') out += symbol;
        else if (c == '1') out += digits;
        else if (c != ' ' || !symbol.empty()) out += c;  // no blank beside an absent symbol
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with thousands separators between groups of three, then the decimal separator and
// more digits: "1,234.50" as "1234.50".
std::optional<std::string> PlainNumber(std::string_view t, const FormatSettings& s) {
    std::string out;
    // digits counts every digit; first counts those before the first thousands separator; group
    // counts those since the latest one and is -1 until one is seen.
    int digits = 0, group = -1, first = 0;
    size_t i = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (IsDigit(c)) {
            out += c;
            ++digits;
            if (group >= 0) ++group;
            else ++first;
        } else if (c == s.ThousandSeparator) {
            // Refused at the start, after a group not of three, or after a leading run longer than
            // three: "1,234,567" passes, "12345,678" and "1,23,456" do not.
            if (digits == 0 || (group >= 0 && group != 3) || (group < 0 && first > 3)) return std::nullopt;
            group = 0;
        } else if (c == s.DecimalSeparator) {
            break;
        } else {
            return std::nullopt;
        }
    }
    // The last group must be three too: with '.' grouping thousands, "2.5" ends with group 1 and
    // is refused; "1,.5" ends with group 0.
    if (group >= 0 && group != 3) return std::nullopt;
    if (i < t.size()) {
        // Always '.', which from_chars reads whatever the settings' decimal separator is.
        out += '.';
        for (++i; i < t.size(); ++i) {
            if (!IsDigit(t[i])) return std::nullopt;
            out += t[i];
            ++digits;
        }
    }
    // An empty text or a separator alone has no digits and is refused.
    if (digits == 0) return std::nullopt;
    return out;
}

}  // namespace

std::string_view CurrencyLayout(bool negative, const FormatSettings& s) {
    // Out-of-range codes fall back to layout 1 for negatives and 0 for positives instead of
    // indexing past the tables.
    if (negative) return kNegative[s.NegCurrFormat >= 0 && s.NegCurrFormat < 16 ? s.NegCurrFormat : 1];
    return kPositive[s.CurrencyFormat >= 0 && s.CurrencyFormat < 4 ? s.CurrencyFormat : 0];
}

std::string MoneyMask(const FormatSettings& s, bool thousands, int decimals) {
    // Traced for Mexico: digits "#,##0.00", symbol "$" quoted, layouts "$1" and "-$1" give
    // "$"#,##0.00;-"$"#,##0.00. Zero decimals leave no point.
    if (decimals < 0) decimals = s.CurrencyDecimals;
    std::string digits = thousands ? "#,##0" : "#0";
    if (decimals > 0) digits += "." + std::string(static_cast<size_t>(decimals), '0');
    const std::string symbol = QuotedSymbol(s.CurrencyString);
    return MaskSection(CurrencyLayout(false, s), symbol, digits) + ";" +
           MaskSection(CurrencyLayout(true, s), symbol, digits);
}

std::string QuantityMask(int decimals, bool thousands) {
    // The point is always written, so zero or negative decimals give "#0." or "#,##0.".
    return (thousands ? "#,##0." : "#0.") + std::string(static_cast<size_t>(decimals > 0 ? decimals : 0), '0');
}

MaskShape ShapeOfMask(std::string_view mask) {
    MaskShape m;
    char quote = 0;
    // Nothing between a quote and the same quote counts, so the quoted symbol of a MoneyMask
    // result is not money. "," counts anywhere in the first section; decimals counts '0' and '#'
    // after its first point: $#,##0.00 gives money, thousands and 2.
    for (char c : mask) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            break;
        } else if (c == '$') {
            m.money = true;
        } else if (c == ',') {
            m.thousands = true;
        } else if (c == '.' && m.decimals < 0) {
            m.decimals = 0;
        } else if (m.decimals >= 0 && (c == '0' || c == '#')) {
            ++m.decimals;
        }
    }
    return m;
}

std::string RegionalMask(std::string_view mask, const FormatSettings& s) {
    const MaskShape m = ShapeOfMask(mask);
    // The mask's own decimals are not passed on, so CurrencyDecimals decides; a MoneyMask result
    // returns unchanged since its symbol is quoted.
    return m.money ? MoneyMask(s, m.thousands) : std::string(mask);
}

std::string FormatMoney(double value, const FormatSettings& s) {
    return FormatFloat(MoneyMask(s), value, s);
}

std::optional<double> TryParseAmount(std::string_view text, const FormatSettings& s) {
    std::string t(Trim(text));
    bool negative = false;
    // Taken off only when they enclose the whole trimmed text.
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        negative = true;
        t = std::string(Trim(std::string_view(t).substr(1, t.size() - 2)));
    }
    if (!s.CurrencyString.empty()) {
        // Only the first occurrence of the symbol is removed, wherever it sits.
        const size_t at = t.find(s.CurrencyString);
        if (at != std::string::npos) t.erase(at, s.CurrencyString.size());
        t = std::string(Trim(t));
    }
    // One sign, before or after the digits: a leading '+' is dropped, a second minus as in "(-1)"
    // or "(1-)" is refused, and in "-1-" the trailing one is left for PlainNumber to refuse.
    if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
        if (t.front() == '-') {
            if (negative) return std::nullopt;  // "(-1)"
            negative = true;
        }
        t = std::string(Trim(std::string_view(t).substr(1)));
    } else if (!t.empty() && t.back() == '-') {
        if (negative) return std::nullopt;
        negative = true;
        t = std::string(Trim(std::string_view(t).substr(0, t.size() - 1)));
    }
    const auto plain = PlainNumber(t, s);
    if (!plain) return std::nullopt;
    double v = 0;
    auto [p, ec] = std::from_chars(plain->data(), plain->data() + plain->size(), v);
    if (ec != std::errc() || p != plain->data() + plain->size()) return std::nullopt;
    // Zero returns +0.0, so "-0" never yields a negative zero.
    if (v == 0) return 0.0;
    return negative ? -v : v;
}

double ParseAmount(std::string_view text, const FormatSettings& s) {
    if (auto v = TryParseAmount(text, s)) return *v;
    throw ConvertError("'" + std::string(text) + "' no es un número válido");
}

}  // namespace text
