// The shared part of the one-register-day dialogs.
#include "reports/register/register_day.h"

#include <algorithm>

#include "platform/1_text/format.h"
#include "platform/2_vcl/dialogs.h"
#include "reports/framework/config.h"
#include "reports/framework/date_edit.h"

namespace reportes {
namespace {

constexpr const char* kFormatoFecha = "dd'/'mmmm'/'yyyy";
constexpr const char* kAdvertencia = "Advertencia";
constexpr const char* kTotalDelDia = "Total del día";
constexpr const char* kTotalDelRango = "Total del rango";
// The slot lengths of the radio group, in its order.
constexpr int kMinutos[] = {15, 30, 60, 120};
constexpr const char* kPeriodos[] = {"15 minutos", "30 minutos", "1 hora", "2 horas"};

}  // namespace

TfrmDiaDeCaja::TfrmDiaDeCaja(vcl::TComponent* owner, std::string_view clase, std::string_view caption,
                             int helpContext, const char* etiquetaTienda, const char* etiquetaCaja,
                             const char* etiquetaFecha)
    : TfrmReporte(owner, clase, caption, helpContext),
      tienda(*this, this, etiquetaTienda, 12, 12, 220, 136),
      caja(*this, this, etiquetaCaja, 12, 42, 220, 136) {
    lkcmbTiendas = tienda.combo;
    lkcmbCajas = caja.combo;
    edtFecDesde = NuevaFecha(this, "edtFecDesde", etiquetaFecha, 12, 72, 136);
    ayuda = AyudaSegunAcceso::PorAcceso;
    encabezadoTienda = true;
    tienda.AlCambiar = [this](const std::string& codigo) {
        caja.MuestraTienda(codigo);
        if (AlMostrarTienda) AlMostrarTienda(codigo);
    };
    OnCreate = [this](vcl::TObject*) {
        const auto& cfg = Configuracion();
        tienda.Abre();
        lkcmbTiendas->SetEnabled(cfg.AccesoTotal);
        edtFecDesde->SetEnabled(cfg.AccesoTotal);
        // The register's working day (today unless the host set another one).
        edtFecDesde->SetDate(cfg.FechaTrabajo > 0 ? cfg.FechaTrabajo : text::Today());
    };
    // Once, when shown, after the entry point has given the store (P1); not on every
    // activation, or coming back from a date pick or a catalogue would put the station's
    // register back in place of the one the user chose.
    OnShow = [this](vcl::TObject*) {
        const auto& cfg = Configuracion();
        if (strTienda.empty()) strTienda = cfg.TiendaActual;
        tienda.Muestra(strTienda);
        caja.MuestraTienda(strTienda, cfg.CajaActual);
        if (AlMostrarTienda) AlMostrarTienda(strTienda);
    };
}

void TfrmDiaDeCaja::NuevoTitulo(int top, const char* texto, const char* etiqueta) {
    edtTitReporte = vcl::NewControl<vcl::TEdit>(this, "edtTitReporte");
    edtTitReporte->SetMaxLength(60);
    edtTitReporte->SetBounds(148, top, 220, 23);
    edtTitReporte->SetTabStop(true);
    edtTitReporte->SetText(texto);
    auto* lbl = vcl::NewControl<vcl::TLabel>(this, "lblTitulo");
    lbl->SetCaption(etiqueta);
    lbl->SetBounds(12, top + 4, 130, 16);
    lbl->SetFocusControl(edtTitReporte);
}

void TfrmDiaDeCaja::NuevaPeriodicidad(int top) {
    rgrpResumen = vcl::NewControl<vcl::TRadioGroup>(this, "rgrpResumen");
    rgrpResumen->SetCaption("P&eriodicidad ");
    rgrpResumen->SetColumns(2);
    rgrpResumen->SetBounds(12, top, 356, 60);
    rgrpResumen->SetTabStop(true);
    for (const char* p : kPeriodos) rgrpResumen->Items().Add(p);
}

int TfrmDiaDeCaja::MinutosDeFranja() const { return kMinutos[std::clamp(rgrpResumen->ItemIndex(), 0, 3)]; }

void TfrmDiaDeCaja::AntesDeReportar(std::function<bool()> preparado) {
    TfrmReporte::AntesDeReportar([this, preparado] { return LeeDia() && preparado(); });
}

bool TfrmDiaDeCaja::LeeDia() {
    try {
        // The date edit reads the day as the user's own date format shows it.
        fecha_ = edtFecDesde->TextAsDate();
        return true;
    } catch (const text::ConvertError& e) {
        vcl::MessageBox(e.what(), kAdvertencia, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return false;
    }
}

void TfrmDiaDeCaja::TomaEstacion(const std::string& codigoCaja, const std::string& dia) {
    const auto& cfg = Configuracion();
    edtFecDesde->SetText(dia);
    tienda.Muestra(cfg.TiendaActual);
    strTienda = cfg.TiendaActual;
    // The register the host names even when the catalogue lacks it: its files are what it wrote.
    if (!caja.MuestraTienda(strTienda, codigoCaja) || caja.codigo != codigoCaja) {
        caja.codigo = codigoCaja;
        caja.descripcion.clear();
    }
}

void TfrmDiaDeCaja::EncabezadoDelDia(report::Report& r) {
    const auto& f = rppdlg->Formats;
    r.SetCaption("lblNomCaja", caja.descripcion);
    r.SetCaption("lblFecha", text::FormatDateTime(kFormatoFecha, text::Now(), f));
    r.SetCaption("lblFechaSel", "Del " + text::FormatDateTime(kFormatoFecha, fecha_, f));
}

void TfrmDiaDeCaja::LeyendaDelTotal(report::Report& r, bool todoElDia) {
    r.SetCaption("lblETotal", todoElDia ? kTotalDelDia : kTotalDelRango);
}

}  // namespace reportes
