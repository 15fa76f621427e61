// The product catalogue's figures (stock, the four price levels, the minimum price and cost)
// beside an independent query on the same demo files, for each kind of criterion.
#include <regex>

#include "tests/reports/inventory/inventory_fixture.h"

extern "C" void RCatInventario(const char*, const char*, bool);

namespace {

// What the query of the test reads for one product: stock, PrecioP..PrecioMin, Costo.
constexpr const char* kSelect =
    "SELECT E.Producto, E.Existencia, C.PrecioP, C.Precio2, C.Precio3, C.Precio4, C.PrecioMin, C.Costo "
    "FROM Exist E, CatInven C WHERE E.Producto = C.Producto AND E.Tienda = '01' AND ";

struct Case {
    const char* why;
    std::string script;  // "{K}" stands for the 40th product the store stocks
    std::string where;   // the same selection in the test's own words
};

class Catalogue : public InventoryDemo {};

TEST_F(Catalogue, FiguresEqualTheStockAndPricesOfTheChosenProducts) {
    const std::string k = First("SELECT Producto FROM Exist WHERE Tienda = '01' ORDER BY Producto LIMIT 1 OFFSET 39");
    ASSERT_FALSE(k.empty());
    const Case kCases[] = {
        {"whole range", "", "1 = 1"},
        {"only a final product", "set edtProdFin={K}\nfocus edtLinea2", "E.Producto <= '{K}'"},
        {"a line pattern", "set edtLinea2=00???\nfocus cmbOrdenarPor", "C.Linea LIKE '00%'"},
        {"one line", "set edtLinea2=013\nfocus cmbOrdenarPor", "C.Linea = '013'"},
        {"only a final department", "pick lkcmbDepHasta FER\nfocus edtLinea2", "C.Depto <= 'FER'"},
        {"zero or negative stock", "pick rdgpCriterio Con existencias cero o negativas", "E.Existencia <= 0"},
        {"stock criterion", "pick rdgpCriterio Criterio\npick cmbCriterio >=\nset edtCriterio=150", "E.Existencia >= 150"},
        {"stock above a number", "pick rdgpCriterio Criterio\npick cmbCriterio >\nset edtCriterio=200", "E.Existencia > 200"},
        {"stock equal to zero", "pick rdgpCriterio Criterio\npick cmbCriterio =\nset edtCriterio=0", "E.Existencia = 0"},
        {"stock at most a number", "pick rdgpCriterio Criterio\npick cmbCriterio <=\nset edtCriterio=20", "E.Existencia <= 20"},
        {"criterion typed with thousands", "pick rdgpCriterio Criterio\npick cmbCriterio <\nset edtCriterio=1,000",
         "E.Existencia < 1000"},
        // What broke: the edit took no decimals, so 2.5 became 25.
        {"a fraction of a unit", "pick rdgpCriterio Criterio\npick cmbCriterio >\nset edtCriterio=2.5", "E.Existencia > 2.5"},
        {"all products ignore the criterion", "pick rdgpCriterio Criterio\nset edtCriterio=150\npick rdgpCriterio Todos los productos",
         "1 = 1"},
    };
    for (const auto& c : kCases) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        const std::string script = std::regex_replace(c.script, std::regex("\\{K\\}"), k);
        const std::string where = std::regex_replace(c.where, std::regex("\\{K\\}"), k);
        auto d = Play(RCatInventario, script + "\nclick btnPreview", "01", "Tienda Centro");
        ASSERT_EQ(Previews().size(), 1u) << c.why << (d->Failures().empty() ? "" : d->Failures()[0]);
        const auto expected = Rows(kSelect + where);
        const auto printed = Printed(Previews()[0], 7);
        EXPECT_EQ(printed.size(), expected.size()) << c.why;
        for (const auto& [key, v] : expected)
            if (std::none_of(printed.begin(), printed.end(), [&](const auto& p) { return p.first == key; }))
                ADD_FAILURE() << c.why << ": not printed " << key;
        double stock = 0;
        for (const auto& [key, v] : expected) stock += v[0];
        for (const auto& [key, got] : printed) {
            const auto it = expected.find(key);
            ASSERT_NE(it, expected.end()) << c.why << ": printed " << key;
            // Costo stands for the last cost; Precio... as stored.
            for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(got[i], it->second[i], 0.0051) << c.why << " " << key << " column " << i;
        }
        std::smatch m;
        ASSERT_TRUE(std::regex_search(Previews()[0], m, std::regex("Existencias listadas: +(-?[0-9,]*\\.[0-9]+)"))) << c.why;
        EXPECT_NEAR(std::stod(std::regex_replace(m[1].str(), std::regex(","), "")), stock, 0.0005) << c.why;
        EXPECT_TRUE(std::regex_search(Previews()[0], std::regex("Productos listados: +" + std::to_string(expected.size()) + " ")))
            << c.why;
    }
}

}  // namespace

namespace {

TEST_F(Catalogue, NoCriteriaShowTodosForProductsAndDepartmentsAndABoldTodasForTheLine) {
    Play(RCatInventario, "click btnPreview", "01", "Tienda Centro");
    ASSERT_EQ(Previews().size(), 1u);
    EXPECT_TRUE(std::regex_search(Previews()[0], std::regex("Productos +Todos +Departamentos +Todos +Línea +Todas")));
}

}  // namespace

namespace {

TEST_F(Catalogue, OpenedWithoutAStoreListsTheStoreItsLookupShows) {
    // What broke: without P1 the store stayed empty until the lookup was left, and the
    // catalogue of store '' came out empty.
    Play(RCatInventario, "click btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    const auto expected = Rows("SELECT Producto, Existencia FROM Exist WHERE Tienda = '01'");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Printed(Previews()[0], 7).size(), expected.size());
}

TEST_F(Catalogue, ASecondPreviewWithOnlyAFinalProductListsTheSameProducts) {
    // What broke: the lower bound filled in by the first preview was taken as the user's own
    // on the second one.
    // Stock of a product the catalogue lacks: only the filled-in range keeps it.
    db::TQuery alta;
    alta.DatabaseName = (dir_ / "datos").string();
    alta.SQL.Add("INSERT INTO Exist (Tienda, Producto, Existencia) VALUES ('01', '0000', 7)");
    alta.ExecSQL();
    const std::string k = First("SELECT Producto FROM Exist WHERE Tienda = '01' ORDER BY Producto LIMIT 1 OFFSET 9");
    Play(RCatInventario, "set edtProdFin=" + k + "\nfocus cmbOrdenarPor\nclick btnPreview\nclose VistaPrevia\nclick btnPreview",
         "01", "Tienda Centro");
    ASSERT_EQ(Previews().size(), 2u);
    EXPECT_EQ(Printed(Previews()[0], 7).size(), 9u);
    EXPECT_NE(Previews()[0].find("\n0000 "), std::string::npos) << Previews()[0];
    EXPECT_EQ(Previews()[0], Previews()[1]);
}

}  // namespace
