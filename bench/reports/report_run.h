// Running a report as a user runs it (`razir report ENTRY`, its dialog's steps, to the last
// page of the PDF) in a process of its own, and the bare SQL of its figures on the SQLite
// files, each timed in wall and CPU time.
// Not here: the cases (chain_cases.h), the installations (chain_install.h).
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "bench/reports/chain_install.h"

namespace bench {

using Clock = std::chrono::steady_clock;

struct Corrida {
    double segundos = 0;
    double cpu = 0;   // user and system seconds
    long picoKB = 0;  // peak resident set of the process
    bool ok = false;
};

struct Tiempo {
    double segundos = 0, cpu = 0;
};

inline double Segundos(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

inline double CpuDelProceso() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// `razir report` on the installation `home`, waited for with its resource use.
inline Corrida CorreReporte(const std::filesystem::path& home, const std::vector<std::string>& argumentos,
                            const std::filesystem::path& pdf) {
    std::vector<std::string> args = {RazirBin(), "report"};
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
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(pdf);
    return c;
}

// Pages of a PDF as cairo writes them: one "/Type /Page" object each.
inline int Paginas(const std::filesystem::path& pdf) {
    std::ifstream in(pdf, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::regex pagina(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(s.begin(), s.end(), pagina), std::sregex_iterator()));
}

// Every statement stepped to its last row, every column read, on the first file with the
// others attached (schema, file under `datos`); a fresh connection each time, as the report
// opens its own.
inline Tiempo CorreSqlite(const std::filesystem::path& datos,
                          const std::vector<std::pair<const char*, const char*>>& archivos,
                          const std::vector<std::string>& sentencias, std::string& error) {
    const auto t0 = Clock::now();
    const double cpu0 = CpuDelProceso();
    sqlite3* db = nullptr;
    sqlite3_open_v2((datos / archivos.front().second).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (std::size_t i = 1; i < archivos.size(); ++i) {
        const std::string attach = "ATTACH '" + (datos / archivos[i].second).string() + "' AS " + archivos[i].first;
        sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
    }
    double suma = 0;
    for (const std::string& sql : sentencias) {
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

}  // namespace bench
