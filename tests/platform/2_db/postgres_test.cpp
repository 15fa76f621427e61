// The data layer on PostgreSQL against the same layer on table files: the same tables,
// queries, keys, ranges, filters, temporary tables and exclusive opens, run on both engines
// with the results compared (the file results are themselves checked by the other tests).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/2_db/batch.h"
#include "platform/2_db/central.h"
#include "platform/2_db/names.h"
#include "platform/2_db/query.h"
#include "platform/2_db/session.h"
#include "platform/2_db/table.h"
#include "platform/2_db/temptable.h"
#include "tests/platform/2_db/dialect_cases.h"
#include "tests/platform/2_db/pg_schema.h"
#include "tests/platform/2_db/sales_fixture.h"

namespace {

using db::FieldType;
using db::Value;

// Exceptions pass to the caller. The tests that compare engines catch them and turn them into
// "error: …" text, so a failure on one side shows as a mismatch.
std::string RunQuery(const std::string& alias, const std::string& sql) {
    db::TQuery q;
    q.DatabaseName = alias;
    q.SQL.SetText(sql);
    q.Open();
    return dbtest::Rows(q);
}

// The sales fixture's files, and the same tables loaded into a schema of the server.
class BothEngines : public ::testing::Test {
protected:
    // Loads the five sales files into this test's fresh schema. CopyToCentral sends the two
    // per-day files V012905H and D012905H into their kind's day tables, and each other file into a
    // table of its own name.
    void SetUp() override {
        db::TCentralDatabase central(pg.Connection());
        for (const char* t : {"CatInven.DB", "Usuarios.DB", "MovProd.DB", "V012905H.DB", "D012905H.DB"})
            dbtest::CopyToCentral(central, files.Path() + "/" + t);
    }
    dbtest::SalesFolder files;  // alias RazirWin10
    // Each test gets a schema of its own, created in the constructor and dropped in the
    // destructor, so no test sees rows left by another.
    dbtest::PgSchema pg;        // alias RazirPg
};

// Runs every dialect case on both engines, with failures turned into text so the loop goes on to
// the other cases.
TEST_F(BothEngines, EveryDialectConstructGivesTheSameRows) {
    for (const auto& c : dbtest::kDialectCases) {
        std::string onFiles, onServer;
        try {
            onFiles = RunQuery("RazirWin10", c.sql);
        } catch (const std::exception& e) {
            onFiles = std::string("error: ") + e.what();
        }
        try {
            onServer = RunQuery("RazirPg", c.sql);
        } catch (const std::exception& e) {
            onServer = std::string("error: ") + e.what();
        }
        // The server must give the expected rows.
        EXPECT_EQ(onServer, c.rows) << c.why << "\n" << c.sql;
        // The files must agree with the server, so a case that only the files get wrong still
        // fails here.
        EXPECT_EQ(onServer, onFiles) << c.why << "\n" << c.sql;
    }
}

// :Tienda is set as a string and meets a Like, while :FecIni and :FecFin are set as dates and meet
// the Fecha column. Both engines must give the same three products in date order.
TEST_F(BothEngines, ParametersTakeTheFormOfTheColumnTheyMeet) {
    for (const char* alias : {"RazirWin10", "RazirPg"}) {
        db::TQuery q;
        q.DatabaseName = alias;
        q.SQL.Add("Select Producto From MovProd Where Tienda Like :Tienda");
        q.SQL.Add("And Fecha Between :FecIni And :FecFin Order By Fecha");
        q.ParamByName("Tienda").SetAsString("01");
        q.ParamByName("FecIni").SetAsDate(text::EncodeDate(2002, 5, 29));
        q.ParamByName("FecFin").SetAsDate(text::EncodeDate(2002, 5, 30));
        q.Open();
        EXPECT_EQ(dbtest::Rows(q), "P1;P2;P1") << alias;
    }
}

// The sum's column carries the name "SUM OF TOTIMP1", without the D. qualifier of the select list.
// Reports find the column by that name.
TEST_F(BothEngines, AggregatesAreNamedAsTheOldEngineNamedThem) {
    for (const char* alias : {"RazirWin10", "RazirPg"}) {
        db::TQuery q;
        q.DatabaseName = alias;
        q.SQL.Add("Select D.CAJA, SUM(D.TOTIMP1) From D012905H.DB D Group By D.CAJA");
        q.Open();
        // Stops before FieldByName when the name is missing.
        ASSERT_NE(q.FindField("SUM OF TOTIMP1"), nullptr) << alias;
        EXPECT_DOUBLE_EQ(q.FieldByName("SUM OF TOTIMP1").AsFloat(), 15.0) << alias;
    }
}

// Reports print groups as they come; SQLite gives them in key order, and PostgreSQL's hash
// grouping once gave a month's products in another order on the central database.
TEST_F(BothEngines, GroupsComeInTheOrderOfTheirKeys) {
    // Enough rows and keys that the server's own grouping order would show through if the engine
    // layer did not impose the key order.
    db::TableDef def{"Grupos", {{"Clave", FieldType::String, 4}, {"Dia", FieldType::Date, 0}, {"N", FieldType::Integer, 0}}, {}};
    {
        db::BatchWriter w(files.Path() + "/Grupos.DB", def);
        for (int k = 0; k < 600; ++k) {
            // 7919 shares no factor with 300, so each run of 300 consecutive k reaches every key
            // from 0 to 299 once, in a scrambled order. For example, k = 1, 2, 3 give keys 119,
            // 238, 57, and k = 300 to 599 repeat the cycle.
            const int key = (k * 7919) % 300;  // every key twice, out of order
            // Keys that are multiples of 50 (0, 50, …, 250) have a null Clave and fall into one
            // null group. Other keys give "K" + (1000 − key), so key 1 gives K999 and key 299
            // gives K701: four characters, and descending as the key rises.
            w.Append({key % 50 == 0 ? Value() : Value("K" + std::to_string(1000 - key)),
                      Value(text::EncodeDate(2026, 1 + key % 12, 1)), Value(static_cast<long long>(k))});
        }
        w.Commit();
    }
    db::TCentralDatabase central(pg.Connection());
    dbtest::CopyToCentral(central, files.Path() + "/Grupos.DB");
    // Gives the planner statistics on the 600 copied rows, so it chooses a grouping plan from real
    // numbers rather than from defaults.
    central.Exec("ANALYZE grupos");
    const char* cases[] = {
        "Select Clave, Sum(N) From Grupos Group By Clave",
        "Select Clave, Count(*) From Grupos Group By Clave Having Sum(N) > 10",
        "Select Extract(Month From Dia), Clave, Sum(N) From Grupos Group By Extract(Month From Dia), Clave",
        "Select Clave, Sum(N) From Grupos Group By Clave Order By 1 Desc",  // its own order stands
    };
    for (const char* sql : cases) {
        const std::string onFiles = RunQuery("RazirWin10", sql), onServer = RunQuery("RazirPg", sql);
        // More than ten separators means more than eleven groups, so the order is really
        // exercised. The first query gives 294 named keys plus the null group.
        EXPECT_GT(std::count(onFiles.begin(), onFiles.end(), ';'), 10) << sql;
        EXPECT_EQ(onServer, onFiles) << sql;
    }
}

// V012905H was loaded in SetUp; V013005H never was.
TEST_F(BothEngines, ADayNotLoadedIsATableThatDoesNotExist) {
    db::TTable loaded, missing;
    loaded.DatabaseName = missing.DatabaseName = "RazirPg";
    loaded.TableName = "V012905H.DB";
    missing.TableName = "V013005H.DB";
    EXPECT_TRUE(loaded.Exists());
    EXPECT_FALSE(missing.Exists());
    try {
        RunQuery("RazirPg", "Select * From V013005H.DB");
        ADD_FAILURE() << "a day not loaded was read";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Kind(), db::ErrorKind::NotFound);
        EXPECT_NE(std::string(e.what()).find("V013005H"), std::string::npos) << e.what();
    }
    // A day file reads as the file does, and is never written.
    loaded.Open();
    // The first field name is expected in lower case.
    EXPECT_EQ(loaded.FieldNames().front(), "nota");
    EXPECT_EQ(loaded.RecordCount(), 3);
    loaded.Edit();
    loaded.FieldByName("Status").SetAsString("C");
    // The edit is accepted in memory, and only Post refuses it.
    EXPECT_THROW(loaded.Post(), db::EDatabaseError);
}

// A table made through TTable on both engines, then the same moves on each.
class TableOnBoth : public ::testing::Test {
protected:
    // Builds the same Clientes table through TTable on the file alias and on the server alias, so
    // each step below starts from one definition and one set of rows on both.
    void SetUp() override {
        for (const char* alias : {"RazirSqlite", "RazirPg"}) {
            db::TTable t;
            t.DatabaseName = alias;
            t.TableName = "Clientes";
            t.FieldDefs = {{"Codigo", FieldType::String, 4, true}, {"Nombre", FieldType::String, 20},
                           {"Saldo", FieldType::Currency}, {"Alta", FieldType::DateTime}, {"Activo", FieldType::Boolean}};
            // The unnamed index is on Codigo. XSALDO is the index that the "descending index" step
            // walks.
            t.IndexDefs = {{"", {"Codigo"}, true, true}, {"XNOMBRE", {"Nombre"}}, {"XSALDO", {"Saldo"}, false, false, true}};
            t.CreateTable();
            t.Open();
            const struct {
                const char* codigo;
                const char* nombre;
                double saldo;
                const char* alta;
            } rows[] = {{"0003", "beto", 30, "2026-01-03 10:00:00"}, {"0001", "Ana", 10, "2026-01-01 09:00:00"},
                        {"0005", "", 50, "2026-01-05 12:00:00"},     {"0002", "Carla", 20, "2026-01-02 08:30:00"},
                        {"0004", "Beto", 40, "2026-01-04 23:59:59.999"}};
            // Rows are appended out of code order, so the primary order comes from the index, not
            // from insertion. Code 0005 has a blank name for the null-first check, and 0004 keeps
            // milliseconds in Alta.
            for (const auto& r : rows) {
                t.Append();
                t.FieldByName("Codigo").SetAsString(r.codigo);
                t.FieldByName("Nombre").SetAsString(r.nombre);
                t.FieldByName("Saldo").SetAsFloat(r.saldo);
                t.FieldByName("Alta").SetAsString(r.alta);
                // Activo is true only for codes 0003, 0004 and 0005, whose balances are 30, 40 and
                // 50.
                t.FieldByName("Activo").SetAsBoolean(r.saldo > 25);
                t.Post();
            }
        }
    }
    // The constructor argument registers the temporary folder under the alias RazirSqlite.
    dbtest::TempFolder files{"RazirSqlite"};
    dbtest::PgSchema pg;
};

// Walks from First to Eof, so the result follows whatever index, range or filter is set on t.
std::string Visible(db::TTable& t) {
    std::string out;
    for (t.First(); !t.Eof(); t.Next())
        out += (out.empty() ? "" : ";") + t.FieldByName("Codigo").AsString() + "," + t.FieldByName("Nombre").AsString();
    return out;
}

// Every step opens a new TTable, so index, range and filter settings start over. Data changes
// carry on to later steps: Ana is renamed Zoe, 0002 is deleted, and the attempt at a second 0001
// still meets the existing one.
TEST_F(TableOnBoth, KeysRangesFiltersAndEditsBehaveTheSame) {
    struct Step {
        const char* what;
        std::function<std::string(db::TTable&)> run;
    };
    const Step steps[] = {
        {"primary order", [](db::TTable& t) { return Visible(t); }},
        {"secondary index, null first",
         [](db::TTable& t) {
             t.SetIndexName("XNOMBRE");
             return Visible(t);
         }},
        {"descending index",
         [](db::TTable& t) {
             t.SetIndexName("XSALDO");
             return Visible(t);
         }},
        {"order by fields",
         [](db::TTable& t) {
             t.SetIndexFieldNames("Activo;Codigo");
             return Visible(t);
         }},
        {"FindKey",
         [](db::TTable& t) {
             // The result string is two flags ("1" then "0" when 0004 is found and 0009 is not),
             // then the name and record number where the cursor rests.
             const bool found = t.FindKey({Value("0004")});
             const bool missing = t.FindKey({Value("0009")});
             return std::to_string(found) + std::to_string(missing) + t.FieldByName("Nombre").AsString() +
                    std::to_string(t.RecNo());
         }},
        {"FindNearest",
         [](db::TTable& t) {
             // "00035" sorts between "0003" and "0004" by bytes, so both engines must agree on
             // which record is nearest.
             t.FindNearest({Value("00035")});
             return t.FieldByName("Codigo").AsString();
         }},
        {"range on the primary key",
         [](db::TTable& t) {
             // Shows the rows and count inside the range, then the count again after CancelRange.
             t.SetRange({Value("0002")}, {Value("0004")});
             std::string out = Visible(t) + "|" + std::to_string(t.RecordCount());
             t.CancelRange();
             return out + "|" + std::to_string(t.RecordCount());
         }},
        {"filter with a prefix",
         [](db::TTable& t) {
             t.SetFilter("Nombre = 'B*'");
             t.SetFiltered(true);
             return Visible(t);
         }},
        {"case-blind filter",
         [](db::TTable& t) {
             // Set before the filter, so that 'beto' is compared without regard to case.
             t.FilterCaseInsensitive = true;
             t.SetFilter("Nombre = 'beto'");
             t.SetFiltered(true);
             return Visible(t);
         }},
        {"filter on a date and a Boolean",
         [](db::TTable& t) {
             t.SetFilter("(Alta >= '2026-01-03') and (Activo = 1)");
             t.SetFiltered(true);
             return Visible(t);
         }},
        {"Locate and bookmarks",
         [](db::TTable& t) {
             // After jumping to Last, GotoBookmark must return to the located record, whose code
             // is reported.
             const bool found = t.Locate("Nombre", {Value("CARLA")}, {true, false});
             const auto mark = t.GetBookmark();
             t.Last();
             t.GotoBookmark(mark);
             return std::to_string(found) + t.FieldByName("Codigo").AsString();
         }},
        {"edit moves the record in the order",
         [](db::TTable& t) {
             // Under XNOMBRE, renaming Ana to Zoe moves the record from near the front to the end.
             // The code and RecNo show where the cursor went.
             t.SetIndexName("XNOMBRE");
             t.FindKey({Value("Ana")});
             t.Edit();
             t.FieldByName("Nombre").SetAsString("Zoe");
             t.Post();
             return t.FieldByName("Codigo").AsString() + "@" + std::to_string(t.RecNo()) + "|" + Visible(t);
         }},
        {"delete and count",
         [](db::TTable& t) {
             // Reports the record that becomes current after the delete, and the count left.
             t.FindKey({Value("0002")});
             t.Delete();
             return t.FieldByName("Codigo").AsString() + "|" + std::to_string(t.RecordCount());
         }},
        {"values come back as they went in",
         [](db::TTable& t) {
             t.FindKey({Value("0004")});
             return t.FieldByName("Saldo").AsString() + "," + t.FieldByName("Alta").AsString() + "," +
                    t.FieldByName("Activo").AsString() + "," + std::to_string(int(t.FieldByName("Saldo").DataType()));
         }},
        {"a key twice is refused",
         [](db::TTable& t) {
             // Code 0001 still exists. Post must fail with KeyViolation, and Cancel drops the
             // pending append. Any other error returns its message, and success returns
             // "aceptada", so the engines are still compared.
             t.Append();
             t.FieldByName("Codigo").SetAsString("0001");
             try {
                 t.Post();
             } catch (const db::EDatabaseError& e) {
                 t.Cancel();
                 return std::string(e.Kind() == db::ErrorKind::KeyViolation ? "duplicada" : e.what());
             }
             return std::string("aceptada");
         }},
        {"empty", [](db::TTable& t) {
             // Reports the record count and the IsEmpty flag after EmptyTable.
             t.EmptyTable();
             return std::to_string(t.RecordCount()) + std::to_string(t.IsEmpty());
         }},
    };
    for (const auto& step : steps) {
        std::string result[2];
        int k = 0;
        for (const char* alias : {"RazirSqlite", "RazirPg"}) {
            db::TTable t;
            t.DatabaseName = alias;
            // Opens the table by another case and with the extension, as queries write it.
            t.TableName = "clientes.db";
            try {
                t.Open();
                result[k] = step.run(t);
            } catch (const std::exception& e) {
                result[k] = std::string("error: ") + e.what();
            }
            ++k;
        }
        // result[0] is from the files and result[1] from the server.
        EXPECT_EQ(result[1], result[0]) << step.what;
        // Agreement is not enough: the file engine must not have failed either.
        EXPECT_EQ(result[0].rfind("error", 0), std::string::npos) << step.what << ": " << result[0];
    }
}

// Runs only on the server alias.
TEST_F(TableOnBoth, AnExclusiveOpenKeepsEveryOtherOpenOut) {
    db::TTable owner, other;
    owner.DatabaseName = other.DatabaseName = "RazirPg";
    owner.TableName = other.TableName = "Clientes";
    owner.Exclusive = true;
    owner.Open();
    // Bounds the wait for the lock to 100 ms, so the refusal comes quickly.
    other.LockWaitMs = 100;
    try {
        other.Open();
        ADD_FAILURE() << "opened while another held the table exclusively";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Kind(), db::ErrorKind::Locked);
        EXPECT_STREQ(e.what(), "La tabla Clientes está en uso");
    }
    owner.Close();
    // Once the exclusive owner closes, other opens shared. That shared open makes the owner's
    // second exclusive open fail, while a further shared open still succeeds.
    other.Open();  // a shared open now, which in turn keeps an exclusive one out
    owner.LockWaitMs = 100;
    EXPECT_THROW(owner.Open(), db::EDatabaseError);
    db::TTable reader;
    reader.DatabaseName = "RazirPg";
    reader.TableName = "Clientes";
    EXPECT_NO_THROW(reader.Open());  // shared opens share
}

// The tables live as long as their handles, so each handle keeps its name taken until it is reset
// or goes out of scope at the end of the alias's loop.
TEST_F(TableOnBoth, TemporaryTablesTakeTheFirstFreeName) {
    const std::vector<db::FieldDef> fields = {{"Producto", FieldType::String, 16}, {"PrecioP", FieldType::Float}};
    for (const char* alias : {"RazirSqlite", "RazirPg"}) {
        auto first = db::CreateTempTable(alias, "tblTemp", fields);
        auto second = db::CreateTempTable(alias, "tblTemp", fields);
        // The last argument starts the numbering at 1, so the second table from this base gets the
        // name CajConcen1.
        auto fromOne = db::CreateTempTable(alias, "CajConcen", fields, 1);
        auto fromOneAgain = db::CreateTempTable(alias, "CajConcen", fields, 1);
        EXPECT_EQ(first->TableName(), "tblTemp") << alias;
        EXPECT_EQ(second->TableName(), "tblTemp2") << alias;
        EXPECT_EQ(fromOneAgain->TableName(), "CajConcen1") << alias;
        db::TTable t;
        t.DatabaseName = alias;
        t.TableName = second->TableName();
        EXPECT_TRUE(t.Exists()) << alias;
        // Resetting the handle drops its table.
        second.reset();
        EXPECT_FALSE(t.Exists()) << alias;
        // The freed name is the first free one again, so it is reused rather than taking tblTemp3.
        auto again = db::CreateTempTable(alias, "tblTemp", fields);
        EXPECT_EQ(again->TableName(), "tblTemp2") << alias;
    }
}

// broke: a run killed on the central database left its temporary tables there for good, and
// every later run took the next name past them.
TEST_F(TableOnBoth, ADeadRunsTemporaryTableOnTheDatabaseIsDroppedBeforeANameIsTaken) {
    // The child process leaves a temporary table behind with no owner to drop it. The parent must
    // still get the base name.
    const std::vector<db::FieldDef> fields = {{"Producto", FieldType::String, 16}};
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        auto left = db::CreateTempTable("RazirPg", "tblTemp", fields);
        // release() gives up the handle without dropping the table, and _exit skips destructors
        // and atexit handlers.
        left.release();
        ::_exit(0);  // as a killed run: nothing is cleaned on the way out
    }
    int status = 0;
    ASSERT_EQ(::waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child has exited by now, so its table belongs to a dead run and is dropped before a name
    // is chosen.
    auto mine = db::CreateTempTable("RazirPg", "tblTemp", fields);
    EXPECT_EQ(mine->TableName(), "tblTemp") << "the dead run's table was dropped";
    auto second = db::CreateTempTable("RazirPg", "tblTemp", fields);
    EXPECT_EQ(second->TableName(), "tblTemp2") << "this run's own table is alive";
}

// Refills a period table twice under an exclusive writer that replaces the rows, on both engines.
TEST_F(TableOnBoth, TheExclusiveRefillOfAPeriodTableKeepsOthersOutAndReplacesTheRows) {
    const db::TableDef def{"FecEst", {{"FechaIni", FieldType::DateTime}, {"FechaFin", FieldType::DateTime}}, {}};
    db::BatchWriter::Options exclusive;
    exclusive.exclusive = true;
    exclusive.replaceRows = true;
    exclusive.waitMs = 100;
    for (const char* alias : {"RazirSqlite", "RazirPg"}) {
        // On the server alias the "folder" is the connection string, so the target becomes
        // "postgresql:…/FecEst.DB".
        const std::string target = db::ResolveTableFile(db::DatabaseFolder(alias), "FecEst");
        // Round 1 writes 2 rows and round 2 writes 4. With replaceRows the table ends with round
        // 2's four rows, not six.
        for (int round = 1; round <= 2; ++round) {
            db::BatchWriter w(target, def, exclusive);
            for (int k = 0; k < round * 2; ++k)
                w.Append({db::Value("2026-01-0" + std::to_string(k + 1) + " 00:00:00"), db::Value("2026-01-0" + std::to_string(k + 1) + " 23:59:59.999")});
            // While one station refills it, another can neither read nor refill it.
            db::TTable reader;
            reader.DatabaseName = alias;
            reader.TableName = "FecEst";
            reader.LockWaitMs = 100;
            // Checked only in round 2, when round 1's commit has already made the table.
            if (round == 2) {
                EXPECT_THROW(reader.Open(), db::EDatabaseError) << alias;
            }
            // A second exclusive writer is refused while w is still open, before its Commit.
            EXPECT_THROW(db::BatchWriter(target, def, exclusive), db::EDatabaseError) << alias;
            w.Commit();
        }
        db::TQuery q;
        q.DatabaseName = alias;
        q.SQL.Add("Select FechaIni, FechaFin From FecEst Order By FechaIni");
        q.Open();
        EXPECT_EQ(dbtest::Rows(q),
                  "2026-01-01 00:00:00,2026-01-01 23:59:59.999;2026-01-02 00:00:00,2026-01-02 23:59:59.999;"
                  "2026-01-03 00:00:00,2026-01-03 23:59:59.999;2026-01-04 00:00:00,2026-01-04 23:59:59.999")
            << alias;
    }
}

// Only "postgresql:" with a colon, or the URI forms, count as connections, in any case. A path or
// a bare "postgresql" is a folder.
TEST(PostgresAlias, ConnectionStringsAreToldFromFolders) {
    EXPECT_TRUE(db::IsConnectionString("postgresql:host=/tmp dbname=central"));
    EXPECT_TRUE(db::IsConnectionString("PostgreSQL://razir@localhost/central"));
    EXPECT_TRUE(db::IsConnectionString("postgres://localhost/central"));
    EXPECT_FALSE(db::IsConnectionString("/srv/razir/datos/"));
    EXPECT_FALSE(db::IsConnectionString("postgresql"));
    db::RegisterAlias("RazirCentral", "postgresql:host=/tmp dbname=central");
    // Alias lookup ignores case. The "postgresql:" prefix is stripped from a key=value connection.
    EXPECT_EQ(db::DatabaseConnection("razircentral"), "host=/tmp dbname=central");
    // The "folder" of a database is its connection, which names it again.
    EXPECT_EQ(db::DatabaseFolder("RazirCentral"), "postgresql:host=/tmp dbname=central");
    // The table file is built by appending "/FecEst.DB" to the connection string, as with a
    // folder.
    EXPECT_EQ(db::ResolveTableFile(db::DatabaseFolder("RazirCentral"), "FecEst"), "postgresql:host=/tmp dbname=central/FecEst.DB");
    db::RegisterAlias("RazirCentral", "postgresql://localhost/central");
    // Registering the alias again replaces its target. A URI is kept whole, scheme included.
    EXPECT_EQ(db::DatabaseConnection("RazirCentral"), "postgresql://localhost/central");
    // Removes the alias so it does not reach other tests.
    db::UnregisterAlias("RazirCentral");
}

TEST(PostgresAlias, AServerThatIsNotThereIsReportedWithItsReason) {
    db::TTable t;
    // A connection string given directly as DatabaseName, not as an alias. connect_timeout bounds
    // the wait.
    t.DatabaseName = "postgresql:host=/nonexistent/razir port=1 dbname=nada connect_timeout=2";
    t.TableName = "Tiendas";
    try {
        t.Open();
        ADD_FAILURE() << "opened a table of a missing server";
    } catch (const db::EDatabaseError& e) {
        // Checked with find, so the reason that follows the fixed prefix may vary.
        EXPECT_NE(std::string(e.what()).find("No se puede conectar con la base de datos PostgreSQL"), std::string::npos)
            << e.what();
    }
}

}  // namespace
