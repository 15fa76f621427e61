// What makes a folder an installation on disk, shared by the commands that write one (razir
// demo, razir instalar): finding an installation already there, and copying the layouts and
// note formats shipped beside the program into it.
// Not here: razir.ini's contents (host/velmor/installation.*), the tables (tablemaint).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/velmor/installation.h"

namespace razir {

// The installation the commands work on (RAZIR_HOME, or beside the program), which must hold
// its razir.ini; otherwise a std::runtime_error that names the folder, says whether it exists
// and how to make one.
velmor::Installation RequiredInstallation();

// What in `dir` belongs to an installation: its razir.ini, its Reportes/ and Formatos/,
// tables in it or in its "datos" ("tablas", "datos/ con tablas"). Empty for a new folder.
std::vector<std::string> InstallationParts(const std::filesystem::path& dir);

// The parts as one line for a message: "Formatos/, razir.ini".
std::string JoinParts(const std::vector<std::string>& parts);

// Removes the table files (*.DB, any case) of a folder.
void RemoveTables(const std::filesystem::path& folder);

// Copies the shipped Reportes/, Formatos/ and the help pages ayuda/ from beside the program into dir; false, with the
// folder named on standard error after "command: ", when one is missing beside the program.
bool InstallShipped(const std::filesystem::path& dir, const char* command);

}  // namespace razir
