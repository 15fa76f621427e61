// The process-wide registry of aliases and open databases.
#include "platform/2_db/session.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/2_db/error.h"
#include "platform/2_db/names.h"

namespace db {
namespace {

// Both maps are keyed by the folded name, so every lookup must fold its key the same way; the one
// mutex guards both maps.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::string> aliases;    // folded name -> folder
    std::map<std::string, std::string> databases;  // folded name -> folder
};

// A function-local static is built on first use, so other statics can register aliases however
// their start-up is ordered.
Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

// Assignment replaces the folder that an earlier call gave the same folded alias.
void RegisterAlias(const std::string& alias, const std::string& folder) {
    std::lock_guard lock(Reg().mutex);
    Reg().aliases[FoldName(alias)] = folder;
}

void UnregisterAlias(const std::string& alias) {
    std::lock_guard lock(Reg().mutex);
    Reg().aliases.erase(FoldName(alias));
}

bool AliasExists(const std::string& alias) {
    std::lock_guard lock(Reg().mutex);
    return Reg().aliases.count(FoldName(alias)) > 0;
}

// Both prefixes are 11 characters long, so folding only the first 11 is enough; substr on a
// shorter text takes all of it, and the text then matches neither prefix.
bool IsConnectionString(const std::string& text) {
    const std::string f = FoldName(text.substr(0, 11));
    return f.rfind("postgresql:", 0) == 0 || f.rfind("postgres://", 0) == 0;
}

namespace {

// What a name registered or written stands for, before telling folders from databases.
std::string Target(const std::string& databaseName) {
    // An open TDatabase wins over an alias of the same folded name. A name that is neither comes
    // back unchanged, and DatabaseFolder relies on that to see an unregistered name.
    std::lock_guard lock(Reg().mutex);
    const std::string key = FoldName(databaseName);
    if (auto it = Reg().databases.find(key); it != Reg().databases.end()) return it->second;
    if (auto it = Reg().aliases.find(key); it != Reg().aliases.end()) return it->second;
    return databaseName;
}

}  // namespace

std::string DatabaseConnection(const std::string& databaseName) {
    const std::string target = Target(databaseName);
    if (!IsConnectionString(target)) return "";
    // libpq reads URIs itself; the keyword form loses its prefix.
    if (target.find("://") != std::string::npos) return target;
    return target.substr(target.find(':') + 1);
}

std::string DatabaseFolder(const std::string& databaseName) {
    {
        const std::string target = Target(databaseName);
        // A changed target means the name was registered. AliasExists still catches an alias
        // registered to its own name, where the target equals the name.
        if (IsConnectionString(target) || target != databaseName || AliasExists(databaseName)) return target;
    }
    std::error_code ec;
    // The error_code form makes is_directory report false instead of throwing on a path it cannot
    // read.
    if (!databaseName.empty() && std::filesystem::is_directory(databaseName, ec)) return databaseName;
    if (databaseName.empty())
        throw EDatabaseError("No se indicó la base de datos", ErrorKind::NotFound);
    throw EDatabaseError("No existe el alias " + databaseName, ErrorKind::NotFound);
}

std::string TSession::NetDir() const {
    if (!NetFileDir.empty()) return NetFileDir;
    try {
        // When the main alias is missing, the result is an empty folder rather than an exception.
        return DatabaseFolder("RazirWin10");
    } catch (const EDatabaseError&) {
        return "";
    }
}

TSession& TSession::Default() {
    static TSession session;
    return session;
}

TDatabase::TDatabase(std::string databaseName, std::string aliasOrFolder)
    : DatabaseName(std::move(databaseName)), AliasName(std::move(aliasOrFolder)) {}

TDatabase::~TDatabase() { Close(); }

std::string TDatabase::Directory() const { return DatabaseFolder(AliasName); }

// Directory() runs before the lock is taken because DatabaseFolder locks the same non-recursive
// mutex through Target and AliasExists. Opening again overwrites the entry.
void TDatabase::Open() {
    const std::string folder = Directory();
    std::lock_guard lock(Reg().mutex);
    Reg().databases[FoldName(DatabaseName)] = folder;
    connected_ = true;
}

void TDatabase::Close() {
    // Only a connected database erases its entry, so the destructor's Close after an explicit
    // Close does nothing.
    if (!connected_) return;
    std::lock_guard lock(Reg().mutex);
    Reg().databases.erase(FoldName(DatabaseName));
    connected_ = false;
}

}  // namespace db
