// Sales summary by product: one line per product sold in the range, its quantity and its
// amount before taxes, for a product range, departments, line, one store and one cashier.
#include "reports/framework/entry.h"
#include "reports/sales/resumen_ventas.h"

namespace reportes {

class TfrmResXProducto : public TfrmResumenVentas {
public:
    explicit TfrmResXProducto(vcl::TComponent* owner)
        : TfrmResumenVentas(owner, {ClaveResumen::Producto, "TfrmResXProducto", "Resumen de ventas por producto", 64,
                                    "RResXPro.Qr2", "Resumen por producto", 60,
                                    "La clave del producto inicial no debe ser mayor a la final", "F2 Calendario",
                                    4}) {}
};

}  // namespace reportes

REPORTES_EXPORT void RResXProducto(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmResXProducto>(p1, p2, p3);
}
