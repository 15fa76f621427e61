// A report's datasets only read, on table files and on the central database: a layout whose
// query would change data is refused in Spanish and the data stay as they were, whether the
// text is caught before it is sent or the engine's read-only mode refuses what it holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/3_report/layout.h"
#include "platform/4_adapters/report/db_dataset.h"
#include "tests/platform/2_db/pg_schema.h"
#include "tests/platform/2_db/sales_fixture.h"

namespace report {
namespace {

namespace fs = std::filesystem;

// A user's layout (as one kept in RepUsr) with one query dataset over `alias`.
std::string Layout(const std::string& alias, const std::string& written) {
    std::string sql;
    for (char c : written) sql += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return "<report name='RUsuario'><datasets><query name='Query1' database='" + alias + "'><sql><line>" + sql +
           "</line></sql></query></datasets><bands dataset='Query1'><detail height='4'/></bands></report>";
}

// Count, total and products of MovProd, read by the same layer: what a write would change.
std::string Movements(const std::string& alias) {
    db::TQuery q;
    q.DatabaseName = alias;
    q.SQL.SetText("SELECT COUNT(*) AS N, SUM(MontoAcum) AS M, MIN(Producto) AS P FROM MovProd");
    q.Open();
    return q.Fields(0).AsString() + ";" + q.Fields(1).AsString() + ";" + q.Fields(2).AsString();
}

class ReadOnlyReports : public ::testing::Test {
protected:
    void SetUp() override {
        db::TCentralDatabase central(pg.Connection());
        dbtest::CopyToCentral(central, files.Path() + "/MovProd.DB");
        dbtest::CopyToCentral(central, files.Path() + "/CatInven.DB");
    }
    // Opens the layout's dataset as a report run does; returns the error it gave.
    std::string Open(const std::string& alias, const std::string& sql) {
        DbDatasetFactory factory;
        try {
            auto rep = ParseLayout(Layout(alias, sql), "RUsuario.QR2", factory);
            for (auto& d : rep->Datasets()) d->Open();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    dbtest::SalesFolder files;  // alias RazirWin10
    dbtest::PgSchema pg;        // alias RazirPg
};

TEST_F(ReadOnlyReports, WritesAreRefusedInSpanishAndChangeNothing) {
    const std::string marker = "/tmp/razir_copy_programa_" + std::to_string(::getpid());
    fs::remove(marker);
    struct Case { std::string sql; bool postgresOnly; const char* broke; };
    const Case cases[] = {
        {"UPDATE MovProd SET MontoAcum = 0 RETURNING Producto, MontoAcum", false, "emptied a column on both engines"},
        {"INSERT INTO MovProd (Tienda, Producto) VALUES ('09', 'P9') RETURNING Producto", false, "added a row"},
        {"DELETE FROM MovProd", false, "deleted every row before \"no devuelve registros\""},
        {"DELETE FROM MovProd RETURNING Producto", false, "deleted every row and listed them"},
        {"DROP TABLE MovProd", false, "dropped the table"},
        {"WITH x AS (SELECT 1) UPDATE MovProd SET Producto = 'Z' RETURNING Producto", false, "a write behind WITH"},
        {"SELECT Producto FROM MovProd; DELETE FROM MovProd", false, "a second statement"},
        {"WITH d AS (DELETE FROM MovProd RETURNING *) SELECT * FROM d", true, "a write inside a query"},
        {"COPY (SELECT 1) TO PROGRAM 'touch " + marker + "'", true, "ran a command on the server"},
        // No text check can see this write: only the server's read-only transaction refuses it.
        {"SELECT nextval('movprod_rowid_seq') AS Siguiente", true, "advanced a sequence"},
    };
    for (const char* alias : {"RazirWin10", "RazirPg"}) {
        const std::string before = Movements(alias);
        for (const Case& c : cases) {
            if (c.postgresOnly && std::string(alias) != "RazirPg") continue;
            SCOPED_TRACE(std::string(alias) + ": " + c.sql + " (broke: " + c.broke + ")");
            const std::string error = Open(alias, c.sql);
            EXPECT_NE(error.find("Una consulta de reporte solo puede leer datos"), std::string::npos) << error;
            EXPECT_EQ(Movements(alias), before);
        }
    }
    EXPECT_FALSE(fs::exists(marker)) << "the program was run";
    fs::remove(marker);
}

TEST_F(ReadOnlyReports, QueriesStillRead) {
    const char* queries[] = {
        "SELECT Producto, Replace(Producto, 'P', 'X') AS Otro FROM MovProd ORDER BY Producto",
        "SELECT COUNT(*) AS N FROM (SELECT Producto FROM MovProd WHERE Cantidad > 1) m",
        "SELECT Producto FROM MovProd WHERE Producto <> 'DELETE FROM MovProd'",
    };
    for (const char* alias : {"RazirWin10", "RazirPg"})
        for (const char* sql : queries) EXPECT_EQ(Open(alias, sql), "") << alias << ": " << sql;
}

// The role docs/central-database.md gives report users: it reads every table, fills the
// period table, and the server itself refuses it any other write.
TEST_F(ReadOnlyReports, TheReportUsersRoleReadsAndWritesOnlyItsWorkingTables) {
    db::TCentralDatabase admin(pg.Connection());
    admin.EnsureTable({"FecEst", {{"FecIni", db::FieldType::Date}, {"FecFin", db::FieldType::Date}}, {}});
    const std::string role = "lectora_" + std::to_string(::getpid()), schema = pg.Name();
    admin.Exec("DROP ROLE IF EXISTS " + role + "; CREATE ROLE " + role + " LOGIN; "
               "GRANT USAGE, CREATE ON SCHEMA " + schema + " TO " + role + "; "
               "GRANT SELECT ON ALL TABLES IN SCHEMA " + schema + " TO " + role + "; "
               "GRANT INSERT, UPDATE, DELETE ON " + schema + ".fecest TO " + role + "; "
               "GRANT USAGE ON SEQUENCE " + schema + ".fecest_rowid_seq TO " + role);
    db::RegisterAlias("RazirLectora", "postgresql:" + dbtest::PgServer() + " user=" + role +
                                          " options=-csearch_path=" + schema);
    const std::string before = Movements("RazirPg");
    EXPECT_EQ(Open("RazirLectora", "SELECT Producto, Cantidad FROM MovProd"), "");
    db::TQuery fill;
    fill.DatabaseName = "RazirLectora";
    fill.SQL.SetText("INSERT INTO FecEst (FecIni, FecFin) VALUES ('1/5/2026', '1/11/2026')");
    EXPECT_EQ(fill.ExecSQL(), 1) << "the dialogs' own fill of the period table";
    db::TQuery write;
    write.DatabaseName = "RazirLectora";
    write.SQL.SetText("DELETE FROM MovProd");
    EXPECT_THROW(write.ExecSQL(), db::EDatabaseError) << "not the chain's tables";
    EXPECT_EQ(Movements("RazirPg"), before);
    db::UnregisterAlias("RazirLectora");
    admin.Exec("DROP OWNED BY " + role + "; DROP ROLE " + role);
}

}  // namespace
}  // namespace report
