// The main window's menus and the call of an export.
#include "host/razir/gui/main_window.h"

#include "host/razir/gui/user_menu.h"

#include "notes/editor/lienzo.h"
#include "notes/editor/ntaedit.h"
#include "host/velmor/help.h"
#include "host/velmor/installation.h"
#include "platform/1_text/codepage.h"
#include "platform/2_db/session.h"
#include "platform/2_vcl/dialogs.h"
#include "tablemaint/component/controlarch.h"

namespace razir::gui {

namespace {

const char kTitulo[] = "Razir - Reportes";
const char kSinBiblioteca[] = "Los reportes no están disponibles: ";
const char kListo[] = "Elija un reporte en el menú.";

// The item is owned by the form, so FindComponent finds it by name. A null parent makes a root
// item that is added to no menu.
vcl::TMenuItem* NewItem(vcl::TForm* owner, vcl::TMenuItem* parent, const std::string& name, const std::string& caption) {
    auto* item = new vcl::TMenuItem(owner);
    item->SetName(name);
    item->SetCaption(caption);
    if (parent) parent->Add(item);
    return item;
}

}  // namespace

TfrmRazir::TfrmRazir(vcl::TComponent* owner, ReportLibrary& library, std::string store, std::string storeName,
                     std::string company, std::string libraryError)
    : vcl::TForm(owner), library_(library), store_(std::move(store)), storeName_(std::move(storeName)) {
    SetName("frmRazir");
    SetCaption(kTitulo);
    SetBorderStyle(vcl::bsSingle);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 520, 120);

    // The root item is the parent of the file menu and of one menu per report group.
    mnuPrincipal = NewItem(this, nullptr, "mnuPrincipal", "");
    mnuArchivo = NewItem(this, mnuPrincipal, "mnuArchivo", "&Archivo");
    mnuControlArchivos = NewItem(this, mnuArchivo, "mnuControlArchivos", "&Control de archivos...");
    mnuControlArchivos->OnClick = [this](vcl::TObject*) { ControlArchivos(); };
    mnuFormatos = NewItem(this, mnuArchivo, "mnuFormatos", "&Formatos de nota...");
    mnuFormatos->OnClick = [this](vcl::TObject*) { EditarFormato("", muestraMenu); };
    NewItem(this, mnuArchivo, "mnuSeparador", "-");
    mnuSalir = NewItem(this, mnuArchivo, "mnuSalir", "&Salir");
    mnuSalir->OnClick = [this](vcl::TObject*) { Close(); };
    for (const ReportGroup& group : ReportGroups()) {
        vcl::TMenuItem* menu = NewItem(this, mnuPrincipal, group.name, group.caption);
        for (const ReportEntry& entry : group.entries) {
            // Report items are named "mnu" plus the export name; ItemOf relies on this rule to
            // find them again.
            vcl::TMenuItem* item = NewItem(this, menu, std::string("mnu") + entry.exportName, entry.caption);
            // An entry the library does not export stays in the menu but disabled.
            item->SetEnabled(library_.Find(entry.exportName) != nullptr);
            item->OnClick = [this, &entry](vcl::TObject*) { RunReport(entry); };
        }
    }
    // The user's reports are filled into the menu that holds the RReportesUsr item, when that item
    // exists and has a parent.
    if (auto* caja = ItemOf("RReportesUsr"); caja && caja->Parent()) LlenaReportesUsr(*this, *caja->Parent(), library_);

    lblEmpresa = vcl::NewControl<vcl::TLabel>(this, "lblEmpresa");
    lblEmpresa->SetBounds(16, 16, 480, 16);
    lblEmpresa->SetCaption(company.empty() ? std::string("Empresa sin nombre configurado") : company);
    lblTienda = vcl::NewControl<vcl::TLabel>(this, "lblTienda");
    lblTienda->SetBounds(16, 44, 480, 16);
    lblTienda->SetCaption("Tienda actual: " + store_ + (storeName_.empty() ? "" : " - " + storeName_));
    lblEstado = vcl::NewControl<vcl::TLabel>(this, "lblEstado");
    lblEstado->SetBounds(16, 80, 480, 16);
    // When the library failed to load, the status shows the error after the unavailability notice.
    lblEstado->SetCaption(libraryError.empty() ? std::string(kListo) : kSinBiblioteca + libraryError);
}

// Returns null when no component has that name or when it is not a menu item.
vcl::TMenuItem* TfrmRazir::ItemOf(std::string_view exportName) const {
    return dynamic_cast<vcl::TMenuItem*>(FindComponent("mnu" + std::string(exportName)));
}

void TfrmRazir::RunReport(const ReportEntry& entry) {
    // The symbol is looked up again on each click, and nothing happens if it is missing.
    void* symbol = library_.Find(entry.exportName);
    if (!symbol) return;
    // The entry points catch everything themselves; the dialog they show is modal.
    if (entry.kind == EntryKind::NoArgs) {
        reinterpret_cast<NoArgsEntryPoint>(symbol)();
        // The user may have marked or unmarked reports for the menu.
        if (auto* item = ItemOf(entry.exportName); item && item->Parent()) LlenaReportesUsr(*this, *item->Parent(), library_);
        return;
    }
    // Store entries get the current store's code and name.
    reinterpret_cast<StoreEntryPoint>(symbol)(store_.c_str(), storeName_.c_str(), false);
}

void TfrmRazir::ControlArchivos() {
    const std::string datos = db::DatabaseFolder("RazirWin10");
    // The component checks and rebuilds a store's table files; taken as a folder, a central
    // database's connection string would become a folder of that name.
    if (db::IsConnectionString(datos)) {
        vcl::MessageBox(kSinControlEnCentral, "Control de archivos", vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return;
    }
    // A missing dictionary file is the component's own message.
    try {
        tablemaint::TControlArch control(this);
        control.SetRutaBD(datos);
        // Both dictionary paths are built from the folder read back from the component, not from
        // datos directly.
        control.SetRutaTablas(control.RutaBD() + "VlmTablas.DB");
        control.SetRutaCampos(control.RutaBD() + "VlmCampos.DB");
        control.OnAyuda = [](vcl::TObject*) {
            // The component's help opens the control page in the help file next to the executable.
            velmor::HtmlAyuda(nullptr, vcl::Application->ExeFolder() + "Razir.chm::/controlarchivos.htm");
        };
        control.Ejecuta();
    } catch (const std::exception& e) {
        // Any exception from the component, such as a missing dictionary file, is shown as an
        // error box and does not reach the menu.
        vcl::MessageBox(e.what(), "Control de archivos", vcl::MB_OK | vcl::MB_ICONERROR);
    }
}

void EditarFormato(const std::string& archivo, const MuestraMenu& muestraMenu) {
    notix::TNtaDatos datos;
    // The editor works on sample data.
    notix::editor::DatosDeMuestra(datos);
    notix::editor::TNtaEditor editor;
    editor.SetNtaDatos(&datos);
    editor.SetFormShow(notix::editor::ShowModal);
    // The sections and the sample mark what the installation's ticket printer cannot print.
    const velmor::Installation inst = velmor::Installation::Load(velmor::FindInstallationFolder());
    // If the installation names no known code page, the editor keeps its own.
    const auto pagina = text::CodePageByName(inst.PrinterCodePage);
    // Runs when the editor creates its window. The caller's menu callback is called only when it
    // is set, and it receives the window and its main menu.
    editor.AlCrearVentana = [&muestraMenu, pagina](notix::editor::TfrmEditorDeFormato& v) {
        if (pagina) v.PaginaDeCodigos = *pagina;
        if (muestraMenu) muestraMenu(v, v.MenuPrincipal());
    };
    editor.EjecutarEditorNta(archivo);
}

}  // namespace razir::gui
