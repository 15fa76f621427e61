// The cross sales reports: the sales movements of a date range grouped by one key (store,
// seller, cashier or product line) and, under each key, the products sold with their quantity
// and amount before taxes. What the four dialogs share: the key range, the dates, the single
// store, cashier and seller, the title, the conditions these become and their heading.
// Not here: the layouts (layouts/RTieXPro.QR2, RVendXPro.QR2, RCajXPro.QR2, RVeLiPro.QR2), the
// product and line checks (framework criteria.h).
#pragma once

#include <string>

#include "host/velmor/vlmedit.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/edits.h"
#include "platform/4_adapters/db/list_source.h"
#include "reports/framework/criteria.h"
#include "reports/framework/dialog.h"

namespace reportes {

// The key a cross report groups by.
enum class ClaveCruce { Tienda, Vendedor, Cajero, Linea };

class TfrmVentasCruzadas : public TfrmReporte {
public:
    struct Textos {
        ClaveCruce clave;
        const char* clase;
        const char* caption;
        int helpContext;
        const char* layout;
        const char* titulo;        // the title edit's first text
        const char* mensajeRango;  // an inverted key range; nullptr: not checked
    };
    TfrmVentasCruzadas(vcl::TComponent* owner, const Textos& textos);

    vcl::TDBLookupComboBox* lkcmbDesde;  // the key range
    vcl::TDBLookupComboBox* lkcmbHasta;
    velmor::TVlmEdit* edtFecDesde;
    velmor::TVlmEdit* edtFecHasta;
    vcl::TDBLookupComboBox* lkcmbTiendas = nullptr;  // the single values the key leaves
    vcl::TDBLookupComboBox* lkcmbCajero = nullptr;
    vcl::TDBLookupComboBox* lkcmbVendedor = nullptr;
    vcl::TEdit* edtTitReporte;
    db::TTable tblLineas, tblTiendas, tblUsuarios, tblProductos;

    // P1 and P2 name the host's store; these reports start over every store.
    void AsignaArgumentos(const std::string&, const std::string&) override {}

protected:
    std::string ArchivoReporte() override { return textos_.layout; }
    void PrepararReporte() override;
    void AlCargarReporte(report::Report& r) override;

    // " And (...)" for the dates (a blank edit leaves its side open), the single store, cashier
    // and seller, and the sales movement kind, over the movements' alias `mov`.
    std::string CondicionesComunes(const std::string& mov) const;
    // The key range over `columna`: only a final key starts at the first key ("01", "000")
    // and keeps the movements without one; the initial key filled in stays for later runs.
    std::string CondicionRangoClave(const std::string& columna);
    // A store's description or a user's name; "" for none.
    std::string Nombre(ClaveCruce clave, const std::string& codigo);
    // Where the dialog's own controls go, below the key range and the dates.
    int TopLibre() const { return topLibre_; }
    // The single store, cashier and seller lookups the key leaves, from `top`; the next top.
    int ColocaUnicos(int top);
    // The title edit at `top`, and the buttons under it.
    void ColocaTitulo(int top);

    Textos textos_;
    Criterios criterios_{*this};
    bool sinDesde_ = false, sinHasta_ = false;  // a blank date edit: that side is open
    text::TDateTime dDesde_ = 0, dHasta_ = 0;

private:
    void FechasExit(vcl::TObject* sender);

    db::TDataSetListSource fuenteLineas_, fuenteTiendas_, fuenteUsuarios_;
    int topLibre_ = 0;
};

// The store, seller and cashier by product: the layout's Query2 takes its select list as line 0
// and the conditions as line 4. Sellers may be shown without their products (chkDetalle).
class TfrmClaveXProd : public TfrmVentasCruzadas {
public:
    TfrmClaveXProd(vcl::TComponent* owner, const Textos& textos);

    velmor::TVlmEdit* edtProdIni;
    velmor::TVlmEdit* edtProdFin;
    velmor::TVlmEdit* edtLinea2;
    vcl::TCheckBox* chkDetalle = nullptr;  // sellers only

protected:
    void AlAbrirDataset(report::Dataset& ds) override;
    void AlCargarReporte(report::Report& r) override;

private:
    std::string Condiciones();
    bool Detallado() const;
};

}  // namespace reportes
