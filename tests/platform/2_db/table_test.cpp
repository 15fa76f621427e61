// TTable on real table files: creation, filling, reading back, order, keys, ranges, filters,
// editing and names that differ in case.
#include "platform/2_db/table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/2_db/batch.h"
#include "platform/2_db/query.h"

#include "tests/platform/2_db/temp_folder.h"

namespace {

using db::FieldDef;
using db::FieldType;
using db::IndexDef;
using db::TTable;
using db::Value;

// Sets up a table "Cajas" in a temporary folder and checks it end to end. The table has six
// fields, an unnamed two-field index and a description index XDESC, and gets four rows appended
// out of key order, so every test starts from the same data. Tests reopen the file through Open,
// which gives a fresh opened TTable on the same alias. They read the visible order through Keys,
// which renders it as "Tienda/Caja " pairs. A last group writes 2000 rows with BatchWriter and
// walks them through both a TTable and a TQuery.
class TableTest : public ::testing::Test {
protected:
    // Rows go in as 01/02, 01/01, 02/01, 10/15, so tests that see 01/01 first show the index
    // sorting rather than insertion order. Every row gets the same Alta: noon (date plus 0.5 of a
    // day) of 29 May 2002.
    void SetUp() override {
        TTable t;
        t.DatabaseName = dir.Alias();
        t.TableName = "Cajas";
        t.FieldDefs = {{"Tienda", FieldType::String, 2}, {"Caja", FieldType::String, 2},
                       {"Descripcio", FieldType::String, 30}, {"BLectOp", FieldType::Boolean},
                       {"Fondo", FieldType::Float}, {"Alta", FieldType::DateTime}};
        // The first entry has an empty name and both flags set. Tests treat it as the default
        // order, and EditDeleteAndKeyViolation shows it rejects a repeated Tienda/Caja pair.
        t.IndexDefs = {{"", {"Tienda", "Caja"}, true, true}, {"XDESC", {"Descripcio"}}};
        t.CreateTable();
        t.Open();
        // Fondo values 100, 50.5, 0 and 7 give the Fondo order 02/01, 10/15, 01/01, 01/02, which
        // OrderByFieldNamesRefreshAndDisplayText depends on.
        const struct { const char *tienda, *caja, *desc; bool lect; double fondo; } rows[] = {
            {"01", "02", "Caja dos", false, 100}, {"01", "01", "Caja uno", true, 50.5},
            {"02", "01", "Otra tienda", false, 0}, {"10", "15", "Diez", false, 7}};
        for (const auto& r : rows) {
            t.Append();
            t.FieldByName("Tienda").SetAsString(r.tienda);
            t.FieldByName("Caja").SetAsString(r.caja);
            t.FieldByName("Descripcio").SetAsString(r.desc);
            t.FieldByName("BLectOp").SetAsBoolean(r.lect);
            t.FieldByName("Fondo").SetAsFloat(r.fondo);
            t.FieldByName("Alta").SetAsDateTime(text::EncodeDate(2002, 5, 29) + 0.5);
            t.Post();
        }
    }

    // The name defaults to the fixture table; NamesResolveIgnoringCase passes other spellings of
    // it.
    std::unique_ptr<TTable> Open(const std::string& name = "Cajas") {
        auto t = std::make_unique<TTable>();
        t->DatabaseName = dir.Alias();
        t->TableName = name;
        t->Open();
        return t;
    }

    // Starts at First and stops at Eof, so the result follows the current index, range and filter,
    // and the cursor is left at Eof. No visible rows gives an empty string. The lowercase "caja"
    // only works because FieldByName matches names without regard to case.
    static std::string Keys(TTable& t) {
        std::string out;
        for (t.First(); !t.Eof(); t.Next())
            out += t.FieldByName("Tienda").AsString() + "/" + t.FieldByName("caja").AsString() + " ";
        return out;
    }

    dbtest::TempFolder dir;
};

TEST_F(TableTest, ReadsBackInPrimaryOrderWithTypes) {
    auto t = Open();
    EXPECT_EQ(t->RecordCount(), 4);
    EXPECT_EQ(Keys(*t), "01/01 01/02 02/01 10/15 ");
    t->First();
    EXPECT_EQ(t->FieldByName("Descripcio").AsString(), "Caja uno");
    EXPECT_TRUE(t->FieldByName("BLectOp").AsBoolean());
    EXPECT_DOUBLE_EQ(t->FieldByName("Fondo").AsFloat(), 50.5);
    EXPECT_EQ(t->FieldByName("Tienda").DataType(), FieldType::String);
    EXPECT_EQ(t->FieldByName("Tienda").Size(), 2);
    EXPECT_DOUBLE_EQ(t->FieldByName("Alta").AsDateTime(), text::EncodeDate(2002, 5, 29) + 0.5);
    // A date-time field renders as ISO text with seconds, so the 0.5 of a day shows as 12:00:00.
    EXPECT_EQ(t->FieldByName("Alta").AsString(), "2002-05-29 12:00:00");
    EXPECT_EQ(t->FindField("NoExiste"), nullptr);
    // Unlike FindField, FieldByName throws for an unknown name, and its message has to contain
    // that name.
    try {
        t->FieldByName("NoExiste");
        FAIL();
    } catch (const db::EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("NoExiste"), std::string::npos);
    }
}

TEST_F(TableTest, CursorMovesBothWaysAndKeepsBookmarks) {
    auto t = Open();
    // Last makes the final record, 10/15, current and also reports Eof.
    t->Last();
    EXPECT_TRUE(t->Eof());
    EXPECT_EQ(t->FieldByName("Tienda").AsString(), "10");
    t->Prior();
    EXPECT_EQ(t->FieldByName("Tienda").AsString(), "02");
    // The bookmark is taken on 02/01, the third record in key order.
    auto mark = t->GetBookmark();
    t->First();
    EXPECT_TRUE(t->Bof());
    // Prior on the first record does not move and keeps Bof set.
    t->Prior();
    EXPECT_TRUE(t->Bof());
    // MoveBy returns how many records it actually crossed: from 01/01, two steps pass 01/02 and
    // reach 02/01.
    EXPECT_EQ(t->MoveBy(2), 2);
    EXPECT_EQ(t->FieldByName("Tienda").AsString(), "02");
    t->First();
    t->GotoBookmark(mark);
    EXPECT_EQ(t->FieldByName("Descripcio").AsString(), "Otra tienda");
    // RecNo counts from 1, so 02/01 is record 3.
    EXPECT_EQ(t->RecNo(), 3);
}

TEST_F(TableTest, NamesResolveIgnoringCase) {
    // With or without ".DB" and in any letter case, the name opens the file created as Cajas.DB;
    // FileName reports the spelling on disk.
    for (const char* name : {"Cajas", "Cajas.DB", "cajas.db", "CAJAS"}) {
        auto t = Open(name);
        EXPECT_EQ(t->RecordCount(), 4) << name;
        EXPECT_EQ(std::filesystem::path(t->FileName()).filename(), "Cajas.DB") << name;
    }
}

TEST_F(TableTest, FindKeyOnCompositeAndPartialKeys) {
    auto t = Open();
    EXPECT_TRUE(t->FindKey({"02", "01"}));
    EXPECT_EQ(t->FieldByName("Descripcio").AsString(), "Otra tienda");
    EXPECT_FALSE(t->FindKey({"02", "09"}));
    EXPECT_EQ(t->FieldByName("Descripcio").AsString(), "Otra tienda") << "a failed search leaves the cursor";
    // A one-value key matches on the first index field only and lands on the first such record,
    // 01/01.
    EXPECT_TRUE(t->FindKey({"01"}));
    EXPECT_EQ(t->FieldByName("Caja").AsString(), "01");
    // No key "03" exists, so FindNearest stops on the next greater key, 10/15.
    t->FindNearest({"03"});
    EXPECT_EQ(t->FieldByName("Tienda").AsString(), "10");
    // XDESC orders by Descripcio, where "Caja dos" sorts before "Caja uno", "Diez" and "Otra
    // tienda".
    t->SetIndexName("XDESC");
    EXPECT_TRUE(t->FindKey({"Diez"}));
    EXPECT_EQ(t->FieldByName("Caja").AsString(), "15");
    t->First();
    EXPECT_EQ(t->FieldByName("Descripcio").AsString(), "Caja dos");
}

TEST_F(TableTest, OrderByFieldNamesRefreshAndDisplayText) {
    auto t = Open();
    // The semicolon-separated list orders by Fondo and then Caja: Fondo 0 (Otra tienda), 7 (Diez),
    // 50.5, then 100.
    t->SetIndexFieldNames("Fondo;Caja");
    t->First();
    EXPECT_EQ(t->FieldByName("Descripcio").AsString(), "Otra tienda");
    t->Next();
    EXPECT_EQ(t->FieldByName("Descripcio").AsString(), "Diez");
    // The single value is a key on Fondo alone; 100 is the fourth record in this order.
    EXPECT_TRUE(t->FindKey({100.0}));
    EXPECT_EQ(t->RecNo(), 4);
    {
        // A second table object on the same file appends 09/01 with Fondo 1. It closes at the end
        // of the block, before Refresh.
        TTable other;
        other.DatabaseName = dir.Alias();
        other.TableName = "Cajas";
        other.Open();
        other.Append();
        other.FieldByName("Tienda").SetAsString("09");
        other.FieldByName("Caja").SetAsString("01");
        other.FieldByName("Fondo").SetAsFloat(1);
        other.Post();
    }
    t->Refresh();
    EXPECT_EQ(t->RecordCount(), 5) << "a record posted elsewhere shows after Refresh";
    EXPECT_EQ(t->FieldByName("Fondo").AsFloat(), 100.0) << "Refresh keeps the current record";
    auto& lect = t->FieldByName("BLectOp");
    // OnGetText only changes DisplayText; AsString still gives the stored "False" of the current
    // 01/02 record.
    lect.OnGetText = [](db::TField& f, std::string& text, bool) { text = f.AsBoolean() ? "Sí" : "No"; };
    EXPECT_EQ(lect.DisplayText(), "No");
    EXPECT_EQ(lect.AsString(), "False");
    EXPECT_THROW(t->SetIndexName("NoHay"), db::EDatabaseError);
    EXPECT_EQ(t->FieldByName("Fondo").AsFloat(), 100.0) << "an unknown index leaves the order as it was";
    // Fondo 100 is still the largest of the five values, so one Next passes the end.
    t->Next();
    EXPECT_TRUE(t->Eof());
}

TEST_F(TableTest, RangesLimitToKeys) {
    auto t = Open();
    // Both ends are keys on the first index field, so every Caja of Tienda 01 is included.
    t->SetRange({"01"}, {"01"});
    EXPECT_EQ(t->RecordCount(), 2);
    EXPECT_EQ(Keys(*t), "01/01 01/02 ");
    // The start {"01","02"} skips 01/01, while the one-value end {"02"} includes every record of
    // Tienda 02.
    t->SetRange({"01", "02"}, {"02"});
    EXPECT_EQ(Keys(*t), "01/02 02/01 ");
    t->CancelRange();
    EXPECT_EQ(t->RecordCount(), 4);
}

TEST_F(TableTest, FiltersInTheOldSyntax) {
    struct Case {
        const char* filter;
        const char* keys;
    };
    // The cases show these rules: keywords match in upper or lower case, and double quotes work
    // like single ones. A trailing * in quoted text makes = a prefix match and <> its opposite,
    // and a date written as text is read month first. An empty filter lets every row through.
    const Case cases[] = {
        {"Tienda = 01", "01/01 01/02 "},  // unquoted code compares as text
        {"Tienda = '01'", "01/01 01/02 "},
        {"Tienda =10", "10/15 "},
        {"Caja = 015", ""},              // "015" is not "15"
        {"Caja = 15", "10/15 "},
        {"(Tienda = '01') And (Caja <> '01')", "01/02 "},
        {"Tienda='01'and Caja='02'", "01/02 "},
        {"Fondo > 60", "01/02 "},
        {"Fondo >= 0 and not (Tienda = \"01\")", "02/01 10/15 "},
        {"BLectOp = True", "01/01 "},
        {"Descripcio = 'Caja*'", "01/01 01/02 "},
        {"Descripcio <> 'Caja*'", "02/01 10/15 "},
        {"Tienda = '02' or Tienda = '10'", "02/01 10/15 "},
        {"Alta >= '5/29/2002'", "01/01 01/02 02/01 10/15 "},
        {"Descripcio = ''", ""},
        {"", "01/01 01/02 02/01 10/15 "},
    };
    auto t = Open();
    // Each filter is switched on, walked with Keys and switched off again, so no case inherits the
    // previous one.
    for (const auto& c : cases) {
        t->SetFilter(c.filter);
        t->SetFiltered(true);
        EXPECT_EQ(Keys(*t), c.keys) << c.filter;
        t->SetFiltered(false);
    }
}

// A bad filter is only rejected when filtering is switched on, not when its text is set.
TEST_F(TableTest, MalformedFilterRaisesNamingIt) {
    auto t = Open();
    // The last two once ran the parser's stack out (a fuzzer found the first).
    const std::string deep = std::string(5000, '(') + "Tienda = '01'" + std::string(5000, ')');
    std::string nots;
    for (int k = 0; k < 3000; ++k) nots += "NOT ";
    nots += "Tienda = '01'";
    // The cases cover an unknown field, a missing value, a missing operator, an unclosed bracket,
    // an unclosed quote, text where a float is expected, 5000 levels of brackets and 3000 NOTs in
    // a row.
    for (const std::string& bad : {std::string("Tienda = "), std::string("(Tienda = '01'"), std::string("Tienda = 'abc"),
                                   std::string("Nada = 1"), std::string("Tienda 01"), std::string("Fondo = abc"), deep, nots}) {
        t->SetFilter(bad);
        try {
            t->SetFiltered(true);
            ADD_FAILURE() << bad.substr(0, 60);
        } catch (const db::EDatabaseError& e) {
            // The message must hold the whole filter text, even the 10000-character one; the
            // failure output is trimmed to 200 characters.
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << std::string(e.what()).substr(0, 200);
            EXPECT_EQ(e.Kind(), db::ErrorKind::Syntax) << bad.substr(0, 60);
        }
        t->SetFiltered(false);
    }
}

TEST_F(TableTest, EditDeleteAndKeyViolation) {
    auto t = Open();
    ASSERT_TRUE(t->FindKey({"01", "02"}));
    t->Edit();
    EXPECT_EQ(t->State(), db::TDataSetState::dsEdit);
    t->FieldByName("Descripcio").SetAsString("Cambiada");
    t->Post();
    EXPECT_EQ(t->State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(t->FieldByName("Descripcio").AsString(), "Cambiada");
    // 01/01 already exists, so Post throws KeyViolation; Cancel then discards the rejected record.
    t->Append();
    t->FieldByName("Tienda").SetAsString("01");
    t->FieldByName("Caja").SetAsString("01");
    try {
        t->Post();
        FAIL();
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Kind(), db::ErrorKind::KeyViolation);
    }
    t->Cancel();
    ASSERT_TRUE(t->FindKey({"02", "01"}));
    // Deleting 02/01 leaves three records and makes the following one, 10/15, current.
    t->Delete();
    EXPECT_EQ(t->RecordCount(), 3);
    EXPECT_EQ(t->FieldByName("Tienda").AsString(), "10") << "the next record becomes current";
    // EmptyTable removes the rows but keeps the table; DeleteTable removes it, so Exists becomes
    // false.
    t->EmptyTable();
    EXPECT_TRUE(t->IsEmpty());
    t->DeleteTable();
    EXPECT_FALSE(t->Exists());
}

// A posted record takes its place in key order and stays current. 01/05 follows 01/01 and 01/02,
// so RecNo is 3 and Next reaches 02/01.
TEST_F(TableTest, PostedRecordStaysCurrentAndFindsItsPlace) {
    auto t = Open();
    t->Append();
    t->FieldByName("Tienda").SetAsString("01");
    t->FieldByName("Caja").SetAsString("05");
    t->Post();
    EXPECT_EQ(t->FieldByName("Caja").AsString(), "05");
    EXPECT_FALSE(t->Eof());
    EXPECT_EQ(t->RecNo(), 3);
    t->Next();
    EXPECT_EQ(t->FieldByName("Tienda").AsString(), "02");
    t->Append();
    t->FieldByName("Tienda").SetAsString("00");
    t->FieldByName("Caja").SetAsString("01");
    // 00/01 sorts before every other key, so after this Post it is the first record.
    t->Post();
    t->Prior();
    EXPECT_TRUE(t->Bof()) << "the new first record has nothing before it";
    EXPECT_EQ(t->FieldByName("Tienda").AsString(), "00");
    // With filter Tienda = 10, the posted 03/01 fails the filter; once First moves the cursor,
    // only 10/15 is visible.
    t->SetFilter("Tienda = 10");
    t->SetFiltered(true);
    t->Append();
    t->FieldByName("Tienda").SetAsString("03");
    t->FieldByName("Caja").SetAsString("01");
    t->Post();
    EXPECT_EQ(t->FieldByName("Tienda").AsString(), "03") << "shown until the cursor moves, as before";
    t->First();
    EXPECT_EQ(t->RecordCount(), 1);
}

// Opens with Exclusive set, then empties the table and refills it with one row.
TEST_F(TableTest, ExclusiveTableIsEmptiedAndRefilled) {
    TTable t;
    t.DatabaseName = dir.Alias();
    t.TableName = "Cajas";
    t.Exclusive = true;
    t.Open();
    t.EmptyTable();
    EXPECT_TRUE(t.IsEmpty());
    t.Append();
    t.FieldByName("Tienda").SetAsString("07");
    t.FieldByName("Caja").SetAsString("01");
    t.Post();
    db::TQuery q;
    q.DatabaseName = dir.Alias();
    q.SQL.Add("Select * From Cajas");
    // A short lock wait makes the query's failure come quickly while the table is held
    // exclusively.
    q.LockWaitMs = 100;
    EXPECT_THROW(q.Open(), db::EDatabaseError) << "the exclusive open keeps queries out too";
    t.Close();
    // After Close, the same query opens and sees the single row posted above.
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
}

TEST(TableDefinitions, AutoIncrementAndPathsFromAnotherMachine) {
    dbtest::TempFolder dir;
    TTable t;
    t.DatabaseName = dir.Alias();
    // Only the file name counts: CreateTable puts RepUsr.DB in the data folder behind the alias.
    t.TableName = "C:\\Razir\\Datos\\RepUsr.DB";  // a path the old installation stored
    t.FieldDefs = {{"NUMERO", FieldType::AutoInc}, {"NOMBRE", FieldType::String, 25}};
    t.IndexDefs = {{"", {"NUMERO"}, true, true}};
    t.CreateTable();
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/RepUsr.DB")) << "the folder that does not exist here is the data folder";
    t.Open();
    for (const char* n : {"Uno", "Dos"}) {
        t.Append();
        t.FieldByName("NOMBRE").SetAsString(n);
        t.Post();
    }
    // The AutoInc field numbers the two posted rows 1 and 2, and the last post leaves 2 current.
    EXPECT_EQ(t.FieldByName("NUMERO").AsInteger(), 2);
    EXPECT_EQ(t.Definition().fields[0].type, FieldType::AutoInc);
}

}  // namespace

namespace {

// More rows than one read window holds, so moves cross window edges in both directions.
TEST(LargeTable, MovesAcrossReadWindows) {
    dbtest::TempFolder dir;
    const db::TableDef def{"MovProd", {{"Producto", FieldType::String, 16}, {"Fecha", FieldType::DateTime}, {"N", FieldType::Integer}},
                           {{"", {"Producto"}, true, true}, {"XFECHA", {"Fecha"}}}};
    const int n = 2000;
    {
        // The writer lives only in this block, so it has finished before anything reads the file.
        db::BatchWriter w(dir.Path() + "/MovProd.DB", def);
        for (int i = 0; i < n; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "P%05d", i);
            // Dates run backwards, so the date index reverses the primary order.
            w.Append({std::string(code), Value(text::EncodeDate(2002, 1, 1) + (n - i)), i});
        }
    }
    // An empty string selects the TTable branch. Both the table and the query follow Producto, so
    // N equals each record's position from 0.
    for (const char* sql : {"", "Select Producto, Fecha, N From MovProd Order By Producto"}) {
        std::unique_ptr<db::TDataSet> ds;
        if (*sql) {
            auto q = std::make_unique<db::TQuery>();
            q->SQL.Add(sql);
            ds = std::move(q);
        } else {
            auto t = std::make_unique<TTable>();
            t->TableName = "MovProd";
            ds = std::move(t);
        }
        ds->DatabaseName = dir.Alias();
        ds->Open();
        long k = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) ASSERT_EQ(ds->FieldByName("N").AsInteger(), k++) << sql;
        EXPECT_EQ(k, n);
        EXPECT_EQ(ds->RecordCount(), n);
        ds->Last();
        // Walks back from Last until Bof, which leaves the cursor on the first record (N = 0) for
        // the MoveBy checks.
        for (k = n - 1; !ds->Bof(); ds->Prior()) ASSERT_EQ(ds->FieldByName("N").AsInteger(), k--) << sql;
        EXPECT_EQ(k, -1);
        // From N = 0, moving 1500 gives N = 1500; moving -1000 then gives 500.
        EXPECT_EQ(ds->MoveBy(1500), 1500);
        EXPECT_EQ(ds->FieldByName("N").AsInteger(), 1500);
        EXPECT_EQ(ds->MoveBy(-1000), -1000);
        EXPECT_EQ(ds->FieldByName("N").AsInteger(), 500);
        EXPECT_TRUE(ds->Locate("Producto", {"P01234"}));
        // P01234 has N = 1234, and RecNo counts from 1, giving 1235.
        EXPECT_EQ(ds->RecNo(), 1235);
    }
    TTable t;
    t.DatabaseName = dir.Alias();
    t.TableName = "MovProd";
    // The index is chosen before Open. XFECHA reverses the Producto order, so the first record is
    // N = 1999.
    t.SetIndexName("XFECHA");
    t.Open();
    EXPECT_EQ(t.FieldByName("N").AsInteger(), n - 1);
    // Base plus 10 days means n - i = 10, so i = 1990. The nine later rows in the date index (plus
    // 1 to 9 days) come before it, so RecNo is 10.
    ASSERT_TRUE(t.FindKey({Value(text::EncodeDate(2002, 1, 1) + 10)})) << "a TDateTime key meets ISO text";
    EXPECT_EQ(t.FieldByName("N").AsInteger(), n - 10);
    EXPECT_EQ(t.RecNo(), 10);
    t.Next();
    EXPECT_EQ(t.FieldByName("N").AsInteger(), n - 11);
    // The range runs from plus 100 to plus 1000 days inclusive, and each day has one row: 1000 -
    // 100 + 1 = 901.
    t.SetRange({Value(text::EncodeDate(2002, 1, 1) + 100)}, {Value(text::EncodeDate(2002, 1, 1) + 1000)});
    EXPECT_EQ(t.RecordCount(), 901);
}

}  // namespace
