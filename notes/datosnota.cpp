// The values of "datosnota", read through the text layer's INI reader; keys and section names
// compared without regard to case. The file is optional tuning: a line that cannot be read is
// told once (standard error and the program's log) and its key keeps its default, so a typing
// slip never stops the tickets or the cash drawer.
#include "notes/datosnota.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/2_shell/folders.h"
#include "platform/2_shell/log.h"
#include "platform/1_text/fold.h"
#include "platform/1_text/format.h"
#include "platform/1_text/ini.h"

namespace notix {
namespace {

// Each fault once per run: the file is read again for every ticket.
void Avisa(const std::string& mensaje) {
    static std::mutex guard;
    static std::set<std::string> dichos;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (dichos.count(mensaje)) return;
        if (dichos.size() < 256) dichos.insert(mensaje);  // bounded: a long run edits the file often
    }
    shell::LogWarning(mensaje + " (se usa el valor por omisión)");
}

void Lee(const text::IniEntry& e, const std::string& path, int max, int& destino) {
    const auto n = text::TryStrToInt(e.value);
    if (!n) {
        Avisa("Error en \"" + path + "\", línea " + std::to_string(e.line) + ": el valor \"" + e.value +
              "\" de " + e.key + " no es un número entero");
        return;
    }
    destino = static_cast<int>(std::clamp<long long>(*n, 0, max));
}

}  // namespace

TDatosNota LeerDatosNota(const std::string& path) {
    TDatosNota d;
    std::vector<std::string> fallas;
    std::optional<text::IniFile> ini;
    try {
        ini = text::IniFile::Load(path, &fallas);
    } catch (const text::ConfigError& e) {  // a file that cannot be read at all
        Avisa(e.what());
    }
    for (const auto& f : fallas) Avisa(f);
    const text::IniSection* section = ini ? ini->Find("ProcesosCriticos") : nullptr;
    if (!section) return d;
    for (const text::IniEntry& e : section->entries) {
        if (text::SameText(e.key, "Proceso1")) Lee(e, path, 1000, d.Proceso1);
        if (text::SameText(e.key, "Proceso2")) Lee(e, path, 1000, d.Proceso2);
        if (text::SameText(e.key, "Proceso3")) Lee(e, path, 1000, d.Proceso3);
        if (text::SameText(e.key, "sleep")) Lee(e, path, TDatosNota::kMaxSleep, d.Sleep);
    }
    return d;
}

std::string RutaDatosNota() { return shell::ProgramFolder() + "datosnota"; }

}  // namespace notix
