// The four sales summaries (by cashier, product, store and seller): one line per key with the
// quantity sold and the amount before the four taxes over a date range, ordered by key or by
// amount, narrowed by a range of that key, departments, line and the single store, cashier or
// seller the key leaves. One dialog shape, told apart by the key it summarises.
// Not here: the layouts (layouts/RResXCaj.QR2, RResXPro.QR2, RResXTie.QR2, RResXVen.QR2).
#pragma once

#include <string>

#include "host/velmor/vlmedit.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/lists.h"
#include "platform/4_adapters/db/list_source.h"
#include "reports/framework/criteria.h"
#include "reports/framework/dialog.h"

namespace reportes {

enum class ClaveResumen { Cajero, Producto, Tienda, Vendedor };

class TfrmResumenVentas : public TfrmReporte {
public:
    struct Textos {
        ClaveResumen clave;
        const char* clase;
        const char* caption;
        int helpContext;
        const char* layout;
        const char* titulo;     // the title edit's first text
        int largoTitulo;        // at most this many characters
        const char* mensajeRango;
        const char* hintFechas;
        int lineaCondiciones;   // the criteria go in as this line of the layout's query
    };
    TfrmResumenVentas(vcl::TComponent* owner, const Textos& textos);

    // The key range: product edits for the product summary, two lookups for the others.
    velmor::TVlmEdit* edtProdIni = nullptr;
    velmor::TVlmEdit* edtProdFin = nullptr;
    vcl::TDBLookupComboBox* lkcmbDesde = nullptr;
    vcl::TDBLookupComboBox* lkcmbHasta = nullptr;
    velmor::TVlmEdit* edtFecDesde;
    velmor::TVlmEdit* edtFecHasta;
    vcl::TDBLookupComboBox* lkcmbDepDesde;
    vcl::TDBLookupComboBox* lkcmbDepHasta;
    // The single values the key leaves; null where the key is that value.
    vcl::TDBLookupComboBox* lkcmbTiendas = nullptr;
    vcl::TDBLookupComboBox* lkcmbCajero = nullptr;
    vcl::TDBLookupComboBox* lkcmbVendedor = nullptr;
    velmor::TVlmEdit* edtLinea2;
    vcl::TComboBox* cmbOrden;
    vcl::TEdit* edtTitReporte;
    db::TTable tblDeptos, tblLineas, tblTiendas, tblUsuarios, tblProductos;

    void AsignaArgumentos(const std::string&, const std::string&) override {}

protected:
    std::string ArchivoReporte() override { return textos_.layout; }
    void PrepararReporte() override;
    void AlPedirParametros(report::Dataset& ds, report::Params& params) override;
    void AlAbrirDataset(report::Dataset& ds) override;
    void AlCargarReporte(report::Report& r) override;

private:
    std::string Condiciones();
    void EncabezadoClave(report::Report& r);
    std::string NombreDeClave(const std::string& clave);

    Textos textos_;
    Criterios criterios_{*this};
    db::TDataSetListSource fuenteDeptos_, fuenteTiendas_, fuenteUsuarios_;
    text::TDateTime dDesde_ = 0, dHasta_ = 0;
};

}  // namespace reportes
