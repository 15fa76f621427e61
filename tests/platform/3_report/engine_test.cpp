// The band engine over in-memory datasets: groups and totals against a golden text, the same
// figures in the PDF, page breaks (a band taller than a page, a group footer at a break), the
// empty report, roll output and sub-details.
#include "platform/3_report/engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/3_report/layout.h"
#include "platform/3_report/memory_dataset.h"
#include "platform/3_report/render_pdf.h"
#include "platform/3_report/render_text.h"
#include "tests/file_contents.h"

namespace report {
namespace {

// RAZIR_FIXTURES is a macro giving the fixture root; the layouts and golden texts used here live
// in its report folder.
const std::string kFixtures = std::string(RAZIR_FIXTURES) + "/report/";

// Six rows over three stores: store 01 totals 45.5 + 38 + 1234.5 = 1318.00, store 02 totals 210 +
// 99.99 = 309.99, store 03 totals 88, all stores 1715.99, and the quantities sum to 21.5, the
// figures the PDF test looks for.
MemoryTable Sales() {
    MemoryTable t;
    t.columns = {"Tienda", "Producto", "Cantidad", "Importe"};
    auto row = [&](const char* store, const char* product, double qty, double amount) {
        t.rows.push_back({std::string(store), std::string(product), qty, amount});
    };
    row("01", "Arroz 1 kg", 3, 45.5);
    row("01", "Frijol negro", 2, 38);
    row("01", "Aceite 1 l", 1, 1234.5);
    row("02", "Azúcar", 10, 210);
    row("02", "Café soluble", 1.5, 99.99);
    row("03", "Leche", 4, 88);
    return t;
}

// Opens every dataset the layout declared; each test calls this before running the report.
void OpenAll(Report& rep) {
    for (auto& ds : rep.Datasets()) ds->Open();
}

// Renders through a text renderer built on the report's page settings and returns what it wrote;
// when result is given, it receives the run's RunResult, such as the page count and the empty
// flag.
std::string RunText(Report& rep, EngineOptions opt = {}, RunResult* result = nullptr) {
    std::ostringstream out;
    TextRenderer text(rep.Page, out);
    RunResult r = RunReport(rep, opt, text);
    if (result) *result = r;
    return out.str();
}

TEST(ReportEngine, GroupedReportMatchesGoldenText) {
    MemoryDatasetFactory factory;
    factory.Provide("Query1", Sales());
    auto rep = LoadLayout(kFixtures + "RVentas.QR2", factory);
    OpenAll(*rep);
    std::string text = RunText(*rep);
    const std::string golden = kFixtures + "RVentas.txt";
    // With RAZIR_UPDATE_GOLDEN set, the golden file is rewritten from this run first, so the
    // comparison then checks the file against itself.
    if (std::getenv("RAZIR_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, tests::FileContents(golden));
}

TEST(ReportEngine, PdfTextHoldsTheSameFigures) {
    MemoryDatasetFactory factory;
    factory.Provide("Query1", Sales());
    auto rep = LoadLayout(kFixtures + "RVentas.QR2", factory);
    OpenAll(*rep);
    auto dir = std::filesystem::temp_directory_path() / ("razir-engine-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string pdf = (dir / "RVentas.pdf").string();
    {
        // The renderer is confined to this block, so it is gone before pdftotext reads the file.
        PdfRenderer r(pdf, "Ventas");
        RunReport(*rep, {}, r);
    }
    std::string txt = (dir / "RVentas.txt").string();
    // Needs pdftotext on the PATH; -layout keeps the columns in place, so each figure comes out as
    // one piece of text.
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::string text = tests::FileContents(txt);
    // These are the Sales totals with thousands separators, the quantity sum 21.50, the page
    // footer and one group heading.
    for (const char* figure : {"$1,318.00", "$309.99", "$88.00", "$1,715.99", "21.50", "Página 1", "de 1",
                               "Café soluble", "Tienda 02"})
        EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
    std::filesystem::remove_all(dir);
}

// A page 60 mm tall with 10 mm margins: 40 mm of body, about nine text lines.
std::string SmallPage(const std::string& bands, const std::string& extra = "") {
    // The extra markup goes inside datasets after the main query Q, so a test can declare a detail
    // query linked to it.
    return "<report><page size='custom' width='100' height='60' left='10' top='10' right='10' bottom='10' columns='32'/>"
           "<datasets><query name='Q'/>" + extra + "</datasets><bands dataset='Q'>" + bands + "</bands></report>";
}

// Builds rows (G, N) with N from 1 to n and G = (N - 1) / perGroup in integer division;
// Numbers(10, 9) gives G 0 for N 1..9 and G 1 for N 10.
MemoryTable Numbers(int n, int perGroup) {
    MemoryTable t;
    t.columns = {"G", "N"};
    for (int i = 1; i <= n; ++i) t.rows.push_back({static_cast<std::int64_t>((i - 1) / perGroup), static_cast<std::int64_t>(i)});
    return t;
}

TEST(ReportEngine, BandTallerThanAPageIsSplitAcrossPages) {
    MemoryDatasetFactory factory;
    // With perGroup 100 both rows fall in group 0, and this layout has no group band anyway.
    factory.Provide("Q", Numbers(2, 100));
    auto rep = ParseLayout(SmallPage("<detail height='100'>"
                                     "<expr left='0' top='0' width='40' expression=\"'arriba ' + N\"/>"
                                     "<expr left='0' top='50' width='40' expression=\"'medio ' + N\"/>"
                                     "<expr left='0' top='95' width='40' expression=\"'abajo ' + N\"/>"
                                     "</detail>"), "Alta.QR2", factory);
    OpenAll(*rep);
    RunResult r;
    std::string text = RunText(*rep, {}, &r);
    // Each 100 mm band takes three 40 mm pages; the second row starts on a fresh page.
    EXPECT_EQ(r.pages, 6);
    // Items keep their place inside the band: "medio" sits 10 mm into the second page's body.
    EXPECT_EQ(text, "arriba 1\n\f\n\n\nmedio 1\n\f\n\n\n\n\nabajo 1\n\f\narriba 2\n\f\n\n\nmedio 2\n\f\n\n\n\n\nabajo 2\n");
}

TEST(ReportEngine, GroupFooterAtAPageBreakKeepsItsGroupTotal) {
    MemoryDatasetFactory factory;
    factory.Provide("Q", Numbers(10, 9));  // group 0: rows 1..9 fill page one; group 1: row 10
    auto rep = ParseLayout(SmallPage("<group expression='G'><footer height='4.233'>"
                                     "<expr left='0' top='0' width='40' expression=\"'Subtotal ' + SUM(N)\" reset='group'/>"
                                     "</footer></group>"
                                     "<detail height='4.233'><field left='0' top='0' width='20' field='N'/></detail>"
                                     "<pagefooter height='0'/>"), "Corte.QR2", factory);
    OpenAll(*rep);
    std::string text = RunText(*rep);
    // Group 0's footer falls after the break with 1 + ... + 9 = 45; reset='group' makes group 1's
    // footer read 10 rather than 55.
    EXPECT_EQ(text, "1\n2\n3\n4\n5\n6\n7\n8\n9\n\f\nSubtotal 45\n10\nSubtotal 10\n");
}

// Groups whose heading keeps with its first line and whose totals keep with its last, on the
// small page (nine 4.233 mm lines to a page's body).
TEST(ReportEngine, GroupHeadingAndTotalsStayWithTheirLines) {
    struct Case {
        int rows, perGroup;
        const char* keep;  // attributes of the header and the footer
        const char* text;
        const char* why;
    };
    // Nine lines fit the 40 mm body because 9 × 4.233 = 38.1 mm, while a tenth would need 42.3 mm.
    const Case kCases[] = {
        {9, 6, "keepwithnext='true'|keepwithprevious='true'",
         "G0\n1\n2\n3\n4\n5\n6\nT0\n\f\nG1\n7\n8\n9\nT1\n",
         "the second group's heading fell on the last line of page one, alone"},
        {9, 6, "|", "G0\n1\n2\n3\n4\n5\n6\nT0\nG1\n\f\n7\n8\n9\nT1\n",
         "without the switches the heading stays where it falls"},
        {10, 8, "keepwithnext='true'|keepwithprevious='true'",
         "G0\n1\n2\n3\n4\n5\n6\n7\n\f\n8\nT0\nG1\n9\n10\nT1\n",
         "the totals fell alone at the top of page two: the last line goes with them"},
        {10, 8, "keepwithnext='true'|",
         "G0\n1\n2\n3\n4\n5\n6\n7\n8\n\f\nT0\nG1\n9\n10\nT1\n",
         "a switch on the heading alone leaves the totals where they fall"},
        {12, 12, "keepwithnext='true'|keepwithprevious='true'",
         "G0\n1\n2\n3\n4\n5\n6\n7\n8\n\f\n9\n10\n11\n12\nT0\n",
         "a group longer than a page breaks between lines"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        MemoryDatasetFactory factory;
        factory.Provide("Q", Numbers(c.rows, c.perGroup));
        const std::string keep = c.keep;
        // keep splits at '|' into the header's attributes and the footer's; a bare "|" leaves both
        // empty.
        const std::string header = keep.substr(0, keep.find('|')), footer = keep.substr(keep.find('|') + 1);
        auto rep = ParseLayout(SmallPage("<group expression='G'><header height='4.233' " + header + ">"
                                         "<expr left='0' top='0' width='20' expression=\"'G' + G\"/></header>"
                                         "<footer height='4.233' " + footer + ">"
                                         "<expr left='0' top='0' width='20' expression=\"'T' + G\"/></footer></group>"
                                         "<detail height='4.233'><field left='0' top='0' width='20' field='N'/></detail>"),
                               "Grupos.QR2", factory);
        OpenAll(*rep);
        EXPECT_EQ(RunText(*rep), c.text);
    }
}

// The kardex's shape: a product's heading is the main detail band, its movements a sub-detail
// and its totals the sub-detail's footer.
TEST(ReportEngine, SubDetailHeadingAndTotalsStayWithTheirLines) {
    MemoryDatasetFactory factory;
    MemoryTable master, moves;
    master.columns = {"P"};
    moves.columns = {"P", "M"};
    for (int p = 1; p <= 3; ++p) master.rows.push_back({static_cast<std::int64_t>(p)});
    // Product 1 fills eight lines, so product 2's heading would be alone on the ninth; product
    // 3 (one movement) would leave its totals alone at the top of page three.
    for (int m = 1; m <= 6; ++m) moves.rows.push_back({std::int64_t{1}, static_cast<std::int64_t>(10 + m)});
    for (int m = 1; m <= 5; ++m) moves.rows.push_back({std::int64_t{2}, static_cast<std::int64_t>(20 + m)});
    moves.rows.push_back({std::int64_t{3}, std::int64_t{31}});
    factory.Provide("M", master);
    factory.Provide("D", moves);
    auto rep = ParseLayout(
        "<report><page size='custom' width='100' height='60' left='10' top='10' right='10' bottom='10' columns='32'/>"
        "<datasets><query name='M'/><query name='D' master='M'><link detail='P' master='P'/></query></datasets>"
        "<bands dataset='M'><detail height='4.233' keepwithnext='true'><expr left='0' top='0' width='20' expression=\"'P' + P\"/></detail>"
        "<subdetail dataset='D'><detail height='4.233'><field left='5' top='0' width='20' field='M'/></detail>"
        "<footer height='4.233' printifempty='true' keepwithprevious='true'><expr left='5' top='0' width='30' expression=\"'suma ' + SUM(D.M)\" reset='group'/></footer>"
        "</subdetail><pagefooter height='0'/></bands></report>", "Kardex.QR2", factory);
    OpenAll(*rep);
    // The products sum to 11 + ... + 16 = 81 and 21 + ... + 25 = 115. At 80 mm of body across 32
    // columns, each column is 2.5 mm, so left='5' prints as two spaces.
    EXPECT_EQ(RunText(*rep), "P1\n  11\n  12\n  13\n  14\n  15\n  16\n  suma 81\n\f\n"
                           "P2\n  21\n  22\n  23\n  24\n  25\n  suma 115\n\f\nP3\n  31\n  suma 31\n");
}

TEST(ReportEngine, PageTotalsResetOnEachPage) {
    MemoryDatasetFactory factory;
    factory.Provide("Q", Numbers(12, 100));
    auto rep = ParseLayout(SmallPage("<detail height='4.233'><field left='0' top='0' width='20' field='N'/></detail>"
                                     "<pagefooter height='4.233'><expr left='0' top='0' width='80' "
                                     "expression=\"'Página ' + PAGENUMBER + ' de ' + PAGECOUNT + ' suma ' + SUM(N)\" reset='page'/></pagefooter>"),
                           "Pie.QR2", factory);
    OpenAll(*rep);
    std::string text = RunText(*rep);
    // Eight rows per page above the footer: 1..8 = 36, 9..12 = 42. The count comes from the
    // spool once the last page is known.
    EXPECT_NE(text.find("Página 1 de 2 suma 36"), std::string::npos) << text;
    EXPECT_NE(text.find("Página 2 de 2 suma 42"), std::string::npos) << text;
}

TEST(ReportEngine, EmptyReportPrintsItsHeadingsOrNothing) {
    MemoryDatasetFactory factory;
    // The table has columns but no rows.
    factory.Provide("Query1", MemoryTable{{"Tienda", "Producto", "Cantidad", "Importe"}, {}});
    auto rep = LoadLayout(kFixtures + "RVentas.QR2", factory);
    OpenAll(*rep);
    RunResult r;
    std::string text = RunText(*rep, {}, &r);
    EXPECT_TRUE(r.empty);
    // Even with no rows, the run prints one page of page-level bands.
    EXPECT_EQ(r.pages, 1);
    for (const char* heading : {"EMPRESA", "Ventas por tienda", "Producto", "Total general", "Página 1"})
        EXPECT_NE(text.find(heading), std::string::npos) << heading;
    EXPECT_EQ(text.find("Tienda 0"), std::string::npos) << "no group bands without rows";

    EngineOptions off;
    off.printIfEmpty = false;
    // With printIfEmpty off, the same empty run writes nothing and counts zero pages.
    EXPECT_EQ(RunText(*rep, off, &r), "");
    EXPECT_EQ(r.pages, 0);
}

TEST(ReportEngine, FortyColumnLayoutIsOneContinuousPage) {
    MemoryDatasetFactory factory;
    MemoryTable pagos{{"Descripcion", "Monto"}, {}};
    // Forty rows alternate Efectivo and Tarjeta, with amounts 1000.25 + i; their sum 40 × 1000.25
    // + 780 = 40,790.00 appears on the total line.
    for (int i = 0; i < 40; ++i) pagos.rows.push_back({std::string(i % 2 ? "Tarjeta" : "Efectivo"), 1000.25 + i});
    factory.Provide("tblPagos", pagos);
    auto rep = LoadLayout(kFixtures + "RCorte40.QR2", factory);
    OpenAll(*rep);
    RunResult r;
    std::string text = RunText(*rep, {}, &r);
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(text.find('\f'), std::string::npos);
    std::istringstream lines(text);
    std::vector<std::string> all;
    for (std::string l; std::getline(lines, l);) {
        EXPECT_LE(CodePoints(l), 40u) << l;
        all.push_back(l);
    }
    // Two heading lines, forty rows, the rule and the total, and the closing line.
    ASSERT_EQ(all.size(), 2u + 40u + 2u + 1u);
    EXPECT_EQ(all[0], "                EMPRESA");
    // The amount is right-aligned so the row fills exactly 40 characters.
    EXPECT_EQ(all[2], "Efectivo                        1,000.25");
    EXPECT_EQ(all[42], std::string(40, '-'));
    EXPECT_EQ(all[43], "Total                          40,790.00");
    EXPECT_EQ(all[44], "                Gracias");

    // The page-mode switch off makes any layout continuous.
    factory.Provide("Q", Numbers(30, 100));
    auto paged = ParseLayout(SmallPage("<detail height='4.233'><field left='0' top='0' width='20' field='N'/></detail>"), "P.QR2", factory);
    OpenAll(*paged);
    // Thirty rows would take four small pages in page mode; with PageMode off they give one page
    // and no form feed.
    paged->PageMode = false;
    EXPECT_EQ(RunText(*paged, {}, &r).find('\f'), std::string::npos);
    EXPECT_EQ(r.pages, 1);
}

TEST(ReportEngine, SubDetailReopensForEachMasterRow) {
    MemoryDatasetFactory factory;
    // The master rows have Nota 1..3. Detail rows a and c belong to Nota 1 and b to Nota 2, so Ana
    // gets 5 + 1 = 6. Eva has no detail rows, and her footer, without printifempty, does not
    // print.
    factory.Provide("M", MemoryTable{{"Nota", "Cliente"}, {{std::int64_t{1}, std::string("Ana")}, {std::int64_t{2}, std::string("Luis")}, {std::int64_t{3}, std::string("Eva")}}});
    factory.Provide("D", MemoryTable{{"Nota", "Art", "Imp"},
                                     {{std::int64_t{1}, std::string("a"), 5.0}, {std::int64_t{2}, std::string("b"), 7.0},
                                      {std::int64_t{1}, std::string("c"), 1.0}}});
    auto rep = ParseLayout(
        "<report><page size='custom' width='100' height='200' left='0' top='0' right='0' bottom='0' columns='40'/>"
        "<datasets><query name='M'/><query name='D' master='M'><link detail='Nota' master='Nota'/></query></datasets>"
        "<bands dataset='M'><detail height='4.233'><field left='0' top='0' width='20' field='Cliente'/></detail>"
        "<subdetail dataset='D'><detail height='4.233'><field left='5' top='0' width='20' field='Art'/></detail>"
        "<footer height='4.233'><expr left='5' top='0' width='30' expression=\"'suma ' + SUM(D.Imp)\"/></footer></subdetail>"
        "</bands></report>", "MD.QR2", factory);
    OpenAll(*rep);
    EXPECT_EQ(RunText(*rep), "Ana\n  a\n  c\n  suma 6\nLuis\n  b\n  suma 7\nEva\n");
}

TEST(ReportEngine, UnknownFieldNamesItsLayoutLine) {
    MemoryDatasetFactory factory;
    factory.Provide("Q", Numbers(1, 1));
    // The field element sits on the second line of the layout text, after the first newline, and
    // LayoutError must report that line.
    auto rep = ParseLayout(SmallPage("<detail height='5'>\n<field left='0' top='0' width='20' field='NoHay'/>\n</detail>"), "F.QR2", factory);
    OpenAll(*rep);
    try {
        RunText(*rep);
        ADD_FAILURE() << "accepted an unknown field";
    } catch (const LayoutError& e) {
        EXPECT_EQ(e.Line(), 2);
        EXPECT_NE(std::string(e.what()).find("NoHay"), std::string::npos);
    }
}

}  // namespace
}  // namespace report

namespace report {
namespace {

TEST(ReportEngine, ImageDrawingIsCapturedEachTimeItsBandPrints) {
    MemoryDatasetFactory factory;
    factory.Provide("Q", MemoryTable{{"Producto"}, {{std::string("750103131130")}, {std::string("750100000001")}}});
    auto rep = ParseLayout(SmallPage("<detail name='bndCodBar' height='20'><image name='imgCodBar1' left='0' top='0' width='40' height='15'/>"
                                     "<barcode name='bcProducto' symbology='EAN13' data='Producto' left='45' top='0' width='30' height='15' showtext='false'/>"
                                     "</detail>"), "CB.QR2", factory);
    OpenAll(*rep);
    // The image is looked up once before the run, so the handler draws into the same item each
    // time the band prints.
    auto* img = rep->Find<Image>("imgCodBar1");
    Dataset* q = rep->MainDataset();
    EngineOptions opt;
    // As the six-across label band does: clear the image and draw this row's code into it.
    opt.bandBeforePrint = [&](Band& band, bool&) {
        if (band.Name() != "bndCodBar") return;
        img->Picture().Clear();
        img->Picture().Barcode(1, 1, 38, 13, EncodeBarcode(Symbology::Ean13, ToText(q->Rows().Get(0))), false);
    };
    // Keeps one count per page, counting only the page's rectangle elements.
    struct Capture : PageSink {
        std::vector<std::size_t> rects;
        void AddPage(const Page& p) override {
            std::size_t n = 0;
            for (const Element& e : p.elements) n += std::holds_alternative<RectElement>(e);
            rects.push_back(n);
        }
    } capture;
    RunReport(*rep, opt, capture);
    // Both rows on one page: 30 bars drawn by the handler and 30 by the bar-code item, per row.
    ASSERT_EQ(capture.rects.size(), 1u);
    // Two rows times two 30-bar drawings each gives 4 × 30 rectangles on the single page.
    EXPECT_EQ(capture.rects[0], 4u * 30u);
}

TEST(ReportEngine, DataFieldHooksShapeTheText) {
    MemoryDatasetFactory factory;
    factory.Provide("Q", MemoryTable{{"TipoMov", "Monto"}, {{std::int64_t{1}, 1234.5}, {std::int64_t{3}, Value{}}}});
    auto rep = ParseLayout(SmallPage("<detail height='4.233'><field name='fTipoMov' left='0' top='0' width='30' field='TipoMov'/>"
                                     "<field name='lblMonto' left='30' top='0' width='30' align='right' field='Monto' mask='$ ###,##0.00'/></detail>"),
                           "Hooks.QR2", factory);
    OpenAll(*rep);
    // OnGetText replaces the value's text: 1 becomes Ventas and any other number Traspasos, so the
    // row holding 3 prints Traspasos.
    rep->Find<DataField>("fTipoMov")->OnGetText = [](const Value& v, std::string& text) {
        text = ToNumber(v) == 1 ? "Ventas" : "Traspasos";
    };
    // The empty Value in the second row gives empty text, which this hook replaces with a dash
    // printed at the right of its field.
    rep->Find<DataField>("lblMonto")->OnPrint = [](DataField&, std::string& text) { if (text.empty()) text = "-"; };
    // 1234.5 under the mask '$ ###,##0.00' prints as $1,234.50, right-aligned in the 30 mm field.
    EXPECT_EQ(RunText(*rep), "Ventas         $1,234.50\nTraspasos              -\n");
}

}  // namespace
}  // namespace report

namespace report {
namespace {

TEST(ReportEngine, BandSwitches) {
    struct Case { const char* bands; const char* text; const char* why; };
    // Every case runs against Q with N = 1, 2, 3 in one group and a detail query D with the single
    // row (1, a). D is linked on N, so only master row 1 has sub-detail rows.
    const Case cases[] = {
        {"<detail height='4.233' enabled='false'><field left='0' top='0' width='20' field='N'/></detail>"
         "<summary height='4.233'><expr left='0' top='0' width='30' expression=\"'n=' + COUNT()\"/></summary>",
         "n=3\n", "a disabled detail still counts its rows"},
        {"<detail height='4.233'><field left='0' top='0' width='20' field='N'/></detail>"
         "<summary height='4.233' newpage='true'><label left='0' top='0' width='20' caption='fin'/></summary>",
         "1\n2\n3\n\f\nfin\n", "newpage starts the band on a fresh page"},
        {"<detail height='4.233'><field left='0' top='0' width='20' field='N'/></detail>"
         "<subdetail dataset='D'><header height='4.233' printifempty='true'><label left='2.54' top='0' width='20' caption='notas:'/></header>"
         "<detail height='4.233'><field left='5.08' top='0' width='20' field='X'/></detail></subdetail>",
         "1\n notas:\n  a\n2\n notas:\n3\n notas:\n", "the header prints for a master row with no detail rows"},
        {"<summary height='21.166'><label left='0' top='0' width='20.32' height='21.166' wordwrap='true' caption='  uno&#10;&#10;  dos&#10;12345678&#10;x'/></summary>",
         "  uno\n\n  dos\n12345678\nx\n", "regression: a memo's line breaks ran its lines together in the text"},
        {"<detail height='4.233' printwhen='N &lt;&gt; 2'><field left='0' top='0' width='20' field='N'/></detail>"
         "<summary height='4.233'><expr left='0' top='0' width='30' expression=\"'suma ' + SUM(N)\"/></summary>",
         "1\n3\nsuma 6\n", "printwhen leaves out a row's band, not the row from the totals"},
        {"<group expression='N'><footer height='4.233' printwhen='N = 3'><expr left='0' top='0' width='20' expression=\"'fin ' + N\"/></footer></group>"
         "<detail height='4.233'><field left='0' top='0' width='20' field='N'/></detail>",
         "1\n2\n3\nfin 3\n", "a footer's condition reads the row that ended its group"},
    };
    for (const Case& c : cases) {
        MemoryDatasetFactory factory;
        factory.Provide("Q", Numbers(3, 100));
        factory.Provide("D", MemoryTable{{"N", "X"}, {{std::int64_t{1}, std::string("a")}}});
        // The extra markup declares D as Q's detail, linked on N.
        auto rep = ParseLayout(SmallPage(c.bands, "<query name='D' master='Q'><link detail='N' master='N'/></query>"), "S.QR2", factory);
        OpenAll(*rep);
        EXPECT_EQ(RunText(*rep), c.text) << c.why;
    }
}

}  // namespace
}  // namespace report
