// The physical count sheet's figures (system stock per product) beside an independent query on
// the same demo files, for each stock condition and kind of range.
#include <regex>

#include "tests/reports/inventory/inventory_fixture.h"

// Played through the fixture's Play with a script of dialog steps; most tests here also pass store
// 01 and its name, and the last test passes neither.
extern "C" void RInvFisico(const char*, const char*, bool);

namespace {

// Adds nothing to InventoryDemo; it only gives these tests their own suite name.
class PhysicalCount : public InventoryDemo {};

TEST_F(PhysicalCount, FiguresEqualTheStockOfTheChosenProducts) {
    // The fiftieth product key of store 01 in Exist (OFFSET 49). A final-product range ending at
    // it should hold about fifty products, neither none nor all of them.
    const std::string k = First("SELECT Producto FROM Exist WHERE Tienda = '01' ORDER BY Producto LIMIT 1 OFFSET 49");
    // Each case has three parts: a label shown on failure, the dialog steps played before Preview,
    // and the SQL condition the expected rows must meet, written over C (CatInven) and E (Exist).
    struct Case { const char* why; std::string script, where; };
    const Case kCases[] = {
        {"radio group untouched: stock above zero", "", "E.Existencia > 0"},
        {"every product", "pick rdgpCriterio Todos los productos", "1 = 1"},
        {"zero or negative stock", "pick rdgpCriterio Con existencias cero o negativas", "E.Existencia <= 0"},
        {"criterion", "pick rdgpCriterio Criterio\npick cmbCriterio <\nset edtCriterio=100", "E.Existencia < 100"},
        {"criterion >", "pick rdgpCriterio Criterio\npick cmbCriterio >\nset edtCriterio=200", "E.Existencia > 200"},
        {"criterion >=", "pick rdgpCriterio Criterio\npick cmbCriterio >=\nset edtCriterio=100", "E.Existencia >= 100"},
        {"criterion =", "pick rdgpCriterio Criterio\npick cmbCriterio =\nset edtCriterio=0", "E.Existencia = 0"},
        {"criterion <=", "pick rdgpCriterio Criterio\npick cmbCriterio <=\nset edtCriterio=20", "E.Existencia <= 20"},
        {"only a final product, every product", "set edtProdFin=" + k + "\nfocus edtLinea2\npick rdgpCriterio Todos los productos",
         "E.Producto <= '" + k + "'"},
        {"a line pattern, zero or negative", "set edtLinea2=0??\nfocus cmbOrdenadoPor\npick rdgpCriterio Con existencias cero o negativas",
         "C.Linea LIKE '0__' AND E.Existencia <= 0"},
        {"a department range", "pick lkcmbDepDesde HOG\npick lkcmbDepHasta LIM\npick rdgpCriterio Todos los productos",
         "C.Depto BETWEEN 'HOG' AND 'LIM'"},
    };
    for (const auto& c : kCases) {
        // Closing the previews and clearing the sink's texts leaves this case's sheet as the only
        // preview, so it can be read at index 0.
        report::CloseAllPreviews();
        sink_->texts.clear();
        auto d = Play(RInvFisico, c.script + "\nclick btnPreview", "01", "Tienda Centro");
        // On failure, the message adds the dialog's first recorded failure, if there is one.
        ASSERT_EQ(Previews().size(), 1u) << c.why << (d->Failures().empty() ? "" : d->Failures()[0]);
        // Expected figures per product key, taken from the same demo files joined on product for
        // store 01, under the case's condition.
        const auto expected = Rows("SELECT E.Producto, E.Existencia FROM CatInven C, Exist E "
                                   "WHERE E.Producto = C.Producto AND E.Tienda = '01' AND " + c.where);
        auto printed = Printed(Previews()[0], 1);
        // Only entries whose key begins with 75 are kept. Any other number the parser took from
        // the page is dropped before the counts are compared.
        std::erase_if(printed, [](const auto& p) { return p.first.rfind("75", 0) != 0; });  // page numbers
        // The counts must match first; then every printed product must be one the query expects,
        // and its figure must agree within 0.0005.
        EXPECT_EQ(printed.size(), expected.size()) << c.why;
        for (const auto& [key, got] : printed) {
            const auto it = expected.find(key);
            ASSERT_NE(it, expected.end()) << c.why << ": printed " << key;
            EXPECT_NEAR(got[0], it->second[0], 0.0005) << c.why << " " << key;
        }
        // The footer count must equal the expected number of rows; the \b keeps a count of 12 from
        // matching a printed 123.
        EXPECT_TRUE(std::regex_search(Previews()[0], std::regex("Productos listados: +" + std::to_string(expected.size()) + "\\b")))
            << c.why;
    }
}

TEST_F(PhysicalCount, AChosenLineRemovesTheLineColumnAndTheHeadingShowsTheLine) {
    Play(RInvFisico, "set edtLinea2=005\nfocus cmbOrdenadoPor\nclick btnPreview", "01", "Tienda Centro");
    ASSERT_EQ(Previews().size(), 1u);
    {
        const std::string& t = Previews()[0];
        // The heading must show the line key 005 followed by text, which is its description.
        EXPECT_TRUE(std::regex_search(t, std::regex("Línea +005 +\\S"))) << "line key and description";
        EXPECT_FALSE(std::regex_search(t, std::regex("Descripción +Línea"))) << "no line column";
        // No 005 may be printed ahead of a shelf code such as B-07, which is where the removed
        // column stood.
        EXPECT_FALSE(std::regex_search(t, std::regex("\\b005 +[A-F]-\\d\\d"))) << "no line value before the shelf";
    }
    // regression: the moved "Existencia" stood 4.8 mm (three columns) right of its figures.
    report::CloseAllPreviews();
    Play(RInvFisico, "set edtLinea2=0??\nfocus cmbOrdenadoPor\nclick btnPreview", "01", "Tienda Centro");
    // The sink was not cleared, so the first test's sheet stays at index 0 and this sheet is at
    // index 1.
    ASSERT_EQ(Previews().size(), 2u);
    const std::string& t = Previews()[1];
    std::smatch cabeza, cifra;
    ASSERT_TRUE(std::regex_search(t, cabeza, std::regex("Existencia"))) << t;
    // The first figure on the sheet is a decimal number followed by blanks and an underscore.
    ASSERT_TRUE(std::regex_search(t, cifra, std::regex("-?[\\d,]+\\.\\d+ +_"))) << t;
    // Gives the column where an offset falls within its line. For "ab\nxyz" at offset 6, rfind
    // finds the newline at 2, so the result is 6 - 2 - 1 = 3.
    auto finDeLinea = [&](std::size_t fin) { return fin - t.rfind('\n', fin - 1) - 1; };
    // Strips the trailing blanks and underscore, so the figure's length covers only its digits.
    const std::string numero = std::regex_replace(cifra.str(), std::regex(" +_$"), "");
    // The heading's last letter and the figure's last digit must end in the same column.
    EXPECT_EQ(finDeLinea(cabeza.position() + cabeza.length()), finDeLinea(cifra.position() + numero.size())) << t;
}

TEST_F(PhysicalCount, OrderedByStockAscending) {
    Play(RInvFisico, "pick cmbOrdenadoPor Existencia\nclick btnPreview", "01", "Tienda Centro");
    ASSERT_EQ(Previews().size(), 1u);
    auto printed = Printed(Previews()[0], 1);
    std::erase_if(printed, [](const auto& p) { return p.first.rfind("75", 0) != 0; });
    // At least three rows are required, so the order check below compares more than one pair.
    ASSERT_GT(printed.size(), 2u);
    // Stock must never fall from one printed row to the next.
    for (size_t i = 1; i < printed.size(); ++i) EXPECT_LE(printed[i - 1].second[0], printed[i].second[0]);
}

}  // namespace

namespace {

// Opened without a store the count was of the first store, its name in the heading but not
// its address.
TEST_F(PhysicalCount, WithoutAStoreTheHeadingShowsTheFirstStoresNameAndAddress) {
    const std::string nombre = First("SELECT Descripcio FROM Tiendas ORDER BY Tienda LIMIT 1");
    const std::string direccion = First("SELECT Direccion FROM Tiendas ORDER BY Tienda LIMIT 1");
    // An empty address would be found in any text, which would make the check below pass whatever
    // was printed.
    ASSERT_FALSE(direccion.empty());
    Play(RInvFisico, "click btnPreview");
    ASSERT_EQ(Previews().size(), 1u);
    EXPECT_NE(Previews()[0].find(nombre), std::string::npos) << Previews()[0];
    // Only the first 20 characters of the address are sought, so a heading that cuts a long
    // address still passes.
    EXPECT_NE(Previews()[0].find(direccion.substr(0, 20)), std::string::npos) << Previews()[0];
}

}  // namespace
