// Finding an installation in a folder and copying the shipped layouts and formats into one.
#include "host/razir/installation_files.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "platform/1_text/fold.h"
#include "platform/2_shell/folders.h"

namespace razir {

namespace fs = std::filesystem;

namespace {

// True as soon as one file has the extension .DB in any case; a missing or unreadable folder sets
// `ec` and yields no entries, so false.
bool HasTables(const fs::path& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (text::SameText(e.path().extension().string(), ".DB")) return true;
    }
    return false;
}

}  // namespace

// broke: only "datos" was looked at, so an installation keeping its data elsewhere lost its
// razir.ini and its edited layouts.
std::vector<std::string> InstallationParts(const fs::path& dir) {
    std::vector<std::string> parts;
    std::error_code ec;
    // Names are compared ignoring case; folders are listed with a trailing "/".
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (text::SameText(name, "razir.ini")) parts.push_back(name);
        else if (text::SameText(name, "Reportes") || text::SameText(name, "Formatos")) parts.push_back(name + "/");
    }
    // Sorted before the table part is appended, so that part always comes last; {"razir.ini",
    // "Formatos"} sorts to "Formatos/", "razir.ini", as uppercase sorts before lowercase by byte.
    std::sort(parts.begin(), parts.end());
    // Tables in `dir` itself win; "datos" is looked at only when `dir` has none, so at most one of
    // the two labels is added.
    if (HasTables(dir)) parts.push_back("tablas");
    else if (HasTables(dir / "datos")) parts.push_back("datos/ con tablas");
    return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string list;
    // The separator goes before every part but the first: {"a", "b"} gives "a, b", and no parts
    // give "".
    for (const auto& p : parts) list += (list.empty() ? "" : ", ") + p;
    return list;
}

void RemoveTables(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> old;
    // Paths are gathered first and removed after the loop, so the folder is not changed while it
    // is being iterated.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (text::SameText(e.path().extension().string(), ".DB")) old.push_back(e.path());
    }
    for (const auto& p : old) fs::remove(p);
}

velmor::Installation RequiredInstallation() {
    const std::string folder = velmor::FindInstallationFolder();
    // Set and non-empty counts as coming from RAZIR_HOME; this only chooses the wording of the
    // messages below.
    const bool fromHome = std::getenv("RAZIR_HOME") && *std::getenv("RAZIR_HOME");
    const std::string where = fromHome ? " (RAZIR_HOME)" : " (la carpeta del programa; RAZIR_HOME no está definida)";
    std::error_code ec;
    // With the error_code form, a folder that cannot be checked reads as not a directory.
    if (!fs::is_directory(folder, ec))
        throw std::runtime_error("No existe la carpeta de la instalación " + folder + where +
                                 "; cree una instalación con «razir instalar» o «razir demo»");
    velmor::Installation inst = velmor::Installation::Load(folder);
    if (!inst.ConfigFound)
        throw std::runtime_error("No hay razir.ini en " + folder + where +
                                 "; indique la instalación con RAZIR_HOME o cree una con «razir instalar» o «razir demo»");
    return inst;
}

bool InstallShipped(const fs::path& dir, const char* command) {
    bool all = true;
    // Each of the three folders is tried even after one fails, and the result is false if any copy
    // failed.
    for (const char* folder : {"Reportes", "Formatos", "ayuda"}) {
        const fs::path from = fs::path(shell::ProgramFolder()) / folder;
        // Created before copying, so the target exists even when the source is missing;
        // overwrite_existing replaces files of the same name and keeps any others already there.
        fs::create_directories(dir / folder);
        std::error_code ec;
        fs::copy(from, dir / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::cerr << command << ": no se encontró " << from.string() << "\n";
            all = false;
        }
    }
    return all;
}

}  // namespace razir
