// A schema of its own in the tests' PostgreSQL server (started by the CTest fixture
// "postgres", scripts/pg-server) for one test, registered as an alias pointing at it, and
// dropped afterwards. The server's connection string comes in RAZIR_PG.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/2_db/central.h"
#include "platform/2_db/session.h"
#include "platform/2_db/table.h"

namespace dbtest {

inline std::string PgServer() {
    const char* info = std::getenv("RAZIR_PG");
    if (!info || !*info)
        throw std::runtime_error("RAZIR_PG no está definida: estas pruebas corren con ctest, que arranca el servidor");
    return info;
}

class PgSchema {
public:
    explicit PgSchema(std::string alias = "RazirPg") : alias_(std::move(alias)) {
        static std::atomic<int> counter{0};
        name_ = "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        db::TCentralDatabase admin(PgServer());
        admin.Exec("DROP SCHEMA IF EXISTS " + name_ + " CASCADE; CREATE SCHEMA " + name_);
        conninfo_ = PgServer() + " options=-csearch_path=" + name_;
        db::RegisterAlias(alias_, "postgresql:" + conninfo_);
    }
    ~PgSchema() {
        db::UnregisterAlias(alias_);
        try {
            db::TCentralDatabase admin(PgServer());
            admin.Exec("DROP SCHEMA IF EXISTS " + name_ + " CASCADE");
        } catch (const std::exception&) {
        }
    }
    const std::string& Alias() const { return alias_; }
    const std::string& Name() const { return name_; }
    // "postgresql:..." as razir.ini writes it.
    std::string Connection() const { return "postgresql:" + conninfo_; }

private:
    std::string alias_, name_, conninfo_;
};

// The table file at `path` copied into the central database: its table (per-day files into
// their kind's table, for `key` and `isoDay`) created from the file's own definition.
inline void CopyToCentral(db::TCentralDatabase& central, const std::string& path) {
    db::TTable t;
    t.TableName = path;
    t.Open();
    db::TableDef def = t.Definition();
    t.Close();
    const std::string file = path.substr(path.find_last_of('/') + 1);
    char kind = 0;
    std::string key, day;
    if (db::CentralDayOf(file, kind, key, day)) {
        central.EnsureDayTable(kind, def);
        central.LoadDay(key, day, {{kind, path}});
        return;
    }
    def.name = file;
    central.EnsureTable(def);
    central.LoadTable(path, def);
}

}  // namespace dbtest
