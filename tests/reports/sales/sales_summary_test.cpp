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

extern "C" {
void RResXProducto(const char*, const char*, bool);
}

namespace {

using Entry = void (*)(const char*, const char*, bool);

// Quantity in thousandths (the demo weighs in grams) and amount in cents of one summary line.
struct Cifras {
    long long cant = 0, monto = 0;
    friend bool operator==(const Cifras&, const Cifras&) = default;
};
std::ostream& operator<<(std::ostream& o, const Cifras& c) { return o << c.cant << " " << c.monto; }
// Key of a line ("<product>", "<store>", "<user> <store>") -> figures; "" the grand total.
using Tabla = std::map<std::string, Cifras>;

long long Numero(const std::string& s, int escala) {
    std::string d;
    for (char c : s)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') d += c;
    return std::llround(std::stod(d) * escala);
}

// A summary line starts with its key, a user's line shows the store's code after the name, a
// sale without a seller reads "Sin vendedor"; quantity and amount end the line.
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
            std::string clave = m[2].str().starts_with("Sin vendedor") ? "-" : m[1].str();
            const std::string medio = " " + m[2].str() + " ";
            if (conTienda && std::regex_search(medio, s, tienda)) clave += " " + s[1].str();
            t[clave] = {Numero(m[3], 1000), Numero(m[4], 100)};
        }
    }
    return t;
}

void MismasCifras(const Tabla& reporte, const Tabla& sql) {
    for (const auto& [k, v] : sql) {
        const auto it = reporte.find(k);
        if (it == reporte.end()) ADD_FAILURE() << "missing from the report: " << k << " " << v;
        else EXPECT_EQ(it->second, v) << k;
    }
    for (const auto& [k, v] : reporte)
        if (!sql.count(k)) ADD_FAILURE() << "not in the movements: " << k << " " << v;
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
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(db);
    while (st && sqlite3_step(st) == SQLITE_ROW)
        t[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = {sqlite3_column_int64(st, 1),
                                                                         sqlite3_column_int64(st, 2)};
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t;
}

constexpr const char* kPorProducto = "M.Producto";

class SalesSummary : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        config_.DecCantidad = 3;
        config_.TipoMovVentas = 2;
        razir::demo::Options o;
        o.stores = 3;
        o.registers = 2;
        o.products = 40;
        o.days = 12;
        o.from = text::EncodeDate(2028, 2, 22);  // across a leap February's end
        razir::demo::Generate(o, dir_ / "datos");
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
    };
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
        ASSERT_GT(sql.size(), 2u) << "the case selects some sales";
        MismasCifras(LeeReporte(Previews()[0], c.conTienda), sql);
    }
}

}  // namespace

#include "tests/reports/register/day_rows.h"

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
