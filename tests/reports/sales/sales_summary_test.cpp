// The sales summaries: each key's quantity and amount before taxes and the grand total against
// SQLite reading the same movement and catalogue files on its own, for each report's criteria;
// the order chosen; and the movements a summary must and must not count.
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <vector>

#include "host/razir/demo/generator.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/report_fixture.h"
#include "tests/reports/figures.h"
#include "tests/reports/register/day_rows.h"

extern "C" {
void RResXCajero(const char*, const char*, bool);
void RResXProducto(const char*, const char*, bool);
void RResXTienda(const char*, const char*, bool);
void RResXVendedor(const char*, const char*, bool);
}

namespace {

using Entry = void (*)(const char*, const char*, bool);

using figures::Cifras;
using figures::MismasCifras;
using figures::Numero;
// Key of a line ("<product>", "<store>", "<user> <store>") -> figures; "" the grand total.
using figures::Tabla;

// A summary line starts with its key, a user's line shows the store's code after the name, the
// sales of no cashier or seller read "Sin cajero", "Sin vendedor"; quantity and amount end it.
Tabla LeeReporte(const std::string& text, bool conTienda) {
    static const std::regex linea(R"(^(\S*)\s+(.*?)\s+([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    static const std::regex tienda(R"(\s(\d\d)\s)");
    static const std::regex total(R"(^Total general\s+([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    Tabla t;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m, s;
        if (std::regex_search(l, m, total)) {
            t[""] = {Numero(m[1], 1000), Numero(m[2], 100)};
        } else if (std::regex_search(l, m, linea)) {
            std::string clave = m[2].str().starts_with("Sin ") ? "-" : m[1].str();
            const std::string medio = " " + m[2].str() + " ";
            if (conTienda && std::regex_search(medio, s, tienda)) clave += " " + s[1].str();
            t[clave] = {Numero(m[3], 1000), Numero(m[4], 100)};
        }
    }
    return t;
}

// The summary computed from the files: `clave` is the SQL of a line's key over M (movements),
// `donde` the criteria over M and I (catalogue); every sale of the days, kits apart.
Tabla Calcula(const fs::path& datos, const std::string& clave, const std::string& desde, const std::string& hasta,
              const std::string& donde) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((datos / "MovProd.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::string attach = "ATTACH '" + (datos / "CatInven.DB").string() + "' AS cat";
    EXPECT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string neto = "M.MontoAcum - M.MontoImp1 - M.MontoImp2 - M.MontoImp3 - M.MontoImp4";
    const std::string lineas = "SELECT " + clave + " AS k, SUM(M.Cantidad) AS c, SUM(" + neto + ") AS m FROM MovProd M"
                               " LEFT JOIN cat.CatInven I ON I.Producto = M.Producto WHERE M.TipoMov = 2"
                               " AND COALESCE(M.TipoProd, '') <> 'K' AND M.Fecha BETWEEN '" + desde + "' AND '" +
                               hasta + "'" + donde + " GROUP BY k";
    const std::string sql = "WITH L AS (" + lineas + ") SELECT k, ROUND(c * 1000), ROUND(m * 100) FROM L UNION ALL "
                            "SELECT '', ROUND(SUM(c) * 1000), ROUND(SUM(m) * 100) FROM L";
    Tabla t;
    figures::LeeFilas(db, sql, t);
    sqlite3_close(db);
    return t;
}

constexpr const char* kPorProducto = "M.Producto";
constexpr const char* kPorCajero = "COALESCE(M.Usuario, '-') || ' ' || M.Tienda";
constexpr const char* kPorTienda = "M.Tienda";
constexpr const char* kPorVendedor = "COALESCE(M.Vendedor, '-') || ' ' || M.Tienda";

class SalesSummary : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        config_.DecCantidad = 3;
        config_.TipoMovVentas = 2;
        GeneraCadena(dir_ / "datos", 3, 12, text::EncodeDate(2028, 2, 22));  // across a leap February's end
    }
};

TEST_F(SalesSummary, EveryLineAndTheGrandTotalMatchTheMovements) {
    struct Case {
        const char* nombre;
        Entry entry;
        const char* pasos;
        const char* clave;  // SQL of the line's key
        bool conTienda;     // a user's lines are per store
        const char* donde;
        std::size_t filas = 2;  // at least this many keys (and the total) in the SQL
    };
    // One cashier or store chosen: the heading names it and the lines leave it out.
    constexpr const char* kSinClave = "' ' || M.Tienda";
    const Case cases[] = {
        {"by product, whole range", RResXProducto, "", kPorProducto, false, ""},
        {"by product, a product range", RResXProducto,
         "set edtProdFin=7500000000213\nset edtProdIni=7500000000053", kPorProducto, false,
         " AND I.Producto BETWEEN '7500000000053' AND '7500000000213'"},
        {"by product, one store", RResXProducto, "pick lkcmbTiendas 02", kPorProducto, false, " AND M.Tienda = '02'"},
        {"by product, one cashier", RResXProducto, "pick lkcmbCajero 005", kPorProducto, false,
         " AND M.Usuario = '005'"},
        {"by product, a line pattern", RResXProducto, "set edtLinea2=00???", kPorProducto, false,
         " AND I.Linea LIKE '00%'"},
        {"by product, only a final department", RResXProducto, "pick lkcmbDepHasta HOG", kPorProducto, false,
         " AND (I.Depto BETWEEN '01' AND 'HOG' OR I.Depto IS NULL)"},
        {"by cashier, whole range", RResXCajero, "", kPorCajero, true, ""},
        {"by cashier, a cashier range", RResXCajero, "pick lkcmbCajDesde 002\npick lkcmbCajHasta 006", kPorCajero,
         true, " AND M.Usuario BETWEEN '002' AND '006'"},
        {"by cashier, one cashier", RResXCajero, "pick lkcmbCajDesde 005\npick lkcmbCajHasta 005", kSinClave, true,
         " AND M.Usuario = '005'"},
        {"by cashier, one store", RResXCajero, "pick lkcmbTiendas 02", kPorCajero, true, " AND M.Tienda = '02'"},
        {"by cashier, one seller", RResXCajero, "pick lkcmbVendedor 015", kPorCajero, true,
         " AND M.Vendedor = '015'"},
        {"by cashier, a line pattern", RResXCajero, "set edtLinea2=00???", kPorCajero, true,
         " AND I.Linea LIKE '00%'"},
        {"by store, whole range", RResXTienda, "", kPorTienda, false, ""},
        {"by store, a store range", RResXTienda, "pick lkcmbTieDesde 02\npick lkcmbTieHasta 03", kPorTienda, false,
         " AND M.Tienda BETWEEN '02' AND '03'"},
        {"by store, one store: its line is the total", RResXTienda, "pick lkcmbTieDesde 03\npick lkcmbTieHasta 03",
         "''", false, " AND M.Tienda = '03'", 1},
        {"by store, one cashier", RResXTienda, "pick lkcmbCajero 005", kPorTienda, false, " AND M.Usuario = '005'"},
        {"by store, one seller", RResXTienda, "pick lkcmbVendedor 015", kPorTienda, false, " AND M.Vendedor = '015'"},
        {"by store, a line pattern", RResXTienda, "set edtLinea2=00???", kPorTienda, false, " AND I.Linea LIKE '00%'"},
        {"by seller, whole range", RResXVendedor, "", kPorVendedor, true, ""},
        {"by seller, a seller range", RResXVendedor, "pick lkcmbVenDesde 014\npick lkcmbVenHasta 018", kPorVendedor,
         true, " AND M.Vendedor BETWEEN '014' AND '018'"},
        {"by seller, only a final seller", RResXVendedor, "pick lkcmbVenHasta 016", kPorVendedor, true,
         " AND (M.Vendedor BETWEEN '001' AND '016' OR M.Vendedor IS NULL)"},
        {"by seller, one seller", RResXVendedor, "pick lkcmbVenDesde 015\npick lkcmbVenHasta 015", kPorVendedor, true,
         " AND M.Vendedor = '015'"},
        {"by seller, one store", RResXVendedor, "pick lkcmbTiendas 03", kPorVendedor, true, " AND M.Tienda = '03'"},
        {"by seller, one cashier", RResXVendedor, "pick lkcmbCajero 009", kPorVendedor, true,
         " AND M.Usuario = '009'"},
        {"by seller, a line pattern", RResXVendedor, "set edtLinea2=00???", kPorVendedor, true,
         " AND I.Linea LIKE '00%'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(c.entry, std::string("set edtFecHasta=04/03/2028\nset edtFecDesde=24/02/2028\n") + c.pasos +
                                   "\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        ASSERT_EQ(Previews().size(), 1u);
        const Tabla sql = Calcula(dir_ / "datos", c.clave, "2028-02-24", "2028-03-04", c.donde);
        ASSERT_GE(sql.size(), c.filas) << "the case selects some sales";
        MismasCifras(LeeReporte(Previews()[0], c.conTienda), sql);
    }
}

}  // namespace


namespace {

// A store, two cashiers and three products, with movements written one by one.
class SalesSummarySmall : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        config_.TipoMovVentas = 2;
        const auto tie = tables::Tiendas(), usr = tables::Usuarios(), inv = tables::CatInven();
        Fill(tie, {Fila(tie, {{"Tienda", "01"}, {"Descripcio", "Centro"}})});
        Fill(usr, {Fila(usr, {{"Usuario", "001"}, {"Nombre", "Ana Ruiz"}, {"TipoUsr", "C"}}),
                   Fila(usr, {{"Usuario", "002"}, {"Nombre", "Beto Paz"}, {"TipoUsr", "C"}})});
        Fill(inv, {Fila(inv, {{"Producto", "A"}, {"Descripcio", "Aceite"}}),
                   Fila(inv, {{"Producto", "B"}, {"Descripcio", "Blusa"}}),
                   Fila(inv, {{"Producto", "K"}, {"Descripcio", "Paquete"}})});
        Fill(tables::Deptos(), {});
        Fill(tables::Lineas(), {});
        const auto mov = tables::MovProd();
        int folio = 0;
        auto m = [&](const char* prod, int tipoMov, db::Value tipoProd, const char* fecha, db::Value usuario,
                     double cant, double monto, double imp) {
            return Fila(mov, {{"Folio", ++folio}, {"Tienda", "01"}, {"Caja", "01"}, {"Producto", prod},
                              {"Fecha", fecha}, {"TipoMov", tipoMov}, {"TipoProd", tipoProd}, {"Cantidad", cant},
                              {"MontoAcum", monto}, {"MontoImp1", imp}, {"MontoImp2", 1.0}, {"MontoImp3", 2.0},
                              {"MontoImp4", 3.0}, {"Usuario", usuario}});
        };
        Fill(mov, {m("A", 2, db::Value(), "2026-03-01", "001", 2, 130, 24),        // 100 before taxes
                   m("B", 2, "P", "2026-03-02", "002", 1, 66, 0),                   // 60, at 15:30
                   m("A", 2, db::Value(), "2026-03-02", db::Value(), 1, 56, 0),     // 50, nobody's
                   m("K", 2, "K", "2026-03-01", "001", 1, 999, 0),                  // a kit: never
                   m("A", 1, db::Value(), "2026-03-01", "001", 50, 5000, 0),        // a purchase
                   m("B", 2, db::Value(), "2026-03-03", "001", 9, 909, 0)});        // after the range
        // Files written elsewhere may carry a time of day in a movement's date.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "datos" / "MovProd.DB").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "UPDATE MovProd SET Fecha = '2026-03-02 15:30:00' WHERE Folio = 2", nullptr,
                               nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    Tabla Resumen(Entry entry, const std::string& pasos, bool conTienda = false) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(entry, "set edtFecDesde=01/03/2026\nset edtFecHasta=02/03/2026\n" + pasos + "\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        if (Previews().size() != 1u) return {};
        return LeeReporte(Previews()[0], conTienda);
    }
};

// Plain lines (their blank kind kept as null) fell to "<> 'K'", and a sale of the last day
// with a time of day fell outside a range that ended at its 00:00.
TEST_F(SalesSummarySmall, PlainLinesAndTheWholeLastDayCountKitsAndPurchasesDoNot) {
    const Tabla esperado{{"A", {3000, 15000}}, {"B", {1000, 6000}}, {"", {4000, 21000}}};
    EXPECT_EQ(Resumen(RResXProducto, ""), esperado) << Previews().front();
}

}  // namespace

namespace {

// The keys of a summary's lines in the order printed.
std::vector<std::string> Orden(const std::string& text) {
    static const std::regex linea(R"(^(\S+)\s.*\$\s*[-\d,]+\.\d\d\s*$)");
    std::vector<std::string> claves;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, linea) && m[1] != "Total") claves.push_back(m[1]);
    }
    return claves;
}

TEST_F(SalesSummarySmall, NingunoOrdersByKeyTheOthersByAmount) {
    struct Case {
        const char* orden;
        std::vector<std::string> claves;
    };
    const Case cases[] = {{"#0", {"A", "B"}}, {"#1", {"B", "A"}}, {"#2", {"A", "B"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orden);
        Resumen(RResXProducto, std::string("pick cmbOrden ") + c.orden);
        ASSERT_EQ(Previews().size(), 1u);
        EXPECT_EQ(Orden(Previews()[0]), c.claves) << Previews()[0];
    }
}

// The first key filled in stayed as the initial bound: a second Preview of the same criteria
// took one cashier only and dropped the sales of no cashier.
TEST_F(SalesSummarySmall, OnlyAFinalCashierStartsAt001AndKeepsTheSalesOfNoCashierEveryRun) {
    const Tabla esperado{{"001 01", {2000, 10000}}, {"- 01", {1000, 5000}}, {"", {3000, 15000}}};
    auto d = Play(RResXCajero, "set edtFecDesde=01/03/2026\nset edtFecHasta=02/03/2026\npick lkcmbCajHasta 001\n"
                               "click btnPreview\nclose VistaPrevia\nclick btnPreview");
    EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
    ASSERT_EQ(Previews().size(), 2u);
    for (const std::string& vista : Previews()) EXPECT_EQ(LeeReporte(vista, true), esperado) << vista;
}

}  // namespace

namespace {

// The chosen store narrowed the product summary's figures while its heading said nothing of it.
TEST_F(SalesSummarySmall, TheProductSummaryNamesTheStoreItCounts) {
    Resumen(RResXProducto, "pick lkcmbTiendas 01");
    ASSERT_EQ(Previews().size(), 1u);
    EXPECT_TRUE(std::regex_search(Previews()[0], std::regex(R"(Tienda:\s+01\s+Centro)"))) << Previews()[0];
}

}  // namespace
