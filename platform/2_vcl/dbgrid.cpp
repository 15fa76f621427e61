// Rows of the data-aware grid read through its data source, and the moves of its selection.
#include "platform/2_vcl/dbgrid.h"

#include <algorithm>

#include "platform/1_text/fold.h"

namespace vcl {

namespace {
constexpr int kFilasPorPagina = 10;  // what PageUp and PageDown move, as a grid of that height
}

TDBGrid::TDBGrid(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

TColumn& TDBGrid::AddColumn(std::string fieldName, std::string title, int width) {
    columns_.push_back({std::move(fieldName), std::move(title), width, {}});
    return columns_.back();
}

int TDBGrid::RowCount() const { return source_ ? source_->RecordCount() : 0; }

int TDBGrid::Row() const { return source_ ? source_->CurrentRow() : -1; }

// Visits each record through MoveToRow and then restores the one that was current; a column with
// GetText shows its converted text, any other column shows the stored text.
std::vector<std::vector<std::string>> TDBGrid::Rows() {
    std::vector<std::vector<std::string>> rows;
    if (!source_) return rows;
    const int actual = source_->CurrentRow();
    const int count = source_->RecordCount();
    // A negative count reserves nothing, and the loop then adds no rows.
    rows.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int r = 0; r < count; ++r) {
        source_->MoveToRow(r);
        std::vector<std::string> cells;
        for (const auto& c : columns_) {
            std::string stored = source_->FieldAsString(c.fieldName);
            cells.push_back(c.GetText ? c.GetText(stored) : std::move(stored));
        }
        rows.push_back(std::move(cells));
    }
    if (actual >= 0) source_->MoveToRow(actual);
    return rows;
}

bool TDBGrid::SelectRow(int row) {
    // A row outside the records, or no source, changes nothing; OnCellClick is skipped while the
    // grid is being destroyed.
    if (!source_ || row < 0 || row >= source_->RecordCount()) return false;
    source_->MoveToRow(row);
    if (OnCellClick && !Destroying()) OnCellClick(this);
    return true;
}

bool TDBGrid::PickText(std::string_view text) {
    // "#" followed by digits only picks that row by index: "#3" selects the fourth row and "#3a"
    // gives false; "#" alone is matched as plain text.
    if (text.size() > 1 && text[0] == '#') {
        int n = 0;
        for (char ch : text.substr(1)) {
            if (ch < '0' || ch > '9') return false;
            n = n * 10 + (ch - '0');
        }
        return SelectRow(n);
    }
    const auto rows = Rows();
    // Two passes over all rows: an exact match anywhere beats a match that differs only in case on
    // an earlier row; in each pass the first row in order, in any column, is selected.
    for (bool ignoreCase : {false, true})
        for (size_t r = 0; r < rows.size(); ++r)
            for (const auto& cell : rows[r])
                if (ignoreCase ? text::SameText(cell, text) : cell == text) return SelectRow(static_cast<int>(r));
    return false;
}

void TDBGrid::DblClick() {
    if (OnDblClick && !Destroying()) OnDblClick(this);
}

void TDBGrid::HandleKey(WORD& key, TShiftState shift) {
    const int count = RowCount();
    if (shift != ssNone || count == 0) return TWinControl::HandleKey(key, shift);
    // With no current record (-1) the moves count from row 0, so Down selects row 1.
    const int actual = std::max(Row(), 0);
    int destino = -1;
    switch (key) {
        case VK_UP: destino = actual - 1; break;
        case VK_DOWN: destino = actual + 1; break;
        case VK_HOME: destino = 0; break;
        case VK_END: destino = count - 1; break;
        case VK_PRIOR: destino = actual - kFilasPorPagina; break;
        case VK_NEXT: destino = actual + kFilasPorPagina; break;
        default: return TWinControl::HandleKey(key, shift);
    }
    // Clamping keeps every move inside the rows: PageDown from row 5 of 12 asks for 15 and selects
    // 11; Up on row 0 selects row 0 again and runs OnCellClick again.
    SelectRow(std::clamp(destino, 0, count - 1));
    key = 0;
}

}  // namespace vcl
