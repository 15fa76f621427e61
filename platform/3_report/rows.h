// The printed bands of one run as rows of typed cells, for the spreadsheet and CSV writers:
// the engine adds a row for each printed line of a band (the title and headings once, no page
// footers), its cells in the layout's left-to-right order, each with the value it printed,
// the mask it went through and the text it showed.
// Not here: writing the rows anywhere (render_xlsx.h, render_csv.h), pagination (engine.h).
#pragma once

#include <string>
#include <vector>

#include "platform/3_report/band.h"
#include "platform/3_report/value.h"

namespace report {

struct Cell {
    // What the item printed: a number, a date or text. A value a handler replaced by text of
    // its own (OnGetText, OnPrint) is that text, so the cell reads as the page does.
    Value value;
    std::string mask;  // the item's display mask; empty for labels and plain fields
    std::string text;  // the printed text
    double left = 0, width = 0;  // mm from the band's left edge
    bool bold = false;
    int column = 0;  // the sheet column, set by AssignColumns
};

struct Row {
    BandKind band = BandKind::Detail;
    std::vector<Cell> cells;
    // Detail lines (of the detail band or a sub-detail) and totals (group footers and the
    // summary) are what the CSV keeps.
    bool IsDetail() const { return band == BandKind::Detail || band == BandKind::SubDetail; }
    bool IsTotal() const {
        return band == BandKind::GroupFooter || band == BandKind::Summary || band == BandKind::SubDetailFooter;
    }
};

// The rows of one run, in print order.
struct RowTable {
    std::vector<Row> rows;
};

// Gives every cell a column: the detail lines' items, by their left edge, make the columns; a
// cell of another band takes the column its span overlaps most (the nearest when it overlaps
// none), moving right when that column is already taken in its row. Without detail lines
// every row numbers its cells from 0.
void AssignColumns(RowTable& table);

// Columns the table uses (one more than the highest assigned).
int ColumnCount(const RowTable& table);

}  // namespace report
