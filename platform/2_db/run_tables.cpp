// The register of per-run tables, the run's key, and the run's files of those tables in a
// data folder.
#include "platform/2_db/run_tables.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/2_db/names.h"
#include "platform/2_db/table.h"

namespace db {
namespace {

struct Declared {
    TableDef def;
    std::function<std::string()> runFolder;
};

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

// By folded table name.
std::map<std::string, Declared>& Register() {
    static std::map<std::string, Declared> r;
    return r;
}

bool HasFolderPart(const std::string& written) {
    return written.find('/') != std::string::npos || written.find('\\') != std::string::npos;
}

}  // namespace

void KeepTablePerRun(const TableDef& def, std::function<std::string()> runFolder) {
    std::lock_guard lock(Mutex());
    Register().try_emplace(FoldName(TableStem(def.name)), Declared{def, std::move(runFolder)});
}

bool IsPerRunTable(const std::string& written) {
    if (HasFolderPart(written)) return false;
    std::lock_guard lock(Mutex());
    return Register().count(FoldName(TableStem(written))) > 0;
}

std::string RunKey() {
    static std::mutex m;
    static pid_t keyPid = 0;
    static std::string key;
    std::lock_guard lock(m);
    // A forked child is a run of its own.
    if (keyPid != ::getpid()) {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        keyPid = ::getpid();
        const auto start = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        key = std::string(host) + ":" + std::to_string(keyPid) + ":" + std::to_string(start);
    }
    return key;
}

namespace detail {

std::optional<TableDef> PerRunDef(const std::string& written) {
    if (HasFolderPart(written)) return std::nullopt;
    std::lock_guard lock(Mutex());
    auto it = Register().find(FoldName(TableStem(written)));
    if (it == Register().end()) return std::nullopt;
    return it->second.def;
}

std::optional<std::string> PerRunFile(const std::string& folder, const std::string& written) {
    if (HasFolderPart(written)) return std::nullopt;
    namespace fs = std::filesystem;
    std::unique_lock lock(Mutex());
    auto it = Register().find(FoldName(TableStem(written)));
    if (it == Register().end()) return std::nullopt;
    const Declared declared = it->second;
    // One subfolder per data folder and process: a forked child shares its parent's private
    // folder, and a run that reads two data folders keeps their periods apart.
    static std::map<std::pair<pid_t, std::string>, int> numbers;
    std::error_code ec;
    const std::string canonical = fs::weakly_canonical(folder.empty() ? "." : folder, ec).string();
    const int number =
        numbers.try_emplace({::getpid(), canonical}, static_cast<int>(numbers.size()) + 1).first->second;
    lock.unlock();
    const fs::path dir =
        fs::path(declared.runFolder()) / ("tablas-" + std::to_string(::getpid()) + "-" + std::to_string(number));
    const std::string path = (dir / (TableStem(declared.def.name) + ".DB")).string();
    if (!fs::exists(path, ec)) {
        fs::create_directories(dir, ec);
        fs::permissions(dir, fs::perms::owner_all, ec);
        try {
            CreateTableFile(path, declared.def);
        } catch (const EDatabaseError&) {
            if (!fs::exists(path, ec)) throw;  // another thread of the run made it first
        }
    }
    return path;
}

}  // namespace detail
}  // namespace db
