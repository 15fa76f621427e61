// TDataSetGridSource: a closed dataset shows no rows; a grid never opens it, the dialog does.
#include "platform/4_adapters/db/grid_source.h"

namespace db {

int TDataSetGridSource::RecordCount() {
    if (!ds_->Active()) return 0;
    return static_cast<int>(ds_->RecordCount());
}

int TDataSetGridSource::CurrentRow() {
    if (!ds_->Active() || ds_->IsEmpty()) return -1;
    return static_cast<int>(ds_->RecNo()) - 1;
}

void TDataSetGridSource::MoveToRow(int row) {
    if (!ds_->Active() || row < 0) return;
    ds_->First();
    ds_->MoveBy(row);
}

std::string TDataSetGridSource::FieldAsString(std::string_view field) {
    if (!ds_->Active() || ds_->IsEmpty()) return "";
    TField* f = ds_->FindField(std::string(field));
    return f ? f->AsString() : "";
}

}  // namespace db
