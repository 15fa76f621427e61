// Sales and income reports over a year of a 20-store, 80-register chain, each run as a user
// runs it (`razir report ENTRY` with the criteria played on its own dialog, to the last page
// of the PDF), against the bare SQL that computes the same figures on the same files through
// SQLite's C API, in one run. Each case reports its time, the bare SQL's time, the ratio of
// the two (wall and CPU), the report's peak resident memory and its pages.
// Not here: the reports' figures (tests/reports/), the data set (chain_install.h).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "bench/reports/chain_install.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Amount before taxes of a movement, as the sales reports print it.
#define NETO "M.MontoAcum - M.MontoImp1 - M.MontoImp2 - M.MontoImp3 - M.MontoImp4"
// The movements every sales total counts: sales, without the package's own line.
#define VENTAS "M.TipoMov = 2 AND COALESCE(M.TipoProd, '') <> 'K'"
#define ANIO "M.Fecha BETWEEN '2026-01-01' AND '2026-12-31'"
#define DICIEMBRE "M.Fecha BETWEEN '2026-12-01' AND '2026-12-31'"
#define TRIMESTRE "M.Fecha BETWEEN '2026-10-01' AND '2026-12-31'"
#define MES "strftime('%Y-%m', M.Fecha)"

struct Caso {
    std::string nombre;
    // After `razir report`: the dialog's steps in an order its checks accept (the dates
    // default to the month up to today).
    std::vector<std::string> argumentos;
    std::vector<std::pair<const char*, const char*>> archivos;  // schema, file under datos/
    std::vector<std::string> sql;  // what computes the report's figures
};

// The kardex of store 01 and 100 products from `desde` (day-first as the dialog takes it,
// `iso` as stored) to the end of the year: the ranges show how its time and memory grow.
Caso Kardex(const std::string& rango, const std::string& desde, const std::string& iso) {
    const std::string anio = "M.Fecha BETWEEN '" + iso + "' AND '2026-12-31'";
    return {"Kardex/tienda/100productos/" + rango,
            {"RKardex", "--pick", "lkcmbTiendas Tienda Centro", "--set", "edtProdFin=7500000001005", "--set",
             "edtProdIni=7500000000015", "--set", "edtFecDesde=" + desde, "--set", "edtFecHasta=31/12/2026"},
            {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}, {"ex", "Exist.DB"}},
            // Each product's stock now less what moved since the first day, then every movement
            // of the range with its signed quantity and running balance.
            {"SELECT I.Producto, I.Descripcio, (SELECT COALESCE(SUM(X.Existencia), 0) FROM ex.Exist X WHERE "
             "X.Producto = I.Producto AND X.Tienda = '01') - (SELECT COALESCE(SUM(CASE WHEN N.TipoMov IN (1, 4, 5) "
             "THEN N.Cantidad WHEN N.TipoMov IN (2, 3, 6, 8) THEN -N.Cantidad ELSE N.Cantidad END), 0) FROM MovProd N "
             "WHERE N.Producto = I.Producto AND N.Fecha >= '" + iso + "' AND N.Tienda = '01') FROM cat.CatInven I "
             "WHERE I.Producto BETWEEN '7500000000015' AND '7500000001005' ORDER BY I.Producto",
             "SELECT M.Producto, M.Fecha, M.TipoMov, M.referencia, M.Cantidad, SUM(CASE WHEN M.TipoMov IN (1, 4, 5) "
             "THEN M.Cantidad WHEN M.TipoMov IN (2, 3, 6, 8) THEN -M.Cantidad ELSE M.Cantidad END) OVER (PARTITION "
             "BY M.Producto ORDER BY M.Fecha, M.Folio) FROM MovProd M WHERE M.Producto BETWEEN '7500000000015' AND "
             "'7500000001005' AND " + anio + " AND M.Tienda = '01'"}};
}

const std::vector<Caso>& Casos() {
    static const std::vector<Caso> casos = {
        {"VenXProducto/cadena/mes",
         {"RVenXProducto", "--set", "edtFecHasta=31/12/2026", "--set", "edtFecDesde=01/12/2026", "--click",
          "rbtnMensual"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         {"SELECT M.Producto, I.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M JOIN cat.CatInven I "
          "ON I.Producto = M.Producto WHERE " DICIEMBRE " AND " VENTAS " GROUP BY M.Producto, I.Descripcio",
          "SELECT SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M WHERE " DICIEMBRE " AND " VENTAS}},
        {"VenXProducto/cadena/trimestre",
         {"RVenXProducto", "--set", "edtFecHasta=31/12/2026", "--set", "edtFecDesde=01/10/2026", "--click",
          "rbtnMensual"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         {"SELECT " MES ", M.Producto, I.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M JOIN "
          "cat.CatInven I ON I.Producto = M.Producto WHERE " TRIMESTRE " AND " VENTAS
          " GROUP BY " MES ", M.Producto, I.Descripcio",
          "SELECT SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M WHERE " TRIMESTRE " AND " VENTAS}},
        {"VenXProducto/cadena/anio",
         {"RVenXProducto", "--set", "edtFecDesde=01/01/2026", "--set", "edtFecHasta=31/12/2026", "--click",
          "rbtnMensual"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         {"SELECT " MES ", M.Producto, I.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M JOIN "
          "cat.CatInven I ON I.Producto = M.Producto WHERE " ANIO " AND " VENTAS
          " GROUP BY " MES ", M.Producto, I.Descripcio",
          "SELECT SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M WHERE " ANIO " AND " VENTAS}},
        {"VenXProducto/tienda/anio",
         {"RVenXProducto", "--set", "edtFecDesde=01/01/2026", "--set", "edtFecHasta=31/12/2026", "--click",
          "rbtnMensual", "--pick", "lkcmbTiendas Tienda Centro"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         {"SELECT " MES ", M.Producto, I.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M JOIN "
          "cat.CatInven I ON I.Producto = M.Producto WHERE " ANIO " AND " VENTAS " AND M.Tienda = '01'"
          " GROUP BY " MES ", M.Producto, I.Descripcio",
          "SELECT SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M WHERE " ANIO " AND " VENTAS " AND M.Tienda = '01'"}},
        {"IngresoXTienda/semana/anio",
         {"RIngresoXTienda", "--set", "edtFecIni=01/01/2026", "--set", "edtFecFin=31/12/2026", "--click",
          "rbtnSemanal"},
         {{"main", "Ingresos.DB"}, {"tie", "Tiendas.DB"}},
         // Weeks as the configuration starts them (Sunday), each store's and the chain's.
         {"SELECT I.Tienda, T.Descripcio, date(I.Fecha, 'weekday 0', '-6 days') AS Semana, COUNT(*), "
          "SUM(I.Ventas), SUM(I.Descuentos), SUM(I.Impuestos) FROM Ingresos I LEFT JOIN tie.Tiendas T "
          "ON T.Tienda = I.Tienda WHERE I.Fecha BETWEEN '2026-01-01' AND '2026-12-31 23:59:59.999' "
          "AND COALESCE(I.Doc_Zod, '') <> 'S' GROUP BY I.Tienda, Semana",
          "SELECT COUNT(*), SUM(I.Ventas), SUM(I.Descuentos), SUM(I.Impuestos) FROM Ingresos I WHERE I.Fecha "
          "BETWEEN '2026-01-01' AND '2026-12-31 23:59:59.999' AND COALESCE(I.Doc_Zod, '') <> 'S'"}},
        {"VenXTienda/anio",
         {"RVenXTienda", "--set", "edtFecDesde=01/01/2026", "--set", "edtFecHasta=31/12/2026"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}, {"tie", "Tiendas.DB"}},
         {"SELECT M.Producto, I.Descripcio, M.Tienda, T.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M "
          "JOIN cat.CatInven I ON I.Producto = M.Producto LEFT JOIN tie.Tiendas T ON T.Tienda = M.Tienda WHERE " ANIO
          " AND " VENTAS " GROUP BY M.Producto, M.Tienda ORDER BY M.Producto, M.Tienda"}},
        {"ResXProducto/cadena/anio",
         {"RResXProducto", "--set", "edtFecDesde=01/01/2026", "--set", "edtFecHasta=31/12/2026"},
         {{"main", "MovProd.DB"}, {"cat", "CatInven.DB"}},
         {"SELECT M.Producto, I.Descripcio, SUM(M.Cantidad), SUM(" NETO ") FROM MovProd M LEFT JOIN cat.CatInven I "
          "ON I.Producto = M.Producto WHERE " ANIO " AND " VENTAS " GROUP BY M.Producto, I.Descripcio "
          "ORDER BY M.Producto"}},
        {"VenXProdDiario/caja/dia",
         {"RVenXProdDiario", "--pick", "lkcmbCajas Caja 1 Centro", "--set", "edtFecDesde=31/12/2026"},
         {{"main", "V013112F.DB"}, {"d", "D013112F.DB"}, {"cat", "CatInven.DB"}},
         // The day's lines by hour and product.
         {"SELECT substr(V.Fecha, 12, 2) AS Hora, D.Producto, C.Descripcio, SUM(D.Cantidad), "
          "SUM(D.TotPartida - D.TotImp1 - D.TotImp2 - D.TotImp3 - D.TotImp4) FROM V013112F V JOIN d.D013112F D "
          "ON D.Caja = V.Caja AND D.Nota = V.Nota JOIN cat.CatInven C ON C.Producto = D.Producto WHERE "
          "V.Caja = '01' AND V.Status = 'N' AND COALESCE(D.TipoProducto, '') <> 'K' GROUP BY Hora, D.Producto"}},
        Kardex("mes", "01/12/2026", "2026-12-01"),
        Kardex("trimestre", "01/10/2026", "2026-10-01"),
        Kardex("anio", "01/01/2026", "2026-01-01"),
    };
    return casos;
}

struct Corrida {
    double segundos = 0;
    double cpu = 0;   // user and system seconds
    long picoKB = 0;  // peak resident set of the process
    bool ok = false;
};

double Segundos(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double CpuDelProceso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// `razir report` on the installation, waited for with its resource use.
Corrida CorreReporte(const fs::path& home, const std::vector<std::string>& argumentos, const fs::path& pdf) {
    std::vector<std::string> args = {bench::RazirBin(), "report"};
    args.insert(args.end(), argumentos.begin(), argumentos.end());
    args.insert(args.end(), {"--out", pdf.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string entorno = "RAZIR_HOME=" + home.string();

    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        putenv(const_cast<char*>(entorno.c_str()));
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage uso{};
    wait4(pid, &status, 0, &uso);
    Corrida c;
    c.segundos = std::chrono::duration<double>(Clock::now() - t0).count();
    c.cpu = Segundos(uso.ru_utime) + Segundos(uso.ru_stime);
    c.picoKB = uso.ru_maxrss;
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::exists(pdf);
    return c;
}

// Pages of a PDF as cairo writes them: one "/Type /Page" object each.
int Paginas(const fs::path& pdf) {
    std::ifstream in(pdf, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex pagina(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(s.begin(), s.end(), pagina), std::sregex_iterator()));
}

struct Tiempo {
    double segundos = 0, cpu = 0;
};

// Every statement of the case stepped to its last row, every column read; a fresh connection
// each time, as the report opens its own.
Tiempo CorreSql(const fs::path& datos, const Caso& caso, std::string& error) {
    const auto t0 = Clock::now();
    const double cpu0 = CpuDelProceso();
    sqlite3* db = nullptr;
    sqlite3_open_v2((datos / caso.archivos.front().second).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (std::size_t i = 1; i < caso.archivos.size(); ++i) {
        const std::string attach = "ATTACH '" + (datos / caso.archivos[i].second).string() + "' AS " + caso.archivos[i].first;
        sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
    }
    double suma = 0;
    for (const std::string& sql : caso.sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            break;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                suma += sqlite3_column_double(st, c);
            }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    benchmark::DoNotOptimize(suma);
    return {std::chrono::duration<double>(Clock::now() - t0).count(), CpuDelProceso() - cpu0};
}

void BM_Reporte(benchmark::State& state, const Caso* caso) {
    const fs::path& home = bench::CadenaDeUnAnio();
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
        const Tiempo s = CorreSql(home / "datos", *caso, error);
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
