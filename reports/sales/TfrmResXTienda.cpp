// Sales summary by store: one line per store, the quantity sold and the amount before taxes,
// for a store range, departments, line, one cashier and one seller.
#include "reports/framework/entry.h"
#include "reports/sales/resumen_ventas.h"

namespace reportes {

class TfrmResXTienda : public TfrmResumenVentas {
public:
    explicit TfrmResXTienda(vcl::TComponent* owner)
        : TfrmResumenVentas(owner, {ClaveResumen::Tienda, "TfrmResXTienda", "Resumen de ventas por tienda", 65,
                                    "RResXTie.QR2", "Resumen por tienda", 60,
                                    "La clave de la tienda inicial no debe ser mayor a la final", "F2 Consulta fechas",
                                    6}) {}
};

}  // namespace reportes

REPORTES_EXPORT void RResXTienda(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmResXTienda>(p1, p2, p3);
}
