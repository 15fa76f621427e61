// The kardex's balances: a product with every kind of movement before, inside and after the
// period, opening balance included; and each product of the demo chain beside an independent
// query on the same files.
#include <regex>
#include <sstream>

#include "platform/6_schema/tables.h"
#include "tests/reports/inventory/inventory_fixture.h"

extern "C" void RKardex(const char*, const char*, bool);

namespace {

using Row = db::BatchWriter::Row;

// The four figures of one product as the kardex prints them; all start at zero, so a product whose
// totals line is never found reads zero entries, exits and closing balance.
struct Saldos { double inicial = 0, entradas = 0, salidas = 0, final = 0; };

// Per product: "Saldo inicial" on its line, the three figures of "Totales del producto".
std::map<std::string, Saldos> Kardex(const std::string& text) {
    std::map<std::string, Saldos> out;
    std::istringstream lines(text);
    // The product of the last "Saldo inicial" line; each totals line is credited to it, so a
    // totals line met before any opening line lands under the empty key.
    std::string producto;
    // Drops thousands separators before parsing, so "1,234.50" reads 1234.5; std::stod throws on a
    // word that starts with no number, which fails the test.
    auto numero = [](std::string s) {
        std::erase(s, ',');
        return std::stod(s);
    };
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::vector<std::string> w;
        for (std::string s; in >> s;) w.push_back(s);
        // The product code is the line's first word and the opening balance its last, e.g. "P1 ...
        // Saldo inicial 37.00" gives P1 with 37.
        if (line.find("Saldo inicial") != std::string::npos) {
            producto = w.front();
            out[producto].inicial = numero(w.back());
        } else if (line.find("Totales del producto") != std::string::npos && w.size() >= 6) {
            auto& s = out[producto];
            // The last three words are entries, exits and closing balance in that order; the check
            // for six words leaves room for the three words of the label ahead of them.
            s.entradas = numero(w[w.size() - 3]);
            s.salidas = numero(w[w.size() - 2]);
            s.final = numero(w.back());
        }
    }
    return out;
}

// Builds its own files with one store and one product instead of the demo, so every balance can be
// worked out by hand.
class KardexOfOneProduct : public ReportTest {
protected:
    // One product with stock 50 and movements of every kind on March 2026's days 1 to 25.
    void Movimientos() {
        Fill(tables::Tiendas(), {Row{"01", "Centro", "Madero 12", "", ""}});
        Fill(tables::Deptos(), {Row{"FER", "Ferretería"}});
        Fill(tables::Lineas(), {Row{"001", "Tornillería"}});
        Fill(tables::CatInven(), {Row{"P1", "Tornillo", "FER", "001", 10.0, 9.0, 8.0, 7.0, 6.0, 5.0, "1", "PZA", "", 0.0}});
        Fill(tables::Exist(), {Row{"01", "P1", 50.0, "A-01", 0.0, 0.0}});
        // Folios count from 1 in the order of the list below, and the reference is "R" plus the
        // folio: R1 is the day-1 purchase, R6 the adjustment of 3 on the 14th.
        int folio = 0;
        auto mov = [&](int dia, int tipo, double cantidad) {
            return Row{++folio, "01", "01", "P1", db::Value::Date(text::EncodeDate(2026, 3, dia)), tipo, "", "R" + std::to_string(folio),
                       cantidad, 0.0, 0.0, 0.0, 0.0, 0.0, "001", ""};
        };
        // Codes as configured by default: 1 purchases, 2 sales, 4 customer returns, 7 adjustments,
        // 8 losses; 9 is no configured kind.
        Fill(tables::MovProd(), {mov(1, 1, 10),                                 // before the period
                                 mov(10, 1, 20), mov(11, 2, 5), mov(12, 4, 1),  // inside it
                                 mov(13, 7, -2), mov(14, 7, 3), mov(15, 8, 1), mov(16, 9, 4),
                                 mov(25, 2, 7)});                               // after it
    }
};

TEST_F(KardexOfOneProduct, OpeningBalanceEntriesExitsAndClosingBalanceOfEveryKind) {
    Movimientos();
    // Period 10 to 20 March: the day-1 purchase falls before it and the day-25 sale after it.
    Play(RKardex, "set edtFecDesde=10/03/2026\nset edtFecHasta=20/03/2026\nclick btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    const auto k = Kardex(Previews()[0]);
    ASSERT_TRUE(k.contains("P1")) << Previews()[0];
    const Saldos& s = k.at("P1");
    // Stock now 50; movements from the 10th on add 20 - 5 + 1 - 2 + 3 - 1 + 4 - 7 = 13.
    EXPECT_DOUBLE_EQ(s.inicial, 37);
    // Entries are the positive movements of the period: the purchase, the return, the positive
    // adjustment and the code 9, which keeps its sign.
    EXPECT_DOUBLE_EQ(s.entradas, 20 + 1 + 3 + 4);
    // The negative adjustment counts as an exit of 2, beside the sale and the loss.
    EXPECT_DOUBLE_EQ(s.salidas, 5 + 2 + 1);
    // Closing is 37 + 28 - 8 = 57, not the current 50, because the day-25 sale of 7 lies after the
    // period.
    EXPECT_DOUBLE_EQ(s.final, 57);
    for (const char* kind : {"Compras", "Ventas", "Devolución x ventas", "Ajustes", "Perdidas", "Otros Movs."})
        EXPECT_NE(Previews()[0].find(kind), std::string::npos) << kind;
    // Running balance after R6: 37 + 20 - 5 + 1 - 2 + 3 = 54.
    EXPECT_TRUE(std::regex_search(Previews()[0], std::regex("R6 +Ajustes +3[.0]* +54[.0]*\\b"))) << "running balance";
    EXPECT_EQ(Previews()[0].find("R1 "), std::string::npos) << "a movement before the period";
    // Play gets no store here, and the header must then name all stores.
    EXPECT_TRUE(std::regex_search(Previews()[0], std::regex("Todas las tiendas")));
}

// 31/12/9999, which the date edits accept, gave an empty kardex: the day after was written
// '10000-01-01', below every date.
TEST_F(KardexOfOneProduct, TheLastDayTheDateEditsAcceptTakesEveryMovementToIt) {
    Movimientos();
    // The period now reaches past the 25th, so the sale of 7 moves from after the period into the
    // exits.
    Play(RKardex, "set edtFecDesde=10/03/2026\nset edtFecHasta=31/12/9999\nclick btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    const auto k = Kardex(Previews()[0]);
    ASSERT_TRUE(k.contains("P1")) << Previews()[0];
    EXPECT_DOUBLE_EQ(k.at("P1").inicial, 37);
    EXPECT_DOUBLE_EQ(k.at("P1").salidas, 5 + 2 + 1 + 7);
    // 37 + 28 - 15 = 50: with every movement from the 10th on inside the period, closing equals
    // the current stock.
    EXPECT_DOUBLE_EQ(k.at("P1").final, 50);
}

class KardexOfTheDemo : public InventoryDemo {};

TEST_F(KardexOfTheDemo, EveryProductsBalancesEqualAnIndependentQuery) {
    // The 30th product code of the catalogue, the upper bound of the final-product case; inside
    // the loop below, k is shadowed by the parsed kardex.
    const std::string k = First("SELECT Producto FROM CatInven ORDER BY Producto LIMIT 1 OFFSET 29");
    // `pasos` more criteria; `donde` the same selection of products in the test's own words.
    struct Case { const char* why; std::string desde, hasta, ini, fin, pasos = "", donde = "1 = 1"; };
    // desde and hasta are the days typed as dd/mm/yyyy; ini and fin are the same days as the query
    // writes them.
    const Case kCases[] = {
        {"both days: opening is the stock before any movement", "01/01/2026", "02/01/2026", "2026-01-01", "2026-01-02"},
        {"second day: the first day's movements are in the opening", "02/01/2026", "02/01/2026", "2026-01-02", "2026-01-02"},
        {"only a final product", "01/01/2026", "02/01/2026", "2026-01-01", "2026-01-02",
         "set edtProdFin=" + k + "\nfocus edtLinea2\n", "C.Producto <= '" + k + "'"},
        {"a line pattern", "01/01/2026", "02/01/2026", "2026-01-01", "2026-01-02", "set edtLinea2=00???\n",
         "C.Linea LIKE '00%'"},
    };
    // The signed quantity by the demo's codes, written here on its own.
    const std::string neto = "CASE WHEN M.TipoMov IN (1, 4, 5) THEN M.Cantidad WHEN M.TipoMov IN (2, 3, 6, 8) THEN -M.Cantidad ELSE M.Cantidad END";
    for (const auto& c : kCases) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        // The store is picked in its lookup before the other criteria; pasos ends in a newline so
        // the date lines follow it.
        auto d = Play(RKardex, "pick lkcmbTiendas Tienda Centro\nfocus edtProdIni\n" + c.pasos + "set edtFecDesde=" + c.desde +
                                   "\nset edtFecHasta=" + c.hasta + "\nclick btnPreview", "01", "Tienda Centro");
        ASSERT_EQ(Previews().size(), 1u) << c.why << (d->Failures().empty() ? "" : d->Failures()[0]);
        const auto k = Kardex(Previews()[0]);
        const std::string enPeriodo = "M.Producto = C.Producto AND M.Tienda = '01' AND M.Fecha BETWEEN '" + c.ini + "' AND '" + c.fin + "'";
        // Per catalogue product: current stock in store 01, net movement from the first day on
        // (after the period included), then entries and exits within the period; COALESCE turns a
        // product without stock or movements into zeros.
        const auto expected = Rows(
            "SELECT C.Producto, "
            " COALESCE((SELECT SUM(E.Existencia) FROM Exist E WHERE E.Producto = C.Producto AND E.Tienda = '01'), 0), "
            " COALESCE((SELECT SUM(" + neto + ") FROM MovProd M WHERE M.Producto = C.Producto AND M.Tienda = '01' AND M.Fecha >= '" + c.ini + "'), 0), "
            " COALESCE((SELECT SUM(CASE WHEN " + neto + " > 0 THEN " + neto + " ELSE 0 END) FROM MovProd M WHERE " + enPeriodo + "), 0), "
            " COALESCE((SELECT SUM(CASE WHEN " + neto + " < 0 THEN -(" + neto + ") ELSE 0 END) FROM MovProd M WHERE " + enPeriodo + "), 0) "
            "FROM CatInven C WHERE " + c.donde);
        // The query starts from CatInven, so every selected product must print, with movements or
        // without; k.at below throws on one that is missing.
        ASSERT_EQ(k.size(), expected.size()) << c.why;
        int conMovimientos = 0;
        for (const auto& [producto, v] : expected) {
            const Saldos& s = k.at(producto);
            // Opening is current stock minus every movement since the first day: stock 50 with a
            // net 13 since then opens at 37.
            const double inicial = v[0] - v[1];
            EXPECT_NEAR(s.inicial, inicial, 0.0005) << c.why << " " << producto;
            EXPECT_NEAR(s.entradas, v[2], 0.0005) << c.why << " " << producto;
            EXPECT_NEAR(s.salidas, v[3], 0.0005) << c.why << " " << producto;
            EXPECT_NEAR(s.final, inicial + v[2] - v[3], 0.0005) << c.why << " " << producto;
            // Counts products with any movement in the period, so each case is shown to check more
            // than zeros.
            conMovimientos += v[2] + v[3] > 0;
        }
        EXPECT_GT(conMovimientos, 0) << c.why;
        // With a store picked, the header must not name all stores.
        EXPECT_FALSE(std::regex_search(Previews()[0], std::regex("Todas las tiendas"))) << c.why;
    }
}

}  // namespace
