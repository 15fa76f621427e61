// Sales by product line: for each line of a range, the products sold with quantity and amount
// before taxes and the line's subtotal, or with chkResumen one row per line.
// Not here: the store, cashier and seller criteria and the dates (ventas_cruzadas.h).
#include "platform/3_report/names.h"
#include "reports/framework/entry.h"
#include "reports/framework/sql_criteria.h"
#include "reports/sales/product_criteria.h"
#include "reports/sales/ventas_cruzadas.h"

namespace reportes {
namespace {

constexpr const char* kTodas = "Todas";

}  // namespace

class TfrmVenXLinPro : public TfrmVentasCruzadas {
public:
    explicit TfrmVenXLinPro(vcl::TComponent* owner);

    vcl::TCheckBox* chkResumen;

protected:
    void AlAbrirDataset(report::Dataset& ds) override;
    void AlCargarReporte(report::Report& r) override;

private:
    void LineaExit(vcl::TObject* sender);

    std::string descIni_, descFin_;
};

TfrmVenXLinPro::TfrmVenXLinPro(vcl::TComponent* owner)
    : TfrmVentasCruzadas(owner, {ClaveCruce::Linea, "TfrmVenXLinPro", "Estadísticas de ventas por línea de producto",
                                 256, "RVeLiPro.QR2", "Ventas por línea de producto", nullptr}) {
    const int top = ColocaUnicos(TopLibre());
    chkResumen = vcl::NewControl<vcl::TCheckBox>(this, "chkResumen");
    chkResumen->SetCaption("Res&umen");
    chkResumen->SetBounds(12, top, 200, 20);
    ColocaTitulo(top + 28);
    btnImprimir->SetCaption(kImprimirEnM);
    for (auto* c : {lkcmbDesde, lkcmbHasta}) c->OnExit = [this](vcl::TObject* s) { LineaExit(s); };

    camposDinero = {"lblSubMonto", "lblTotMonto", "lblMonto"};
    camposCantidad = {"lblSubCant", "lblTotCant", "lblCant"};

    // Every line at first: the first and the last of the catalogue.
    auto abre = OnCreate;
    OnCreate = [this, abre](vcl::TObject* s) {
        abre(s);
        tblLineas.First();
        if (tblLineas.Eof()) return;
        strDesde = tblLineas.FieldByName("Clv_Lin").AsString();
        descIni_ = tblLineas.FieldByName("Desc_Lin").AsString();
        tblLineas.Last();
        strHasta = tblLineas.FieldByName("Clv_Lin").AsString();
        descFin_ = tblLineas.FieldByName("Desc_Lin").AsString();
        lkcmbDesde->SetKeyValue(strDesde);
        lkcmbHasta->SetKeyValue(strHasta);
    };
}

void TfrmVenXLinPro::LineaExit(vcl::TObject* sender) {
    auto* combo = static_cast<vcl::TDBLookupComboBox*>(sender);
    const std::string clave = combo->KeyValue();
    if (clave.empty()) return;
    if (combo == lkcmbDesde) {
        strDesde = clave;
        descIni_ = Nombre(ClaveCruce::Linea, clave);
    } else {
        strHasta = clave;
        descFin_ = Nombre(ClaveCruce::Linea, clave);
    }
}

// One query for every line of the range, grouped by line (and product), so the movements are
// read once whatever the number of lines.
void TfrmVenXLinPro::AlAbrirDataset(report::Dataset& ds) {
    if (!report::SameName(ds.Name(), "Query1")) return;
    const bool resumen = chkResumen->Checked();
    const std::string lineas = CondicionRango("Lin.Clv_Lin", RangoClaves{strDesde, strHasta});
    ds.SQL = {
        std::string("Select Lin.Clv_Lin, Lin.Desc_Lin, ") +
            (resumen ? "Lin.Clv_Lin As Producto, Lin.Desc_Lin As Descripcio, "
                     : "Mov.Producto, Inv.Descripcio, ") +
            "Sum(Mov.Cantidad) As SumCant, Sum(" + MontoNeto("Mov") + ") As SumMonto",
        "From MovProd Mov Join CatInven Inv On Inv.Producto = Mov.Producto Join Lineas Lin On Lin.Clv_Lin = Inv.Linea",
        "Where (Mov.TipoProd Is Null Or Mov.TipoProd <> 'K')" + (lineas.empty() ? "" : " And " + lineas) +
            CondicionesComunes("Mov"),
        std::string("Group By Lin.Clv_Lin, Lin.Desc_Lin") + (resumen ? "" : ", Mov.Producto, Inv.Descripcio"),
        std::string("Order By Lin.Clv_Lin") + (resumen ? "" : ", Mov.Producto"),
    };
}

void TfrmVenXLinPro::AlCargarReporte(report::Report& r) {
    TfrmVentasCruzadas::AlCargarReporte(r);
    if (!strDesde.empty() || !strHasta.empty()) {
        r.SetCaption("lblProDesde", descIni_);
        r.SetCaption("lblProHasta", descFin_);
    } else {
        r.SetCaption("lblEDesdeP", kTodas);
        for (const char* l : {"lblEHastaP", "lblProDesde", "lblProHasta"}) r.SetCaption(l, "");
    }
    if (chkResumen->Checked()) {
        // One row per line: no line heading or subtotal, the row names the line.
        for (const char* b : {"bndLinea", "bndSubTotales"})
            if (auto* band = r.Find<report::Band>(b)) {
                band->Enabled = false;
                band->Height = 0;
            }
        r.SetCaption("lblEProducto", "Línea");
    }
}

}  // namespace reportes

REPORTES_EXPORT void RVenXLinProd(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmVenXLinPro>(p1, p2, p3);
}
