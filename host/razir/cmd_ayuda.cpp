// `razir ayuda ENTRADA`: the help page of a report's dialog as text, the page F1 and "Ayuda"
// open in the browser; with no name, the index of the pages.
// Not here: which page an address means (host/velmor/help.h), the dialog's addresses
// (dialog_inspect.h).
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>

#include "host/razir/commands.h"
#include "host/razir/dialog_inspect.h"
#include "host/razir/installation_files.h"
#include "host/razir/report_runner.h"
#include "host/velmor/help.h"
#include "host/velmor/session.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/form.h"

namespace razir {
namespace {

// Printed to stdout for --help, and to stderr after each usage error.
constexpr const char* kUso =
    "Uso: razir ayuda [REPORTE]\n"
    "Muestra como texto la página de ayuda del diálogo del reporte (la que abren F1 y Ayuda),\n"
    "o el índice de las páginas sin REPORTE. razir report --list lista los reportes.\n";

// The page's text: tags out, table cells apart, entities of the pages back to characters.
std::string TextOf(const std::string& html) {
    // Head and style elements go first, with their contents, so the title and CSS text do not
    // survive when the last tag pass strips the bare tags. \1 makes the closing tag match the
    // opening one, and the lazy match stops at the first such close.
    std::string s = std::regex_replace(html, std::regex(R"(<(head|style)[^>]*>[\s\S]*?</\1>)"), "");
    // Block ends become line breaks, and the h1/h2 openings below do too, so each heading stands
    // on a line of its own.
    s = std::regex_replace(s, std::regex(R"(</(h1|h2|p|tr|li|table|ul)>)"), "\n");
    s = std::regex_replace(s, std::regex(R"(<(h1|h2)[^>]*>)"), "\n");
    // Cell ends become three spaces, so the cells of one row stay apart on a single line.
    s = std::regex_replace(s, std::regex(R"(</t[dh]>)"), "   ");
    s = std::regex_replace(s, std::regex(R"(<li>)"), "  - ");
    // Every tag still left is removed, after the ones above have already been turned into spacing.
    s = std::regex_replace(s, std::regex(R"(<[^>]*>)"), "");
    // "&amp;" is decoded last. Decoding it first would turn "&amp;lt;" into "&lt;" and then into
    // "<", decoding the text twice.
    for (const auto& [entity, text] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#x27;", "'"}, {"&amp;", "&"}})
        s = std::regex_replace(s, std::regex(entity), text);
    // Trailing blanks go first, such as the cell spaces at a row's end, so that the next step can
    // then fold any run of three or more line breaks into one blank line.
    s = std::regex_replace(s, std::regex(R"([ \t]+\n)"), "\n");
    s = std::regex_replace(s, std::regex(R"(\n{3,})"), "\n\n");
    return s.substr(s.find_first_not_of('\n'));
}

}  // namespace

// Options are checked before the installation is loaded. Zero or one argument is accepted: no
// argument shows the index page, and a report entry shows that entry's dialog page.
int RunAyuda(const std::vector<std::string>& args) {
    if (args.size() > 1) return std::cerr << kUso, kExitUsage;
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return std::cout << kUso, kExitDone;
    // A prefix test: any other argument starting with "-" is an unknown option, not a report name.
    if (!args.empty() && args[0].rfind("-", 0) == 0) {
        std::cerr << "razir ayuda: Opción desconocida: \"" << args[0] << "\"\n" << kUso;
        return kExitUsage;
    }
    velmor::Installation inst = RequiredInstallation();
    velmor::OpenSession(inst);
    // The default address, the help index next to the executable, is kept when no report is named.
    std::string address = vcl::Application->ExeFolder() + "Razir.chm::/index.htm";
    if (!args.empty()) {
        // An empty result means no entry answers to the given name.
        const std::string entry = EntryNamed(args[0]);
        if (entry.empty()) {
            std::cerr << "razir ayuda: " << UnknownEntryMessage(args[0]) << "\n";
            return kExitUsage;
        }
        // DescribeDialog runs with a main form named frmPrincipal set on the application. The form
        // is unset right after, before this stack form is destroyed at the end of the block.
        vcl::TForm principal(nullptr);
        principal.SetName("frmPrincipal");
        vcl::Application->SetMainForm(&principal);
        const DialogDescription d = DescribeDialog(entry, inst.Config.TiendaActual, inst.Config.GetDescripcionTienda());
        vcl::Application->SetMainForm(nullptr);
        if (d.helpAddresses.empty()) {
            std::cerr << "razir ayuda: el diálogo de " << entry << " no pide ninguna página de ayuda\n";
            return kExitFailed;
        }
        // Only the first help address the dialog asks for is shown.
        address = d.helpAddresses.front();
    }
    const std::string page = velmor::HelpPage(address);
    // The page may carry an anchor after '#', and it is cut off because the whole file is read.
    // For example, "p.htm#total" opens "p.htm".
    const std::string file = page.substr(0, page.find('#'));
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "razir ayuda: no existe la página " << file << "\n";
        return kExitFailed;
    }
    std::ostringstream html;
    html << in.rdbuf();
    // The file's path follows the text in parentheses, so the reader can tell which page was
    // shown.
    std::cout << TextOf(html.str()) << "\n(" << file << ")\n";
    return kExitDone;
}

}  // namespace razir
