// The label dialogs' shared part: controls, the product query and Preview and Print around the
// label table.
#include "reports/inventory/label_dialog.h"

#include <cmath>
#include <filesystem>

#include "platform/1_text/utf8.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/2_vcl/panels.h"
#include "platform/3_report/layout.h"
#include "platform/4_adapters/report/preview.h"
#include "reports/framework/config.h"

namespace reportes {
namespace {

constexpr const char* kProdIni = "&Inicial";
constexpr const char* kProdFin = "&Final";
constexpr const char* kPromptIni = "[Producto inicial]";
constexpr const char* kPromptFin = "[Producto final]";
constexpr const char* kLinea = "&Línea de producto";
// Five characters, the maximum length of the line edit, set as its text on creation.
constexpr const char* kLineaInicial = "?????";
constexpr const char* kFormato = "Formato a utilizar:";
constexpr const char* kExploraDirectorios = "F2 Explora directorios";
constexpr const char* kFiltroQr2 = "Archivos QR2|*.QR2";
// 999999 has six digits, matching the spin edit's maximum length; percentages stop at 99.
constexpr int kMaxEtiquetas = 999999, kMaxPorcentaje = 99;
// Longest layout path accepted, both in the edit and in Ruta.
constexpr std::size_t kLargoRuta = 255;

}  // namespace

// Labels for one product: the stock by default, the fixed number, or that percentage of the stock.
// A result below 1, including negative stock, gives 0; 50 % of 3 is 1.5, which gives 1.
int EtiquetasDeProducto(int cuantas, int numero, double existencia) {
    double n = existencia;
    if (cuantas == NumeroFijo) n = numero;
    // The percentage as a quotient: 7 % of 100 is 7 labels, never 6.999... cut to 6.
    else if (cuantas == PorcentajeExistencia) n = numero * existencia / 100.0;
    // The small epsilon keeps a quotient such as 6.9999999999 from being floored to 6.
    return n < 1 ? 0 : static_cast<int>(std::floor(n + 1e-9));
}

// The label is shifted 4 pixels down to line up its text with a 23-pixel control, and tied to it
// so its accelerator key moves the focus there.
vcl::TLabel* TfrmEtiquetas::Etiqueta(vcl::TWinControl* parent, const std::string& name, const char* caption,
                                     vcl::TWinControl* control, int left, int top, int width) {
    auto* l = vcl::NewControl<vcl::TLabel>(parent, name);
    l->SetCaption(caption);
    l->SetBounds(left, top + 4, width, 16);
    if (control) l->SetFocusControl(control);
    return l;
}

TfrmEtiquetas::TfrmEtiquetas(vcl::TComponent* owner, std::string_view clase, std::string_view caption,
                             int ayuda, const char* archivo, const TextosEtiquetas& textos,
                             std::vector<db::FieldDef> campos)
    : TfrmReporte(owner, clase, caption, ayuda), criterios_(*this), archivo_(archivo) {
    btnImprimir->SetCaption(kImprimirEnM);
    // Escape closes these two only when the form itself has the focus, never from an edit.
    SetKeyPreview(false);
    tblLineas.DatabaseName = kAlias;
    tblLineas.TableName = "Lineas";
    gbProducto = vcl::NewControl<vcl::TGroupBox>(this, "gbProducto");
    gbProducto->SetCaption(textos.grupoProducto);
    gbProducto->SetBounds(12, 12, 420, 56);
    // The label name drops the first three characters of the edit name: "edtProdIni" gives
    // "lblProdIni".
    auto producto = [&](const char* name, const char* caption, const char* prompt, int left) {
        auto* e = vcl::NewControl<velmor::TVlmEdit>(gbProducto, name);
        e->SetMaxLength(16);
        e->SetHint(prompt);
        e->SetShowHint(true);
        e->SetTabStop(true);
        e->SetReadOnly(true);  // filled by the product lookup (F2) only
        e->SetBounds(left + 60, 22, 130, 23);
        Etiqueta(gbProducto, std::string("lbl") + (name + 3), caption, e, left, 22, 56);
        return e;
    };
    edtProdIni = producto("edtProdIni", kProdIni, kPromptIni, 10);
    edtProdFin = producto("edtProdFin", kProdFin, kPromptFin, 214);
    edtLinea2 = vcl::NewControl<velmor::TVlmEdit>(this, "edtLinea2");
    edtLinea2->SetMaxLength(5);
    edtLinea2->SetTabStop(true);
    edtLinea2->SetBounds(162, 76, 80, 23);
    Etiqueta(this, "lblLinea2", kLinea, edtLinea2, 12, 76, 146);

    rgrpEtiqueta = vcl::NewControl<vcl::TRadioGroup>(this, "rgrpEtiqueta");
    rgrpEtiqueta->SetCaption(textos.grupoEtiquetas);
    rgrpEtiqueta->SetTabStop(true);
    rgrpEtiqueta->SetBounds(12, 108, 280, 84);
    for (const char* c : textos.items) rgrpEtiqueta->Items().Add(c);
    // By existence is the default, so the spin edit starts disabled to match.
    rgrpEtiqueta->SetItemIndex(PorExistencia);
    rgrpEtiqueta->OnClick = [this](vcl::TObject* s) { rgrpEtiquetaClick(s); };
    spnEtiqueta = vcl::NewControl<vcl::TSpinEdit>(this, "spnEtiqueta");
    spnEtiqueta->SetMinValue(0);
    spnEtiqueta->SetMaxValue(kMaxEtiquetas);
    spnEtiqueta->SetMaxLength(6);
    spnEtiqueta->SetValue(0);
    spnEtiqueta->SetTabStop(true);
    spnEtiqueta->SetBounds(310, 140, 100, 23);
    // Kept disabled until rgrpEtiquetaClick selects a mode that uses a count.
    spnEtiqueta->SetEnabled(false);

    edtReporte = vcl::NewControl<velmor::TVlmEdit>(this, "edtReporte");
    edtReporte->SetMaxLength(static_cast<int>(kLargoRuta));
    edtReporte->SetTabStop(true);
    edtReporte->SetBoton1Visible(true);
    edtReporte->SetBoton1Hint(kExploraDirectorios);
    edtReporte->OnBoton1Click = [this](vcl::TObject* s) { edtReporteBoton1Click(s); };
    dlgQr2 = new vcl::TOpenDialog(this);
    dlgQr2->SetName("dlgQr2");
    dlgQr2->Filter = kFiltroQr2;
    edtReporte->SetBounds(12, 224, 420, 23);
    Etiqueta(this, "lblReporte", kFormato, edtReporte, 12, 200, 200);
    ColocaBotones(256);

    // The temporary table is built with the fields supplied by the concrete dialog.
    tblTemp = new TTablaTemporal(this, "tblTemp", std::move(campos));
    // The product and line edits are tied to criteria_, which fills them from the lookups.
    criterios_.Productos(edtProdIni, edtProdFin);
    criterios_.Linea(edtLinea2, &tblLineas);

    OnCreate = [this](vcl::TObject*) {
        tblLineas.Open();
        edtLinea2->SetText(kLineaInicial);
        edtReporte->SetText(RutaReporte(archivo_));
    };
    // Both buttons restore the default cursor that Llena set to the hourglass, whatever the
    // outcome.
    btnPreview->OnClick = [this](vcl::TObject*) {
        Preliminar();
        vcl::Screen->SetCursor(vcl::crDefault);
    };
    btnImprimir->OnClick = [this](vcl::TObject*) {
        Imprime();
        vcl::Screen->SetCursor(vcl::crDefault);
    };
}

void TfrmEtiquetas::edtReporteBoton1Click(vcl::TObject*) {
    // The folder of the layout shown, so the next choice starts beside the last one.
    dlgQr2->FileName = edtReporte->Text();
    dlgQr2->InitialDir = std::filesystem::path(edtReporte->Text()).parent_path().string();
    // The edit changes only when the dialog is confirmed.
    if (dlgQr2->Execute()) edtReporte->SetText(dlgQr2->FileName);
}

// Percentage mode caps the value at 99, so 150 becomes 99; the other modes allow up to 999999, and
// by existence keeps the value but disables the edit.
void TfrmEtiquetas::rgrpEtiquetaClick(vcl::TObject*) {
    const int item = rgrpEtiqueta->ItemIndex();
    spnEtiqueta->SetEnabled(item != PorExistencia);
    if (item == PorcentajeExistencia) {
        spnEtiqueta->SetMaxValue(kMaxPorcentaje);
        if (spnEtiqueta->Value() > kMaxPorcentaje) spnEtiqueta->SetValue(kMaxPorcentaje);
    } else {
        spnEtiqueta->SetMaxValue(kMaxEtiquetas);
    }
}

// Paths longer than 255 characters, as counted by text::Utf8Length, are cut to their first 255.
std::string TfrmEtiquetas::Ruta() const {
    std::string ruta = edtReporte->Text();
    if (text::Utf8Length(ruta) > kLargoRuta) ruta = text::Utf8Left(ruta, kLargoRuta);
    return ruta;
}

// Reads the stock of the current product row, so the query must be positioned on that row.
int TfrmEtiquetas::Etiquetas(db::TQuery& productos) const {
    return EtiquetasDeProducto(rgrpEtiqueta->ItemIndex(), spnEtiqueta->Value(),
                               productos.FieldByName("Existencia").AsFloat());
}

// Creates the temporary table before opening it, then fills it from the catalogue query in product
// order through LlenaEtiquetas; both are closed before the layout uses the table.
void TfrmEtiquetas::Llena() {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    strProdIni = edtProdIni->Text();
    strProdFin = edtProdFin->Text();
    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add("Select * from CatInven");
    // Criteria as quoted fragments: a key or a line pattern never becomes SQL of its own.
    q.SQL.Add("Where 1 = 1" + FragmentoLinea("Linea", strLinea) + FragmentoRango("Producto", strProdIni, strProdFin));
    q.SQL.Add("Order by Producto");
    tblTemp->Crea();
    db::TTable t;
    t.DatabaseName = kAlias;
    t.TableName = tblTemp->TableName();
    t.Open();
    q.Open();
    LlenaEtiquetas(q, t);
    q.Close();
    t.Close();
}

// With a preview already open it is only brought to the front and nothing is filled. Otherwise the
// table is filled and previewed, deleted afterwards, and printing may follow, which fills it
// again.
void TfrmEtiquetas::Preliminar() {
    const std::string ruta = Ruta();
    if (auto* vista = report::FindPreview()) {
        vista->BringToFront();
        return;
    }
    try {
        Llena();
        // If the layout file is not found, the table is filled and deleted without showing
        // anything.
        if (!report::FindLayoutFile(ruta).empty()) {
            vcl::Screen->SetCursor(vcl::crDefault);
            AntesDeVistaPrevia();
            rppdlg->Preview(ruta);
        }
    } catch (const std::exception& e) {
        tblTemp->Borra();
        vcl::MessageBox(e.what(), "Error", vcl::MB_OK | vcl::MB_ICONERROR);
        Close();
        return;
    }
    tblTemp->Borra();
    if (ImprimirTrasVistaPrevia()) Imprime();
}

// The dialog closes only after printing was confirmed in printer setup; a cancelled setup or a
// missing layout keeps it open with the table deleted.
void TfrmEtiquetas::Imprime() {
    const std::string ruta = Ruta();
    bool confirmado = false;
    try {
        Llena();
        // Without a layout nothing prints, and the table goes at once like after printing.
        if (!report::FindLayoutFile(ruta).empty() && rppdlg->PrinterSetup()) {
            confirmado = true;
            rppdlg->Print(ruta);
        }
    } catch (const std::exception& e) {
        // Unlike Preliminar, an error here leaves the dialog open.
        tblTemp->Borra();
        vcl::MessageBox(e.what(), "Error", vcl::MB_OK | vcl::MB_ICONERROR);
        return;
    }
    tblTemp->Borra();
    if (confirmado) Close();
}

}  // namespace reportes
