// Files the renderers write whole: each is written beside its final name and renamed into
// place, so a run cut short leaves the previous file or none, never half of one.
// Not here: the program's own atomic files (the shell layer, which this layer does not see).
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace report {

// The name a file is written under before it takes `path`.
inline std::string PartName(const std::string& path) { return path + ".part-" + std::to_string(::getpid()); }

// Renames the written part onto `path`; on failure removes it and throws in Spanish.
inline void MoveIntoPlace(const std::string& part, const std::string& path) {
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (!ec) return;
    const std::string why = ec.message();
    std::filesystem::remove(part, ec);
    throw std::runtime_error("No se pudo escribir " + path + ": " + why);
}

}  // namespace report
