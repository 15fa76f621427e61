// Sales summary by seller: one line per seller and store, and one for the sales nobody was the
// seller of, the quantity sold and the amount before taxes, for a seller range, departments,
// line, one store and one cashier.
#include "platform/2_vcl/dialogs.h"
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

protected:
    // A summary that cannot be shown (a date that does not exist, a damaged table) is told in
    // these words, the reason on standard error, and the dialog stays open.
    bool AlFallarVistaPrevia(const std::exception& e) override {
        RegistraError(e.what());
        vcl::MessageBox(kNoVisualizar, "Error", vcl::MB_OK | vcl::MB_ICONERROR);
        return false;
    }

private:
    static constexpr const char* kNoVisualizar = "No es posible visualizar el reporte.";
};

}  // namespace reportes

REPORTES_EXPORT void RResXVendedor(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmResXVendedor>(p1, p2, p3);
}
