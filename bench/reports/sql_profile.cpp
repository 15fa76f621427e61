// A diagnostic library for LD_PRELOAD: every SQLite connection the process opens reports each
// statement it finishes, with the time SQLite spent in it, to the file named by
// RAZIR_SQL_PROFILE (one line a statement: milliseconds, a tab, the SQL as it reached SQLite).
// With it a report's run splits into the time in SQLite and the rest (dialog, engine, PDF).
//   RAZIR_SQL_PROFILE=/tmp/p.txt LD_PRELOAD=build/bin/libsql_profile.so build/bin/razir report ...
// Not here: timing the whole report (chain_reports_bench.cpp).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex bloqueo;

int AlTerminar(unsigned tipo, void*, void* p, void* x) {
    if (tipo != SQLITE_TRACE_PROFILE) return 0;
    const char* destino = std::getenv("RAZIR_SQL_PROFILE");
    if (!destino) return 0;
    const auto nanos = *static_cast<sqlite3_int64*>(x);
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    std::lock_guard<std::mutex> l(bloqueo);
    if (FILE* f = std::fopen(destino, "a")) {
        std::fprintf(f, "%.3f\t%s\n", static_cast<double>(nanos) / 1e6, sql ? sql : "?");
        std::fclose(f);
    }
    sqlite3_free(sql);
    return 0;
}

int AlAbrir(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, AlTerminar, nullptr);
    return SQLITE_OK;
}

// Registered when the library is loaded, before the program opens its first connection.
const int registrado = [] { return sqlite3_auto_extension(reinterpret_cast<void (*)()>(AlAbrir)); }();

}  // namespace
