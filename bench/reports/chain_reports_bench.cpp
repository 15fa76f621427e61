// Sales and income reports over a year of a 20-store, 80-register chain, each run as a user
// runs it (`razir report ENTRY` with the criteria played on its own dialog, to the last page
// of the PDF), against the bare SQL that computes the same figures on the same files through
// SQLite's C API, in one run. Each case reports its time, the bare SQL's time, the ratio of
// the two (wall and CPU), the report's peak resident memory and its pages.
// Not here: the reports' figures (tests/reports/), the cases (chain_cases.h), the data set
// (chain_install.h), the same reports on the central database (central_reports_bench.cpp).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "bench/reports/chain_cases.h"
#include "bench/reports/chain_install.h"
#include "bench/reports/report_run.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

void BM_Reporte(benchmark::State& state, const Caso* caso) {
    const fs::path& home = CadenaDeUnAnio();
    const fs::path pdf = fs::path(shell::TempFolder()) / ("bench_reporte_" + std::to_string(getpid()) + ".pdf");
    double reporte = 0, sql = 0, reporteCpu = 0, sqlCpu = 0;
    long pico = 0;
    int paginas = 0;
    for (auto _ : state) {
        fs::remove(pdf);
        const Corrida c = CorreReporte(home, caso->argumentos, pdf);
        if (!c.ok) {
            state.SkipWithError("el reporte no produjo su PDF");
            break;
        }
        state.SetIterationTime(c.segundos);
        std::string error;
        const Tiempo s = CorreSqlite(home / "datos", caso->archivos, caso->sql, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        reporte += c.segundos;
        reporteCpu += c.cpu;
        sql += s.segundos;
        sqlCpu += s.cpu;
        pico = std::max(pico, c.picoKB);
        paginas = Paginas(pdf);
    }
    fs::remove(pdf);
    const double n = static_cast<double>(state.iterations());
    if (n == 0 || sql == 0) return;
    state.counters["sql_ms"] = sql / n * 1000;
    state.counters["ratio"] = reporte / sql;
    // The machine is shared: CPU time is the steadier comparison.
    state.counters["cpu_ms"] = reporteCpu / n * 1000;
    state.counters["sql_cpu_ms"] = sqlCpu / n * 1000;
    state.counters["cpu_ratio"] = reporteCpu / sqlCpu;
    state.counters["rss_MB"] = static_cast<double>(pico) / 1024;
    state.counters["paginas"] = paginas;
}

const bool registrados = [] {
    for (const Caso& c : Casos())
        benchmark::RegisterBenchmark(c.nombre.c_str(), BM_Reporte, &c)->Unit(benchmark::kMillisecond)->UseManualTime();
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
