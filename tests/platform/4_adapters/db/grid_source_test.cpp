// A table shown in a data grid: the rows as the columns show them, the selection as the
// table's current record, and the keys that move it.
#include "platform/4_adapters/db/grid_source.h"

#include <gtest/gtest.h>

#include "platform/2_db/table.h"
#include "tests/platform/2_db/sales_fixture.h"

namespace {

// Fixture: a three-row Reportes table file in a temporary folder, a closed db::TTable pointed at
// it, and a grid showing two columns through source_. Menu is shown through a GetText mapping and
// Nombre as stored.
class GridSource : public ::testing::Test {
protected:
    void SetUp() override {
        dbtest::WriteTable(dir_.Path(),
                           {"Reportes", {{"Numero", db::FieldType::Integer}, {"Nombre", db::FieldType::String, 20},
                                         {"Menu", db::FieldType::String, 1}},
                            {{"", {"Numero"}, true, true}}},
                           {{1, "Ventas", "T"}, {2, "Cortes", "F"}, {3, "Existencias", "T"}});
        table_.DatabaseName = dir_.Alias();
        table_.TableName = "Reportes";
        grid_.SetDataSource(&source_);
        // GetText turns the stored "T" into "Si" and anything else into "No", so the rows read
        // {"Si","Ventas"}, {"No","Cortes"}, {"Si","Existencias"}. Menu is added first, so it is
        // the first cell of each row.
        grid_.AddColumn("Menu", "Ver en menú", 66).GetText = [](const std::string& s) { return s == "T" ? "Si" : "No"; };
        grid_.AddColumn("Nombre", "Nombre", 184);
    }
    dbtest::TempFolder dir_{"RazirGrid"};
    db::TTable table_;
    // source_ is built from table_, so table_ must stay declared above it because members are
    // initialized in declaration order.
    db::TDataSetGridSource source_{table_};
    vcl::TDBGrid grid_{nullptr};
};

TEST_F(GridSource, AClosedTableShowsNothingAndAnOpenOneEveryRowAsItsColumnsShowIt) {
    EXPECT_EQ(grid_.RowCount(), 0);
    EXPECT_EQ(grid_.Row(), -1);
    EXPECT_TRUE(grid_.Rows().empty());
    table_.Open();
    // Next moves from the first record to the second, which Row reports zero-based as 1 below.
    table_.Next();
    const std::vector<std::vector<std::string>> esperado = {{"Si", "Ventas"}, {"No", "Cortes"}, {"Si", "Existencias"}};
    EXPECT_EQ(grid_.Rows(), esperado);
    EXPECT_EQ(grid_.Row(), 1) << "reading the rows leaves the current record where it was";
    EXPECT_EQ(table_.FieldByName("Nombre").AsString(), "Cortes");
}

TEST_F(GridSource, ChoosingARowMovesTheTableAndKeysMoveWithinTheRows) {
    table_.Open();
    int clicks = 0;
    grid_.OnCellClick = [&](vcl::TObject*) { ++clicks; };
    EXPECT_TRUE(grid_.PickText("Existencias"));
    EXPECT_EQ(table_.FieldByName("Numero").AsInteger(), 3);
    // "cortes" matches no Nombre exactly, so the case-insensitive fallback picks Cortes, Numero 2.
    EXPECT_TRUE(grid_.PickText("cortes")) << "ignoring case when nothing matches exactly";
    EXPECT_EQ(table_.FieldByName("Numero").AsInteger(), 2);
    EXPECT_FALSE(grid_.PickText("Kárdex"));
    // Rows are zero-based and there are three, so index 3 is past the end and is refused.
    EXPECT_FALSE(grid_.SelectRow(3));
    struct Case { vcl::WORD key; int row; const char* why; };
    const Case kKeys[] = {
        {vcl::VK_DOWN, 2, "down"}, {vcl::VK_DOWN, 2, "down stops at the last row"},
        {vcl::VK_HOME, 0, "home"}, {vcl::VK_UP, 0, "up stops at the first row"},
        {vcl::VK_NEXT, 2, "a page down past the end: the last row"}, {vcl::VK_PRIOR, 0, "a page up: the first"},
    };
    for (const auto& c : kKeys) {
        vcl::WORD key = c.key;
        grid_.HandleKey(key, vcl::ssNone);
        // A handled key is cleared to 0, so the form does not act on it again.
        EXPECT_EQ(key, 0) << c.why;
        // RecNo is one-based while the cases give zero-based rows, hence the minus one.
        EXPECT_EQ(table_.RecNo() - 1, c.row) << c.why;
    }
    // The expected count is the two successful picks plus the six keys, so the failed PickText and
    // SelectRow add no click.
    EXPECT_EQ(clicks, 2 + 6);
}

TEST_F(GridSource, AnEmptyTableHasNoSelection) {
    table_.Open();
    while (!table_.IsEmpty()) table_.Delete();
    EXPECT_EQ(grid_.Row(), -1);
    EXPECT_FALSE(grid_.SelectRow(0));
    vcl::WORD key = vcl::VK_DOWN;
    grid_.HandleKey(key, vcl::ssNone);
    // With no rows the key is not consumed and stays VK_DOWN.
    EXPECT_EQ(key, vcl::VK_DOWN) << "left for the form";
}

}  // namespace
