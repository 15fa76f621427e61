// Table names to table files, case-insensitively, with the old engine's ".DB" default.
#include "platform/2_db/names.h"
#include "platform/2_db/run_tables.h"
#include "platform/2_db/session.h"

#include <dirent.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace db {
namespace fs = std::filesystem;

std::string FoldName(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (size_t k = 0; k < name.size(); ++k) {
        unsigned char c = static_cast<unsigned char>(name[k]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        } else if (c == 0xC3 && k + 1 < name.size()) {
            // Latin-1 supplement capitals (Á É Í Ó Ú Ñ Ü ...) sit 0x20 below their small forms.
            unsigned char d = static_cast<unsigned char>(name[k + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) d += 0x20;
            out += static_cast<char>(c);
            out += static_cast<char>(d);
            ++k;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool SameName(const std::string& a, const std::string& b) { return FoldName(a) == FoldName(b); }

namespace {

std::string WithExtension(std::string name) {
    const auto slash = name.find_last_of('/');
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) name += ".DB";
    return name;
}

// A Windows path the reports may carry ("C:\Datos\X.DB"): slashes turned, drive dropped.
std::string PosixPath(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        name = name.substr(2);
    return name;
}

// The file of a folder whose folded name is `folded`, read from the folder itself.
std::optional<std::string> Scan(const fs::path& dir, const std::string& folded) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = ::readdir(d)) {
        // Folding keeps the length, so only names of the same length are folded.
        if (std::strlen(e->d_name) == folded.size() && FoldName(e->d_name) == folded) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// Folded file names of a folder, kept while the folder's modification time stays the same:
// a data folder holds a hundred thousand per-day files, and a query names tables in any case.
// Creating a table, a temporary table or a journal changes that time, so the first look after
// a change reads the folder for the one name asked (indexing every name costs several times
// as much); a second look at the folder unchanged builds the index for the looks that follow.
struct FolderIndex {
    fs::file_time_type stamp;
    bool looked = false;
    bool built = false;
    std::unordered_map<std::string, std::string> files;  // folded name -> name as on disk
};

std::optional<std::string> LookUp(const fs::path& dir, const std::string& folded) {
    static std::mutex mutex;
    static std::map<std::string, FolderIndex> cache;
    std::error_code ec;
    const auto stamp = fs::last_write_time(dir, ec);
    if (ec) return std::nullopt;
    std::lock_guard lock(mutex);
    FolderIndex& index = cache[dir.string()];
    if (!index.looked || index.stamp != stamp) {
        index.stamp = stamp;
        index.looked = true;
        index.built = false;
        index.files.clear();
        return Scan(dir, folded);
    }
    if (!index.built) {
        index.built = true;
        DIR* d = ::opendir(dir.c_str());
        if (!d) return std::nullopt;
        while (const dirent* e = ::readdir(d)) index.files.emplace(FoldName(e->d_name), e->d_name);
        ::closedir(d);
    }
    auto it = index.files.find(folded);
    if (it == index.files.end()) return std::nullopt;
    return it->second;
}

std::string FindIgnoringCase(const fs::path& dir, const std::string& file) {
    std::error_code ec;
    if (fs::exists(dir / file, ec)) return (dir / file).string();
    if (auto found = LookUp(dir, FoldName(file))) {
        if (fs::exists(dir / *found, ec)) return (dir / *found).string();
    }
    return (dir / file).string();
}

}  // namespace

std::string TableStem(const std::string& tableName) {
    std::string name = PosixPath(tableName);
    if (name.size() > 1 && name[0] == ':') {
        const auto second = name.find(':', 1);
        if (second != std::string::npos) name = name.substr(second + 1);  // ":Alias:Tabla"
    }
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

std::string ResolveTableFile(const std::string& folder, const std::string& tableName) {
    // A database in place of a folder: its table, named behind it (BatchWriter reads it back).
    if (IsConnectionString(folder)) return folder + "/" + WithExtension(TableStem(tableName));
    // A table each run keeps to itself (the period table): the run's own file.
    if (auto own = detail::PerRunFile(folder, tableName)) return *own;
    const std::string name = WithExtension(PosixPath(tableName));
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos) return FindIgnoringCase(folder.empty() ? "." : folder, name);
    fs::path dir = name.substr(0, slash);
    const std::string file = name.substr(slash + 1);
    std::error_code ec;
    if (dir.is_relative() && !folder.empty()) dir = fs::path(folder) / dir;
    // A path from another machine whose folder does not exist here: the table is looked
    // for in the database's own folder, where the installation keeps its tables.
    if (!fs::is_directory(dir, ec) && !folder.empty()) return FindIgnoringCase(folder, file);
    return FindIgnoringCase(dir, file);
}

bool TableFileExists(const std::string& folder, const std::string& tableName) {
    std::error_code ec;
    return fs::is_regular_file(ResolveTableFile(folder, tableName), ec);
}

}  // namespace db
