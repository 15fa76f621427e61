// Sales by product: each product's quantity and amount before taxes in each period, and the
// range's total, against SQLite reading the same movement and catalogue files on its own;
// the summary kinds a range allows; the thresholds.
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "host/razir/demo/generator.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/figures.h"
#include "tests/reports/register/day_rows.h"
#include "tests/reports/report_fixture.h"

extern "C" void RVenXProducto(const char*, const char*, bool);

namespace {

using figures::Cifras;
using figures::MismasCifras;
using figures::Numero;
// Quantity in thousandths (grams: the demo's quantity decimals) and amount in cents of a
// product in a period: "<product> <last day of the period>" -> figures; "" for the range's total.
using figures::Tabla;

Tabla LeeReporte(const std::string& text) {
    static const std::regex periodo(R"(^\d\d/\d\d/\d{4}\s+al\s+(\d\d)/(\d\d)/(\d{4}))");
    static const std::regex producto(R"(^ {3}(\S+)\s.*\s([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    static const std::regex total(R"(^Venta total del rango.*\s([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    Tabla t;
    std::string fin;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, periodo)) fin = m[3].str() + "-" + m[2].str() + "-" + m[1].str();
        else if (std::regex_search(l, m, total)) t[""] = {Numero(m[1], 1000), Numero(m[2], 100)};
        else if (std::regex_search(l, m, producto)) t[m[1].str() + " " + fin] = {Numero(m[2], 1000), Numero(m[3], 100)};
    }
    return t;
}

struct Consulta {
    std::string fin;      // SQL of a movement's period end
    std::string desde, hasta;
    std::string donde;    // conditions on M (movements) and I (catalogue) for the lines
    std::string dondeTotal;  // conditions the range's total takes
    double minCant = 0, minMonto = 0;
};

Tabla Calcula(const fs::path& datos, const Consulta& c) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((datos / "MovProd.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::string attach = "ATTACH '" + (datos / "CatInven.DB").string() + "' AS cat";
    EXPECT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string neto = "M.MontoAcum - M.MontoImp1 - M.MontoImp2 - M.MontoImp3 - M.MontoImp4";
    const std::string base = " FROM MovProd M JOIN cat.CatInven I ON I.Producto = M.Producto WHERE M.TipoMov = 2"
                             " AND COALESCE(M.TipoProd, '') <> 'K' AND M.Fecha BETWEEN '" + c.desde + "' AND '" +
                             c.hasta + "'";
    const std::string lineas = "SELECT M.Producto || ' ' || MIN(" + c.fin + ", '" + c.hasta + "') AS k, "
                               "ROUND(SUM(M.Cantidad) * 1000), ROUND(SUM(" + neto + ") * 100)" + base + c.donde +
                               " GROUP BY k, M.Producto HAVING SUM(M.Cantidad) > " + std::to_string(c.minCant) +
                               " AND SUM(" + neto + ") > " + std::to_string(c.minMonto);
    const std::string total = "SELECT '', ROUND(SUM(M.Cantidad) * 1000), ROUND(SUM(" + neto + ") * 100) FROM MovProd M"
                              " WHERE M.TipoMov = 2 AND COALESCE(M.TipoProd, '') <> 'K' AND M.Fecha BETWEEN '" +
                              c.desde + "' AND '" + c.hasta + "'" + c.dondeTotal;
    Tabla t;
    for (const std::string& sql : {lineas, total}) figures::LeeFilas(db, sql, t);
    sqlite3_close(db);
    return t;
}

constexpr const char* kFinDia = "M.Fecha";
constexpr const char* kFinSemana = "date(M.Fecha, 'weekday 6')";
constexpr const char* kFinQuincena =
    "CASE WHEN strftime('%d', M.Fecha) <= '15' THEN strftime('%Y-%m-15', M.Fecha) "
    "ELSE date(M.Fecha, 'start of month', '+1 month', '-1 day') END";
constexpr const char* kFinMes = "date(M.Fecha, 'start of month', '+1 month', '-1 day')";

std::string Fecha(const std::string& iso) { return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4); }

class SalesByProduct : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        config_.DecCantidad = 3;  // weighed products sell in grams
        GeneraCadena(dir_ / "datos", 2, 20, text::EncodeDate(2028, 2, 12));  // across a leap February's end
    }
};

TEST_F(SalesByProduct, EveryProductOfEveryPeriodAndTheRangeTotalMatchTheMovements) {
    struct Case {
        const char* nombre;
        const char* pasos;
        Consulta c;
    };
    const Case cases[] = {
        {"whole range by month", "", {kFinMes, "2028-02-01", "2028-03-02", "", ""}},
        {"one store by week", "pick lkcmbTiendas 02\nclick rbtnSemanal",
         {kFinSemana, "2028-02-12", "2028-03-02", " AND M.Tienda = '02'", " AND M.Tienda = '02'"}},
        {"one cashier by fortnight", "pick lkcmbCajero 001\nclick rbtnQuincenal",
         {kFinQuincena, "2028-02-12", "2028-03-02", " AND M.Usuario = '001'", " AND M.Usuario = '001'"}},
        {"one seller by day", "pick lkcmbVendedor 009\nclick rbtnDiario",
         {kFinDia, "2028-02-20", "2028-02-25", " AND M.Vendedor = '009'", " AND M.Vendedor = '009'"}},
        {"a line pattern and a department range", "set edtLinea2=00???\npick lkcmbDepDesde ABA\npick lkcmbDepHasta LAC",
         {kFinMes, "2028-02-01", "2028-03-02", " AND I.Linea LIKE '00%' AND I.Depto BETWEEN 'ABA' AND 'LAC'", ""}},
        {"thresholds on quantity and amount", "set edtUnidades=10\nset edtMonto=500",
         {kFinMes, "2028-02-01", "2028-03-02", "", "", 10, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(RVenXProducto, "set edtFecHasta=" + Fecha(c.c.hasta) + "\nset edtFecDesde=" + Fecha(c.c.desde) +
                                         "\n" + c.pasos + "\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        ASSERT_EQ(Previews().size(), 1u);
        const Tabla sql = Calcula(dir_ / "datos", c.c);
        ASSERT_GT(sql.size(), 3u) << "the case selects some sales";
        MismasCifras(LeeReporte(Previews()[0]), sql);
    }
}

}  // namespace

namespace {

using Row = db::BatchWriter::Row;

class SalesByProductSmall : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        const auto tie = tables::Tiendas(), usr = tables::Usuarios(), inv = tables::CatInven(), caj = tables::Cajas();
        Fill(tie, {Fila(tie, {{"Tienda", "01"}, {"Descripcio", "Centro"}})});
        Fill(usr, {Fila(usr, {{"Usuario", "001"}, {"Nombre", "Ana Ruiz"}, {"TipoUsr", "C"}}),
                   Fila(usr, {{"Usuario", "002"}, {"Nombre", "Beto Paz"}, {"TipoUsr", "C"}})});
        Fill(inv, {Fila(inv, {{"Producto", "A"}, {"Descripcio", "Aceite"}}),
                   Fila(inv, {{"Producto", "B"}, {"Descripcio", "Blusa"}}),
                   Fila(inv, {{"Producto", "K"}, {"Descripcio", "Paquete"}})});
        Fill(caj, {Fila(caj, {{"Tienda", "01"}, {"Caja", "01"}, {"Descripcio", "Caja 1"}, {"BLectOp", false}})});
        Fill(tables::Deptos(), {});
        Fill(tables::Lineas(), {});
        Fill(tables::FecEst(), {});
        config_.TiendaActual = "01";
        config_.CajaActual = "01";
        config_.FechaTrabajo = text::EncodeDate(2026, 3, 2);
    }
    void Movimientos(std::initializer_list<Row> filas) { Fill(tables::MovProd(), filas); }
    Row Mov(int folio, const char* prod, int tipoMov, const char* tipoProd, double cant, double monto,
            std::array<double, 4> imp) {
        const auto def = tables::MovProd();
        return Fila(def, {{"Folio", folio}, {"Tienda", "01"}, {"Caja", "01"}, {"Producto", prod},
                          {"Fecha", "2026-03-02"}, {"TipoMov", tipoMov}, {"TipoProd", tipoProd},
                          {"Cantidad", cant}, {"MontoAcum", monto}, {"MontoImp1", imp[0]},
                          {"MontoImp2", imp[1]}, {"MontoImp3", imp[2]}, {"MontoImp4", imp[3]},
                          {"Usuario", "001"}});
    }
};

// The lines were net of the first two taxes only while the total was net of all four, and the
// amount threshold was tested against the amount with taxes.
TEST_F(SalesByProductSmall, LinesTotalAndThresholdAllCountTheAmountBeforeTheFourTaxes) {
    Movimientos({Mov(1, "A", 2, "", 2, 130, {10, 5, 8, 7}),   // before taxes 100
                 Mov(2, "B", 2, "", 1, 60, {10, 0, 45, 0}),   // 5 before taxes, 60 with them
                 Mov(3, "K", 2, "K", 1, 999, {0, 0, 0, 0}),   // a package: its components carry it
                 Mov(4, "A", 1, "", 50, 5000, {0, 0, 0, 0})}); // a purchase, not a sale
    Play(RVenXProducto, "set edtFecDesde=02/03/2026\nset edtFecHasta=02/03/2026\nset edtMonto=50\nclick btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    const Tabla t = LeeReporte(Previews()[0]);
    const Tabla esperado{{"A 2026-03-02", {2000, 10000}}, {"", {3000, 10500}}};
    EXPECT_EQ(t, esperado) << Previews()[0];
}

// Direct mode summed every cashier's lines of the day; it now counts the paid notes of the
// cashier passed in, the package lines through their components.
TEST_F(SalesByProductSmall, DirectModePrintsTheCashiersPaidNotesOfTheDayPassedIn) {
    if (std::system("command -v pdftotext > /dev/null") != 0) GTEST_SKIP() << "pdftotext missing";
    const text::TDateTime dia = text::EncodeDate(2026, 3, 3);
    auto v = tables::DayTable(tables::DayKind::Ventas, tables::DayFileStem("01", dia));
    auto d = tables::DayTable(tables::DayKind::Detalle, tables::DayFileStem("01", dia));
    for (auto* def : {&v, &d}) def->name.resize(def->name.size() - 3);  // Fill adds ".DB"
    auto nota = [&](const char* n, const char* cajero, const char* status) {
        return Fila(v, {{"Nota", n}, {"Caja", "01"}, {"Cajero", cajero}, {"Status", status}});
    };
    auto linea = [&](const char* n, int renglon, const char* prod, const char* tipo, double cant, double total) {
        return Fila(d, {{"Nota", n}, {"Caja", "01"}, {"Renglon", renglon}, {"Producto", prod}, {"TipoProducto", tipo},
                        {"Cantidad", cant}, {"TotPartida", total}, {"TotImp1", total * 0.16 / 1.16},
                        {"TotImp2", 0.0}, {"TotImp3", 0.0}, {"TotImp4", 0.0}});
    };
    Fill(v, {nota("1", "001", "N"), nota("2", "002", "N"), nota("3", "001", "C")});
    Fill(d, {linea("1", 1, "A", "", 3, 116), linea("1", 2, "K", "K", 1, 232), linea("1", 3, "B", "P", 1, 232),
             linea("2", 1, "A", "", 7, 1160), linea("3", 1, "A", "", 9, 580)});
    struct Case {
        bool cuarenta;
        const char* pdf;
    };
    for (const Case c : {Case{false, "RCVenPro.pdf"}, Case{true, "RCVenPro40.pdf"}}) {
        SCOPED_TRACE(c.pdf);
        const auto caj = tables::Cajas();
        fs::remove(dir_ / "datos" / "Cajas.DB");
        Fill(caj, {Fila(caj, {{"Tienda", "01"}, {"Caja", "01"}, {"Descripcio", "Caja 1"}, {"BLectOp", c.cuarenta}})});
        const fs::path antes = fs::current_path();
        fs::current_path(dir_);  // no system printer here: the print lands in the working folder
        RVenXProducto("001", "03/03/2026", true);
        fs::current_path(antes);
        const fs::path pdf = dir_ / c.pdf;
        ASSERT_TRUE(fs::exists(pdf));
        const fs::path txt = dir_ / "directo.txt";
        ASSERT_EQ(std::system(("pdftotext -layout " + pdf.string() + " " + txt.string()).c_str()), 0);
        std::ifstream in(txt);
        const std::string t{std::istreambuf_iterator<char>(in), {}};
        // Note 1 only: A 3 units, 100.00 before tax; B (the package's component) 1 unit, 200.00.
        EXPECT_TRUE(std::regex_search(t, std::regex(R"(\bA\s+(Aceite\s+)?3\.00\s+\$ ?100\.00)"))) << t;
        EXPECT_TRUE(std::regex_search(t, std::regex(R"(\bB\s+(Blusa\s+)?1\.00\s+\$ ?200\.00)"))) << t;
        EXPECT_TRUE(std::regex_search(t, std::regex(R"(Total\s+4\.00\s+\$ ?300\.00)"))) << t;
        EXPECT_TRUE(std::regex_search(t, std::regex(R"(001\s+Ana Ruiz)"))) << t;
        EXPECT_NE(t.find("03/mar/2026"), std::string::npos) << t;
        // The roll: 40 columns of 2.54 mm and 5 mm margins, one page as long as the ticket.
        if (c.cuarenta && std::system("command -v pdfinfo > /dev/null") == 0) {
            ASSERT_EQ(std::system(("pdfinfo " + pdf.string() + " > " + txt.string()).c_str()), 0);
            std::ifstream info(txt);
            const std::string i{std::istreambuf_iterator<char>(info), {}};
            EXPECT_TRUE(std::regex_search(i, std::regex(R"(Page size:\s+316\.3)"))) << i;
            EXPECT_TRUE(std::regex_search(i, std::regex(R"(Pages:\s+1\b)"))) << i;
        }
        fs::remove(pdf);
    }
}

}  // namespace

extern "C" {
void RVenXCajero(const char*, const char*, bool);
void RVenXTienda(const char*, const char*, bool);
void RVenXVendedor(const char*, const char*, bool);
}

namespace {

// "<product> <key>" -> figures of the key's line under the product; "" the grand total. With
// one key chosen the lines leave it out: `una` is that key.
Tabla LeePorClave(const std::string& text, const std::string& una = "") {
    static const std::regex producto(R"(^(\d+)  )");
    static const std::regex linea(R"(^ {8}(\S+)\s.*\s([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    static const std::regex sinClave(R"(^ +(\S+)\s.*\s([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    static const std::regex total(R"(^Total general\s+([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    Tabla t;
    std::string prod;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, total)) t[""] = {Numero(m[1], 1000), Numero(m[2], 100)};
        else if (std::regex_search(l, m, producto)) prod = m[1];
        else if (std::regex_search(l, m, una.empty() ? linea : sinClave) && m[1] != "Total")
            t[prod + " " + (una.empty() ? m[1].str() : una)] = {Numero(m[2], 1000), Numero(m[3], 100)};
    }
    return t;
}

Tabla CalculaPorClave(const fs::path& datos, const std::string& col, const std::string& desde, const std::string& hasta,
                      const std::string& donde, double minCant, double minMonto) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((datos / "MovProd.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::string attach = "ATTACH '" + (datos / "CatInven.DB").string() + "' AS cat";
    EXPECT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string neto = "M.MontoAcum - M.MontoImp1 - M.MontoImp2 - M.MontoImp3 - M.MontoImp4";
    const std::string lineas = "SELECT M.Producto || ' ' || COALESCE(M." + col + ", ''), ROUND(SUM(M.Cantidad) * 1000), "
                               "ROUND(SUM(" + neto + ") * 100) FROM MovProd M JOIN cat.CatInven I ON I.Producto = "
                               "M.Producto WHERE M.TipoMov = 2 AND COALESCE(M.TipoProd, '') <> 'K' AND M.Fecha BETWEEN '" +
                               desde + "' AND '" + hasta + "'" + donde + " GROUP BY M.Producto, M." + col +
                               " HAVING SUM(M.Cantidad) > " + std::to_string(minCant) + " AND SUM(" + neto + ") > " +
                               std::to_string(minMonto);
    const std::string sql = "WITH L(k, c, m) AS (" + lineas + ") SELECT k, c, m FROM L UNION ALL SELECT '', SUM(c), SUM(m) FROM L";
    Tabla t;
    figures::LeeFilas(db, sql, t);
    sqlite3_close(db);
    return t;
}

TEST_F(SalesByProduct, EveryKeysLineUnderEveryProductAndTheGrandTotalMatchTheMovements) {
    struct Case {
        const char* nombre;
        void (*entry)(const char*, const char*, bool);
        const char* pasos;
        const char* col;
        const char* donde;
        double minCant, minMonto;
        const char* una = "";  // the one key chosen, which the lines leave out
    };
    const Case cases[] = {
        {"by cashier, whole range", RVenXCajero, "", "Usuario", "", 0, 0},
        {"by cashier, a cashier range in one store", RVenXCajero,
         "pick lkcmbCajDesde 002\npick lkcmbCajHasta 006\npick lkcmbTiendas 02", "Usuario",
         " AND M.Usuario BETWEEN '002' AND '006' AND M.Tienda = '02'", 0, 0},
        {"by cashier, one cashier", RVenXCajero, "pick lkcmbCajDesde 004\npick lkcmbCajHasta 004", "Usuario",
         " AND M.Usuario = '004'", 0, 0, "004"},
        {"by cashier, one seller and a line", RVenXCajero, "pick lkcmbVendedor 009\nset edtLinea2=00???", "Usuario",
         " AND M.Vendedor = '009' AND I.Linea LIKE '00%'", 0, 0},
        {"by store, whole range", RVenXTienda, "", "Tienda", "", 0, 0},
        {"by store, one store", RVenXTienda, "pick lkcmbTieDesde 02\npick lkcmbTieHasta 02", "Tienda",
         " AND M.Tienda = '02'", 0, 0, "02"},
        {"by store, one seller", RVenXTienda, "pick lkcmbVendedor 009", "Tienda", " AND M.Vendedor = '009'", 0, 0},
        {"by store, one cashier and a line", RVenXTienda, "pick lkcmbCajero 001\nset edtLinea2=00???", "Tienda",
         " AND M.Usuario = '001' AND I.Linea LIKE '00%'", 0, 0},
        {"by store, thresholds", RVenXTienda, "set edtUnidades=5\nset edtMonto=200", "Tienda", "", 5, 200},
        {"by seller, every seller", RVenXVendedor, "", "Vendedor", " AND M.Vendedor IS NOT NULL", 0, 0},
        {"by seller, one store and one cashier", RVenXVendedor, "pick lkcmbTiendas 02\npick lkcmbCajero 005",
         "Vendedor", " AND M.Vendedor IS NOT NULL AND M.Tienda = '02' AND M.Usuario = '005'", 0, 0},
        {"by seller, a line pattern", RVenXVendedor, "set edtLinea2=00???", "Vendedor",
         " AND M.Vendedor IS NOT NULL AND I.Linea LIKE '00%'", 0, 0},
        {"by seller, one seller and a department range", RVenXVendedor,
         "pick lkcmbVenDesde 010\npick lkcmbVenHasta 010\npick lkcmbDepDesde ABA\npick lkcmbDepHasta LAC", "Vendedor",
         " AND M.Vendedor = '010' AND I.Depto BETWEEN 'ABA' AND 'LAC'", 0, 0, "010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(c.entry, std::string("set edtFecHasta=01/03/2028\nset edtFecDesde=15/02/2028\n") + c.pasos +
                                   "\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        ASSERT_EQ(Previews().size(), 1u);
        const Tabla sql = CalculaPorClave(dir_ / "datos", c.col, "2028-02-15", "2028-03-01", c.donde, c.minCant, c.minMonto);
        ASSERT_GT(sql.size(), 3u) << "the case selects some sales";
        MismasCifras(LeePorClave(Previews()[0], c.una), sql);
    }
}

}  // namespace

namespace {

// Without any other condition the movement kind was not filtered: purchases counted as sales.
TEST_F(SalesByProductSmall, SalesByKeyWithNoOtherCriterionCountOnlySales) {
    Movimientos({Mov(1, "A", 2, "", 2, 130, {10, 5, 8, 7}), Mov(2, "A", 1, "", 50, 5000, {0, 0, 0, 0})});
    for (auto* entry : {RVenXCajero, RVenXTienda}) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        Play(entry, "set edtFecDesde=02/03/2026\nset edtFecHasta=02/03/2026\nclick btnPreview");
        ASSERT_EQ(Previews().size(), 1u);
        const Tabla t = LeePorClave(Previews()[0]);
        ASSERT_EQ(t.count(""), 1u) << Previews()[0];
        EXPECT_EQ(t.at(""), (Cifras{2000, 10000})) << Previews()[0];
    }
}

}  // namespace

namespace {

// The click that found the focus kept in `edit`.
bool Clicado(const vcl::ScriptDriver& d, const std::string& boton, const std::string& edit) {
    for (const auto& l : d.Log())
        if (l == "el clic no llegó a " + boton + ": el foco quedó en " + edit) return true;
    return false;
}

// The period analyses took any product code: "NOEXISTE" gave an empty report titled "del
// NOEXISTE al NOEXISTE". A code the catalogue lacks now keeps the focus, without a word, as in
// the cross and summary analyses; a known one is taken.
TEST_F(SalesByProductSmall, AProductCodeTheCatalogueLacksKeepsTheFocus) {
    Movimientos({Mov(1, "A", 2, "", 2, 130, {10, 5, 8, 7})});
    const struct {
        const char* nombre;
        void (*entry)(const char*, const char*, bool);
    } dialogos[] = {{"by product", RVenXProducto}, {"by cashier", RVenXCajero},
                    {"by store", RVenXTienda}, {"by seller", RVenXVendedor}};
    for (const auto& dlg : dialogos) {
        for (const std::string edit : {"edtProdIni", "edtProdFin"}) {
            SCOPED_TRACE(std::string(dlg.nombre) + ", " + edit);
            report::CloseAllPreviews();
            sink_->texts.clear();
            auto d = Play(dlg.entry, "set " + edit + "=NOEXISTE\nclick btnPreview");
            EXPECT_TRUE(d->Messages().empty());
            EXPECT_TRUE(Clicado(*d, "btnPreview", edit));
            EXPECT_TRUE(Previews().empty());
        }
        SCOPED_TRACE(dlg.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(dlg.entry, "set edtProdFin=A\nset edtProdIni=A\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        EXPECT_EQ(Previews().size(), 1u);
    }
}

}  // namespace

namespace {

// One key as both bounds repeated it on every line under its column caption (the summaries
// leave both out), and a final key alone read "del  al 002".
TEST_F(SalesByProductSmall, TheKeyRangeHeadingOneKeyOnlyAFinalKeyOrTwoKeys) {
    const auto usr = tables::Usuarios();
    fs::remove(dir_ / "datos" / "Usuarios.DB");
    Fill(usr, {Fila(usr, {{"Usuario", "001"}, {"Nombre", "Ana Ruiz"}, {"TipoUsr", "C"}}),
               Fila(usr, {{"Usuario", "002"}, {"Nombre", "Beto Paz"}, {"TipoUsr", "C"}}),
               Fila(usr, {{"Usuario", "008"}, {"Nombre", "Ciro Luna"}, {"TipoUsr", "D"}}),
               Fila(usr, {{"Usuario", "009"}, {"Nombre", "Dora Sol"}, {"TipoUsr", "D"}})});
    const auto mov = tables::MovProd();
    std::vector<Row> filas;
    int folio = 0;
    for (const char* usuario : {"001", "002"})
        for (const char* vendedor : {"008", "009"})
            filas.push_back(Fila(mov, {{"Folio", ++folio}, {"Tienda", "01"}, {"Caja", "01"}, {"Producto", "A"},
                                       {"Fecha", "2026-03-02"}, {"TipoMov", 2}, {"Cantidad", 1.0},
                                       {"TipoProd", ""}, {"MontoAcum", 10.0}, {"MontoImp1", 0.0}, {"MontoImp2", 0.0},
                                       {"MontoImp3", 0.0}, {"MontoImp4", 0.0}, {"Usuario", usuario},
                                       {"Vendedor", vendedor}}));
    Fill(mov, filas);
    struct Case {
        const char* nombre;
        void (*entry)(const char*, const char*, bool);
        std::string pasos;
        const char* rango;    // the heading's range, after its caption ("Cajeros:")
        const char* columna;  // the column caption over the key, when the lines show it
        const char* clave;    // a key the lines show, after the product's line
    };
    const Case cases[] = {
        {"one cashier", RVenXCajero, "pick lkcmbCajDesde 002\npick lkcmbCajHasta 002", R"(Cajeros:\s+002\s)", nullptr,
         nullptr},
        {"only a final cashier", RVenXCajero, "pick lkcmbCajHasta 002", R"(Cajeros:\s+hasta\s+002\s)", "Cajero", "001"},
        {"two cashiers", RVenXCajero, "pick lkcmbCajHasta 002\npick lkcmbCajDesde 001",
         R"(Cajeros:\s+del\s+001\s+al\s+002\s)", "Cajero", "002"},
        {"every cashier", RVenXCajero, "", R"(Cajeros:\s+Todos\s)", "Cajero", "002"},
        {"one store", RVenXTienda, "pick lkcmbTieDesde 01\npick lkcmbTieHasta 01", R"(Tiendas:\s+01\s)", nullptr, nullptr},
        {"one seller", RVenXVendedor, "pick lkcmbVenDesde 009\npick lkcmbVenHasta 009", R"(Vendedores:\s+009\s)",
         nullptr, nullptr},
        {"only a final seller", RVenXVendedor, "pick lkcmbVenHasta 009", R"(Vendedores:\s+hasta\s+009\s)", "Vendedor",
         "008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(c.entry, "set edtFecDesde=02/03/2026\nset edtFecHasta=02/03/2026\n" + c.pasos + "\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        ASSERT_EQ(Previews().size(), 1u);
        const std::string& t = Previews()[0];
        EXPECT_TRUE(std::regex_search(t, std::regex(c.rango))) << t;
        EXPECT_FALSE(std::regex_search(t, std::regex(R"(del\s+al)"))) << t;
        for (const char* palabra : {"Cajero", "Tienda", "Vendedor"}) {
            const bool esperada = c.columna && palabra == std::string(c.columna);
            EXPECT_EQ(std::regex_search(t, std::regex(std::string("Producto +") + palabra)), esperada) << palabra << "\n" << t;
        }
        // A key's line: the key, then its name.
        const std::regex linea(c.clave ? std::string(R"((^|\n) +)") + c.clave + " +\\S" : std::string(R"((^|\n) +\d\d\d? +\S)"));
        EXPECT_EQ(std::regex_search(t, linea), c.clave != nullptr) << t;
    }
}

}  // namespace
