// Sales by seller and product: for each seller of the range, the products he sold, or with
// chkDetalle cleared one line per seller.
#include "reports/framework/entry.h"
#include "reports/sales/ventas_cruzadas.h"

namespace reportes {

class TfrmVendXProd : public TfrmClaveXProd {
public:
    explicit TfrmVendXProd(vcl::TComponent* owner)
        : TfrmClaveXProd(owner, {ClaveCruce::Vendedor, "TfrmVendXProd", "Estadisticas por vendedor por productos",
                                 265, "RVendXPro.QR2", "Ventas por vendedor por productos",
                                 "La clave del Cajero inicial no debe ser mayor a la final"}) {}
};

}  // namespace reportes

REPORTES_EXPORT void RVendXProd(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmVendXProd>(p1, p2, p3);
}
