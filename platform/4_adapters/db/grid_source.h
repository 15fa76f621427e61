// A table or query as the rows of a data grid: the data layer's side of vcl::GridDataSource,
// so platform/2_vcl never sees datasets.
// Not here: the grid itself (platform/2_vcl/dbgrid.h).
#pragma once

#include "platform/2_db/dataset.h"
#include "platform/2_vcl/dbgrid.h"

namespace db {

class TDataSetGridSource : public vcl::GridDataSource {
public:
    explicit TDataSetGridSource(TDataSet& dataSet) : ds_(&dataSet) {}

    int RecordCount() override;
    int CurrentRow() override;
    void MoveToRow(int row) override;
    std::string FieldAsString(std::string_view field) override;

    TDataSet& DataSet() const { return *ds_; }

private:
    TDataSet* ds_;
};

}  // namespace db
