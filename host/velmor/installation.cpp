// razir.ini to Installation and back. Every key of the configuration object stands once in
// kKeys below, with its section and range, so reading, writing and the documentation agree.
// Values in the file are locale-neutral ("." decimals, dates "dd/mm/yyyy" or ISO) so that
// the [Regional] section cannot change how the rest of the file reads.
#include "host/velmor/installation.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "host/velmor/help.h"
#include "platform/2_shell/atomic_file.h"
#include "platform/2_shell/log.h"
#include "platform/2_shell/folders.h"
#include "platform/1_text/fold.h"
#include "platform/1_text/format.h"
#include "platform/1_text/trim.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

// Turns razir.ini text into an Installation and back. Load starts from Defaults, reads the whole
// file and hands it to Parse, which walks IniFile's sections: sections named in kKeys go field by
// field into Config through ReadKnownKey, the other known sections are read by ReadSection's own
// branches, and unknown ones are kept in OtherSections with a warning. Folder values are made
// absolute against Folder on reading, and ToText turns them back into relative ones through
// Relative. MakeCurrent publishes one Installation through the file-level pointer and the text,
// help and log layers, and Save writes ToText atomically.
constexpr const char* kConfigName = "razir.ini";
// Defaults always seeds this alias, and NetFolder falls back to its folder when NetFileDir is
// empty.
constexpr const char* kMainAlias = "RazirWin10";

using Member = std::variant<std::string TRazirConfig::*, bool TRazirConfig::*,
                            std::uint8_t TRazirConfig::*, std::int16_t TRazirConfig::*,
                            std::int32_t TRazirConfig::*, double TRazirConfig::*>;

// One configuration key: the member's type inside the variant decides how the value is parsed in
// ReadKnownKey and formatted in ToText.
struct KeyDef {
    const char* section;
    const char* key;
    Member member;
    // Read only for numeric members; strings and bools never reach Number, so they keep the zero
    // defaults.
    double lo = 0, hi = 0;  // range of numbers
};

// ToText writes the keys in this order. Once a section appears here, IsKeySection treats it as
// wholly owned by this table, so a key of that section missing from the table (other than Sesion's
// FechaTrabajo) makes parsing throw.
const KeyDef kKeys[] = {
    {"Empresa", "NomEmpresa", &TRazirConfig::NomEmpresa},
    {"Empresa", "DirEmpresa", &TRazirConfig::DirEmpresa},
    {"Empresa", "PobEmpresa", &TRazirConfig::PobEmpresa},
    {"Empresa", "CPEmpresa", &TRazirConfig::CPEmpresa},
    {"Empresa", "RFCEmpresa", &TRazirConfig::RFCEmpresa},
    {"Sesion", "TiendaActual", &TRazirConfig::TiendaActual},
    {"Sesion", "CajaActual", &TRazirConfig::CajaActual},
    {"Sesion", "UsuarioActual", &TRazirConfig::UsuarioActual},
    {"Sesion", "AccesoTotal", &TRazirConfig::AccesoTotal},
    {"Opciones", "ArchivosPorTienda", &TRazirConfig::ArchivosPorTienda},
    {"Opciones", "PreciosConImpuestos", &TRazirConfig::PreciosConImpuestos},
    {"Opciones", "ModuloClientes", &TRazirConfig::ModuloClientes, 0, 255},
    {"Opciones", "DecCantidad", &TRazirConfig::DecCantidad, 0, 6},
    {"Opciones", "OpcionImpresion", &TRazirConfig::OpcionImpresion, INT32_MIN, INT32_MAX},
    {"Impuestos", "NomImpuesto1", &TRazirConfig::NomImpuesto1},
    {"Impuestos", "NomImpuesto2", &TRazirConfig::NomImpuesto2},
    {"Impuestos", "NomImpuesto3", &TRazirConfig::NomImpuesto3},
    {"Impuestos", "NomImpuesto4", &TRazirConfig::NomImpuesto4},
    {"Impuestos", "PorcImpuesto1", &TRazirConfig::PorcImpuesto1, 0, 1000},
    {"Impuestos", "PorcImpuesto2", &TRazirConfig::PorcImpuesto2, 0, 1000},
    {"Impuestos", "PorcImpuesto3", &TRazirConfig::PorcImpuesto3, 0, 1000},
    {"Impuestos", "PorcImpuesto4", &TRazirConfig::PorcImpuesto4, 0, 1000},
    {"Movimientos", "TipoMovCompras", &TRazirConfig::TipoMovCompras, 0, 32767},
    {"Movimientos", "TipoMovVentas", &TRazirConfig::TipoMovVentas, 0, 32767},
    {"Movimientos", "TipoMovDevCompras", &TRazirConfig::TipoMovDevCompras, 0, 32767},
    {"Movimientos", "TipoMovDevVentas", &TRazirConfig::TipoMovDevVentas, 0, 32767},
    {"Movimientos", "TipoMovEntrada", &TRazirConfig::TipoMovEntrada, 0, 32767},
    {"Movimientos", "TipoMovSalida", &TRazirConfig::TipoMovSalida, 0, 32767},
    {"Movimientos", "TipoMovAjustes", &TRazirConfig::TipoMovAjustes, 0, 32767},
    {"Movimientos", "TipoMovPerdidas", &TRazirConfig::TipoMovPerdidas, 0, 32767},
};

// Sections read by code of their own rather than through kKeys.
constexpr const char* kSesion = "Sesion";
constexpr const char* kAlias = "Alias";
constexpr const char* kCarpetas = "Carpetas";
constexpr const char* kPuertos = "Puertos";
constexpr const char* kImpresora = "Impresora";
constexpr const char* kRegional = "Regional";
// Compared after UpperCase, so "cp850" in the file is accepted and stored as "CP850".
constexpr const char* kCodePages[] = {"CP437", "CP850", "CP858", "CP1252"};
// Used in both directions: reading matches the name ignoring case, and ToText writes the name
// whose value equals DirectDestination.
constexpr std::pair<const char*, Installation::DirectTo> kDirectDestinations[] = {
    {"archivo", Installation::DirectTo::File},
    {"predeterminada", Installation::DirectTo::DefaultPrinter},
    {"impresora", Installation::DirectTo::Printer}};

// The file's own number and date conventions, independent of [Regional].
const text::FormatSettings& FileSettings() {
    // Built once from the default constructor and never linked to Installation::Regional, so the
    // order of sections in the file cannot change how numbers and dates parse.
    static const text::FormatSettings s;
    return s;
}

// Carries file, section and entry together so that every conversion error can name the file, line,
// key, value and section.
struct Reader {
    std::string_view file;
    const IniSection& section;
    const IniEntry& entry;

    // Marked noreturn, so Bool and Date can end on a call to Bad without a return statement.
    [[noreturn]] void Bad(std::string_view why) const {
        throw ConfigError("Error en \"" + std::string(file) + "\", línea " +
                          std::to_string(entry.line) + ": el valor \"" + entry.value +
                          "\" de la clave " + entry.key + " en [" + section.name +
                          "] no es válido: " + std::string(why));
    }

    bool Bool() const {
        const std::string v = text::FoldCase(entry.value);
        // FoldCase comes first, so "Sí", "SI", "si" and "True" are all accepted.
        if (v == "sí" || v == "si" || v == "1" || v == "true") return true;
        if (v == "no" || v == "0" || v == "false") return false;
        Bad("se espera Sí o No (también 1/0, true/false)");
    }

    // Example: DecCantidad=2.5 with the range 0 to 6 parses, but floor(2.5) != 2.5, so Bad reports
    // "se espera un número entero de 0 a 6"; "7" fails the range check in the same way.
    double Number(double lo, double hi, bool integer) const {
        auto number = text::TryStrToFloat(entry.value, FileSettings());
        const std::string range = text::FloatToStr(lo, FileSettings()) + " a " +
                                  text::FloatToStr(hi, FileSettings());
        if (!number || *number < lo || *number > hi || (integer && std::floor(*number) != *number))
            Bad(integer ? "se espera un número entero de " + range
                        : "se espera un número de " + range);
        return *number;
    }

    text::TDateTime Date() const {
        // The size check of 10 turns away ISO text that also carries a time part.
        if (auto iso = text::FromIso(entry.value); iso && entry.value.size() == 10) return *iso;
        const std::string_view v = entry.value;
        const size_t last = v.rfind('/');
        // Requires four characters after the last slash, so a two-digit year is rejected rather
        // than expanded.
        if (last != std::string_view::npos && v.size() - last - 1 == 4)
            if (auto d = text::TryStrToDate(v, FileSettings())) return *d;
        Bad("se espera una fecha dd/mm/aaaa o aaaa-mm-dd");
    }

    std::string NonEmpty() const {
        if (entry.value.empty()) Bad("no puede quedar vacío");
        return entry.value;
    }
};

// The local calendar day, with no time of day, used when FechaTrabajo is empty.
text::TDateTime Today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return text::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// A folder named in the file: relative ones hang from the installation folder.
// A PostgreSQL connection string ("postgresql:host=... dbname=...", "postgresql://...") in
// place of a folder: the data layer serves the alias from that database.
bool IsDatabaseAddress(std::string_view value) {
    return text::SameText(value.substr(0, 11), "postgresql:") || text::SameText(value.substr(0, 11), "postgres://");
}

// Example: installation "/opt/razir/" and value "../datos" give "/opt/datos/"; a database address
// is returned unchanged.
std::string ResolveFolder(std::string_view installation, std::string_view value) {
    if (IsDatabaseAddress(value)) return std::string(value);
    fs::path p(value);
    if (p.is_relative()) p = fs::path(installation) / p;
    std::string out = p.lexically_normal().string();
    return shell::IncludeTrailingPathDelimiter(out);
}

// Like ResolveFolder but adds no trailing delimiter; an absolute device such as "/dev/ttyS0" stays
// as it is.
std::string ResolveFile(std::string_view installation, std::string_view value) {
    fs::path p(value);
    if (p.is_relative()) p = fs::path(installation) / p;
    return p.lexically_normal().string();
}

// The inverse of the two above for paths inside the installation, so that a saved
// installation can be moved as a whole.
std::string Relative(std::string_view installation, std::string_view path) {
    // A plain, case-sensitive prefix test: "/opt/razir/datos/" under "/opt/razir/" gives "datos",
    // the folder itself gives ".", and anything outside (database addresses included) comes back
    // unchanged.
    if (path.size() >= installation.size() && path.substr(0, installation.size()) == installation) {
        std::string rest(path.substr(installation.size()));
        if (!rest.empty() && rest.back() == '/') rest.pop_back();
        return rest.empty() ? "." : rest;
    }
    return std::string(path);
}

// Linear search of kKeys, matching section and key ignoring case; std::visit then picks the
// conversion at compile time from the member pointer's type.
void ReadKnownKey(Installation& inst, const Reader& r) {
    for (const auto& k : kKeys) {
        if (!text::SameText(k.section, r.section.name) || !text::SameText(k.key, r.entry.key))
            continue;
        TRazirConfig& c = inst.Config;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(c.*member)>;
                if constexpr (std::is_same_v<T, std::string>) c.*member = r.entry.value;
                else if constexpr (std::is_same_v<T, bool>) c.*member = r.Bool();
                else if constexpr (std::is_same_v<T, double>) c.*member = r.Number(k.lo, k.hi, false);
                else c.*member = static_cast<T>(r.Number(k.lo, k.hi, true));
            },
            k.member);
        return;
    }
    if (text::SameText(r.section.name, kSesion) && text::SameText(r.entry.key, "FechaTrabajo")) {
        // The flag is kept so that ToText writes the key empty again instead of freezing the day
        // the file was read.
        inst.FechaTrabajoHoy = r.entry.value.empty();
        inst.Config.FechaTrabajo = inst.FechaTrabajoHoy ? Today() : r.Date();
        return;
    }
    // Reached by any key of a kKeys section that is neither in the table nor FechaTrabajo.
    throw ConfigError("Error en \"" + std::string(r.file) + "\", línea " +
                      std::to_string(r.entry.line) + ": la clave " + r.entry.key +
                      " no existe en [" + r.section.name + "]");
}

bool IsKeySection(std::string_view name) {
    for (const auto& k : kKeys)
        if (text::SameText(k.section, name)) return true;
    return false;
}

// Replaces the value of a key already present (ignoring case) and keeps its first spelling and
// position, so when a key repeats in the file the last value wins.
void SetPair(std::vector<std::pair<std::string, std::string>>& list, const std::string& key,
             std::string value) {
    for (auto& [k, v] : list) {
        if (text::SameText(k, key)) {
            v = std::move(value);
            return;
        }
    }
    list.emplace_back(key, std::move(value));
}

// Aliases and ports are read through NonEmpty, so "" here can only mean the key is absent.
std::string FindPair(const std::vector<std::pair<std::string, std::string>>& list,
                     std::string_view key) {
    for (const auto& [k, v] : list)
        if (text::SameText(k, key)) return v;
    return {};
}

void ReadSection(Installation& inst, const IniSection& section, std::string_view file) {
    const auto unknownKey = [&](const IniEntry& e) {
        throw ConfigError("Error en \"" + std::string(file) + "\", línea " +
                          std::to_string(e.line) + ": la clave " + e.key + " no existe en [" +
                          section.name + "]");
    };
    for (const auto& e : section.entries) {
        const Reader r{file, section, e};
        // Tested before the named sections, so [Sesion] goes through kKeys, with FechaTrabajo as
        // its only extra key.
        if (IsKeySection(section.name)) {
            ReadKnownKey(inst, r);
        } else if (text::SameText(section.name, kAlias)) {
            SetPair(inst.Aliases, e.key, ResolveFolder(inst.Folder, r.NonEmpty()));
        } else if (text::SameText(section.name, kCarpetas)) {
            if (text::SameText(e.key, "NetFileDir"))
                inst.NetFileDir = e.value.empty() ? "" : ResolveFolder(inst.Folder, e.value);
            else if (text::SameText(e.key, "Ayuda"))
                inst.HelpFolder = ResolveFolder(inst.Folder, r.NonEmpty());
            else
                unknownKey(e);
        } else if (text::SameText(section.name, kPuertos)) {
            SetPair(inst.Ports, e.key, ResolveFile(inst.Folder, r.NonEmpty()));
        } else if (text::SameText(section.name, kImpresora)) {
            if (text::SameText(e.key, "CodePage")) {
                const std::string v = text::UpperCase(e.value);
                bool known = false;
                for (const char* cp : kCodePages) known = known || v == cp;
                if (!known) r.Bad("se espera CP437, CP850, CP858 o CP1252");
                inst.PrinterCodePage = v;
            } else if (text::SameText(e.key, "DestinoDirecto")) {
                bool known = false;
                for (const auto& [name, to] : kDirectDestinations)
                    if (text::SameText(e.value, name)) {
                        inst.DirectDestination = to;
                        known = true;
                    }
                if (!known) r.Bad("se espera archivo, predeterminada o impresora");
            } else if (text::SameText(e.key, "ImpresoraDirecto")) {
                // Kept as written; it is trimmed only for the check after the loop.
                inst.DirectPrinter = e.value;
            } else if (text::SameText(e.key, "CarpetaDirecto")) {
                inst.DirectFolder = e.value.empty() ? "" : ResolveFolder(inst.Folder, e.value);
            } else {
                unknownKey(e);
            }
        } else if (text::SameText(section.name, kRegional)) {
            try {
                // Each key is applied as it is read, so a ConvertError is rethrown with that
                // entry's line.
                text::SetFormatSetting(inst.Regional, e.key, e.value);
            } catch (const text::ConvertError& err) {
                throw ConfigError("Error en \"" + std::string(file) + "\", línea " +
                                  std::to_string(e.line) + ", [" + section.name + "]: " +
                                  err.what());
            }
        }
    }
    // Checked after the whole section, so the order of DestinoDirecto and ImpresoraDirecto inside
    // [Impresora] does not matter.
    if (text::SameText(section.name, kImpresora) && inst.DirectDestination == Installation::DirectTo::Printer &&
        text::Trim(inst.DirectPrinter).empty())
        throw ConfigError("Error en \"" + std::string(file) + "\", [" + section.name +
                          "]: DestinoDirecto=impresora necesita el nombre de la impresora en ImpresoraDirecto");
    if (text::SameText(section.name, kRegional)) {
        try {
            // Validates the full set once every key is applied; no single line is to blame, so the
            // message has none.
            text::ValidateFormatSettings(inst.Regional);
        } catch (const text::ConvertError& err) {
            throw ConfigError("Error en \"" + std::string(file) + "\", [" + section.name +
                              "]: " + err.what());
        }
    }
}

// Must run right after the failing call, before anything else can change errno.
std::string ErrnoText() { return std::strerror(errno); }

}  // namespace

std::string FindInstallationFolder() {
    const char* home = std::getenv("RAZIR_HOME");
    if (home && *home) {
        std::error_code ec;
        // If absolute() fails, the raw RAZIR_HOME is used; either way the path is normalised and
        // gets a trailing "/".
        const fs::path abs = fs::absolute(fs::path(home), ec);
        return shell::IncludeTrailingPathDelimiter((ec ? fs::path(home) : abs).lexically_normal().string());
    }
    return shell::ProgramFolder();
}

std::string Installation::DataFolder(std::string_view alias) const { return FindPair(Aliases, alias); }

std::string Installation::NetFolder() const {
    return NetFileDir.empty() ? DataFolder(kMainAlias) : NetFileDir;
}

std::string Installation::PortDevice(std::string_view port) const { return FindPair(Ports, port); }

// An empty folder becomes ".", giving Folder "./"; the alias, help and config paths are all built
// from Folder.
Installation Installation::Defaults(std::string_view folder) {
    Installation inst;
    inst.Folder = shell::IncludeTrailingPathDelimiter(
        fs::path(folder.empty() ? "." : folder).lexically_normal().string());
    inst.ConfigFile = inst.Folder + kConfigName;
    inst.Config.FechaTrabajo = Today();
    inst.Aliases = {{kMainAlias, inst.Folder + "datos/"}};
    inst.HelpFolder = inst.Folder + "ayuda/";
    // Default mapping from the port names to the usual Linux serial and parallel devices.
    inst.Ports = {{"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"},
                  {"COM4", "/dev/ttyS3"}, {"LPT1", "/dev/lp0"},   {"LPT2", "/dev/lp1"},
                  {"LPT3", "/dev/lp2"}};
    return inst;
}

Installation Installation::Parse(std::string_view text, std::string_view folder,
                                 std::string_view fileName) {
    // Starting from Defaults means any key absent from the text keeps its default; ConfigFound is
    // true even for empty text.
    Installation inst = Defaults(folder);
    inst.ConfigFound = true;
    const IniFile ini = IniFile::Parse(text, fileName);
    for (const auto& section : ini.Sections()) {
        const bool known = IsKeySection(section.name) || text::SameText(section.name, kAlias) ||
                           text::SameText(section.name, kCarpetas) ||
                           text::SameText(section.name, kPuertos) ||
                           text::SameText(section.name, kImpresora) ||
                           text::SameText(section.name, kRegional);
        if (known) {
            ReadSection(inst, section, fileName);
            continue;
        }
        // Unknown sections are stored, not rejected, so that ToText writes them back.
        for (const auto& e : section.entries) inst.OtherSections.Set(section.name, e.key, e.value);
        inst.Warnings.push_back("\"" + std::string(fileName) + "\", línea " +
                                std::to_string(section.line) + ": la sección [" + section.name +
                                "] no es de esta instalación; se conserva sin usarla");
    }
    return inst;
}

namespace {

// A connection string that carries a password: libpq's keyword "password=", or a URI whose
// user part or query holds one.
bool HoldsPassword(std::string_view value) {
    // The whole value is lowered, so "Password=" and "PASSWORD=" match too.
    const std::string v = text::LowerCase(value);  // for the keywords
    if (v.find("postgresql://") == 0 || v.find("postgres://") == 0) {
        const auto authority = v.substr(v.find("//") + 2);
        const auto at = authority.find('@');
        const auto userinfo = authority.substr(0, at == std::string::npos ? 0 : at);
        if (userinfo.find(':') != std::string::npos) return true;
        const auto query = v.find('?');
        return query != std::string::npos && (v.find("password=", query) != std::string::npos);
    }
    // The keyword must open the value or follow a space, tab or ':' and be followed by optional
    // spaces and '='. Example: "postgresql:host=db password = x" matches, but "user=passwordless"
    // does not, because '=' precedes the word.
    for (std::size_t at = v.find("password"); at != std::string::npos; at = v.find("password", at + 1)) {
        const bool starts = at == 0 || v[at - 1] == ' ' || v[at - 1] == ':' || v[at - 1] == '\t';
        std::size_t k = at + 8;
        while (k < v.size() && v[k] == ' ') ++k;
        if (starts && k < v.size() && v[k] == '=') return true;
    }
    return false;
}

// The rule of the PostgreSQL client's own password file (~/.pgpass), which it will not read
// when its group or others have any access: a razir.ini holding a password is held to it.
void RefuseReadablePassword(const Installation& inst, const std::string& path) {
    bool password = false;
    for (const auto& [alias, value] : inst.Aliases) password = password || (IsDatabaseAddress(value) && HoldsPassword(value));
    if (!password) return;
    struct stat st{};
    // A failed stat, or no group or other permission bits at all, lets loading go on; mode 0640
    // has the group read bit, so it throws showing "0640".
    if (::stat(path.c_str(), &st) != 0 || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0) return;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    throw ConfigError("\"" + path + "\" guarda la contraseña de la base de datos PostgreSQL y otros usuarios pueden "
                      "leerlo (permisos " + mode + "): déjelo solo para su dueño (chmod 600), como exige el "
                      "cliente de PostgreSQL a su archivo de contraseñas ~/.pgpass, o quite la contraseña de "
                      "razir.ini y guárdela en ~/.pgpass");
}

}  // namespace

// fs::exists with an error_code returns false on error, so an unreachable path is handled like a
// missing file: Defaults with ConfigFound false.
Installation Installation::Load(std::string_view folder) {
    Installation defaults = Defaults(folder);
    const std::string path = defaults.ConfigFile;
    std::error_code ec;
    if (!fs::exists(path, ec)) return defaults;
    if (!fs::is_regular_file(path, ec))
        throw ConfigError("No se puede leer \"" + path + "\": no es un archivo");
    // Binary mode hands the bytes to Parse exactly as they are stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ConfigError("No se puede leer \"" + path + "\": " + ErrnoText());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ConfigError("No se puede leer \"" + path + "\": " + ErrnoText());
    Installation inst = Parse(text.str(), defaults.Folder, path);
    inst.ConfigFile = path;
    // Runs after Parse because the check depends on the aliases the file defines.
    RefuseReadablePassword(inst, path);
    return inst;
}

// Builds a new IniFile in kKeys order, then the sections with their own code, then OtherSections.
std::string Installation::ToText() const {
    IniFile ini;
    const TRazirConfig& c = Config;
    for (const auto& k : kKeys) {
        std::string value;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(c.*member)>;
                if constexpr (std::is_same_v<T, std::string>) value = c.*member;
                else if constexpr (std::is_same_v<T, bool>) value = c.*member ? "Sí" : "No";
                else if constexpr (std::is_same_v<T, double>) value = text::FloatToStr(c.*member, FileSettings());
                else value = std::to_string(static_cast<long long>(c.*member));
            },
            k.member);
        ini.Set(k.section, k.key, value);
        // FechaTrabajo is inserted right after UsuarioActual so it lands in [Sesion]; it is empty
        // when FechaTrabajoHoy is set.
        if (std::string_view(k.key) == "UsuarioActual")
            ini.Set(kSesion, "FechaTrabajo",
                    FechaTrabajoHoy ? ""
                                    : text::FormatDateTime("dd/mm/yyyy", c.FechaTrabajo, FileSettings()));
    }
    // Folders inside Folder are written relative, so the installation can be moved as a whole.
    for (const auto& [alias, folder] : Aliases) ini.Set(kAlias, alias, Relative(Folder, folder));
    ini.Set(kCarpetas, "NetFileDir", NetFileDir.empty() ? "" : Relative(Folder, NetFileDir));
    ini.Set(kCarpetas, "Ayuda", Relative(Folder, HelpFolder));
    for (const auto& [port, device] : Ports) ini.Set(kPuertos, port, Relative(Folder, device));
    ini.Set(kImpresora, "CodePage", PrinterCodePage);
    for (const auto& [name, to] : kDirectDestinations)
        if (to == DirectDestination) ini.Set(kImpresora, "DestinoDirecto", name);
    ini.Set(kImpresora, "ImpresoraDirecto", DirectPrinter);
    ini.Set(kImpresora, "CarpetaDirecto", DirectFolder.empty() ? "" : Relative(Folder, DirectFolder));
    for (const auto& [key, value] : text::FormatSettingsEntries(Regional))
        ini.Set(kRegional, key, value);
    for (const auto& section : OtherSections.Sections())
        for (const auto& e : section.entries) ini.Set(section.name, e.key, e.value);
    return "; Configuración de la instalación (claves en docs/configuration.md)\n" + ini.ToText();
}

namespace {
// Not owned: points to whichever object last called MakeCurrent, and must not outlive it.
const Installation* current = nullptr;
}  // namespace

const Installation* CurrentInstallation() { return current; }

// Each step pushes this installation into a global of another layer; calling it again on another
// object replaces all of them.
void Installation::MakeCurrent() {
    current = this;
    RazirWinConfig = &Config;
    text::SetDefaultFormatSettings(Regional);
    SetHelpFolder(HelpFolder);
    shell::SetLogFile(Folder + "razir.log");
}

void Installation::Save(std::string_view where) const {
    const std::string path = where.empty() ? ConfigFile : std::string(where);
    // Whole or not at all, keeping the file's mode: a razir.ini made private stays private.
    try {
        // The runtime_error is converted so that callers of Load and Save need catch only
        // ConfigError.
        shell::EscribeArchivoAtomico(path, ToText());
    } catch (const std::runtime_error& e) {
        throw ConfigError(e.what());  // names the file and the reason
    }
}

}  // namespace velmor
