// The shared product criteria of the inventory reports: their controls, defaults and SQL text.
#include "reports/inventory/product_criteria.h"

#include <algorithm>
#include <stdexcept>

#include "host/tolmabase/tolmabase.h"
#include "platform/2_db/quote.h"
#include "platform/1_text/money.h"
#include "platform/1_text/format.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/2_vcl/panels.h"
#include "reports/framework/config.h"

namespace reportes {
namespace {

constexpr const char* kLineaInicial = "?????";
constexpr const char* kHintProdIni = "Clave del producto inicial";
constexpr const char* kHintProdFin = "Clave del producto final";
constexpr const char* kGrupoFecha = "Fecha ";
constexpr const char* kFecDesde = "&Desde";
constexpr const char* kFecHasta = "&Hasta";
constexpr const char* kAdvertencia = "Advertencia";
constexpr const char* kCriterioNoNumero = "El criterio de existencias debe ser un número: ";
constexpr const char* kOperadorNoValido = "Operador de comparación no válido: ";

vcl::TLabel* Etiqueta(vcl::TWinControl* parent, const std::string& name, const char* caption,
                      vcl::TWinControl* control, int left, int top, int width) {
    auto* l = vcl::NewControl<vcl::TLabel>(parent, name);
    l->SetCaption(caption);
    l->SetBounds(left, top + 4, width, 16);
    l->SetFocusControl(control);
    return l;
}

velmor::TVlmEdit* EditProducto(vcl::TWinControl* parent, const char* name, const char* hint) {
    auto* e = vcl::NewControl<velmor::TVlmEdit>(parent, name);
    e->SetMaxLength(20);
    e->SetHint(hint);
    e->SetShowHint(true);
    e->SetTabStop(true);
    return e;
}

}  // namespace

// Item 0 adds no condition and item 2 adds a fixed text. Any other item, including -1 when nothing
// is chosen, is checked and reads the operator and the number. For example, item 1 with ">=",
// "1,000" and "Existencia" gives " And Existencia >=" followed by NumeroSql's text for 1000.
std::string LineaExistencia(int item, std::string_view operador, std::string numero,
                            std::string_view campo) {
    if (item == 0) return {};
    if (item == 2) return " And " + std::string(campo) + " <= 0";
    // The operator is checked before the number, so a text with both wrong reports the operator.
    // It must equal one of kOperadores exactly, the same list the combo offers.
    if (std::find(std::begin(kOperadores), std::end(kOperadores), operador) == std::end(kOperadores))
        throw std::invalid_argument(kOperadorNoValido + std::string(operador));
    // As the regional settings write a quantity: "1,000" or "2.5" in Mexico, "2,5" in Spain.
    const auto valor = text::TryParseAmount(numero);
    // The message ends with the text as typed, so the warning shows what was rejected.
    if (!valor) throw std::invalid_argument(kCriterioNoNumero + numero);
    return " And " + std::string(campo) + " " + std::string(operador) + NumeroSql(*valor);
}

// Members are built in declaration order, so the store picker exists first and fuenteDeptos_ binds
// to an already built tblDeptos. Layout sketch: with top 10 and no departments, the product group
// sits at 44, the line at 108, the title at 140 and Bottom() is 172. A department group moves the
// line to 174 and Bottom() to 238.
CriteriosProducto::CriteriosProducto(TfrmReporte& dlg, const EtiquetasProducto& e, int top)
    : tienda(dlg, &dlg, e.tienda, 12, top, 260, 150), criterios(dlg), dlg_(dlg), fuenteDeptos_(tblDeptos) {
    // The tables are only named here. Abre opens Lineas and Deptos, and PrimerProducto opens Exist
    // when it is not already active.
    for (auto [tabla, nombre] : {std::pair{&tblExiste, "Exist"}, {&tblLineas, "Lineas"}, {&tblDeptos, "Deptos"}}) {
        tabla->DatabaseName = kAlias;
        tabla->TableName = nombre;
    }
    int y = top + 34;
    auto* gbProducto = vcl::NewControl<vcl::TGroupBox>(&dlg, "gbProducto");
    gbProducto->SetCaption(e.grupoProducto);
    gbProducto->SetBounds(12, y, 420, 56);
    edtProdIni = EditProducto(gbProducto, "edtProdIni", kHintProdIni);
    edtProdIni->SetBounds(70, 22, 130, 23);
    Etiqueta(gbProducto, "lblProdIni", e.prodIni, edtProdIni, 10, 22, 58);
    edtProdFin = EditProducto(gbProducto, "edtProdFin", kHintProdFin);
    edtProdFin->SetBounds(270, 22, 130, 23);
    Etiqueta(gbProducto, "lblProdFin", e.prodFin, edtProdFin, 214, 22, 54);

    y += 64;
    // Without a department caption the lookups stay nullptr. Later code tests lkcmbDepDesde before
    // using either lookup.
    if (e.grupoDepto) {
        auto* gbDepto = vcl::NewControl<vcl::TGroupBox>(&dlg, "gbDepto");
        gbDepto->SetCaption(e.grupoDepto);
        gbDepto->SetBounds(12, y, 420, 56);
        lkcmbDepDesde = dlg.NuevoLookup(gbDepto, "lkcmbDepDesde", &fuenteDeptos_, "Depto", "Depto;Descripcio",
                                        e.deptoIni, 10, 22, 130, 60);
        lkcmbDepHasta = dlg.NuevoLookup(gbDepto, "lkcmbDepHasta", &fuenteDeptos_, "Depto", "Depto;Descripcio",
                                        e.deptoFin, 214, 22, 130, 56);
        y += 66;
    }
    edtLinea2 = vcl::NewControl<velmor::TVlmEdit>(&dlg, "edtLinea2");
    edtLinea2->SetMaxLength(5);
    edtLinea2->SetTabStop(true);
    edtLinea2->SetBounds(162, y, 80, 23);
    Etiqueta(&dlg, "lblLinea2", e.linea, edtLinea2, 12, y, 146);

    y += 32;
    edtTitReporte = vcl::NewControl<vcl::TEdit>(&dlg, "edtTitReporte");
    edtTitReporte->SetMaxLength(60);
    edtTitReporte->SetText(e.tituloInicial);
    edtTitReporte->SetTabStop(true);
    edtTitReporte->SetBounds(162, y, 270, 23);
    Etiqueta(&dlg, "lblTitReporte", e.titulo, edtTitReporte, 12, y, 146);
    bottom_ = y + 32;

    // The checks are wired only after every control exists. Departments join only when their
    // lookups were built.
    criterios.Tienda(tienda, &tblExiste);
    criterios.Productos(edtProdIni, edtProdFin);
    if (lkcmbDepDesde) criterios.Deptos(lkcmbDepDesde, lkcmbDepHasta);
    criterios.Linea(edtLinea2, &tblLineas);
}

// Each label is named after its edit minus the "edt" prefix, so "edtFecDesde" gets "lblFecDesde".
// The edit sits 60 pixels right of its caption.
void CriteriosProducto::GrupoFechas(int top) {
    auto* gbFecha = vcl::NewControl<vcl::TGroupBox>(&dlg_, "gbFecha");
    gbFecha->SetCaption(kGrupoFecha);
    gbFecha->SetBounds(12, top, 420, 56);
    auto fecha = [&](const char* name, const char* caption, int left) {
        auto* e = vcl::NewControl<velmor::TVlmEdit>(gbFecha, name);
        e->SetTabStop(true);
        e->SetBounds(left + 60, 22, 120, 23);
        Etiqueta(gbFecha, std::string("lbl") + (name + 3), caption, e, left, 22, 56);
        return e;
    };
    edtFecDesde = fecha("edtFecDesde", kFecDesde, 10);
    edtFecHasta = fecha("edtFecHasta", kFecHasta, 214);
    criterios.Fechas(edtFecDesde, edtFecHasta);
}

// The hourglass covers the store and table opening. Tables already active are left open, so a
// second call does not reopen them.
void CriteriosProducto::Abre() {
    vcl::Screen->SetCursor(vcl::crHourGlass);
    tienda.Abre();
    for (auto* t : {&tblLineas, &tblDeptos})
        if (!t->Active()) t->Open();
    criterios.CambiaTienda(Configuracion().TiendaActual);
    // CambiaTienda made the configuration's store the dialog's; FormActivate decides which
    // store the dialog starts with.
    dlg_.strTienda.clear();
    // Every bound is emptied so a new run starts with no product, department or line chosen.
    dlg_.strLinea.clear();
    dlg_.strLineaTexto.clear();
    dlg_.strDescLinea.clear();
    edtLinea2->SetText(kLineaInicial);
    dlg_.strDeptoIni.clear();
    dlg_.strDeptoFin.clear();
    dlg_.strProdIni.clear();
    dlg_.strProdFin.clear();
    vcl::Screen->SetCursor(vcl::crDefault);
}

// A store in strTienda that the picker can show wins. Otherwise the first store is shown and
// strTienda is emptied. With no stores at all it returns with strTienda untouched.
void CriteriosProducto::Activa(bool conDireccion) {
    if (!dlg_.strTienda.empty() && tienda.Muestra(dlg_.strTienda)) {
        criterios.CambiaTienda(dlg_.strTienda);
        return;
    }
    tienda.tiendas.First();
    if (tienda.tiendas.Eof()) return;
    tienda.Muestra(tienda.tiendas.FieldByName("Tienda").AsString());
    if (!conDireccion) dlg_.strDirTienda.clear();
    dlg_.strTienda.clear();
}

// Only the lower bounds are read back, because Condiciones overwrites them with filled-in values.
// The upper bounds keep what the checks set.
void CriteriosProducto::AlPulsar() {
    if (dlg_.strTienda.empty()) dlg_.strTienda = tienda.combo->KeyValue();
    dlg_.strProdIni = edtProdIni->Text();
    if (lkcmbDepDesde) dlg_.strDeptoIni = lkcmbDepDesde->KeyValue();
}

// A lower bound is completed only when either end of its range was given. Products fall back to
// PrimerProducto and departments to "01". The completed lower bounds are written back to the
// dialog for the heading.
std::string CriteriosProducto::Condiciones(std::string_view tabla) {
    const std::string t(tabla);
    CriteriosElegidos elegidos;
    if (!dlg_.strProdIni.empty() || !dlg_.strProdFin.empty())
        elegidos.productos = CompletaInicial({dlg_.strProdIni, dlg_.strProdFin}, PrimerProducto());
    if (!dlg_.strDeptoIni.empty() || !dlg_.strDeptoFin.empty())
        elegidos.deptos = CompletaInicial({dlg_.strDeptoIni, dlg_.strDeptoFin}, "01");
    elegidos.linea = dlg_.strLinea;
    dlg_.strProdIni = elegidos.productos.ini;
    dlg_.strDeptoIni = elegidos.deptos.ini;
    ColumnasCriterio columnas;
    // With tabla "Inv." the columns become "Inv.Producto", "Inv.Depto" and "Inv.Linea"; with ""
    // they are unqualified.
    columnas.producto = t + "Producto";
    columnas.depto = t + "Depto";
    columnas.linea = t + "Linea";
    return YAdemas(reportes::Condiciones(elegidos, columnas));
}

// The table's first row in its own order gives the answer. An empty table gives an empty string.
std::string CriteriosProducto::PrimerProducto() {
    if (!tblExiste.Active()) tblExiste.Open();
    tblExiste.First();
    return tblExiste.Eof() ? std::string() : tblExiste.FieldByName("Producto").AsString();
}

std::string CriteriosProducto::DescripcionDepto(const std::string& depto) {
    if (!tblDeptos.Active()) tblDeptos.Open();
    // An empty key is not looked up. A found row leaves the table's cursor on it.
    if (depto.empty() || !tblDeptos.Locate("Depto", {db::Value(depto)})) return {};
    return tblDeptos.FieldByName("Descripcio").AsString();
}

// The radio group's items come from the caller. The operator combo and the number edit sit 68
// pixels below its top, and Bottom() is top + 100.
CondicionExistencia::CondicionExistencia(TfrmReporte& dlg, const char* const (&items)[3], int top,
                                         int decimales) {
    rdgpCriterio = vcl::NewControl<vcl::TRadioGroup>(&dlg, "rdgpCriterio");
    rdgpCriterio->SetColumns(2);
    rdgpCriterio->SetTabStop(true);
    rdgpCriterio->SetBounds(12, top, 420, 60);
    for (const char* c : items) rdgpCriterio->Items().Add(c);
    // The handler holds this, so the object must live as long as the radio group can be clicked.
    rdgpCriterio->OnClick = [this](vcl::TObject* s) { rdgpCriterioClick(s); };
    cmbCriterio = vcl::NewControl<vcl::TComboBox>(&dlg, "cmbCriterio");
    cmbCriterio->SetStyle(vcl::csDropDownList);
    for (const char* o : kOperadores) cmbCriterio->Items().Add(o);
    cmbCriterio->SetBounds(12, top + 68, 60, 23);
    cmbCriterio->SetTabStop(true);
    edtCriterio = vcl::NewControl<velmor::TVlmEdit>(&dlg, "edtCriterio");
    edtCriterio->SetTipoDeDato(velmor::tyNumero);
    edtCriterio->SetMaxLength(20);
    edtCriterio->SetText("0");
    edtCriterio->SetDecimals(decimales);
    edtCriterio->SetBounds(80, top + 68, 120, 23);
    edtCriterio->SetTabStop(true);
    // Called once directly so the operator and number start disabled unless item 1 is already
    // selected.
    rdgpCriterioClick(nullptr);
    bottom_ = top + 100;
}

void CondicionExistencia::rdgpCriterioClick(vcl::TObject*) {
    // Only the typed-criterion item enables the operator and the number.
    const bool criterio = rdgpCriterio->ItemIndex() == 1;
    cmbCriterio->SetEnabled(criterio);
    edtCriterio->SetEnabled(criterio);
}

std::string CondicionExistencia::Linea(std::string_view campo) const {
    return LineaExistencia(rdgpCriterio->ItemIndex(), cmbCriterio->Text(), edtCriterio->Text(), campo);
}

// The line is built on a placeholder field and discarded; only whether LineaExistencia throws
// matters.
bool CondicionExistencia::Valida() const {
    try {
        Linea("Existencia");
        return true;
    } catch (const std::invalid_argument& e) {
        vcl::MessageBox(e.what(), kAdvertencia, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        // With no item chosen the edit is disabled, so the focus stays where it is and only the
        // message shows.
        if (edtCriterio->CanFocus()) edtCriterio->SetFocus();
        return false;
    }
}

}  // namespace reportes
