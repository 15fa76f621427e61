// `razir report ENTRY [P1 [P2 [direct]]] [steps] [--out F | --print D]`: runs one report of
// libReportes.so on the installation, with the criteria given as steps the script driver
// plays on the report's own dialog, exactly as a user at the dialog would.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "host/razir/commands.h"
#include "host/razir/dialog_inspect.h"
#include "host/razir/gui/report_menu.h"
#include "host/razir/options.h"
#include "host/razir/report_runner.h"
#include "host/velmor/installation.h"
#include "host/velmor/session.h"
#include "platform/4_adapters/report/preview.h"
#include "platform/4_adapters/report/printer_dialog.h"
#include "platform/1_text/fold.h"
#include "platform/1_text/trim.h"
#include "platform/2_vcl/application.h"

namespace razir {
namespace {

// Usage text: printed to standard output for --help, and to standard error after any argument
// error.
const char kUso[] =
    "Uso: razir report REPORTE [P1 [P2 [direct]]] [pasos] [--out ARCHIVO] [--print DESTINO]\n"
    "  REPORTE      el nombre exportado: RTiendas, RCajas, RUsuarios... (--list los muestra)\n"
    "  P1, P2       tienda y su descripción (por omisión, la tienda actual de razir.ini);\n"
    "               en modo directo, el cajero o la caja y la fecha\n"
    "  pasos        --set CONTROL=VALOR, --pick \"CONTROL ELEMENTO\", --focus CONTROL,\n"
    "               --type TEXTO, --press TECLA|BOTÓN, --click BOTÓN, --answer RESPUESTA,\n"
    "               --script ARCHIVO (un paso por línea), en el orden dado\n"
    "  --out        la vista preliminar en ARCHIVO: .pdf, .png (una imagen por página), .xlsx\n"
    "               (hoja de cálculo), .csv (renglones de detalle y totales) o .txt (el texto\n"
    "               de cada página); sin --click btnPreview, se pulsa al final; en modo\n"
    "               directo, lo que se imprimiría\n"
    "  --print      imprime en DESTINO (una impresora del sistema, o file:/ruta.pdf)\n"
    "  --controles  lista los controles del diálogo (nombre, clase, título, estado, opciones,\n"
    "               valor) y lo cierra: los nombres que usan los pasos\n"
    "  --list       los reportes con su título, agrupados como en los menús\n"
    "  --progreso   las páginas que lleva el reporte, en la salida de errores (se muestran\n"
    "               siempre que esa salida es una terminal)\n";

// Reads the whole file as bytes. Failure to open throws; since this runs inside the argument
// loop's try, an unreadable --script file ends in a usage error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("No se puede leer " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Options that each take one value and become one step through vcl::ParseOption. The argument loop
// rejects any other "--" option it does not handle itself as unknown.
bool IsStepOption(const std::string& option) {
    for (const char* step : {"--set", "--pick", "--focus", "--type", "--press", "--click", "--answer", "--drop", "--closeup"})
        if (option == step) return true;
    return false;
}

// Every entry under its menu, with the caption the menu shows.
void PrintList() {
    // Only entries that the library reports as available are listed. A group whose entries are all
    // missing still prints its heading, with nothing under it.
    const std::vector<std::string> available = ReportEntries();
    // Drops '&' markers and any trailing "...", repeating for "......". For example, "&Cajas..."
    // becomes "Cajas". The size check keeps a caption that is only "..." as it is.
    auto plain = [](std::string caption) {
        caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
        while (caption.size() > 3 && caption.ends_with("...")) caption.resize(caption.size() - 3);
        return caption;
    };
    for (const auto& group : gui::ReportGroups()) {
        std::cout << plain(group.caption) << "\n";
        for (const auto& e : group.entries)
            if (std::find(available.begin(), available.end(), e.exportName) != available.end()) {
                std::string name = e.exportName;
                // Pads the name to 20 columns, or to its length plus two when it is longer, so the
                // captions line up. "RTiendas" (8 characters) becomes 20; a 25-character name
                // becomes 27.
                name.resize(std::max<size_t>(name.size() + 2, 20), ' ');
                std::cout << "  " << name << plain(e.caption) << "\n";
            }
    }
}

}  // namespace

// Every argument is parsed and checked before the installation is touched. Any exception during
// parsing prints the reason and the usage, and returns kExitUsage. Errors after that point, such
// as a missing razir.ini, are thrown to the caller.
int RunReportCommand(const std::vector<std::string>& args) {
    ReportRun run;
    std::vector<std::string> positional;
    bool list = false, progreso = false, controles = false;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Captures the loop index by reference, so ValorDeOpcion works on the same i that the
            // loop keeps advancing.
            auto value = [&]() -> const std::string& { return ValorDeOpcion(args, i); };
            if (a == "--help" || a == "-h") {
                std::cout << kUso;
                return kExitDone;
            } else if (a == "--list") list = true;
            else if (a == "--controles") controles = true;
            else if (a == "--out") run.out = value();
            else if (a == "--print") {
                run.printTo = value();
                // An unset variable in a script would otherwise print nothing and say nothing.
                const std::string_view destino = text::Trim(run.printTo);
                // A "file:" prefix with only blanks after it is rejected just like an empty
                // destination, for example "--print 'file:  '".
                if (destino.empty() || (destino.starts_with("file:") && text::Trim(destino.substr(5)).empty()))
                    throw std::invalid_argument("--print necesita un destino: una impresora del sistema o file:/ruta.pdf");
            }
            else if (a == "--progreso") progreso = true;
            else if (a == "--script") {
                // Script steps are appended where --script appears, so they interleave with
                // command-line steps in the order given.
                for (auto& s : vcl::ParseScript(ReadFile(value()))) run.steps.push_back(std::move(s));
            } else if (a.rfind("--", 0) == 0) {
                if (!IsStepOption(a)) throw std::invalid_argument("Opción desconocida: \"" + a + "\"");
                run.steps.push_back(vcl::ParseOption(a, value()));
            }
            else positional.push_back(a);
        }
        // Only --list may go without an entry name.
        if (!list && positional.empty()) throw std::invalid_argument("Falta el nombre del reporte");
        if (positional.size() > 4) throw std::invalid_argument("Sobran argumentos: \"" + positional[4] + "\"");
        if (positional.size() == 4) {
            if (positional[3] != "direct") throw std::invalid_argument("Se esperaba \"direct\", no \"" + positional[3] + "\"");
            run.direct = true;
        }
        // These checks run after the loop, so the order of --out and --print on the command line
        // does not matter.
        if (!run.out.empty() && !run.printTo.empty())
            throw std::invalid_argument("--out y --print no van juntos");
        if (!run.out.empty() && !WritesExtension(run.out))
            throw std::invalid_argument("No se puede escribir \"" + run.out + "\": --out admite " +
                                        report::ListExtensions(OutExtensions()));
    } catch (const std::exception& e) {
        std::cerr << "razir report: " << e.what() << "\n" << kUso;
        return kExitUsage;
    }

    // --list wins over everything else, including an entry name.
    if (list) {
        PrintList();
        return kExitDone;
    }
    // Entry names as the menus and the library spell them, whatever case was typed.
    const std::string entry = EntryNamed(positional[0]);
    // An empty result from EntryNamed means no entry matched the name typed.
    if (entry.empty()) {
        std::cerr << "razir report: " << UnknownEntryMessage(positional[0]) << " (razir report --list los muestra)\n";
        return kExitUsage;
    }
    positional[0] = entry;

    auto inst = velmor::Installation::Load(velmor::FindInstallationFolder());
    if (!inst.ConfigFound)
        throw std::runtime_error("No hay razir.ini en " + inst.Folder +
                                 "; indique la instalación con RAZIR_HOME o cree una con «razir demo»");
    velmor::OpenSession(inst);
    // The main form must be set before the report's dialog runs. It is cleared again right after
    // DescribeDialog or RunReport, before `principal` goes out of scope.
    vcl::TForm principal(nullptr);
    principal.SetName("frmPrincipal");
    vcl::Application->SetMainForm(&principal);

    run.entry = positional[0];
    // Without P1 and P2, the current store from razir.ini and its description are used.
    run.p1 = positional.size() > 1 ? positional[1] : inst.Config.TiendaActual;
    run.p2 = positional.size() > 2 ? positional[2] : inst.Config.GetDescripcionTienda();
    // --controles describes the dialog and returns without running the report. Messages the dialog
    // raised go to standard error before the listing.
    if (controles) {
        const DialogDescription d = DescribeDialog(run.entry, run.p1, run.p2);
        vcl::Application->SetMainForm(nullptr);
        for (const auto& m : d.messages)
            std::cerr << "Mensaje «" << m.request.caption << "»: " << m.request.text << "\n";
        if (!d.shown) {
            std::cerr << "razir report: " << run.entry << " no mostró su diálogo\n";
            return kExitFailed;
        }
        std::cout << DialogText(d);
        return kExitDone;
    }
    ReportOutcome outcome;
    {
        Progreso linea(progreso);
        // Declared after `linea`, so it is destroyed first. The callback that refers to `linea` is
        // cleared before `linea` dies, even when RunReport throws.
        struct Suelta {
            ~Suelta() { report::SetReportProgress(nullptr); }
        } suelta;
        if (linea.Activo())
            report::SetReportProgress([&linea](const std::string& nombre, int pagina) {
                linea.Linea(nombre + ": página " + std::to_string(pagina));
            });
        outcome = RunReport(run);
    }
    vcl::Application->SetMainForm(nullptr);

    // Messages go to standard error and produced files to standard output, one per line, so a
    // script can capture the file list alone.
    for (const auto& m : outcome.messages)
        std::cerr << "Mensaje «" << m.request.caption << "»: " << m.request.text << "\n";
    for (const auto& f : outcome.files) std::cout << f << "\n";
    if (!outcome.failures.empty()) {
        // Only the first failure is printed.
        std::cerr << "razir report: " << outcome.failures.front() << "\n";
        // A step on a control the dialog does not let anyone change asks for what no user
        // could do: bad usage. Any other step that could not be played failed the work.
        return outcome.badUsage ? kExitUsage : kExitFailed;
    }
    // The work is judged by what came of it, never by whether the dialog closed: some stay
    // open after printing. --out wants the preview (or, in direct mode, the print captured);
    // --print, direct mode and a report that only prints want something printed.
    if (!run.out.empty()) {
        if (outcome.previewed) return kExitDone;
        std::cerr << "razir report: no se produjo la vista preliminar de " << run.entry << "\n";
        return kExitFailed;
    }
    // Printing is expected with --print, in direct mode, or when the entry has no preview.
    // Otherwise, without --out, reaching the end counts as done whatever the outcome.
    const bool imprime = !run.printTo.empty() || run.direct || !HasPreview(run.entry);
    if (imprime && !outcome.printed) {
        std::cerr << "razir report: no se imprimió " << run.entry << "\n";
        return kExitFailed;
    }
    return kExitDone;
}

}  // namespace razir
