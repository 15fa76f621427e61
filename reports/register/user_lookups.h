// The cashier and seller lookups of the register-day reports (lkcmbCajero and lkcmbVendedor over
// Usuarios): each lists its own kind of user, keeps the chosen key and name, and gives the
// heading the key or "Todos" and the name.
// Not here: who counts as a cashier or a seller (criteria.h), the cash cut's own cashier lookup.
#pragma once

#include <string>

#include "platform/2_db/table.h"
#include "platform/4_adapters/db/list_source.h"
#include "reports/framework/dialog.h"

namespace report {
class Report;
}

namespace reportes {

class CajeroYVendedor {
public:
    // Both lookups with their captions, the seller's 30 pixels under the cashier's at `top`.
    CajeroYVendedor(TfrmReporte& dlg, int top, const char* etiquetaCajero, const char* etiquetaVendedor);

    vcl::TDBLookupComboBox* lkcmbCajero;
    vcl::TDBLookupComboBox* lkcmbVendedor;
    db::TTable tblUsuarios;
    // Empty keys: every cashier, every seller.
    std::string strCajero, strNomCajero, strVendedor, strNomVendedor;

    void Abre();
    // The cashier the host names in direct mode, with the name the table gives it ("" unknown).
    void TomaCajero(const std::string& clave);
    // The four heading labels: each key or "Todos", each name or "".
    void Encabezado(report::Report& r, const char* claveCajero, const char* nomCajero,
                    const char* claveVendedor, const char* nomVendedor) const;

private:
    void Exit(vcl::TDBLookupComboBox* combo, std::string& clave, std::string& nombre);
    std::string Nombre(const std::string& clave);
    db::TDataSetListSource fuenteCajeros_, fuenteVendedores_;
};

}  // namespace reportes
