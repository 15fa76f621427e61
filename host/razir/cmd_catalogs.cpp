// razir tables importar|exportar: catalogues (stores, registers, users, products, payment
// types...) in from and out to .csv and .xlsx files, on the installation's data (a data folder
// or the central database, as razir.ini's alias RazirWin10 says) or on the one given.
// Not here: the checks and the merge (tablemaint/engine/catalog_io.h).
#include <iostream>
#include <stdexcept>

#include "host/razir/commands.h"
#include "host/razir/installation_files.h"
#include "host/razir/options.h"
#include "host/velmor/session.h"
#include "tablemaint/engine/catalog_io.h"

namespace razir {
namespace {

// Printed to stdout for --help, and to stderr after each argument error.
constexpr const char* kUso =
    "Uso: razir tables importar TABLA ARCHIVO.csv|.xlsx [--datos CARPETA|CONEXIÓN]\n"
    "                           [--solo-buenas RECHAZADAS.csv]\n"
    "     razir tables exportar TABLA ARCHIVO.csv|.xlsx [--datos CARPETA|CONEXIÓN]\n"
    "La primera fila del archivo nombra los campos (docs/data-files.md). Con una fila mala no se\n"
    "escribe nada; con --solo-buenas se importan las buenas y las malas quedan, con su motivo,\n"
    "en RECHAZADAS.csv. Las claves que existen se actualizan y las nuevas se agregan.\n"
    "Sin --datos, los datos de la instalación (RAZIR_HOME).\n";

}  // namespace

// The export path runs only when orden is "exportar"; the rest of the body imports. Every argument
// error is reported with the usage text and kExitUsage before any data is touched.
int RunCatalogs(const std::string& orden, const std::vector<std::string>& args) {
    std::vector<std::string> pos;
    std::string datos, rechazadas;
    bool soloBuenas = false;
    try {
        // Options and the two positionals may come in any order, and --help anywhere wins over
        // everything else.
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--help" || a == "-h") return std::cout << kUso, kExitDone;
            if (a == "--datos") datos = ValorDeOpcion(args, i);
            else if (a == "--solo-buenas" && orden == "importar") soloBuenas = true, rechazadas = ValorDeOpcion(args, i);
            else if (!a.empty() && a[0] == '-') throw std::invalid_argument("Opción desconocida: \"" + a + "\"");
            else pos.push_back(a);
        }
        // Exactly two positionals are required, the table and then the file.
        if (pos.size() != 2) throw std::invalid_argument("Faltan la tabla y el archivo");
    } catch (const std::invalid_argument& e) {
        std::cerr << "razir tables " << orden << ": " << e.what() << "\n" << kUso;
        return kExitUsage;
    }
    // With --datos the installation gives only its regional settings, when there is one.
    velmor::Installation inst = datos.empty() ? RequiredInstallation()
                                              : velmor::Installation::Load(velmor::FindInstallationFolder());
    // The installation's own data is named by the alias "RazirWin10", and catalog_io is left to
    // resolve it as a folder or the central database. The session is opened only on this path.
    if (datos.empty()) {
        velmor::OpenSession(inst);
        datos = "RazirWin10";
    }
    const std::string& tabla = pos[0];
    const std::string& archivo = pos[1];
    if (orden == "exportar") {
        // n is the count of rows written, and it is printed as is.
        const long n = tablemaint::ExportaCatalogo(datos, tabla, archivo, inst.Regional);
        std::cout << "Se exportaron " << n << " filas de " << tabla << " a " << archivo << "\n";
        return kExitDone;
    }
    const tablemaint::Importacion r = tablemaint::ImportaCatalogo(datos, tabla, archivo, soloBuenas, inst.Regional);
    // Every rejected row is reported with its line in the file, whether or not --solo-buenas was
    // given.
    for (const auto& f : r.rechazadas) std::cerr << archivo << ", línea " << f.linea << ": " << f.motivo << "\n";
    // The rejects file is written only with --solo-buenas, so rechazadas always holds a path here.
    if (!r.rechazadas.empty() && soloBuenas) tablemaint::EscribeRechazadas(archivo, rechazadas, r.rechazadas, inst.Regional);
    // Nothing was written either because the file had no rows or because bad rows stopped the
    // whole import. The message below tells the two cases apart by whether any rows were rejected.
    if (!r.escrita) {
        std::cerr << "razir tables importar: no se cambió " << tabla << ": "
                  << (r.rechazadas.empty() ? "ninguna fila que importar"
                                           : std::to_string(r.rechazadas.size()) + " filas con errores") << "\n";
        return kExitFailed;
    }
    std::cout << "Se importaron " << (r.nuevas + r.actualizadas) << " filas a " << tabla << ": " << r.nuevas
              << " nuevas, " << r.actualizadas << " actualizadas";
    if (!r.rechazadas.empty()) std::cout << "; " << r.rechazadas.size() << " rechazadas en " << rechazadas;
    std::cout << "\n";
    // A partial import with --solo-buenas still exits kExitFailed although the table changed, so
    // callers can see that some rows were left out.
    return r.rechazadas.empty() ? kExitDone : kExitFailed;
}

}  // namespace razir
