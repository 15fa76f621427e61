// The cash cut of one register's day printed in direct mode, `razir report RCorte CAJERO FECHA
// direct` as the host runs it at the end of a shift, whole process included, over a generated
// year of a 20-store chain (chain_install.h).
// Not here: the cut's figures (tests/reports/register/corte_test.cpp).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/reports/chain_install.h"

namespace {

namespace fs = std::filesystem;

void BM_CorteDirecto(benchmark::State& state) {
    const fs::path& home = bench::CadenaDeUnAnio();
    // The station's cashier (001 at register 01 of store 01) on the last day of the year.
    const std::string cmd = "cd " + (home / "out").string() + " && RAZIR_HOME=" + home.string() + " " + bench::RazirBin() +
                            " report RCorte 001 31/12/2026 direct > /dev/null 2>&1";
    for (auto _ : state) {
        fs::remove(home / "out" / "Corte.pdf");
        if (std::system(cmd.c_str()) != 0 || !fs::exists(home / "out" / "Corte.pdf")) {
            state.SkipWithError("no se imprimió el corte");
            break;
        }
    }
}
BENCHMARK(BM_CorteDirecto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
