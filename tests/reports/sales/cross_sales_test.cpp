// The cross sales reports (store, seller, cashier or product line, and under each the products
// sold): every product's quantity and amount before taxes under every key, and the grand total,
// against SQLite reading the same movement and catalogue files on its own.
#include <sqlite3.h>

#include <regex>
#include <sstream>

#include "host/razir/demo/generator.h"
#include "tests/reports/report_fixture.h"
#include "tests/reports/figures.h"
#include "tests/reports/register/day_rows.h"

extern "C" {
void RTieXProd(const char*, const char*, bool);
void RVendXProd(const char*, const char*, bool);
void RCajXProd(const char*, const char*, bool);
void RVenXLinProd(const char*, const char*, bool);
}

namespace {

using figures::Cifras;
using figures::MismasCifras;
using figures::Numero;
// "<key> <row>" -> figures, the key "" when the report shows one key or none; "" the grand total.
using figures::Tabla;

// The report's text: a key's heading line ("Tienda  02  Tienda Norte", "Línea  005 ..."), then
// its rows ("  7500000000015  Yogur ...  25.000  $ 397.60"), its subtotal, and "Total general".
Tabla LeeReporte(const std::string& text) {
    static const std::regex clave(R"(^(?:Tienda|Cajero|Vendedor|Línea) +(\d+)?)");
    static const std::regex renglon(R"(^( {1,4}\d+)?\s+.*\S\s+([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    static const std::regex total(R"(^Total general\s+([-\d.,]+)\s+\$\s*([-\d,]+\.\d\d)\s*$)");
    Tabla t;
    std::string k;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, total)) t[""] = {Numero(m[1], 1000), Numero(m[2], 100)};
        else if (std::regex_search(l, m, clave)) k = m[1];
        else if (l.find("Total") == std::string::npos && std::regex_search(l, m, renglon)) {
            std::string r = m[1];
            r.erase(0, r.find_first_not_of(' '));
            const std::string key = k + " " + r;
            if (t.count(key)) ADD_FAILURE() << "row shown twice: " << key;
            t[key] = {Numero(m[2], 1000), Numero(m[3], 100)};
        }
    }
    return t;
}

// The sales of the movements M (catalogue I, lines L) grouped by `grupo` and `renglon` (SQL
// expressions), with the conditions `donde`, and their grand total.
Tabla Calcula(const fs::path& datos, const std::string& grupo, const std::string& renglon, const std::string& donde,
              bool conLineas = false) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((datos / "MovProd.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const char* t : {"CatInven", "Lineas"}) {
        const std::string attach = "ATTACH '" + (datos / (std::string(t) + ".DB")).string() + "' AS " + t;
        EXPECT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const std::string neto = "M.MontoAcum - M.MontoImp1 - M.MontoImp2 - M.MontoImp3 - M.MontoImp4";
    const std::string desde = conLineas ? " FROM MovProd M JOIN CatInven.CatInven I ON I.Producto = M.Producto"
                                          " JOIN Lineas.Lineas L ON L.Clv_Lin = I.Linea"
                                        : " FROM MovProd M LEFT JOIN CatInven.CatInven I ON I.Producto = M.Producto";
    const std::string filas = "SELECT COALESCE(" + grupo + ", '') || ' ' || COALESCE(" + renglon +
                              ", ''), SUM(M.Cantidad), SUM(" + neto + ")" + desde +
                              " WHERE M.TipoMov = 2 AND COALESCE(M.TipoProd, '') <> 'K'" + donde + " GROUP BY 1";
    const std::string sql = "WITH F(k, c, m) AS (" + filas +
                            ") SELECT k, ROUND(c * 1000), ROUND(m * 100) FROM F"
                            " UNION ALL SELECT '', ROUND(SUM(c) * 1000), ROUND(SUM(m) * 100) FROM F";
    Tabla t;
    figures::LeeFilas(db, sql, t);
    sqlite3_close(db);
    return t;
}

class CrossSales : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        config_.DecCantidad = 3;
        config_.TipoMovVentas = 2;
        GeneraCadena(dir_ / "datos", 3, 20, text::EncodeDate(2028, 2, 12));
    }
};

constexpr const char* kRango = " AND M.Fecha BETWEEN '2028-02-15' AND '2028-03-01'";

struct Caso {
    const char* nombre;
    void (*entry)(const char*, const char*, bool);
    const char* pasos;
    const char* grupo;    // what the report groups by, "''" when it shows one key or none
    const char* renglon;  // the rows under each key
    std::string donde;    // the conditions on M (movements) and I (catalogue)
    bool conLineas = false;
};

void Comprueba(const fs::path& datos, const Caso& c, const std::vector<std::string>& previews,
               const vcl::ScriptDriver& d) {
    SCOPED_TRACE(c.nombre);
    EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
    ASSERT_EQ(previews.size(), 1u);
    const Tabla sql = Calcula(datos, c.grupo, c.renglon, c.donde, c.conLineas);
    ASSERT_GT(sql.size(), 3u) << "the case selects some sales";
    MismasCifras(LeeReporte(previews[0]), sql);
}

TEST_F(CrossSales, EveryRowUnderEveryKeyAndTheGrandTotalMatchTheMovements) {
    const std::string fechas = "set edtFecHasta=01/03/2028\nset edtFecDesde=15/02/2028\n";
    const Caso casos[] = {
        // A package's own line ("K") was counted on top of its components.
        {"by store, whole range", RTieXProd, "", "M.Tienda", "M.Producto", kRango},
        {"by store, a store range", RTieXProd, "pick lkcmbTieDesde 02\npick lkcmbTieHasta 03", "M.Tienda",
         "M.Producto", std::string(kRango) + " AND M.Tienda BETWEEN '02' AND '03'"},
        {"by store, one store", RTieXProd, "pick lkcmbTieDesde 02\npick lkcmbTieHasta 02", "''", "M.Producto",
         std::string(kRango) + " AND M.Tienda = '02'"},
        {"by store, one cashier", RTieXProd, "pick lkcmbCajero 001", "M.Tienda", "M.Producto",
         std::string(kRango) + " AND M.Usuario = '001'"},
        {"by store, one seller", RTieXProd, "pick lkcmbVendedor 013", "M.Tienda", "M.Producto",
         std::string(kRango) + " AND M.Vendedor = '013'"},
        {"by store, a line pattern", RTieXProd, "set edtLinea2=00???", "M.Tienda", "M.Producto",
         std::string(kRango) + " AND I.Linea LIKE '00%'"},
        // Only a final product named the catalogue by its table name behind its alias: no report.
        {"by store, only a final product", RTieXProd, "set edtProdFin=7500000000206", "M.Tienda", "M.Producto",
         std::string(kRango) + " AND (I.Producto <= '7500000000206' OR I.Producto IS NULL)"},
        // The cashiers' query grouped by a bare `Producto` that both tables have: no report.
        {"by cashier, whole range", RCajXProd, "", "M.Usuario", "M.Producto", kRango},
        {"by cashier, only a final cashier", RCajXProd, "pick lkcmbCajHasta 004", "M.Usuario", "M.Producto",
         std::string(kRango) + " AND (M.Usuario BETWEEN '000' AND '004' OR M.Usuario IS NULL)"},
        {"by cashier, one cashier", RCajXProd, "pick lkcmbCajDesde 003\npick lkcmbCajHasta 003", "''", "M.Producto",
         std::string(kRango) + " AND M.Usuario = '003'"},
        {"by cashier, one store", RCajXProd, "pick lkcmbTiendas 03", "M.Usuario", "M.Producto",
         std::string(kRango) + " AND M.Tienda = '03'"},
        {"by cashier, one seller", RCajXProd, "pick lkcmbVendedor 015", "M.Usuario", "M.Producto",
         std::string(kRango) + " AND M.Vendedor = '015'"},
        {"by cashier, a line pattern", RCajXProd, "set edtLinea2=01???", "M.Usuario", "M.Producto",
         std::string(kRango) + " AND I.Linea LIKE '01%'"},
        {"by seller, whole range", RVendXProd, "", "M.Vendedor", "M.Producto", kRango},
        {"by seller, one seller", RVendXProd, "pick lkcmbVenDesde 014\npick lkcmbVenHasta 014", "''",
         "M.Producto", std::string(kRango) + " AND M.Vendedor = '014'"},
        {"by seller, one store", RVendXProd, "pick lkcmbTiendas 01", "M.Vendedor", "M.Producto",
         std::string(kRango) + " AND M.Tienda = '01'"},
        {"by seller, one cashier", RVendXProd, "pick lkcmbCajero 003", "M.Vendedor", "M.Producto",
         std::string(kRango) + " AND M.Usuario = '003'"},
        {"by seller, a line pattern", RVendXProd, "set edtLinea2=00???", "M.Vendedor", "M.Producto",
         std::string(kRango) + " AND I.Linea LIKE '00%'"},
        {"by seller, sellers only", RVendXProd, "set chkDetalle=no", "''", "M.Vendedor", kRango},
        // "TipoProd <> 'K'" alone dropped every plain line, whose kind is null.
        {"by line, every line", RVenXLinProd, "", "L.Clv_Lin", "M.Producto", kRango, true},
        {"by line, a line range", RVenXLinProd, "pick lkcmbLinIni 005\npick lkcmbLinFin 012", "L.Clv_Lin",
         "M.Producto", std::string(kRango) + " AND L.Clv_Lin BETWEEN '005' AND '012'", true},
        {"by line, one store", RVenXLinProd, "pick lkcmbTienda 02", "L.Clv_Lin", "M.Producto",
         std::string(kRango) + " AND M.Tienda = '02'", true},
        {"by line, one cashier", RVenXLinProd, "pick lkcmbCajero 002", "L.Clv_Lin", "M.Producto",
         std::string(kRango) + " AND M.Usuario = '002'", true},
        {"by line, one seller", RVenXLinProd, "pick lkcmbVendedor 016", "L.Clv_Lin", "M.Producto",
         std::string(kRango) + " AND M.Vendedor = '016'", true},
        {"by line, one row per line", RVenXLinProd, "set chkResumen=sí", "''", "L.Clv_Lin", kRango, true},
        {"by line, dates cleared", RVenXLinProd, "set edtFecDesde=\nset edtFecHasta=", "L.Clv_Lin", "M.Producto",
         "", true},
        {"by store, only a final date", RTieXProd, "set edtFecDesde=", "M.Tienda", "M.Producto",
         " AND M.Fecha <= '2028-03-01'"},
    };
    for (const Caso& c : casos) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(c.entry, fechas + c.pasos + "\nclick btnPreview");
        Comprueba(dir_ / "datos", c, Previews(), *d);
    }
}

}  // namespace

#include "platform/6_schema/tables.h"

namespace {

using Row = db::BatchWriter::Row;

// Keys holding an apostrophe were pasted into the SQL as typed: the query broke and nothing
// was shown. Each case picks one such key and expects its sales alone.
TEST_F(ReportTest, CrossSalesTakeKeysWithAnApostropheAsTyped) {
    config_.TipoMovVentas = 2;
    const auto tie = tables::Tiendas(), usr = tables::Usuarios(), inv = tables::CatInven(), lin = tables::Lineas();
    Fill(tie, {Fila(tie, {{"Tienda", "01"}, {"Descripcio", "Centro"}})});
    Fill(usr, {Fila(usr, {{"Usuario", "001"}, {"Nombre", "Ana Ruiz"}, {"TipoUsr", "C"}})});
    Fill(inv, {Fila(inv, {{"Producto", "O'10"}, {"Descripcio", "Aceite"}, {"Linea", "L'1"}}),
               Fila(inv, {{"Producto", "P20"}, {"Descripcio", "Blusa"}, {"Linea", "L2"}})});
    Fill(lin, {Fila(lin, {{"Clv_Lin", "L'1"}, {"Desc_Lin", "Aceites"}}),
               Fila(lin, {{"Clv_Lin", "L2"}, {"Desc_Lin", "Ropa"}})});
    const auto mov = tables::MovProd();
    auto venta = [&](int folio, const char* prod, double cant, double monto) {
        return Fila(mov, {{"Folio", folio}, {"Tienda", "01"}, {"Caja", "01"}, {"Producto", prod},
                          {"Fecha", "2026-03-02"}, {"TipoMov", 2}, {"Cantidad", cant}, {"MontoAcum", monto},
                          {"MontoImp1", monto * 0.16 / 1.16}, {"MontoImp2", 0.0}, {"MontoImp3", 0.0},
                          {"MontoImp4", 0.0}, {"Usuario", "001"}});
    };
    Fill(mov, {venta(1, "O'10", 2, 116), venta(2, "P20", 5, 580), venta(3, "O'10", 1, 58)});
    struct Case {
        const char* nombre;
        void (*entry)(const char*, const char*, bool);
        const char* pasos;
    };
    const Case cases[] = {
        // Leaving the initial product copies it into the blank final one and stays there.
        {"a product range", RTieXProd, "set edtProdIni=O'10\nclick btnPreview"},
        {"a line range", RVenXLinProd, "pick lkcmbLinIni L'1\npick lkcmbLinFin L'1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(c.entry, std::string("set edtFecDesde=02/03/2026\nset edtFecHasta=02/03/2026\n") + c.pasos +
                                   "\nclick btnPreview");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        ASSERT_EQ(Previews().size(), 1u);
        const Tabla t = LeeReporte(Previews()[0]);
        ASSERT_EQ(t.count(""), 1u) << Previews()[0];
        EXPECT_EQ(t.at(""), (Cifras{3000, 15000})) << Previews()[0];
        EXPECT_EQ(t.size(), 2u) << Previews()[0];  // the one product and the total
    }
}

}  // namespace
