// Sales by hour (RResumenVentaHora): the paid notes of one register's day counted and summed
// in time slots of 15 minutes to 2 hours, every slot listed even without sales, kept in a
// temporary table the layout reads.
// Not here: where the slots fall (hour_slots.h), the temporary table's life (temp_table.h).
#include <string>
#include <vector>

#include "host/velmor/vlmedit.h"
#include "platform/2_db/query.h"
#include "platform/2_db/quote.h"
#include "platform/2_db/table.h"
#include "platform/1_text/format.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/lists.h"
#include "reports/framework/config.h"
#include "reports/framework/entry.h"
#include "reports/framework/hour_slots.h"
#include "reports/framework/report_table.h"
#include "reports/framework/temp_table.h"
#include "reports/register/register_day.h"
#include "reports/register/user_lookups.h"
#include "reports/register/roll_printer.h"

namespace reportes {
namespace {

constexpr const char* kCaption = "Ventas por hora";
constexpr int kAyuda = 56;
constexpr const char* kSinVentas = "Archivo de ventas no existe";
constexpr const char* kHoras = "La hora inicial no debe ser mayor que la hora final";
// The title each slot length of the radio group gives.
constexpr const char* kTitulos[] = {"Ventas por cada 15 minutos", "Ventas por cada 30 minutos", "Ventas por hora",
                                    "Ventas por cada 2 horas"};

// The temporary table's columns, one row per slot: its start and end, how many paid notes fell in
// it and the sum of their TotDoc.
std::vector<db::FieldDef> CamposFranja() {
    return {{"FechaIni", db::FieldType::DateTime, 0, false},
            {"FechaFin", db::FieldType::DateTime, 0, false},
            {"Cont", db::FieldType::Integer, 0, false},
            {"Monto", db::FieldType::Float, 0, false}};
}

}  // namespace

class TfrmVenXHora : public TfrmDiaDeCaja {
public:
    explicit TfrmVenXHora(vcl::TComponent* owner);

    CajeroYVendedor usuarios;
    velmor::TVlmEdit* edtHoraIni;
    velmor::TVlmEdit* edtHoraFin;
    // Made in OnCreate, filled anew by each LlenaFranjas and read by the layout through the
    // dataset name "tmptabla_Tabla".
    TTablaTemporal* tblQuery;

    // P1 the cashier (empty: all), P2 the day; the station's store and register, hourly.
    bool ModoDirecto(const std::string& p1, const std::string& p2) override;

protected:
    std::string ArchivoReporte() override { return "RVenHora.QR2"; }
    // Every dataset the layout opens is pointed at the slot table, whatever its name.
    void AlAbrirDataset(report::Dataset& ds) override { tblQuery->Apunta(ds); }
    void AlCargarReporte(report::Report& r) override;

private:
    void HoraExit(velmor::TVlmEdit* edit);
    // The slots of the chosen day into the table; false (and told) without the day's file.
    bool LlenaFranjas();
    // Reads the edit's text as a time of day with the edit's own settings; unreadable text throws
    // text::ConvertError, which each caller catches.
    text::TDateTime Hora(velmor::TVlmEdit* edit) const;
};

TfrmVenXHora::TfrmVenXHora(vcl::TComponent* owner)
    : TfrmDiaDeCaja(owner, "TfrmVenXHora", kCaption, kAyuda, "&Nombre  de la tienda", "N&ombre de la caja", "&Fecha"),
      usuarios(*this, 102, "C&ajero", "&Vendedor") {
    edtHoraIni = vcl::NewControl<velmor::TVlmEdit>(this, "edtHoraIni");
    edtHoraFin = vcl::NewControl<velmor::TVlmEdit>(this, "edtHoraFin");
    int izquierda = 148;
    for (auto* e : {edtHoraIni, edtHoraFin}) {
        e->SetTipoDeDato(velmor::tyHora);
        e->SetBounds(izquierda, 162, 70, 23);
        e->SetTabStop(true);
        e->OnExit = [this, e](vcl::TObject*) { HoraExit(e); };
        izquierda += 90;
    }
    auto* lblHora = vcl::NewControl<vcl::TLabel>(this, "lblHora");
    lblHora->SetCaption("&Hora (inicial y final)");
    lblHora->SetBounds(12, 166, 130, 16);
    lblHora->SetFocusControl(edtHoraIni);
    NuevaPeriodicidad(192);
    // The hourly title to start with; the radio group's OnClick later replaces it with the title
    // of the chosen slot length.
    NuevoTitulo(260, kTitulos[2]);
    ColocaBotones(296);

    tblQuery = new TTablaTemporal(this, "tmptabla", CamposFranja());
    tblQuery->Dataset = "tmptabla_Tabla";
    camposDinero = {"lblTotal", "lblMonto"};
    VarianteCuarenta(caja.cajas, "RVenHora40.QR2", Rollo(caja.cajas));

    // The base handler runs first, then the defaults: the whole day from 00:00 to 23:59, in
    // one-hour slots, with the table already made.
    OnCreate = [this, base = OnCreate](vcl::TObject* s) {
        base(s);
        usuarios.Abre();
        edtHoraIni->SetText("00:00");
        edtHoraFin->SetText("23:59");
        rgrpResumen->SetItemIndex(kUnaHora);
        tblQuery->Crea();
    };
    // Choosing a slot length overwrites any title the user typed; with no item selected (-1) the
    // title stays.
    rgrpResumen->OnClick = [this](vcl::TObject*) {
        if (rgrpResumen->ItemIndex() >= 0) edtTitReporte->SetText(kTitulos[rgrpResumen->ItemIndex()]);
    };
    // Runs before every report; false stops the run.
    AntesDeReportar([this] { return LlenaFranjas(); });
}

text::TDateTime TfrmVenXHora::Hora(velmor::TVlmEdit* edit) const {
    return text::StrToTime(edit->Text(), edit->Settings());
}

// Both times are checked whichever edit is left. An unreadable time or a start after the end is
// told, and focus goes back to the edit just left.
void TfrmVenXHora::HoraExit(velmor::TVlmEdit* edit) {
    if (SaliendoSinValidar(true)) return;
    try {
        if (Hora(edtHoraIni) <= Hora(edtHoraFin)) return;
        vcl::MessageBox(kHoras, "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
    } catch (const text::ConvertError& e) {
        vcl::MessageBox(e.what(), "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
    }
    edit->SetFocus();
}

// Returns true even when nothing printed, because the missing file has already been told.
bool TfrmVenXHora::ModoDirecto(const std::string& p1, const std::string& p2) {
    TomaEstacion(Configuracion().CajaActual, p2);
    usuarios.TomaCajero(p1);
    // A day without its file is told as in the dialog, and nothing prints.
    if (!LlenaFranjas()) return true;
    ImprimeDirecto();
    // In direct mode the table is dropped once printed; the dialog keeps it between runs.
    tblQuery->Borra();
    return true;
}

// Both times are parsed before the file check, so a bad time is told first; the two bare Hora
// calls only validate.
bool TfrmVenXHora::LlenaFranjas() {
    try {
        fecha_ = edtFecDesde->TextAsDate();
        Hora(edtHoraIni);
        Hora(edtHoraFin);
    } catch (const text::ConvertError& e) {
        vcl::MessageBox(e.what(), "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return false;
    }
    const std::string raiz = Raiz();
    if (!ExisteTabla(ArchivoDelDia(tables::DayKind::Ventas, raiz))) {
        vcl::MessageBox(kSinVentas, "Advertencia", vcl::MB_OK | vcl::MB_ICONEXCLAMATION);
        return false;
    }
    const int minutos = MinutosDeFranja();
    const auto franjas = FranjasDelDia(fecha_, Hora(edtHoraIni), Hora(edtHoraFin), minutos);
    // One zeroed counter and sum per slot, so a slot without sales still gets a row with 0 notes
    // and 0 amount.
    std::vector<long long> notas(franjas.size(), 0);
    std::vector<double> montos(franjas.size(), 0);

    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add("Select Fecha, TotDoc From V" + raiz);
    // Only paid notes ('N') are counted, optionally narrowed to one cashier and one seller.
    q.SQL.Add("Where Caja = " + db::QuoteValue(caja.codigo) + " And Status = 'N'");
    if (!usuarios.strCajero.empty()) q.SQL.Add("And Cajero = " + db::QuoteValue(usuarios.strCajero));
    if (!usuarios.strVendedor.empty()) q.SQL.Add("And Vendedor = " + db::QuoteValue(usuarios.strVendedor));
    q.Open();
    // Each note goes to the slot its time falls in, whatever order the rows come in.
    for (q.First(); !q.Eof(); q.Next()) {
        const auto k = FranjaDe(franjas, q.FieldByName("Fecha").AsDateTime());
        // A note whose time lies outside every slot, such as one before the start hour, is
        // skipped.
        if (!k) continue;
        ++notas[*k];
        montos[*k] += q.FieldByName("TotDoc").AsFloat();
    }
    q.Close();

    tblQuery->Crea();
    db::TTable t;
    t.DatabaseName = kAlias;
    t.TableName = tblQuery->TableName();
    t.Open();
    // One row per slot, in the order FranjasDelDia gives them, so the layout lists every slot.
    for (size_t k = 0; k < franjas.size(); ++k) {
        t.Append();
        t.FieldByName("FechaIni").SetAsDateTime(franjas[k].ini);
        t.FieldByName("FechaFin").SetAsDateTime(franjas[k].fin);
        t.FieldByName("Cont").SetAsInteger(notas[k]);
        t.FieldByName("Monto").SetAsFloat(montos[k]);
        t.Post();
    }
    t.Close();
    return true;
}

void TfrmVenXHora::AlCargarReporte(report::Report& r) {
    EncabezadoDelDia(r);
    usuarios.Encabezado(r, "lblNumCajero", "lblNomCajero", "lblNumVendedor", "lblNomVendedor");
    // One minute is 1/1440 of a day. The total reads as the whole day when the start is before
    // 00:00:30 and the end after about 23:58:30. The default 23:59 (1439/1440 ≈ 0.99931) passes,
    // since 1 − 1.5/1440 ≈ 0.99896. An end of 23:58 (≈ 0.99861) does not.
    constexpr double kUnMinuto = 1.0 / 1440;
    LeyendaDelTotal(r, Hora(edtHoraIni) < kUnMinuto / 2 && Hora(edtHoraFin) > 1 - kUnMinuto * 1.5);
}

}  // namespace reportes

// The exported entry: the three parameters go unchanged to EjecutaDialogo, which runs this form.
REPORTES_EXPORT void RResumenVentaHora(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmVenXHora>(p1, p2, p3);
}
