// The shared criteria controls: their Exit handlers, defaults and SQL fragments.
#include "reports/framework/criteria.h"

#include "host/tolmabase/consultas.h"
#include "platform/2_db/quote.h"
#include "platform/1_text/format.h"
#include "platform/1_text/trim.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/dialogs.h"
#include "reports/framework/date_pick.h"
#include "reports/framework/line_pattern.h"
#include "reports/framework/sql_criteria.h"
#include "reports/framework/store_picker.h"

namespace reportes {
namespace {

constexpr const char* kAdvertencia = "Advertencia";
constexpr const char* kDeptos = "La clave del departamento inicial no debe ser mayor a la final";
constexpr const char* kProductos = "La clave del producto inicial no debe ser mayor a la final";
constexpr const char* kLineaNoExiste = "La clave no existe en el catálogo de Líneas. Favor de verificarla";
constexpr const char* kPoliticas = "Políticas";
constexpr const char* kFechas = "La fecha inicial no debe ser mayor que la fecha final";
constexpr const char* kLineaInicial = "?????";
constexpr const char* kConsultaInventario = "F2 Consultar inventario";
constexpr const char* kConsultaLineas = "F2 Consultar lineas";

void Informa(const char* texto) {
    vcl::MessageBox(texto, kAdvertencia, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

// The stock table with its store filter off for one look-up, then as it was.
bool EnExistencias(db::TTable& existencias, const std::string& tienda, const std::string& producto) {
    const bool filtrada = existencias.Filtered();
    existencias.SetFiltered(false);
    // Both keys are matched because the store filter is off for this search. The table's cursor
    // stays wherever Locate left it.
    const bool hay = existencias.Locate("Tienda;Producto", {db::Value(tienda), db::Value(producto)});
    existencias.SetFiltered(filtrada);
    return hay;
}

}  // namespace

namespace {
// The dialogs' " And ..." form of the typed conditions: one rule for quoting and ranges.
std::string Y(std::string condicion) { return condicion.empty() ? condicion : " And " + condicion; }
}  // namespace

std::string FragmentoTienda(std::string_view campo, std::string_view tienda) {
    return Y(CondicionIgual(campo, tienda));
}

std::string FragmentoRango(std::string_view campo, std::string_view ini, std::string_view fin) {
    return Y(CondicionRango(campo, RangoClaves{std::string(ini), std::string(fin)}));
}

std::string FragmentoLinea(std::string_view campo, std::string_view lineaTecleada) {
    return Y(CondicionLinea(campo, lineaTecleada));
}

std::string FragmentoUsuario(std::string_view campo, std::string_view codigo) {
    return Y(CondicionIgual(campo, codigo));
}

// The selector's callback captures this, so the Criterios must outlive the selector. The combo and
// the store dataset are kept for CambiaTienda and for the product look-up button.
void Criterios::Tienda(SelectorTienda& selector, db::TTable* existencias) {
    tienda_ = selector.combo;
    tiendas_ = &selector.tiendas;
    existencias_ = existencias;
    selector.AlCambiar = [this](const std::string& codigo) { CambiaTienda(codigo); };
}

void Criterios::CambiaTienda(const std::string& codigo) {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    if (existencias_) {
        // The stock table is opened on first use, so the filter can be set even when the dialog
        // has not opened it yet.
        if (!existencias_->Active()) existencias_->Open();
        // The code is quoted for the filter expression, e.g. "01" gives "Tienda = '01'".
        existencias_->SetFilter("Tienda = " + db::QuoteFilterValue(codigo));
        existencias_->SetFiltered(true);
    }
    dlg_.strTienda = codigo;
    // The combo is written only when it shows another store, so a change that came from the combo
    // is not written back to it.
    if (tienda_ && tienda_->KeyValue() != codigo) tienda_->SetKeyValue(codigo);
    if (tiendas_) TomaTienda(dlg_, *tiendas_, codigo);
    bool hay = true;
    if (existencias_) {
        // An empty filtered set means the store has no stock: the product edits and both buttons
        // are disabled. Without a stock table, hay stays true and all of them are enabled.
        existencias_->First();
        hay = !existencias_->Eof();
    }
    // Null controls are skipped, because a dialog may not have product edits or one of the
    // buttons.
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(prodIni_), static_cast<vcl::TControl*>(prodFin_),
                             static_cast<vcl::TControl*>(dlg_.btnPreview),
                             static_cast<vcl::TControl*>(dlg_.btnImprimir)})
        if (c) c->SetEnabled(hay);
    vcl::Screen->SetCursor(vcl::crDefault);
}

void Criterios::Deptos(vcl::TDBLookupComboBox* desde, vcl::TDBLookupComboBox* hasta) {
    deptoDesde_ = desde;
    deptoHasta_ = hasta;
    // Both combos share one handler, and RangoExit is given the sender so it knows which end was
    // left.
    for (auto* c : {desde, hasta}) c->OnExit = [this](vcl::TObject* s) { DeptosExit(s); };
}

void Criterios::DeptosExit(vcl::TObject* sender) {
    dlg_.RangoExit(sender, deptoDesde_, deptoHasta_, kDeptos, dlg_.strDeptoIni, dlg_.strDeptoFin);
}

void Criterios::Productos(velmor::TVlmEdit* ini, velmor::TVlmEdit* fin) {
    prodIni_ = ini;
    prodFin_ = fin;
    for (auto* e : {ini, fin}) {
        e->OnExit = [this](vcl::TObject* s) { ProductosExit(s); };
        // The product lookup lists the stock of the store shown in the store lookup.
        e->SetBoton1Visible(true);
        e->SetBoton1Hint(kConsultaInventario);
        // Each button captures its own edit. The store is read at click time: from the combo when
        // there is one, otherwise from strTienda.
        e->OnBoton1Click = [this, e](vcl::TObject*) {
            tolmabase::HelpInve(e, tienda_ ? tienda_->KeyValue() : dlg_.strTienda);
        };
    }
}

void Criterios::ProductosExit(vcl::TObject* sender) {
    auto* edit = static_cast<velmor::TVlmEdit*>(sender);
    // When the dialog says it is being left without validation, none of the checks below run.
    if (dlg_.SaliendoSinValidar(true)) return;
    // A product without stock in the store cannot be entered: the focus stays, no message.
    if (!edit->Text().empty() && existencias_ &&
        !EnExistencias(*existencias_, dlg_.strTienda, edit->Text())) {
        edit->SetFocus();
        return;
    }
    // The catalogue check comes after the stock check. A code missing from either keeps the focus
    // without a message.
    if (!edit->Text().empty() && catalogo_) {
        if (!catalogo_->Active()) catalogo_->Open();
        if (!catalogo_->Locate("Producto", {db::Value(edit->Text())})) {
            edit->SetFocus();
            return;
        }
    }
    const std::string ini = prodIni_->Text();
    const std::string fin = prodFin_->Text();
    // Codes compare as strings, so "9" > "10". If ini is "0100" and fin "0050", leaving ini copies
    // "0100" into fin and returns the focus to ini. Leaving fin while it is empty shows no
    // message.
    if (ini > fin) {
        if (edit == prodIni_) {
            prodFin_->SetText(ini);
            prodIni_->SetFocus();
        } else if (!fin.empty()) {
            Informa(kProductos);
            prodFin_->SetFocus();
        }
    }
    dlg_.strProdIni = prodIni_->Text();
    dlg_.strProdFin = prodFin_->Text();
    // An empty end takes the last product of the store's stock in the table's current order. It is
    // stored in strProdFin but not shown in the edit.
    if (dlg_.strProdFin.empty() && existencias_) {
        existencias_->Last();
        if (!existencias_->IsEmpty()) dlg_.strProdFin = existencias_->FieldByName("Producto").AsString();
    }
}

void Criterios::Linea(velmor::TVlmEdit* edit, db::TTable* lineas) {
    linea_ = edit;
    lineas_ = lineas;
    edit->SetText(kLineaInicial);
    edit->OnExit = [this](vcl::TObject* s) { LineaExit(s); };
    edit->SetBoton1Visible(true);
    edit->SetBoton1Hint(kConsultaLineas);
    edit->OnBoton1Click = [this](vcl::TObject*) {
        if (!lineas_) return;
        if (!lineas_->Active()) lineas_->Open();
        // Refresh rereads the table, so the look-up lists lines added since the table was opened.
        lineas_->Refresh();
        tolmabase::Consultas(&dlg_, *lineas_, linea_, {"CLV_LIN", "DESC_LIN"}, {"Clave", "Descripción"},
                             "Consulta de líneas", "", "Clv_Lin", &dlg_.strLinea);
    };
}

void Criterios::LineaExit(vcl::TObject*) {
    if (dlg_.SaliendoSinValidar(true)) return;
    const std::string texto = linea_->Text();
    // Blank text leaves strLinea, strLineaTexto and strDescLinea as they were.
    if (text::Trim(texto).empty()) return;  // an earlier line stays
    dlg_.strLinea = texto;
    dlg_.strLineaTexto = texto;
    // A pattern is not looked up in the catalogue, so it has no description.
    if (LineaIsPattern(texto)) {
        dlg_.strDescLinea.clear();
        return;
    }
    if (lineas_ && !lineas_->Active()) lineas_->Open();
    // With no lines table, any text that is not a pattern ends in the error message.
    if (lineas_ && lineas_->Locate("Clv_Lin", {db::Value(texto)})) {
        dlg_.strDescLinea = lineas_->FieldByName("Desc_Lin").AsString();
        return;
    }
    // strLinea already holds the unknown code while the focus returns to the edit.
    vcl::MessageBox(kLineaNoExiste, kPoliticas, vcl::MB_OK | vcl::MB_ICONERROR);
    linea_->SetFocus();
}

void Criterios::Fechas(velmor::TVlmEdit* desde, velmor::TVlmEdit* hasta) {
    fecDesde_ = desde;
    fecHasta_ = hasta;
    for (auto* e : {desde, hasta}) {
        // The edit is made a date edit before SetDate puts today's date in it.
        e->SetTipoDeDato(velmor::tyFecha);
        e->SetDate(text::Today());
        e->OnExit = [this](vcl::TObject* s) { FechasExit(s); };
        ConSelectorFecha(e);
    }
}

void Criterios::FechasExit(vcl::TObject* sender) {
    auto* edit = static_cast<velmor::TVlmEdit*>(sender);
    if (dlg_.SaliendoSinValidar(true)) return;
    // Both edits are parsed on either exit, because the check is on the pair.
    text::TDateTime desde = 0, hasta = 0;
    try {
        desde = fecDesde_->TextAsDate();
        hasta = fecHasta_->TextAsDate();
    } catch (const text::ConvertError& e) {
        // A date that does not exist is refused where it was typed, in the user's words.
        vcl::MessageBox(e.what(), kAdvertencia, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        edit->SetFocus();
        return;
    }
    // Equal dates pass; only a start after the end is refused.
    if (desde > hasta) {
        Informa(kFechas);
        edit->SetFocus();
    }
}

void Criterios::Usuarios(vcl::TDBLookupComboBox* cajero, vcl::TDBLookupComboBox* vendedor,
                         db::TTable* usuarios) {
    // Each handler switches the filter off, sets its own expression, switches it on and refreshes,
    // so the table lists only that combo's kind of user. The filter of the combo entered last
    // stays on the shared table after it is left.
    auto lista = [usuarios](const char* filtro) {
        return [usuarios, filtro](vcl::TObject*) {
            usuarios->SetFiltered(false);
            usuarios->SetFilter(filtro);
            usuarios->SetFiltered(true);
            usuarios->Refresh();
        };
    };
    // A missing combo gets no handler. usuarios is used without a check, so it must not be null
    // when either combo is given.
    if (cajero) cajero->OnEnter = lista(kFiltroCajeros);
    if (vendedor) vendedor->OnEnter = lista(kFiltroVendedores);
}

}  // namespace reportes
