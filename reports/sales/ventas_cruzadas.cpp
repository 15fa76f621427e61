// The dialogs shared by the cross sales reports: the key range, dates, single values and title,
// and the store, seller and cashier by product.
#include "reports/sales/ventas_cruzadas.h"

#include <cmath>

#include "platform/1_text/format.h"
#include "platform/2_db/quote.h"
#include "platform/1_text/trim.h"
#include "platform/3_report/names.h"
#include "reports/framework/config.h"
#include "reports/framework/sql_criteria.h"
#include "reports/sales/product_criteria.h"

namespace reportes {
namespace {

// Date captions print day, abbreviated month name and year with literal slashes, using the report
// dialog's format settings in AlCargarReporte.
constexpr const char* kFormatoRango = "dd'/'mmm'/'yyyy";
// Masculine and feminine "all" captions: kTodos heads an unrestricted cashier or seller range,
// kTodas a store range or a date range with both sides blank.
constexpr const char* kTodos = "Todos";
constexpr const char* kTodas = "Todas";

// Turns a condition into a fragment that can follow the layout's WHERE, e.g. "(X = 1)" becomes "
// And (X = 1)"; an empty condition stays empty so no dangling And is added.
std::string Y(const std::string& condicion) { return condicion.empty() ? condicion : " And " + condicion; }

// A date edit holding only spaces counts as blank, and a blank date leaves that side of the range
// open.
bool EnBlanco(const velmor::TVlmEdit* e) { return text::Trim(e->Text()).empty(); }

// What changes with the key: the range group, its lookups' names and what they list.
struct Forma {
    // Builds the control names: the group is grp<nombre>, and the range lookups are
    // lkcmb<nombre>Desde/Hasta, or lkcmb<nombre>Ini/Fin for the line key.
    const char* nombre;  // lkcmb<nombre>Desde
    const char* grupo;
    const char* clave;
    const char* lista;
    // Passed to CompletaInicial in CondicionRangoClave; the line key has none.
    const char* primera;  // the first key when only a final one is chosen
};

// One shape for each ClaveCruce value; the trailing return gives all-null pointers and is reached
// only for a value outside the four cases.
Forma FormaDe(ClaveCruce c) {
    switch (c) {
    case ClaveCruce::Tienda: return {"Tie", "&Tienda ", "Tienda", "Tienda;Descripcio", "01"};
    case ClaveCruce::Vendedor: return {"Ven", "&Vendedor ", "Usuario", "Usuario;Nombre", "000"};
    case ClaveCruce::Cajero: return {"Caj", "C&ajero ", "Usuario", "Usuario;Nombre", "000"};
    case ClaveCruce::Linea: return {"Lin", "&Línea", "Clv_Lin", "Clv_Lin;Desc_Lin", ""};
    }
    return {};
}

}  // namespace

// Places only what every cross report shares: the key range group at top 8 and the date group at
// 66. Derived dialogs then add their own controls from TopLibre() and must call ColocaUnicos
// before ColocaTitulo, which places the buttons last.
TfrmVentasCruzadas::TfrmVentasCruzadas(vcl::TComponent* owner, const Textos& t)
    : TfrmReporte(owner, t.clase, t.caption, t.helpContext),
      textos_(t),
      fuenteLineas_(tblLineas),
      fuenteTiendas_(tblTiendas),
      fuenteUsuarios_(tblUsuarios) {
    // No department table here: these dialogs have no department range.
    TablaDelAlias(tblLineas, "tblLineas", "Lineas");
    TablaDelAlias(tblTiendas, "tblTiendas", "Tiendas");
    TablaDelAlias(tblUsuarios, "tblUsuarios", "Usuarios.DB");
    TablaDelAlias(tblProductos, "tblProductos", "CatInven");

    const Forma f = FormaDe(t.clave);
    auto* grp = vcl::NewControl<vcl::TGroupBox>(this, std::string("grp") + f.nombre);
    grp->SetCaption(f.grupo);
    grp->SetBounds(12, 8, 400, 54);
    // Stores and lines list their own catalogues; the cashier and seller keys both list the users
    // table.
    auto* fuente = t.clave == ClaveCruce::Tienda ? &fuenteTiendas_
                   : t.clave == ClaveCruce::Linea ? &fuenteLineas_
                                                  : &fuenteUsuarios_;
    const std::string n = f.nombre;
    const bool linea = t.clave == ClaveCruce::Linea;
    lkcmbDesde = NuevoLookup(grp, "lkcmb" + n + (linea ? "Ini" : "Desde"), fuente, f.clave, f.lista, "Inicial", 12,
                             20, 130, 50);
    lkcmbHasta = NuevoLookup(grp, "lkcmb" + n + (linea ? "Fin" : "Hasta"), fuente, f.clave, f.lista, "Final", 206,
                             20, 130, 50);
    // A null mensajeRango leaves the two lookups without the range link and its message.
    if (t.mensajeRango) ConectaRango(lkcmbDesde, lkcmbHasta, t.mensajeRango);

    std::tie(edtFecDesde, edtFecHasta) =
        GrupoDosEdits(this, "grpFecha", "&Fecha ", 66, "edtFecDesde", "Inicial", "edtFecHasta", "Final");
    criterios_.Fechas(edtFecDesde, edtFecHasta);
    // Both date edits leave through FechasExit, so a blank date skips the shared date check.
    for (auto* e : {edtFecDesde, edtFecHasta}) e->OnExit = [this](vcl::TObject* s) { FechasExit(s); };
    // The first free row below the date group: 58 below its top, the same step TfrmClaveXProd uses
    // below the product group.
    topLibre_ = 124;

    // Tables open when the form is created, and a table that is already active is not reopened.
    OnCreate = [this](vcl::TObject*) {
        for (db::TTable* tb : {&tblProductos, &tblUsuarios, &tblLineas, &tblTiendas})
            if (!tb->Active()) tb->Open();
    };
}

// Adds one single-value lookup for each of store, cashier and seller that the key does not cover,
// each 30 below the last, and returns the next free top. For example, a store key starting at 182
// puts the cashier at 182 and the seller at 212, and returns 242.
int TfrmVentasCruzadas::ColocaUnicos(int top) {
    const bool linea = textos_.clave == ClaveCruce::Linea;
    if (textos_.clave != ClaveCruce::Tienda) {
        lkcmbTiendas = NuevoLookup(this, linea ? "lkcmbTienda" : "lkcmbTiendas", &fuenteTiendas_, "Tienda",
                                   "Tienda;Descripcio", "&Tienda", 12, top, 260, 96);
        top += 30;
    }
    if (textos_.clave != ClaveCruce::Cajero) {
        lkcmbCajero = NuevoLookup(this, "lkcmbCajero", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", "Caje&ro", 12,
                                  top, 260, 96);
        top += 30;
    }
    if (textos_.clave != ClaveCruce::Vendedor) {
        lkcmbVendedor = NuevoLookup(this, "lkcmbVendedor", &fuenteUsuarios_, "Usuario", "Usuario;Nombre",
                                    "V&endedor", 12, top, 260, 96);
        top += 30;
    }
    // A range of users lists its own kind of user, as the single lookups do.
    const bool rangoCajeros = textos_.clave == ClaveCruce::Cajero;
    const bool rangoVendedores = textos_.clave == ClaveCruce::Vendedor;
    // When the key is cashier or seller, the range's initial lookup takes that user role in
    // Criterios, since there is no single lookup for it.
    criterios_.Usuarios(rangoCajeros ? lkcmbDesde : lkcmbCajero, rangoVendedores ? lkcmbDesde : lkcmbVendedor,
                        &tblUsuarios);
    // Must follow Usuarios: the final lookup copies the handler the initial one received, so both
    // bounds list the same kind of user.
    if (rangoCajeros || rangoVendedores) lkcmbHasta->OnEnter = lkcmbDesde->OnEnter;
    return top;
}

// Fixes the title at 60 characters and puts the buttons 36 below it, so this call must come after
// every other control has been placed.
void TfrmVentasCruzadas::ColocaTitulo(int top) {
    edtTitReporte = vcl::NewControl<vcl::TEdit>(this, "edtTitReporte");
    edtTitReporte->SetMaxLength(60);
    edtTitReporte->SetText(textos_.titulo);
    edtTitReporte->SetBounds(144, top, 268, 23);
    edtTitReporte->SetTabStop(true);
    auto* lblTit = vcl::NewControl<vcl::TLabel>(this, "lblTitulo");
    lblTit->SetCaption(textos_.clave == ClaveCruce::Linea ? "Título &del reporte" : "Tít&ulo del reporte");
    lblTit->SetBounds(12, top + 4, 128, 16);
    lblTit->SetFocusControl(edtTitReporte);
    ColocaBotones(top + 36);
}

// A date left blank leaves its side of the range open; two dates get the shared check.
void TfrmVentasCruzadas::FechasExit(vcl::TObject* sender) {
    if (EnBlanco(edtFecDesde) || EnBlanco(edtFecHasta)) return;
    criterios_.FechasExit(sender);
}

// Records which dates are blank and floors the others to whole days; a blank side keeps its old
// value, and no reader uses it while its flag is set.
void TfrmVentasCruzadas::PrepararReporte() {
    sinDesde_ = EnBlanco(edtFecDesde);
    sinHasta_ = EnBlanco(edtFecHasta);
    if (!sinDesde_) dDesde_ = std::floor(edtFecDesde->TextAsDate());
    if (!sinHasta_) dHasta_ = std::floor(edtFecHasta->TextAsDate());
}

// Chooses between four date cases: both dates give the shared range, only a start gives >= start,
// only an end gives up to that whole day, and neither gives no date filter. The sales movement
// type is always appended, so the result is never empty and starts with " And ".
std::string TfrmVentasCruzadas::CondicionesComunes(const std::string& mov) const {
    std::string c;
    if (!sinDesde_ && !sinHasta_) c += Y(CondicionFechas(mov + ".Fecha", RangoFechas{dDesde_, dHasta_}));
    else if (!sinDesde_) c += " And (" + mov + ".Fecha >= " + db::QuoteValue(FechaSql(dDesde_)) + ")";
    else if (!sinHasta_) c += " And (" + CondicionHastaElDia(mov + ".Fecha", dHasta_) + ")";
    if (lkcmbTiendas) c += FragmentoTienda(mov + ".Tienda", lkcmbTiendas->KeyValue());
    if (lkcmbCajero) c += FragmentoUsuario(mov + ".Usuario", lkcmbCajero->KeyValue());
    if (lkcmbVendedor) c += FragmentoUsuario(mov + ".Vendedor", lkcmbVendedor->KeyValue());
    c += " And (" + mov + ".TipoMov = " + std::to_string(Configuracion().TipoMovVentas) + ")";
    return c;
}

// Writes the filled lower bound back into strDesde. With only a final store key, the range starts
// from "01", and the heading then shows that bound instead of "Todas".
std::string TfrmVentasCruzadas::CondicionRangoClave(const std::string& columna) {
    const RangoClaves rango = CompletaInicial(RangoClaves{strDesde, strHasta}, FormaDe(textos_.clave).primera);
    strDesde = rango.ini;
    return Y(CondicionRango(columna, rango));
}

// Resolves the key's table and fields; NombreEnCatalogo returns "" for an empty or unknown code.
std::string TfrmVentasCruzadas::Nombre(ClaveCruce clave, const std::string& codigo) {
    db::TTable& tabla = clave == ClaveCruce::Tienda ? tblTiendas : clave == ClaveCruce::Linea ? tblLineas : tblUsuarios;
    const char* campoClave = clave == ClaveCruce::Tienda ? "Tienda" : clave == ClaveCruce::Linea ? "Clv_Lin" : "Usuario";
    const char* campoNombre =
        clave == ClaveCruce::Tienda ? "Descripcio" : clave == ClaveCruce::Linea ? "Desc_Lin" : "Nombre";
    return NombreEnCatalogo(tabla, campoClave, campoNombre, codigo);
}

// With both dates blank, lblFecDesde reads "Todas" and lblEHastaF is cleared. With one date blank,
// only that date's caption is empty; for example, an end date alone prints lblFecDesde "" and the
// formatted end date.
void TfrmVentasCruzadas::AlCargarReporte(report::Report& r) {
    const auto& formatos = rppdlg->Formats;
    const bool todas = sinDesde_ && sinHasta_;
    r.SetCaption("lblFecDesde", todas ? kTodas : sinDesde_ ? "" : text::FormatDateTime(kFormatoRango, dDesde_, formatos));
    r.SetCaption("lblFecHasta", sinHasta_ ? "" : text::FormatDateTime(kFormatoRango, dHasta_, formatos));
    if (todas) r.SetCaption("lblEHastaF", "");
    EncabezadoUnicos(r, lkcmbTiendas, lkcmbCajero, lkcmbVendedor, tblTiendas, tblUsuarios,
                     textos_.clave == ClaveCruce::Linea ? "lblNumTienda" : "lblClaveTie");
}

// ---------------------------------------------------------------------------------------------

TfrmClaveXProd::TfrmClaveXProd(vcl::TComponent* owner, const Textos& t) : TfrmVentasCruzadas(owner, t) {
    // Starts below the shared date group.
    int top = TopLibre();
    std::tie(edtProdIni, edtProdFin) =
        GrupoDosEdits(this, "grpProducto", t.clave == ClaveCruce::Cajero ? "P&roducto " : "Pr&oducto ", top,
                      "edtProdIni", "Inicial", "edtProdFin", "Final");
    edtProdIni->SetHint("Clave del producto inicial");
    edtProdFin->SetHint("Clave del producto final");
    for (auto* e : {edtProdIni, edtProdFin}) e->SetMaxLength(20);
    criterios_.Productos(edtProdIni, edtProdFin);
    // Any product of the catalogue, whatever the store's stock.
    criterios_.Catalogo(&tblProductos);
    // The single-value lookups go one group height (58) below the product group.
    top = ColocaUnicos(top + 58);

    edtLinea2 = vcl::NewControl<velmor::TVlmEdit>(this, "edtLinea2");
    edtLinea2->SetMaxLength(5);
    edtLinea2->SetBounds(128, top, 80, 23);
    edtLinea2->SetTabStop(false);
    auto* lblLinea = vcl::NewControl<vcl::TLabel>(this, "lblLinea2");
    lblLinea->SetCaption("&Línea de producto");
    lblLinea->SetBounds(12, top + 4, 112, 16);
    lblLinea->SetFocusControl(edtLinea2);
    criterios_.Linea(edtLinea2, &tblLineas);
    top += 30;
    // Only the seller dialog offers the detail choice; it starts checked, and other keys keep
    // chkDetalle null.
    if (t.clave == ClaveCruce::Vendedor) {
        chkDetalle = vcl::NewControl<vcl::TCheckBox>(this, "chkDetalle");
        chkDetalle->SetCaption("Detalla&do");
        chkDetalle->SetChecked(true);
        chkDetalle->SetBounds(12, top, 200, 20);
        top += 28;
    }
    ColocaTitulo(top);

    // The report's money and quantity labels, for the layout's subtotal, total and line values.
    camposDinero = {"lblSubMonto", "lblTotMonto", "lblMonto"};
    camposCantidad = {"lblSubCant", "lblTotCant", "lblCant"};
}

// True whenever there is no checkbox, so store and cashier reports are always detailed.
bool TfrmClaveXProd::Detallado() const { return !chkDetalle || chkDetalle->Checked(); }

// The columns are on the movements alias M. Every fragment starts with " And ", so the
// concatenation follows the layout's WHERE directly.
std::string TfrmClaveXProd::Condiciones() {
    const char* columna = textos_.clave == ClaveCruce::Tienda   ? "M.Tienda"
                          : textos_.clave == ClaveCruce::Cajero ? "M.Usuario"
                                                                : "M.Vendedor";
    return CondicionesProducto(*this, tblProductos, "C") + CondicionRangoClave(columna) + CondicionesComunes("M");
}

// The layout's Query2: its own FROM (the movements M, the catalogue C and the key's names) and
// WHERE up to line 3; the store and cashier layouts go on with their grouping and order, the
// seller's take them from here since they depend on chkDetalle.
void TfrmClaveXProd::AlAbrirDataset(report::Dataset& ds) {
    // Only Query2 is rewritten; a query with fewer than four lines is rejected before any line is
    // changed.
    if (!report::SameName(ds.Name(), "Query2")) return;
    if (ds.SQL.size() < 4) throw std::runtime_error("Query2: la consulta no admite las condiciones");
    // The amount sums MontoNeto over M, so totals are before taxes.
    const std::string suma = "Sum(M.Cantidad) As SumCant, Sum(" + MontoNeto("M") + ") As SumMonto";
    switch (textos_.clave) {
    case ClaveCruce::Tienda:
        ds.SQL[0] = "Select M.Tienda As Clave, Tie.Descripcio As Nombre, M.Producto, C.Descripcio, " + suma;
        break;
    case ClaveCruce::Cajero:
        ds.SQL[0] = "Select M.Usuario As Clave, Usr.Nombre As Nombre, M.Producto, C.Descripcio, " + suma;
        break;
    default: {
        // Sales without a seller are shown together, under their own name.
        const std::string nombre = "Case When M.Vendedor Is Null Then 'Sin vendedor' Else Usr.Nombre End";
        // Without detail, the seller's key and name fill the Producto and Descripcio columns, so
        // the layout's fields still bind.
        ds.SQL[0] = Detallado()
                        ? "Select M.Vendedor As Clave, " + nombre + " As Nombre, M.Producto, C.Descripcio, " + suma
                        // One line per seller: the seller fills the product's columns.
                        : "Select M.Vendedor As Clave, " + nombre + " As Nombre, M.Vendedor As Producto, " + nombre +
                              " As Descripcio, " + suma;
        break;
    }
    }
    ds.SQL.insert(ds.SQL.begin() + 4, Condiciones());
    if (textos_.clave == ClaveCruce::Vendedor) {
        ds.SQL.resize(5);
        if (Detallado()) {
            ds.SQL.push_back("Group By M.Vendedor, Usr.Nombre, M.Producto, C.Descripcio");
            ds.SQL.push_back("Order By M.Vendedor, M.Producto");
        } else {
            ds.SQL.push_back("Group By M.Vendedor, Usr.Nombre");
            ds.SQL.push_back("Order By M.Vendedor");
        }
    }
}

// Sequence matters: the shared date and single-value headings are set first, then the product
// criteria, then the key range. The seller key reuses the cashier's C/Caj labels.
void TfrmClaveXProd::AlCargarReporte(report::Report& r) {
    TfrmVentasCruzadas::AlCargarReporte(r);
    EncabezadoProducto(r, *this);
    const bool porTienda = textos_.clave == ClaveCruce::Tienda;
    const std::string e = porTienda ? "T" : "C";
    const std::string v = porTienda ? "Tie" : "Caj";
    const std::string eDesde = "lblEDesde" + e, eHasta = "lblEHasta" + e;
    const std::string desde = "lbl" + v + "Desde", hasta = "lbl" + v + "Hasta";
    auto sinGrupo = [&r] {
        for (const char* b : {"bndClave", "bndSubtotal"})
            if (auto* band = r.Find<report::Band>(b)) band->Enabled = false;
    };
    // strDesde is empty here only when no bound was chosen, since CondicionRangoClave fills a
    // missing lower bound.
    if (strDesde.empty() && strHasta.empty()) {
        r.SetCaption(eDesde, porTienda ? kTodas : kTodos);
        for (const std::string& l : {eHasta, desde, hasta}) r.SetCaption(l, "");
    } else if (strDesde == strHasta) {
        // One key: the heading names it with its description, the lines under it need not.
        r.SetCaption(desde, strDesde);
        r.SetCaption(hasta, Nombre(textos_.clave, strDesde));
        for (const std::string& l : {eDesde, eHasta}) r.SetCaption(l, "");
        // A single key needs no per-key group header or subtotal, so those bands are disabled.
        sinGrupo();
    } else {
        r.SetCaption(desde, strDesde);
        r.SetCaption(hasta, strHasta);
    }
    // Without detail, each line is one seller: grouping bands are turned off and the column
    // captions are renamed to match the select.
    if (!Detallado()) {
        sinGrupo();
        r.SetCaption("lblEProducto", "Vendedor");
        r.SetCaption("lblEDescripcion", "Nombre");
    }
}

}  // namespace reportes
