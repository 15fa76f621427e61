// Sales summary by cashier: one line per cashier and store, the quantity sold and the amount
// before taxes, for a cashier range, departments, line, one store and one seller.
#include "reports/framework/entry.h"
#include "reports/sales/resumen_ventas.h"

namespace reportes {

class TfrmResXCajero : public TfrmResumenVentas {
public:
    explicit TfrmResXCajero(vcl::TComponent* owner)
        : TfrmResumenVentas(owner, {ClaveResumen::Cajero, "TfrmResXCajero", "Resumen de ventas por cajero", 63,
                                    "RResXCaj.QR2", "Resumen por cajero", 60,
                                    "La clave del Cajero inicial no debe ser mayor a la final", "F2 Consulta fechas",
                                    7}) {}
};

}  // namespace reportes

REPORTES_EXPORT void RResXCajero(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmResXCajero>(p1, p2, p3);
}
