// Tables each run keeps to itself. The period table that the reports refill before every run
// (FecEst) is read by the layouts after the fill; shared by every station, a second station's
// refill between the two gave a report the other run's periods. A table declared here keeps
// its name in the reports' SQL and tables, and each run (process) gets rows of its own
// behind that name:
// - in a data folder (SQLite), a file of the table in the run's private folder, made empty on
//   first use; the data folder's own file is never read or written;
// - in a PostgreSQL database, the database's table with one more column, razir_corrida, the
//   run's key: a statement or a table that names it reads the run's rows only (a filtered
//   subquery, as a per-day file is read), and a BatchWriter replaces the run's rows only.
//   A run removes its rows at exit; rows of runs of this machine whose process is gone are
//   removed at the next fill.
// No lock is taken: two stations fill and read at once, each its own rows.
// Not here: temporary tables with names of their own (temptable.h).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/2_db/schema.h"

namespace db {

// Declares `def` a table of each run; its files go under the folder `runFolder` gives (a
// folder of this process only, which the caller removes at exit), asked for when a file is
// first needed. Declaring it again changes nothing.
void KeepTablePerRun(const TableDef& def, std::function<std::string()> runFolder);
bool IsPerRunTable(const std::string& written);

// This run's key in a database's per-run table: "<host>:<pid>:<start>".
std::string RunKey();

namespace detail {
// The run's file of a per-run table named `written` for the data folder `folder` (made empty
// when it does not exist yet); nullopt for any other table, or a name with a folder part.
std::optional<std::string> PerRunFile(const std::string& folder, const std::string& written);
// The definition a per-run table was declared with.
std::optional<TableDef> PerRunDef(const std::string& written);
}  // namespace detail

}  // namespace db
