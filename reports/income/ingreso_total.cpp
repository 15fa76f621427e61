// The shared part of the income statistics by store and by cashier: dates, summary buttons,
// title, period fill, date parameters and heading.
#include "reports/income/ingreso_total.h"

#include <cmath>

#include "platform/3_report/names.h"
#include "platform/1_text/format.h"
#include "platform/2_vcl/application.h"
#include "reports/framework/config.h"
#include "reports/framework/periods.h"

namespace reportes {
namespace {

// Holds the date and summary side of the two income statistics dialogs. Leaving either date limits
// the summary buttons to what the range's length allows. PrepararReporte reads both dates, fills
// the period table for the marked summary kind, and stops the run when that fill refuses the
// range. The dates then serve as the FIni and FFin parameters and the heading. The derived
// dialog's SQL conditions are spliced into Query1 and Query3 as they open. Derived dialogs lay out
// their criteria from topCriterios_ and then call ColocaResumen with the next free top.
constexpr const char* kFormatoFechaRango = "dd'/'mmm'/'yyyy";
// Indexed by the marked summary cast to int, so its order follows the buttons' order: Diario,
// Semanal, Quincenal, Mensual.
constexpr const char* kNombresResumen[] = {"Diario", "Semanal", "Quincenal", "Mensual"};
constexpr int kTitReporteMax = 60;

}  // namespace

TfrmIngresoTotal::TfrmIngresoTotal(vcl::TComponent* owner, const Textos& t)
    : TfrmReporte(owner, t.clase, t.caption, t.helpContext),
      resumen(this, "&Resumen", {"&Diario", "&Semanal", "&Quincenal", "&Mensual"}),
      fuenteTiendas_(tblTiendas),
      fuenteUsuarios_(tblUsuarios),
      layout_(t.layout) {
    tblTiendas.Name = "tblTiendas";
    tblTiendas.DatabaseName = kAlias;
    tblTiendas.TableName = "Tiendas";
    tblUsuarios.Name = "tblUsuarios";
    tblUsuarios.DatabaseName = kAlias;
    tblUsuarios.TableName = "Usuarios.DB";

    auto* grpFecha = vcl::NewControl<vcl::TGroupBox>(this, "grpFecha");
    grpFecha->SetCaption(" &Fecha ");
    grpFecha->SetBounds(12, 8, 356, 54);
    edtFecIni = vcl::NewControl<velmor::TVlmEdit>(grpFecha, "edtFecIni");
    edtFecFin = vcl::NewControl<velmor::TVlmEdit>(grpFecha, "edtFecFin");
    int left = 12;
    // Inicial's label and edit start at x 12, and Final's at x 184.
    for (auto [edit, caption] : {std::pair{edtFecIni, "Inicial"}, std::pair{edtFecFin, "Final"}}) {
        auto* lbl = vcl::NewControl<vcl::TLabel>(grpFecha, std::string("lbl") + edit->Name());
        lbl->SetCaption(caption);
        lbl->SetBounds(left, 24, 50, 16);
        edit->SetBounds(left + 52, 20, 104, 23);
        edit->SetTabStop(true);
        left += 172;
    }
    criterios.Fechas(edtFecIni, edtFecFin);
    for (auto* e : {edtFecIni, edtFecFin}) {
        e->SetBoton1Hint("F2 Consulta fechas");
        e->OnExit = [this](vcl::TObject* s) { RevisaFechas(s); };
    }
    // The first free top below the date group, which ends at 62.
    topCriterios_ = 70;

    edtTitReporte = vcl::NewControl<vcl::TEdit>(this, "edtTitReporte");
    edtTitReporte->SetMaxLength(kTitReporteMax);
    edtTitReporte->SetText(t.tituloDefecto);
    edtTitReporte->SetTabStop(true);

    resumen.Marca(Resumen::Diario);
    resumen.PermiteSegun(PermitidosIngresos(0));  // a one-day range

    camposDinero = {"lblMonto", "lblSubMonto", "lblTotMonto", "lblSubDesc", "lblTotDesc", "lblSubImpuesto",
                    "lblTotImpuesto", "lblSubTotal", "lblTotTotal", "lblDesc", "lblImpuesto", "lblTotal"};
}

// Lays out, from top, the summary buttons, then the title row 58 lower and the buttons 94 lower.
// Example: a top of 200 puts the title edit at 258 and the buttons at 294.
void TfrmIngresoTotal::ColocaResumen(int top) {
    resumen.Coloca(12, top, 356);
    auto* lbl = vcl::NewControl<vcl::TLabel>(this, "lblTitReporte");
    lbl->SetCaption("Tít&ulo del reporte");
    lbl->SetBounds(12, top + 62, 120, 16);
    lbl->SetFocusControl(edtTitReporte);
    edtTitReporte->SetBounds(136, top + 58, 232, 23);
    ColocaBotones(top + 94);
}

// The summary kinds a range allows follow its length; a wider one checked before steps down.
void TfrmIngresoTotal::RevisaFechas(vcl::TObject* sender) {
    // The criteria helper checks the dates first; the summary kinds are only recomputed after it.
    criterios.FechasExit(sender);
    if (SaliendoSinValidar(true)) return;
    text::TDateTime ini = 0, fin = 0;
    try {
        ini = edtFecIni->TextAsDate();
        fin = edtFecFin->TextAsDate();
    } catch (const text::ConvertError&) {
        return;  // already told where it was typed
    }
    // A reversed range leaves the allowed kinds as they were.
    if (ini > fin) return;
    // Whole days between the two dates. Example: 1 to 15 March gives 14, whatever the times typed.
    resumen.PermiteSegun(PermitidosIngresos(static_cast<int>(std::floor(fin) - std::floor(ini))));
}

void TfrmIngresoTotal::PrepararReporte() {
    // An unreadable final date would print as a zero date in the heading: both are read
    // before anything runs, and the period fill refuses the range with its own message.
    dFecIni = std::floor(edtFecIni->TextAsDate());
    // To the last instant of the day: an income at 23:59:59.900 is of that day.
    dFecFin = FinDelDia(edtFecFin->TextAsDate());
    if (!LlenaFecEst(dFecIni, dFecFin, resumen.Marcado(), 0, kAlias))
        throw CorridaDetenida(std::string(kRangoFechaNoValido));
}

// Every dataset gets both parameters, as the range's first and last instants.
void TfrmIngresoTotal::AlPedirParametros(report::Dataset&, report::Params& params) {
    params.Set("FIni", report::Value(report::DateValue{dFecIni}));
    params.Set("FFin", report::Value(report::DateValue{dFecFin}));
}

void TfrmIngresoTotal::AlAbrirDataset(report::Dataset& ds) {
    const std::string simples = CondicionesSimples();
    if (report::SameName(ds.Name(), "Query1")) {
        const std::string rango = CondicionRango();
        auto at = ds.SQL.begin() + std::min<std::ptrdiff_t>(2, std::ssize(ds.SQL));
        if (!simples.empty()) at = ds.SQL.insert(at, simples);
        if (!rango.empty()) ds.SQL.insert(at, rango);
    } else if (report::SameName(ds.Name(), "Query3") && !simples.empty()) {
        ds.SQL.insert(ds.SQL.begin() + std::min<std::ptrdiff_t>(3, std::ssize(ds.SQL)), simples);
    }
}

void TfrmIngresoTotal::AlCargarReporte(report::Report& r) {
    const auto& formatos = rppdlg->Formats;
    // The summary kind marked at run time names the grouping in the heading.
    r.SetCaption("lblResumen", kNombresResumen[static_cast<int>(resumen.Marcado())]);
    r.SetCaption("lblFecDesde", text::FormatDateTime(kFormatoFechaRango, dFecIni, formatos));
    r.SetCaption("lblFecHasta", text::FormatDateTime(kFormatoFechaRango, dFecFin, formatos));
}

}  // namespace reportes
