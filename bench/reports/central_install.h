// The year of the chain (chain_install.h) on a central database: a private PostgreSQL server
// (`scripts/pg-server`) in a folder of its own, kept between runs and started when it is not
// running; the year loaded into it the first time (`razir central crear` and `cargar`, many
// minutes, said on the standard error with its time); and an installation beside the files'
// whose alias points at it. Also the CPU time the server's processes have spent, since the
// work of a query on the central database is the server's.
// Not here: what a benchmark measures on it.
#pragma once

#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "bench/reports/chain_install.h"
#include "platform/2_shell/folders.h"

namespace bench {

// The server's folder: RAZIR_PG_BENCH, or "razir-pg-bench" in the temporary folder (short,
// since the socket's path must stay within 107 bytes).
inline std::filesystem::path CarpetaServidor() {
    const char* env = std::getenv("RAZIR_PG_BENCH");
    if (env && *env) return env;
    return std::filesystem::path(shell::TempFolder()) / "razir-pg-bench";
}

[[noreturn]] inline void Falla(const std::string& que) {
    std::cerr << "bench: " << que << "\n";
    std::exit(1);
}

inline void Ejecuta(const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0) Falla("falló: " + cmd);
}

// Rows of the first column of the first row of `sql`, or -1 when it fails (no table yet).
inline long long Cuenta(const std::string& conexion, const std::string& sql) {
    PGconn* c = PQconnectdb(conexion.c_str());
    if (PQstatus(c) != CONNECTION_OK) Falla("no se pudo conectar a " + conexion + ": " + PQerrorMessage(c));
    PGresult* r = PQexec(c, sql.c_str());
    const long long n = PQresultStatus(r) == PGRES_TUPLES_OK ? std::atoll(PQgetvalue(r, 0, 0)) : -1;
    PQclear(r);
    PQfinish(c);
    return n;
}

// Per-day files of a data folder: a kind letter and the register or store's digits.
inline long long ArchivosPorDia(const std::filesystem::path& datos) {
    static const std::regex dia("[VDIC][0-9]{4}.*\\.DB");
    long long n = 0;
    for (const auto& e : std::filesystem::directory_iterator(datos))
        if (std::regex_match(e.path().filename().string(), dia)) ++n;
    return n;
}

// The connection string (libpq's) of the running server, loaded with the year.
inline const std::string& ConexionCentral() {
    static const std::string conexion = [] {
        const std::filesystem::path dir = CarpetaServidor();
        Ejecuta(std::string(RAZIR_SOURCE_DIR) + "/scripts/pg-server start " + dir.string() + " > /dev/null");
        std::ifstream in(dir / "conninfo");
        std::string c;
        std::getline(in, c);
        if (c.empty()) Falla("el servidor no dejó su conninfo en " + dir.string());
        // Loaded when every day file is recorded and the movements are in: a load cut short
        // is completed by loading again (it skips the days already in).
        const std::filesystem::path datos = CadenaDeUnAnio() / "datos";
        const long long dias = Cuenta(c, "SELECT COUNT(*) FROM razir_dias");
        if (dias != ArchivosPorDia(datos) || Cuenta(c, "SELECT COUNT(*) FROM movprod") <= 0) {
            std::cerr << "bench: cargando " << datos.string() << " en la base central (" << c
                      << "); la primera vez tarda muchos minutos\n";
            const std::string base = " --base 'postgresql:" + c + "'";
            const auto t0 = std::chrono::steady_clock::now();
            Ejecuta(RazirBin() + " central crear" + base + " > /dev/null");
            Ejecuta(RazirBin() + " central cargar " + datos.string() + base + " > /dev/null");
            std::cerr << "bench: carga en "
                      << std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() << " s\n";
        }
        return c;
    }();
    return conexion;
}

// The installation of the year with its alias on the central database: the files'
// installation's layouts, formats and settings, in a folder beside it.
inline const std::filesystem::path& InstalacionCentral() {
    static const std::filesystem::path home = [] {
        namespace fs = std::filesystem;
        const fs::path archivos = CadenaDeUnAnio();
        const fs::path central = archivos.parent_path() / (archivos.filename().string() + "_central");
        fs::create_directories(central);
        for (const char* carpeta : {"Reportes", "Formatos"})
            fs::copy(archivos / carpeta, central / carpeta,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        std::ifstream in(archivos / "razir.ini");
        const std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(central / "razir.ini")
            << std::regex_replace(ini, std::regex("RazirWin10=[^\n]*"), "RazirWin10=postgresql:" + ConexionCentral());
        return central;
    }();
    return home;
}

// CPU seconds (user and system) the server's processes have spent so far: the postmaster's
// own and its reaped children's, and those of the children still running. A query's share
// is the difference of two readings (background work, such as autovacuum, falls in too).
inline double CpuDelServidor() {
    std::ifstream pidfile(CarpetaServidor() / "data" / "postmaster.pid");
    long postmaster = 0;
    pidfile >> postmaster;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string nombre = e.path().filename().string();
        if (nombre.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(e.path() / "stat");
        std::string linea;
        if (!std::getline(in, linea)) continue;
        // After the command's closing parenthesis: state, ppid, ... utime (14th field of the
        // line), stime, cutime, cstime.
        std::istringstream campos(linea.substr(linea.rfind(')') + 2));
        std::string estado;
        long ppid = 0;
        campos >> estado >> ppid;
        unsigned long long v[15] = {};
        for (auto& x : v) campos >> x;  // fields 5 (pgrp) to 19
        const long pid = std::atol(nombre.c_str());
        if (pid == postmaster)
            total += static_cast<double>(v[9] + v[10] + v[11] + v[12]) / tick;
        else if (ppid == postmaster)
            total += static_cast<double>(v[9] + v[10]) / tick;
    }
    return total;
}

}  // namespace bench
