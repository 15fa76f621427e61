// razir central: a chain's central database on PostgreSQL. "crear" makes its tables from the
// data dictionary (the permanent tables, one table per kind of per-day file, the record of
// loaded days); "cargar CARPETA" loads a store's data folder into it, each table and each day
// in one transaction, skipping days already loaded from the same files, with a progress line
// and a summary; "estado" tells what it holds.
// Not here: the database driver and the load itself (platform/2_db/central.h).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/razir/commands.h"
#include "host/razir/installation_files.h"
#include "host/velmor/installation.h"
#include "platform/1_text/datetime.h"
#include "platform/1_text/fold.h"
#include "platform/1_text/format.h"
#include "platform/2_db/central.h"
#include "platform/2_db/error.h"
#include "platform/2_db/session.h"
#include "tablemaint/engine/dictionary.h"

namespace razir {
namespace {

namespace fs = std::filesystem;

// Printed to stdout for --help, and to stderr after each argument error.
constexpr const char* kUso =
    "Uso: razir central crear [--base CONEXIÓN] [--diccionario CARPETA]\n"
    "     razir central cargar CARPETA [--base CONEXIÓN] [--diccionario CARPETA]\n"
    "     razir central estado [--base CONEXIÓN]\n"
    "La base de datos central es la del alias RazirWin10 de razir.ini (RAZIR_HOME) cuando no se\n"
    "da --base; CONEXIÓN se escribe \"postgresql:host=SERVIDOR dbname=BASE user=USUARIO\" o\n"
    "\"postgresql://USUARIO@SERVIDOR/BASE\". El diccionario de datos es el incluido, o las tablas\n"
    "VlmTablas.DB y VlmCampos.DB de la carpeta dada. cargar lee los archivos de una carpeta de\n"
    "datos de tienda: las tablas permanentes y los archivos por día (V, D, I, C); un día se carga\n"
    "entero o no se carga, y un día ya cargado de los mismos archivos se deja como está.\n";

// The group records of the dictionary ("Calculado" S) are the per-day files, told apart by
// the letter their description ends with.
std::optional<char> DayKindOf(const tablemaint::RegistroTabla& t) {
    // The description must end in parentheses around one letter. For example, "Ventas del día (V)"
    // gives 'V', and a description without this ending gives nullopt.
    const std::string& d = t.Descrip;
    if (d.size() >= 3 && d[d.size() - 3] == '(' && d.back() == ')') return d[d.size() - 2];
    return std::nullopt;
}

// Keys that a store's folder keeps unique only within the store: the chain's copy adds it.
std::vector<std::string> CentralKey(const std::string& table) {
    // An empty list adds no columns to the table's key.
    if (text::SameText(table, "MovProd")) return {"Tienda", "Folio"};
    return {};
}

// Tables the reports fill themselves: created, never loaded.
bool ReportsOwn(const std::string& table) { return text::SameText(table, "FecEst"); }

// action is the first positional. folder is the second and is taken only when action is "cargar".
struct Options {
    std::string action, folder, base, dictionary;
};

// With no folder the built-in dictionary is used; otherwise both dictionary tables must be read
// from that folder, or the command stops.
tablemaint::Diccionario Dictionary(const std::string& folder) {
    if (folder.empty()) return tablemaint::DiccionarioIncluido();
    tablemaint::Diccionario d;
    std::string err;
    const fs::path f(folder);
    if (!tablemaint::LeeDiccionario((f / "VlmTablas.DB").string(), (f / "VlmCampos.DB").string(), d, &err))
        throw std::runtime_error("No se pudo leer el diccionario de datos de " + folder + ": " + err);
    return d;
}

// days holds one definition per letter, so a later dictionary record with the same letter replaces
// an earlier one.
struct Definitions {
    std::vector<db::TableDef> permanent;
    std::map<char, db::TableDef> days;
};

// A "Calculado" S record whose description has no letter is dropped. Only permanent definitions
// take the dictionary's table name here.
Definitions FromDictionary(const tablemaint::Diccionario& d) {
    Definitions out;
    for (const auto& t : d.tablas) {
        db::TableDef def;
        std::string detail;
        if (tablemaint::DescribeTabla(d, t.Numero, def, &detail) != 0)
            throw std::runtime_error("La tabla " + t.Nombre + " del diccionario no se puede describir: " + detail);
        if (t.Calculado == "S") {
            if (auto kind = DayKindOf(t)) out.days[*kind] = def;
        } else {
            def.name = t.Nombre;
            out.permanent.push_back(def);
        }
    }
    return out;
}

std::string Database(const Options& o) {
    // A --base value that is not already a connection string gets the scheme added. For example,
    // "host=srv dbname=r" becomes "postgresql:host=srv dbname=r".
    if (!o.base.empty()) return db::IsConnectionString(o.base) ? o.base : "postgresql:" + o.base;
    const velmor::Installation inst = RequiredInstallation();
    // Without --base, the installation must exist and its RazirWin10 alias must be a connection
    // string, not a data folder.
    const std::string alias = inst.DataFolder("RazirWin10");
    if (!db::IsConnectionString(alias))
        throw std::runtime_error("El alias RazirWin10 de " + inst.ConfigFile +
                                 " es una carpeta; indique la base de datos central con --base o en [Alias]");
    return alias;
}

int Crear(const Options& o) {
    // The dictionary is read before the database is touched, so a dictionary that cannot be
    // described fails before anything is created.
    const Definitions defs = FromDictionary(Dictionary(o.dictionary));
    const std::string database = Database(o);
    if (db::TCentralDatabase::CreateIfMissing(database)) std::cout << "Base de datos creada\n";
    db::TCentralDatabase central(database);
    int created = 0, kept = 0;
    // EnsureTable returns true when it created the table, so the same expression counts the table
    // as created or kept.
    for (const auto& def : defs.permanent) {
        (central.EnsureTable(def, CentralKey(def.name)) ? created : kept)++;
        // Each report run fills its own periods; the report users' role only reads and fills.
        if (ReportsOwn(def.name)) central.EnsureRunColumn(def.name);
    }
    // One table is made per kind letter, whatever the number of days later loaded into it.
    for (const auto& [kind, def] : defs.days) (central.EnsureDayTable(kind, def) ? created : kept)++;
    std::cout << "Tablas creadas: " << created << "; ya existían: " << kept << "\n";
    return kExitDone;
}

struct Day {
    std::string key, day;
    std::vector<db::TCentralDatabase::DayFile> files;
};

int Cargar(const Options& o) {
    // The folder, the dictionary and the central tables are all checked before any file is read.
    if (!fs::is_directory(o.folder)) throw std::runtime_error("No existe la carpeta " + o.folder);
    const Definitions defs = FromDictionary(Dictionary(o.dictionary));
    db::TCentralDatabase central(Database(o));
    if (!central.HasTable("razir_dias"))
        throw std::runtime_error("La base de datos central no tiene sus tablas; créelas con «razir central crear»");

    std::vector<std::pair<const db::TableDef*, std::string>> tables;
    // The map's order is day first and then key, so the loop below loads in that order whatever
    // order the files were found in.
    std::map<std::pair<std::string, std::string>, Day> days;  // by (day, key): the load goes day by day
    std::vector<fs::path> files;
    // Only regular files ending in .db are taken, in any letter case, and they are sorted so that
    // each day's files are listed in name order.
    for (const auto& e : fs::directory_iterator(o.folder))
        if (e.is_regular_file() && text::SameText(e.path().extension().string(), ".db")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        char kind = 0;
        std::string key, day;
        // A name that CentralDayOf reads, with a kind the dictionary knows, goes to its day. Any
        // other name falls through to the match against the permanent tables, and a file that
        // matches nothing is ignored.
        if (db::CentralDayOf(name, kind, key, day) && defs.days.count(kind)) {
            Day& d = days[{day, key}];
            d.key = key;
            d.day = day;
            d.files.push_back({kind, path.string()});
            continue;
        }
        // Names are compared by stem without regard to case. Tables the reports fill are never
        // loaded from a store.
        for (const auto& def : defs.permanent)
            if (text::SameText(path.stem().string(), def.name) && !ReportsOwn(def.name)) tables.emplace_back(&def, path.string());
    }

    // On a terminal the progress line is rewritten in place with carriage return and erase-line;
    // in a log each step gets its own line.
    const bool terminal = ::isatty(STDERR_FILENO);
    long tableRows = 0, dayRows = 0, loadedDays = 0, unchangedDays = 0;
    // All permanent tables are loaded before any day.
    for (const auto& [def, path] : tables) {
        std::cerr << (terminal ? "\r\033[K" : "") << "Cargando " << def->name << (terminal ? "" : "\n") << std::flush;
        tableRows += central.LoadTable(path, *def);
    }
    long n = 0;
    // The clock starts after the permanent tables, so "Tiempo de los días" measures only the days.
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [order, d] : days) {
        ++n;
        // A day already loaded from the same files is skipped and counted as unchanged. It still
        // advances n, so the "n de total" progress includes skipped days, though only loaded days
        // print a line.
        if (central.DayCurrent(d.key, d.day, d.files)) {
            ++unchangedDays;
            continue;
        }
        dayRows += central.LoadDay(d.key, d.day, d.files);
        ++loadedDays;
        // One line rewritten in place on a terminal; a line per day in a log.
        std::cerr << (terminal ? "\r\033[K" : "") << "Día " << d.day << " de " << d.key << ": " << n << " de "
                  << days.size() << (terminal ? "" : "\n") << std::flush;
    }
    // The progress line is cleared so that the summary on stdout does not land after it.
    if (terminal) std::cerr << "\r\033[K" << std::flush;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "Tablas cargadas: " << tables.size() << " (" << tableRows << " registros)\n"
              << "Días cargados: " << loadedDays << " (" << dayRows << " registros)\n"
              << "Días sin cambios: " << unchangedDays << "\n";
    char buf[64];
    // Seconds are printed with one decimal.
    std::snprintf(buf, sizeof buf, "%.1f", seconds);
    std::cout << "Tiempo de los días: " << buf << " s\n";
    return kExitDone;
}

int Estado(const Options& o) {
    db::TCentralDatabase central(Database(o));
    // Without razir_dias the database has not been prepared by "crear", and the command says so
    // and fails.
    if (!central.HasTable("razir_dias")) {
        std::cout << "La base de datos central no tiene sus tablas (razir central crear)\n";
        return kExitFailed;
    }
    std::cout << "Días cargados: " << central.DaysLoaded() << "\n";
    const auto status = central.LoadStatus();
    // With no loaded days only the count is printed, and no installation is looked up.
    if (status.empty()) return kExitDone;
    // Dates as the installation writes them, when there is one.
    const text::FormatSettings fs = velmor::Installation::Load(velmor::FindInstallationFolder()).Regional;
    // ISO dates are shown in the installation's format, and a date that cannot be parsed is shown
    // as stored. The load time below follows the same rule.
    auto day = [&](const std::string& iso) {
        const auto d = text::FromIso(iso);
        return d ? text::DateToStr(*d, fs) : iso;
    };
    std::cout << "Tienda  Clave  Días  Primer día   Último día   Registros   Última carga\n";
    for (const auto& k : status) {
        char line[160];
        const auto at = text::FromIso(k.loadedAt);
        // Fixed-width columns line up under the header above. rows is printed as a long long, and
        // days as a long.
        std::snprintf(line, sizeof line, "%-7s %-6s %4ld  %-12s %-12s %9lld   %s\n", k.store.c_str(), k.key.c_str(), k.days,
                      day(k.first).c_str(), day(k.last).c_str(), k.rows,
                      at ? text::DateTimeToStr(*at, fs).c_str() : k.loadedAt.c_str());
        std::cout << line;
    }
    return kExitDone;
}

}  // namespace

// Errors in parsing the arguments exit with kExitUsage and the usage text, while errors raised by
// the action exit with kExitFailed.
int RunCentral(const std::vector<std::string>& args) {
    Options o;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            auto value = [&]() -> std::string {
                // A value option given as the last argument is an error. For example, "razir
                // central estado --base" reports "Falta el valor de --base".
                if (i + 1 >= args.size()) throw std::invalid_argument("Falta el valor de " + a);
                return args[++i];
            };
            if (a == "--help" || a == "-h") {
                std::cout << kUso;
                return kExitDone;
            }
            if (a == "--base") o.base = value();
            else if (a == "--diccionario") o.dictionary = value();
            else if (a.rfind("--", 0) == 0) throw std::invalid_argument("Opción desconocida: " + a);
            else if (o.action.empty()) o.action = a;
            else if (o.action == "cargar" && o.folder.empty()) o.folder = a;
            else throw std::invalid_argument("Sobra el argumento \"" + a + "\"");
        }
        if (o.action != "crear" && o.action != "cargar" && o.action != "estado")
            throw std::invalid_argument(o.action.empty() ? "Falta la acción" : "Acción desconocida: " + o.action);
        if (o.action == "cargar" && o.folder.empty()) throw std::invalid_argument("Falta la carpeta de datos");
    } catch (const std::exception& e) {
        std::cerr << "razir central: " << e.what() << "\n" << kUso;
        return kExitUsage;
    }
    try {
        if (o.action == "crear") return Crear(o);
        if (o.action == "cargar") return Cargar(o);
        return Estado(o);
    } catch (const std::exception& e) {
        // The leading line break makes sure the message starts on a line of its own after any
        // progress line left on the terminal.
        std::cerr << "\nrazir central: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace razir
