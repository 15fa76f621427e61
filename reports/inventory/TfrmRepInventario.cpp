// The product catalogue of one store with stock, prices and cost, by product range,
// department range, line and an optional stock condition, in one of eight orders.
// Not here: the controls it shares with the other product reports (product_criteria.h).
#include <algorithm>

#include "platform/3_report/names.h"
#include "platform/2_vcl/application.h"
#include "reports/framework/config.h"
#include "reports/framework/entry.h"
#include "reports/framework/line_pattern.h"
#include "reports/framework/order_by.h"
#include "reports/inventory/product_criteria.h"

namespace reportes {
namespace {

// The ampersands mark each caption's accelerator key, which moves the focus to the control the
// label is tied to.
constexpr EtiquetasProducto kEtiquetas{
    "Nomb&re de la tienda", "Producto ", "Inici&al", "&Final", "Departamento ", "Inicia&l", "Fi&nal",
    "Lín&ea de producto", "&Título del reporte", "Catálogo de productos"};
constexpr const char* kOrdenarPor = "Or&denar por";
constexpr const char* kHintOrden = "Campo por el que se desea\nque se ordene el reporte";
// Item i of this list selects kOrderBy[i], so the two arrays must keep the same eight entries in
// the same order; AlAbrirDataset clamps the index to 0..7.
constexpr const char* kOrdenes[] = {"Clave", "Descripción", "Precio público", "Precio 2", "Precio 3",
                                    "Precio 4", "Línea", "Existencias"};
// "Clave" is the product key; stated rather than left to the join's scan order.
constexpr const char* kOrderBy[] = {"Order by E.Producto", "Order by Inv.Descripcio",
                                    "Order by Inv.PrecioP DESC", "Order by Inv.Precio2 DESC",
                                    "Order by Inv.Precio3 DESC", "Order by Inv.Precio4 DESC",
                                    "Order by Inv.Linea", "Order by E.Existencia DESC"};
// Captions handed to CondicionExistencia for its stock condition group.
constexpr const char* kCriterios[] = {"Todo&s los productos", "Criteri&o", "Con e&xistencias cero o negativas"};
constexpr const char* kTodos = "Todos";
constexpr const char* kTodas = "Todas";

}  // namespace

// Dialog of the product catalogue: it builds the criteria controls, adds the store, product, stock
// and order conditions to the layout's query, and writes the chosen ranges into the report header.
class TfrmRepInventario : public TfrmReporte {
public:
    explicit TfrmRepInventario(vcl::TComponent* owner);
    CriteriosProducto producto;
    vcl::TComboBox* cmbOrdenarPor;
    CondicionExistencia existencia;

protected:
    std::string ArchivoReporte() override { return "RCatInv.QR2"; }
    void AlPulsarReporte() override;
    void AlAbrirDataset(report::Dataset& ds) override;
    void AlCargarReporte(report::Report& r) override;
};

// Members are initialised in declaration order, so producto is built before existencia reads
// producto.Bottom(); the 34 pixels between them hold the order combo row.
TfrmRepInventario::TfrmRepInventario(vcl::TComponent* owner)
    : TfrmReporte(owner, "TfrmRepInventario", "Catálogo de productos", 25), producto(*this, kEtiquetas, 12),
      existencia(*this, kCriterios, producto.Bottom() + 34, Configuracion().DecCantidad) {
    // The order combo sits on the first row below the product criteria, inside the gap left above
    // the stock group.
    int y = producto.Bottom();
    cmbOrdenarPor = vcl::NewControl<vcl::TComboBox>(this, "cmbOrdenarPor");
    cmbOrdenarPor->SetStyle(vcl::csDropDownList);
    cmbOrdenarPor->SetHint(kHintOrden);
    cmbOrdenarPor->SetShowHint(true);
    cmbOrdenarPor->SetTabStop(true);
    cmbOrdenarPor->SetBounds(162, y, 180, 23);
    for (const char* o : kOrdenes) cmbOrdenarPor->Items().Add(o);
    auto* lbl = vcl::NewControl<vcl::TLabel>(this, "lblOrdenarPor");
    lbl->SetCaption(kOrdenarPor);
    lbl->SetBounds(12, y + 4, 146, 16);
    lbl->SetFocusControl(cmbOrdenarPor);

    // The buttons go 4 pixels below the stock condition group, the lowest control of the form.
    ColocaBotones(existencia.Bottom() + 4);
    // The stock condition check is registered to run before the report; its result decides whether
    // reporting goes on.
    AntesDeReportar([this] { return existencia.Valida(); });

    encabezadoTienda = true;
    // Layout label names grouped by the number format the framework gives them: quantities, money,
    // and money without thousands separators.
    camposCantidad = {"lblExis", "lblTotExis", "lblTotListado"};
    camposDinero = {"lblPrecioP"};
    camposDineroSinMiles = {"lblPrecio2", "lblPrecio3", "lblPrecio4", "lblPrecioMin", "lblUltimo", "lblPromedio"};

    // On creation the product lookups open and every selector starts at its first item, so the key
    // order applies unless the user picks another.
    OnCreate = [this](vcl::TObject*) {
        producto.Abre();
        cmbOrdenarPor->SetItemIndex(0);
        existencia.rdgpCriterio->SetItemIndex(0);
        existencia.cmbCriterio->SetItemIndex(0);
    };
    // Runs on every activation, not only the first.
    OnActivate = [this](vcl::TObject*) { producto.Activa(); };
}

void TfrmRepInventario::AlPulsarReporte() { producto.AlPulsar(); }

// Query2 gets only the store condition and returns early; Query1 gets store, product, optional
// stock condition and order; any other dataset is left as the layout has it.
void TfrmRepInventario::AlAbrirDataset(report::Dataset& ds) {
    if (report::SameName(ds.Name(), "Query2")) {
        ds.DatabaseName = kAlias;
        ds.SQL.push_back(FragmentoTienda("Ex.Tienda", strTienda));
        return;
    }
    if (!report::SameName(ds.Name(), "Query1")) return;
    // Product conditions are appended directly after the store fragment, qualified with the Inv.
    // alias of the catalogue table.
    ds.SQL.push_back(FragmentoTienda("E.Tienda", strTienda) + producto.Condiciones("Inv."));
    // An empty result means no stock condition was chosen, and no line is added.
    if (const std::string linea = existencia.Linea("E.Existencia"); !linea.empty()) ds.SQL.push_back(linea);
    // The clamp keeps an unselected combo (-1) on key order and any index past the end on the last
    // one; for example 9 becomes 7, which is existence descending.
    PonOrderBy(ds.SQL, kOrderBy[std::clamp(cmbOrdenarPor->ItemIndex(), 0, 7)]);
}

void TfrmRepInventario::AlCargarReporte(report::Report& r) {
    // Either bound alone is enough to show both, so an empty one prints as a blank caption.
    if (!strProdIni.empty() || !strProdFin.empty()) {
        r.SetCaption("lblArtDesde", strProdIni);
        r.SetCaption("lblArtHasta", strProdFin);
    } else {
        r.SetCaption("lblEArtDesde", kTodos);
        for (const char* l : {"lblArtDesde", "lblEArtHasta", "lblArtHasta"}) r.SetCaption(l, "");
    }
    // An empty pattern means no line filter: the header shows Todas in bold. With a filter, the
    // line text replaces the bound field and its caption.
    if (!LineaPattern(strLinea).empty()) {
        r.SetCaption("lblLinea", strLineaTexto);
        r.SetCaption("lblELinea", "");
        if (auto* campo = r.Find<report::DataField>("lblCampoLinea")) campo->SetField("", "");
    } else {
        r.SetCaption("lblLinea", kTodas);
        if (auto* l = r.Find<report::Label>("lblLinea")) l->TextFont.bold = true;
    }
    if (!strDeptoIni.empty() || !strDeptoFin.empty()) {
        r.SetCaption("lblDeptoDesde", strDeptoIni);
        r.SetCaption("lblDeptoHasta", strDeptoFin);
    } else {
        r.SetCaption("lblEDeptoDesde", kTodos);
        for (const char* l : {"lblDeptoDesde", "lblEDeptoHasta", "lblDeptoHasta"}) r.SetCaption(l, "");
    }
}

}  // namespace reportes

// Exported entry point; the three arguments go to EjecutaDialogo unchanged.
REPORTES_EXPORT void RCatInventario(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmRepInventario>(p1, p2, p3);
}
