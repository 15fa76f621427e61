// The bar-code labels: which product each of the six cells of a band shows, the labels' counts
// and prices beside an independent query on the demo catalogue, and the symbols read back by a
// bar-code reader (zbar) from the rendered sheet.
#include <sqlite3.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>

#include "platform/6_schema/tables.h"
#include "tests/reports/inventory/inventory_fixture.h"

// Entry of the bar-code label report, played with dialog scripts by the tests below.
extern "C" void RCodBar(const char*, const char*, bool);

namespace {

using Row = db::BatchWriter::Row;
using Bandas = std::vector<std::vector<std::string>>;

// Columns of the text output per cell: the sheet's 96 columns over six cells.
constexpr size_t kColumnasCelda = 16;

// The description line of each band, cut into its six cells (blank cells as "").
Bandas Celdas(const std::string& text, const std::set<std::string>& descripciones) {
    // Each line is cut at columns 0, 16, 32 and so on, and every piece is trimmed; a line shorter
    // than a cell's start gives "". A line is kept only when some cell has text and every
    // non-blank cell is a known description, so price, key and heading lines fall out.
    Bandas out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> celdas;
        bool alguna = false, todas = true;
        for (size_t k = 0; k < 6; ++k) {
            std::string c = k * kColumnasCelda < line.size() ? line.substr(k * kColumnasCelda, kColumnasCelda) : "";
            // On an all-space piece, find_first_not_of returns npos, which erases everything. The
            // next erase then starts at npos + 1, that is 0, on an empty string.
            c.erase(0, c.find_first_not_of(' '));
            c.erase(c.find_last_not_of(' ') + 1);
            if (!c.empty()) alguna = true;
            if (!c.empty() && !descripciones.contains(c)) todas = false;
            celdas.push_back(c);
        }
        if (alguna && todas) out.push_back(celdas);
    }
    return out;
}

// Every price printed under the money mask, in the order of the cells.
std::vector<double> Precios(const std::string& text) {
    std::vector<double> out;
    // The space after the dollar sign is optional, and thousands commas are removed before
    // std::stod, so "$ 1,234.50" gives 1234.5.
    static const std::regex kPrecio("\\$ ?([0-9,]+\\.[0-9]{2})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPrecio); it != std::sregex_iterator(); ++it) {
        std::string s = (*it)[1];
        std::erase(s, ',');
        out.push_back(std::stod(s));
    }
    return out;
}

// Rows of an SQL query straight through SQLite on the data folder's files: key, count, price.
struct Esperado {
    // Product key, the labels expected for it, and its price as the query rounds it.
    std::string producto;
    int etiquetas;
    double precio;
};
// Opens the catalogue read-only and attaches the tax schemes' file as `e`, so a query can join
// e.EsqImp. If the catalogue does not open, the result is empty. A query that fails to prepare is
// reported as a test failure and also yields no rows.
std::vector<Esperado> Consulta(const fs::path& datos, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<Esperado> out;
    if (sqlite3_open_v2((datos / "CatInven.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return out;
    sqlite3_exec(db, ("ATTACH '" + (datos / "EsqImp.DB").string() + "' AS e").c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back({reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1),
                           sqlite3_column_double(st, 2)});
    } else {
        ADD_FAILURE() << sqlite3_errmsg(db) << "\n" << sql;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A price of 1 with the taxes of its scheme (CatInven as c, EsqImp as e): each tax on the
// price, or on the price and the taxes before it when it cascades.
const std::string kFactor =
    "(1 + IFNULL(e.Porcen1, 0) / 100.0"
    " + (1 + IFNULL(e.Cascada2, 0) * IFNULL(e.Porcen1, 0) / 100.0) * IFNULL(e.Porcen2, 0) / 100.0"
    " + (1 + IFNULL(e.Cascada3, 0) * (IFNULL(e.Porcen1, 0) / 100.0 + (1 + IFNULL(e.Cascada2, 0) * IFNULL(e.Porcen1, 0) / 100.0) * IFNULL(e.Porcen2, 0) / 100.0)) * IFNULL(e.Porcen3, 0) / 100.0)";

// Runs on the demo catalogue of InventoryDemo.
class BarcodeLabels : public InventoryDemo {
protected:
    // First PDF found in the test folder, or "" when there is none; the reader test deletes older
    // PDFs first so this is the current one.
    std::string Pdf() const {
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().extension() == ".pdf") return e.path().string();
        return {};
    }
    // The symbols zbar reads, "TYPE:data", cell by cell in the order of the sheet: each page
    // rendered grey at 300 dots per inch and cut into the layout's cells (a letter sheet with
    // margins of 5 mm left and 10 mm top, bands 33 mm high, cells 34.3 mm apart and 21 mm of
    // symbol), one reading over all of them.
    std::vector<std::string> Leidos(const std::string& pdf) {
        // pdftoppm writes one grey page image per page, named from this prefix, into the test
        // folder.
        const std::string prefijo = (dir_ / "hoja").string();
        std::vector<std::string> out;
        // An empty path or a failed render gives no symbols, which then fails the comparison with
        // the expected keys.
        if (pdf.empty() || std::system(("pdftoppm -gray -r 300 '" + pdf + "' '" + prefijo + "'").c_str()) != 0) return out;
        std::vector<fs::path> paginas, celdas;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind("hoja", 0) == 0) paginas.push_back(e.path());
        // Sorted by name so pages are cut in sheet order.
        std::sort(paginas.begin(), paginas.end());
        // Millimetres to pixels at 300 dots per inch: 34 mm gives 401.57, rounded to 402, and 21
        // mm gives 248.
        auto px = [](double mm) { return static_cast<int>(std::lround(mm * 300 / 25.4)); };
        for (const fs::path& pagina : paginas) {
            std::ifstream in(pagina, std::ios::binary);
            std::string magia;
            int w = 0, h = 0, max = 0;
            in >> magia >> w >> h >> max;
            // Skips the single whitespace byte after the header's maximum value, where the binary
            // grey samples begin.
            in.get();
            std::vector<unsigned char> gris(static_cast<size_t>(w) * h);
            in.read(reinterpret_cast<char*>(gris.data()), static_cast<std::streamsize>(gris.size()));
            // Bands are cut while one more would still end above the bottom margin. 10 + 7 × 33 =
            // 241 fits under 269.4 and 10 + 8 × 33 = 274 does not, so each page gives seven bands
            // and 42 cells.
            for (int banda = 0; 10 + (banda + 1) * 33.0 <= 279.4 - 10; ++banda)
                for (int k = 0; k < 6; ++k) {
                    // For the sixth cell, x0 is 5 + 5 × 34.3 = 176.5 mm, or 2085 pixels. Each cut
                    // is 34 mm wide and 21 mm high from the band's top.
                    const int x0 = px(5 + k * 34.3), y0 = px(10 + banda * 33.0), cw = px(34), ch = px(21);
                    // Names count up from 1000, so every cut across all pages has its own file.
                    const fs::path celda = dir_ / ("celda-" + std::to_string(celdas.size() + 1000) + ".pgm");
                    std::ofstream o(celda, std::ios::binary);
                    // Each cell becomes its own binary grey image with a maximum of 255, copying
                    // one run of `cw` bytes per row.
                    o << "P5\n" << cw << " " << ch << "\n255\n";
                    for (int y = y0; y < y0 + ch; ++y)
                        o.write(reinterpret_cast<const char*>(&gris[static_cast<size_t>(y) * w + x0]), cw);
                    celdas.push_back(celda);
                }
            fs::remove(pagina);
        }
        // One zbarimg run reads every cut in sheet order. -q drops its summary, so each output
        // line is one decoded symbol, and blank cells add nothing.
        std::string orden = "zbarimg -q --nodbus";
        for (const fs::path& c : celdas) orden += " '" + c.string() + "'";
        FILE* p = ::popen((orden + " 2>/dev/null").c_str(), "r");
        char buf[256];
        while (p && std::fgets(buf, sizeof buf, p)) {
            std::string s = buf;
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            out.push_back(s);
        }
        if (p) ::pclose(p);
        // Cuts are removed after reading, as the page images were before.
        for (const fs::path& c : celdas) fs::remove(c);
        return out;
    }
};

TEST_F(BarcodeLabels, CountsAndPricesEqualTheCatalogue) {
    // Key of the thirtieth product, so `hasta` picks the first thirty in key order.
    const std::string k = First("SELECT Producto FROM CatInven ORDER BY Producto LIMIT 1 OFFSET 29");
    const std::string todos = "c.Producto IS NOT NULL";
    const std::string hasta = "c.Producto <= '" + k + "'";
    // Whole units of stock, or 0 below one: 7.9 gives 7, while 0.5 and any negative stock give 0.
    const std::string existencia = "CASE WHEN c.Existencia >= 1 THEN CAST(c.Existencia AS INTEGER) ELSE 0 END";
    struct Case {
        const char* why;
        bool preciosConImpuestos;
        std::string script, etiquetas, precio, where;
    };
    // When the config says stored prices include taxes, the public price is divided by kFactor; in
    // the third case taxes are added by multiplying. For taxes of 10 and 5 %, kFactor is 1.15, or
    // 1.155 when the second cascades (1 + 0.10 + 1.10 × 0.05). A product without a scheme gets 1
    // through IFNULL.
    const Case kCases[] = {
        {"whole range, one each, the public price without its taxes", true, "",
         "1", "c.PrecioP / " + kFactor, todos},
        {"only a final product, total stock, price 2 as kept", true,
         "focus edtProdFin\npress F2\npick lkcmbConsulta " + k + "\nclick btnAceptar\npick rgrpEtiqueta #0\npick cmbPrecios Precio 2\nset chkImpuestos=sí",
         existencia, "c.Precio2", hasta},
        {"a line pattern, half the stock, the minimum price with its taxes added", false,
         "set edtLinea2=01???\nfocus edtProdIni\npick rgrpEtiqueta #2\nset spnEtiqueta=50\npick cmbPrecios Precio mínimo\nset chkImpuestos=sí",
         "CASE WHEN c.Existencia * 50 / 100.0 >= 1 THEN CAST(c.Existencia * 50 / 100.0 AS INTEGER) ELSE 0 END",
         "c.PrecioMin * " + kFactor, "c.Linea LIKE '01%'"},
        {"no price, two each", true, "focus edtProdFin\npress F2\npick lkcmbConsulta " + k + "\nclick btnAceptar\nset spnEtiqueta=2\npick cmbPrecios Sin precio",
         "2", "0", hasta},
    };
    for (const auto& c : kCases) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        // Set before Play so the dialog runs under this case's price setting.
        config_.PreciosConImpuestos = c.preciosConImpuestos;
        auto d = Play(RCodBar, c.script + "\nclick btnPreview");
        ASSERT_EQ(Previews().size(), 1u) << c.why << (d->Failures().empty() ? "" : d->Failures()[0]);
        // LEFT JOIN keeps products with no tax scheme. The label count and price expressions come
        // from the case, and rows come in key order, as the cells do.
        const auto esperado = Consulta(dir_ / "datos",
                                       "SELECT c.Producto, " + c.etiquetas + ", ROUND(" + c.precio + ", 2)"
                                       " FROM CatInven c LEFT JOIN e.EsqImp e ON e.Clave = c.EsqImp WHERE " +
                                           c.where + " ORDER BY c.Producto");
        // Cells run in key order, each product taking as many as its labels.
        std::vector<double> precios;
        // Half the stock of 7 units is 3.5, cut to 3, so that product adds three equal prices.
        for (const auto& e : esperado)
            for (int i = 0; i < e.etiquetas; ++i) precios.push_back(e.precio);
        const std::vector<double> impresos = Precios(Previews()[0]);
        ASSERT_EQ(impresos.size(), precios.size()) << c.why;
        EXPECT_GT(precios.size(), 0u) << c.why;
        // 0.0051 allows for half a cent of rounding between report and query.
        for (size_t i = 0; i < precios.size(); ++i)
            ASSERT_NEAR(impresos[i], precios[i], 0.0051) << c.why << ", cell " << i;
    }
}

TEST_F(BarcodeLabels, AReaderDecodesEverySymbolBackToItsKey) {
    // Seven products, two labels each: three bands, the last one with two labels.
    const std::string k = First("SELECT Producto FROM CatInven ORDER BY Producto LIMIT 1 OFFSET 6");
    // Same expected prices as the first case, for the first seven keys with two labels each.
    const auto esperado = Consulta(dir_ / "datos",
                                   "SELECT c.Producto, 2, ROUND(c.PrecioP / " + kFactor + ", 2) FROM CatInven c"
                                   " LEFT JOIN e.EsqImp e ON e.Clave = c.EsqImp WHERE c.Producto <= '" + k +
                                       "' ORDER BY c.Producto");
    ASSERT_EQ(esperado.size(), 7u);
    struct Case { const char* codigo; const char* lector; };
    // The second field is how zbar names each symbology in its output.
    for (const Case& c : {Case{"EANJAN13", "EAN-13"}, Case{"CODE39", "CODE-39"}, Case{"CODE128", "CODE-128"}}) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        // Old PDFs are removed so Pdf finds the one this case renders.
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().extension() == ".pdf") fs::remove(e.path());
        auto d = Play(RCodBar, "focus edtProdFin\npress F2\npick lkcmbConsulta " + k + "\nclick btnAceptar\nset spnEtiqueta=2\npick cmbCodigo " + c.codigo + "\nclick btnPreview");
        ASSERT_EQ(Previews().size(), 1u) << c.codigo << (d->Failures().empty() ? "" : d->Failures()[0]);
        std::vector<std::string> claves;
        std::vector<double> precios;
        for (const auto& e : esperado)
            for (int i = 0; i < e.etiquetas; ++i) {
                // Two expected readings per product, in key order, as the cells are filled.
                claves.push_back(std::string(c.lector) + ":" + e.producto);
                precios.push_back(e.precio);
            }
        EXPECT_EQ(Leidos(Pdf()), claves) << c.codigo;
        const std::vector<double> impresos = Precios(Previews()[0]);
        ASSERT_EQ(impresos.size(), precios.size()) << c.codigo;
        for (size_t i = 0; i < precios.size(); ++i) EXPECT_NEAR(impresos[i], precios[i], 0.0051) << c.codigo << " " << i;
    }
}

// regression: the dialog opened on UPC-A, which takes no 13-digit key, and every cell showed
// an error; it now opens on the first symbology that encodes the catalogue's keys.
TEST_F(BarcodeLabels, TheDialogOpensOnASymbologyThatEncodesTheCataloguesKeys) {
    ASSERT_EQ(First("SELECT Producto FROM CatInven ORDER BY Producto LIMIT 1").size(), 13u)
        << "the demo's keys are EAN-13 codes";
    // No steps: the dialog's defaults give one label per product over the whole catalogue.
    auto d = Play(RCodBar, "click btnPreview");
    ASSERT_EQ(Previews().size(), 1u) << (d->Failures().empty() ? "" : d->Failures()[0]);
    std::vector<std::string> claves;
    // Only keys are used; the count and price columns are fixed at 1 and 0.
    for (const auto& e : Consulta(dir_ / "datos", "SELECT c.Producto, 1, 0 FROM CatInven c ORDER BY c.Producto"))
        claves.push_back("EAN-13:" + e.producto);
    EXPECT_EQ(Leidos(Pdf()), claves);
}

// The six cells of each band on a catalogue small enough to name every product.
class BarcodeCells : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Every product shares the same fixed fields; only key, description, line and stock vary.
        auto p = [](const char* clave, const char* desc, const char* linea, double existencia) {
            return Row{clave, desc, "D1", linea, 10.0, 9.0, 8.0, 7.0, 6.0, 5.0, "", "PZA", "", existencia};
        };
        // Stocks 2, 0, -1 and 1.5 in line CD exercise the whole-stock rule: Gama gives two labels,
        // Eta one, and Delta and Epsilon none.
        Fill(tables::CatInven(), {p("P1", "Alfa", "AB", 10), p("P2", "Beta", "AB", 10),
                                  p("P3", "Gama", "CD", 2), p("P4", "Delta", "CD", 0), p("P5", "Epsilon", "CD", -1),
                                  p("P6", "Eta", "CD", 1.5), p("P7", "Zeta", "EF", 5)});
        Fill(tables::Lineas(), {Row{"AB", "Línea AB"}, Row{"CD", "Línea CD"}, Row{"EF", "Línea EF"}});
        Fill(tables::EsqImp(), {});
        Fill(tables::Exist(), {});
    }
};

TEST_F(BarcodeCells, EachProductTakesItsLabelsLeftToRightAndBandByBand) {
    const std::set<std::string> descripciones = {"Alfa", "Beta", "Gama", "Delta", "Epsilon", "Eta", "Zeta"};
    // `_` is the empty string Celdas gives a blank cell.
    const std::string A = "Alfa", B = "Beta", Z = "Zeta", _;
    struct Case {
        const char* why;
        std::string script;
        Bandas bandas;
    };
    const Case kCases[] = {
        {"three copies of two products fill one band", "set edtLinea2=AB\nfocus spnEtiqueta\nset spnEtiqueta=3",
         {{A, A, A, B, B, B}}},
        {"four copies: the second product goes on in the next band, then blank cells",
         "set edtLinea2=AB\nfocus spnEtiqueta\nset spnEtiqueta=4", {{A, A, A, A, B, B}, {B, B, _, _, _, _}}},
        {"one product alone with eight copies: the extra empty row lets the second band return to it",
         "set edtLinea2=EF\nfocus spnEtiqueta\nset spnEtiqueta=8", {{Z, Z, Z, Z, Z, Z}, {Z, Z, _, _, _, _}}},
        {"total stock: zero and negative stock give no labels and the next product follows",
         "set edtLinea2=CD\nfocus spnEtiqueta\npick rgrpEtiqueta #0", {{"Gama", "Gama", "Eta", _, _, _}}},
        {"a percentage of 150 is cut to 99: nine of ten each",
         "set edtLinea2=AB\nfocus spnEtiqueta\nset spnEtiqueta=150\npick rgrpEtiqueta #2",
         {{A, A, A, A, A, A}, {A, A, A, B, B, B}, {B, B, B, B, B, B}}},
        {"no copies: no labels", "set edtLinea2=AB\nfocus spnEtiqueta\nset spnEtiqueta=0", {}},
    };
    for (const auto& c : kCases) {
        report::CloseAllPreviews();
        sink_->texts.clear();
        // The description line is switched on because Celdas reads the cells from it.
        auto d = Play(RCodBar, c.script + "\nset chkDescripcion=sí\nclick btnPreview");
        ASSERT_EQ(Previews().size(), 1u) << c.why << (d->Failures().empty() ? "" : d->Failures()[0]);
        EXPECT_EQ(Celdas(Previews()[0], descripciones), c.bandas) << c.why << "\n" << Previews()[0];
    }
}

}  // namespace
