// The dialog shared by the sales summaries by cashier, product, store and seller.
#include "reports/sales/resumen_ventas.h"

#include <cmath>
#include <stdexcept>
#include <tuple>

#include "platform/1_text/format.h"
#include "platform/3_report/names.h"
#include "reports/framework/config.h"
#include "reports/framework/order_by.h"
#include "reports/framework/sql_criteria.h"
#include "reports/sales/product_criteria.h"

namespace reportes {
namespace {

constexpr const char* kFormatoRango = "dd'/'mmm'/'yyyy";
constexpr const char* kOrdenes[] = {"Ninguno", "Ascendente", "Descendente"};
constexpr const char* kSinLineas = "Query1: la consulta del formato no admite las condiciones del reporte";

// What each key is in the movements and in the layout: the column it groups by, the lower
// bound taken when only a final key is chosen, the select list, the order "Ninguno" gives, and
// the heading labels of its range.
struct Clave {
    const char* columna;
    const char* primera;
    const char* select;
    const char* ordenClave;
    // Range heading: captions before the bounds ("del", "al"), the bounds, their names, the
    // column caption and the detail's key field.
    const char *eDesde, *eHasta, *desde, *hasta, *nomDesde, *nomHasta, *columnaDetalle, *campo;
    const char* todos;
    // One key chosen: where its key and its name go.
    const char *unaClave, *unNombre;
};

const Clave& DeClave(ClaveResumen c) {
    static const Clave kClaves[] = {
        {"Mov.Usuario", "001",
         "Select Mov.Usuario, Usr.Nombre, Mov.Tienda, Tie.Descripcio, Sum(Mov.Cantidad) As SumCant, ",
         "Order By Mov.Usuario, Mov.Tienda", "lblEDesdeC", "lblEHastaC", "lblCajDesde", "lblCajHasta",
         "lblDesDesdeC", "lblDesHastaC", "lblECajero", "lblCampoCajero", "Todos", "lblEDesdeC", "lblDesDesdeC"},
        {"Mov.Producto", "", "Select Mov.Producto, Inv.Descripcio, Sum(Mov.Cantidad) As SumCant, ",
         "Order By Mov.Producto", "", "", "", "", "", "", "", "", "", "", ""},
        {"Mov.Tienda", "01", "Select Mov.Tienda, Tie.Descripcio, Sum(Mov.Cantidad) As SumCant, ",
         "Order By Mov.Tienda", "lblEDesdeT", "lblEHastaT", "lblTieDesde", "lblTieHasta", "lblDesDesdeT",
         "lblDesHastaT", "lblETienda", "lblCampoTienda", "Todas", "lblTieDesde", "lblDesDesdeT"},
        {"Mov.Vendedor", "001",
         "Select Mov.Vendedor, Usr.Nombre, Mov.Tienda, Tie.Descripcio, Sum(Mov.Cantidad) As SumCant, ",
         "Order By Mov.Vendedor, Mov.Tienda", "lblEDesdeC", "lblEHastaC", "lblCajDesde", "lblCajHasta",
         "lblNomVIni", "lblNomVFin", "", "", "Todos", "lblEDesdeC", "lblCajDesde"},
    };
    return kClaves[static_cast<int>(c)];
}


}  // namespace

TfrmResumenVentas::TfrmResumenVentas(vcl::TComponent* owner, const Textos& t)
    : TfrmReporte(owner, t.clase, t.caption, t.helpContext),
      textos_(t),
      fuenteDeptos_(tblDeptos),
      fuenteTiendas_(tblTiendas),
      fuenteUsuarios_(tblUsuarios) {
    TablaDelAlias(tblDeptos, "tblDeptos", "Deptos");
    TablaDelAlias(tblLineas, "tblLineas", "Lineas");
    TablaDelAlias(tblTiendas, "tblTiendas", "Tiendas");
    TablaDelAlias(tblUsuarios, "tblUsuarios", "Usuarios.DB");
    TablaDelAlias(tblProductos, "tblProductos", "CatInven");
    auto grupo = [this](const char* name, const char* caption, int top) {
        auto* g = vcl::NewControl<vcl::TGroupBox>(this, name);
        g->SetCaption(caption);
        g->SetBounds(12, top, 400, 54);
        return g;
    };

    if (t.clave == ClaveResumen::Producto) {
        std::tie(edtProdIni, edtProdFin) =
            GrupoDosEdits(this, "grpProducto", "P&roducto ", 8, "edtProdIni", "Inicial", "edtProdFin", "final");
        for (auto* e : {edtProdIni, edtProdFin}) e->SetMaxLength(20);
        criterios_.Productos(edtProdIni, edtProdFin);
        criterios_.Catalogo(&tblProductos);
    } else {
        const bool porTienda = t.clave == ClaveResumen::Tienda;
        const char* n = t.clave == ClaveResumen::Cajero ? "Caj" : porTienda ? "Tie" : "Ven";
        const char* caption = t.clave == ClaveResumen::Cajero ? "C&ajero " : porTienda ? "&Tienda " : "&Vendedor ";
        auto* grpClave = grupo((std::string("grp") + n).c_str(), caption, 8);
        auto* fuente = porTienda ? &fuenteTiendas_ : &fuenteUsuarios_;
        const char* clave = porTienda ? "Tienda" : "Usuario";
        const char* lista = porTienda ? "Tienda;Descripcio" : "Usuario;Nombre";
        lkcmbDesde = NuevoLookup(grpClave, std::string("lkcmb") + n + "Desde", fuente, clave, lista, "Inicial", 12, 20,
                                 130, 50);
        lkcmbHasta = NuevoLookup(grpClave, std::string("lkcmb") + n + "Hasta", fuente, clave, lista, "Final", 206, 20,
                                 130, 50);
        ConectaRango(lkcmbDesde, lkcmbHasta, t.mensajeRango);
    }

    const bool producto = t.clave == ClaveResumen::Producto;
    std::tie(edtFecDesde, edtFecHasta) =
        GrupoDosEdits(this, "grpFecha", "&Fecha ", 66, "edtFecDesde", producto ? "Inicial" : "D&esde", "edtFecHasta",
                      producto ? "Final" : "Ha&sta");
    criterios_.Fechas(edtFecDesde, edtFecHasta);
    for (auto* e : {edtFecDesde, edtFecHasta}) e->SetBoton1Hint(t.hintFechas);

    auto* grpDepto = grupo("grpDepto", "&Departamento ", 124);
    lkcmbDepDesde = NuevoLookup(grpDepto, "lkcmbDepDesde", &fuenteDeptos_, "Depto", "Depto;Descripcio", "Inicial",
                                12, 20, 130, 50);
    lkcmbDepHasta = NuevoLookup(grpDepto, "lkcmbDepHasta", &fuenteDeptos_, "Depto", "Depto;Descripcio", "Final",
                                206, 20, 130, 50);
    criterios_.Deptos(lkcmbDepDesde, lkcmbDepHasta);

    int top = 186;
    if (t.clave != ClaveResumen::Tienda) {
        lkcmbTiendas = NuevoLookup(this, "lkcmbTiendas", &fuenteTiendas_, "Tienda", "Tienda;Descripcio", "&Tienda",
                                   12, top, 260, 96);
        top += 30;
    }
    if (t.clave != ClaveResumen::Cajero) {
        lkcmbCajero = NuevoLookup(this, "lkcmbCajero", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", "C&ajero", 12,
                                  top, 260, 96);
        top += 30;
    }
    if (t.clave == ClaveResumen::Cajero || t.clave == ClaveResumen::Tienda) {
        lkcmbVendedor = NuevoLookup(this, "lkcmbVendedor", &fuenteUsuarios_, "Usuario", "Usuario;Nombre",
                                    "&Vendedor", 12, top, 260, 96);
        top += 30;
    }
    // Each user lookup lists its own kind of user; the key range too.
    criterios_.Usuarios(t.clave == ClaveResumen::Cajero ? lkcmbDesde : lkcmbCajero,
                        t.clave == ClaveResumen::Vendedor ? lkcmbDesde : lkcmbVendedor, &tblUsuarios);
    if (lkcmbDesde && t.clave != ClaveResumen::Tienda) lkcmbHasta->OnEnter = lkcmbDesde->OnEnter;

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

    cmbOrden = vcl::NewControl<vcl::TComboBox>(this, "cmbOrden");
    cmbOrden->SetStyle(vcl::csDropDownList);
    for (const char* o : kOrdenes) cmbOrden->Items().Add(o);
    cmbOrden->SetItemIndex(0);
    cmbOrden->SetBounds(144, top, 130, 23);
    cmbOrden->SetTabStop(true);
    auto* lblOrden = vcl::NewControl<vcl::TLabel>(this, "lblOrden");
    lblOrden->SetCaption("&Ordenado por monto");
    lblOrden->SetBounds(12, top + 4, 128, 16);
    lblOrden->SetFocusControl(cmbOrden);
    top += 30;

    edtTitReporte = vcl::NewControl<vcl::TEdit>(this, "edtTitReporte");
    edtTitReporte->SetMaxLength(t.largoTitulo);
    edtTitReporte->SetText(t.titulo);
    edtTitReporte->SetBounds(144, top, 268, 23);
    edtTitReporte->SetTabStop(true);
    auto* lblTit = vcl::NewControl<vcl::TLabel>(this, "lblTitulo");
    lblTit->SetCaption("Tít&ulo del reporte");
    lblTit->SetBounds(12, top + 4, 128, 16);
    lblTit->SetFocusControl(edtTitReporte);
    ColocaBotones(top + 36);

    camposDinero = {"lblTotMonto", "lblMonto"};
    camposCantidad = {"lblTotCant", "lblCant"};

    OnCreate = [this](vcl::TObject*) {
        for (db::TTable* tb : {&tblProductos, &tblDeptos, &tblUsuarios, &tblLineas, &tblTiendas})
            if (!tb->Active()) tb->Open();
    };
}

void TfrmResumenVentas::PrepararReporte() {
    dDesde_ = std::floor(edtFecDesde->TextAsDate());
    dHasta_ = std::floor(edtFecHasta->TextAsDate());
    // The ranges are what the controls show: a lower bound filled in by an earlier run must not
    // narrow this one, or a second Preview of the same criteria would drop the sales of no key.
    if (edtProdIni) {
        strProdIni = edtProdIni->Text();
        strProdFin = edtProdFin->Text();
    } else {
        strDesde = lkcmbDesde->KeyValue();
        strHasta = lkcmbHasta->KeyValue();
    }
    strDeptoIni = lkcmbDepDesde->KeyValue();
    strDeptoFin = lkcmbDepHasta->KeyValue();
    // Only a final key: from the first one, and the sales of no key stay.
    rango_ = {strDesde, strHasta};
    if (textos_.clave != ClaveResumen::Producto) rango_ = CompletaInicial(rango_, DeClave(textos_.clave).primera);
    strDesde = rango_.ini;
}

// Whole days: the layout takes every movement of the last day, whether its date carries a time.
void TfrmResumenVentas::AlPedirParametros(report::Dataset&, report::Params& params) {
    params.Set("FecIni", report::Value(report::DateValue{dDesde_}));
    params.Set("FecFin", report::Value(report::DateValue{dHasta_}));
}

// The key range (its lower bound filled in when only the final one is chosen), the product
// criteria, and the single store, cashier and seller.
std::string TfrmResumenVentas::Condiciones() {
    const Clave& k = DeClave(textos_.clave);
    std::string c;
    if (textos_.clave != ClaveResumen::Producto)
        if (const std::string cond = CondicionRango(k.columna, rango_); !cond.empty()) c += " And " + cond;
    c += CondicionesProducto(*this, tblProductos, "Inv");
    if (lkcmbTiendas && !lkcmbTiendas->KeyValue().empty()) c += FragmentoTienda("Mov.Tienda", lkcmbTiendas->KeyValue());
    if (lkcmbCajero && !lkcmbCajero->KeyValue().empty()) c += FragmentoUsuario("Mov.Usuario", lkcmbCajero->KeyValue());
    if (lkcmbVendedor && !lkcmbVendedor->KeyValue().empty())
        c += FragmentoUsuario("Mov.Vendedor", lkcmbVendedor->KeyValue());
    return c;
}

void TfrmResumenVentas::AlAbrirDataset(report::Dataset& ds) {
    if (!report::SameName(ds.Name(), "Query1")) return;
    const auto linea = static_cast<std::size_t>(textos_.lineaCondiciones);
    if (ds.SQL.size() < linea) throw std::runtime_error(kSinLineas);
    const Clave& k = DeClave(textos_.clave);
    ds.SQL[0] = std::string(k.select) + "Sum(" + MontoNeto("Mov") + ") As SumMonto";
    // Kit lines never count: their components carry the sale. A plain line's kind is blank.
    ds.SQL[2] = " Where " + CondicionDistinto("Mov.TipoProd", {"K"}) +
                " And Mov.TipoMov = " + std::to_string(Configuracion().TipoMovVentas);
    if (const std::string c = Condiciones(); !c.empty()) ds.SQL.insert(ds.SQL.begin() + linea, c);
    switch (cmbOrden->ItemIndex()) {
    case 0: PonOrderBy(ds.SQL, k.ordenClave); break;
    case 2: PonOrderBy(ds.SQL, "Order By SumMonto DESC"); break;
    default: PonOrderBy(ds.SQL, "Order By SumMonto ASC");
    }
}

std::string TfrmResumenVentas::NombreDeClave(const std::string& clave) {
    return textos_.clave == ClaveResumen::Tienda ? NombreEnCatalogo(tblTiendas, "Tienda", "Descripcio", clave)
                                                 : NombreEnCatalogo(tblUsuarios, "Usuario", "Nombre", clave);
}

// The key range: both bounds with their names, one key alone (the lines then leave it out), or
// every key. A range filled in from the first key also holds the sales of no key: not one key.
void TfrmResumenVentas::EncabezadoClave(report::Report& r) {
    const Clave& k = DeClave(textos_.clave);
    const bool una = !rango_.ini.empty() && rango_.ini == rango_.fin && !rango_.admiteNulos;
    if (!rango_.ini.empty() && !una) {
        r.SetCaption(k.desde, rango_.ini);
        r.SetCaption(k.hasta, rango_.fin);
        r.SetCaption(k.nomDesde, NombreDeClave(rango_.ini));
        r.SetCaption(k.nomHasta, NombreDeClave(rango_.fin));
        return;
    }
    for (const char* l : {k.eDesde, k.eHasta, k.desde, k.hasta, k.nomDesde, k.nomHasta}) r.SetCaption(l, "");
    if (!una) {
        r.SetCaption(k.eDesde, k.todos);
        return;
    }
    r.SetCaption(k.columnaDetalle, "");
    r.SetCaption(k.unaClave, rango_.ini);
    r.SetCaption(k.unNombre, NombreDeClave(rango_.ini));
    if (auto* campo = r.Find<report::DataField>(k.campo)) campo->SetField("", "");
}

void TfrmResumenVentas::AlCargarReporte(report::Report& r) {
    if (textos_.clave != ClaveResumen::Producto) EncabezadoClave(r);
    EncabezadoProducto(r, *this);
    EncabezadoUnicos(r, lkcmbTiendas, lkcmbCajero, lkcmbVendedor, tblTiendas, tblUsuarios);
    const auto& formatos = rppdlg->Formats;
    r.SetCaption("lblFecDesde", text::FormatDateTime(kFormatoRango, dDesde_, formatos));
    r.SetCaption("lblFecHasta", text::FormatDateTime(kFormatoRango, dHasta_, formatos));
}

}  // namespace reportes
