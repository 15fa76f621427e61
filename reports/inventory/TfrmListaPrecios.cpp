// The price list of one store: the public price and one other price level of each product,
// for the staff, or for customers with the public price alone.
// Not here: the controls it shares with the other product reports (product_criteria.h).
#include <algorithm>

#include "platform/3_report/names.h"
#include "platform/2_vcl/buttons.h"
#include "reports/framework/config.h"
#include "reports/framework/entry.h"
#include "reports/framework/line_pattern.h"
#include "reports/framework/order_by.h"
#include "reports/inventory/product_criteria.h"

namespace reportes {
namespace {

// Captions handed to CriteriosProducto for the shared product, department and line controls; the
// ampersand marks each control's accelerator key.
constexpr EtiquetasProducto kEtiquetas{
    "Nomb&re de la tienda", "Producto ", "Inici&al", "&Final", "Departamento ", "Inicia&l", "Fi&nal",
    "Lín&ea de producto", "&Título del reporte", "Lista de precios"};
constexpr const char* kPrecImp = "Precio a &imprimir";
constexpr const char* kHintPrecImp = "Lista de precio a imprimir";
// kPrecios and kCamposPrecio run in parallel, and kOrderByPrecio follows the same order: one index
// from cmbPrecImp picks the heading, the field and the sort column, so index 3 gives "Precio
// mínimo", PrecioMin and "Order by PrecioMin".
constexpr const char* kPrecios[] = {"Precio 2", "Precio 3", "Precio 4", "Precio mínimo"};
constexpr const char* kCamposPrecio[] = {"Precio2", "Precio3", "Precio4", "PrecioMin"};
constexpr const char* kListaCliente = "Li&sta para clientes";
constexpr const char* kHintListaCliente = "Especifica si el reporte\nestá dirigido o no a clientes";
constexpr const char* kOrdenarPor = "Or&denar por";
// Six choices against five entries in kOrderBy: the sixth, "Precio imprimir", has no fixed column
// and is resolved through kOrderByPrecio by the chosen price.
constexpr const char* kOrdenes[] = {"Clave", "Descripción", "Linea producto", "Moneda", "Precio público",
                                    "Precio imprimir"};
// "Clave" is the product key, stated rather than left to the join's scan order.
constexpr const char* kOrderBy[] = {"Order by Producto", "Order by Descripcio", "Order by Linea",
                                    "Order by Moneda", "Order by PrecioP"};
constexpr const char* kOrderByPrecio[] = {"Order by Precio2", "Order by Precio3", "Order by Precio4",
                                          "Order by PrecioMin"};
// kTodos fills the product and department headings when no bound is given; kTodas fills the line
// heading.
constexpr const char* kTodos = "Todos";
constexpr const char* kTodas = "Todas";

}  // namespace

class TfrmListaPrecios : public TfrmReporte {
public:
    explicit TfrmListaPrecios(vcl::TComponent* owner);
    CriteriosProducto producto;
    vcl::TComboBox* cmbPrecImp;
    vcl::TCheckBox* chkListaCliente;
    vcl::TComboBox* cmbOrdenarPor;
    std::string strDescDeptoIni, strDescDeptoFin;

protected:
    std::string ArchivoReporte() override { return "RLstPrec.QR2"; }
    void AlPulsarReporte() override;
    void AlPedirParametros(report::Dataset& ds, report::Params& params) override;
    void AlAbrirDataset(report::Dataset& ds) override;
    void AlCargarReporte(report::Report& r) override;

private:
    // Builds a drop-down combo at the given top with its label to the left, both in the same
    // columns as the criteria controls.
    vcl::TComboBox* Combo(const char* name, const char* caption, int top);
    // WHERE suffix built once per run so that Query1 and Query2 filter alike; emptied on each
    // press of the report button.
    std::string condiciones_;
};

vcl::TComboBox* TfrmListaPrecios::Combo(const char* name, const char* caption, int top) {
    auto* c = vcl::NewControl<vcl::TComboBox>(this, name);
    c->SetStyle(vcl::csDropDownList);
    c->SetShowHint(true);
    c->SetTabStop(true);
    c->SetBounds(162, top, 180, 23);
    // The label name drops the first three characters of the combo's name, so "cmbPrecImp" gives
    // "lblPrecImp"; every name passed in must carry such a prefix.
    auto* lbl = vcl::NewControl<vcl::TLabel>(this, std::string("lbl") + (name + 3));
    lbl->SetCaption(caption);
    lbl->SetBounds(12, top + 4, 146, 16);
    lbl->SetFocusControl(c);
    return c;
}

TfrmListaPrecios::TfrmListaPrecios(vcl::TComponent* owner)
    : TfrmReporte(owner, "TfrmListaPrecios", "Lista de precios", 101), producto(*this, kEtiquetas, 12) {
    btnImprimir->SetCaption(kImprimirEnM);
    // Controls stack downward from the criteria block: price combo at y, check box 32 below, order
    // combo 30 below that, buttons 40 further down.
    int y = producto.Bottom();
    cmbPrecImp = Combo("cmbPrecImp", kPrecImp, y);
    cmbPrecImp->SetHint(kHintPrecImp);
    for (const char* p : kPrecios) cmbPrecImp->Items().Add(p);
    y += 32;
    chkListaCliente = vcl::NewControl<vcl::TCheckBox>(this, "chkListaCliente");
    chkListaCliente->SetCaption(kListaCliente);
    chkListaCliente->SetHint(kHintListaCliente);
    chkListaCliente->SetShowHint(true);
    chkListaCliente->SetTabStop(true);
    chkListaCliente->SetBounds(162, y, 200, 20);
    y += 30;
    cmbOrdenarPor = Combo("cmbOrdenarPor", kOrdenarPor, y);
    for (const char* o : kOrdenes) cmbOrdenarPor->Items().Add(o);
    ColocaBotones(y + 40);

    encabezadoTienda = true;
    camposDinero = {"lblPrecioP", "lblOtroPrecio"};

    OnCreate = [this](vcl::TObject*) {
        producto.Abre();
        strDescDeptoIni.clear();
        strDescDeptoFin.clear();
    };
    OnActivate = [this](vcl::TObject*) { producto.Activa(); };
}

// Clearing the cache after the criteria are read makes the next dataset rebuild the conditions
// from the new bounds instead of reusing the previous run's.
void TfrmListaPrecios::AlPulsarReporte() {
    producto.AlPulsar();
    condiciones_.clear();
}

void TfrmListaPrecios::AlPedirParametros(report::Dataset&, report::Params& params) {
    params.Set("TiendaAct", report::Value(strTienda));
}

// Query1 (the products) and Query2 (their count) take the same conditions; the bounds filled
// in for the first serve the second.
void TfrmListaPrecios::AlAbrirDataset(report::Dataset& ds) {
    const bool lista = report::SameName(ds.Name(), "Query1");
    if (!lista && !report::SameName(ds.Name(), "Query2")) return;
    ds.DatabaseName = kAlias;
    // With no criteria the result is empty, so each dataset asks again and again gets nothing,
    // which leaves both queries unfiltered.
    if (condiciones_.empty()) condiciones_ = producto.Condiciones("");
    // "1 = 1" gives the suffix a clause to attach to, so every condition in it can carry its own
    // leading connective.
    if (!condiciones_.empty()) ds.SQL.push_back("Where 1 = 1" + condiciones_);
    // Only the product list is sorted; the count needs no order.
    if (!lista) return;
    const int orden = cmbOrdenarPor->ItemIndex();
    const int precio = cmbPrecImp->ItemIndex();
    // No choice (-1) falls to the last branch and sorts by Producto; so does "Precio imprimir"
    // while no price is chosen, while with "Precio 3" chosen it sorts by Precio3.
    if (orden >= 0 && orden < 5) PonOrderBy(ds.SQL, kOrderBy[orden]);
    else if (orden == 5 && precio >= 0) PonOrderBy(ds.SQL, kOrderByPrecio[precio]);
    else PonOrderBy(ds.SQL, kOrderBy[0]);
}

void TfrmListaPrecios::AlCargarReporte(report::Report& r) {
    strDescDeptoIni = producto.DescripcionDepto(strDeptoIni);
    strDescDeptoFin = producto.DescripcionDepto(strDeptoFin);
    // Either bound alone is enough to show the range, the missing side printing blank.
    if (!strProdIni.empty() || !strProdFin.empty()) {
        r.SetCaption("lblArtDesde", strProdIni);
        r.SetCaption("lblArtHasta", strProdFin);
    } else {
        r.SetCaption("lblEProDesde", kTodos);
        for (const char* l : {"lblArtDesde", "lblEProHasta", "lblArtHasta"}) r.SetCaption(l, "");
    }
    if (!strDeptoIni.empty() || !strDeptoFin.empty()) {
        r.SetCaption("lblDepDesde", strDeptoIni);
        r.SetCaption("lblDepHasta", strDeptoFin);
        r.SetCaption("lblDesDepD", strDescDeptoIni);
        r.SetCaption("lblDesDepH", strDescDeptoFin);
    } else {
        r.SetCaption("lblEDepDesde", kTodos);
        for (const char* l : {"lblEDepHasta", "lblDepDesde", "lblDepHasta", "lblDesDepD", "lblDesDepH"})
            r.SetCaption(l, "");
    }
    // An empty pattern means no line was chosen; otherwise the line column is unbound since every
    // row shares the chosen line.
    if (!LineaPattern(strLinea).empty()) {
        r.SetCaption("lblLinea", strLineaTexto);
        r.SetCaption("lblLineaProd", "");
        if (auto* campo = r.Find<report::DataField>("lblCampoLinea")) campo->SetField("", "");
        // A pattern covers several lines: the first row's line description would mislead.
        if (auto* campo = r.Find<report::DataField>("lblDesLinea"); campo && LineaIsPattern(strLinea))
            campo->SetField("", "");
    } else {
        r.SetCaption("lblLinea", kTodas);
        if (auto* campo = r.Find<report::DataField>("lblDesLinea")) campo->SetField("", "");
    }
    // The heading is still set or cleared even when the layout lacks this field.
    auto* otro = r.Find<report::DataField>("lblOtroPrecio");
    if (chkListaCliente->Checked()) {
        // Customers see the public price only.
        r.SetCaption("lblCabOtroPrecio", "");
        if (otro) otro->SetField("", "");
    } else if (const int precio = cmbPrecImp->ItemIndex(); precio >= 0) {
        r.SetCaption("lblCabOtroPrecio", kPrecios[precio]);
        if (otro) otro->SetField(otro->DatasetName(), kCamposPrecio[precio]);
    }
}

}  // namespace reportes

// Exported entry point; its three arguments pass unchanged to EjecutaDialogo with this dialog
// type.
REPORTES_EXPORT void RListaPrecios(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmListaPrecios>(p1, p2, p3);
}
