// Bar-code labels (RCodBar): the chosen catalogue products copied into a label table the
// dialog owns, one row per product with its number of labels, and printed six labels across,
// each with the bar code of the product key drawn by the bar-code library loaded by name, the
// chosen price (with or without taxes) and the description when asked.
// Not here: the bar codes themselves (plugins/barcode), or the continuous labels (TfrmEtiqueta).
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/tolmabase/seguro.h"
#include "host/tolmabase/tolmabase.h"
#include "host/velmor/vlmedit.h"
#include "platform/1_text/format.h"
#include "platform/2_db/query.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/buttons.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/lists.h"
#include "platform/2_vcl/paintbox.h"
#include "platform/2_vcl/panels.h"
#include "platform/3_report/names.h"
#include "plugins/barcode/bclw32.h"
#include "reports/framework/config.h"
#include "reports/framework/entry.h"
#include "reports/framework/plugins.h"
#include "reports/inventory/label_cells.h"
#include "reports/inventory/label_dialog.h"

namespace reportes {

namespace {

// Prints product bar-code labels. The shared label dialog selects the products, and LlenaEtiquetas
// writes one row per product into the label table with its price and label count. The symbology
// library is looked up by name when the form is created; when any of its three functions is
// missing, preview and print are disabled and no library call is made. An advanced panel, shown by
// widening the form, sets where the key is printed and draws a sample key into a paint box. At
// print time AlCargarReporte finds the six cells, and each bar-code band draws its keys into them
// through a millimetre device.
constexpr const char* kCaption = "Código de barras";
constexpr int kAyuda = 273;
constexpr const char* kArchivo = "RCodBar.QR2";
constexpr const char* kBiblioteca = "BCLW32.DLL";
// Captions for the shared product-range and label-count controls of the base dialog.
constexpr TextosEtiquetas kTextos = {
    "Producto ", "# de &etiquetas", {"Total de e&xistencias", "Número fi&jo", "% Porc. de exis&tencias"}};
constexpr const char* kPrecio = "P&recio a imprimir";
// Six choices against five price fields: the sixth, "Sin precio" at index kSinPrecio, has no
// field, and LlenaEtiquetas writes no price for it.
constexpr const char* kPrecios[] = {"Precio público", "Precio 2", "Precio 3", "Precio 4", "Precio mínimo", "Sin precio"};
// In the same order as the first five entries of kPrecios, indexed by the price combo's item
// index.
constexpr const char* kCamposPrecio[] = {"PrecioP", "Precio2", "Precio3", "Precio4", "PrecioMin"};
constexpr const char* kCodigo = "Código &seleccionado";
// Listed in the library's numbering: Parametros sends an item's index plus one, so reordering this
// list changes the symbology printed.
constexpr const char* kCodigos[] = {
    "UPCA", "UPCE", "EANJAN13", "EANJAN8", "CODE39", "EXT39", "INT25", "CODE128", "CODABAR",
    "ZIP", "MSIPLESSEY", "CODE93", "EXT93", "UCC128", "HIBC", "PDF417", "UPCE0", "UPCE1",
    "CODE128A", "CODE128B", "CODE128C", "CODE49", "CODE16KAUTO", "CODE16KA", "CODE16KB",
    "CODE16KC", "MAXICODE"};
constexpr const char* kIncluye = "Incluye:";
constexpr const char* kDescripcion = "Descripció&n";
constexpr const char* kImpuestos = "Imp&uestos";
constexpr const char* kAvanzado = "Avan&zado...";
constexpr const char* kHintAvanzado = "Personalizar código de barras";
constexpr const char* kHuman = "Posición de la clave";
// The chosen index is passed to the library as is, so this order must follow its position
// numbering.
constexpr const char* kPosiciones[] = {"Ninguno", "Abajo a la izquierda", "Abajo", "Abajo a la derecha",
                                       "Arriba a la izquierda", "Arriba ", "Arriba a la derecha"};
constexpr const char* kClave = "Clave ejemplo";
constexpr const char* kClaveInicial = "1234567";
constexpr const char* kPrevio = "Pre&vio";
constexpr const char* kMuestra = "Tamaño aproximado de muestra 2 x 1.2 in.";
constexpr const char* kHintMuestra = "El cual puede variar de acuerdo al tipo de codigo seleccionado";
// 312 shows only the main column; 560 also shows the advanced panel, which starts at x 310.
constexpr int kAnchoNormal = 312, kAnchoAvanzado = 560, kAlto = 338;
// Index of "Abajo" in kPosiciones, the default key position.
constexpr int kPosicionAbajo = 2;
constexpr int kGris = 0x808080;
constexpr int kOrigen = 5;  // where each symbol starts, screen pixels from the image's corner

constexpr int kSinPrecio = 5;

// The label table. PrecioP holds whichever price was chosen, already adjusted for taxes, and Veces
// holds the number of labels for the product.
std::vector<db::FieldDef> CamposCodBar() {
    return {{"Producto", db::FieldType::String, 16, false},
            {"Descripcion", db::FieldType::String, 40, false},
            {"PrecioP", db::FieldType::Float, 0, false},
            {"Veces", db::FieldType::Float, 0, false}};
}

// The library's device over an image of the report: millimetres, bars as filled rectangles.
BCLDispositivo DispositivoImagen(report::Canvas& lienzo, double ancho, double alto) {
    // 25.4 units per inch makes every coordinate the library passes a millimetre.
    BCLDispositivo d{};
    d.contexto = &lienzo;
    d.unidadesPorPulgada = 25.4;
    d.ancho = ancho;
    d.alto = alto;
    d.Rectangulo = [](void* c, double x, double y, double w, double h) {
        static_cast<report::Canvas*>(c)->Rectangle(x, y, w, h, true, 0x000000);
    };
    d.Texto = [](void* c, double x, double y, double w, double h, const char* texto, int alineacion) {
        report::Font f;
        // Converts the text height from millimetres to points and takes 80% of it, with 4 as the
        // smallest size. Example: 3 mm gives 3 / 25.4 × 72 × 0.8 ≈ 6.8 points.
        f.size = std::max(4.0, h / 25.4 * 72 * 0.8);
        // The library's alignment code: 1 is centred, 2 is right, and any other value is left.
        const report::Align a = alineacion == 1 ? report::Align::Center
                                : alineacion == 2 ? report::Align::Right : report::Align::Left;
        static_cast<report::Canvas*>(c)->Text(x, y, w, h, texto, f, a);
    };
    return d;
}

// The library's device over the sample's paint box: screen pixels.
BCLDispositivo DispositivoMuestra(std::vector<vcl::TTrazo>& trazos, int ancho, int alto) {
    // Instead of drawing, this device records every stroke in trazos; the paint box shows them
    // afterwards.
    BCLDispositivo d{};
    d.contexto = &trazos;
    d.unidadesPorPulgada = 96;
    d.ancho = ancho;
    d.alto = alto;
    d.Rectangulo = [](void* c, double x, double y, double w, double h) {
        vcl::TTrazo t;
        t.tipo = vcl::TTrazo::Rectangulo;
        t.x = static_cast<int>(std::lround(x)), t.y = static_cast<int>(std::lround(y));
        // Positions are rounded to whole pixels, and each bar is at least one pixel wide, so a bar
        // of 0.4 pixels still shows.
        t.ancho = std::max(1, static_cast<int>(std::lround(w))), t.alto = static_cast<int>(std::lround(h));
        t.pluma = vcl::kSinColor;
        t.relleno = 0x000000;
        static_cast<std::vector<vcl::TTrazo>*>(c)->push_back(t);
    };
    d.Texto = [](void* c, double x, double y, double w, double h, const char* texto, int alineacion) {
        vcl::TTrazo t;
        t.tipo = vcl::TTrazo::Texto;
        t.x = static_cast<int>(x), t.y = static_cast<int>(y);
        t.ancho = static_cast<int>(w), t.alto = static_cast<int>(h);
        t.texto = texto;
        // The sample's key text uses a fixed 7 points, whatever height the library asks for.
        t.puntos = 7;
        t.centro = alineacion == 1;
        t.derecha = alineacion == 2;
        static_cast<std::vector<vcl::TTrazo>*>(c)->push_back(t);
    };
    return d;
}

}  // namespace

// The bar-code label dialog. It adds price, symbology and advanced key-position controls to the
// shared label dialog and draws the codes itself while the label bands print.
class TfrmCodBar : public TfrmEtiquetas {
public:
    explicit TfrmCodBar(vcl::TComponent* owner);

    vcl::TComboBox* cmbPrecios;
    vcl::TComboBox* cmbCodigo;
    vcl::TCheckBox* chkDescripcion;
    vcl::TCheckBox* chkImpuestos;
    vcl::TButton* btnAvanzado;
    vcl::TGroupBox* grpDatos;
    vcl::TComboBox* cmbHuman;
    vcl::TLabel* lblHuman;
    vcl::TEdit* edtClave;
    vcl::TLabel* lblClave;
    vcl::TButton* btnPrevio;
    vcl::TPaintBox* Grafico;

    void btnAvanzadoClick(vcl::TObject* sender);
    void btnPrevioClick(vcl::TObject* sender);

protected:
    void AlCargarReporte(report::Report& r) override;
    // One row per product with its number of labels and the price to print.
    void LlenaEtiquetas(db::TQuery& productos, db::TTable& tabla) override;
    // A print request from the preview window comes back here and prints.
    void AntesDeVistaPrevia() override { rppdlg->PrintFromPreview = true; }
    bool ImprimirTrasVistaPrevia() override { return rppdlg->PrintRequested(); }

private:
    // The parameter block for the chosen symbology and key position.
    BCLParametros Parametros() const;
    // The first symbology of cmbCodigo that encodes every key of the catalogue (the first one
    // when none does or the catalogue is empty): UPC-A, first in the list, takes no 13-digit key.
    int PrimeraQueCodifica();
    void BandaAntesDeImprimir(report::Band& band, bool& imprime);
    void MuestraAvanzado(bool si);

    // Null until OnCreate binds them. If any of the three is missing, this first pointer is set
    // back to null, so each later check tests only this one.
    BCLCreateBarCodeIndirect CreateBarCodeIndirect_ = nullptr;
    BCLDrawBarCodeToHDC DrawBarCodeToHDC_ = nullptr;
    BCLDeleteBarCode DeleteBarCode_ = nullptr;
    // The run being printed: its dataset, the cells found in the layout and where the walk is.
    report::Dataset* datos_ = nullptr;
    // One entry per label across the band: its image, its price label and its description label.
    std::array<CeldaCodBar, kCeldasCodBar> celdas_{};
    RecorridoCeldas recorrido_;
};

TfrmCodBar::TfrmCodBar(vcl::TComponent* owner)
    : TfrmEtiquetas(owner, "TfrmCodBar", kCaption, kAyuda, kArchivo, kTextos, CamposCodBar()) {
    // The shared controls in a narrower column, the advanced panel on its right.
    gbProducto->SetBounds(4, 2, 300, 62);
    edtProdIni->SetBounds(70, 14, 140, 21);
    edtProdFin->SetBounds(70, 37, 140, 21);
    if (auto* l = dynamic_cast<vcl::TControl*>(FindComponent("lblProdIni"))) l->SetBounds(10, 17, 56, 16);
    if (auto* l = dynamic_cast<vcl::TControl*>(FindComponent("lblProdFin"))) l->SetBounds(10, 40, 56, 16);
    edtLinea2->SetBounds(150, 68, 80, 21);
    if (auto* l = dynamic_cast<vcl::TControl*>(FindComponent("lblLinea2"))) l->SetBounds(8, 71, 140, 16);
    // The label-count choice defaults to a fixed number; OnCreate then sets that number to 1.
    rgrpEtiqueta->SetBounds(4, 92, 180, 66);
    rgrpEtiqueta->SetItemIndex(NumeroFijo);
    spnEtiqueta->SetBounds(192, 120, 108, 21);

    cmbPrecios = vcl::NewControl<vcl::TComboBox>(this, "cmbPrecios");
    cmbPrecios->SetStyle(vcl::csDropDownList);
    for (const char* p : kPrecios) cmbPrecios->Items().Add(p);
    cmbPrecios->SetTabStop(true);
    cmbPrecios->SetBounds(150, 162, 154, 21);
    // Each combo gets its caption label on its left, in the same row.
    Etiqueta(this, "lblPrecios", kPrecio, cmbPrecios, 8, 162, 140);
    cmbCodigo = vcl::NewControl<vcl::TComboBox>(this, "cmbCodigo");
    cmbCodigo->SetStyle(vcl::csDropDownList);
    for (const char* c : kCodigos) cmbCodigo->Items().Add(c);
    cmbCodigo->SetTabStop(true);
    cmbCodigo->SetBounds(150, 186, 154, 21);
    Etiqueta(this, "lblCodigo", kCodigo, cmbCodigo, 8, 186, 140);

    auto* grpIncluye = vcl::NewControl<vcl::TGroupBox>(this, "grpIncluye");
    grpIncluye->SetCaption(kIncluye);
    grpIncluye->SetBounds(4, 210, 300, 42);
    chkDescripcion = vcl::NewControl<vcl::TCheckBox>(grpIncluye, "chkDescripcion");
    chkDescripcion->SetCaption(kDescripcion);
    chkDescripcion->SetTabStop(true);
    chkDescripcion->SetBounds(8, 16, 92, 20);
    chkImpuestos = vcl::NewControl<vcl::TCheckBox>(grpIncluye, "chkImpuestos");
    chkImpuestos->SetCaption(kImpuestos);
    chkImpuestos->SetTabStop(true);
    chkImpuestos->SetBounds(100, 16, 84, 20);
    btnAvanzado = vcl::NewControl<vcl::TButton>(grpIncluye, "btnAvanzado");
    btnAvanzado->SetCaption(kAvanzado);
    btnAvanzado->SetHint(kHintAvanzado);
    btnAvanzado->SetShowHint(true);
    btnAvanzado->SetTabStop(true);
    btnAvanzado->SetBounds(192, 12, 100, 23);
    btnAvanzado->OnClick = [this](vcl::TObject* s) { btnAvanzadoClick(s); };

    grpDatos = vcl::NewControl<vcl::TGroupBox>(this, "grpDatos");
    // The panel starts at x 310, just past the narrow form's edge. MuestraAvanzado also hides it
    // while the form is narrow.
    grpDatos->SetBounds(310, 2, 240, 280);
    // The advanced controls belong to the form, not to grpDatos, so MuestraAvanzado hides and
    // shows each one itself.
    cmbHuman = vcl::NewControl<vcl::TComboBox>(this, "cmbHuman");
    cmbHuman->SetStyle(vcl::csDropDownList);
    for (const char* p : kPosiciones) cmbHuman->Items().Add(p);
    cmbHuman->SetTabStop(true);
    cmbHuman->SetBounds(320, 34, 220, 21);
    lblHuman = Etiqueta(this, "lblHuman", kHuman, cmbHuman, 320, 10, 220);
    edtClave = vcl::NewControl<vcl::TEdit>(this, "edtClave");
    edtClave->SetText(kClaveInicial);
    edtClave->SetTabStop(true);
    edtClave->SetBounds(320, 80, 140, 21);
    lblClave = Etiqueta(this, "lblClave", kClave, edtClave, 320, 58, 140);
    btnPrevio = vcl::NewControl<vcl::TButton>(this, "btnPrevio");
    btnPrevio->SetCaption(kPrevio);
    btnPrevio->SetTabStop(true);
    btnPrevio->SetBounds(466, 79, 74, 23);
    btnPrevio->OnClick = [this](vcl::TObject* s) { btnPrevioClick(s); };
    Grafico = vcl::NewControl<vcl::TPaintBox>(this, "Grafico");
    Grafico->SetBounds(334, 110, 192, 115);  // 2 x 1.2 in. at 96 pixels per inch
    auto* lblMuestra = Etiqueta(this, "lblMuestra", kMuestra, nullptr, 320, 232, 224);
    lblMuestra->SetHint(kHintMuestra);
    lblMuestra->SetShowHint(true);

    edtReporte->SetBounds(120, 256, 184, 21);
    if (auto* l = dynamic_cast<vcl::TControl*>(FindComponent("lblReporte"))) l->SetBounds(8, 259, 110, 16);
    // The four buttons narrower, in one row at the foot of the 312-pixel form.
    int izquierda = 4;
    for (auto* b : {btnPreview, btnImprimir, btnCancelar, btnAyuda}) {
        b->SetBounds(izquierda, 282, 70, 23);
        // Steps of 76 place the buttons at 4, 80, 156 and 232, so the last one ends at 302, inside
        // the 312-pixel width.
        izquierda += 76;
    }
    SetWidth(kAnchoNormal);
    SetHeight(kAlto);

    // Every band of the labels fills its six cells; the framework owns the other events.
    rppdlg->BandBeforePrint = [this](report::Band& b, bool& imprime) { BandaAntesDeImprimir(b, imprime); };

    // The base dialog's create handler is kept and run inside this one, after the library is bound
    // and before this dialog's own defaults.
    auto comun = OnCreate;
    OnCreate = [this, comun](vcl::TObject* sender) {
        const TBiblioteca& biblioteca = BibliotecaDelProceso(kBiblioteca);
        CreateBarCodeIndirect_ = biblioteca.Funcion<BCLCreateBarCodeIndirect>("CreateBarCodeIndirect");
        DrawBarCodeToHDC_ = biblioteca.Funcion<BCLDrawBarCodeToHDC>("DrawBarCodeToHDC");
        DeleteBarCode_ = biblioteca.Funcion<BCLDeleteBarCode>("DeleteBarCode");
        // If any one function is missing, the whole library is treated as absent.
        if (!CreateBarCodeIndirect_ || !DrawBarCodeToHDC_ || !DeleteBarCode_) {
            CreateBarCodeIndirect_ = nullptr;
            btnPreview->SetEnabled(false);
            btnImprimir->SetEnabled(false);
        }
        comun(sender);
        // Set after the base handler so that these values, not the base's, stand.
        spnEtiqueta->SetEnabled(true);
        spnEtiqueta->SetValue(1);
        cmbPrecios->SetItemIndex(0);
        // PrimeraQueCodifica calls the library, so without the library the first symbology is
        // chosen directly.
        cmbCodigo->SetItemIndex(CreateBarCodeIndirect_ ? PrimeraQueCodifica() : 0);
        cmbHuman->SetItemIndex(kPosicionAbajo);
        MuestraAvanzado(false);
    };
    // The form opens narrow with the panel hidden, however it was left at the last close.
    OnShow = [this](vcl::TObject*) {
        SetWidth(kAnchoNormal);
        SetHeight(kAlto);
        MuestraAvanzado(false);
    };
}

void TfrmCodBar::MuestraAvanzado(bool si) {
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{grpDatos, cmbHuman, lblHuman, edtClave, lblClave, btnPrevio, Grafico})
        c->SetVisible(si);
    grpDatos->SetEnabled(si);
    btnPrevio->SetEnabled(si);
}

void TfrmCodBar::btnAvanzadoClick(vcl::TObject*) {
    // The current width decides the toggle: a narrow form opens the panel, and any other width
    // closes it.
    const bool abre = Width() == kAnchoNormal;
    SetWidth(abre ? kAnchoAvanzado : kAnchoNormal);
    MuestraAvanzado(abre);
}

BCLParametros TfrmCodBar::Parametros() const {
    BCLParametros p{};
    // The library's symbology number is the list index plus one; for example, CODE39 at index 4 is
    // sent as 5.
    p.campo[0] = cmbCodigo->ItemIndex() + 1;
    p.campo[3] = 1;
    p.campo[4] = 60;
    // With no position chosen, the index of -1 is sent as 0, "Ninguno".
    p.campo[5] = cmbHuman->ItemIndex() < 0 ? 0 : cmbHuman->ItemIndex();
    return p;
}

int TfrmCodBar::PrimeraQueCodifica() {
    std::vector<std::string> claves;
    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add("Select Distinct Producto From CatInven");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        if (std::string clave = q.FieldByName("Producto").AsString(); !clave.empty()) claves.push_back(std::move(clave));
    q.Close();
    if (claves.empty()) return 0;
    // Drawn onto nothing: the library answers whether the key could be encoded.
    BCLDispositivo nada{};
    nada.unidadesPorPulgada = 96;
    nada.ancho = 100000;
    nada.alto = 1000;
    nada.Rectangulo = [](void*, double, double, double, double) {};
    // Tries each symbology in list order against every key and keeps the first that encodes them
    // all. The cost grows with the number of symbologies times the number of keys.
    for (int k = 0; k < cmbCodigo->Items().Count(); ++k) {
        BCLParametros p{};
        p.campo[0] = k + 1;
        HBARCODE h = CreateBarCodeIndirect_(&p);
        if (!h) continue;
        const bool todas = std::all_of(claves.begin(), claves.end(), [&](const std::string& c) {
            return DrawBarCodeToHDC_(&nada, 0, 0, 0, h, c.c_str(), "") == 1;
        });
        // Each handle is deleted before the next symbology is tried or before a match returns.
        DeleteBarCode_(h);
        if (todas) return k;
    }
    return 0;
}

void TfrmCodBar::btnPrevioClick(vcl::TObject*) {
    std::vector<vcl::TTrazo> trazos;
    vcl::TTrazo fondo;
    // The grey background covers the whole paint box and is the first stroke, so the code is drawn
    // over it.
    fondo.ancho = Grafico->Width();
    fondo.alto = Grafico->Height();
    fondo.pluma = vcl::kSinColor;
    fondo.relleno = kGris;
    trazos.push_back(fondo);
    // Without the library the sample stays grey: nothing is called that is not there.
    if (CreateBarCodeIndirect_) {
        const BCLParametros p = Parametros();
        if (HBARCODE h = CreateBarCodeIndirect_(&p)) {
            BCLDispositivo d = DispositivoMuestra(trazos, Grafico->Width(), Grafico->Height());
            const std::string clave = edtClave->Text();
            // The sample key is drawn as the code and also passed as its printed text, from 5
            // pixels in.
            DrawBarCodeToHDC_(&d, kOrigen, kOrigen, 0, h, clave.c_str(), clave.c_str());
            DeleteBarCode_(h);
        }
    }
    Grafico->SetTrazos(std::move(trazos));
}

void TfrmCodBar::LlenaEtiquetas(db::TQuery& q, db::TTable& t) {
    // Item index 0 to 4 picks a price field; "Sin precio" or no choice (-1) writes no price.
    const int precio = cmbPrecios->ItemIndex();
    const bool conImpuestos = Configuracion().PreciosConImpuestos;
    const bool marcaImpuestos = chkImpuestos->Checked();
    int productos = 0;
    for (q.First(); !q.Eof(); q.Next(), ++productos) {
        t.Append();
        t.FieldByName("Producto").SetAsString(q.FieldByName("Producto").AsString());
        // Without the check the description field is left empty for every label.
        if (chkDescripcion->Checked()) t.FieldByName("Descripcion").SetAsString(q.FieldByName("Descripcio").AsString());
        if (precio >= 0 && precio < kSinPrecio) {
            double valor = q.FieldByName(kCamposPrecio[precio]).AsFloat();
            tolmabase::Desglose d{};
            const std::string esquema = q.FieldByName("EsqImp").AsString();
            // The price is converted only when the stored prices and the check disagree. Prices
            // stored with taxes are broken down when the taxes box is clear, and prices stored
            // without taxes are computed with them when it is checked. In both cases element 8 of
            // the breakdown becomes the printed price; otherwise the stored price prints as is.
            if (conImpuestos && !marcaImpuestos) {
                tolmabase::DesgloseEsquema(esquema, valor, d);
                valor = d[8];
            } else if (!conImpuestos && marcaImpuestos) {
                tolmabase::CalculaEsquema(esquema, valor, d);
                valor = d[8];
            }
            t.FieldByName("PrecioP").SetAsFloat(valor);
        }
        // The number of labels for this product comes from the base dialog's label-count choice.
        t.FieldByName("Veces").SetAsFloat(Etiquetas(q));
        tolmabase::PostSeguroEnTabla(t);
    }
    // A single row would leave the engine no row to step back to: one more, empty.
    if (productos == 1) {
        t.Append();
        t.FieldByName("Producto").SetAsString("");
        tolmabase::PostSeguroEnTabla(t);
    }
}

void TfrmCodBar::AlCargarReporte(report::Report& r) {
    // Kept for the bands that follow; each band reads its rows from this dataset.
    datos_ = r.MainDataset();
    for (int k = 0; k < kCeldasCodBar; ++k) {
        const std::string n = std::to_string(k + 1);
        // Cells are found by layout name with a numeric suffix: imgCodBar1, lblPrecio1 and
        // lblDesc1 up to the last cell.
        celdas_[static_cast<std::size_t>(k)] = {r.Find<report::Image>("imgCodBar" + n),
                                                r.Find<report::Label>("lblPrecio" + n),
                                                r.Find<report::Label>("lblDesc" + n)};
    }
    // The walk over the rows starts again on every report load, so a new preview or print begins
    // at the first label.
    if (datos_) recorrido_.Empieza(datos_->Rows());
}

void TfrmCodBar::BandaAntesDeImprimir(report::Band& band, bool&) {
    // Only the bar-code band is drawn here. Nothing is drawn without a dataset, without the first
    // cell's image in the layout, or without the library.
    if (!report::SameName(band.Name(), "bndCodBar") || !datos_ || !celdas_[0].imagen || !CreateBarCodeIndirect_) return;
    const std::string mascara = MascaraDinero();
    const BCLParametros p = Parametros();
    // One handle per band, built from the combos as they are at print time and shared by all the
    // band's cells.
    HBARCODE h = CreateBarCodeIndirect_(&p);
    report::Image& primera = *celdas_[0].imagen;
    auto dibuja = [&](report::Image& imagen, const std::string& clave) {
        // Every cell's device takes the first image's width and height, so the layout's cells are
        // assumed to be the same size.
        BCLDispositivo d = DispositivoImagen(imagen.Picture(), primera.Width, primera.Height);
        if (h) DrawBarCodeToHDC_(&d, kOrigen, kOrigen, 0, h, clave.c_str(), clave.c_str());
    };
    // The walk fills the band's cells from the next rows, drawing each key with dibuja and
    // formatting each price with the money mask.
    recorrido_.Banda(datos_->Rows(), celdas_, dibuja, [&](double precio) { return text::FormatFloat(mascara, precio); });
    if (h) DeleteBarCode_(h);
}

}  // namespace reportes

// Exported entry: runs this dialog through EjecutaDialogo with the host's three arguments, passed
// unchanged.
REPORTES_EXPORT void RCodBar(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmCodBar>(p1, p2, p3);
}
