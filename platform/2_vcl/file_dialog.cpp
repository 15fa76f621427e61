// The open-file dialog's form, and the folder listing its filter lets through.
#include "platform/2_vcl/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/2_vcl/buttons.h"
#include "platform/2_vcl/form.h"
#include "platform/2_vcl/lists.h"
#include "platform/2_vcl/panels.h"

namespace vcl {
namespace {

namespace fs = std::filesystem;

// Captions of the form; kTitulo is used only when Title is empty, and the "&" in a caption marks
// its accelerator letter.
constexpr const char* kTitulo = "Abrir";
constexpr const char* kCarpeta = "Carpeta:";
constexpr const char* kNombre = "&Nombre del archivo:";
constexpr const char* kAbrir = "&Abrir";
constexpr const char* kCancelar = "&Cancelar";

// Lowers one byte at a time; the cast through unsigned char keeps std::tolower defined for bytes
// above 127.
std::string Minusculas(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The patterns of the filter: every second field, split at ";".
std::vector<std::string> Patrones(const std::string& filter) {
    // Splits at every "|": "Archivos QR2|*.QR2;*.TXT" gives {"Archivos QR2", "*.QR2;*.TXT"}, and
    // the odd field then gives the patterns {"*.qr2", "*.txt"}.
    std::vector<std::string> campos;
    for (std::size_t at = 0;;) {
        const std::size_t bar = filter.find('|', at);
        campos.push_back(filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    std::vector<std::string> patrones;
    for (std::size_t i = 1; i < campos.size(); i += 2)
        for (std::size_t at = 0;;) {
            const std::size_t semi = campos[i].find(';', at);
            patrones.push_back(Minusculas(campos[i].substr(at, semi == std::string::npos ? std::string::npos : semi - at)));
            if (semi == std::string::npos) break;
            at = semi + 1;
        }
    // An empty filter, or one that is only a description, lets every file through.
    if (patrones.empty()) patrones.push_back("*");
    return patrones;
}

// Three forms match: "*" or "*.*" takes any name; a leading "*" compares the rest with the end of
// the name ("*.qr2" against "ventas.qr2" compares ".qr2"); anything else must equal the whole
// name. Patterns arrive lowered, so case is ignored.
bool Coincide(const std::string& nombre, const std::vector<std::string>& patrones) {
    const std::string n = Minusculas(nombre);
    for (const std::string& p : patrones) {
        if (p == "*" || p == "*.*") return true;
        if (p.size() > 1 && p[0] == '*' && n.size() >= p.size() - 1 &&
            n.compare(n.size() - (p.size() - 1), p.size() - 1, p, 1) == 0)
            return true;
        if (n == p) return true;
    }
    return false;
}

// The parent is both owner and parent of the new control.
template <class C>
C* Nuevo(TWinControl* parent, const char* name, int left, int top, int width, int height) {
    auto* c = new C(parent);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

}  // namespace

std::vector<std::string> TOpenDialog::Matching(const std::string& folder, const std::string& filter) {
    const auto patrones = Patrones(filter);
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overloads never throw: a missing or unreadable folder gives an empty list,
    // and an error partway stops the listing with the names gathered so far.
    for (fs::directory_iterator it(folder.empty() ? "." : folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string nombre = it->path().filename().string();
        if (Coincide(nombre, patrones)) out.push_back(nombre);
    }
    // Byte order, so "B.qr2" sorts before "a.qr2".
    std::sort(out.begin(), out.end());
    return out;
}

bool TOpenDialog::Execute() {
    // The folder is InitialDir, else the folder of the proposed FileName, else the working folder.
    std::string carpeta = InitialDir;
    if (carpeta.empty() && !FileName.empty()) carpeta = fs::path(FileName).parent_path().string();
    if (carpeta.empty()) carpeta = fs::current_path().string();

    FreePtr<TForm> form(Create<TForm>(nullptr));
    form->SetName("frmAbrirArchivo");
    form->SetCaption(Title.empty() ? kTitulo : Title);
    form->SetBounds(0, 0, 440, 150);
    auto* lblCarpeta = Nuevo<TLabel>(form.get(), "lblCarpeta", 12, 12, 416, 16);
    lblCarpeta->SetCaption(std::string(kCarpeta) + " " + carpeta);
    auto* cmbArchivo = Nuevo<TComboBox>(form.get(), "cmbArchivo", 12, 56, 416, 23);
    cmbArchivo->SetTabStop(true);
    for (const std::string& f : Matching(carpeta, Filter)) cmbArchivo->Items().Add(f);
    if (!FileName.empty()) cmbArchivo->SetText(fs::path(FileName).filename().string());
    auto* lblNombre = Nuevo<TLabel>(form.get(), "lblNombre", 12, 36, 200, 16);
    lblNombre->SetCaption(kNombre);
    lblNombre->SetFocusControl(cmbArchivo);
    auto* btnAbrir = Nuevo<TButton>(form.get(), "btnAbrir", 252, 96, 84, 27);
    btnAbrir->SetCaption(kAbrir);
    btnAbrir->SetModalResult(mrOk);
    btnAbrir->SetDefault(true);
    btnAbrir->SetTabStop(true);
    auto* btnCancelar = Nuevo<TButton>(form.get(), "btnCancelar", 344, 96, 84, 27);
    btnCancelar->SetCaption(kCancelar);
    btnCancelar->SetModalResult(mrCancel);
    btnCancelar->SetCancel(true);
    btnCancelar->SetTabStop(true);
    // The form is still hidden here, so this only records the control; showing the form enters it.
    form->SetActiveControl(cmbArchivo);

    // Cancel, the close box or a driver that stops with the form open all leave FileName
    // untouched.
    if (form->ShowModal() != mrOk) return false;
    const std::string nombre = cmbArchivo->Text();
    if (nombre.empty()) return false;
    const fs::path ruta(nombre);
    // A relative name is joined to the listed folder: "sub/x.qr2" becomes carpeta/sub/x.qr2.
    FileName = (ruta.is_absolute() ? ruta : fs::path(carpeta) / ruta).string();
    return true;
}

}  // namespace vcl
