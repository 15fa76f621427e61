// The dialog of a report over one register's day (fiscal check, sales by hour, sales by
// payment type): store and register lookups, the day, an optional title edit, the station's
// store and register in direct mode, and the heading of the register and the day. Each report
// adds its own criteria, its check of the day's files and its figures.
// Not here: the cash cut's dialog (its group boxes and cashier), the day files' names (day_files.h).
#pragma once

#include <functional>
#include <string>

#include "host/velmor/vlmedit.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/lists.h"
#include "reports/framework/day_files.h"
#include "reports/framework/dialog.h"
#include "reports/framework/register_picker.h"
#include "reports/framework/store_picker.h"

namespace reportes {

class TfrmDiaDeCaja : public TfrmReporte {
public:
    TfrmDiaDeCaja(vcl::TComponent* owner, std::string_view clase, std::string_view caption, int helpContext,
                  const char* etiquetaTienda, const char* etiquetaCaja, const char* etiquetaFecha);

    SelectorTienda tienda;
    SelectorCaja caja;
    vcl::TDBLookupComboBox* lkcmbTiendas;
    vcl::TDBLookupComboBox* lkcmbCajas;
    velmor::TVlmEdit* edtFecDesde;
    vcl::TEdit* edtTitReporte = nullptr;
    vcl::TRadioGroup* rgrpResumen = nullptr;  // the slot length, in reports of hour slots

protected:
    // The title edit "edtTitReporte" with its caption `etiqueta`, `texto` at first.
    void NuevoTitulo(int top, const char* texto, const char* etiqueta = "&Título del reporte");
    // The "Periodicidad" radio group of the hour slots at `top`: 15 minutes, 30 minutes,
    // 1 hour (kUnaHora) and 2 hours.
    void NuevaPeriodicidad(int top);
    static constexpr int kUnaHora = 2;
    // The slot length chosen, in minutes.
    int MinutosDeFranja() const;
    // Preview and Print go ahead only when the day is a date (told under "Advertencia"
    // otherwise) and `preparado` answers true (the day's files found, the figures written);
    // it tells the user why not.
    void AntesDeReportar(std::function<bool()> preparado);
    // Run once the register lookup shows the store's registers (when shown, and on each store
    // chosen): what else the store decides (its stock).
    std::function<void(const std::string& tienda)> AlMostrarTienda;
    // The day of the date edit into fecha_; a day that does not exist is told, false.
    bool LeeDia();
    // Direct mode: the station's store and `codigoCaja`, and the day P2.
    void TomaEstacion(const std::string& codigoCaja, const std::string& dia);
    // lblNomCaja, lblFecha and lblFechaSel.
    void EncabezadoDelDia(report::Report& r);
    // The caption of the grand total, lblETotal: "Total del día" only when the report covers
    // the whole day, otherwise a total of the range (of hours, notes or payment types) chosen.
    static void LeyendaDelTotal(report::Report& r, bool todoElDia);
    std::string Raiz() const { return RaizDelDia(strTienda, caja.codigo, fecha_); }

    text::TDateTime fecha_ = 0;
};

}  // namespace reportes
