// Continuous price labels (REtiqueta): the chosen catalogue products copied into a label
// table the dialog owns, one row per label (whole units of stock, a fixed number, or a
// percentage of stock), printed through a layout the user may pick.
// Not here: the bar-code labels six across, or the taxes of a price (labels print the price
// as the catalogue keeps it).
#include "host/tolmabase/seguro.h"
#include "reports/framework/entry.h"
#include "reports/inventory/label_dialog.h"

namespace reportes {
namespace {

constexpr const char* kCaption = "Etiquetas forma continua";
constexpr int kAyuda = 258;
constexpr const char* kArchivo = "REtique.QR2";
constexpr TextosEtiquetas kTextos = {
    "Producto ", "# &de etiquetas", {"&Total de existencias", "Núm&ero fijo", "% Po&rc. de existencias"}};

std::vector<db::FieldDef> CamposEtiqueta() {
    return {{"Producto", db::FieldType::String, 16, false},
            {"Descripcion", db::FieldType::String, 40, false},
            {"PrecioP", db::FieldType::Float, 0, false}};
}

}  // namespace

class TfrmEtiqueta : public TfrmEtiquetas {
public:
    explicit TfrmEtiqueta(vcl::TComponent* owner)
        : TfrmEtiquetas(owner, "TfrmEtiqueta", kCaption, kAyuda, kArchivo, kTextos, CamposEtiqueta()) {
        camposDinero = {"lblPrecio"};
    }

protected:
    // One row per label.
    void LlenaEtiquetas(db::TQuery& q, db::TTable& t) override {
        for (q.First(); !q.Eof(); q.Next()) {
            const int n = Etiquetas(q);
            for (int i = 1; i <= n; ++i) {
                t.Append();
                t.FieldByName("Producto").SetAsString(q.FieldByName("Producto").AsString());
                t.FieldByName("Descripcion").SetAsString(q.FieldByName("Descripcio").AsString());
                t.FieldByName("PrecioP").SetAsFloat(q.FieldByName("PrecioP").AsFloat());
                tolmabase::PostSeguroEnTabla(t);
            }
        }
    }
};

}  // namespace reportes

REPORTES_EXPORT void REtiqueta(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmEtiqueta>(p1, p2, p3);
}
