// The detail and total lines of a run as CSV (a total line being one with a figure): UTF-8 (with its byte-order mark, which is how
// spreadsheet programs tell UTF-8 apart), fields between the regional list separator, numbers
// with the regional decimal separator and the decimals of their mask and no thousands
// separator, dates through their mask, fields quoted where they hold the separator, a quote
// or a line break.
// Not here: headings and group headers (the .xlsx keeps those, render_xlsx.h).
#pragma once

#include <ostream>
#include <string>

#include "platform/3_report/mask.h"
#include "platform/3_report/rows.h"

namespace report {

void WriteCsv(RowTable table, std::ostream& out, const FormatSettings& fs);
// Writes the file whole and renames it into place; a failure is a std::runtime_error in Spanish.
void WriteCsv(RowTable table, const std::string& path, const FormatSettings& fs);

// The field separator the settings give: their list separator, or ';' when that is the
// decimal separator.
char CsvSeparator(const FormatSettings& fs);

}  // namespace report
