// The shared behaviour of every report's criteria dialog: buttons, keys, help, layout path,
// Preview and Print, the report component's four events with their common part, and the
// tracking of the last criteria control left.
#include "reports/framework/dialog.h"

#include <algorithm>

#include "host/velmor/config.h"
#include "host/velmor/help.h"
#include "platform/2_db/dataset.h"
#include "platform/3_report/layout.h"
#include "platform/3_report/names.h"
#include "platform/3_report/printers.h"
#include "platform/4_adapters/report/preview.h"
#include "platform/1_text/format.h"
#include "platform/1_text/money.h"
#include "platform/1_text/utf8.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/dialogs.h"
#include "reports/framework/config.h"

namespace reportes {
namespace {

// The "&" in a caption marks the Alt letter of that button; each hint is shown because the
// constructor turns hints on.
constexpr const char* kPreliminar = "&Preliminar";
constexpr const char* kPreliminarHint = "Vista preliminar del reporte";
constexpr const char* kImprimir = "&Imprimir";
constexpr const char* kImprimirHint = "Impresión del reporte";
constexpr const char* kCancelar = "&Cancelar";
constexpr const char* kCancelarHint = "Cancelar operación";
constexpr const char* kAyuda = "A&yuda";
constexpr const char* kAyudaHint = "Temas de ayuda";
// The slashes are quoted so they are printed as literal text between the day, the month's full
// name and the year.
constexpr const char* kFormatoFecha = "dd'/'mmmm'/'yyyy";
// The report engine takes the layout path as a short string.
constexpr std::size_t kLargoRuta = 255;

// Geometry of the button row: button index i starts at 12 + i × 89, so the fourth button (index 3)
// spans 279 to 360 and the form is 372 wide with the right margin.
constexpr int kAnchoBoton = 81, kAltoBoton = 25, kSeparacion = 8, kMargen = 12;

// Creates a bit button on `form` in slot `index` of the row. For example, index 2 gives left 12 +
// 2 × 89 = 190.
vcl::TBitBtn* Boton(TfrmReporte* form, const char* name, const char* caption, const char* hint,
                    int index, int top) {
    auto* b = vcl::NewControl<vcl::TBitBtn>(form, name);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetShowHint(true);
    b->SetBounds(kMargen + index * (kAnchoBoton + kSeparacion), top, kAnchoBoton, kAltoBoton);
    return b;
}

}  // namespace

TfrmReporte::TfrmReporte(vcl::TComponent* owner, std::string_view clase, std::string_view caption,
                         int helpContext)
    : vcl::TForm(owner) {
    // Only a leading "T" or "t" is dropped, and only when more than one character follows the
    // check: "TfrmCatTie" becomes "frmCatTie", while a lone "T" stays as it is.
    SetName(clase.substr(clase.size() > 1 && (clase[0] == 'T' || clase[0] == 't') ? 1 : 0));
    SetCaption(caption);
    SetHelpContext(helpContext);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetKeyPreview(true);
    SetShowHint(true);

    // All four buttons start at top 0; a report's dialog moves them under its criteria with
    // ColocaBotones.
    btnPreview = Boton(this, "btnPreview", kPreliminar, kPreliminarHint, 0, 0);
    btnImprimir = Boton(this, "btnImprimir", kImprimir, kImprimirHint, 1, 0);
    btnCancelar = Boton(this, "btnCancelar", kCancelar, kCancelarHint, 2, 0);
    btnCancelar->SetModalResult(vcl::mrCancel);
    btnAyuda = Boton(this, "btnAyuda", kAyuda, kAyudaHint, 3, 0);
    // Setting the kind gives the button its stock caption, so the Spanish caption is set again
    // afterwards.
    btnAyuda->SetKind(vcl::bkHelp);
    btnAyuda->SetCaption(kAyuda);

    // Preview and Print show the hourglass while they work; it goes when the preview window
    // exists, and also when nothing came of the button (no layout, set-up cancelled, printed).
    btnPreview->OnClick = [this](vcl::TObject* s) {
        btnPreviewClick(s);
        vcl::Screen->SetCursor(vcl::crDefault);
    };
    btnImprimir->OnClick = [this](vcl::TObject* s) {
        btnImprimirClick(s);
        vcl::Screen->SetCursor(vcl::crDefault);
    };
    btnCancelar->OnClick = [this](vcl::TObject* s) { btnCancelarClick(s); };
    OnHelp = [this](vcl::WORD c, int d, bool& call) { return FormHelp(c, d, call); };
    OnKeyDown = [this](vcl::TObject* s, vcl::WORD& k, vcl::TShiftState sh) { FormKeyDown(s, k, sh); };

    // The form owns the report component. For a form named "frmCatTie", the component is named
    // "rppdlgCatTie".
    rppdlg = new report::TReportPrinterDialog(this);
    rppdlg->SetName("rppdlg" + Name().substr(3));
    rppdlg->PrintIfEmpty = true;
    rppdlg->ShowFilterBeforePrint = false;
    rppdlg->UseDataModules = false;
    rppdlg->SaveLoadPrinterSetup = false;
    rppdlg->UsePrinterSettings = false;
    rppdlg->UseModalPreview = false;
    rppdlg->Copies = 1;
    // The component builds its datasets through the form's own factory member, which lives as long
    // as the form.
    rppdlg->SetDatasetFactory(&datasets_);
    rppdlg->Formats = text::DefaultFormatSettings();
    rppdlg->AfterReportFormCreated = [] { vcl::Screen->SetCursor(vcl::crDefault); };
    // Each of the four report events goes first to the private common part, which then calls the
    // report's hook.
    rppdlg->BeforeGetQueryParams = [this](report::Dataset& ds, report::Params& p) { AntesDeParametros(ds, p); };
    rppdlg->BeforeOpenDataset = [this](report::Dataset& ds) { AntesDeAbrir(ds); };
    rppdlg->AfterReportLoaded = [this](report::Report& r) { ReporteCargado(r); };
    rppdlg->BeforePrint = [this](report::PrintJob& job) { AntesDeImprimir(job); };
}

// This runs after the derived constructors have created their controls, so SigueControles sees
// them, and it runs before the base class runs OnCreate.
void TfrmReporte::AfterConstruction() {
    SigueControles(this);
    vcl::TForm::AfterConstruction();
}

// Every criteria control (neither a button nor a container) ends its Exit as the last control
// left, and a lookup whose list closes runs its Exit: the choice counts the moment it is made.
void TfrmReporte::SigueControles(vcl::TWinControl* parent) {
    // Buttons and containers (controls with their own tab list) are skipped. Any OnExit assigned
    // after this point replaces the wrapper, and that control's Exit then no longer updates
    // ctlUltimo.
    for (vcl::TWinControl* c : parent->TabOrderList()) {
        if (dynamic_cast<vcl::TButton*>(c) || !c->TabOrderList().empty()) continue;
        // The control's own handler runs first, so ctlUltimo is set even when that handler moves
        // the focus elsewhere.
        c->OnExit = [this, c, propio = c->OnExit](vcl::TObject* s) {
            if (propio) propio(s);
            ctlUltimo = c;
        };
        // A lookup's close-up gets a copy of the wrapped Exit only when it has no handler of its
        // own.
        if (auto* lookup = dynamic_cast<vcl::TDBLookupComboBox*>(c); lookup && !lookup->OnCloseUp)
            lookup->OnCloseUp = lookup->OnExit;
    }
}

bool TfrmReporte::ModoDirecto(const std::string&, const std::string&) { return false; }

void TfrmReporte::AsignaArgumentos(const std::string& p1, const std::string& p2) {
    strTienda = p1;
    strNomTienda = p2;
}

// The height adds the button height, the margin and 30 more below `top`: a row at top 200 gives a
// form 267 high.
void TfrmReporte::ColocaBotones(int top) {
    for (auto* b : {btnPreview, btnImprimir, btnCancelar, btnAyuda}) b->SetTop(top);
    SetWidth(2 * kMargen + 4 * kAnchoBoton + 3 * kSeparacion);
    SetHeight(top + kAltoBoton + kMargen + 30);
}

std::string TfrmReporte::RutaReporte(std::string_view archivo) const {
    std::string ruta = vcl::Application->ExeFolder() + "Reportes/" + std::string(archivo);
    // The cut counts UTF-8 characters, not bytes, so a 300-character path keeps its first 255
    // characters whole.
    if (text::Utf8Length(ruta) > kLargoRuta) ruta = text::Utf8Left(ruta, kLargoRuta);
    return ruta;
}

bool TfrmReporte::Cuarenta(db::TDataSet& cajas) {
    // The answer is false when the table is closed or empty or has no BLectOp field; otherwise it
    // is the flag of the current record.
    if (!cajas.Active() || cajas.IsEmpty()) return false;
    auto* campo = cajas.FindField("BLectOp");
    return campo && campo->AsBoolean();
}

std::string TfrmReporte::ArchivoElegido() {
    // `cajas40_` is set only by VarianteCuarenta. Without it the report's own layout is always
    // used.
    return cajas40_ && Cuarenta(*cajas40_) ? archivo40_ : ArchivoReporte();
}

void TfrmReporte::RangoPrincipal(db::TDataSet& tabla, std::string campoClave, std::string paramIni,
                                 std::string paramFin, std::string todos) {
    // Only a pointer to `tabla` is kept, so the table must stay alive for as long as the dialog
    // can run the report.
    rango_ = {&tabla, std::move(campoClave), std::move(paramIni), std::move(paramFin), std::move(todos)};
}

void TfrmReporte::VarianteCuarenta(db::TDataSet& cajas, std::string archivo40,
                                   std::unique_ptr<ImpresoraDeRollo> rollo) {
    cajas40_ = &cajas;
    archivo40_ = std::move(archivo40);
    rollo_ = std::move(rollo);
}

ImpresoraDeRollo* TfrmReporte::RolloElegido() {
    // A print captured into a file (razir report ... --out) is the file's, and a printer the
    // caller named (--print) is that printer's, not the register's.
    if (report::PrintCaptured() || report::PrinterNamed()) return nullptr;
    // The roll printer is chosen anew on every call, so changing the current register between
    // clicks changes where the next print goes.
    return rollo_ && cajas40_ && Cuarenta(*cajas40_) && rollo_->Disponible() ? rollo_.get() : nullptr;
}

// The text grid of the layout, line by line; the blank lines that close it are not fed.
void TfrmReporte::ImprimeEnRollo(const std::string& ruta) {
    // Each line loses its trailing spaces, form feeds and carriage returns: "TOTAL   \r" becomes
    // "TOTAL". Blank lines inside the text are kept.
    const std::string texto = rppdlg->PrintText(ruta);
    std::vector<std::string> lineas;
    for (std::size_t inicio = 0; inicio < texto.size();) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string::npos) fin = texto.size();
        std::string linea = texto.substr(inicio, fin - inicio);
        while (!linea.empty() && (linea.back() == ' ' || linea.back() == '\f' || linea.back() == '\r'))
            linea.pop_back();
        lineas.push_back(std::move(linea));
        inicio = fin + 1;
    }
    while (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
    rollo_->Imprime(lineas);
}

bool TfrmReporte::SaliendoSinValidar(bool tambienAyuda) const {
    return FocoVaA(btnCancelar) || (tambienAyuda && FocoVaA(btnAyuda));
}

// AlPulsarReporte runs even when no layout is found. When a preview is already open,
// PrepararReporte is not run again.
void TfrmReporte::btnPreviewClick(vcl::TObject*) {
    AlPulsarReporte();
    const std::string ruta = RutaReporte(ArchivoElegido());
    if (report::FindLayoutFile(ruta).empty()) return;
    try {
        if (auto* vista = report::FindPreview()) {
            vista->BringToFront();
            return;
        }
        PrepararReporte();
        rppdlg->Preview(ruta);
    } catch (const CorridaDetenida&) {
        return;
    } catch (const std::exception& e) {
        // The dialog closes only when the hook answers true.
        if (AlFallarVistaPrevia(e)) Close();
    }
}

bool TfrmReporte::AlFallarVistaPrevia(const std::exception& e) {
    // The user is told why first, so a broken layout or a damaged table is never a dialog
    // that silently vanishes.
    vcl::MessageBox(e.what(), "Error", vcl::MB_OK | vcl::MB_ICONERROR);
    return true;
}

// Each call wraps the current handler, so the newest check runs first. A check that answers false
// stops the click before the report, and before the cursor reset that belongs to it.
void TfrmReporte::AntesDeReportar(std::function<bool()> preparado) {
    for (auto* b : {btnPreview, btnImprimir})
        b->OnClick = [preparado, base = b->OnClick](vcl::TObject* s) {
            if (preparado() && base) base(s);
        };
}

void TfrmReporte::btnImprimirClick(vcl::TObject*) { Imprimir(); }

void TfrmReporte::Imprimir() {
    AlPulsarReporte();
    const std::string ruta = RutaReporte(ArchivoElegido());
    if (report::FindLayoutFile(ruta).empty()) return;
    // With a roll printer there is no printer set-up. Cancelling the set-up returns with the
    // dialog still open.
    const bool enRollo = RolloElegido() != nullptr;
    if (!enRollo && !rppdlg->PrinterSetup()) return;
    try {
        PrepararReporte();
        // The job name is set after PrepararReporte, so it reflects any store fields the report
        // fills in there.
        rppdlg->JobName = NombreDelTrabajo();
        if (enRollo) ImprimeEnRollo(ruta);
        else rppdlg->Print(ruta);
    } catch (const CorridaDetenida&) {
        return;
    } catch (const std::exception& e) {
        // Nothing was printed: the dialog stays open so the user can choose another printer.
        vcl::MessageBox(e.what(), "Error", vcl::MB_OK | vcl::MB_ICONERROR);
        return;
    }
    // Only a print that completes without an exception closes the dialog.
    if (!abiertoTrasImprimir) Close();
}

void TfrmReporte::ImprimeDirecto() {
    AlPulsarReporte();
    const std::string ruta = RutaReporte(ArchivoElegido());
    if (report::FindLayoutFile(ruta).empty()) return;
    try {
        // The roll path prints the text grid and returns without naming a job or calling the
        // component's Print.
        if (RolloElegido()) {
            PrepararReporte();
            ImprimeEnRollo(ruta);
            return;
        }
        DestinoDirecto(rppdlg->Printer, ruta);
        PrepararReporte();
        rppdlg->JobName = NombreDelTrabajo();
        rppdlg->Print(ruta);
    } catch (const CorridaDetenida&) {
        return;
    }
}

// The job as the printer's queue lists it: the report and the store it is for.
std::string TfrmReporte::NombreDelTrabajo() const {
    // Example: with strNomTienda empty and strTienda "07" (not the current store), the job is
    // "Corte de caja - 07". With no store at all it is the caption alone.
    std::string tienda = strNomTienda;
    if (tienda.empty() && (strTienda.empty() || strTienda == Configuracion().TiendaActual))
        tienda = Configuracion().GetDescripcionTienda();
    if (tienda.empty()) tienda = strTienda;
    return tienda.empty() ? Caption() : Caption() + " - " + tienda;
}

void TfrmReporte::btnCancelarClick(vcl::TObject*) {
    // An open preview window is closed before the modal result ends the dialog.
    if (auto* vista = report::FindPreview()) vista->Close();
    SetModalResult(vcl::mrCancel);
}

void TfrmReporte::FormKeyDown(vcl::TObject*, vcl::WORD& key, vcl::TShiftState) {
    if (key != vcl::VK_ESCAPE) return;
    // An open list takes Escape itself; the dialog closes on the next one.
    if (auto* activo = ActiveControl(); activo && activo->ListOpen()) return;
    SetModalResult(vcl::mrCancel);
}

bool TfrmReporte::FormHelp(vcl::WORD, int data, bool& callHelp) {
    // Razir's file is used when the dialog asks for it always or the user has full access. A topic
    // of 0 means the help context passed in `data` is used.
    const bool razir = ayuda == AyudaSegunAcceso::SiempreRazir || Configuracion().AccesoTotal;
    const int fijo = razir ? temaFijoRazir : temaFijoTolmaa;
    const std::string direccion = vcl::Application->ExeFolder() +
                                  (razir ? "Razir.chm::/" : "Tolmaa.chm::/") +
                                  std::to_string(fijo ? fijo : data) + ".htm";
    velmor::HtmlAyuda(nullptr, direccion, 0, 0);
    // The help is already shown, so the default help call is turned off.
    callHelp = false;
    // A dialog with fixed topics leaves the focus where it is.
    if (!fijo && ayudaDevuelveFoco && ctlUltimo && ctlUltimo->CanFocus()) ctlUltimo->SetFocus();
    return false;
}

void TfrmReporte::RangoExit(vcl::TObject* sender, vcl::TDBLookupComboBox* desde,
                            vcl::TDBLookupComboBox* hasta, const char* mensaje) {
    // This overload keeps the bounds in strDesde and strHasta.
    RangoExit(sender, desde, hasta, mensaje, strDesde, strHasta);
}

void TfrmReporte::RangoExit(vcl::TObject* sender, vcl::TDBLookupComboBox* desde,
                            vcl::TDBLookupComboBox* hasta, const char* mensaje, std::string& ini,
                            std::string& fin) {
    // An empty combo leaves its bound as it was, so clearing a combo does not clear the bound.
    if (!desde->KeyValue().empty()) ini = desde->KeyValue();
    if (!hasta->KeyValue().empty()) fin = hasta->KeyValue();
    // Keys compare as bytes, as the tables order them.
    if (!FocoVaA(btnCancelar) && ini > fin) {
        // Example: leaving the initial combo with "B" while the final one holds "A" copies "B"
        // into the final combo. `fin` itself is updated when the final combo's own Exit runs.
        if (sender == desde)
            hasta->SetKeyValue(desde->KeyValue());
        else
            vcl::MessageBox(mensaje, "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
        if (hasta->CanFocus()) hasta->SetFocus();
    }
}

void TfrmReporte::ConectaRango(vcl::TDBLookupComboBox* desde, vcl::TDBLookupComboBox* hasta,
                               const char* mensaje) {
    // One handler serves both combos; `sender` tells which of them was left.
    for (auto* c : {desde, hasta})
        c->OnExit = [this, desde, hasta, mensaje](vcl::TObject* s) { RangoExit(s, desde, hasta, mensaje); };
}

vcl::TDBLookupComboBox* TfrmReporte::NuevoLookup(vcl::TWinControl* parent, const std::string& name,
                                                  vcl::ListDataSource* fuente, std::string_view clave,
                                                  std::string_view campos, const char* etiqueta,
                                                  int left, int top, int width, int anchoEtiqueta) {
    auto* c = vcl::NewControl<vcl::TDBLookupComboBox>(parent, name);
    c->SetListSource(fuente);
    c->SetKeyField(clave);
    c->SetListField(campos);
    c->SetTabStop(true);
    // The lookup sits right of its caption. With left 12 and the default width 90, the caption
    // spans 12 to 96 and the lookup starts at 102.
    c->SetBounds(left + anchoEtiqueta, top, width, 23);
    if (anchoEtiqueta > 0 && etiqueta) {
        auto* l = vcl::NewControl<vcl::TLabel>(parent, "lbl" + name);
        l->SetCaption(etiqueta);
        l->SetBounds(left, top + 4, anchoEtiqueta - 6, 16);
        l->SetFocusControl(c);
    }
    return c;
}

void TfrmReporte::AntesDeParametros(report::Dataset& ds, report::Params& params) {
    // The range parameters are set before the hook, so the hook can overwrite them.
    if (rango_.tabla) ParametrosRango(*rango_.tabla, rango_.clave, params, rango_.paramIni, rango_.paramFin);
    AlPedirParametros(ds, params);
}

// "Query1" reads the point-of-sale tables; so does any dataset whose layout names no database.
void TfrmReporte::AntesDeAbrir(report::Dataset& ds) {
    // `kAlias` comes from the framework's configuration. The hook runs afterwards and can still
    // set another database.
    if (report::SameName(ds.Name(), "Query1") || ds.DatabaseName.empty()) ds.DatabaseName = kAlias;
    AlAbrirDataset(ds);
}

void TfrmReporte::ReporteCargado(report::Report& r) {
    // Masks are applied by field name to every field the report declared in the three lists.
    for (const auto& c : camposCantidad) r.SetDisplayMask(c, MascaraCantidad());
    for (const auto& c : camposDinero) r.SetDisplayMask(c, MascaraDinero());
    for (const auto& c : camposDineroSinMiles) r.SetDisplayMask(c, MascaraDineroSinMiles());
    EncabezadoComun(r);
    if (encabezadoTienda) {
        r.SetCaption("lblNomTienda", strNomTienda);
        r.SetCaption("lblDirTienda", strDirTienda);
    }
    // The title is copied only when the dialog has a windowed control named "edtTitReporte".
    if (auto* titulo = dynamic_cast<vcl::TWinControl*>(FindComponent("edtTitReporte")))
        r.SetCaption("lblTitReporte", titulo->Text());
    if (rango_.tabla) EncabezadoRango(r, rango_.todos);
    // The hook runs last, so it can override any caption set above.
    AlCargarReporte(r);
}

void TfrmReporte::AntesDeImprimir(report::PrintJob& job) {
    const auto& cfg = Configuracion();
    job.Options[0] = cfg.OpcionImpresion == 0 ? 1 : 0;
    job.Title.push_back(cfg.NomEmpresa);
    // Page mode is off for a continuous-page dialog or when the current register uses the
    // 40-column layout.
    job.SetPageMode(!paginaContinua && !(cajas40_ && Cuarenta(*cajas40_)));
    AlImprimirTrabajo(job);
}

void TfrmReporte::ParametrosRango(db::TDataSet& tabla, std::string_view campoClave,
                                  report::Params& params, std::string_view paramIni,
                                  std::string_view paramFin) {
    const std::string campo(campoClave);
    // Both cursor moves change the current record of `tabla`. A bound filled here is kept for
    // later runs until something clears it.
    if (strDesde.empty()) {
        tabla.First();
        if (!tabla.Eof()) strDesde = tabla.FieldByName(campo).AsString();
    }
    if (strHasta.empty()) {
        tabla.Last();
        if (!tabla.IsEmpty()) strHasta = tabla.FieldByName(campo).AsString();
    }
    // Example: with both bounds empty and keys running from "001" to "250", the two parameters
    // receive "001" and "250".
    params.Set(paramIni, report::Value(strDesde));
    params.Set(paramFin, report::Value(strHasta));
}

void TfrmReporte::EncabezadoComun(report::Report& reporte) {
    const auto& cfg = Configuracion();
    reporte.SetCaption("lblNomEmpresa", cfg.NomEmpresa);
    reporte.SetCaption("lblDireccion", cfg.DirEmpresa);
    reporte.SetCaption("lblPoblacion", cfg.PobEmpresa);
    reporte.SetCaption("lblRFC", cfg.RFCEmpresa);
    reporte.SetCaption("lblCP", cfg.CPEmpresa);
    // The date is formatted with the component's format settings, which the constructor takes from
    // the default ones.
    reporte.SetCaption("lblFecha", text::FormatDateTime(kFormatoFecha, text::Now(), rppdlg->Formats));
}

void TfrmReporte::EncabezadoRango(report::Report& reporte, std::string_view todos) {
    // One non-empty bound is enough to show both, with the other left blank.
    if (!strDesde.empty() || !strHasta.empty()) {
        reporte.SetCaption("lblDesde", strDesde);
        reporte.SetCaption("lblHasta", strHasta);
        return;
    }
    reporte.SetCaption("lblEDesde", "");
    reporte.SetCaption("lblEHasta", "");
    reporte.SetCaption("lblDesde", std::string(todos));
    reporte.SetCaption("lblHasta", "");
}

// The masks are written in the mask language, where "," and "." are places: the settings'
// separators, symbol and negative form are printed when the mask is applied.
std::string TfrmReporte::MascaraCantidad() const { return text::QuantityMask(Configuracion().DecCantidad); }

// Both money masks are built from the component's format settings; the second one has no thousands
// places.
std::string TfrmReporte::MascaraDinero() const { return text::MoneyMask(rppdlg->Formats); }

std::string TfrmReporte::MascaraDineroSinMiles() const { return text::MoneyMask(rppdlg->Formats, false); }

}  // namespace reportes
