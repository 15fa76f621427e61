// The product criteria, thresholds and their heading shared by the sales analyses.
#include "reports/sales/product_criteria.h"

#include <algorithm>

#include "platform/2_db/quote.h"
#include "platform/1_text/format.h"
#include "platform/1_text/money.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/dialogs.h"
#include "reports/framework/config.h"
#include "reports/framework/criteria.h"
#include "reports/framework/sql_criteria.h"

namespace reportes {
namespace {

constexpr const char* kNegativos = "los valores no deben ser negativos";
constexpr const char* kAdvertencia = "Advertencia";
constexpr const char* kPrimerDepto = "01";

}  // namespace

// Returns the amount before taxes: the accumulated amount minus the four tax columns. For example,
// "Mov" gives Mov.MontoAcum-Mov.MontoImp1-Mov.MontoImp2-Mov.MontoImp3-Mov.MontoImp4.
// HavingUmbrales uses the same expression, so a threshold tests the value the line shows.
std::string MontoNeto(const std::string& mov) {
    return mov + ".MontoAcum-" + mov + ".MontoImp1-" + mov + ".MontoImp2-" + mov + ".MontoImp3-" + mov + ".MontoImp4";
}

// Builds the " And ..." fragments that are appended to a Where clause: product range, department
// range, then line. When only an end bound is given, it writes the start bound back into dlg, so
// any later reader of dlg sees the filled-in value.
std::string CondicionesProducto(TfrmReporte& dlg, db::TTable& productos, const std::string& inv) {
    std::string c;
    if (!dlg.strProdIni.empty()) {
        c += FragmentoRango(inv + ".Producto", dlg.strProdIni, dlg.strProdFin);
    } else if (!dlg.strProdFin.empty()) {
        if (!productos.Active()) productos.Open();
        productos.First();
        if (!productos.Eof()) dlg.strProdIni = productos.FieldByName("Producto").AsString();
        c += " And (" + inv + ".Producto Between " + db::QuoteValue(dlg.strProdIni) + " And " +
             db::QuoteValue(dlg.strProdFin) + " Or " + inv + ".Producto Is Null)";
    }
    if (!dlg.strDeptoIni.empty()) {
        c += FragmentoRango(inv + ".Depto", dlg.strDeptoIni, dlg.strDeptoFin);
    } else if (!dlg.strDeptoFin.empty()) {
        // With only a final department, the range always starts at the fixed key kPrimerDepto.
        // Null departments are kept, as with products.
        dlg.strDeptoIni = kPrimerDepto;
        c += " And (" + inv + ".Depto Between " + db::QuoteValue(dlg.strDeptoIni) + " And " +
             db::QuoteValue(dlg.strDeptoFin) + " Or " + inv + ".Depto Is Null)";
    }
    c += FragmentoLinea(inv + ".Linea", dlg.strLinea);
    return c;
}

// Text that does not convert, and any negative value, both yield 0. For example, "-5" becomes 0.
// UmbralExit only warns and never changes the text, so the clamp is applied here.
double Umbral(velmor::TVlmEdit* edit) {
    try {
        return std::max(0.0, edit->GetTextAsFloat());
    } catch (const text::ConvertError&) {
        return 0.0;
    }
}

// Runs on leaving a threshold edit, unless SaliendoSinValidar(true) says to skip checks. Text that
// is not a number, or a value below zero, gets a warning and focus goes back to the edit. The text
// itself is left as it is.
void UmbralExit(TfrmReporte& dlg, vcl::TObject* sender) {
    if (dlg.SaliendoSinValidar(true)) return;
    auto* edit = static_cast<velmor::TVlmEdit*>(sender);
    double v = 0;
    try {
        v = edit->GetTextAsFloat();
    } catch (const text::ConvertError& e) {
        vcl::MessageBox(e.what(), kAdvertencia, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        edit->SetFocus();
        return;
    }
    if (v < 0) {
        vcl::MessageBox(kNegativos, kAdvertencia, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        edit->SetFocus();
    }
}

// Both comparisons are strict and always present. With both thresholds at 0, groups whose summed
// quantity or net amount is zero or less are still dropped.
std::string HavingUmbrales(const std::string& mov, double cantidad, double monto) {
    return "Having Sum(" + mov + ".Cantidad) > " + NumeroSql(cantidad) + " And Sum(" + MontoNeto(mov) + ") > " +
           NumeroSql(monto);
}

// Only names the table and points it at kAlias. The table is not opened here; callers open it
// later.
void TablaDelAlias(db::TTable& tabla, const char* componente, const char* archivo) {
    tabla.Name = componente;
    tabla.DatabaseName = kAlias;
    tabla.TableName = archivo;
}

// Builds a 400-wide group box holding two labeled edits side by side. Labels sit at left 12 and
// 206, and edits at 64 and 258, each 130 wide. Each label is named "lbl" plus its edit's name and
// focuses that edit, so its Alt letter jumps to the edit.
DosEdits GrupoDosEdits(TfrmReporte* form, const char* grupo, const char* caption, int top, const char* nombreIni,
                       const char* etiquetaIni, const char* nombreFin, const char* etiquetaFin) {
    auto* g = vcl::NewControl<vcl::TGroupBox>(form, grupo);
    g->SetCaption(caption);
    g->SetBounds(12, top, 400, 54);
    DosEdits par{vcl::NewControl<velmor::TVlmEdit>(g, nombreIni), vcl::NewControl<velmor::TVlmEdit>(g, nombreFin)};
    int left = 12;
    for (auto [e, etiqueta] : {std::pair{par.first, etiquetaIni}, std::pair{par.second, etiquetaFin}}) {
        auto* lbl = vcl::NewControl<vcl::TLabel>(g, std::string("lbl") + e->Name());
        lbl->SetCaption(etiqueta);
        lbl->SetBounds(left, 24, 50, 16);
        lbl->SetFocusControl(e);
        e->SetBounds(left + 52, 20, 130, 23);
        e->SetTabStop(true);
        left += 194;
    }
    return par;
}

// Sets both edits to numeric. The quantity uses the configured quantity decimals and the amount
// uses currency decimals. Both start showing zero. The exit handler captures form, and form owns
// the group holding the edits.
DosEdits GrupoUmbrales(TfrmReporte* form, int top, const TextosUmbrales& textos) {
    const DosEdits par =
        GrupoDosEdits(form, "grpVentas", textos.grupo, top, "edtUnidades", textos.unidades, "edtMonto", textos.monto);
    for (auto* e : {par.first, par.second}) {
        e->SetTipoDeDato(velmor::tyNumero);
        e->SetDecimals(e == par.first ? Configuracion().DecCantidad : text::DefaultFormatSettings().CurrencyDecimals);
        e->SetMaxLength(12);
        e->OnExit = [form](vcl::TObject* s) { UmbralExit(*form, s); };
    }
    const auto& f = text::DefaultFormatSettings();
    par.first->SetText(text::FormatFloat(text::QuantityMask(Configuracion().DecCantidad), 0, f));
    par.second->SetText(text::FormatMoney(0, f));
    return par;
}

// Only positive values get text. A zero threshold leaves its field empty, so callers can omit that
// phrase.
TextoUmbrales TextosDeUmbrales(double unidades, double monto, const text::FormatSettings& f) {
    TextoUmbrales t;
    if (unidades > 0) t.unidades = text::FormatFloat(text::QuantityMask(Configuracion().DecCantidad), unidades, f);
    if (monto > 0) t.monto = text::FormatMoney(monto, f);
    return t;
}

void EncabezadoProducto(report::Report& r, const TfrmReporte& dlg) {
    if (!dlg.strProdIni.empty() || !dlg.strProdFin.empty()) {
        r.SetCaption("lblProDesde", dlg.strProdIni);
        r.SetCaption("lblProHasta", dlg.strProdFin);
    } else {
        r.SetCaption("lblEDesdeP", "Todos");
        for (const char* l : {"lblEHastaP", "lblProDesde", "lblProHasta"}) r.SetCaption(l, "");
    }
    if (!dlg.strDeptoIni.empty() || !dlg.strDeptoFin.empty()) {
        r.SetCaption("lblDepDesde", dlg.strDeptoIni);
        r.SetCaption("lblDepHasta", dlg.strDeptoFin);
    } else {
        r.SetCaption("lblEDesdeD", "Todos");
        for (const char* l : {"lblEHastaD", "lblDepDesde", "lblDepHasta"}) r.SetCaption(l, "");
    }
    if (!dlg.strLinea.empty()) {
        r.SetCaption("lblClaveLin", dlg.strLineaTexto);
        r.SetCaption("lblLinea", dlg.strDescLinea);
    } else {
        r.SetCaption("lblClaveLin", "Todas");
        r.SetCaption("lblLinea", "");
    }
}

// An empty key returns empty without opening the table. The filter is lifted during Locate so a
// filtered-out row is still found, then restored. The table's current record may still move. A
// missing key yields an empty name.
std::string NombreEnCatalogo(db::TTable& tabla, const char* campoClave, const char* campoNombre,
                             const std::string& clave) {
    if (clave.empty()) return {};
    if (!tabla.Active()) tabla.Open();
    const bool filtrada = tabla.Filtered();
    tabla.SetFiltered(false);
    std::string nombre;
    if (tabla.Locate(campoClave, {db::Value(clave)})) nombre = tabla.FieldByName(campoNombre).AsString();
    tabla.SetFiltered(filtrada);
    return nombre;
}

void EncabezadoUnicos(report::Report& r, vcl::TDBLookupComboBox* tienda, vcl::TDBLookupComboBox* cajero,
                      vcl::TDBLookupComboBox* vendedor, db::TTable& tiendas, db::TTable& usuarios,
                      const char* lblClaveTienda) {
    auto uno = [&](vcl::TDBLookupComboBox* combo, const char* claveLbl, const char* nombreLbl, bool esTienda) {
        if (!combo) return;
        const std::string clave = combo->KeyValue();
        r.SetCaption(claveLbl, clave.empty() ? (esTienda ? "Todas" : "Todos") : clave);
        r.SetCaption(nombreLbl, esTienda ? NombreEnCatalogo(tiendas, "Tienda", "Descripcio", clave)
                                         : NombreEnCatalogo(usuarios, "Usuario", "Nombre", clave));
    };
    uno(tienda, lblClaveTienda, "lblTienda", true);
    uno(cajero, "lblClaveCaj", "lblCajero", false);
    uno(vendedor, "lblClaveVen", "lblVendedor", false);
}

}  // namespace reportes
