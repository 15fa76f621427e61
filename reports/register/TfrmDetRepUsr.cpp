// The editor of one user report entry, and the open-file dialog its F2 runs over the layout
// files (".QR2", any case) of a folder. The path is not checked for an existing file here:
// Preview and Print say so when the file is missing.
// Not here: storing the entry (TfrmReporteUsr.cpp).
#include <algorithm>
#include <filesystem>

#include "host/velmor/help.h"
#include "platform/1_text/fold.h"
#include "platform/1_text/trim.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/2_vcl/lists.h"
#include "reports/register/TfrmReporteUsr.h"

namespace reportes {

namespace {

namespace fs = std::filesystem;

// The captions and hints of the entry editor and of its file dialog.
const char kCaption[] = "Agregar / modificar reporte del usuario";
const char kNombre[] = "Nombre del reporte";
const char kRuta[] = "Ruta";
const char kRutaHint[] = "F2 Explora directorios";
const char kVerEnMenu[] = "Ver el reporte en el menú";
const char kVerEnPantalla[] = "Ver el reporte en pantalla";
const char kAceptarHint[] = "Aceptar";
const char kCancelarHint[] = "Cancelar operación";
const char kAyudaHint[] = "Temas de ayuda";
const char kIncompleto[] = "Es necesario proporcionar toda la información acerca del reporte";
const char kAdvertencia[] = "Advertencia";
const char kAbrirCaption[] = "Abrir reporte";
// Shown only as a caption; the listing itself keeps files whose extension matches ".QR2" in any
// case.
const char kFiltro[] = "Reporte *.qr2";

constexpr int kAyuda = 275;
// Longest report name the name box accepts, in characters.
constexpr int kLargoNombre = 25;

template <class T>
T* Control(vcl::TWinControl* parent, const char* name, int left, int top, int width, int height) {
    T* c = vcl::NewControl<T>(parent, name);
    c->SetBounds(left, top, width, height);
    return c;
}

// dlgReporte: the layout files of one folder; the chosen file's full path, "" when cancelled.
class TfrmAbrirReporte : public vcl::TForm {
public:
    // The folder is read once, here: files added later show only in a new dialog.
    TfrmAbrirReporte(vcl::TComponent* owner, fs::path carpeta) : vcl::TForm(owner), carpeta_(std::move(carpeta)) {
        SetName("dlgReporte");
        SetCaption(kAbrirCaption);
        SetBorderStyle(vcl::bsDialog);
        SetBounds(0, 0, 420, 150);
        lblCarpeta = Control<vcl::TLabel>(this, "lblCarpeta", 8, 8, 400, 16);
        lblCarpeta->SetCaption(carpeta_.string());
        cmbArchivos = Control<vcl::TComboBox>(this, "cmbArchivos", 8, 32, 400, 21);
        // A drop-down list accepts no typed text, so the combo's text is either empty or one of
        // the listed names.
        cmbArchivos->SetStyle(vcl::csDropDownList);
        std::vector<std::string> nombres;
        // With the error code form, a missing or unreadable folder gives an empty list instead of
        // an exception, and so does an entry whose type cannot be read.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(carpeta_, ec))
            if (e.is_regular_file(ec) && text::SameText(e.path().extension().string(), ".QR2"))
                nombres.push_back(e.path().filename().string());
        // Plain byte order, so case counts: "Z.qr2" sorts before "a.QR2".
        std::sort(nombres.begin(), nombres.end());
        for (const auto& n : nombres) cmbArchivos->Items().Add(n);
        lblFiltro = Control<vcl::TLabel>(this, "lblFiltro", 8, 60, 400, 16);
        lblFiltro->SetCaption(kFiltro);
        auto* aceptar = Control<vcl::TBitBtn>(this, "btnAceptar", 236, 88, 84, 27);
        aceptar->SetKind(vcl::bkOK);
        auto* cancelar = Control<vcl::TBitBtn>(this, "btnCancelar", 324, 88, 84, 27);
        cancelar->SetKind(vcl::bkCancel);
    }
    // The chosen name joined to the folder, e.g. "D:/Mis" and "ventas.qr2" give
    // "D:/Mis/ventas.qr2"; empty when nothing was picked.
    std::string FileName() const {
        const std::string n = cmbArchivos->Text();
        return n.empty() ? std::string() : (carpeta_ / n).string();
    }
    vcl::TLabel* lblCarpeta;
    vcl::TComboBox* cmbArchivos;
    vcl::TLabel* lblFiltro;

private:
    fs::path carpeta_;
};

// Where the file dialog opens: the folder of the path typed so far when it exists, else the
// program's shipped layouts.
fs::path CarpetaInicial(const std::string& ruta) {
    std::error_code ec;
    // Trimmed before splitting, so " D:/Mis/ventas.qr2 " gives "D:/Mis"; a bare name such as
    // "ventas.qr2" has no parent and falls through.
    const fs::path escrita = fs::path(text::Trim(ruta)).parent_path();
    if (!escrita.empty() && fs::is_directory(escrita, ec)) return escrita;
    // Not checked for existence; a missing folder only makes the list empty.
    return fs::path(vcl::Application->ExeFolder()) / "Reportes";
}

}  // namespace

TfrmDetRepUsr::TfrmDetRepUsr(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("frmDetRepUsr");
    SetCaption(kCaption);
    SetHelpContext(kAyuda);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 430, 220);
    SetShowHint(true);

    GroupBox1 = Control<vcl::TGroupBox>(this, "GroupBox1", 8, 4, 410, 130);
    Label1 = Control<vcl::TLabel>(GroupBox1, "Label1", 12, 20, 120, 16);
    Label1->SetCaption(kNombre);
    edtNomRep = Control<vcl::TEdit>(GroupBox1, "edtNomRep", 136, 16, 200, 21);
    edtNomRep->SetMaxLength(kLargoNombre);
    lblRuta = Control<vcl::TLabel>(GroupBox1, "lblRuta", 12, 48, 120, 16);
    lblRuta->SetCaption(kRuta);
    edtRuta = Control<velmor::TVlmEdit>(GroupBox1, "edtRuta", 136, 44, 262, 21);
    edtRuta->SetBoton1Visible(true);
    // F2 in the path box runs the same handler as the button.
    edtRuta->SetBoton1Key(vcl::VK_F2);
    edtRuta->SetBoton1Hint(kRutaHint);
    edtRuta->OnBoton1Click = [this](vcl::TObject* s) { edtRutaBoton1Click(s); };
    chkMenu = Control<vcl::TCheckBox>(GroupBox1, "chkMenu", 136, 76, 240, 17);
    chkMenu->SetCaption(kVerEnMenu);
    chkPantalla = Control<vcl::TCheckBox>(GroupBox1, "chkPantalla", 136, 100, 240, 17);
    chkPantalla->SetCaption(kVerEnPantalla);

    btnAceptar = Control<vcl::TBitBtn>(this, "btnAceptar", 64, 146, 100, 27);
    btnAceptar->SetCaption("&Aceptar");
    btnAceptar->SetHint(kAceptarHint);
    // The OK button closes the dialog with mrOk unless btnAceptarClick resets the result.
    btnAceptar->SetModalResult(vcl::mrOk);
    btnAceptar->OnClick = [this](vcl::TObject* s) { btnAceptarClick(s); };
    btnCancelar = Control<vcl::TBitBtn>(this, "btnCancelar", 172, 146, 100, 27);
    btnCancelar->SetCaption("&Cancelar");
    btnCancelar->SetHint(kCancelarHint);
    btnCancelar->SetModalResult(vcl::mrCancel);
    // Esc presses this button and closes with mrCancel.
    btnCancelar->SetCancel(true);
    btnAyuda = Control<vcl::TBitBtn>(this, "btnAyuda", 280, 146, 100, 27);
    btnAyuda->SetKind(vcl::bkHelp);
    btnAyuda->SetCaption("A&yuda");
    btnAyuda->SetHint(kAyudaHint);

    OnHelp = [this](vcl::WORD c, int d, bool& call) { return FormHelp(c, d, call); };
    SetActiveControl(edtNomRep);
}

void TfrmDetRepUsr::edtRutaBoton1Click(vcl::TObject*) {
    // The dialog is freed when this scope ends, the early return included.
    vcl::FreePtr<TfrmAbrirReporte> dlgReporte(vcl::Create<TfrmAbrirReporte>(this, CarpetaInicial(edtRuta->Text())));
    if (dlgReporte->ShowModal() != vcl::mrOk) return;
    // Nothing picked keeps whatever path was typed.
    if (const std::string elegido = dlgReporte->FileName(); !elegido.empty()) edtRuta->SetText(elegido);
}

void TfrmDetRepUsr::btnAceptarClick(vcl::TObject*) {
    // Both fields trimmed and non-empty: the mrOk result stays and the dialog closes; spaces alone
    // count as empty.
    if (!text::Trim(edtRuta->Text()).empty() && !text::Trim(edtNomRep->Text()).empty()) return;
    // Reset before the message so the dialog stays open for the missing field.
    SetModalResult(vcl::mrNone);
    vcl::MessageBox(kIncompleto, kAdvertencia, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    edtNomRep->SetFocus();
}

bool TfrmDetRepUsr::FormHelp(vcl::WORD, int data, bool& callHelp) {
    // The page comes from the help data, e.g. 275 gives "Razir.chm::/275.htm" after the program's
    // folder.
    velmor::HtmlAyuda(nullptr, vcl::Application->ExeFolder() + "Razir.chm::/" + std::to_string(data) + ".htm", 0, 0);
    // The help is already shown, so the default help call is skipped and true reports it handled.
    callHelp = false;
    return true;
}

}  // namespace reportes
