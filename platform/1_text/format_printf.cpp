// Format: the component library's printf-like formatting, with the locale's separators and
// currency ("%m" gives "$1,234.50"), widths counted in characters. Not C printf: "%x" is
// upper case, "%f" defaults to two decimals, "%n" and "%m" exist, and a bad specifier throws.
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/1_text/format.h"
#include "platform/1_text/format_internal.h"
#include "platform/1_text/money.h"
#include "platform/1_text/utf8.h"

namespace text {
namespace {

// Rounds to the currency decimals before testing the sign, so a value that rounds to zero takes
// the positive layout: -0.004 with two decimals prints as zero, not as a negative amount. In the
// layout from CurrencyLayout, '$' becomes CurrencyString, '1' becomes the digits, and any other
// character is copied as it is.
std::string Currency(double value, int decimals, const FormatSettings& s) {
    detail::Decimal d = detail::ToDecimal(value);
    detail::RoundAt(d, decimals);
    const std::string digits = detail::FixedDigits(d, decimals, true, s);
    const bool negative = value < 0 && !d.IsZero();
    std::string out;
    for (char c : CurrencyLayout(negative, s)) {
        if (c == '$') out += s.CurrencyString;
        else if (c == '1') out += digits;
        else out += c;
    }
    return out;
}

// Precision is clamped to at least 1 and asks ToDecimal for at most 17 digits; positions past the
// digits it returns are filled with '0'. Zero at precision 3 prints "0.00E+000" with a point
// separator.
std::string Scientific(double value, int precision, const FormatSettings& s) {
    // "-d.dddE+ddd": precision significant digits, exponent of at least three digits.
    if (precision < 1) precision = 1;
    detail::Decimal d = detail::ToDecimal(value, precision > 17 ? 17 : precision);
    std::string out = d.negative && !d.IsZero() ? "-" : "";
    const std::string digits = d.IsZero() ? std::string("0") : d.digits;
    out += digits[0];
    if (precision > 1) {
        out += s.DecimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += i < static_cast<int>(digits.size()) ? digits[i] : '0';
    }
    // The first digit goes before the separator, so the printed exponent is one less than
    // d.exponent.
    const int exp = d.IsZero() ? 0 : d.exponent - 1;
    char buf[16];
    // %03d pads the exponent to three digits; a longer one prints whole.
    std::snprintf(buf, sizeof buf, "E%c%03d", exp < 0 ? '-' : '+', std::abs(exp));
    return out + buf;
}

// Holds a view of the format, a copy of the arguments and the index of the next argument. Run
// copies literal text and hands each directive to Directive, which consumes arguments through
// Next; the settings are held by reference for the whole call.
class Formatter {
public:
    Formatter(std::string_view fmt, std::initializer_list<FormatArg> args, const FormatSettings& s)
        : fmt_(fmt), args_(args.begin(), args.end()), s_(s) {}

    // Example: "a%%b%d" with 5 gives "a%b5". A lone '%' at the end reaches Directive with nothing
    // left to read and fails.
    std::string Run() {
        std::string out;
        size_t i = 0;
        while (i < fmt_.size()) {
            const size_t pct = fmt_.find('%', i);
            out.append(fmt_.substr(i, pct == std::string_view::npos ? fmt_.size() - i : pct - i));
            if (pct == std::string_view::npos) break;
            i = pct + 1;
            if (i < fmt_.size() && fmt_[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            out += Directive(i);
        }
        return out;
    }

private:
    // Every malformed directive, wrong argument type or missing argument ends here, and the
    // message quotes the whole format.
    [[noreturn]] void Fail() const {
        throw ConvertError("El formato '" + std::string(fmt_) +
                           "' no es válido o no corresponde a sus argumentos");
    }

    // Too few arguments throw. Arguments left over when the format ends are ignored, because
    // nothing checks next_ against their count.
    const FormatArg& Next() {
        if (next_ >= args_.size()) Fail();
        return args_[next_++];
    }

    // Digits or "*" (the next argument, which must be an integer); -1 when absent.
    int Count(size_t& i) {
        if (i < fmt_.size() && fmt_[i] == '*') {
            ++i;
            const auto* v = std::get_if<std::int64_t>(&Next().value());
            if (!v) Fail();
            // A "*" argument is clamped to 0..1000, so -5 gives 0.
            return static_cast<int>(*v < 0 ? 0 : (*v > 1000 ? 1000 : *v));
        }
        if (i >= fmt_.size() || fmt_[i] < '0' || fmt_[i] > '9') return -1;
        int n = 0;
        while (i < fmt_.size() && fmt_[i] >= '0' && fmt_[i] <= '9') {
            n = n * 10 + (fmt_[i] - '0');
            // Checked on every digit, so a long run of digits fails before the int can overflow.
            if (n > 1000) Fail();
            ++i;
        }
        return n;
    }

    // Reads, in order: index, '-', width, '.' with precision, then the type letter.
    std::string Directive(size_t& i) {
        // An explicit index "%1:s" moves the argument counter.
        size_t j = i;
        while (j < fmt_.size() && fmt_[j] >= '0' && fmt_[j] <= '9') ++j;
        if (j > i && j < fmt_.size() && fmt_[j] == ':') {
            size_t k = i;
            // The index is used as it stands, so "%0:s" takes the first argument and "%1:s %0:s"
            // with "a","b" gives "b a". A directive without an index continues from the one after
            // it.
            next_ = static_cast<size_t>(Count(k));
            i = j + 1;
        }
        bool left = false;
        if (i < fmt_.size() && fmt_[i] == '-') {
            left = true;
            ++i;
        }
        const int width = Count(i);
        int precision = -1;
        if (i < fmt_.size() && fmt_[i] == '.') {
            ++i;
            precision = Count(i);
            // A '.' with no digits means precision 0.
            if (precision < 0) precision = 0;
        }
        if (i >= fmt_.size()) Fail();
        // OR-ing 0x20 lowercases a letter, so "%D" works as "%d".
        const char type = static_cast<char>(fmt_[i] | 0x20);
        ++i;
        std::string text = Convert(type, precision, Next());
        // The width counts UTF-8 characters, not bytes: "%5s" with "ñ" pads by four. Text longer
        // than the width is never cut.
        const size_t len = Utf8Length(text);
        if (width > 0 && len < static_cast<size_t>(width))
            text = left ? PadRight(text, width) : PadLeft(text, width);
        return text;
    }

    // The integer types need an int64 argument. The floating types take a double or an int64 and
    // refuse a string.
    std::string Convert(char type, int precision, const FormatArg& arg) {
        const auto& v = arg.value();
        const auto* integer = std::get_if<std::int64_t>(&v);
        const auto* floating = std::get_if<double>(&v);
        const auto* str = std::get_if<std::string_view>(&v);
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!integer) Fail();
            std::string digits;
            bool negative = false;
            if (type == 'x') {
                // Values that fit the library's 32-bit integers print as 32-bit words.
                const std::uint64_t word =
                    *integer >= INT32_MIN && *integer <= INT32_MAX
                        ? static_cast<std::uint32_t>(*integer)
                        : static_cast<std::uint64_t>(*integer);
                char buf[24];
                // -1 prints "FFFFFFFF"; a value outside the 32-bit range prints its 64-bit
                // pattern.
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(word));
                digits = buf;
            } else if (type == 'u') {
                // Only negatives in the 32-bit range wrap to 32 bits: -1 prints "4294967295".
                const std::uint64_t word = *integer >= INT32_MIN && *integer < 0
                                               ? static_cast<std::uint32_t>(*integer)
                                               : static_cast<std::uint64_t>(*integer);
                digits = std::to_string(word);
            } else {
                negative = *integer < 0;
                digits = std::to_string(*integer);
                // The sign is stripped so that precision padding goes between sign and digits:
                // "%.4d" with -12 gives "-0012".
                if (negative) digits.erase(0, 1);
            }
            if (precision > 0 && static_cast<int>(digits.size()) < precision)
                digits.insert(0, precision - digits.size(), '0');
            return negative ? "-" + digits : digits;
        }
        case 'f':
        case 'n':
        case 'm':
        case 'e':
        case 'g': {
            if (str) Fail();
            const double x = floating ? *floating : static_cast<double>(*integer);
            // Infinities and NaN go to FloatToStr, whatever the precision.
            if (!std::isfinite(x)) return FloatToStr(x, s_);
            if (type == 'e') return Scientific(x, precision < 0 ? 15 : precision, s_);
            if (type == 'm') return Currency(x, precision < 0 ? s_.CurrencyDecimals : precision, s_);
            if (type == 'g') {
                // Precision 0 or absent means 15 significant digits, capped at 17.
                const int p = precision <= 0 ? 15 : (precision > 17 ? 17 : precision);
                const detail::Decimal d = detail::ToDecimal(x, p);
                const std::string digits = detail::GeneralDigits(d, p, s_);
                return d.negative && !d.IsZero() ? "-" + digits : digits;
            }
            // Two decimals by default, at most 18. The sign is added after rounding, so "%.2f"
            // with -0.001 prints without a minus.
            const int decimals = precision < 0 ? 2 : (precision > 18 ? 18 : precision);
            detail::Decimal d = detail::ToDecimal(x);
            detail::RoundAt(d, decimals);
            const std::string digits = detail::FixedDigits(d, decimals, type == 'n', s_);
            return x < 0 && !d.IsZero() ? "-" + digits : digits;
        }
        case 's':
            if (!str) Fail();
            // A precision cuts the string to that many characters.
            return precision >= 0 ? Utf8Left(*str, precision) : std::string(*str);
        default:
            Fail();
        }
    }

    std::string_view fmt_;
    std::vector<FormatArg> args_;
    size_t next_ = 0;
    const FormatSettings& s_;
};

}  // namespace

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args,
                   const FormatSettings& s) {
    return Formatter(fmt, args, s).Run();
}

}  // namespace text
