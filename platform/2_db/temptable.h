// Temporary tables of a report: the first free name among base, base2, base3, ... (or base,
// base1, base2, ... when numbered from 1), claimed atomically across processes by creating
// the file exclusively (in a PostgreSQL database, by CREATE TABLE, which one station alone
// wins), and deleted when its owner lets go of it.
// Not here: filling or reading the table (table.h, batch.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/2_db/schema.h"

namespace db {

class TTempTable {
public:
    TTempTable(std::string file, std::string name) : file_(std::move(file)), name_(std::move(name)) {}
    // A table of a PostgreSQL database (connection string `conninfo`).
    static std::unique_ptr<TTempTable> InDatabase(std::string conninfo, std::string name);
    ~TTempTable();  // deletes the table file
    TTempTable(const TTempTable&) = delete;
    TTempTable& operator=(const TTempTable&) = delete;

    const std::string& TableName() const { return name_; }  // "tblTemp2": for TTable::TableName
    const std::string& FileName() const { return file_; }  // "" in a database
    void Delete();  // deletes now; the destructor then does nothing

private:
    std::string file_, name_;
    std::string conninfo_;
    bool deleted_ = false;
};

// Claims and creates the table in the folder of `database` (alias, database name or folder).
// startAt 0 tries base, base2, base3, ...; startAt 1 tries base, base1, base2, ...: the base
// name itself comes first either way.
std::unique_ptr<TTempTable> CreateTempTable(const std::string& database, const std::string& base,
                                            const std::vector<FieldDef>& fieldDefs, int startAt = 0,
                                            const std::vector<IndexDef>& indexDefs = {});

// Removes the temporary tables (in the data folder `folder`) that runs of this machine left
// when they were killed: a temporary table file carries its maker's process id in its header
// (SQLite's user_version, under an application_id of its own); one whose process is gone and
// that has not changed for 10 minutes (the folder may be shared by stations whose processes
// this machine cannot see, and a live owner writes its table within seconds) is removed with
// its journal. Any other file is left alone. Returns how many were removed.
int RemoveDeadTempTables(const std::string& folder);

// What a dialog holds: its temporary tables, deleted with it (or on DeleteAll, after printing).
class TTempTableOwner {
public:
    TTempTable& Create(const std::string& database, const std::string& base, const std::vector<FieldDef>& fieldDefs,
                       int startAt = 0, const std::vector<IndexDef>& indexDefs = {});
    void DeleteAll() { tables_.clear(); }
    int Count() const { return static_cast<int>(tables_.size()); }

private:
    std::vector<std::unique_ptr<TTempTable>> tables_;
};

}  // namespace db
