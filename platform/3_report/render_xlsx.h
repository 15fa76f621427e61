// The printed rows of a run as a spreadsheet workbook (.xlsx) through libxlsxwriter: one sheet,
// a row per printed line, numbers as numbers and dates as dates with the item's mask as the
// cell's number format, text as text (a key "01" stays "01"), bold where the page is bold.
// Not here: which rows a run prints (rows.h, engine.h), the CSV (render_csv.h).
#pragma once

#include <string>
#include <string_view>

#include "platform/3_report/rows.h"

namespace report {

// Writes the workbook whole and renames it into place; a failure is a std::runtime_error in
// Spanish and leaves no file behind. `sheet` names the sheet (cut and cleaned as the format
// requires). The table's columns are assigned here.
void WriteXlsx(RowTable table, const std::string& path, std::string_view sheet);

// A display mask as a spreadsheet number format: date masks take "mm" for the minutes
// ("nn"), and literal text goes in double quotes. `date` says which kind of mask it is.
std::string SpreadsheetFormat(std::string_view mask, bool date);

}  // namespace report
