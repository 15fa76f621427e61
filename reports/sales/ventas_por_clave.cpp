// The dialog shared by the sales analyses by cashier, store and seller.
#include "reports/sales/ventas_por_clave.h"

#include <cmath>
#include <tuple>

#include "platform/2_db/quote.h"
#include "platform/3_report/names.h"
#include "platform/1_text/format.h"
#include "platform/2_vcl/application.h"
#include "reports/framework/config.h"
#include "reports/sales/product_criteria.h"

namespace reportes {
namespace {

constexpr const char* kFormatoRango = "dd'/'mmm'/'yyyy";
// Captions whose letters no other control of these dialogs takes: "Caje&ro" would repeat
// "P&roducto", "&Unidades" the title's "u", "Mon&to" the store's "t", and "V&entas" the
// seller's "e" where there is a seller lookup.
constexpr TextosUmbrales kUmbrales = {"&Ventas mayores a ", "U&nidades", "M&onto"};
constexpr TextosUmbrales kUmbralesSinVendedor = {"V&entas mayores a ", "U&nidades", "M&onto"};
constexpr const char* kCajero = "Ca&jero";

// The movement column each key groups by, and the lower bound taken when only a final key
// is chosen.
const char* Columna(ClaveVenta c) {
    switch (c) {
    case ClaveVenta::Cajero: return "Mov.Usuario";
    case ClaveVenta::Tienda: return "Mov.Tienda";
    case ClaveVenta::Vendedor: return "Mov.Vendedor";
    }
    return "";
}

// The key range's heading labels: captions before the bounds ("del", "al"), the bounds, the
// column caption over the key and the detail's key field, and the word for every key.
struct EncabezadoClave {
    const char *eDesde, *eHasta, *desde, *hasta, *columna, *campo, *todos;
};
constexpr EncabezadoClave kEncabezados[] = {
    {"lblEDesdeC", "lblEHastaC", "lblCajDesde", "lblCajHasta", "lblECajero", "lblCampoCajero", "Todos"},
    {"lblEDesdeT", "lblEHastaT", "lblTieDesde", "lblTieHasta", "lblETienda", "lblCampoTienda", "Todas"},
    {"lblEDesdeC", "lblEHastaC", "lblCajDesde", "lblCajHasta", "lblEVendedor", "lblCampoVendedor", "Todos"},
};
// Only a final key: every key up to it (and sales of none), "hasta 015" rather than "del  al 015".
constexpr const char* kHasta = "hasta";

}  // namespace

TfrmVentasPorClave::TfrmVentasPorClave(vcl::TComponent* owner, const Textos& t)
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
    std::tie(edtProdIni, edtProdFin) =
        GrupoDosEdits(this, "grpProducto", "P&roducto ", 8, "edtProdIni", "Inicial", "edtProdFin", "Final");
    for (auto* e : {edtProdIni, edtProdFin}) e->SetMaxLength(20);
    criterios_.Productos(edtProdIni, edtProdFin);
    criterios_.Catalogo(&tblProductos);

    const bool porTienda = t.clave == ClaveVenta::Tienda;
    const char* nombres[] = {"Caj", "Tie", "Ven"};
    const char* grupos[] = {"C&ajero ", "&Tienda ", "&Vendedor "};
    const std::string n = nombres[static_cast<int>(t.clave)];
    auto* grpClave = grupo(("grp" + n).c_str(), grupos[static_cast<int>(t.clave)], 66);
    auto* fuenteClave = porTienda ? &fuenteTiendas_ : &fuenteUsuarios_;
    const char* clave = porTienda ? "Tienda" : "Usuario";
    const char* lista = porTienda ? "Tienda;Descripcio" : "Usuario;Nombre";
    lkcmbDesde = NuevoLookup(grpClave, "lkcmb" + n + "Desde", fuenteClave, clave, lista, "Inicial", 12, 20, 130, 50);
    lkcmbHasta = NuevoLookup(grpClave, "lkcmb" + n + "Hasta", fuenteClave, clave, lista, "Final", 206, 20, 130, 50);
    ConectaRango(lkcmbDesde, lkcmbHasta, t.mensajeRango);

    std::tie(edtFecDesde, edtFecHasta) =
        GrupoDosEdits(this, "grpFecha", "&Fecha ", 124, "edtFecDesde", "Inicial", "edtFecHasta", "Final");
    criterios_.Fechas(edtFecDesde, edtFecHasta);
    std::tie(edtUnidades, edtMonto) = GrupoUmbrales(this, 182, t.clave == ClaveVenta::Vendedor ? kUmbralesSinVendedor : kUmbrales);

    auto* grpDepto = grupo("grpDepto", "&Departamento ", 240);
    lkcmbDepDesde = NuevoLookup(grpDepto, "lkcmbDepDesde", &fuenteDeptos_, "Depto", "Depto;Descripcio", "Inicial",
                                12, 20, 130, 50);
    lkcmbDepHasta = NuevoLookup(grpDepto, "lkcmbDepHasta", &fuenteDeptos_, "Depto", "Depto;Descripcio", "Final",
                                206, 20, 130, 50);
    criterios_.Deptos(lkcmbDepDesde, lkcmbDepHasta);

    int top = 300;
    if (t.clave != ClaveVenta::Tienda) {
        lkcmbTiendas = NuevoLookup(this, "lkcmbTiendas", &fuenteTiendas_, "Tienda", "Tienda;Descripcio", "&Tienda",
                                   12, top, 260, 96);
        top += 30;
    }
    if (t.clave != ClaveVenta::Cajero) {
        lkcmbCajero = NuevoLookup(this, "lkcmbCajero", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", kCajero, 12,
                                  top, 260, 96);
        top += 30;
    }
    if (t.clave != ClaveVenta::Vendedor) {
        lkcmbVendedor = NuevoLookup(this, "lkcmbVendedor", &fuenteUsuarios_, "Usuario", "Usuario;Nombre",
                                    "V&endedor", 12, top, 260, 96);
        top += 30;
    }
    // The key range lists its own kind of user, as the single user lookups do.
    criterios_.Usuarios(t.clave == ClaveVenta::Cajero ? lkcmbDesde : lkcmbCajero,
                        t.clave == ClaveVenta::Vendedor ? lkcmbDesde : lkcmbVendedor, &tblUsuarios);
    if (!porTienda) lkcmbHasta->OnEnter = lkcmbDesde->OnEnter;

    edtLinea2 = vcl::NewControl<velmor::TVlmEdit>(this, "edtLinea2");
    edtLinea2->SetMaxLength(5);
    edtLinea2->SetBounds(128, top, 80, 23);
    auto* lblLinea = vcl::NewControl<vcl::TLabel>(this, "lblLinea2");
    lblLinea->SetCaption("&Línea de producto");
    lblLinea->SetBounds(12, top + 4, 112, 16);
    lblLinea->SetFocusControl(edtLinea2);
    criterios_.Linea(edtLinea2, &tblLineas);
    top += 30;

    edtTitReporte = vcl::NewControl<vcl::TEdit>(this, "edtTitReporte");
    edtTitReporte->SetMaxLength(60);
    edtTitReporte->SetText(t.titulo);
    edtTitReporte->SetBounds(144, top, 268, 23);
    edtTitReporte->SetTabStop(true);
    auto* lblTit = vcl::NewControl<vcl::TLabel>(this, "lblTitulo");
    lblTit->SetCaption("Tít&ulo del reporte");
    lblTit->SetBounds(12, top + 4, 128, 16);
    lblTit->SetFocusControl(edtTitReporte);
    ColocaBotones(top + 36);

    camposDinero = {"lblSubMonto", "lblTotMonto", "lblMonto"};
    camposCantidad = {"lblSubCant", "lblTotCant", "lblCant"};

    OnCreate = [this](vcl::TObject*) {
        for (db::TTable* tb : {&tblProductos, &tblDeptos, &tblUsuarios, &tblLineas, &tblTiendas})
            if (!tb->Active()) tb->Open();
    };
}

void TfrmVentasPorClave::PrepararReporte() {
    dDesde_ = std::floor(edtFecDesde->TextAsDate());
    dHasta_ = std::floor(edtFecHasta->TextAsDate());
    minCantidad_ = Umbral(edtUnidades);
    minMonto_ = Umbral(edtMonto);
    const TextoUmbrales t = TextosDeUmbrales(minCantidad_, minMonto_, rppdlg->Formats);
    subtitulo_.clear();
    if (!t.unidades.empty())
        subtitulo_ = "Ventas mayores a : " + std::string(t.unidades.size() < 14 ? 14 - t.unidades.size() : 0, ' ') +
                     t.unidades + " unidades ";
    if (!t.monto.empty())
        subtitulo_ += (subtitulo_.empty() ? "Ventas mayores a : " : "y a un monto de : ") + t.monto;
}

void TfrmVentasPorClave::AlPedirParametros(report::Dataset&, report::Params& params) {
    params.Set("FecIni", report::Value(report::DateValue{dDesde_}));
    params.Set("FecFin", report::Value(report::DateValue{dHasta_}));
}

// Products, departments, line; the key range; the single values; sales movements only.
std::string TfrmVentasPorClave::Condiciones() {
    std::string c = CondicionesProducto(*this, tblProductos, "Inv");
    const std::string col = Columna(textos_.clave);
    if (!strDesde.empty()) {
        c += FragmentoRango(col, strDesde, strHasta);
    } else if (!strHasta.empty()) {
        c += " And (" + col + " <= " + db::QuoteValue(strHasta) + " Or " + col + " Is Null)";
    } else if (textos_.clave == ClaveVenta::Vendedor) {
        c += " And (Mov.Vendedor Is Not Null)";  // sales without a seller are no seller's
    }
    if (lkcmbTiendas && !lkcmbTiendas->KeyValue().empty()) c += FragmentoTienda("Mov.Tienda", lkcmbTiendas->KeyValue());
    if (lkcmbCajero && !lkcmbCajero->KeyValue().empty()) c += FragmentoUsuario("Mov.Usuario", lkcmbCajero->KeyValue());
    if (lkcmbVendedor && !lkcmbVendedor->KeyValue().empty())
        c += FragmentoUsuario("Mov.Vendedor", lkcmbVendedor->KeyValue());
    c += " And (Mov.TipoMov = " + std::to_string(Configuracion().TipoMovVentas) + ")";
    return c;
}

void TfrmVentasPorClave::AlAbrirDataset(report::Dataset& ds) {
    if (!report::SameName(ds.Name(), "Query1")) return;
    if (ds.SQL.size() < 4) throw std::runtime_error("Query1: la consulta no admite las condiciones");
    ds.SQL.insert(ds.SQL.begin() + 3, Condiciones());
    // The thresholds apply to each key's line of a product, before the closing order.
    ds.SQL.insert(ds.SQL.end() - 1, HavingUmbrales("Mov", minCantidad_, minMonto_));
}

// The key range: both bounds; one key alone, in the heading only (the lines and the column
// caption leave it out, as the summaries do); only a final key; or every key.
void TfrmVentasPorClave::EncabezadoRangoClave(report::Report& r) {
    const EncabezadoClave& k = kEncabezados[static_cast<int>(textos_.clave)];
    if (!strDesde.empty() && strDesde != strHasta) {
        r.SetCaption(k.desde, strDesde);
        r.SetCaption(k.hasta, strHasta);
        return;
    }
    for (const char* l : {k.eHasta, k.desde, k.hasta}) r.SetCaption(l, "");
    if (strDesde.empty() && !strHasta.empty()) {
        r.SetCaption(k.eDesde, kHasta);
        r.SetCaption(k.desde, strHasta);
    } else if (strDesde.empty()) {
        r.SetCaption(k.eDesde, k.todos);
    } else {
        r.SetCaption(k.eDesde, strDesde);
        r.SetCaption(k.columna, "");
        if (auto* campo = r.Find<report::DataField>(k.campo)) campo->SetField("", "");
    }
}

void TfrmVentasPorClave::AlCargarReporte(report::Report& r) {
    r.SetCaption("lblTitulo", subtitulo_);
    r.SetCaption("lblTitulo2", subtitulo_);
    EncabezadoProducto(r, *this);
    const auto& formatos = rppdlg->Formats;
    r.SetCaption("lblFecDesde", text::FormatDateTime(kFormatoRango, dDesde_, formatos));
    r.SetCaption("lblFecHasta", text::FormatDateTime(kFormatoRango, dHasta_, formatos));
    EncabezadoRangoClave(r);
    EncabezadoUnicos(r, lkcmbTiendas, lkcmbCajero, lkcmbVendedor, tblTiendas, tblUsuarios);
}

}  // namespace reportes
