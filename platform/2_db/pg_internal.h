// The PostgreSQL side of the driver interface (driver_internal.h), over libpq, for the data
// layer's own .cpp files: a connection, statements, and the catalogue look-ups a TTable needs
// (definition, existence, creation, the advisory locks of exclusive opens). Nothing outside
// platform/2_db includes this file, so libpq-fe.h never reaches the rest of the tree.
//
// How the tables of a data folder live in the database: a table "Usuarios" is the table
// "usuarios" (names folded, so SQL that writes them bare finds them), with a hidden key column
// "rowid" (bigserial) that plays SQLite's rowid; each column's comment keeps the declared type
// of the data layer ("CURRENCY FLOAT", "BOOLEAN"...), each secondary index's comment its fields
// and flags. A per-day file ("V012905H") is the rows of its kind's table ("dia_v") whose
// "razir_clave" and "razir_dia" are the file's key and day: a filtered subquery, see DayFile.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/2_db/driver_internal.h"
#include "platform/2_db/schema.h"

struct pg_conn;

namespace db::detail {

// Creates the database a libpq connection string names when the server lacks it, connecting
// for that with the same parameters to its maintenance database "postgres"; true when it was
// created. Raises EDatabaseError with the server's reason.
bool PgCreateDatabaseIfMissing(const std::string& conninfo);

class PgLink final : public Link {
public:
    // Connects with a libpq connection string; raises EDatabaseError with the server's reason.
    PgLink(const std::string& conninfo, std::string name);
    ~PgLink() override;
    PgLink(const PgLink&) = delete;
    PgLink& operator=(const PgLink&) = delete;

    Engine Kind() const override { return Engine::Postgres; }
    std::unique_ptr<Rows> Prepare(const std::string& sql) override;
    void Exec(const std::string& sql) override;
    long long Changes() override { return changes_; }
    const std::string& Name() const override { return name_; }
    const char* OffsetClause() const override { return " OFFSET ?"; }
    // Every later statement runs in a read-only transaction of its own, begun before it is
    // sent and ended once its rows are read (locks are not held between a cursor's reads):
    // the server refuses any write in it, and no statement can make it writable once it has
    // begun to run.
    void OnlyRead() override { readOnly_ = true; }
    bool IsReadOnly() const { return readOnly_; }

    pg_conn* Handle() const { return conn_; }
    void SetChanges(long long n) { changes_ = n; }
    // Runs one statement with values and returns its rows, all read.
    std::vector<std::vector<Value>> Query(const std::string& sql, const std::vector<Value>& binds = {});
    // The layer's declared type of column `attnum` of the table `tableOid` (its comment), ""
    // when it has none; read once per table and connection.
    std::string DeclaredType(unsigned tableOid, int attnum);
    // COPY of whole rows into `table` (columns in the given order), in the open transaction.
    void Copy(const std::string& table, const std::vector<std::string>& columns,
              const std::vector<std::vector<Value>>& rows);

private:
    pg_conn* conn_ = nullptr;
    std::string name_;
    long long changes_ = 0;
    bool readOnly_ = false;
    std::map<unsigned, std::map<int, std::string>> declared_;
};

// "?" and "?N" placeholders as PostgreSQL's "$N", outside literals and quoted names.
std::string PgPlaceholders(const std::string& sql);
// Raises the layer's error for a failed statement; `sqlState` the server's code.
[[noreturn]] void PgRaise(const std::string& sqlState, const std::string& message, const std::string& subject,
                          const std::string& sql);

// The column of a per-run table (run_tables.h) that holds the key of the run a row belongs to.
inline constexpr const char* kRunColumn = "razir_corrida";
bool PgHasColumn(PgLink& link, const std::string& table, const std::string& column);
// Gives `table` its run column and that column's index, when it has not got them yet.
void PgEnsureRunColumn(PgLink& link, const std::string& table);

// A table name of the system ("Usuarios.DB", "V012905H") as the database names it.
std::string PgTableName(const std::string& written);

// A per-day file name read as its kind table and filter.
struct DayFile {
    char kind = 0;        // 'V', 'D', 'I', 'C'
    std::string key;      // register or store
    std::string day;      // "2002-05-29"
    std::string table;    // "dia_v"
};
// The day a per-day file stands for; the year letter repeats every 26 years, and the day is
// the latest one with that letter not after next year. nullopt for other names.
std::optional<DayFile> ParseDayFile(const std::string& written, int currentYear);
std::optional<DayFile> ParseDayFile(const std::string& written);

// What a TTable or a query reads for a table name: a table, or a day's subquery.
struct PgSource {
    std::string from;     // FROM item without alias: "usuarios" or "(SELECT ...)"
    TableDef def;         // fields and indexes as the data layer declares them
    bool dayFile = false; // read-only
};
// Raises "No existe la tabla <written>" when it is not there (a day not loaded).
PgSource PgOpenSource(PgLink& link, const std::string& written, bool withRowid);
bool PgExists(PgLink& link, const std::string& written);
// Creates the table (fails with "La tabla X ya existe" when it does); replace drops it first.
void PgCreateTable(PgLink& link, const TableDef& def, bool replace);
void PgDropTable(PgLink& link, const std::string& written);
void PgEmptyTable(PgLink& link, const std::string& written);
// The advisory lock that stands for the table's open: shared or exclusive, held by the
// connection until it closes; false when another holds it past waitMs.
bool PgLockTable(PgLink& link, const std::string& written, bool exclusive, int waitMs);

}  // namespace db::detail
