// Rows to CSV text.
#include "platform/3_report/render_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/2_shell/atomic_file.h"
#include "platform/1_text/csv.h"
#include "platform/1_text/format.h"
#include "platform/1_text/money.h"

namespace report {
namespace {

// Decimals a number mask shows: the digit places after the point of its first section; -1
// when it has no mask (the number is written as it is).
int MaskDecimals(const std::string& mask) {
    return mask.empty() ? -1 : std::max(0, text::ShapeOfMask(mask).decimals);
}

// Data, not display: no symbol and no thousands, the settings' decimal separator, rounded as
// the sheet shows it.
std::string Number(double n, const std::string& mask, const FormatSettings& fs) {
    const int places = MaskDecimals(mask);
    if (places < 0) {
        std::string s = ToText(n);
        for (char& c : s)
            if (c == '.') c = fs.DecimalSeparator;
        return s;
    }
    return text::FormatFloat(text::QuantityMask(places), n, fs);
}

std::string Field(const Cell& cell, const FormatSettings& fs) {
    if (std::holds_alternative<DateValue>(cell.value)) return cell.text;
    if (IsNumber(cell.value)) return Number(ToNumber(cell.value), cell.mask, fs);
    return ToText(cell.value);
}

// Detail lines, and total lines that hold a figure (a summary's signature lines are no total).
bool Kept(const Row& row) {
    if (row.IsDetail()) return true;
    if (!row.IsTotal()) return false;
    for (const Cell& c : row.cells)
        if (IsNumber(c.value)) return true;
    return false;
}

}  // namespace

char CsvSeparator(const FormatSettings& fs) { return text::CsvSeparator(fs); }

void WriteCsv(RowTable table, std::ostream& out, const FormatSettings& fs) {
    AssignColumns(table);
    const char separator = report::CsvSeparator(fs);
    int columns = 0;
    for (const Row& row : table.rows)
        if (Kept(row))
            for (const Cell& c : row.cells) columns = std::max(columns, c.column + 1);
    out << "\xEF\xBB\xBF";
    for (const Row& row : table.rows) {
        if (!Kept(row)) continue;
        int at = 0;
        for (const Cell& c : row.cells) {
            for (; at < c.column; ++at)
                if (at > 0) out << separator;
            if (at > 0) out << separator;
            text::PutCsvField(out, Field(c, fs), separator);
            ++at;
        }
        for (; at < columns; ++at)
            if (at > 0) out << separator;
        out << "\r\n";
    }
}

void WriteCsv(RowTable table, const std::string& path, const FormatSettings& fs) {
    shell::ArchivoAtomico file(path);
    {
        std::ofstream out(file.Temporal(), std::ios::binary);
        if (!out) throw std::runtime_error("No se puede crear " + path);
        WriteCsv(std::move(table), out, fs);
        out.flush();
        if (!out) throw std::runtime_error("No se pudo escribir " + path);
    }
    file.Confirma();
}

}  // namespace report
