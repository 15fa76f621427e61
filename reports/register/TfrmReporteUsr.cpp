// The list of the user's own reports and the running of their layouts as they are: no criteria,
// no SQL and no heading texts from here, only the print options. A user's layout is the user's
// file, so a missing, malformed or failing one is a message naming it and the list stays open.
// Not here: the entry editor (TfrmDetRepUsr.cpp).
#include "reports/register/TfrmReporteUsr.h"

#include "host/tolmabase/seguro.h"
#include "host/velmor/help.h"
#include "platform/2_db/error.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/1_text/utf8.h"
#include "platform/3_report/layout.h"
#include "platform/3_report/printers.h"
#include "reports/framework/config.h"
#include "reports/framework/entry.h"

namespace reportes {

namespace {

const char kCaption[] = "Reportes del usuario...";
const char kTituloMensajes[] = "Reportes del usuario";
const char kPreguntaBorrar[] = "¿Esta seguro que desea borrar el registro actual?";
const char kAdvertencia[] = "Advertencia";
const char kNoExiste[] = "No existe el archivo en la ruta especificada";
const char kNoSeEjecuto[] = "No se pudo ejecutar el formato del reporte";
const char kNoHayReporte[] = "No existe el reporte del usuario número ";
const char kAgregarHint[] = "Agregar reporte";
const char kModificarHint[] = "Modificar reporte";
const char kEliminarHint[] = "Eliminar reporte";
const char kPreviewHint[] = "Vista preliminar del reporte";
const char kImprimirHint[] = "Imprimir reporte";
const char kCerrar[] = "Cerrar";
const char kSi[] = "Si";
const char kNo[] = "No";

constexpr int kAyuda = 276;
constexpr int kAyudaTolmaa = 5276;
constexpr int kLargoRuta = 255;         // what the report engine takes
constexpr int kIntentosBorrar = 100;
constexpr int kEsperaBloqueoMs = 50;    // per attempt, so a hundred attempts end within seconds

// The flags hold the one-letter texts the host reads ("T", "F"); the data layer's Boolean
// setter would write "1" and "0" into a text field.
const char* Bandera(bool activa) { return activa ? "T" : "F"; }

// A Boolean field as the grid shows it.
std::string SiNo(const std::string& guardado) { return guardado == "T" ? kSi : kNo; }

std::string CortaRuta(const std::string& ruta) {
    return text::Utf8Length(ruta) > kLargoRuta ? text::Utf8Left(ruta, kLargoRuta) : ruta;
}

// The report component set up as the list runs layouts: print even when empty, non-modal
// preview, one copy, and BeforePrint's print options with the page mode on.
void PreparaDialogo(report::TReportPrinterDialog& dlg, report::DatasetFactory& datasets) {
    dlg.PrintIfEmpty = true;
    dlg.ShowFilterBeforePrint = false;
    dlg.SaveLoadPrinterSetup = false;
    dlg.UsePrinterSettings = false;
    dlg.UseModalPreview = false;
    dlg.Copies = 1;
    dlg.SetDatasetFactory(&datasets);
    dlg.Formats = text::DefaultFormatSettings();
    dlg.BeforePrint = [](report::PrintJob& job) {
        const auto& cfg = Configuracion();
        job.Options[0] = cfg.OpcionImpresion == 0 ? 1 : 0;
        job.Title.push_back(cfg.NomEmpresa);
        job.SetPageMode(true);
    };
}

void AvisaNoExiste(const std::string& ruta) {
    vcl::MessageBox(std::string(kNoExiste) + "\n" + ruta, kAdvertencia, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

// Previews (or prints at once) the layout at `ruta`. A missing file, a malformed layout or
// a query that fails is told with the file's name; true when the report ran.
// A print is named after the entry and the current store.
bool CorreFormato(report::TReportPrinterDialog& dlg, const std::string& ruta, bool vista,
                  const std::string& nombre) {
    if (report::FindLayoutFile(ruta).empty()) {
        AvisaNoExiste(ruta);
        return false;
    }
    try {
        if (vista) {
            if (auto* abierta = report::FindPreview()) {
                abierta->BringToFront();
                return true;
            }
            vcl::Screen->SetCursor(vcl::crDefault);
            dlg.Preview(ruta);
        } else {
            // Straight to paper, as the host's direct reports: where the installation says.
            DestinoDirecto(dlg.Printer, ruta);
            const std::string tienda = Configuracion().GetDescripcionTienda();
            dlg.JobName = tienda.empty() ? nombre : nombre + " - " + tienda;
            dlg.Print(ruta);
        }
    } catch (const std::exception& e) {
        vcl::Screen->SetCursor(vcl::crDefault);
        vcl::MessageBox(std::string(kNoSeEjecuto) + " \"" + ruta + "\":\n" + e.what(), kTituloMensajes,
                        vcl::MB_OK | vcl::MB_ICONERROR);
        return false;
    }
    return true;
}

vcl::TToolButton* BotonDeBarra(vcl::TToolBar* barra, const char* nombre, int izquierda) {
    auto* b = vcl::NewControl<vcl::TToolButton>(barra, nombre);
    b->SetBounds(izquierda, 0, 30, 27);
    return b;
}

}  // namespace

TfrmReporteUsr::TfrmReporteUsr(vcl::TComponent* owner) : vcl::TForm(owner) {
    SetName("frmReporteUsr");
    SetCaption(kCaption);
    SetHelpContext(kAyuda);
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetBounds(0, 0, 660, 340);
    SetShowHint(true);
    // The actions' shortcuts work wherever the focus is, as an action list's do.
    SetKeyPreview(true);

    imgsBarra = new vcl::TImageList(this);
    imgsBarra->SetName("imgsBarra");
    imgsBarra->SetSize(21, 21);
    imgsBarra->SetCount(5);

    ToolBar1 = vcl::NewControl<vcl::TToolBar>(this, "ToolBar1");
    ToolBar1->SetBounds(0, 0, 660, 29);
    ToolBar1->SetImages(imgsBarra);
    tbtnAgregar = BotonDeBarra(ToolBar1, "tbtnAgregar", 0);
    tbtnDetalle = BotonDeBarra(ToolBar1, "tbtnDetalle", 30);
    btnBorrar = BotonDeBarra(ToolBar1, "btnBorrar", 60);
    ToolButton1 = BotonDeBarra(ToolBar1, "ToolButton1", 90);
    ToolButton1->SetWidth(8);
    btnPreview = BotonDeBarra(ToolBar1, "btnPreview", 98);
    btnPreview->SetHint(kPreviewHint);
    btnPreview->SetShowHint(true);
    btnPreview->SetImageIndex(3);
    btnPreview->OnClick = [this](vcl::TObject* s) { btnPreviewClick(s); };
    btnImprimir = BotonDeBarra(ToolBar1, "btnImprimir", 128);
    btnImprimir->SetHint(kImprimirHint);
    btnImprimir->SetShowHint(true);
    btnImprimir->SetImageIndex(4);
    btnImprimir->OnClick = [this](vcl::TObject* s) { btnImprimirClick(s); };

    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName("ActionList1");
    actNuevo = ActionList1->Add("actNuevo", kAgregarHint, 0, vcl::VK_INSERT, vcl::ssAlt);
    actModificar = ActionList1->Add("actModificar", kModificarHint, 1, vcl::VK_BACK, vcl::ssAlt);
    actEliminar = ActionList1->Add("actEliminar", kEliminarHint, 2, vcl::VK_DELETE, vcl::ssAlt);
    actNuevo->OnExecute = [this](vcl::TObject* s) { actNuevoExecute(s); };
    actModificar->OnExecute = [this](vcl::TObject* s) { actModificarExecute(s); };
    actEliminar->OnExecute = [this](vcl::TObject* s) { actEliminarExecute(s); };
    actNuevo->LinkButton(tbtnAgregar);
    actModificar->LinkButton(tbtnDetalle);
    actEliminar->LinkButton(btnBorrar);
    OnKeyDown = [this](vcl::TObject*, vcl::WORD& key, vcl::TShiftState shift) { ActionList1->IsShortCut(key, shift); };

    tblRepUsr.Name = "tblRepUsr";
    tblRepUsr.DatabaseName = kAlias;
    tblRepUsr.TableName = "RepUsr";
    tblRepUsr.LockWaitMs = kEsperaBloqueoMs;

    grdRepUsr = vcl::NewControl<vcl::TDBGrid>(this, "grdRepUsr");
    grdRepUsr->SetBounds(0, 29, 660, 240);
    grdRepUsr->SetDataSource(&dtsRepUsr);
    grdRepUsr->AddColumn("VERENPANTALLA", "Ver en pantalla", 78).GetText = SiNo;
    grdRepUsr->AddColumn("VERENMENU", "Ver en menú", 66).GetText = SiNo;
    grdRepUsr->AddColumn("NOMBRE", "Nombre", 184);
    grdRepUsr->AddColumn("FORMATO", "Formato", 290);
    grdRepUsr->OnDblClick = [this](vcl::TObject* s) { grdRepUsrDblClick(s); };

    btnCerrar = vcl::NewControl<vcl::TBitBtn>(this, "btnCerrar");
    btnCerrar->SetKind(vcl::bkCancel);
    btnCerrar->SetCaption(kCerrar);
    btnCerrar->SetBounds(560, 280, 88, 27);

    dlgRepUsr = new report::TReportPrinterDialog(this);
    dlgRepUsr->SetName("dlgRepUsr");
    PreparaDialogo(*dlgRepUsr, datasets_);
    dlgRepUsr->BeforePrint = [this, comun = dlgRepUsr->BeforePrint](report::PrintJob& job) {
        comun(job);
        dlgRepUsrBeforePrint(job);
    };

    OnHelp = [this](vcl::WORD c, int d, bool& call) { return FormHelp(c, d, call); };
    tblRepUsr.Open();
}

TfrmReporteUsr::~TfrmReporteUsr() {
    // The grid reads through the table: it goes first.
    grdRepUsr->SetDataSource(nullptr);
}

void TfrmReporteUsr::dlgRepUsrBeforePrint(report::PrintJob&) {}

bool TfrmReporteUsr::MenuLleno() {
    tblRepUsr.First();
    if (tblRepUsr.RecordCount() < kMaximoEnMenu) return false;
    int marcados = 0;
    for (; !tblRepUsr.Eof(); tblRepUsr.Next())
        if (tblRepUsr.FieldByName("VERENMENU").AsBoolean() && ++marcados >= kMaximoEnMenu) return true;
    return false;
}

void TfrmReporteUsr::GuardaEntrada(const TfrmDetRepUsr& detalle) {
    tblRepUsr.FieldByName("NOMBRE").SetAsString(detalle.edtNomRep->Text());
    tblRepUsr.FieldByName("FORMATO").SetAsString(detalle.edtRuta->Text());
    tblRepUsr.FieldByName("VERENMENU").SetAsString(Bandera(detalle.chkMenu->Checked()));
    tblRepUsr.FieldByName("VERENPANTALLA").SetAsString(Bandera(detalle.chkPantalla->Checked()));
}

void TfrmReporteUsr::actNuevoExecute(vcl::TObject*) {
    vcl::FreePtr<TfrmDetRepUsr> detalle(vcl::Create<TfrmDetRepUsr>(this));
    if (!tblRepUsr.Active()) tblRepUsr.Open();
    if (MenuLleno()) detalle->chkMenu->SetEnabled(false);
    if (detalle->ShowModal() != vcl::mrOk) return;
    tblRepUsr.Append();
    GuardaEntrada(*detalle);
    tolmabase::PostSeguroEnTabla(tblRepUsr);
}

void TfrmReporteUsr::actModificarExecute(vcl::TObject*) {
    vcl::FreePtr<TfrmDetRepUsr> detalle(vcl::Create<TfrmDetRepUsr>(this));
    if (!tblRepUsr.Active()) tblRepUsr.Open();
    if (!tblRepUsr.IsEmpty()) {
        detalle->edtNomRep->SetText(tblRepUsr.FieldByName("NOMBRE").AsString());
        detalle->edtRuta->SetText(tblRepUsr.FieldByName("FORMATO").AsString());
        detalle->chkMenu->SetChecked(tblRepUsr.FieldByName("VERENMENU").AsBoolean());
        detalle->chkPantalla->SetChecked(tblRepUsr.FieldByName("VERENPANTALLA").AsBoolean());
    }
    const db::TBookmark marca = tblRepUsr.GetBookmark();
    // An entry already in the menu can still be taken out of it; no other can be put in.
    if (MenuLleno()) {
        tblRepUsr.GotoBookmark(marca);
        if (!tblRepUsr.FieldByName("VERENMENU").AsBoolean()) detalle->chkMenu->SetEnabled(false);
    }
    tblRepUsr.GotoBookmark(marca);
    if (detalle->ShowModal() != vcl::mrOk) return;
    tolmabase::EditSeguroEnTabla(tblRepUsr);
    GuardaEntrada(*detalle);
    tolmabase::PostSeguroEnTabla(tblRepUsr);
    tblRepUsr.Refresh();
}

void TfrmReporteUsr::actEliminarExecute(vcl::TObject*) {
    if (tblRepUsr.Active() && !tblRepUsr.IsEmpty() &&
        vcl::MessageBox(kPreguntaBorrar, kTituloMensajes, vcl::MB_OKCANCEL | vcl::MB_ICONQUESTION) == vcl::IDOK) {
        try {
            tolmabase::BorraSeguroEnTabla(tblRepUsr, kIntentosBorrar);
        } catch (const db::EDatabaseError& e) {
            // The entry is still there after every attempt: said, rather than a list that
            // silently keeps it.
            vcl::MessageBox(e.what(), kTituloMensajes, vcl::MB_OK | vcl::MB_ICONWARNING);
        }
    }
    if (tblRepUsr.Active()) tblRepUsr.Refresh();
}

void TfrmReporteUsr::grdRepUsrDblClick(vcl::TObject* sender) { actModificarExecute(sender); }

std::string TfrmReporteUsr::RutaActual() {
    if (!tblRepUsr.Active() || tblRepUsr.IsEmpty()) return "";
    return CortaRuta(tblRepUsr.FieldByName("FORMATO").AsString());
}

std::string TfrmReporteUsr::NombreActual() {
    if (!tblRepUsr.Active() || tblRepUsr.IsEmpty()) return "";
    return tblRepUsr.FieldByName("NOMBRE").AsString();
}

void TfrmReporteUsr::btnPreviewClick(vcl::TObject*) { CorreFormato(*dlgRepUsr, RutaActual(), true, NombreActual()); }

void TfrmReporteUsr::btnImprimirClick(vcl::TObject*) { CorreFormato(*dlgRepUsr, RutaActual(), false, NombreActual()); }

bool TfrmReporteUsr::FormHelp(vcl::WORD, int, bool& callHelp) {
    const bool razir = Configuracion().AccesoTotal;
    velmor::HtmlAyuda(nullptr, vcl::Application->ExeFolder() + (razir ? "Razir.chm::/" : "Tolmaa.chm::/") +
                                   std::to_string(razir ? kAyuda : kAyudaTolmaa) + ".htm",
                      0, 0);
    callHelp = false;
    return true;
}

void EjecutaReporteUsr(int numero) {
    try {
        db::TTable tabla;
        tabla.DatabaseName = kAlias;
        tabla.TableName = "RepUsr";
        tabla.Open();
        if (!tabla.Locate("NUMERO", {db::Value(numero)})) {
            vcl::MessageBox(kNoHayReporte + std::to_string(numero), kTituloMensajes, vcl::MB_OK | vcl::MB_ICONWARNING);
            return;
        }
        const std::string ruta = CortaRuta(tabla.FieldByName("FORMATO").AsString());
        const bool vista = tabla.FieldByName("VERENPANTALLA").AsBoolean();
        const std::string nombre = tabla.FieldByName("NOMBRE").AsString();
        tabla.Close();
        vcl::TComponent dueno(nullptr);
        report::DbDatasetFactory datasets;
        auto* dlg = new report::TReportPrinterDialog(&dueno);
        PreparaDialogo(*dlg, datasets);
        CorreFormato(*dlg, ruta, vista, nombre);
    } catch (const std::exception& e) {
        vcl::MessageBox(e.what(), kTituloMensajes, vcl::MB_OK | vcl::MB_ICONERROR);
    }
}

}  // namespace reportes

// The list of the user's reports, as the host's menu opens it. Whatever goes wrong inside
// (RepUsr missing or held by another station) is a message: the host never sees an exception.
REPORTES_EXPORT void RReportesUsr() noexcept {
    reportes::EjecutaSinArgumentos<reportes::TfrmReporteUsr>("Reportes del usuario");
}

// One entry of the list run by its number, as the host's menu of user reports does.
REPORTES_EXPORT void REjecutaReporteUsr(int numero) noexcept { reportes::EjecutaReporteUsr(numero); }
