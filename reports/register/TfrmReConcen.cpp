// Concentrated registers (RCajasConcen): for one store and one week, a grid of the store's
// registers against the seven days telling whether each register's sales of the day have been
// concentrated into the inventory movements ("Si"), are still only in the day's notes ("No"),
// or have no notes to concentrate ("No existe archivo"). The grid goes into a temporary table
// the layout prints.
// Not here: the concentration itself (done by the point of sale), the per-day file names
// (day_files.h).
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/tolmabase/seguro.h"
#include "host/tolmabase/tolmabase.h"
#include "host/velmor/vlmedit.h"
#include "platform/1_text/format.h"
#include "platform/2_db/query.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/panels.h"
#include "reports/framework/config.h"
#include "reports/framework/date_edit.h"
#include "reports/framework/day_files.h"
#include "reports/framework/entry.h"
#include "reports/framework/sql_criteria.h"
#include "reports/framework/store_picker.h"
#include "reports/framework/temp_table.h"

namespace reportes {
namespace {

constexpr const char* kCaption = "Relación semanal de cajas concentradas";
constexpr int kAyuda = 176;
constexpr const char* kLayout = "RCajasConcen.QR2";
constexpr const char* kConcentrada = "Si";
constexpr const char* kSinConcentrar = "No";
constexpr const char* kSinArchivo = "No existe archivo";
constexpr const char* kHintCalendario = "F2 Calendario";
// The caption of each day's column: "dom 25/ene".
constexpr const char* kFormatoDia = "ddd dd'/'mmm";
constexpr int kDias = 7;

std::vector<db::FieldDef> CamposCajConcen() {
    std::vector<db::FieldDef> campos = {{"Caja", db::FieldType::String, 2, false}};
    for (int d = 1; d <= kDias; ++d) campos.push_back({"Dia" + std::to_string(d), db::FieldType::String, 20, false});
    return campos;
}

}  // namespace

class TfrmReConcen : public TfrmReporte {
public:
    explicit TfrmReConcen(vcl::TComponent* owner);

    SelectorTienda tienda;
    vcl::TDBLookupComboBox* lkcmbTiendas;
    velmor::TVlmEdit* edtFecIni;
    velmor::TVlmEdit* edtFecFin;
    TTablaTemporal* tblCajConcen;

protected:
    std::string ArchivoReporte() override { return kLayout; }
    void PrepararReporte() override { LlenaCajConcen(); }
    void AlAbrirDataset(report::Dataset& ds) override { tblCajConcen->Apunta(ds); }
    void AlCargarReporte(report::Report& r) override;

private:
    // The initial date becomes the first day of its week, the final one six days later.
    void edtFecIniExit();
    // The grid of the store shown, into a new temporary table (the previous run's is deleted).
    void LlenaCajConcen();

    text::TDateTime semana_ = 0;
};

TfrmReConcen::TfrmReConcen(vcl::TComponent* owner)
    : TfrmReporte(owner, "TfrmReConcen", kCaption, kAyuda), tienda(*this, this, "&Tiendas", 12, 12, 260, 72) {
    lkcmbTiendas = tienda.combo;
    abiertoTrasImprimir = true;  // the grid of another week or store next
    auto* grpFecha = vcl::NewControl<vcl::TGroupBox>(this, "grpFecha");
    grpFecha->SetCaption("&Fecha ");
    grpFecha->SetBounds(12, 44, 332, 84);
    edtFecIni = NuevaFecha(grpFecha, "edtFecIni", "Inicial", 12, 20, 72);
    edtFecFin = NuevaFecha(grpFecha, "edtFecFin", "Final", 12, 50, 72);
    // The week is chosen with the calendar only; the final date follows from it.
    edtFecIni->SetReadOnly(true);
    edtFecIni->SetBoton1Visible(true);
    edtFecIni->SetBoton1Hint(kHintCalendario);
    edtFecFin->SetEnabled(false);
    edtFecIni->OnExit = [this](vcl::TObject*) { edtFecIniExit(); };
    edtFecIni->OnChange = [this](vcl::TObject*) { edtFecIniExit(); };
    ColocaBotones(140);
    SetBorderStyle(vcl::bsToolWindow);
    SetKeyPreview(false);
    ayudaDevuelveFoco = false;

    // "CajConcen", then "CajConcen1", "CajConcen2"... while another station holds the name.
    tblCajConcen = new TTablaTemporal(this, "CajConcen", CamposCajConcen(), Numeracion::DesdeUno);
    tblCajConcen->Dataset = "CajConcen";

    OnCreate = [this](vcl::TObject*) {
        tienda.Abre();
        edtFecIni->SetDate(tolmabase::FirstDayOfWeek(text::Now()));
        edtFecIniExit();
    };
    // The host's store is not preselected: the catalogue's first store is shown.
    OnShow = [this](vcl::TObject*) {
        tienda.tiendas.First();
        if (!tienda.tiendas.Eof()) tienda.Muestra(tienda.tiendas.FieldByName("Tienda").AsString());
    };
}

void TfrmReConcen::edtFecIniExit() {
    text::TDateTime dia = 0;
    try {
        dia = edtFecIni->TextAsDate();
    } catch (const text::ConvertError&) {
        return;  // half-written text: the week stays as it was
    }
    semana_ = tolmabase::FirstDayOfWeek(dia);
    // Writing the same text raises no change, so this ends after one round.
    edtFecIni->SetDate(semana_);
    edtFecFin->SetDate(semana_ + kDias - 1);
}

void TfrmReConcen::LlenaCajConcen() {
    const std::string codigoTienda = lkcmbTiendas->KeyValue();
    const RangoFechas semana{semana_, semana_ + kDias - 1};

    // The store's registers, in the catalogue's order.
    std::vector<std::string> cajas;
    {
        db::TQuery q;
        q.DatabaseName = kAlias;
        q.SQL.Add("Select Caja From Cajas Where " + CondicionIgual("Tienda", codigoTienda) + " Order By Caja");
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) cajas.push_back(q.FieldByName("Caja").AsString());
    }

    // Registers and days with movements. The range takes the whole day, so a movement whose
    // date carries a time of day still counts; the store keeps another store's register of the
    // same code out.
    std::set<std::pair<std::string, int>> concentradas;
    {
        db::TQuery q;
        q.DatabaseName = kAlias;
        q.SQL.Add("Select Caja, Fecha From MovProd");
        q.SQL.Add(Where({CondicionIgual("Tienda", codigoTienda), CondicionFechas("Fecha", semana)}));
        q.SQL.Add("Group By Caja, Fecha");
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const int dia = static_cast<int>(text::DateOf(q.FieldByName("Fecha").AsDateTime()) - semana_);
            concentradas.emplace(q.FieldByName("Caja").AsString(), dia);
        }
    }

    // Registers with notes in each day's file; a file read once whichever row asks for it.
    std::map<std::string, std::set<std::string>> conNotas;
    auto tieneNotas = [&](const std::string& archivo, const std::string& caja) {
        auto it = conNotas.find(archivo);
        if (it == conNotas.end()) {
            std::set<std::string> registradas;
            if (ExisteTabla(archivo)) {
                db::TQuery q;
                q.DatabaseName = kAlias;
                q.SQL.Add("Select Caja From " + archivo.substr(0, archivo.size() - 3) + " Group By Caja");
                q.Open();
                for (q.First(); !q.Eof(); q.Next()) registradas.insert(q.FieldByName("Caja").AsString());
            }
            it = conNotas.emplace(archivo, std::move(registradas)).first;
        }
        return it->second.count(caja) > 0;
    };

    tblCajConcen->Crea();
    db::TTable t;
    t.DatabaseName = tblCajConcen->DatabaseName;
    t.TableName = tblCajConcen->TableName();
    t.Open();
    for (const std::string& caja : cajas) {
        t.Append();
        t.FieldByName("Caja").SetAsString(caja);
        for (int d = 0; d < kDias; ++d) {
            const char* estado = kSinArchivo;
            if (concentradas.count({caja, d})) estado = kConcentrada;
            else if (tieneNotas(ArchivoDelDia(tables::DayKind::Ventas, RaizDelDia(codigoTienda, caja, semana_ + d)), caja))
                estado = kSinConcentrar;
            t.FieldByName("Dia" + std::to_string(d + 1)).SetAsString(estado);
        }
        tolmabase::PostSeguroEnTabla(t);
    }
    t.Close();
}

void TfrmReConcen::AlCargarReporte(report::Report& r) {
    r.SetCaption("lblFecDesde", edtFecIni->Text());
    r.SetCaption("lblFecHasta", edtFecFin->Text());
    r.SetCaption("lblNumTienda", lkcmbTiendas->Text());
    r.SetCaption("lblTienda", tienda.tiendas.FieldByName("Descripcio").AsString());
    for (int d = 0; d < kDias; ++d)
        r.SetCaption("lblDia" + std::to_string(d + 1), text::FormatDateTime(kFormatoDia, semana_ + d, rppdlg->Formats));
}

}  // namespace reportes

REPORTES_EXPORT void RCajasConcen(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmReConcen>(p1, p2, p3);
}
