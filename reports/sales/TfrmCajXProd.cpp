// Sales by cashier and product: for each cashier of the range, the products he sold.
#include "reports/framework/entry.h"
#include "reports/sales/ventas_cruzadas.h"

namespace reportes {

class TfrmCajXProd : public TfrmClaveXProd {
public:
    explicit TfrmCajXProd(vcl::TComponent* owner)
        : TfrmClaveXProd(owner, {ClaveCruce::Cajero, "TfrmCajXProd", "Estadísticas por cajero-producto", 267,
                                 "RCajXPro.QR2", "Ventas por cajero por productos",
                                 "La clave del Cajero inicial no debe ser mayor a la final"}) {}
};

}  // namespace reportes

REPORTES_EXPORT void RCajXProd(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmCajXProd>(p1, p2, p3);
}
