// Weekly income (RIngresoSemanal): the sales of seven consecutive days as a grid, one row per
// hour of the chosen hours, one column per day, for one store, cashier and seller or all. The
// dialog sums the income into an hour table and turns it into the grid table the layout reads.
// Not here: where the hour slots fall (hour_slots.h), the period table's refill (periods.h),
// the temporary tables' life (temp_table.h).
#include <array>
#include <cmath>
#include <map>

#include "host/velmor/vlmedit.h"
#include "platform/1_text/format.h"
#include "platform/1_text/money.h"
#include "platform/2_db/batch.h"
#include "platform/2_db/names.h"
#include "platform/2_db/query.h"
#include "platform/2_db/session.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/panels.h"
#include "platform/3_report/report.h"
#include "platform/4_adapters/db/list_source.h"
#include "reports/framework/config.h"
#include "reports/framework/criteria.h"
#include "reports/framework/date_pick.h"
#include "reports/framework/entry.h"
#include "reports/framework/hour_range.h"
#include "reports/framework/hour_slots.h"
#include "reports/framework/periods.h"
#include "reports/framework/report_table.h"
#include "reports/framework/sql_criteria.h"
#include "reports/framework/temp_table.h"

namespace reportes {
namespace {

// Builds a week's income grid: seven consecutive days from the chosen initial date, one row per
// hour inside the chosen hour range, for the chosen store, cashier and seller, or all of them.
// PrepararReporte fixes dia_ and writes every day's hour slots to the period table. It then
// creates the two temporary tables: LlenaHoras fills the hour table, and LlenaCuadro pivots that
// table's sums into the seven-column grid table. AlCargarReporte writes the heading from dia_, so
// it relies on PrepararReporte having set it. Both tables are deleted after each preview and each
// print, so every run creates them anew.
constexpr const char* kCaption = "Resumen semanal de ingresos";
constexpr int kAyuda = 184;
constexpr const char* kTituloDefecto = "Resumen semanal de ingresos";
constexpr const char* kTodos = "Todos";
constexpr const char* kTodas = "Todas";
// Indexed by DayOfWeek(dia) - 1 in AlCargarReporte, so the order starts at Sunday to match a
// DayOfWeek of 1 for it.
constexpr const char* kAbreviaturas[] = {"Dom", "Lun", "Mar", "Mie", "Jue", "Vie", "Sab"};
// The quoted slashes print as literal slashes between day, month name and year in the range
// heading.
constexpr const char* kFormatoFechaRango = "dd'/'mmm'/'yyyy";
// Written straight after a day abbreviation, so the leading space separates them: "Lun" plus this
// format gives "Lun 05/" followed by the month name.
constexpr const char* kFormatoColumna = " dd'/'mmm";
constexpr int kDias = 7;
// Upper limit on the characters the title edit accepts.
constexpr int kTitReporteMax = 60;

// The hour table: the hour of day, the day of the month alone (not a full date), and the amount.
// LlenaHoras writes it and LlenaCuadro sums it.
std::vector<db::FieldDef> CamposHoras() {
    return {{"hora", db::FieldType::Integer, 0, false},
            {"fecha", db::FieldType::Integer, 0, false},
            {"ventas", db::FieldType::Float, 0, false}};
}

// The grid table: the hour, then ventas1 to ventas7, where column i holds day dia_ + i - 1.
// AlCargarReporte numbers the layout's labels the same way.
std::vector<db::FieldDef> CamposCuadro() {
    std::vector<db::FieldDef> c{{"hora", db::FieldType::Integer, 0, false}};
    for (int i = 1; i <= kDias; ++i) c.push_back({"ventas" + std::to_string(i), db::FieldType::Float, 0, false});
    return c;
}

// A temporary table's file, written in one transaction.
db::BatchWriter Escritor(const TTablaTemporal& tabla) {
    return db::BatchWriter(db::ResolveTableFile(db::DatabaseFolder(tabla.DatabaseName), tabla.TableName()),
                           db::TableDef{tabla.TableName(), tabla.Campos, tabla.Indices});
}

}  // namespace

// The weekly income dialog. It adds store, cashier and seller lookups, a date pair, an hour pair
// and a title to the report framework's form, and it owns the two temporary tables of each run.
class TfrmResSemIng : public TfrmReporte {
public:
    explicit TfrmResSemIng(vcl::TComponent* owner);

    vcl::TDBLookupComboBox* lkcmbTiendas;
    vcl::TDBLookupComboBox* lkcmbCajero;
    vcl::TDBLookupComboBox* lkcmbVendedor;
    velmor::TVlmEdit* edtFecIni;
    velmor::TVlmEdit* edtFecFin;
    velmor::TVlmEdit* edtHoraIni;
    velmor::TVlmEdit* edtHoraFin;
    vcl::TEdit* edtTitReporte;
    db::TTable tblTiendas;
    db::TTable tblUsuarios;
    TTablaTemporal* Table1;  // the hour table
    TTablaTemporal* Table2;  // the grid

protected:
    std::string ArchivoReporte() override { return "RIngSem.QR2"; }
    void PrepararReporte() override;
    void Imprimir() override;
    // Each dataset the layout opens goes to the grid table's Apunta, so the layout reads the rows
    // LlenaCuadro wrote.
    void AlAbrirDataset(report::Dataset& ds) override { Table2->Apunta(ds); }
    void AlCargarReporte(report::Report& r) override;

private:
    // The chosen key of a lookup and the name shown for it (Descripcio of the store, Nick of a
    // user), both empty without a choice.
    std::pair<std::string, std::string> Eleccion(vcl::TDBLookupComboBox* combo, const char* tabla, const char* clave,
                                                 const char* nombre) const;
    void LlenaHoras(const std::vector<std::vector<Franja>>& franjas);
    void LlenaCuadro();
    void BorraTablas();

    // Both user lookups, cashier and seller, list through the one user source.
    db::TDataSetListSource fuenteTiendas_, fuenteUsuarios_;
    Criterios criterios_{*this};
    // Taken with floor, so it has no time part. LlenaHoras, LlenaCuadro and AlCargarReporte all
    // count the week's days from it.
    text::TDateTime dia_ = 0;  // the week's first day
};

TfrmResSemIng::TfrmResSemIng(vcl::TComponent* owner)
    : TfrmReporte(owner, "TfrmResSemIng", kCaption, kAyuda), fuenteTiendas_(tblTiendas), fuenteUsuarios_(tblUsuarios) {
    // Binds each table component to its table under the alias before the lookups that list from
    // them are built.
    TablaDelAlias(tblTiendas, "tblTiendas", "Tiendas");
    TablaDelAlias(tblUsuarios, "tblUsuarios", "Usuarios.DB");

    lkcmbTiendas = NuevoLookup(this, "lkcmbTiendas", &fuenteTiendas_, "Tienda", "Tienda;Descripcio", "&Tienda", 12, 12,
                               260, 96);
    lkcmbCajero = NuevoLookup(this, "lkcmbCajero", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", "Ca&jero", 12, 42,
                              260, 96);
    lkcmbVendedor = NuevoLookup(this, "lkcmbVendedor", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", "&Vendedor", 12,
                                72, 260, 96);
    // Hands the cashier and seller lookups and their table to the criteria helper; Eleccion's
    // comment relies on the filter this sets on their lists.
    criterios_.Usuarios(lkcmbCajero, lkcmbVendedor, &tblUsuarios);

    // Builds a captioned group with an Inicial and a Final edit. With prefix "Fec" the edits are
    // named edtFecIni and edtFecFin and the labels lbledtFecIni and lbledtFecFin. The Inicial pair
    // starts at x 12 and the Final pair at x 184.
    auto grupo = [this](const char* nombre, const char* caption, int top, velmor::TVlmEdit*& ini,
                        velmor::TVlmEdit*& fin, const char* prefijo) {
        auto* g = vcl::NewControl<vcl::TGroupBox>(this, nombre);
        g->SetCaption(caption);
        g->SetBounds(12, top, 356, 54);
        int left = 12;
        // Each tuple carries a pointer to the reference parameter, so the assignment below stores
        // the new edit into the caller's member, such as edtFecIni.
        for (auto [edit, etiqueta, sufijo] : {std::tuple{&ini, "Inicial", "Ini"}, std::tuple{&fin, "Final", "Fin"}}) {
            *edit = vcl::NewControl<velmor::TVlmEdit>(g, std::string("edt") + prefijo + sufijo);
            auto* lbl = vcl::NewControl<vcl::TLabel>(g, std::string("lbl") + (*edit)->Name());
            lbl->SetCaption(etiqueta);
            lbl->SetBounds(left, 24, 50, 16);
            (*edit)->SetBounds(left + 52, 20, 104, 23);
            (*edit)->SetTabStop(true);
            left += 172;
        }
    };
    grupo("grpFecha", "&Fecha ", 104, edtFecIni, edtFecFin, "Fec");
    grupo("grpHora", "&Hora ", 164, edtHoraIni, edtHoraFin, "Hora");
    for (auto* e : {edtFecIni, edtFecFin}) e->SetTipoDeDato(velmor::tyFecha);
    ConSelectorFecha(edtFecIni);
    // The final date is only ever computed from the initial one, never typed.
    edtFecFin->SetEnabled(false);
    for (auto* e : {edtHoraIni, edtHoraFin}) {
        e->SetTipoDeDato(velmor::tyHora);
        // Each hour edit, when left, has both hours checked by RevisaHoras, which is told which of
        // the two was just left.
        e->OnExit = [this, e](vcl::TObject*) { RevisaHoras(*this, edtHoraIni, edtHoraFin, e); };
    }
    // The end of the default range. The start, 08:00, is set in OnCreate.
    edtHoraFin->SetText("13:59");

    edtTitReporte = vcl::NewControl<vcl::TEdit>(this, "edtTitReporte");
    edtTitReporte->SetMaxLength(kTitReporteMax);
    edtTitReporte->SetText(kTituloDefecto);
    edtTitReporte->SetTabStop(true);
    auto* lblTit = vcl::NewControl<vcl::TLabel>(this, "lblTitReporte");
    lblTit->SetCaption("Título del &reporte");
    lblTit->SetBounds(12, 230, 120, 16);
    lblTit->SetFocusControl(edtTitReporte);
    edtTitReporte->SetBounds(136, 226, 232, 23);
    // The buttons go below the title row, which sits at 226 and is 23 high.
    ColocaBotones(262);

    // The hour table gets no Dataset name; only the grid table is read by the layout.
    Table1 = new TTablaTemporal(this, "Tblgrupo", CamposHoras());
    Table2 = new TTablaTemporal(this, "Tblfinal", CamposCuadro());
    Table2->Dataset = "Tblfinal";
    encabezadoTienda = true;  // lblNomTienda: the store the host passed

    // The week always has seven days: the final date follows the initial one.
    edtFecIni->OnExit = [this](vcl::TObject*) {
        try {
            // Example: an initial date of 3 March at any hour gives a final date of 9 March, 3 + 7
            // - 1, because floor drops the time part first.
            edtFecFin->SetDate(std::floor(edtFecIni->TextAsDate()) + kDias - 1);
        } catch (const text::ConvertError& e) {
            // When the form is being left without validation, the unreadable date goes unannounced
            // and focus is not pulled back.
            if (SaliendoSinValidar(true)) return;
            vcl::MessageBox(e.what(), "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
            edtFecIni->SetFocus();
        }
    };
    // The hour and grid tables exist only while a preview or a print is being made.
    btnPreview->OnClick = [this, base = btnPreview->OnClick](vcl::TObject* s) {
        // The inherited preview runs first and reads the tables; only after it returns are they
        // deleted.
        base(s);
        BorraTablas();
    };
    OnCreate = [this](vcl::TObject*) {
        edtFecIni->SetDate(text::Today());
        // Running the exit handler by hand fills the final date at once. Otherwise it would stay
        // empty until the user first leaves the initial date.
        edtFecIni->OnExit(edtFecIni);
        if (!tblUsuarios.Active()) tblUsuarios.Open();
        if (!tblTiendas.Active()) tblTiendas.Open();
        edtHoraIni->SetText("08:00");
    };
}

// Runs a separate query for the name of the chosen key. An empty key returns two empty strings
// without querying. A key with no matching row returns the key with an empty name.
std::pair<std::string, std::string> TfrmResSemIng::Eleccion(vcl::TDBLookupComboBox* combo, const char* tabla,
                                                            const char* clave, const char* nombre) const {
    const std::string valor = combo->KeyValue();
    if (valor.empty()) return {};
    // Read apart from the lookups' list, whose filter shows cashiers or sellers only.
    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add(std::string("Select ") + nombre + " From " + tabla + " Where " + CondicionIgual(clave, valor));
    q.Open();
    return {valor, q.Eof() ? std::string() : q.Fields(0).AsString()};
}

void TfrmResSemIng::PrepararReporte() {
    // Any time part of the typed date is dropped, so day offsets from dia_ are whole numbers.
    dia_ = std::floor(edtFecIni->TextAsDate());
    const text::TDateTime ini = HoraDe(edtHoraIni), fin = HoraDe(edtHoraFin);
    std::vector<std::vector<Franja>> franjas;
    std::vector<Periodo> filas;
    for (int d = 0; d < kDias; ++d) {
        // The slots are kept per day so that LlenaHoras matches an income only against the slots
        // of its own day.
        franjas.push_back(FranjasPorHora(dia_ + d, 1, ini, fin));
        // The period table gets every slot of the week as one flat list, day after day.
        for (const Franja& f : franjas.back()) filas.push_back({f.ini, f.fin});
    }
    // The periods are written before the tables are created and filled, in this order.
    EscribeFecEst(kAlias, filas);
    Table1->Crea();
    Table2->Crea();
    // The hour table must be complete before LlenaCuadro sums it.
    LlenaHoras(franjas);
    LlenaCuadro();
}

// One row per slot with no sales, so every hour of every day is present, and one per income
// inside a slot: its own hour and day of the month.
void TfrmResSemIng::LlenaHoras(const std::vector<std::vector<Franja>>& franjas) {
    db::BatchWriter horas = Escritor(*Table1);
    // Keeps only the hour and the day of the month. Example: an income at 14:35 on the 5th becomes
    // hora 14, fecha 5 with its amount.
    auto fila = [&](text::TDateTime momento, double ventas) {
        const text::Time t = text::DecodeTime(momento);
        horas.Append({db::Value(static_cast<std::int64_t>(t.hour)),
                      db::Value(static_cast<std::int64_t>(text::DecodeDate(momento).day)), db::Value(ventas)});
    };
    // A zero row for the start of every slot makes each hour of each day appear in the sums even
    // with no sales, so the grid has a row for every hour in the range.
    for (const auto& dia : franjas)
        for (const Franja& f : dia) fila(f.ini, 0);

    // Takes the whole week by date, without rows whose Doc_Zod equals "S", before the hour slots
    // narrow it.
    std::vector<std::string> condiciones{CondicionFechas("Fecha", {dia_, dia_ + kDias - 1}),
                                         CondicionDistinto("Doc_Zod", {"S"})};
    CriteriosElegidos elegidos;
    elegidos.tienda = lkcmbTiendas->KeyValue();
    elegidos.cajero = lkcmbCajero->KeyValue();
    elegidos.vendedor = lkcmbVendedor->KeyValue();
    // The criteria helper takes column names by position. The store, cashier and seller get their
    // Ingresos columns, and the empty names are for criteria this report does not filter.
    for (std::string& c : Condiciones(elegidos, {"Tienda", "", "Cajero", "Vendedor", "", "", "", ""}))
        condiciones.push_back(std::move(c));
    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add("Select Fecha, Ventas From Ingresos");
    q.SQL.Add(Where(condiciones));
    for (q.Open(); !q.Eof(); q.Next()) {
        const text::TDateTime fecha = q.FieldByName("Fecha").AsDateTime();
        // The day offset within the week. Example: with dia_ on the 10th, an income on the 12th at
        // 10:15 gives 2 and is matched against that day's slots.
        const auto d = static_cast<long>(std::floor(fecha) - dia_);
        // Incomes outside the week, or outside every hour slot of their day (outside the chosen
        // hours), are skipped.
        if (d < 0 || d >= kDias || !FranjaDe(franjas[static_cast<size_t>(d)], fecha)) continue;
        fila(fecha, q.FieldByName("Ventas").AsFloat());
    }
    q.Close();
    // Nothing reaches the hour table file until this single commit after all rows are appended.
    horas.Commit();
}

// The hour table summed by hour and day of the month, one grid row per hour; the day of the
// month finds the column, the seven days of a week having seven different ones.
void TfrmResSemIng::LlenaCuadro() {
    // Works across a month's end. A week from 29 January maps 29, 30 and 31 to columns 1 to 3 and
    // 1 to 4 February to columns 4 to 7, because seven consecutive days never repeat a day of the
    // month.
    std::map<int, int> columna;  // day of the month -> column 1..7
    for (int i = 0; i < kDias; ++i) columna[text::DecodeDate(dia_ + i).day] = i + 1;
    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add("select hora, fecha, sum(ventas) as ventas from " + Table1->TableName());
    q.SQL.Add("group by hora, fecha");
    q.SQL.Add("order by hora, fecha");
    std::map<int, std::array<double, kDias>> cuadro;
    for (q.Open(); !q.Eof(); q.Next()) {
        // A summed row whose day of the month is not one of the week's is dropped.
        const auto c = columna.find(q.FieldByName("fecha").AsInteger());
        if (c == columna.end()) continue;
        // The first sum seen for an hour creates its row with all seven days at zero, so days with
        // no row for that hour print 0.
        auto [fila, nueva] = cuadro.try_emplace(q.FieldByName("hora").AsInteger());
        if (nueva) fila->second.fill(0);
        // Column c maps to array slot c - 1, so ventasN of the grid is slot N - 1.
        fila->second[static_cast<size_t>(c->second - 1)] = q.FieldByName("ventas").AsFloat();
    }
    q.Close();
    db::BatchWriter tabla = Escritor(*Table2);
    // std::map keeps the hours ascending, so grid rows are written from the earliest hour to the
    // latest.
    for (const auto& [hora, ventas] : cuadro) {
        db::BatchWriter::Row r{db::Value(static_cast<std::int64_t>(hora))};
        for (double v : ventas) r.push_back(db::Value(v));
        tabla.Append(r);
    }
    tabla.Commit();
}

// Drops both temporary tables; PrepararReporte creates them again on the next run.
void TfrmResSemIng::BorraTablas() {
    Table1->Borra();
    Table2->Borra();
}

// The dialog stays open after printing, for the next week or store.
void TfrmResSemIng::Imprimir() {
    // The inherited print runs on the filled tables before they are deleted.
    TfrmReporte::Imprimir();
    BorraTablas();
    SetModalResult(vcl::mrNone);
}

void TfrmResSemIng::AlCargarReporte(report::Report& r) {
    const auto& f = rppdlg->Formats;
    // One money mask, from the dialog's formats, for every amount label.
    const std::string mascara = text::MoneyMask(f);
    for (int i = 1; i <= kDias; ++i) {
        const std::string n = std::to_string(i);
        // Each day column has a detail label and a total label with the same number as its grid
        // column.
        r.SetDisplayMask("lblVtas" + n, mascara);
        r.SetDisplayMask("lblTotVtas" + n, mascara);
        const text::TDateTime dia = dia_ + i - 1;
        // Heading of column i, the day dia_ + i - 1: its abbreviation followed by day and month.
        // For a Monday the 5th this reads "Lun 05/" plus the month name.
        r.SetCaption("lblVentas" + n, std::string(kAbreviaturas[text::DayOfWeek(dia) - 1]) +
                                          text::FormatDateTime(kFormatoColumna, dia, f));
    }
    r.SetDisplayMask("lblTotal", mascara);
    r.SetDisplayMask("lblTotTotal", mascara);
    r.SetCaption("lblFecDesde", text::FormatDateTime(kFormatoFechaRango, dia_, f));
    r.SetCaption("lblFecHasta", text::FormatDateTime(kFormatoFechaRango, dia_ + kDias - 1, f));
    // The hours as typed, for instance "08:00 a 13:59".
    r.SetCaption("lblHoras", edtHoraIni->Text() + " a " + edtHoraFin->Text());
    // The same heading work for each of the three lookups: the table and field holding its name,
    // the layout labels for key and name, and the word printed when nothing is chosen.
    for (auto [combo, tabla, nombre, num, etiqueta, todos] :
         {std::tuple{lkcmbTiendas, "Tiendas", "Descripcio", "lblNumTienda", "lblTienda", kTodas},
          std::tuple{lkcmbCajero, "Usuarios", "Nick", "lblNumCajero", "lblCajero", kTodos},
          std::tuple{lkcmbVendedor, "Usuarios", "Nick", "lblNumVendedor", "lblVendedor", kTodos}}) {
        // Stores are looked up by Tienda; both the cashier and the seller are looked up by Usuario
        // in Usuarios.
        const auto [clave, texto] = Eleccion(combo, tabla, combo == lkcmbTiendas ? "Tienda" : "Usuario", nombre);
        r.SetCaption(num, clave.empty() ? todos : clave);
        r.SetCaption(etiqueta, texto);
    }
}

}  // namespace reportes

// Exported entry: runs this dialog through EjecutaDialogo with the host's three arguments, passed
// unchanged.
REPORTES_EXPORT void RIngresoSemanal(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmResSemIng>(p1, p2, p3);
}
