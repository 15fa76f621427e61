// The regional settings the tests try money under: the five countries of docs/configuration.md,
// a symbol after the amount with blanks between thousands, and three decimals; each with the
// amounts below as that country writes them, spelt out by hand.
#pragma once

#include <cstddef>

#include "platform/1_text/locale.h"

namespace tests {

inline text::FormatSettings Regional(const char* symbol, int position, int negative, int decimals, char thousands,
                                     char point) {
    text::FormatSettings s;
    s.CurrencyString = symbol;
    s.CurrencyFormat = position;
    s.NegCurrFormat = negative;
    s.CurrencyDecimals = decimals;
    s.ThousandSeparator = thousands;
    s.DecimalSeparator = point;
    return s;
}

inline constexpr double kAmounts[] = {0, 0.5, -15.5, 1234.56, 12345678.90};
inline constexpr std::size_t kAmountCount = std::size(kAmounts);

struct Region {
    const char* name;
    text::FormatSettings settings;
    const char* shown[kAmountCount];  // kAmounts as the region writes them
};

inline const Region kRegions[] = {
    {"México", Regional("$", 0, 1, 2, ',', '.'), {"$0.00", "$0.50", "-$15.50", "$1,234.56", "$12,345,678.90"}},
    {"España", Regional("€", 3, 8, 2, '.', ','), {"0,00 €", "0,50 €", "-15,50 €", "1.234,56 €", "12.345.678,90 €"}},
    {"Argentina", Regional("$", 2, 9, 2, '.', ','), {"$ 0,00", "$ 0,50", "-$ 15,50", "$ 1.234,56", "$ 12.345.678,90"}},
    {"Colombia", Regional("$", 2, 12, 0, '.', ','), {"$ 0", "$ 1", "$ -16", "$ 1.235", "$ 12.345.679"}},
    {"Chile", Regional("$", 0, 1, 0, '.', ','), {"$0", "$1", "-$16", "$1.235", "$12.345.679"}},
    {"símbolo detrás", Regional("€", 1, 4, 2, ' ', ','), {"0,00€", "0,50€", "(15,50€)", "1 234,56€", "12 345 678,90€"}},
    {"tres decimales", Regional("$", 0, 0, 3, ',', '.'), {"$0.000", "$0.500", "($15.500)", "$1,234.560", "$12,345,678.900"}},
};

}  // namespace tests
