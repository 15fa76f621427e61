// First-free-name claiming of temporary tables and their deletion.
#include "platform/2_db/temptable.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/2_db/error.h"
#include "platform/2_db/names.h"
#include "platform/2_db/pg_internal.h"
#include "platform/2_db/quote.h"
#include "platform/2_db/run_tables.h"
#include "platform/2_db/session.h"
#include "platform/2_db/sqlite_internal.h"
#include "platform/2_db/table.h"

namespace db {
namespace {

// SQLite's header: user_version at byte 60, application_id at byte 68, both big-endian.
constexpr std::uint32_t kTempTableMark = 0x525A5454;  // "RZTT"
constexpr int kUnchangedMinutes = 10;

// Marks a new temporary table file as this process's (see RemoveDeadTempTables).
void MarkOwner(const std::string& path, const std::string& name) {
    detail::Connection conn(path, false, 3000, name);
    conn.Exec("PRAGMA application_id = " + std::to_string(static_cast<std::int32_t>(kTempTableMark)) +
              "; PRAGMA user_version = " + std::to_string(::getpid()));
}

std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Letters, then digits, then ".DB": the names temporary tables take ("tblTemp2.DB"); per-day
// files (letters and digits mixed) and most tables are never opened.
bool TempTableShape(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || FoldName(name.substr(dot)) != ".db") return false;
    size_t k = 0;
    while (k < dot && std::isalpha(static_cast<unsigned char>(name[k]))) ++k;
    if (k == 0) return false;
    while (k < dot && std::isdigit(static_cast<unsigned char>(name[k]))) ++k;
    return k == dot;
}

// On a database a temporary table carries its run's key as its comment; a killed run leaves
// its tables there as it leaves files in a data folder.
constexpr std::string_view kTempTableNote = "razir-temporal ";

// Drops the temporary tables of runs of this machine whose process is gone (the key of a run
// elsewhere cannot be checked from here, and is left alone). Once per process and database.
void DropDeadRunsTables(detail::PgLink& link, const std::string& conninfo) {
    static std::set<std::string> done;
    static std::mutex m;
    {
        std::lock_guard lock(m);
        if (!done.insert(std::to_string(::getpid()) + conninfo).second) return;
    }
    const std::string key = RunKey();
    const std::string host = key.substr(0, key.find(':') + 1);
    for (const auto& r : link.Query("SELECT c.relname, d.description FROM pg_class c JOIN pg_description d "
                                    "ON d.objoid = c.oid AND d.classoid = 'pg_class'::regclass AND d.objsubid = 0 "
                                    "WHERE c.relnamespace = to_regnamespace(current_schema()) AND d.description LIKE ?",
                                    {Value(std::string(kTempTableNote) + host + "%")})) {
        const std::string other = r[1].ToString().substr(kTempTableNote.size() + host.size());
        const long pid = std::strtol(other.c_str(), nullptr, 10);
        if (pid <= 0 || pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        link.Exec("DROP TABLE IF EXISTS " + QuoteIdent(r[0].ToString()));
    }
}

}  // namespace

int RemoveDeadTempTables(const std::string& folder) {
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    const time_t limit = ::time(nullptr) - kUnchangedMinutes * 60;
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!TempTableShape(name)) continue;
        const std::string path = dir + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() || st.st_mtime > limit)
            continue;
        unsigned char header[72] = {};
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(header), sizeof header)) continue;
        if (BigEndian(header + 68) != kTempTableMark) continue;
        const pid_t owner = static_cast<pid_t>(BigEndian(header + 60));
        if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
        in.close();
        std::error_code ec;
        std::filesystem::remove(path + "-journal", ec);
        if (std::filesystem::remove(path, ec)) ++removed;
    }
    ::closedir(d);
    return removed;
}

TTempTable::~TTempTable() {
    try {
        Delete();
    } catch (...) {
    }
}

std::unique_ptr<TTempTable> TTempTable::InDatabase(std::string conninfo, std::string name) {
    auto t = std::make_unique<TTempTable>("", std::move(name));
    t->conninfo_ = std::move(conninfo);
    return t;
}

void TTempTable::Delete() {
    if (deleted_) return;
    deleted_ = true;
    if (!conninfo_.empty()) {
        detail::PgLink link(conninfo_, name_);
        link.Exec("DROP TABLE IF EXISTS " + QuoteIdent(detail::PgTableName(name_)));
        return;
    }
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    std::filesystem::remove(file_ + "-journal", ec);
}

std::unique_ptr<TTempTable> CreateTempTable(const std::string& database, const std::string& base,
                                            const std::vector<FieldDef>& fieldDefs, int startAt,
                                            const std::vector<IndexDef>& indexDefs) {
    // A bound keeps a folder that cannot be written from turning this into an endless loop.
    constexpr int kMaxTries = 10000;
    if (const std::string info = DatabaseConnection(database); !info.empty()) {
        detail::PgLink link(info, base);
        DropDeadRunsTables(link, info);
        for (int n = 0; n < kMaxTries; ++n) {
            if (n == 1 && startAt != 1) continue;
            const std::string name = n == 0 ? base : base + std::to_string(n);
            if (detail::PgExists(link, name)) continue;
            try {
                detail::PgCreateTable(link, TableDef{name, fieldDefs, indexDefs}, false);
            } catch (const EDatabaseError&) {
                if (detail::PgExists(link, name)) continue;  // another station won the name
                throw;
            }
            auto table = TTempTable::InDatabase(info, name);  // dropped again if marking fails
            link.Exec("COMMENT ON TABLE " + QuoteIdent(detail::PgTableName(name)) + " IS " +
                      QuoteValue(std::string(kTempTableNote) + RunKey()));
            return table;
        }
        throw EDatabaseError("No se pudo crear una tabla temporal " + base);
    }
    const std::string folder = DatabaseFolder(database);
    for (int n = 0; n < kMaxTries; ++n) {
        if (n == 1 && startAt != 1) continue;  // base, then base2
        const std::string name = n == 0 ? base : base + std::to_string(n);
        const std::string path = ResolveTableFile(folder, name);
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) continue;
        try {
            CreateTableFile(path, TableDef{name, fieldDefs, indexDefs});
        } catch (const EDatabaseError& e) {
            if (std::filesystem::exists(path, ec)) continue;  // another station won the name
            throw;
        }
        auto table = std::make_unique<TTempTable>(path, name);  // removed again if marking fails
        MarkOwner(path, name);
        return table;
    }
    throw EDatabaseError("No se pudo crear una tabla temporal " + base + " en " + folder);
}

TTempTable& TTempTableOwner::Create(const std::string& database, const std::string& base,
                                    const std::vector<FieldDef>& fieldDefs, int startAt,
                                    const std::vector<IndexDef>& indexDefs) {
    tables_.push_back(CreateTempTable(database, base, fieldDefs, startAt, indexDefs));
    return *tables_.back();
}

}  // namespace db
