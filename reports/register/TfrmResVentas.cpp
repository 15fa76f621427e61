// Daily sales summary (RResumenVentaDiaro): the notes of one register's day, filtered by note
// range, status, cashier, seller and client, each with its amount, discount, four taxes and
// total; the layout's query reads the day's sales file. The client comes from the customer
// catalogue library loaded by name; without it the client button does nothing.
// Not here: the catalogue itself (host/zodinter), the day files' names (day_files.h).
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/velmor/vlmedit.h"
#include "host/zodinter/catclie.h"
#include "platform/1_text/format.h"
#include "platform/2_db/query.h"
#include "platform/2_db/quote.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/lists.h"
#include "platform/3_report/names.h"
#include "platform/3_report/report.h"
#include "reports/framework/config.h"
#include "reports/framework/entry.h"
#include "reports/framework/plugins.h"
#include "reports/register/register_day.h"
#include "reports/register/user_lookups.h"
#include "reports/register/roll_printer.h"

namespace reportes {
namespace {

constexpr const char* kCaption = "Resumen de ventas";
constexpr int kAyuda = 51;
// "&Título del reporte" would share its letter with "Nombre de la &tienda".
constexpr const char* kTituloReporte = "Tít&ulo del reporte";
constexpr const char* kSinVentas = "No existe archivo de ventas";
constexpr const char* kNotas = "La nota inicial no debe ser mayor que la nota final";
constexpr const char* kTodos = "Todos";
constexpr const char* kTodas = "Todas";
// The status group, in its order: what each button prints and the letter it asks for.
constexpr const char* kEstados[] = {"Todas", "Pagadas", "Pendientes", "Canceladas", "En edición"};
constexpr const char* kLetras[] = {"", "N", "P", "C", "E"};
constexpr int kPagadas = 1;
// With every status listed, the summary's figures are the paid notes' (the shift's takings,
// as the cash cut counts them) and the other statuses are totalled apart: they once all went
// into one total that was no amount the cashier ever took.
constexpr const char* kSumas[] = {"lblSumImporte", "lblSumDesc",    "lblSumImp1",    "lblSumImp2", "lblSumImp3",
                                  "lblSumImp4",    "lblSumTotal",   "lblRecImporte", "lblRecDesc", "lblRecImp1",
                                  "lblRecImp2",    "lblRecImp3",    "lblRecImp4",    "lblRecTotal"};
constexpr const char* kTotalPagadas = "Total pagadas";
constexpr const char* kNotasPagadas = "STR(SUM(IF(Status = 'N', 1, 0))) + ' pagadas'";
constexpr const char* kAparte[] = {"lblEPendientes",   "lblNotasPendientes", "lblTotPendientes",
                                   "lblECanceladas",   "lblNotasCanceladas", "lblTotCanceladas",
                                   "lblEEnEdicion",    "lblNotasEnEdicion",  "lblTotEnEdicion"};

// "0000025": the file's note numbers are seven-digit texts.
std::string Nota7(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%07d", n);
    return buf;
}

// "SUM(x)" as the sum over the paid notes only; any other text ("SUM(a) - SUM(b)") unchanged.
std::string SoloPagadas(const std::string& suma) {
    if (!suma.starts_with("SUM(") || !suma.ends_with(")")) return suma;
    int abiertos = 0;
    for (std::size_t i = 3; i + 1 < suma.size(); ++i) {
        abiertos += suma[i] == '(' ? 1 : suma[i] == ')' ? -1 : 0;
        if (abiertos == 0) return suma;  // the first SUM closes before the end
    }
    return "SUM(IF(Status = 'N', " + suma.substr(4, suma.size() - 5) + ", 0))";
}

int NumeroDeNota(const std::string& nota) {
    try {
        return std::stoi(nota);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

class TfrmResVentas : public TfrmDiaDeCaja {
public:
    explicit TfrmResVentas(vcl::TComponent* owner);

    CajeroYVendedor usuarios;
    vcl::TSpinEdit* spnedtDesde;
    vcl::TSpinEdit* spnedtHasta;
    vcl::TRadioGroup* rgrpResumen;
    velmor::TVlmEdit* edtClaveClie;

    // P1 the cashier (empty: all), P2 the day; the station's store and register, every note
    // of any status and client.
    bool ModoDirecto(const std::string& p1, const std::string& p2) override;

protected:
    std::string ArchivoReporte() override { return "RResVen.QR2"; }
    void AlAbrirDataset(report::Dataset& ds) override;
    void AlCargarReporte(report::Report& r) override;

private:
    // The day's note numbers (of the chosen register) as the bounds and values of both spin
    // edits; 0 and 0 without the day's file.
    void RangoDeNotas();
    void NotasExit(vcl::TSpinEdit* spin);
    void ClienteClick();
    // The criteria of a run; false (and told) without the day's file.
    bool PreparaCorrida();

    std::string strArchVentas, strEstado, strNotaIni, strNotaFin;
    std::string strCliente, strNomCliente;
    const TBiblioteca& clientes_;
};

TfrmResVentas::TfrmResVentas(vcl::TComponent* owner)
    : TfrmDiaDeCaja(owner, "TfrmResVentas", kCaption, kAyuda, "Nombre de la &tienda", "No&mbre de  la caja",
                    "&Fecha"),
      usuarios(*this, 102, "Caje&ro", "&Vendedor"),
      clientes_(BibliotecaDelProceso(zodinter::kBiblioteca)) {
    usuarios.lkcmbVendedor->SetHint("Seleccione el vendedor asignado a la nota");
    auto* lblNotas = vcl::NewControl<vcl::TLabel>(this, "lblNotas");
    lblNotas->SetCaption("Notas");
    lblNotas->SetBounds(12, 166, 60, 16);
    int izquierda = 148;
    for (auto [spin, nombre, etiqueta] : {std::tuple{&spnedtDesde, "spnedtDesde", "&Desde"},
                                          std::tuple{&spnedtHasta, "spnedtHasta", "&Hasta"}}) {
        auto* s = *spin = vcl::NewControl<vcl::TSpinEdit>(this, nombre);
        s->SetBounds(izquierda + 46, 162, 90, 23);
        s->SetTabStop(true);
        auto* l = vcl::NewControl<vcl::TLabel>(this, std::string("lbl") + (nombre + 6));
        l->SetCaption(etiqueta);
        l->SetBounds(izquierda, 166, 44, 16);
        l->SetFocusControl(s);
        s->OnExit = [this, s](vcl::TObject*) { NotasExit(s); };
        izquierda += 140;
    }
    rgrpResumen = vcl::NewControl<vcl::TRadioGroup>(this, "rgrpResumen");
    rgrpResumen->SetCaption("Imp&resión de notas");
    rgrpResumen->SetColumns(2);
    rgrpResumen->SetBounds(12, 192, 356, 80);
    rgrpResumen->SetTabStop(true);
    for (const char* e : kEstados) rgrpResumen->Items().Add(e);
    rgrpResumen->SetItemIndex(kPagadas);
    edtClaveClie = vcl::NewControl<velmor::TVlmEdit>(this, "edtClaveClie");
    edtClaveClie->SetMaxLength(5);
    edtClaveClie->SetBounds(148, 280, 220, 23);
    edtClaveClie->SetTabStop(true);
    edtClaveClie->SetBoton1Visible(true);
    edtClaveClie->SetBoton1Hint("F2 clientes");
    auto* lblCliente = vcl::NewControl<vcl::TLabel>(this, "lblClaveClie");
    lblCliente->SetCaption("Cli&ente");
    lblCliente->SetBounds(12, 284, 130, 16);
    lblCliente->SetFocusControl(edtClaveClie);
    NuevoTitulo(310, kCaption, kTituloReporte);
    ColocaBotones(346);

    camposDinero = {"lblImp1",    "lblImp2",      "lblImp3",  "lblImp4",       "lblSumImp1", "lblSumImp2",
                    "lblSumImp3", "lblSumImp4",   "lblImporte", "lblDescuento", "lblTotal",   "lblSumImporte",
                    "lblSumDesc", "lblSumTotal", "lblRecImporte", "lblRecDesc", "lblRecImp1", "lblRecImp2",
                    "lblRecImp3", "lblRecImp4", "lblRecTotal", "lblTotPendientes", "lblTotCanceladas",
                    "lblTotEnEdicion"};
    VarianteCuarenta(caja.cajas, "RResVen40.QR2", Rollo(caja.cajas));

    OnCreate = [this, base = OnCreate](vcl::TObject* s) {
        base(s);
        usuarios.Abre();
    };
    OnShow = [this, base = OnShow](vcl::TObject* s) {
        base(s);
        RangoDeNotas();
    };
    tienda.AlCambiar = [this, base = tienda.AlCambiar](const std::string& codigo) {
        base(codigo);
        RangoDeNotas();
    };
    for (vcl::TWinControl* c : {static_cast<vcl::TWinControl*>(lkcmbCajas), static_cast<vcl::TWinControl*>(edtFecDesde)})
        c->OnExit = [this, base = c->OnExit](vcl::TObject* s) {
            if (base) base(s);
            if (!SaliendoSinValidar(true)) RangoDeNotas();
        };
    edtClaveClie->OnBoton1Click = [this](vcl::TObject*) { ClienteClick(); };
    // The client is only ever the one chosen in the catalogue: editing the text drops it.
    edtClaveClie->OnChange = [this](vcl::TObject*) {
        if (!strCliente.empty() && edtClaveClie->Text() != strNomCliente) {
            strCliente.clear();
            strNomCliente.clear();
        }
    };
    AntesDeReportar([this] { return PreparaCorrida(); });
}

void TfrmResVentas::RangoDeNotas() {
    for (auto* s : {spnedtDesde, spnedtHasta}) {
        s->SetMinValue(0);
        s->SetMaxValue(0);
        s->SetValue(0);
    }
    try {
        fecha_ = edtFecDesde->TextAsDate();
    } catch (const text::ConvertError&) {
        return;  // the date edit tells the user itself
    }
    const std::string raiz = Raiz();
    if (!ExisteTabla(ArchivoDelDia(tables::DayKind::Ventas, raiz))) return;
    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add("Select Min(Nota) As Primera, Max(Nota) As Ultima From V" + raiz);
    q.SQL.Add("Where Caja = " + db::QuoteValue(caja.codigo));
    q.Open();
    const int primera = NumeroDeNota(q.FieldByName("Primera").AsString());
    const int ultima = NumeroDeNota(q.FieldByName("Ultima").AsString());
    q.Close();
    for (auto* s : {spnedtDesde, spnedtHasta}) {
        s->SetMinValue(primera);
        s->SetMaxValue(ultima);
    }
    spnedtDesde->SetValue(primera);
    spnedtHasta->SetValue(ultima);
}

void TfrmResVentas::NotasExit(vcl::TSpinEdit* spin) {
    if (SaliendoSinValidar(true) || spnedtDesde->Value() <= spnedtHasta->Value()) return;
    vcl::MessageBox(kNotas, "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
    spin->SetFocus();
}

void TfrmResVentas::ClienteClick() {
    const auto catalogo = clientes_.Funcion<zodinter::TCatClieZOD>(zodinter::kFuncion);
    if (!catalogo) return;
    zodinter::TDatosCliente datos{};
    catalogo(edtClaveClie, &datos, 1, 0, Configuracion().ModuloClientes, 0);
    const std::string clave(datos.Textos[0]);
    if (clave.empty()) return;
    const std::string nombre(datos.Textos[1]);
    strCliente.clear();
    edtClaveClie->SetText(nombre);
    strCliente = clave;
    strNomCliente = nombre;
}

bool TfrmResVentas::PreparaCorrida() {
    try {
        fecha_ = edtFecDesde->TextAsDate();
    } catch (const text::ConvertError& e) {
        vcl::MessageBox(e.what(), "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return false;
    }
    strArchVentas = ArchivoDelDia(tables::DayKind::Ventas, Raiz());
    if (!ExisteTabla(strArchVentas)) {
        vcl::MessageBox(kSinVentas, "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return false;
    }
    if (bDirecto) {
        strNotaIni.clear();
        strNotaFin.clear();
    } else {
        // The status the group shows, even before the user has touched it.
        if (rgrpResumen->ItemIndex() >= 0) strEstado = kLetras[rgrpResumen->ItemIndex()];
        strNotaIni = Nota7(spnedtDesde->Value());
        strNotaFin = Nota7(spnedtHasta->Value());
    }
    return true;
}

bool TfrmResVentas::ModoDirecto(const std::string& p1, const std::string& p2) {
    TomaEstacion(Configuracion().CajaActual, p2);
    usuarios.TomaCajero(p1);
    strEstado.clear();
    strCliente.clear();
    if (PreparaCorrida()) ImprimeDirecto();
    return true;
}

void TfrmResVentas::AlAbrirDataset(report::Dataset& ds) {
    if (!report::SameName(ds.Name(), "Query1")) return;
    // Every value quoted; keys compared whole (a "_" in a key is no wildcard).
    auto& sql = ds.SQL;
    sql.clear();
    sql.push_back("Select * From " + strArchVentas + " V");
    sql.push_back("Where V.Caja = " + db::QuoteValue(caja.codigo));
    if (!strEstado.empty()) sql.push_back(" And V.Status = " + db::QuoteValue(strEstado));
    if (!strNotaIni.empty() && !strNotaFin.empty())
        sql.push_back(" And V.Nota Between " + db::QuoteValue(strNotaIni) + " And " + db::QuoteValue(strNotaFin));
    if (!usuarios.strVendedor.empty()) sql.push_back(" And V.Vendedor = " + db::QuoteValue(usuarios.strVendedor));
    if (!usuarios.strCajero.empty()) sql.push_back(" And V.Cajero = " + db::QuoteValue(usuarios.strCajero));
    if (!strCliente.empty()) sql.push_back(" And V.ClaveCli = " + db::QuoteValue(strCliente));
    sql.push_back("Order by Nota");
}

void TfrmResVentas::AlCargarReporte(report::Report& r) {
    const auto& cfg = Configuracion();
    EncabezadoDelDia(r);
    const std::string* nombres[] = {&cfg.NomImpuesto1, &cfg.NomImpuesto2, &cfg.NomImpuesto3, &cfg.NomImpuesto4};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        r.SetCaption("Impuesto" + n, *nombres[i]);
        r.SetCaption("TotImpuesto" + n, "Total " + *nombres[i]);
        // A tax the installation does not levy prints no column of zeros.
        if (nombres[i]->empty())
            for (const std::string& item : {"Impuesto" + n, "TotImpuesto" + n, "lblImp" + n, "lblSumImp" + n, "lblRecImp" + n})
                if (auto* c = r.Find<report::Item>(item)) c->Visible = false;
    }
    usuarios.Encabezado(r, "lblCajero", "lblNomCajero", "lblVendedor", "lblNomVendedor");
    r.SetCaption("lblCliente", strCliente.empty() ? kTodos : strNomCliente);
    r.SetCaption("lblHoraIni", strNotaIni.empty() ? kTodas : strNotaIni);
    r.SetCaption("lblHoraFin", strNotaFin);
    if (auto* a = r.Find<report::Item>("lblNotaA")) a->Visible = !strNotaIni.empty();
    // The spin edits start at the day's first and last note: left there they are the whole day.
    LeyendaDelTotal(r, strNotaIni.empty() || (spnedtDesde->Value() <= spnedtDesde->MinValue() &&
                                              spnedtHasta->Value() >= spnedtHasta->MaxValue()));
    int k = 0;
    while (k < 5 && strEstado != kLetras[k]) ++k;
    if (strEstado.empty() || k == 5) {
        r.SetCaption("lblEstado", kTodas);
        for (const char* suma : kSumas)
            if (auto* e = r.Find<report::ExprItem>(suma)) e->SetExpression(SoloPagadas(e->ExpressionText()));
        r.SetExpression("lblSumNotas", kNotasPagadas);
        r.SetCaption("lblETotal", kTotalPagadas);
        r.SetCaption("lblERecTotal", kTotalPagadas);
    } else {
        // The notes of one status: nothing to set apart.
        for (const char* aparte : kAparte)
            if (auto* c = r.Find<report::Item>(aparte)) c->Visible = false;
        r.SetCaption("lblEstado", kEstados[k]);
        r.SetCaption("lblEEstado", "");
        r.SetExpression("lblCampoEstado", "''");
        // One status for every note: the client's name takes the room of the status column.
        auto* nombre = r.Find<report::Item>("lblNombreCli");
        auto* estado = r.Find<report::Item>("lblCampoEstado");
        if (nombre && estado && estado->Left > nombre->Left)
            nombre->Width = std::max(nombre->Width, estado->Left + estado->Width - nombre->Left);
    }
}

}  // namespace reportes

REPORTES_EXPORT void RResumenVentaDiaro(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<reportes::TfrmResVentas>(p1, p2, p3);
}
