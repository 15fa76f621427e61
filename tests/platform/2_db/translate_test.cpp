// The old local-SQL dialect run on real table files: each construct the report dialogs and
// users' layouts write, with the rows it must give.
#include "platform/2_db/translate.h"

#include <gtest/gtest.h>

#include "platform/2_db/query.h"
#include "tests/platform/2_db/dialect_cases.h"
#include "tests/platform/2_db/sales_fixture.h"

namespace {

// Runs the table files of the sales fixture through TQuery, reaching them by the alias RazirWin10
// and writing extra tables into the fixture folder when a test needs them. The tests cover several
// things: the shared list of dialect cases and the default names of unnamed aggregates. They also
// cover an INSERT fed by a SELECT with parameters, a FROM with twelve tables and error messages
// that name the wrong part. Two free functions are checked as well: conversion of month-first
// dates to ISO text and extraction of table names from SQL.
class TranslateTest : public ::testing::Test {
protected:
    dbtest::SalesFolder dir;
};

// Each case gets its own query. An exception is reported with the case's reason and does not stop
// the loop, and a row mismatch also prints the translated SQL.
TEST_F(TranslateTest, EveryConstructRunsOnTableFiles) {
    for (const auto& c : dbtest::kDialectCases) {
        db::TQuery q;
        q.DatabaseName = "RazirWin10";
        q.SQL.SetText(c.sql);
        try {
            q.Open();
            EXPECT_EQ(dbtest::Rows(q), c.rows) << c.why << "\n" << c.sql << "\n" << q.TranslatedSql();
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.why << ": " << e.what();
        }
    }
}

TEST_F(TranslateTest, UnnamedAggregatesTakeTheOldNames) {
    db::TQuery q;
    q.DatabaseName = "RazirWin10";
    // Aggregates without AS take the upper-case names "SUM OF field" and "COUNT OF *", whatever
    // case or table prefix the SQL used.
    q.SQL.Add("SELECT  D.CAJA, SUM(D.TOTIMP1), SUM(D.TOTPARTIDA) AS TOT, Sum(Cantidad), Count(*)");
    q.SQL.Add("FROM D012905H.DB D, MovProd M");
    q.SQL.Add("WHERE D.PRODUCTO = M.PRODUCTO AND M.Fecha < '5/30/2002' GROUP BY D.CAJA");
    q.Open();
    EXPECT_DOUBLE_EQ(q.FieldByName("SUM OF TOTIMP1").AsFloat(), 15.0);
    EXPECT_DOUBLE_EQ(q.FieldByName("TOT").AsFloat(), 150.0);
    EXPECT_DOUBLE_EQ(q.FieldByName("SUM OF CANTIDAD").AsFloat(), 5.0);
    EXPECT_EQ(q.FieldByName("COUNT OF *").AsInteger(), 3);
    // Index 1 is the second column, the first SUM.
    EXPECT_EQ(q.FieldByName("sum of totimp1").Index(), 1) << "names ignore case";
}

TEST_F(TranslateTest, ExtractFeedsAnInsert) {
    db::TQuery q;
    q.DatabaseName = "RazirWin10";
    // Creates an empty tblHora with two integer fields and a float field, no index and no rows.
    dbtest::WriteTable(dir.Path(), {"tblHora", {{"hora", db::FieldType::Integer}, {"fecha", db::FieldType::Integer},
                                                {"ventas", db::FieldType::Float}}, {}}, {});
    q.SQL.Add("INSERT INTO tblHora ");
    q.SQL.Add("(hora, fecha, ventas) ");
    // EXTRACT results are cast to integer before insertion, and the quoted file name is accepted
    // as a table.
    q.SQL.Add("select cast(extract(hour from fecha) as integer), cast(extract(day from fecha) as integer), TotDoc from 'V012905H.DB'");
    q.SQL.Add("where fecha between :fechaini and :fechafin");
    q.ParamByName("fechaini").SetAsDateTime(text::EncodeDate(2002, 5, 29));
    // The parameters cover 29 May from midnight to 17:00; ExecSQL returns the two inserted rows.
    q.ParamByName("fechafin").SetAsDateTime(text::EncodeDate(2002, 5, 29) + text::EncodeTime(17, 0, 0));
    EXPECT_EQ(q.ExecSQL(), 2);
    db::TQuery r;
    r.DatabaseName = "RazirWin10";
    r.SQL.Add("select hora, fecha, sum(ventas) as ventas from tblHora group by hora, fecha order by hora, fecha");
    r.Open();
    // Rows joins fields with commas and records with semicolons: hours 9 and 13 of day 29, with
    // sales 100 and 50.
    EXPECT_EQ(dbtest::Rows(r), "9,29,100;13,29,50");
}

TEST_F(TranslateTest, MoreTablesThanSQLiteAttachesStillRun) {
    std::string sql = "Select Count(*) From Usuarios U0";
    std::string where = " Where U0.Usuario = '001'";
    // Eleven copies plus Usuarios make twelve tables in one FROM. Each copy holds 001 and 002, and
    // the joins tie them all to U0's '001', so the count is 1.
    for (int k = 1; k < 12; ++k) {
        const std::string name = "Copia" + std::to_string(k);
        dbtest::WriteTable(dir.Path(), {name, {{"Usuario", db::FieldType::String, 3}}, {}}, {{"001"}, {"002"}});
        sql += ", " + name + " U" + std::to_string(k);
        where += " And U" + std::to_string(k) + ".Usuario = U0.Usuario";
    }
    db::TQuery q;
    q.DatabaseName = "RazirWin10";
    q.SQL.Add(sql + where);
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
}

TEST_F(TranslateTest, ErrorsNameWhatIsWrong) {
    struct Bad {
        const char* sql;
        const char* part;
    };
    // Each message must contain the given part: the missing table, "comilla" for the unclosed
    // quote, the unknown CAST type, the unknown EXTRACT field, or "SQL" for the misspelled FROM.
    const Bad cases[] = {
        {"Select * From NoHay", "NoHay"},
        {"Select Nota From V012905H.DB Where Caja = '01", "comilla"},
        {"Select CAST(Nota AS WIDGET) From V012905H.DB", "WIDGET"},
        {"Select EXTRACT(WEEK FROM Fecha) From V012905H.DB", "WEEK"},
        {"Select Nota Form V012905H.DB", "SQL"},
    };
    for (const auto& c : cases) {
        db::TQuery q;
        q.DatabaseName = "RazirWin10";
        q.SQL.Add(c.sql);
        try {
            q.Open();
            ADD_FAILURE() << c.sql;
        } catch (const db::EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.part), std::string::npos) << e.what();
        }
    }
}

TEST(OldDateToIso, ReadsMonthFirstDates) {
    struct D {
        const char* in;
        const char* iso;
    };
    // The month comes first and must give a real date, and the year needs four digits. A time is
    // kept, and one without seconds gets ":00". Anything else gives no value, shown here as "".
    const D cases[] = {{"5/29/2002", "2002-05-29"},         {"05/29/2002", "2002-05-29"},
                       {"05/29/2002 13:00:00", "2002-05-29 13:00:00"}, {"1/1/2000 9:05", "2000-01-01 09:05:00"},
                       {"29/5/2002", ""},                 {"2/30/2002", ""},
                       {"5/29/02", ""},                   {"hola", ""}};
    for (const auto& c : cases) EXPECT_EQ(db::OldDateToIso(c.in, true).value_or(""), c.iso) << c.in;
}

TEST(ReferencedTables, FindsEveryTableOnce) {
    // Each table is listed once in order of first appearance: a repeat in another case is dropped,
    // quotes are removed and tables in subqueries count. A FROM inside EXTRACT or SUBSTRING names
    // no table, and an INSERT target comes before its source.
    EXPECT_EQ(db::ReferencedTables("Select * From 'V012905H.DB' V, Usuarios U, v012905h.db Where x In (Select y From CatInven)"),
              (std::vector<std::string>{"V012905H.DB", "Usuarios", "CatInven"}));
    EXPECT_EQ(db::ReferencedTables("Select EXTRACT(HOUR FROM Fecha), SUBSTRING(a FROM 1) From FecEst"),
              (std::vector<std::string>{"FecEst"}));
    EXPECT_EQ(db::ReferencedTables("insert into tmpTabla (a) select a from FecEst"),
              (std::vector<std::string>{"tmpTabla", "FecEst"}));
}

}  // namespace
