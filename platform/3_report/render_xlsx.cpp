// Rows to a workbook with libxlsxwriter, the only file that includes it.
#include "platform/3_report/render_xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "platform/3_report/render_text.h"
#include "platform/2_shell/atomic_file.h"

namespace report {
namespace {

// The letters a date mask gives meaning to, in either case; 'n' is minutes and becomes 'm' in the
// sheet format.
bool IsDateMaskLetter(char c) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's';
}

// Characters a number format shows as they are without quotes.
bool PlainInNumberFormat(char c) {
    return std::string_view("0#.,;%$-+()/: ").find(c) != std::string_view::npos;
}

// Inner double quotes are dropped, since the sheet format would end the literal at them. An empty
// literal adds nothing.
void Quote(std::string& out, std::string_view literal) {
    if (literal.empty()) return;
    out += '"';
    for (char c : literal)
        if (c != '"') out += c;
    out += '"';
}

// The sheet name the format allows: at most 31 characters, none of []:*?/\.
std::string SheetName(std::string_view name) {
    std::string out;
    for (char c : name)
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) out += c;
    if (out.empty()) out = "Reporte";
    // Each pass removes the last UTF-8 code point whole by stepping back over continuation bytes
    // (10xxxxxx), until CodePoints is at most 31.
    while (CodePoints(out) > 31) {
        std::size_t cut = out.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.erase(cut);
    }
    return out;
}

// One format per number format and weight, as the library wants them shared.
class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}
    lxw_format* Get(const std::string& numberFormat, bool bold) {
        // Null is the library's default format, used for plain, non-bold cells.
        if (numberFormat.empty() && !bold) return nullptr;
        // One format per (number format, bold) pair. The workbook owns them, so none is freed
        // here.
        auto [it, added] = formats_.try_emplace({numberFormat, bold}, nullptr);
        if (added) {
            it->second = workbook_add_format(book_);
            if (!numberFormat.empty()) format_set_num_format(it->second, numberFormat.c_str());
            if (bold) format_set_bold(it->second);
        }
        return it->second;
    }

private:
    lxw_workbook* book_;
    std::map<std::pair<std::string, bool>, lxw_format*> formats_;
};

}  // namespace

// Turns a display mask into a spreadsheet number format. For numbers, "#,##0.00 kg" becomes
// `#,##0.00 "kg"`. For dates, "dd/mm/yyyy hh:nn" becomes "dd/mm/yyyy hh:mm".
std::string SpreadsheetFormat(std::string_view mask, bool date) {
    std::string out;
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i];
        if (c == '\'' || c == '"') {  // a quoted literal
            std::size_t end = mask.find(c, i + 1);
            // An unclosed quote runs to the end of the mask; i then passes the end and the loop
            // stops.
            if (end == std::string_view::npos) end = mask.size();
            Quote(out, mask.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (date) {
            std::string_view rest = mask.substr(i);
            auto starts = [&](std::string_view w) {
                if (rest.size() < w.size()) return false;
                for (std::size_t k = 0; k < w.size(); ++k)
                    if (std::tolower(static_cast<unsigned char>(rest[k])) != w[k]) return false;
                return true;
            };
            // "ampm" and "am/pm" are matched before the single letters, and their 'm' is never
            // read as a month.
            if (starts("am/pm") || starts("ampm")) {
                out += "AM/PM";
                i += starts("ampm") ? 4 : 5;
            } else if (starts("a/p")) {
                out += "A/P";
                i += 3;
            } else if (IsDateMaskLetter(c)) {
                const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                out += lower == 'n' ? 'm' : lower;
                ++i;
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                std::size_t end = i;
                while (end < mask.size() && std::isalpha(static_cast<unsigned char>(mask[end])) && !IsDateMaskLetter(mask[end])) ++end;
                Quote(out, mask.substr(i, end - i));
                i = end;
            } else {
                out += c;
                ++i;
            }
            continue;
        }
        // An exponent is only kept when a sign follows the E; a bare 'e' falls through to the
        // literal case.
        if ((c == 'E' || c == 'e') && i + 1 < mask.size() && (mask[i + 1] == '+' || mask[i + 1] == '-')) {
            out += 'E';
            out += mask[i + 1];
            i += 2;
        } else if (c == '.' && (i + 1 == mask.size() || (mask[i + 1] != '0' && mask[i + 1] != '#'))) {
            ++i;  // "#0." shows no decimals; a sheet would show the point
        } else if (PlainInNumberFormat(c)) {
            out += c;
            ++i;
        } else {
            std::size_t end = i;
            while (end < mask.size() && !PlainInNumberFormat(mask[end]) && mask[end] != '\'' && mask[end] != '"') ++end;
            Quote(out, mask.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

void WriteXlsx(RowTable table, const std::string& path, std::string_view sheet) {
    // Columns are assigned first, because `widths` is sized from ColumnCount and indexed by each
    // cell's column.
    AssignColumns(table);
    shell::ArchivoAtomico file(path);
    lxw_workbook* book = workbook_new(file.Temporal().c_str());
    if (!book) throw std::runtime_error("No se puede crear " + path);
    lxw_worksheet* ws = workbook_add_worksheet(book, SheetName(sheet).c_str());
    Formats formats(book);
    std::vector<std::size_t> widths(static_cast<std::size_t>(ColumnCount(table)), 0);
    lxw_row_t r = 0;
    for (const Row& row : table.rows) {
        for (const Cell& cell : row.cells) {
            const auto col = static_cast<lxw_col_t>(cell.column);
            // A column's width is taken from the longest display text in it, counted in code
            // points.
            widths[cell.column] = std::max(widths[cell.column], CodePoints(cell.text));
            if (const auto* d = std::get_if<DateValue>(&cell.value)) {
                std::string mask = cell.mask;
                // A date without a mask shows its time only when it has one: 45000 gives
                // "dd/mm/yyyy", 45000.5 adds "hh:mm:ss" once converted.
                if (mask.empty()) mask = d->days == static_cast<double>(static_cast<long long>(d->days)) ? "dd/mm/yyyy" : "dd/mm/yyyy hh:nn:ss";
                worksheet_write_number(ws, r, col, d->days, formats.Get(SpreadsheetFormat(mask, true), cell.bold));
            } else if (IsNumber(cell.value)) {
                worksheet_write_number(ws, r, col, ToNumber(cell.value), formats.Get(SpreadsheetFormat(cell.mask, false), cell.bold));
            } else {
                worksheet_write_string(ws, r, col, ToText(cell.value).c_str(), formats.Get({}, cell.bold));
            }
        }
        ++r;
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             static_cast<double>(std::clamp<std::size_t>(widths[c] + 2, 6, 60)), nullptr);
    // workbook_close is where the file is written. On failure it throws before Confirma, so the
    // target path is not replaced.
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR) throw std::runtime_error("No se pudo escribir " + path + ": " + lxw_strerror(err));
    file.Confirma();
}

}  // namespace report
