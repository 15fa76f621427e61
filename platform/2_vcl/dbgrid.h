// The data-aware grid: the records of a dataset as rows, one column per field, the current
// record as the selected row. Records come through GridDataSource, a cursor interface the data
// layer's datasets are adapted to, so this module knows nothing of tables.
// Not here: the adapter (platform/4_adapters/db/grid_source.h) or text cells (grids.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/2_vcl/control.h"

namespace vcl {

// The records a grid shows. The grid reads every row by moving the cursor and puts it back
// on the record that was current, so the dataset's current record stays the user's choice.
class GridDataSource {
public:
    virtual ~GridDataSource() = default;
    virtual int RecordCount() = 0;
    // The current record, 0-based; -1 when there is none (an empty or closed dataset).
    virtual int CurrentRow() = 0;
    virtual void MoveToRow(int row) = 0;
    // A field of the current record as stored; "" for an unknown field or no record.
    virtual std::string FieldAsString(std::string_view field) = 0;
};

// What a column shows: the stored text of its field, or what `GetText` makes of it (a
// Boolean field shown as "Si" and "No").
struct TColumn {
    std::string fieldName;
    std::string title;
    int width = 64;
    std::function<std::string(const std::string& stored)> GetText;
};

class TDBGrid : public TWinControl {
public:
    explicit TDBGrid(TComponent* AOwner);

    GridDataSource* DataSource() const { return source_; }
    void SetDataSource(GridDataSource* source) { source_ = source; }
    std::vector<TColumn>& Columns() { return columns_; }
    const std::vector<TColumn>& Columns() const { return columns_; }
    TColumn& AddColumn(std::string fieldName, std::string title, int width);

    // dgEditing off, dgRowSelect, dgTitles: kept for the desktop driver, which draws them.
    bool ReadOnly = true;
    bool RowSelect = true;
    bool ShowTitles = true;

    // Every record as its columns show it; the cursor goes back to the current record.
    std::vector<std::vector<std::string>> Rows();
    int RowCount() const;
    // The selected row: the data source's current record; -1 when none.
    int Row() const;
    // The user chose a row (a click, an arrow): the record becomes current and OnCellClick
    // runs. False outside the rows.
    bool SelectRow(int row);
    // The first row one of whose shown cells equals `text` (exactly, then ignoring case),
    // or "#N" for row N; false when none.
    bool PickText(std::string_view text);
    // A double click on the selected row.
    void DblClick();

    TNotifyEvent OnCellClick;
    TNotifyEvent OnDblClick;

    // Up, Down, Home, End, PageUp and PageDown move the current record; Return is left to
    // the dialog's buttons.
    void HandleKey(WORD& key, TShiftState shift) override;

private:
    GridDataSource* source_ = nullptr;
    std::vector<TColumn> columns_;
};

}  // namespace vcl
