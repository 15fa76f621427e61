// Daily sales by product (RVenXProdDiario): what one register sold on one day, product by
// product, in time slots of 15 minutes to 2 hours, read from the day's notes and note-lines
// files and kept in a temporary table the layout groups by slot.
// Not here: where the slots fall (hour_slots.h), the day files' names (day_files.h).
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "host/velmor/vlmedit.h"
#include "platform/1_text/format.h"
#include "platform/2_db/query.h"
#include "platform/2_db/quote.h"
#include "platform/2_db/table.h"
#include "platform/2_vcl/dialogs.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/lists.h"
#include "platform/4_adapters/db/list_source.h"
#include "reports/framework/config.h"
#include "reports/framework/criteria.h"
#include "reports/framework/entry.h"
#include "reports/framework/hour_slots.h"
#include "reports/framework/report_table.h"
#include "reports/framework/temp_table.h"
#include "reports/register/register_day.h"
#include "reports/register/user_lookups.h"
#include "reports/sales/product_criteria.h"
#include "reports/register/roll_printer.h"

namespace reportes {
namespace {

constexpr const char* kCaption = "Ventas por producto";
constexpr int kAyuda = 55;
constexpr const char* kSinVentas = "Archivo de ventas no existe";
constexpr const char* kSinDetalle = "Archivo de detalle de ventas no existe";

std::vector<db::FieldDef> CamposFranjaProducto() {
    return {{"FechaIni", db::FieldType::DateTime, 0, false},
            {"FechaFin", db::FieldType::DateTime, 0, false},
            {"Producto", db::FieldType::String, 16, false},
            {"Descripcio", db::FieldType::String, 40, false},
            {"Cantidad", db::FieldType::Float, 0, false},
            {"Importe", db::FieldType::Float, 0, false}};
}

struct Vendido {
    std::string descripcion;
    double cantidad = 0;
    double importe = 0;
};

}  // namespace

class TfrmVentaXProDiario : public TfrmDiaDeCaja {
public:
    explicit TfrmVentaXProDiario(vcl::TComponent* owner);

    CajeroYVendedor usuarios;
    velmor::TVlmEdit* edtProdIni;
    velmor::TVlmEdit* edtProdFin;
    velmor::TVlmEdit* edtLinea2;
    db::TTable tblLineas, tblExiste;
    TTablaTemporal* tblQuery;

    // P1 the cashier (empty: all), P2 the day (empty: the working day); the station's store
    // and register, hourly.
    bool ModoDirecto(const std::string& p1, const std::string& p2) override;

protected:
    std::string ArchivoReporte() override { return "RVProD.QR2"; }
    void AlAbrirDataset(report::Dataset& ds) override { tblQuery->Apunta(ds); }
    void AlCargarReporte(report::Report& r) override;

private:
    // The day's sales per slot and product into the table; false (and told) without the
    // day's notes or note lines.
    bool LlenaVentas();

    Criterios criterios_;
};

TfrmVentaXProDiario::TfrmVentaXProDiario(vcl::TComponent* owner)
    : TfrmDiaDeCaja(owner, "TfrmVentaXProDiario", kCaption, kAyuda, "&Nombre de la tienda", "N&ombre  de la caja",
                    "&Fecha"),
      usuarios(*this, 102, "C&ajero", "&Vendedor"),
      criterios_(*this) {
    TablaDelAlias(tblLineas, "tblLineas", "Lineas");
    TablaDelAlias(tblExiste, "tblExiste", "Exist");
    abiertoTrasImprimir = true;  // another register or day next
    temaFijoRazir = 55;
    temaFijoTolmaa = 555;
    ayudaDevuelveFoco = false;
    usuarios.lkcmbVendedor->SetHint("Seleccione el vendedor asignado a la nota");
    std::tie(edtProdIni, edtProdFin) =
        GrupoDosEdits(this, "grpProducto", "P&roducto ", 162, "edtProdIni", "Inicial", "edtProdFin", "Final");
    edtProdIni->SetHint("Clave del producto inicial");
    edtProdFin->SetHint("Clave del producto final");
    criterios_.Productos(edtProdIni, edtProdFin);
    criterios_.Existencias(&tblExiste);
    // The final bound is the final edit's text, also when empty: no last product of the stock.
    for (auto* e : {edtProdIni, edtProdFin})
        e->OnExit = [this, rango = e->OnExit](vcl::TObject* s) {
            rango(s);
            strProdFin = edtProdFin->Text();
        };
    // A store without stock disables the product edits, Preview and Print, as one without
    // registers disables the buttons: both must be there to report.
    AlMostrarTienda = [this](const std::string& codigo) {
        const bool conCajas = lkcmbCajas->Enabled();
        criterios_.CambiaTienda(codigo);
        if (!conCajas)
            for (vcl::TControl* b : {btnPreview, btnImprimir}) b->SetEnabled(false);
    };
    edtLinea2 = vcl::NewControl<velmor::TVlmEdit>(this, "edtLinea2");
    edtLinea2->SetMaxLength(5);
    edtLinea2->SetBounds(148, 222, 80, 23);
    edtLinea2->SetTabStop(true);
    auto* lblLinea = vcl::NewControl<vcl::TLabel>(this, "lblLineaProd");
    lblLinea->SetCaption("&Línea de producto");
    lblLinea->SetBounds(12, 226, 130, 16);
    lblLinea->SetFocusControl(edtLinea2);
    criterios_.Linea(edtLinea2, &tblLineas);
    NuevaPeriodicidad(252);
    NuevoTitulo(320, kCaption);
    edtTitReporte->SetMaxLength(20);
    ColocaBotones(356);

    tblQuery = new TTablaTemporal(this, "tmpprodia", CamposFranjaProducto());
    tblQuery->Dataset = "tmpprodia_Tabla";
    camposCantidad = {"lblCantidad", "lblSubCant", "lblTotalCant"};
    camposDinero = {"lblSubPartida", "lblTotalPartida", "lblTotal"};
    VarianteCuarenta(caja.cajas, "RVProD40.QR2", Rollo(caja.cajas));

    OnCreate = [this, base = OnCreate](vcl::TObject* s) {
        base(s);
        usuarios.Abre();
        if (!tblLineas.Active()) tblLineas.Open();
        rgrpResumen->SetItemIndex(kUnaHora);
        tblQuery->Crea();
    };
    AntesDeReportar([this] { return LlenaVentas(); });
}

bool TfrmVentaXProDiario::ModoDirecto(const std::string& p1, const std::string& p2) {
    TomaEstacion(Configuracion().CajaActual, p2.empty() ? edtFecDesde->Text() : p2);
    usuarios.TomaCajero(p1);
    edtTitReporte->SetText(kCaption);
    rgrpResumen->SetItemIndex(kUnaHora);
    edtLinea2->SetText("?????");
    strLinea.clear();
    // A day without its files is told as in the dialog, and nothing prints.
    if (!LlenaVentas()) return true;
    ImprimeDirecto();
    tblQuery->Borra();
    return true;
}

bool TfrmVentaXProDiario::LlenaVentas() {
    try {
        // The date edit reads the day as the user's own date format shows it.
        fecha_ = edtFecDesde->TextAsDate();
    } catch (const text::ConvertError& e) {
        vcl::MessageBox(e.what(), "Advertencia", vcl::MB_OK | vcl::MB_ICONINFORMATION);
        return false;
    }
    const std::string raiz = Raiz();
    // Both files: a day whose note lines are missing would print as a day without sales.
    for (const auto& [tipo, mensaje] : {std::pair{tables::DayKind::Ventas, kSinVentas},
                                        std::pair{tables::DayKind::Detalle, kSinDetalle}})
        if (!ExisteTabla(ArchivoDelDia(tipo, raiz))) {
            vcl::MessageBox(mensaje, "Advertencia", vcl::MB_OK | vcl::MB_ICONEXCLAMATION);
            return false;
        }
    const int minutos = MinutosDeFranja();
    const auto franjas = FranjasDelDia(fecha_, text::EncodeTime(0, 0, 0), text::EncodeTime(23, 59, 0), minutos);

    // Every column behind its alias; a file per store holds several registers, so lines join
    // their notes on the register too.
    db::TQuery q;
    q.DatabaseName = kAlias;
    q.SQL.Add("Select V.Fecha, D.Producto, C.Descripcio, D.Cantidad,");
    q.SQL.Add("  D.TotPartida-D.TotImp1-D.TotImp2-D.TotImp3-D.TotImp4 As Neto");
    q.SQL.Add("From V" + raiz + " V Join D" + raiz + " D On D.Caja = V.Caja And D.Nota = V.Nota");
    q.SQL.Add("  Join CatInven C On C.Producto = D.Producto");
    q.SQL.Add("Where V.Caja = " + db::QuoteValue(caja.codigo) + " And V.Status = 'N'");
    q.SQL.Add("  And Coalesce(D.TipoProducto, '') <> 'K'");
    q.SQL.Add(FragmentoRango("C.Producto", strProdIni, strProdFin) + FragmentoUsuario("V.Vendedor", usuarios.strVendedor) +
              FragmentoUsuario("V.Cajero", usuarios.strCajero) + FragmentoLinea("C.Linea", strLinea));
    q.Open();
    std::map<std::pair<size_t, std::string>, Vendido> ventas;
    for (q.First(); !q.Eof(); q.Next()) {
        const auto k = FranjaDe(franjas, q.FieldByName("Fecha").AsDateTime());
        if (!k) continue;
        auto& v = ventas[{*k, q.FieldByName("Producto").AsString()}];
        v.descripcion = q.FieldByName("Descripcio").AsString();
        v.cantidad += q.FieldByName("Cantidad").AsFloat();
        v.importe += q.FieldByName("Neto").AsFloat();
    }
    q.Close();

    tblQuery->Crea();
    db::TTable t;
    t.DatabaseName = kAlias;
    t.TableName = tblQuery->TableName();
    t.Open();
    for (const auto& [clave, v] : ventas) {
        t.Append();
        t.FieldByName("FechaIni").SetAsDateTime(franjas[clave.first].ini);
        t.FieldByName("FechaFin").SetAsDateTime(franjas[clave.first].fin);
        t.FieldByName("Producto").SetAsString(clave.second);
        t.FieldByName("Descripcio").SetAsString(v.descripcion);
        t.FieldByName("Cantidad").SetAsFloat(v.cantidad);
        t.FieldByName("Importe").SetAsFloat(v.importe);
        t.Post();
    }
    t.Close();
    return true;
}

void TfrmVentaXProDiario::AlCargarReporte(report::Report& r) {
    EncabezadoDelDia(r);
    r.SetCaption("lblTitulo", edtTitReporte->Text());
    usuarios.Encabezado(r, "lblClaveCaj", "lblCajero", "lblClaveVen", "lblVendedor");
    EncabezadoProducto(r, *this);
}

}  // namespace reportes

REPORTES_EXPORT void RVenXProdDiario(const char* p1, const char* p2, bool p3) {
    // Its fixed message is for the dialog only: in direct mode a failure is told by itself.
    reportes::EjecutaDialogo<reportes::TfrmVentaXProDiario, reportes::Excepcion::MensajeSoloDialogo>(p1, p2, p3);
}
