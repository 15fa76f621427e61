// The sales by product and the income by week over a year of a 20-store chain, each run as a
// user runs it (`razir report ENTRY`, its dialog's steps, to the last page of the PDF) on the
// SQLite files and on the chain's central database (PostgreSQL) holding the same year, and the
// bare SQL of the same figures on each: through SQLite's C API on the files, through libpq on
// the server, a fresh connection each time and every row read.
// Counters, in wall time and in CPU time (a run on the central database counts the server's
// processes' CPU as well as the client's): the four times and three ratios, the report on the
// central database over its bare SQL there, over the report on the files, and the report on
// the files over their bare SQL. It starts the server and loads the year the first time
// (central_install.h); it is not part of the test run.
// Not here: the cases (chain_cases.h), the reports' figures (tests/reports/).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/reports/central_install.h"
#include "bench/reports/chain_cases.h"
#include "bench/reports/chain_install.h"
#include "bench/reports/report_run.h"

namespace {

namespace fs = std::filesystem;
using namespace bench;

// Every statement's rows read, every value parsed, on a fresh connection; CPU of both ends.
Tiempo CorrePostgres(const std::vector<std::string>& sentencias, std::string& error) {
    const auto t0 = Clock::now();
    const double cpu0 = CpuDelProceso(), servidor0 = CpuDelServidor();
    PGconn* c = PQconnectdb(ConexionCentral().c_str());
    if (PQstatus(c) != CONNECTION_OK) error = PQerrorMessage(c);
    double suma = 0;
    for (std::size_t i = 0; error.empty() && i < sentencias.size(); ++i) {
        PGresult* r = PQexec(c, sentencias[i].c_str());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) error = PQresultErrorMessage(r);
        for (int fila = 0; error.empty() && fila < PQntuples(r); ++fila)
            for (int col = 0; col < PQnfields(r); ++col) {
                benchmark::DoNotOptimize(PQgetvalue(r, fila, col));
                suma += std::strtod(PQgetvalue(r, fila, col), nullptr);
            }
        PQclear(r);
    }
    PQfinish(c);
    benchmark::DoNotOptimize(suma);
    const double cpu = CpuDelProceso() - cpu0;
    return {std::chrono::duration<double>(Clock::now() - t0).count(), cpu + CpuDelServidor() - servidor0};
}

struct Suma {
    double wall = 0, cpu = 0;
    void Agrega(double w, double c) { wall += w, cpu += c; }
};

void BM_Central(benchmark::State& state, const Caso* caso) {
    const fs::path& archivos = CadenaDeUnAnio();
    const fs::path& central = InstalacionCentral();
    const fs::path pdf = fs::path(shell::TempFolder()) / ("bench_central_" + std::to_string(getpid()) + ".pdf");
    Suma repCentral, repArchivos, sqlCentral, sqlArchivos;
    int paginasCentral = 0, paginasArchivos = 0;
    for (auto _ : state) {
        fs::remove(pdf);
        const double servidor0 = CpuDelServidor();
        const Corrida pg = CorreReporte(central, caso->argumentos, pdf);
        const double servidor = CpuDelServidor() - servidor0;
        if (!pg.ok) {
            state.SkipWithError("el reporte no produjo su PDF en la base central");
            break;
        }
        paginasCentral = Paginas(pdf);
        state.SetIterationTime(pg.segundos);
        repCentral.Agrega(pg.segundos, pg.cpu + servidor);

        fs::remove(pdf);
        const Corrida f = CorreReporte(archivos, caso->argumentos, pdf);
        if (!f.ok) {
            state.SkipWithError("el reporte no produjo su PDF en los archivos");
            break;
        }
        paginasArchivos = Paginas(pdf);
        repArchivos.Agrega(f.segundos, f.cpu);

        std::string error;
        const Tiempo sp = CorrePostgres(caso->sqlCentral, error);
        const Tiempo sa = CorreSqlite(archivos / "datos", caso->archivos, caso->sql, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        sqlCentral.Agrega(sp.segundos, sp.cpu);
        sqlArchivos.Agrega(sa.segundos, sa.cpu);
    }
    fs::remove(pdf);
    const double n = static_cast<double>(state.iterations());
    if (n == 0 || sqlCentral.wall == 0 || sqlArchivos.wall == 0) return;
    // In wall time, and in CPU time, the steadier comparison on a shared machine.
    for (const auto& [prefijo, tiempo] : {std::pair{"", &Suma::wall}, std::pair{"cpu_", &Suma::cpu}}) {
        const std::string p = prefijo;
        state.counters[p + "pg_ms"] = repCentral.*tiempo / n * 1000;
        state.counters[p + "files_ms"] = repArchivos.*tiempo / n * 1000;
        state.counters[p + "sql_pg_ms"] = sqlCentral.*tiempo / n * 1000;
        state.counters[p + "sql_files_ms"] = sqlArchivos.*tiempo / n * 1000;
        state.counters[p + "pg/sql_pg"] = repCentral.*tiempo / sqlCentral.*tiempo;
        state.counters[p + "pg/files"] = repCentral.*tiempo / repArchivos.*tiempo;
        state.counters[p + "files/sql"] = repArchivos.*tiempo / sqlArchivos.*tiempo;
    }
    state.counters["paginas_pg"] = paginasCentral;
    state.counters["paginas_files"] = paginasArchivos;
}

const bool registrados = [] {
    for (const Caso& c : Casos())
        if (!c.sqlCentral.empty())
            benchmark::RegisterBenchmark(c.nombre.c_str(), BM_Central, &c)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime();
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
