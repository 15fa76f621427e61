// Base library: separators, per-day stems, weeks and tax schemes both ways, on a real EsqImp file.
#include "host/tolmabase/tolmabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "host/tolmabase/seguro.h"
#include "platform/2_db/error.h"
#include "platform/2_db/schema.h"
#include "platform/2_db/table.h"
#include "platform/6_schema/tables.h"

namespace {

// Each case strips the separator in place from a copy of the input. An empty separator must leave
// the text as it was, and a multi-byte separator must go whole. In the other-locale case only the
// dots go, so "1.234.567,89" keeps its decimal comma.
TEST(QuitaSeparadorMillar, RemovesOnlyTheSeparator) {
    struct Case { std::string in, sep, out, why; };
    const Case kCases[] = {
        {"1,234,567.89", ",", "1234567.89", "Mexican separators"},
        {"1234.5", ",", "1234.5", "nothing to remove"},
        {"", ",", "", "empty text"},
        {"-12,000", ",", "-12000", "sign kept"},
        {"1.234.567,89", ".", "1234567,89", "separator of another locale"},
        {"1\u202f234", "\u202f", "1234", "multi-byte separator"},
        {"1,234", "", "1,234", "no separator configured"},
    };
    for (const auto& c : kCases) {
        // The copy is needed because QuitaSeparadorMillar edits its argument and the case table is
        // const.
        std::string s = c.in;
        tolmabase::QuitaSeparadorMillar(s, c.sep);
        EXPECT_EQ(s, c.out) << c.why;
    }
}

// The result is the Sunday on or before the day. For example, Friday 1 January 2027 goes back five
// days to Sunday 27 December 2026, across the year end. Friday 1 March 2024 goes back past 29
// February to Sunday 25 February.
TEST(FirstDayOfWeek, IsTheSundayOnOrBefore) {
    struct Case { int y, m, d; int fy, fm, fd; const char* why; };
    const Case kCases[] = {
        {2026, 12, 9, 2026, 12, 6, "Wednesday"},
        {2026, 12, 6, 2026, 12, 6, "a Sunday is its own week start"},
        {2026, 12, 12, 2026, 12, 6, "Saturday closes the week"},
        {2027, 1, 1, 2026, 12, 27, "week across the year end"},
        {2024, 3, 1, 2024, 2, 25, "across a leap February"},
    };
    for (const auto& c : kCases) {
        // The comparison is an exact equality with a whole-day EncodeDate value, so any time
        // fraction left in the result would fail the case, not just a wrong weekday.
        const auto day = text::EncodeDate(c.y, c.m, c.d) + 0.75;  // 18:00: the time is dropped
        EXPECT_EQ(tolmabase::FirstDayOfWeek(day), text::EncodeDate(c.fy, c.fm, c.fd)) << c.why;
    }
}

// GetNameArch replaces whatever the string held. With store "03" and 1 January 2000 the stem is
// "03", then "0101" for the date, then "F". Day and month are both 01 here, so this case does not
// fix their order.
TEST(GetNameArch, StemWithoutKindLetter) {
    std::string stem = "basura";
    tolmabase::GetNameArch(stem, "03", text::EncodeDate(2000, 1, 1));
    EXPECT_EQ(stem, "030101F");
}

// Builds a scheme with key "X" and four rates in percent. Only the second tax's cascade flag can
// be set; the other flags keep Esquema's defaults.
tolmabase::Esquema Scheme(double r1, double r2, double r3, double r4, bool cascada2 = false) {
    tolmabase::Esquema e;
    e.clave = "X";
    e.porcen[0] = r1; e.porcen[1] = r2; e.porcen[2] = r3; e.porcen[3] = r4;
    e.cascada[1] = cascada2;
    return e;
}

// Slots 4 to 7 of a Desglose hold the four tax amounts and slot 8 the result. Each case is
// computed forward from the price, then broken back down from the gross total. The breakdown must
// return the price in slot 8, and its taxes plus price must add back to the gross. In the cascade
// case, 8% of 100 is 8, then 16% of 108 is 17.28, giving 125.28. With four rates, 1, 2, 3 and 4%
// of 200 give 2, 4, 6 and 8, for a total of 220.
TEST(Esquemas, CalculationBothWays) {
    struct Case { tolmabase::Esquema e; double price; double t1, t2, t3, t4, withTaxes; const char* why; };
    const Case kCases[] = {
        {Scheme(16, 0, 0, 0), 100, 16, 0, 0, 0, 116, "one tax"},
        {Scheme(0, 0, 0, 0), 50, 0, 0, 0, 0, 50, "exempt"},
        {Scheme(16, 8, 0, 0), 100, 16, 8, 0, 0, 124, "two taxes on the price"},
        {Scheme(8, 16, 0, 0, true), 100, 8, 17.28, 0, 0, 125.28, "second tax on price plus first"},
        {Scheme(1, 2, 3, 4), 200, 2, 4, 6, 8, 220, "all four"},
        {Scheme(16, 0, 0, 0), 0, 0, 0, 0, 0, 0, "zero price"},
    };
    for (const auto& c : kCases) {
        // Each case starts from a zeroed breakdown, so values from an earlier case cannot carry
        // over.
        tolmabase::Desglose r{};
        tolmabase::CalculaEsquema(c.e, c.price, r);
        EXPECT_NEAR(r[4], c.t1, 1e-9) << c.why;
        EXPECT_NEAR(r[5], c.t2, 1e-9) << c.why;
        EXPECT_NEAR(r[6], c.t3, 1e-9) << c.why;
        EXPECT_NEAR(r[7], c.t4, 1e-9) << c.why;
        EXPECT_NEAR(r[8], c.withTaxes, 1e-9) << c.why;
        tolmabase::Desglose back{};
        tolmabase::DesgloseEsquema(c.e, c.withTaxes, back);
        EXPECT_NEAR(back[8], c.price, 1e-9) << c.why << " (breakdown)";
        EXPECT_NEAR(back[4] + back[5] + back[6] + back[7] + back[8], c.withTaxes, 1e-9) << c.why;
    }
}

// Writes a real SQLite file, esqimp.db, in a per-process temp folder and creates EsqImp from the
// schema. It inserts scheme IE: 8%, then 16% cascaded on price plus the first tax. It then points
// the library at that folder, so the key-based overloads read their rates from disk.
class EsquemasEnTabla : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tolmabase_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "esqimp.db").c_str(), &db), SQLITE_OK);  // lowercase on purpose
        for (const auto& sql : db::CreateTableSql(tables::EsqImp()))
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO EsqImp (Clave, Descripcion, Porcen1, Porcen2, Porcen3, Porcen4,"
                               " Cascada2, Cascada3, Cascada4) VALUES ('IE', 'IEPS e IVA', 8, 16, 0, 0, 1, 0, 0)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        tolmabase::SetCarpetaDatos(dir_.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// These are the same numbers as the cascade case above, now read by key. The breakdown reuses r,
// so DesgloseEsquema must set slot 8 itself, whatever the forward call left there.
TEST_F(EsquemasEnTabla, ReadsTheSchemeByKey) {
    tolmabase::Desglose r{};
    tolmabase::CalculaEsquema("IE", 100, r);
    EXPECT_NEAR(r[4], 8, 1e-9);
    EXPECT_NEAR(r[5], 17.28, 1e-9);
    EXPECT_NEAR(r[8], 125.28, 1e-9);
    tolmabase::DesgloseEsquema("IE", 125.28, r);
    EXPECT_NEAR(r[8], 100, 1e-9);
}

// The second call must see the rate changed through a separate connection. Any rates kept between
// calls therefore have to be read again once the file changes.
TEST_F(EsquemasEnTabla, AChangedTableIsReadAgain) {
    tolmabase::Desglose r{};
    tolmabase::CalculaEsquema("IE", 100, r);
    ASSERT_NEAR(r[4], 8, 1e-9);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir_ / "esqimp.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE EsqImp SET Porcen1 = 6 WHERE Clave = 'IE'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    tolmabase::CalculaEsquema("IE", 100, r);
    EXPECT_NEAR(r[4], 6, 1e-9) << "the rates of the old file were kept";
}

// An unknown key is not an error: all four taxes are zero and the result equals the price.
TEST_F(EsquemasEnTabla, MissingSchemeMeansNoTaxes) {
    tolmabase::Desglose r{};
    tolmabase::CalculaEsquema("ZZ", 100, r);
    EXPECT_EQ(r[4] + r[5] + r[6] + r[7], 0);
    EXPECT_EQ(r[8], 100);
}

// A data folder that does not exist makes the key lookup throw std::runtime_error. It does not
// fall back to no taxes, as an unknown key does.
TEST_F(EsquemasEnTabla, MissingTableIsAClearError) {
    tolmabase::SetCarpetaDatos((dir_ / "no-existe").string());
    tolmabase::Desglose r{};
    EXPECT_THROW(tolmabase::CalculaEsquema("IE", 100, r), std::runtime_error);
}

// Safe edit and post on RepUsr while another station holds the file locked.
class SeguroEnTabla : public ::testing::Test {
protected:
    // Creates an empty RepUsr.DB from the RepUsr schema and opens it through a TTable, which each
    // test drives directly.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("seguro_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        db::CreateTableFile((dir_ / "RepUsr.DB").string(), tables::RepUsr());
        tabla_.DatabaseName = dir_.string();
        tabla_.TableName = "RepUsr";
        tabla_.Open();
    }
    void TearDown() override {
        tabla_.Close();
        std::filesystem::remove_all(dir_);
    }
    // Another station writing: an exclusive transaction on the file, for `ms` milliseconds.
    std::thread Lock(int ms) {
        // The exclusive transaction begins on the calling thread, so the lock is already held when
        // Lock returns. The returned thread only waits, commits and closes its own connection, and
        // every test must join it.
        sqlite3* other = nullptr;
        EXPECT_EQ(sqlite3_open((dir_ / "RepUsr.DB").c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        return std::thread([other, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        });
    }
    // NUMERO is the table's key, as the duplicate test shows. The record must already be in insert
    // or edit state.
    void Fill(int numero, const char* nombre) {
        tabla_.FieldByName("NUMERO").SetAsInteger(numero);
        tabla_.FieldByName("NOMBRE").SetAsString(nombre);
    }
    std::filesystem::path dir_;
    db::TTable tabla_;
};

// On an empty table EditSeguroEnTabla appends instead of editing. The post starts while another
// connection holds the file for 300 ms. That is shorter than the data layer's busy wait, so the
// post waits the lock out and leaves the table in browse state with one record.
TEST_F(SeguroEnTabla, EditOnAnEmptyTableAddsAndPostWaitsForTheLock) {
    tolmabase::EditSeguroEnTabla(tabla_);
    EXPECT_EQ(tabla_.State(), db::TDataSetState::dsInsert);
    Fill(1, "Ventas del día");
    auto holder = Lock(300);
    tolmabase::PostSeguroEnTabla(tabla_, {2, std::chrono::milliseconds(50)});
    holder.join();
    EXPECT_EQ(tabla_.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(tabla_.RecordCount(), 1);
}

// One attempt with no pause cannot outlast a 3.6 s lock. The post must throw a Locked error whose
// text says the file is in use, and stay in insert state so the typed values survive. After the
// holder commits, a post with default settings stores the record.
TEST_F(SeguroEnTabla, ALockThatOutlastsTheWaitKeepsTheRecordAndSaysSo) {
    tabla_.Append();
    Fill(1, "Ventas del día");
    auto holder = Lock(3600);  // beyond the data layer's 3-second busy wait
    try {
        tolmabase::PostSeguroEnTabla(tabla_, {1, std::chrono::milliseconds(0)});
        ADD_FAILURE() << "the post went through a lock";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Kind(), db::ErrorKind::Locked);
        EXPECT_NE(std::string(e.what()).find("está en uso por otro usuario"), std::string::npos) << e.what();
    }
    EXPECT_EQ(tabla_.State(), db::TDataSetState::dsInsert) << "what was typed is kept";
    holder.join();
    tolmabase::PostSeguroEnTabla(tabla_);
    EXPECT_EQ(tabla_.RecordCount(), 1);
}

// Reopening with LockWaitMs of 20 makes each delete attempt give up quickly, so five attempts end
// before the 1.5 s lock does. The error must name the table and the attempt count, and the record
// must stay. Once the lock ends the same call deletes it. A further call on the empty table does
// nothing and does not throw.
TEST_F(SeguroEnTabla, ADeleteThatOutlastsItsAttemptsKeepsTheRecordAndSaysSo) {
    tabla_.Close();
    tabla_.LockWaitMs = 20;
    tabla_.Open();
    tabla_.Append();
    Fill(1, "Ventas del día");
    tolmabase::PostSeguroEnTabla(tabla_);
    auto holder = Lock(1500);
    try {
        tolmabase::BorraSeguroEnTabla(tabla_, 5);
        ADD_FAILURE() << "deleted through a lock";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Kind(), db::ErrorKind::Locked);
        EXPECT_NE(std::string(e.what()).find("No se pudo borrar el registro de la tabla RepUsr después de 5 intentos"), std::string::npos) << e.what();
    }
    holder.join();
    EXPECT_EQ(tabla_.RecordCount(), 1) << "the record stays";
    tolmabase::BorraSeguroEnTabla(tabla_, 5);
    EXPECT_EQ(tabla_.RecordCount(), 0);
    EXPECT_NO_THROW(tolmabase::BorraSeguroEnTabla(tabla_, 5)) << "nothing to delete";
}

// A second record with NUMERO 1 breaks the key. The post throws KeyViolation naming RepUsr,
// cancels the insert back to browse state and leaves a single record.
TEST_F(SeguroEnTabla, DuplicateKeyIsCancelledWithAClearError) {
    tabla_.Append();
    Fill(1, "Uno");
    tolmabase::PostSeguroEnTabla(tabla_);
    tabla_.Append();
    Fill(1, "Otro con la misma clave");
    try {
        tolmabase::PostSeguroEnTabla(tabla_);
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Kind(), db::ErrorKind::KeyViolation);
        EXPECT_NE(std::string(e.what()).find("RepUsr"), std::string::npos) << e.what();
    }
    EXPECT_EQ(tabla_.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(tabla_.RecordCount(), 1);
}

}  // namespace
