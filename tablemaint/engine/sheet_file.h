// A table of cells read from a file a user prepared in a spreadsheet: a .csv (UTF-8, with or
// without its byte-order mark, fields as text::CsvSeparator and PutCsvField write them) or a
// .xlsx workbook (its first sheet). What catalogues are imported from.
// Not here: what the cells mean for a table (catalog_io.h), writing workbooks.
#pragma once

#include <string>
#include <vector>

#include "platform/1_text/locale.h"

namespace tablemaint {

struct Celda {
    std::string texto;     // as typed; a workbook's number as plain digits with "." ("12.5")
    bool numero = false;   // a workbook's numeric cell (a date is one too, as its serial day)
    double valor = 0;      // the number of a numeric cell
};

struct FilaHoja {
    long linea = 0;  // the file's line (CSV) or the sheet's row number, counted from 1
    std::vector<Celda> celdas;
};

// Every row with at least one non-blank cell, in order. Throws std::runtime_error in Spanish
// naming the file: unreadable, not a workbook, a quote left open.
std::vector<FilaHoja> LeeHoja(const std::string& archivo, const text::FormatSettings& fs);

bool EsLibroXlsx(const std::string& archivo);  // by the name's extension, ignoring case

}  // namespace tablemaint
