// A chain's central database on PostgreSQL: creating its tables from table definitions and
// loading the table files of a store's data folder into it. The reports then read it through
// the same alias, TTable and TQuery as a data folder (pg_internal.h says how the tables and the
// per-day files are kept).
//
// Loading is idempotent and survives a crash at any moment: a permanent table is loaded in
// one transaction that replaces the rows with the same key; a day (the V, D, I and C files of
// one register or store and one day) is loaded in one transaction that first removes what
// the day had, so a day is either wholly loaded or not at all, and loading it again gives the
// same rows. Each loaded day is recorded with the sizes and times of its files; a day whose
// files have not changed since is skipped.
// Not here: which tables a chain has (platform/6_schema) or walking a folder (the program).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/2_db/schema.h"

namespace db {

namespace detail {
class PgLink;
}

class TCentralDatabase {
public:
    // `database`: an alias or database name pointing at PostgreSQL, or a connection string
    // ("postgresql:host=/srv/pg dbname=central", "postgresql://..."); raises EDatabaseError
    // with the server's reason when it cannot connect.
    explicit TCentralDatabase(const std::string& database);
    // Creates the database `database` names when its server lacks it (the role needs the right
    // to create databases); true when created. Raises EDatabaseError with the server's reason.
    static bool CreateIfMissing(const std::string& database);
    ~TCentralDatabase();
    TCentralDatabase(const TCentralDatabase&) = delete;
    TCentralDatabase& operator=(const TCentralDatabase&) = delete;

    // Creates the table when it is missing; an existing one keeps its rows. True when created.
    // `key` overrides the table's primary key in the central database ("Tienda" added to a key
    // that is only unique within one store's folder); empty keeps it.
    bool EnsureTable(const TableDef& def, const std::vector<std::string>& key = {});
    // The table of one kind of per-day file ('V', 'D', 'I', 'C'), from the definition of such a
    // file; and the record of loaded days.
    bool EnsureDayTable(char kind, const TableDef& dayFile);
    // Makes `table` one that each run fills with rows of its own (run_tables.h): its run column,
    // made here so that a report user's role needs no right to change the table's shape.
    void EnsureRunColumn(const std::string& table);
    bool HasTable(const std::string& name);

    // Rows of the table file `path` into the table `def` names, replacing rows with the same
    // key, in one transaction; returns the rows read. Fields the file lacks load as null.
    long LoadTable(const std::string& path, const TableDef& def);

    struct DayFile {
        char kind = 0;     // 'V', 'D', 'I', 'C'
        std::string path;  // the table file
    };
    // Whether the day is loaded from files of these sizes and times.
    bool DayCurrent(const std::string& key, const std::string& isoDay, const std::vector<DayFile>& files);
    // The day's files in one transaction; returns the rows loaded. A file of a kind whose
    // table is missing raises before anything is written.
    long LoadDay(const std::string& key, const std::string& isoDay, const std::vector<DayFile>& files);
    // Days recorded as loaded.
    long DaysLoaded();
    // What is loaded for each key of the per-day files (a register, or a store whose files are
    // kept per store): its store where the Cajas table says, its days, the first and last
    // (ISO), its rows and the time of its last load ("AAAA-MM-DD hh:mm:ss").
    struct KeyStatus {
        std::string key, store, first, last, loadedAt;
        long days = 0;
        long long rows = 0;
    };
    std::vector<KeyStatus> LoadStatus();

    // Runs SQL that returns nothing (for tools and tests).
    void Exec(const std::string& sql);

private:
    std::unique_ptr<detail::PgLink> link_;
    // Fingerprints of the loaded days by "key|day" and kind, read at the first DayCurrent.
    std::unique_ptr<std::map<std::string, std::map<char, std::string>>> loadedDays_;
};

// The day a per-day file name stands for ("V012905H.DB" -> 'V', "01", "2002-05-29"), as the
// central database resolves it; false for other names. The year letter repeats every 26
// years: the day is the latest one with that letter not after next year.
bool CentralDayOf(const std::string& fileName, char& kind, std::string& key, std::string& isoDay);

}  // namespace db
