// The CSV the program writes and reads: fields between the regional list separator (";" when
// that is the decimal separator, so numbers keep their point), and a field quoted where it
// holds the separator, a quote or a line break. Shared by the report exports and the
// catalogue files, so what one writes the other reads.
#pragma once

#include <ostream>
#include <string_view>

#include "platform/1_text/locale.h"

namespace text {

inline char CsvSeparator(const FormatSettings& fs) {
    return fs.ListSeparator == fs.DecimalSeparator ? ';' : fs.ListSeparator;
}

inline void PutCsvField(std::ostream& out, std::string_view field, char separator) {
    const char special[] = {separator, '"', '\n', '\r'};
    if (field.find_first_of(std::string_view(special, 4)) == std::string_view::npos) {
        out << field;
        return;
    }
    out << '"';
    for (char c : field) {
        if (c == '"') out << '"';
        out << c;
    }
    out << '"';
}

}  // namespace text
