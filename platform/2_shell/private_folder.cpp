// The process's private temporary folder (mkdtemp, 0700, removed at exit), exclusive creation
// of the files in it, and the removal of dead processes' leftovers in the temporary folder.
#include "platform/2_shell/private_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "platform/1_text/system_reason.h"
#include "platform/2_shell/folders.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefijo = "razir-";

struct Carpeta {
    std::string ruta;
    pid_t dueno = 0;
};

Carpeta& Propia() {
    static Carpeta c;
    return c;
}

void BorraAlSalir() {
    const Carpeta& c = Propia();
    // A forked child that exits must not take its parent's files with it.
    if (c.ruta.empty() || c.dueno != ::getpid()) return;
    std::error_code ec;
    fs::remove_all(c.ruta, ec);
}

// "1234" -> 1234; anything else (empty, letters, too long) -> -1.
long Numero(std::string_view s) {
    if (s.empty() || s.size() > 9) return -1;
    long n = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The process id a leftover's name carries, or -1 when the name is none of ours.
long PidDelResto(std::string_view nombre, bool carpeta) {
    auto sin = [&](std::string_view inicio) { return nombre.substr(inicio.size()); };
    if (carpeta) {
        // "razir-<pid>-XXXXXX" (a private folder), "razir-preview-<pid>" (an older preview).
        if (nombre.starts_with("razir-preview-")) return Numero(sin("razir-preview-"));
        if (!nombre.starts_with(kPrefijo)) return -1;
        const std::string_view resto = sin(kPrefijo);
        const size_t guion = resto.find('-');
        if (guion == std::string_view::npos || resto.size() - guion - 1 != 6) return -1;
        return Numero(resto.substr(0, guion));
    }
    if (nombre.starts_with("razir-print-") && nombre.ends_with(".pdf")) {
        std::string_view resto = sin("razir-print-");
        resto.remove_suffix(4);
        const size_t guion = resto.find('-');
        if (guion == std::string_view::npos || Numero(resto.substr(guion + 1)) < 0) return -1;
        return Numero(resto.substr(0, guion));
    }
    // The built-in note formats written out for `razir note`.
    if (nombre.starts_with("razir_Ticket40") || nombre.starts_with("razir_Nota80")) {
        const size_t raya = nombre.rfind('_');
        return raya > 5 ? Numero(nombre.substr(raya + 1)) : -1;
    }
    // A report's PDF: "<entry point>-<pid>.pdf", entry points being "R" and letters.
    if (nombre.size() > 6 && nombre[0] == 'R' && nombre.ends_with(".pdf")) {
        std::string_view resto = nombre.substr(0, nombre.size() - 4);
        const size_t guion = resto.rfind('-');
        if (guion == std::string_view::npos) return -1;
        for (char c : resto.substr(0, guion))
            if (!std::isalnum(static_cast<unsigned char>(c))) return -1;
        return Numero(resto.substr(guion + 1));
    }
    return -1;
}

}  // namespace

const std::string& CarpetaPrivada() {
    static std::mutex m;
    std::lock_guard lock(m);
    Carpeta& c = Propia();
    if (!c.ruta.empty()) return c.ruta;
    std::string plantilla = TempFolder() + std::string(kPrefijo) + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(plantilla.data()))
        throw std::runtime_error("No se pudo crear la carpeta temporal en " + TempFolder() + ": " +
                                 text::MotivoSistema(errno));
    c.ruta = plantilla + "/";
    c.dueno = ::getpid();
    static const bool registrado = std::atexit(BorraAlSalir) == 0;
    (void)registrado;
    return c.ruta;
}

std::string RutaPrivada(std::string_view nombre) { return CarpetaPrivada() + std::string(nombre); }

int CreaArchivoPrivado(const std::string& ruta) {
    return ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

int CreaArchivoTemporal(std::string_view prefijo, std::string_view sufijo, std::string& ruta) {
    std::string plantilla = CarpetaPrivada() + std::string(prefijo) + "XXXXXX" + std::string(sufijo);
    // mkstemps opens with O_EXCL and mode 0600.
    const int fd = ::mkstemps(plantilla.data(), static_cast<int>(sufijo.size()));
    if (fd < 0)
        throw std::runtime_error("No es posible crear un archivo temporal en " + CarpetaPrivada() + ": " +
                                 text::MotivoSistema(errno));
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ruta = plantilla;
    return fd;
}

bool ProcesoVivo(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

int LimpiaRestosTemporales() {
    const std::string carpeta = TempFolder();
    DIR* d = ::opendir(carpeta.c_str());
    if (!d) return 0;
    int quitados = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string nombre = e->d_name;
        if (!nombre.starts_with("razir") && !nombre.starts_with("R")) continue;
        const std::string ruta = carpeta + nombre;
        struct stat st {};
        // lstat: a link is never followed, and another user's entry is never ours to remove.
        if (::lstat(ruta.c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;
        const bool esCarpeta = S_ISDIR(st.st_mode);
        if (!esCarpeta && !S_ISREG(st.st_mode)) continue;
        const long pid = PidDelResto(nombre, esCarpeta);
        if (pid <= 0 || pid == ::getpid() || ProcesoVivo(pid)) continue;
        std::error_code ec;
        if (esCarpeta ? fs::remove_all(ruta, ec) > 0 : fs::remove(ruta, ec)) ++quitados;
    }
    ::closedir(d);
    return quitados;
}

namespace {

// The process id in ".NAME.<pid>.<n>.tmp" or "NAME.<pid>.vlmnuevo", each with or without
// SQLite's "-journal" (a writer killed inside its transaction leaves one); 0 for
// "NAME.vlmnuevo" (no id: earlier versions); -1 for any other name.
long PidDeDatos(std::string_view nombre) {
    constexpr std::string_view kDiario = "-journal";
    if (nombre.ends_with(kDiario)) nombre.remove_suffix(kDiario.size());
    if (nombre.starts_with(".") && nombre.ends_with(".tmp")) {
        std::string_view resto = nombre.substr(0, nombre.size() - 4);
        const size_t b = resto.rfind('.');
        if (b == std::string_view::npos || Numero(resto.substr(b + 1)) < 0) return -1;
        resto = resto.substr(0, b);
        const size_t a = resto.rfind('.');
        return a == std::string_view::npos || a == 0 ? -1 : Numero(resto.substr(a + 1));
    }
    constexpr std::string_view kNuevo = ".vlmnuevo";
    if (!nombre.ends_with(kNuevo) || nombre.size() == kNuevo.size()) return -1;
    const std::string_view resto = nombre.substr(0, nombre.size() - kNuevo.size());
    const size_t a = resto.rfind('.');
    const long pid = a == std::string_view::npos ? -1 : Numero(resto.substr(a + 1));
    return pid > 0 ? pid : 0;
}

}  // namespace

int LimpiaRestosDeDatos(const std::string& carpeta) {
    DIR* d = ::opendir(carpeta.c_str());
    if (!d) return 0;
    const std::string dir = IncludeTrailingPathDelimiter(carpeta);
    const time_t limite = ::time(nullptr) - kMinutosSinCambio * 60;
    int quitados = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string nombre = e->d_name;
        const long pid = PidDeDatos(nombre);
        if (pid < 0 || pid == ::getpid() || (pid > 0 && ProcesoVivo(pid))) continue;
        struct stat st {};
        const std::string ruta = dir + nombre;
        if (::lstat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
        if (st.st_mtime > limite) continue;
        if (::unlink(ruta.c_str()) == 0) ++quitados;
    }
    ::closedir(d);
    return quitados;
}

}  // namespace shell
