// Sales summary by seller: one line per seller and store, and one for the sales nobody was the
// seller of, the quantity sold and the amount before taxes, for a seller range, departments,
// line, one store and one cashier.
#include "reports/framework/entry.h"
#include "reports/sales/resumen_ventas.h"

namespace reportes {

class TfrmResXVendedor : public TfrmResumenVentas {
public:
    explicit TfrmResXVendedor(vcl::TComponent* owner)
        : TfrmResumenVentas(owner, {ClaveResumen::Vendedor, "TfrmResXVendedor", "Resumen de ventas por vendedor", 66,
                                    "RResXVen.QR2", "Resumen por vendedor", 20,
                                    "La clave del Cajero inicial no debe ser mayor a la final", "F2 Consultar fechas",
                                    8}) {}
};

}  // namespace reportes

REPORTES_EXPORT void RResXVendedor(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmResXVendedor>(p1, p2, p3);
}
