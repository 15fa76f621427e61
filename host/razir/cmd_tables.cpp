// razir tables: creates a data folder's tables from the data dictionary, verifies and
// rebuilds table files, regenerates indexes and shows or changes the engine's settings,
// all through the maintenance engine (VlmCtlArch).
// Not here: the maintenance dialog (tablemaint/component).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/razir/commands.h"
#include "host/razir/options.h"
#include "platform/2_db/names.h"
#include "platform/2_shell/folders.h"
#include "platform/2_shell/private_folder.h"
#include "tablemaint/engine/busy.h"
#include "tablemaint/engine/dictionary.h"
#include "tablemaint/engine/table_file.h"
#include "tablemaint/engine/verify.h"
#include "tablemaint/engine/vlmctlarch.h"

namespace razir {
namespace {

using tablemaint::VlmCtlArch;

// Printed to standard error before kExitUsage on bad arguments, and to standard output for --help.
constexpr const char* kUso =
    "Uso: razir tables create CARPETA [--diccionario CARPETA] [--reinicializar]\n"
    "     razir tables verify CARPETA [TABLA...] [--progreso]\n"
    "     razir tables rebuild CARPETA TABLA [--progreso]\n"
    "     razir tables reindex CARPETA TABLA [ÍNDICE]\n"
    "     razir tables settings [ENTRADA [VALOR]]\n"
    "     razir tables importar|exportar TABLA ARCHIVO (razir tables importar --help)\n"
    "CARPETA es la carpeta de datos (datos/ en una instalación; create la crea si no existe).\n"
    "El diccionario de datos son las tablas VlmTablas.DB y VlmCampos.DB de la carpeta de datos\n"
    "(o de la carpeta dada con --diccionario); create las escribe con el diccionario incluido\n"
    "cuando no existen.\n";

// The dictionary's two table files, looked up in the data folder unless --diccionario names
// another.
constexpr const char* kTablasDic = "VlmTablas.DB";
constexpr const char* kCamposDic = "VlmCampos.DB";

// Owns the engine that Open creates. The destructor passes obj to DestruyeVlmCtlArch whether or
// not Open got as far as creating it.
struct Engine {
    VlmCtlArch* obj = nullptr;
    ~Engine() { DestruyeVlmCtlArch(obj); }
};

// True only when the path exists and is a directory; stat follows symbolic links.
bool IsFolder(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
// "datos" becomes "datos/". An empty path stays empty, so joining it to a file name leaves the
// bare name.
std::string Slash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// A table as the user names it ("Usuarios", "usuarios.db") to its file's name in the folder.
std::string TableFileName(const std::string& data, const std::string& name) {
    return std::filesystem::path(db::ResolveTableFile(data, name)).filename().string();
}

// An existing folder other than the file system's root; false with the message given.
bool DataFolder(const std::string& data) {
    // Validity is checked before existence, so a path that is both invalid and missing is reported
    // as invalid.
    if (!tablemaint::CarpetaDeDatosValida(data)) {
        std::cerr << "razir tables: la carpeta de datos \"" << data << "\" no es válida\n";
        return false;
    }
    if (!IsFolder(data)) {
        std::cerr << "razir tables: no existe la carpeta de datos \"" << data << "\"\n";
        return false;
    }
    return true;
}

// The dictionary's tables (groups aside) whose files exist in the folder, as the data layer
// finds them: ignoring case.
std::vector<std::string> DictionaryFiles(const std::string& data, const tablemaint::Diccionario& d) {
    std::vector<std::string> out;
    // Only dictionary rows with Calculado "N" and a name count as tables with files. Create and
    // the table-count message use the same filter.
    for (const auto& t : d.tablas)
        if (t.Calculado == "N" && !t.Nombre.empty() && db::TableFileExists(data, tablemaint::NombreArchivo(t)))
            out.push_back(TableFileName(data, tablemaint::NombreArchivo(t)));
    return out;
}

// Opens the engine on the data folder and its dictionary; false (message given) when they are missing.
bool Open(Engine& e, const std::string& data, const std::string& dicFolder) {
    if (!DataFolder(data)) return false;
    // Runs before the engine opens, so leftovers from interrupted rebuilds are gone before any
    // table is read.
    shell::LimpiaRestosDeDatos(data);  // what killed rebuilds left beside the tables
    const std::string tablas = Slash(dicFolder) + kTablasDic, campos = Slash(dicFolder) + kCamposDic;
    e.obj = CreaVlmCtlArch();
    if (!e.obj) {
        std::cerr << "razir tables: sin memoria\n";
        return false;
    }
    // Each path is copied into the engine's fixed buffers, bounded by the buffer's size.
    // Inicializa is called only after all five fields are set.
    tablemaint::CopiaTexto(e.obj->szRutaBD, sizeof e.obj->szRutaBD, Slash(data));
    tablemaint::CopiaTexto(e.obj->szRutaTablas, sizeof e.obj->szRutaTablas, tablas);
    tablemaint::CopiaTexto(e.obj->szRutaCampos, sizeof e.obj->szRutaCampos, campos);
    // The fixed index and master field names the engine is given for every table.
    tablemaint::CopiaTexto(e.obj->szIndiceDetalle, sizeof e.obj->szIndiceDetalle, "NumeroT");
    tablemaint::CopiaTexto(e.obj->szCamposMaestro, sizeof e.obj->szCamposMaestro, "Numero");
    e.obj->Inicializa();
    return true;
}

bool ReadDictionary(const std::string& dicFolder, tablemaint::Diccionario& d) {
    std::string err;
    if (tablemaint::LeeDiccionario(Slash(dicFolder) + kTablasDic, Slash(dicFolder) + kCamposDic, d, &err)) return true;
    std::cerr << "razir tables: " << err << "\n";
    return false;
}

// The first argument not starting with '-' is the data folder. A second such argument, an unknown
// option, or --diccionario with no value after it ends in usage.
int Create(std::vector<std::string> args) {
    std::string data, dic;
    bool reset = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--diccionario" && i + 1 < args.size()) dic = args[++i];
        else if (args[i] == "--reinicializar") reset = true;
        else if (data.empty() && args[i][0] != '-') data = args[i];
        else return std::cerr << kUso, kExitUsage;
    }
    if (data.empty()) return std::cerr << kUso, kExitUsage;
    // Without --diccionario, the dictionary lives in the data folder itself.
    if (dic.empty()) dic = data;
    // The folder is created, with its parents, only when its name is valid and it does not yet
    // exist; DataFolder then checks again.
    if (tablemaint::CarpetaDeDatosValida(data) && !IsFolder(data)) {
        std::error_code ec;
        std::filesystem::create_directories(data, ec);
        if (ec) {
            std::cerr << "razir tables: no se pudo crear la carpeta de datos \"" << data << "\": " << ec.message() << "\n";
            return kExitFailed;
        }
    }
    if (!DataFolder(data)) return kExitFailed;
    const std::string tablas = Slash(dic) + kTablasDic, campos = Slash(dic) + kCamposDic;
    // When either dictionary file is missing, both are written from the built-in dictionary.
    if (!db::TableFileExists(dic, kTablasDic) || !db::TableFileExists(dic, kCamposDic)) {
        std::string err;
        if (!tablemaint::EscribeDiccionario(tablemaint::DiccionarioIncluido(), tablas, campos, &err)) {
            std::cerr << "razir tables: no se pudo escribir el diccionario: " << err << "\n";
            return kExitFailed;
        }
        std::cout << "Diccionario de datos escrito en " << tablas << " y " << campos << "\n";
    }
    tablemaint::Diccionario d;
    if (!ReadDictionary(dic, d)) return kExitFailed;
    const std::vector<std::string> existing = DictionaryFiles(data, d);
    // Without --reinicializar, any existing table stops the run before anything is written.
    if (!reset) {
        if (!existing.empty()) {
            std::cerr << "razir tables: ya existen " << existing.size() << " tablas (la primera, "
                      << existing.front() << "); use --reinicializar para crearlas de nuevo "
                      << "(se respaldan como ~NOMBRE)\n";
            return kExitFailed;
        }
    }
    // The tables to start again, in the dictionary's order.
    std::vector<std::pair<std::string, int>> replace;
    // Same filter as DictionaryFiles, but keeps each table's number for CreaTbl. Without existing
    // tables this is empty and only CreaBD runs.
    for (const auto& t : d.tablas)
        if (t.Calculado == "N" && !t.Nombre.empty() && db::TableFileExists(data, tablemaint::NombreArchivo(t)))
            replace.emplace_back(TableFileName(data, tablemaint::NombreArchivo(t)), t.Numero);
    // Joins the bare file names with ", ", for example "Tiendas.DB, Cajas.DB".
    auto join = [](const std::vector<std::string>& names) {
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : ", ") + std::filesystem::path(n).filename().string();
        return out;
    };
    // Every table must be free before the first is touched. broke: with one table held by
    // another program the run stopped half way, after emptying and backing up the tables
    // before it, and did not say which.
    std::vector<std::string> held;
    for (const auto& [name, numero] : replace)
        if (tablemaint::ArchivoOcupado(Slash(data) + name)) held.push_back(name);
    if (!held.empty()) {
        std::cerr << "razir tables: no se reinicializó ninguna tabla: otro programa está usando " << join(held) << "\n";
        return kExitFailed;
    }
    // Write permission on the folder matters only when tables are to be replaced.
    if (!replace.empty() && ::access(data.c_str(), W_OK) != 0) {
        std::cerr << "razir tables: no se reinicializó ninguna tabla: no hay permiso para escribir en " << data << "\n";
        return kExitFailed;
    }
    Engine e;
    if (!Open(e, data, dic)) return kExitFailed;
    // The user chose to start the existing tables again: each is backed up by CreaTbl first
    // (CreaBD itself leaves existing tables alone). A table taken by another program since
    // the check above stops the run, saying which tables were started again and which not.
    for (std::size_t k = 0; k < replace.size(); ++k) {
        const auto& [name, numero] = replace[k];
        // CreaTbl returns 0 on success.
        if (e.obj->CreaTbl(name.c_str(), numero) == 0) continue;
        std::cerr << "razir tables: No se pudo crear \"" << name << "\": " << e.obj->UltimoError() << "\n";
        std::vector<std::string> done, left;
        // Splits the list at the failing table. With five tables and a failure at k = 2, the first
        // two count as done, and the failing one plus the two after it as left.
        for (std::size_t j = 0; j < replace.size(); ++j) (j < k ? done : left).push_back(replace[j].first);
        std::cerr << "razir tables: se reinicializaron " << done.size() << " tablas (respaldadas como ~NOMBRE)"
                  << (done.empty() ? "" : ": " + join(done)) << "; no se reinicializaron " << left.size() << ": "
                  << join(left) << "\n";
        return kExitFailed;
    }
    // AsociaTabla(true) is called before CreaBD, which then creates the tables that are absent.
    e.obj->AsociaTabla(true);
    int r = e.obj->CreaBD();
    if (r != 0) {
        std::cerr << "razir tables: " << e.obj->UltimoError() << "\n";
        return kExitFailed;
    }
    int n = 0;
    // Counts the dictionary's tables, not what CreaBD actually wrote.
    for (const auto& t : d.tablas) n += t.Calculado == "N" && !t.Nombre.empty();
    std::cout << "Se crearon " << n << " tablas en " << data << "\n";
    if (!existing.empty())
        std::cout << existing.size() << " tablas existentes se respaldaron como ~NOMBRE antes de crearlas de nuevo\n";
    return kExitDone;
}

// Every "*.db" file of the folder but backups ("~") and the engine's own tables ("VLM").
std::vector<std::string> TableFiles(const std::string& data) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        std::string upper = name;
        for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        // The ".DB" suffix and the "VLM" prefix are matched in upper case; the '~' check uses the
        // name as it is. A file named only ".db" is too short to count.
        if (entry.is_regular_file() && upper.size() > 3 && upper.substr(upper.size() - 3) == ".DB" &&
            name[0] != '~' && upper.rfind("VLM", 0) != 0)
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

int Verify(const std::vector<std::string>& args, bool progreso) {
    if (args.empty()) return std::cerr << kUso, kExitUsage;
    const std::string data = args[0];
    Engine e;
    // The data folder also serves as the dictionary folder.
    if (!Open(e, data, data)) return kExitFailed;
    std::vector<std::string> names;
    // Table names given by the user are resolved to their file names; with none given, the
    // dictionary or the folder supplies them.
    for (auto it = args.begin() + 1; it != args.end(); ++it) names.push_back(TableFileName(data, *it));
    if (names.empty()) {
        tablemaint::Diccionario d;
        if (db::TableFileExists(data, kTablasDic)) {
            if (!ReadDictionary(data, d)) return kExitFailed;
            names = DictionaryFiles(data, d);
        } else {
            names = TableFiles(data);  // a folder without a dictionary: every table file
        }
        // Nothing checked is no verdict: success would tell the user the tables are sound.
        if (names.empty()) {
            std::cerr << "razir tables: no hay tablas que verificar en " << data << "\n";
            return kExitFailed;
        }
    }
    // One error table in the private folder is reused for every table. Its findings are read right
    // after each VerificaTbl call.
    const std::string errTable = shell::RutaPrivada("VLMVERIF.DB");
    int worst = kExitDone;
    Progreso linea(progreso);
    std::size_t done = 0;
    for (const auto& name : names) {
        linea.Linea("razir tables: verificando " + name + " (" + std::to_string(++done) + " de " + std::to_string(names.size()) + ")");
        int r = e.obj->VerificaTbl(name.c_str(), errTable.c_str(), "");
        linea.Fin();
        // Result 6 is reported as a missing table and -1 as a failed check. Any other value is the
        // error level, and only 0 keeps the run successful.
        if (r == 6) {
            std::cout << name << ": no existe\n";
            worst = kExitFailed;
            continue;
        }
        if (r == -1) {
            std::cout << name << ": no se pudo verificar: " << e.obj->UltimoError() << "\n";
            worst = kExitFailed;
            continue;
        }
        std::cout << name << ": nivel de error " << r << (r == 0 ? " (sin errores)" : "") << "\n";
        if (r != 0) worst = kExitFailed;
        // The findings are in the error table; list them.
        for (const auto& line : tablemaint::LeeTablaErrores(errTable))
            std::cout << "  código " << line.codigo << " (nivel " << line.nivel << "): " << line.mensaje << "\n";
    }
    // Failed when any table failed, even though the later tables were still checked.
    return worst;
}

int Rebuild(const std::vector<std::string>& args, bool progreso) {
    if (args.size() != 2) return std::cerr << kUso, kExitUsage;
    // The folder gets a trailing slash, so the backup and side-table paths below can be joined by
    // plain concatenation.
    const std::string data = Slash(args[0]);
    Engine e;
    if (!Open(e, data, data)) return kExitFailed;
    const std::string name = TableFileName(data, args[1]);
    const std::string err = shell::RutaPrivada("VLMVERIF.DB");
    // The engine never overwrites these: it numbers the backup and names the side tables
    // after the table (the names it used come back in the summary).
    const std::string backup = data + "~" + name, problem = data + "VLMPRBLM.DB", keys = data + "VLMKEYVL.DB";
    Progreso linea(progreso);
    linea.Linea("razir tables: recuperando " + name);
    int r = e.obj->RecuperaTbl(name.c_str(), err.c_str(), backup.c_str(), problem.c_str(), keys.c_str(), "");
    linea.Fin();
    // The summary is read after RecuperaTbl and gives the names the engine actually used.
    auto s = e.obj->UltimaRecuperacion();
    switch (r) {
    case 0:
        std::cout << name << ": recuperada, " << s.filasGuardadas << " registros conservados; respaldo en "
                  << s.respaldo << "\n";
        return kExitDone;
    // Recovered, but rows were set aside, so the exit status is a failure that a script can
    // notice.
    case tablemaint::kRecuperadaConApartados:
        std::cout << name << ": recuperada, " << s.filasGuardadas << " registros conservados; "
                  << s.problemas << " datos ilegibles apartados en " << s.tablaProblemas << " y " << s.violaciones
                  << " registros con llave repetida en " << s.tablaViolaciones << "; respaldo en " << s.respaldo
                  << "\n";
        return kExitFailed;
    // Result 6 means the table does not exist, as in Verify.
    case 6: std::cerr << "razir tables: no existe la tabla " << name << "\n"; return kExitFailed;
    default:
        std::cerr << "razir tables: no se pudo recuperar " << name << " (resultado " << r << "): "
                  << e.obj->UltimoError() << "\n";
        return kExitFailed;
    }
}

int Reindex(const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) return std::cerr << kUso, kExitUsage;
    const std::string data = args[0], name = args[1];
    Engine e;
    if (!Open(e, data, data)) return kExitFailed;
    std::vector<std::string> indexes;
    // A named index is regenerated alone. Otherwise every index the dictionary declares for the
    // table is regenerated.
    if (args.size() == 3) {
        indexes.push_back(args[2]);
    } else {
        tablemaint::Diccionario d;
        if (!ReadDictionary(data, d)) return kExitFailed;
        for (const auto& t : d.tablas)
            if (db::SameName(tablemaint::NombreArchivo(t), name) || db::SameName(t.Nombre, db::TableStem(name)))
                for (const auto* c : d.Registros(t.Numero, "I")) indexes.push_back(c->Nombre);
        if (indexes.empty()) {
            std::cerr << "razir tables: el diccionario no declara índices de " << name << "\n";
            return kExitFailed;
        }
    }
    int worst = kExitDone;
    for (const auto& idx : indexes) {
        // Each index is tried even after an earlier one fails; kOcupadoIdx adds the note that
        // another program holds the file.
        int r = e.obj->RegeneraIdx(name.c_str(), idx.c_str());
        if (r == 0) {
            std::cout << name << ": índice " << idx << " regenerado\n";
        } else {
            std::cerr << "razir tables: no se pudo regenerar el índice " << idx << " de " << name
                      << (r == tablemaint::kOcupadoIdx ? " (el archivo está ocupado por otro programa)" : "")
                      << ": " << e.obj->UltimoError() << "\n";
            worst = kExitFailed;
        }
    }
    return worst;
}

// One engine setting: its entry name and the engine methods that read it into, or write it from, a
// character buffer.
struct Setting {
    const char* entrada;
    int (VlmCtlArch::*get)(char*);
    int (VlmCtlArch::*set)(char*);
};
// The order here is the order in which settings are printed.
constexpr Setting kSettings[] = {
    {"LOCAL SHARE", &VlmCtlArch::GetLocalShare, &VlmCtlArch::SetLocalShare},
    {"NET DIR", &VlmCtlArch::GetNetDir, &VlmCtlArch::SetNetDir},
    {"LANGDRIVER", &VlmCtlArch::GetLangDriver, &VlmCtlArch::SetLangDriver},
    {"LEVEL", &VlmCtlArch::GetLevel, &VlmCtlArch::SetLevel},
};

// LOCAL SHARE needs "TRUE" or "FALSE" in upper case, and LEVEL a single digit from 4 to 7. NET DIR
// must be empty or an existing folder. LANGDRIVER must exactly match a name in the engine's driver
// list.
bool ValidSetting(VlmCtlArch& e, const std::string& entry, const std::string& value) {
    if (entry == "LOCAL SHARE") return value == "TRUE" || value == "FALSE";
    if (entry == "LEVEL") return value.size() == 1 && value[0] >= '4' && value[0] <= '7';
    if (entry == "NET DIR") return value.empty() || IsFolder(value);
    tablemaint::ListaLD list;
    e.GetListaLD(&list);
    for (const auto& ld : list)
        if (ld.nombre == value) return true;
    return false;
}

int Settings(const std::vector<std::string>& args) {
    if (args.size() > 2) return std::cerr << kUso, kExitUsage;
    // The deleter is DestruyeVlmCtlArch, so the engine is released on every return.
    std::unique_ptr<VlmCtlArch, int (*)(VlmCtlArch*)> e(CreaVlmCtlArch(), DestruyeVlmCtlArch);
    if (!e) return kExitFailed;
    if (args.empty()) {
        std::cout << "Archivo: " << tablemaint::RutaConfiguracion() << "\n";
        for (const auto& s : kSettings) {
            // Zeroed, so the printed value ends at the first NUL even when the getter writes
            // nothing.
            char buf[260] = {};
            ((*e).*s.get)(buf);
            std::cout << s.entrada << "=" << buf << "\n";
        }
        tablemaint::ListaLD list;
        e->GetListaLD(&list);
        std::cout << "Controladores de idioma:\n";
        for (const auto& ld : list) std::cout << "  " << ld.nombre << "\t" << ld.descripcion << "\n";
        return kExitDone;
    }
    std::string entry = args[0];
    // Only the entry name is upper-cased, so "level" matches LEVEL but "true" is not accepted for
    // LOCAL SHARE.
    for (auto& c : entry) c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& s : kSettings) {
        if (entry != s.entrada) continue;
        char buf[260] = {};
        if (args.size() == 1) {
            ((*e).*s.get)(buf);
            std::cout << buf << "\n";
            return kExitDone;
        }
        if (!ValidSetting(*e, entry, args[1])) {
            std::cerr << "razir tables: valor no válido para " << entry << ": \"" << args[1] << "\"\n";
            return kExitFailed;
        }
        tablemaint::CopiaTexto(buf, sizeof buf, args[1]);
        // The setter returns zero when the write fails.
        if (!((*e).*s.set)(buf)) {
            std::cerr << "razir tables: no se pudo escribir " << entry << " en " << tablemaint::RutaConfiguracion()
                      << " (el disco está lleno o no hay permiso de escritura); el archivo quedó como estaba\n";
            return kExitFailed;
        }
        std::cout << entry << "=" << args[1] << "\n"
                  << "Los programas que usan las tablas deben reiniciarse para que el cambio tome efecto\n";
        return kExitDone;
    }
    std::cerr << "razir tables: entrada desconocida \"" << args[0]
              << "\"; las entradas son LOCAL SHARE, NET DIR, LANGDRIVER y LEVEL\n";
    // An unknown entry name is bad usage, not a failed write.
    return kExitUsage;
}

}  // namespace

// Dispatches on the first argument; the rest go to the subcommand.
int RunTables(const std::vector<std::string>& args) {
    if (args.empty()) return std::cerr << kUso, kExitUsage;
    std::vector<std::string> rest(args.begin() + 1, args.end());
    const std::string& sub = args[0];
    if (sub == "--help" || sub == "-h") return std::cout << kUso, kExitDone;
    if (sub == "create") return Create(rest);
    if (sub == "verify" || sub == "rebuild") {
        // Long work: a progress line on standard error when asked for or on a terminal.
        const auto asked = std::remove(rest.begin(), rest.end(), std::string("--progreso"));
        const bool progreso = asked != rest.end();
        rest.erase(asked, rest.end());
        return sub == "verify" ? Verify(rest, progreso) : Rebuild(rest, progreso);
    }
    if (sub == "reindex") return Reindex(rest);
    if (sub == "importar" || sub == "exportar") return RunCatalogs(sub, rest);
    if (sub == "settings") return Settings(rest);
    std::cerr << "razir tables: orden desconocida \"" << sub << "\"\n" << kUso;
    return kExitUsage;
}

}  // namespace razir
