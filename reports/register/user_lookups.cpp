// The cashier and seller lookups shared by the register-day dialogs.
#include "reports/register/user_lookups.h"

#include "platform/3_report/report.h"
#include "reports/framework/criteria.h"
#include "reports/framework/report_table.h"

namespace reportes {
namespace {

// Stands in the heading for an empty key, which means every cashier or every seller.
constexpr const char* kTodos = "Todos";

}  // namespace

CajeroYVendedor::CajeroYVendedor(TfrmReporte& dlg, int top, const char* etiquetaCajero,
                                 const char* etiquetaVendedor)
    : fuenteCajeros_(tblUsuarios), fuenteVendedores_(tblUsuarios) {
    // The table is bound to its alias before the lookups are built, because both list sources read
    // this same table.
    TablaDelAlias(tblUsuarios, "tblUsuarios", "Usuarios.DB");
    lkcmbCajero = dlg.NuevoLookup(&dlg, "lkcmbCajero", &fuenteCajeros_, "Usuario", "Usuario;Nick", etiquetaCajero,
                                  12, top, 220, 136);
    lkcmbVendedor = dlg.NuevoLookup(&dlg, "lkcmbVendedor", &fuenteVendedores_, "Usuario", "Usuario;Nick",
                                    etiquetaVendedor, 12, top + 30, 220, 136);
    Criterios(dlg).Usuarios(lkcmbCajero, lkcmbVendedor, &tblUsuarios);
    // Leaving a lookup stores its key and the user's name only when the key is found in Usuarios.
    lkcmbCajero->OnExit = [this](vcl::TObject*) { Exit(lkcmbCajero, strCajero, strNomCajero); };
    lkcmbVendedor->OnExit = [this](vcl::TObject*) { Exit(lkcmbVendedor, strVendedor, strNomVendedor); };
}

void CajeroYVendedor::Abre() {
    if (!tblUsuarios.Active()) tblUsuarios.Open();
}

std::string CajeroYVendedor::Nombre(const std::string& clave) {
    Abre();
    // Opening the table first lets this run before the dialog's OnCreate has opened it. An empty
    // key or one not in Usuarios gives an empty name.
    if (clave.empty() || !tblUsuarios.Locate("Usuario", {db::Value(clave)})) return {};
    return tblUsuarios.FieldByName("Nombre").AsString();
}

void CajeroYVendedor::Exit(vcl::TDBLookupComboBox* combo, std::string& clave, std::string& nombre) {
    const std::string usuario = combo->KeyValue();
    // An empty or unknown key returns without touching `clave` or `nombre`, so clearing a lookup
    // keeps the earlier choice.
    if (usuario.empty() || !tblUsuarios.Locate("Usuario", {db::Value(usuario)})) return;
    clave = usuario;
    nombre = tblUsuarios.FieldByName("Nombre").AsString();
}

void CajeroYVendedor::TomaCajero(const std::string& clave) {
    strCajero = clave;
    strNomCajero = Nombre(clave);
}

void CajeroYVendedor::Encabezado(report::Report& r, const char* claveCajero, const char* nomCajero,
                                 const char* claveVendedor, const char* nomVendedor) const {
    r.SetCaption(claveCajero, strCajero.empty() ? kTodos : strCajero);
    r.SetCaption(nomCajero, strCajero.empty() ? "" : strNomCajero);
    r.SetCaption(claveVendedor, strVendedor.empty() ? kTodos : strVendedor);
    r.SetCaption(nomVendedor, strVendedor.empty() ? "" : strNomVendedor);
}

}  // namespace reportes
