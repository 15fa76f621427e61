// Sales by store and product: for each store of the range, the products it sold.
#include "reports/framework/entry.h"
#include "reports/sales/ventas_cruzadas.h"

namespace reportes {

class TfrmTieXProd : public TfrmClaveXProd {
public:
    explicit TfrmTieXProd(vcl::TComponent* owner)
        : TfrmClaveXProd(owner, {ClaveCruce::Tienda, "TfrmTieXProd", "Estadísticas por tienda-producto", 266,
                                 "RTieXPro.QR2", "Ventas por tienda por productos",
                                 "La clave de la tienda inicial no debe ser mayor a la final"}) {}
};

}  // namespace reportes

REPORTES_EXPORT void RTieXProd(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmTieXProd>(p1, p2, p3);
}
