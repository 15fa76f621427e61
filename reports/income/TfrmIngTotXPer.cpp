// Income by period (RIngresoXPeriodo): the income of each period of 1, 7, 15 or 30 days,
// counted in days from the initial date (or the chosen weekday before it), by store, cashier
// and seller, ordered by store or by cashier. The dialog computes the rows into a temporary
// grouping table that the layout only reads.
// Not here: the dates, summary buttons and title (ingreso_total.*), the period table's refill
// (periods.h), the temporary table's life (temp_table.h).
#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/2_db/batch.h"
#include "platform/2_db/names.h"
#include "platform/2_db/query.h"
#include "platform/2_db/session.h"
#include "platform/2_vcl/lists.h"
#include "platform/3_report/report.h"
#include "platform/1_text/format.h"
#include "reports/framework/config.h"
#include "reports/framework/entry.h"
#include "reports/framework/periods.h"
#include "reports/framework/sql_criteria.h"
#include "reports/framework/temp_table.h"
#include "reports/income/ingreso_total.h"

namespace reportes {
namespace {

const TfrmIngresoTotal::Textos kTextos{"TfrmIngTotXPer", "Estadísticas de ingresos por periodo", 61,
                                       "RIngXPer.QR2", "Ingresos totales por periodo"};
constexpr const char* kOrdenes[] = {"Tienda", "Cajero", "Periodo (Fechas)"};
constexpr const char* kTitulos[] = {"Ingresos totales por tienda", "Ingresos totales por cajero",
                                    "Ingresos totales por periodo"};
constexpr const char* kDias[] = {"Domingo", "Lunes", "Martes", "Míercoles", "Jueves", "Viernes", "Sábado"};
constexpr const char* kResumenes[] = {"Resumen Diario", "Resumen Semanal", "Resumen Quincenal", "Resumen Mensual"};
// Days added to a period's first day to reach its last, by summary kind.
constexpr int kPasos[] = {0, 6, 14, 29};
constexpr const char* kTiendasInvertidas = "La clave de la tienda inicial no debe ser mayor a la final";
constexpr const char* kCajerosInvertidos = "La clave del Cajero inicial no debe ser mayor a la final";
constexpr const char* kVendedoresInvertidos = "La clave del vendedor inicial no debe ser mayor a la final";
constexpr const char* kTodos = "Todos";
constexpr const char* kPrimeraTienda = "01";
constexpr const char* kPrimerUsuario = "000";
constexpr const char* kFormatoFechaRango = "dd'/'mmm'/'yyyy";
constexpr const char* kFormatoFechaHoy = "dd'/'mmmm'/'yyyy";

enum Orden { kPorTienda = 0, kPorCajero = 1, kPorPeriodo = 2 };

// The grouping table: the two leading keys follow the order, so the primary index leads the
// record. FechaFin (the period's last day) lets the layout show the whole period.
std::vector<db::FieldDef> CamposGrupo(bool porCajero) {
    db::FieldDef tienda{"Tienda", db::FieldType::String, 2, false};
    db::FieldDef cajero{"Cajero", db::FieldType::String, 3, false};
    if (porCajero) std::swap(tienda, cajero);
    return {{"FechaIni", db::FieldType::DateTime, 0, false},
            tienda,
            cajero,
            {"Vendedor", db::FieldType::String, 3, false},
            {"Indice", db::FieldType::Integer, 0, false},
            {"Total", db::FieldType::Float, 0, false},
            {"Impuesto", db::FieldType::Float, 0, false},
            {"Descuento", db::FieldType::Float, 0, false},
            {"FechaFin", db::FieldType::DateTime, 0, false}};
}

std::vector<db::IndexDef> IndiceGrupo(bool porCajero) {
    return {{"", {"FechaIni", porCajero ? "Cajero" : "Tienda", porCajero ? "Tienda" : "Cajero", "Vendedor", "Indice"},
             true, true}};
}

// One row of the grouped income: the keys in the table's order, the income's own date.
struct FilaIngreso {
    text::TDateTime fecha = 0;
    std::string llave1, llave2, vendedor;
    double total = 0, impuesto = 0, descuento = 0;
    int periodo = -1;  // index into the periods, -1 for none
    int indice = 0;
};

// Each row gets the period that holds its date and a sequence number within that period, in
// the order of the income's own date, the two leading keys and the seller.
void NumeraPorPeriodo(std::vector<FilaIngreso>& filas, const std::vector<Periodo>& periodos) {
    std::sort(filas.begin(), filas.end(), [](const FilaIngreso& a, const FilaIngreso& b) {
        return std::tie(a.fecha, a.llave1, a.llave2, a.vendedor) < std::tie(b.fecha, b.llave1, b.llave2, b.vendedor);
    });
    std::vector<int> siguiente(periodos.size(), 0);
    for (FilaIngreso& f : filas) {
        auto p = std::upper_bound(periodos.begin(), periodos.end(), f.fecha,
                                  [](text::TDateTime t, const Periodo& q) { return t < q.ini; });
        if (p == periodos.begin() || f.fecha > std::prev(p)->fin) continue;
        f.periodo = static_cast<int>(std::prev(p) - periodos.begin());
        f.indice = siguiente[f.periodo]++;
    }
}

}  // namespace

class TfrmIngTotXPer : public TfrmIngresoTotal {
public:
    explicit TfrmIngTotXPer(vcl::TComponent* owner);

    vcl::TComboBox* cmbOrdPor;
    vcl::TComboBox* cmbDiaIni;
    vcl::TDBLookupComboBox* lkcmbTieDesde;
    vcl::TDBLookupComboBox* lkcmbTieHasta;
    vcl::TDBLookupComboBox* lkcmbCajDesde;
    vcl::TDBLookupComboBox* lkcmbCajHasta;
    vcl::TDBLookupComboBox* lkcmbVenDesde;
    vcl::TDBLookupComboBox* lkcmbVenHasta;
    TTablaTemporal* tblGrupo;

protected:
    void PrepararReporte() override;
    void Imprimir() override;
    void AlAbrirDataset(report::Dataset& ds) override { tblGrupo->Apunta(ds); }
    void AlCargarReporte(report::Report& r) override;
    std::string CondicionRango() override;
    std::string CondicionesSimples() override { return {}; }

private:
    // A key range as chosen: the keys and the names shown when each bound was chosen.
    struct RangoElegido {
        std::string ini, fin, nomIni, nomFin;
    };
    RangoElegido tiendas_, cajeros_, vendedores_;

    Orden OrdenElegido() const;
    void ConectaRangoConNombre(vcl::TDBLookupComboBox* desde, vcl::TDBLookupComboBox* hasta, const char* mensaje,
                               RangoElegido& rango, db::TTable& tabla, const char* clave, const char* nombre);
    // The weekday choice is open only for a weekly summary ordered by period.
    void HabilitaDiaIni();
    void LlenaGrupo(const std::vector<Periodo>& periodos);
    void EncabezadoRango(report::Report& r, const RangoElegido& rango, std::initializer_list<const char*> etiquetas);

    text::TDateTime fechaIni_ = 0, fechaFin_ = 0;  // the run's dates, the initial one maybe moved back
};

TfrmIngTotXPer::TfrmIngTotXPer(vcl::TComponent* owner) : TfrmIngresoTotal(owner, kTextos) {
    // The order and the weekday go at the top, as the first controls of the tab order.
    cmbOrdPor = vcl::NewControl<vcl::TComboBox>(this, "cmbOrdPor");
    cmbDiaIni = vcl::NewControl<vcl::TComboBox>(this, "cmbDiaIni");
    int izquierda = 12;
    for (auto [combo, etiqueta, items] :
         {std::tuple{cmbOrdPor, "&Ordenado por", std::begin(kOrdenes)}, std::tuple{cmbDiaIni, "Día d&e inicio", std::begin(kDias)}}) {
        auto* lbl = vcl::NewControl<vcl::TLabel>(this, std::string("lbl") + combo->Name());
        lbl->SetCaption(etiqueta);
        lbl->SetBounds(izquierda, 12, 84, 16);
        lbl->SetFocusControl(combo);
        combo->SetStyle(vcl::csDropDownList);
        combo->SetBounds(izquierda + 86, 8, 90, 23);
        combo->SetTabStop(true);
        const auto* fin = combo == cmbOrdPor ? std::end(kOrdenes) : std::end(kDias);
        for (auto it = items; it != fin; ++it) combo->Items().Add(*it);
        izquierda += 180;
    }
    cmbOrdPor->SetTabOrder(0);
    cmbDiaIni->SetTabOrder(1);
    if (auto* grpFecha = dynamic_cast<vcl::TControl*>(FindComponent("grpFecha"))) grpFecha->SetTop(40);
    int top = topCriterios_ + 32;

    auto grupo = [&](const char* nombre, const char* caption) {
        auto* g = vcl::NewControl<vcl::TGroupBox>(this, nombre);
        g->SetCaption(caption);
        g->SetBounds(12, top, 356, 84);
        top += 90;
        return g;
    };
    auto* grpTiendas = grupo("grpTiendas", "&Tiendas");
    lkcmbTieDesde = NuevoLookup(grpTiendas, "lkcmbTieDesde", &fuenteTiendas_, "Tienda", "Tienda;Descripcio", "Inicial",
                                12, 20, 260, 68);
    lkcmbTieHasta = NuevoLookup(grpTiendas, "lkcmbTieHasta", &fuenteTiendas_, "Tienda", "Tienda;Descripcio", "Final",
                                12, 50, 260, 68);
    auto* grpCajero = grupo("grpCajero", "Ca&jero");
    lkcmbCajDesde = NuevoLookup(grpCajero, "lkcmbCajDesde", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", "Inicial",
                                12, 20, 260, 68);
    lkcmbCajHasta = NuevoLookup(grpCajero, "lkcmbCajHasta", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", "Final",
                                12, 50, 260, 68);
    auto* grpVendedor = grupo("grpVendedor", "&Vendedor");
    lkcmbVenDesde = NuevoLookup(grpVendedor, "lkcmbVenDesde", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", "Inicial",
                                12, 20, 260, 68);
    lkcmbVenHasta = NuevoLookup(grpVendedor, "lkcmbVenHasta", &fuenteUsuarios_, "Usuario", "Usuario;Nombre", "Final",
                                12, 50, 260, 68);
    ConectaRangoConNombre(lkcmbTieDesde, lkcmbTieHasta, kTiendasInvertidas, tiendas_, tblTiendas, "Tienda", "Descripcio");
    ConectaRangoConNombre(lkcmbCajDesde, lkcmbCajHasta, kCajerosInvertidos, cajeros_, tblUsuarios, "Usuario", "Nombre");
    ConectaRangoConNombre(lkcmbVenDesde, lkcmbVenHasta, kVendedoresInvertidos, vendedores_, tblUsuarios, "Usuario",
                          "Nombre");
    criterios.Usuarios(lkcmbCajDesde, lkcmbVenDesde, &tblUsuarios);
    lkcmbCajHasta->OnEnter = lkcmbCajDesde->OnEnter;
    lkcmbVenHasta->OnEnter = lkcmbVenDesde->OnEnter;
    ColocaResumen(top);

    tblGrupo = new TTablaTemporal(this, "tblGrupo", CamposGrupo(false), Numeracion::DesdeDos, IndiceGrupo(false));
    tblGrupo->DatabaseName = kAlias;
    for (const char* c : {"lblPerMonto", "lblPerDesc", "lblPerImpuesto", "lblPerTotal"}) camposDinero.push_back(c);

    resumen.AlElegir = [this](Resumen) { HabilitaDiaIni(); };
    cmbOrdPor->OnExit = [this](vcl::TObject*) {
        edtTitReporte->SetText(kTitulos[OrdenElegido()]);
        HabilitaDiaIni();
    };
    // A range under a week or of two weeks and more leaves no weekday to start on.
    for (auto* e : {edtFecIni, edtFecFin})
        e->OnExit = [this, base = e->OnExit](vcl::TObject* s) {
            base(s);
            try {
                const double dias = std::floor(edtFecFin->TextAsDate()) - std::floor(edtFecIni->TextAsDate());
                if (dias < 7 || dias >= 14) cmbDiaIni->SetItemIndex(-1);
            } catch (const text::ConvertError&) {
            }
        };
    // The grouping table exists only while a preview or a print is being made.
    btnPreview->OnClick = [this, base = btnPreview->OnClick](vcl::TObject* s) {
        base(s);
        tblGrupo->Borra();
    };

    OnCreate = [this](vcl::TObject*) {
        edtFecIni->SetDate(text::Today() - 6);
        edtFecFin->SetDate(text::Today());
        if (!tblUsuarios.Active()) tblUsuarios.Open();
        if (!tblTiendas.Active()) tblTiendas.Open();
        tiendas_ = cajeros_ = vendedores_ = {};
        cmbDiaIni->SetItemIndex(-1);
        cmbDiaIni->SetEnabled(false);
        resumen.Marca(Resumen::Semanal);
        resumen.Boton(Resumen::Semanal)->SetEnabled(true);
        cmbOrdPor->SetItemIndex(kPorPeriodo);
    };
}

void TfrmIngTotXPer::ConectaRangoConNombre(vcl::TDBLookupComboBox* desde, vcl::TDBLookupComboBox* hasta,
                                           const char* mensaje, RangoElegido& rango, db::TTable& tabla,
                                           const char* clave, const char* nombre) {
    auto salida = [=, this, &rango, &tabla](vcl::TObject* s) {
        for (auto [combo, llave, nom] : {std::tuple{desde, &rango.ini, &rango.nomIni}, std::tuple{hasta, &rango.fin, &rango.nomFin}}) {
            const std::string valor = combo->KeyValue();
            if (valor.empty() || valor == *llave) continue;
            *nom = tabla.Locate(clave, {db::Value(valor)}) ? tabla.FieldByName(nombre).AsString() : std::string();
        }
        RangoExit(s, desde, hasta, mensaje, rango.ini, rango.fin);
    };
    desde->OnExit = salida;
    hasta->OnExit = salida;
}

Orden TfrmIngTotXPer::OrdenElegido() const {
    const int i = cmbOrdPor->ItemIndex();
    return i == kPorTienda || i == kPorCajero ? static_cast<Orden>(i) : kPorPeriodo;
}

void TfrmIngTotXPer::HabilitaDiaIni() {
    if (OrdenElegido() == kPorPeriodo && resumen.Marcado() == Resumen::Semanal) {
        cmbDiaIni->SetEnabled(true);
        return;
    }
    cmbDiaIni->SetItemIndex(-1);
    cmbDiaIni->SetEnabled(false);
}

// Store, cashier and seller ranges. Only a final key chosen: the initial one becomes the
// first possible key, kept for later runs, and income without that key counts too.
std::string TfrmIngTotXPer::CondicionRango() {
    std::vector<std::string> c;
    for (auto [rango, columna, primera] : {std::tuple{&tiendas_, "Tienda", kPrimeraTienda},
                                           std::tuple{&cajeros_, "Cajero", kPrimerUsuario},
                                           std::tuple{&vendedores_, "Vendedor", kPrimerUsuario}}) {
        const RangoClaves r = CompletaInicial({rango->ini, rango->fin}, primera);
        rango->ini = r.ini;
        c.push_back(reportes::CondicionRango(columna, r));
    }
    return YAdemas(c);
}

void TfrmIngTotXPer::PrepararReporte() {
    fechaIni_ = std::floor(edtFecIni->TextAsDate());
    fechaFin_ = std::floor(edtFecFin->TextAsDate());
    if (const int dia = cmbDiaIni->ItemIndex(); dia >= 0) fechaIni_ = RetrocedeADia(fechaIni_, dia);
    const auto periodos = PeriodosDeDias(fechaIni_, fechaFin_, kPasos[static_cast<int>(resumen.Marcado())] + 1);
    EscribeFecEst(kAlias, periodos);
    LlenaGrupo(periodos);
}

void TfrmIngTotXPer::LlenaGrupo(const std::vector<Periodo>& periodos) {
    const bool porCajero = OrdenElegido() == kPorCajero;
    const std::string llaves = porCajero ? "Cajero, Tienda, Vendedor" : "Tienda, Cajero, Vendedor";
    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add("Select " + llaves +
              ", Fecha, Sum(Ventas) as Ventas, Sum(Impuestos) as Impuestos, Sum(Descuentos) as Descuentos From Ingresos");
    q.SQL.Add("Where " + CondicionFechas("Fecha", {fechaIni_, fechaFin_}) + " And " +
              CondicionDistinto("Doc_Zod", {"S"}) + CondicionRango());
    q.SQL.Add("Group By " + llaves + ", Fecha");
    std::vector<FilaIngreso> filas;
    for (q.Open(); !q.Eof(); q.Next()) {
        FilaIngreso f;
        f.fecha = q.FieldByName("Fecha").AsDateTime();
        f.llave1 = q.Fields(0).AsString();
        f.llave2 = q.Fields(1).AsString();
        f.vendedor = q.FieldByName("Vendedor").AsString();
        f.total = q.FieldByName("Ventas").AsFloat();
        f.impuesto = q.FieldByName("Impuestos").AsFloat();
        f.descuento = q.FieldByName("Descuentos").AsFloat();
        filas.push_back(std::move(f));
    }
    q.Close();
    NumeraPorPeriodo(filas, periodos);

    tblGrupo->Campos = CamposGrupo(porCajero);
    tblGrupo->Indices = IndiceGrupo(porCajero);
    const std::string nombre = tblGrupo->Crea();
    const db::TableDef def{nombre, tblGrupo->Campos, tblGrupo->Indices};
    db::BatchWriter tabla(db::ResolveTableFile(db::DatabaseFolder(kAlias), nombre), def);
    auto texto = [](const std::string& s) { return s.empty() ? db::Value() : db::Value(s); };
    for (const FilaIngreso& f : filas) {
        if (f.periodo < 0) continue;  // the query's dates and the periods cover the same days
        const Periodo& p = periodos[static_cast<size_t>(f.periodo)];
        tabla.Append({db::Value(p.ini), texto(f.llave1), texto(f.llave2), texto(f.vendedor),
                      db::Value(static_cast<std::int64_t>(f.indice)), db::Value(f.total), db::Value(f.impuesto),
                      db::Value(f.descuento), db::Value(text::DateOf(p.fin))});
    }
    tabla.Commit();
}

void TfrmIngTotXPer::Imprimir() {
    TfrmIngresoTotal::Imprimir();
    tblGrupo->Borra();
}

void TfrmIngTotXPer::EncabezadoRango(report::Report& r, const RangoElegido& rango,
                                     std::initializer_list<const char*> etiquetas) {
    const auto* l = etiquetas.begin();  // the bound's caption, name, initial, final, the caption after
    if (rango.ini.empty() && rango.fin.empty()) {
        r.SetCaption(l[0], kTodos);
        for (int i = 1; i < 5; ++i) r.SetCaption(l[i], "");
    } else if (rango.ini == rango.fin) {
        r.SetCaption(l[0], rango.ini);
        r.SetCaption(l[1], rango.nomIni);
        for (int i = 2; i < 5; ++i) r.SetCaption(l[i], "");
    } else {
        r.SetCaption(l[1], "");
        r.SetCaption(l[2], rango.ini);
        r.SetCaption(l[3], rango.fin);
    }
}

void TfrmIngTotXPer::AlCargarReporte(report::Report& r) {
    const auto& formatos = rppdlg->Formats;
    r.SetCaption("lblTitulo", edtTitReporte->Text());
    r.SetCaption("lblFecHoy", text::FormatDateTime(kFormatoFechaHoy, text::Now(), formatos));
    r.SetCaption("lblResumen", kResumenes[static_cast<int>(resumen.Marcado())]);
    r.SetCaption("lblFechaIni", text::FormatDateTime(kFormatoFechaRango, fechaIni_, formatos));
    r.SetCaption("lblFechaFin", text::FormatDateTime(kFormatoFechaRango, fechaFin_, formatos));
    EncabezadoRango(r, tiendas_, {"lblTDesde", "lblNomT", "lblTIni", "lblTFin", "lblTHasta"});
    EncabezadoRango(r, cajeros_, {"lblCDesde", "lblNomCaj", "lblNCajIni", "lblNCajFin", "lblCHasta"});
    EncabezadoRango(r, vendedores_, {"lblVDesde", "lblNomVen", "lblVenIni", "lblVenFin", "lblVHasta"});
    if (OrdenElegido() != kPorCajero) return;
    // Ordered by cashier the table leads with the cashier: the layout's key groups and the
    // captions that name them change places.
    for (report::Group& g : r.Groups) {
        if (db::SameName(g.name, "grpLlave")) g.expression = "Cajero";
        if (db::SameName(g.name, "grpLinea")) g.expression = "Cajero + '|' + Tienda + '|' + Vendedor";
    }
    r.SetExpression("lblLlave", "'Cajero ' + Cajero");
    r.SetExpression("lblLlaveLinea", "Tienda");
    r.SetCaption("lblColLlave", "Tienda");
    r.SetExpression("lblTotLlave", "'Total cajero ' + Cajero");
}

}  // namespace reportes

REPORTES_EXPORT void RIngresoXPeriodo(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmIngTotXPer>(p1, p2, p3);
}
