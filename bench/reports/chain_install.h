// The demo installation the report benchmarks run on: a chain written once by `razir demo
// --solo-datos` (without the sample reports, which over a year of a chain take far longer
// than the data) into the temporary folder, under a name made of its options, and kept for
// later runs (a year of a 20-store chain takes minutes of CPU to generate).
// Not here: what a benchmark measures on it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/2_shell/folders.h"

namespace bench {

inline const std::string& RazirBin() {
    static const std::string bin = std::string(RAZIR_BIN_DIR) + "/razir";
    return bin;
}

struct Cadena {
    int tiendas = 20;
    int cajasPorTienda = 4;
    int dias = 365;
    const char* desde = "2026-01-01";
};

// The installation of `c`, generated the first time it is asked for.
inline std::filesystem::path Instalacion(const Cadena& c) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(shell::TempFolder()) /
                            ("razir_bench_cadena_t" + std::to_string(c.tiendas) + "_c" +
                             std::to_string(c.cajasPorTienda) + "_d" + std::to_string(c.dias) + "_" + c.desde);
    if (!fs::exists(folder / "razir.ini")) {
        fs::remove_all(folder);
        const std::string cmd = RazirBin() + " demo " + folder.string() + " --stores " + std::to_string(c.tiendas) +
                                " --registers " + std::to_string(c.cajasPorTienda) + " --days " +
                                std::to_string(c.dias) + " --from " + c.desde + " --solo-datos > /dev/null";
        if (std::system(cmd.c_str()) != 0) std::abort();
    }
    // The layouts as built now, so that a kept installation measures the current ones.
    const fs::path layouts = fs::path(RAZIR_BIN_DIR) / "Reportes";
    fs::copy(layouts, folder / "Reportes", fs::copy_options::overwrite_existing | fs::copy_options::recursive);
    return folder;
}

// A year of a 20-store chain with 4 registers a store.
inline const std::filesystem::path& CadenaDeUnAnio() {
    static const std::filesystem::path folder = Instalacion(Cadena{});
    return folder;
}

}  // namespace bench
