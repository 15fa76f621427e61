// `razir instalar CARPETA --empresa NOMBRE --tienda CLAVE`: a new, empty installation for a
// chain's own data: razir.ini from the defaults (the company and the station's store given,
// the working day always today, the ports at the system's devices), the data folder "datos"
// with every table of the data dictionary created empty, and the shipped layouts and formats.
// Not here: filling the tables (razir tables importar), the demo's installation (cmd_demo.cpp).
#include <cctype>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "host/razir/commands.h"
#include "host/razir/installation_files.h"
#include "host/razir/options.h"
#include "host/velmor/installation.h"

namespace razir {
namespace {

namespace fs = std::filesystem;

const char kUso[] =
    "Uso: razir instalar CARPETA --empresa NOMBRE --tienda CLAVE [--caja CLAVE] [--usuario CLAVE]\n"
    "Escribe en CARPETA (que puede no existir) una instalación nueva y vacía: razir.ini con la\n"
    "empresa y la tienda de esta estación, la carpeta de datos datos/ con todas las tablas\n"
    "vacías, y los reportes y formatos. No escribe sobre una instalación que ya exista.\n"
    "Después: razir tables importar para los catálogos (docs/data-files.md).\n";

// A store, register or user key as the tables hold it: letters and digits, up to `largo`.
void CheckKey(const std::string& opcion, const std::string& valor, size_t largo) {
    bool ok = !valor.empty() && valor.size() <= largo;
    for (unsigned char c : valor) ok = ok && std::isalnum(c);
    if (!ok)
        throw std::invalid_argument("Clave no válida para " + opcion + ": \"" + valor + "\" (letras y dígitos, hasta " +
                                    std::to_string(largo) + ")");
}

}  // namespace

int RunInstalar(const std::vector<std::string>& args) {
    fs::path dir;
    std::string empresa, tienda, caja, usuario;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            if (a == "--help" || a == "-h") { std::cout << kUso; return kExitDone; }
            else if (a == "--empresa") empresa = ValorDeOpcion(args, i);
            else if (a == "--tienda") tienda = ValorDeOpcion(args, i);
            else if (a == "--caja") caja = ValorDeOpcion(args, i);
            else if (a == "--usuario") usuario = ValorDeOpcion(args, i);
            else if (!a.empty() && a[0] != '-' && dir.empty()) dir = a;
            else throw std::invalid_argument("Argumento desconocido: \"" + a + "\"");
        }
        if (dir.empty()) throw std::invalid_argument("Falta la carpeta de la instalación");
        if (empresa.empty()) throw std::invalid_argument("Falta --empresa (el nombre de la empresa)");
        if (tienda.empty()) throw std::invalid_argument("Falta --tienda (la clave de la tienda de esta estación)");
        CheckKey("--tienda", tienda, 2);
        if (!caja.empty()) CheckKey("--caja", caja, 2);
        if (!usuario.empty()) CheckKey("--usuario", usuario, 3);
    } catch (const std::invalid_argument& e) {
        std::cerr << "razir instalar: " << e.what() << "\n" << kUso;
        return kExitUsage;
    }
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        std::cerr << "razir instalar: " << dir.string() << " existe y no es una carpeta\n";
        return kExitFailed;
    }
    if (const auto parts = InstallationParts(dir); !parts.empty()) {
        std::cerr << "razir instalar: la carpeta " << dir.string() << " ya contiene una instalación ("
                  << JoinParts(parts) << "); no se cambió nada\n";
        return kExitFailed;
    }
    const fs::path datos = dir / "datos";
    fs::create_directories(datos, ec);
    if (ec) {
        std::cerr << "razir instalar: no se pudo crear " << datos.string() << ": " << ec.message() << "\n";
        return kExitFailed;
    }
    if (!InstallShipped(dir, "razir instalar")) return kExitFailed;
    // The tables before razir.ini: a folder whose tables could not be made holds no
    // configuration that would pass it for a finished installation.
    if (RunTables({"create", datos.string()}) != kExitDone) return kExitFailed;
    velmor::Installation inst = velmor::Installation::Defaults(dir.string());
    inst.Config.NomEmpresa = empresa;
    inst.Config.TiendaActual = tienda;
    inst.Config.CajaActual = caja;
    inst.Config.UsuarioActual = usuario;
    inst.FechaTrabajoHoy = true;
    inst.Save();
    std::cout << "Instalación nueva en " << dir.string() << "\n"
              << "  configuración: " << inst.ConfigFile << " (claves en docs/configuration.md)\n"
              << "  Úsela con: RAZIR_HOME=" << fs::absolute(dir).lexically_normal().string() << " razir <orden>\n";
    return kExitDone;
}

}  // namespace razir
