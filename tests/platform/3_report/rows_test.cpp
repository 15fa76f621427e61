// The printed rows a run keeps for the spreadsheet and CSV writers: one row per printed line
// with typed cells, headings once however many pages, totals under their detail column; the
// CSV's separators and quoting; masks as spreadsheet number formats.
#include "platform/3_report/rows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/3_report/engine.h"
#include "platform/3_report/layout.h"
#include "platform/3_report/memory_dataset.h"
#include "platform/3_report/render_csv.h"
#include "platform/3_report/render_text.h"
#include "platform/3_report/render_xlsx.h"
#include "tests/regional_settings.h"

namespace report {
namespace {

// Layout fixtures are read from the folder given by the RAZIR_FIXTURES build define.
const std::string kFixtures = std::string(RAZIR_FIXTURES) + "/report/";

// Three sales in two stores; the second product name holds a double quote and a semicolon so that
// CSV quoting is exercised. The store key is text, not a number.
MemoryTable Sales() {
    MemoryTable t;
    t.columns = {"Tienda", "Producto", "Cantidad", "Importe"};
    auto row = [&](const char* store, const char* product, double qty, double amount) {
        t.rows.push_back({std::string(store), std::string(product), qty, amount});
    };
    row("01", "Arroz 1 kg", 3, 45.5);
    row("01", "Frijol \"negro\"; granel", 2, 38);
    row("02", "Aceite 1 l", 1, 1234.5);
    return t;
}

// Every data set is opened before the run. The text output is thrown away, and the rows are
// gathered through options.rows under the given format settings.
RowTable RunRows(Report& rep, const FormatSettings& fs = {}) {
    for (auto& ds : rep.Datasets()) ds->Open();
    std::ostringstream text;
    TextRenderer sink(rep.Page, text);
    RowTable rows;
    EngineOptions options;
    options.rows = &rows;
    options.formats = fs;
    RunReport(rep, options, sink);
    return rows;
}

// Joins a row's cell texts with "|" so that a whole row can be compared as one string.
std::string Texts(const Row& row) {
    std::string out;
    for (const Cell& c : row.cells) out += (out.empty() ? "" : "|") + c.text;
    return out;
}

// AssignColumns runs after the run so that each cell gets the column it is checked against below.
// The expected totals follow from Sales(): store 01 gives 3 + 2 = 5 and 45.5 + 38 = 83.5, and the
// grand total is 83.5 + 1234.5 = 1318.
TEST(ReportRows, EachPrintedLineIsARowOfTypedCells) {
    MemoryDatasetFactory factory;
    factory.Provide("Query1", Sales());
    auto rep = LoadLayout(kFixtures + "RVentas.QR2", factory);
    RowTable rows = RunRows(*rep);
    AssignColumns(rows);
    struct Expected { BandKind band; const char* texts; };
    const Expected kRows[] = {
        {BandKind::PageHeader, "EMPRESA|Página 1|de 1"},  // the page count filled in after the spool
        {BandKind::PageHeader, "Ventas por tienda"},
        {BandKind::ColumnHeader, "Tienda|Producto|Cantidad|Importe"},
        {BandKind::GroupHeader, "Tienda 01"},
        {BandKind::Detail, "01|Arroz 1 kg|3.00|$45.50"},
        {BandKind::Detail, "01|Frijol \"negro\"; granel|2.00|$38.00"},
        {BandKind::GroupFooter, "5.00|$83.50"},
        {BandKind::GroupHeader, "Tienda 02"},
        {BandKind::Detail, "02|Aceite 1 l|1.00|$1,234.50"},
        {BandKind::GroupFooter, "1.00|$1,234.50"},
        {BandKind::Summary, "Total general|6.00|$1,318.00"},
    };
    ASSERT_EQ(rows.rows.size(), std::size(kRows));
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        EXPECT_EQ(rows.rows[i].band, kRows[i].band) << "row " << i;
        EXPECT_EQ(Texts(rows.rows[i]), kRows[i].texts) << "row " << i;
    }
    // Row 4 is the first detail line: page header twice, column header, group header, then detail.
    const Row& detail = rows.rows[4];
    EXPECT_EQ(std::get<std::string>(detail.cells[0].value), "01") << "a key stays text";
    // The amount stays a double, whatever text the mask gives it.
    EXPECT_EQ(std::get<double>(detail.cells[3].value), 45.5);
    EXPECT_EQ(detail.cells[3].mask, "\"$\"#,##0.00;-\"$\"#,##0.00") << "the mask as shown, the money of the settings";
    // Totals sit under the detail's quantity and amount; the summary's caption under the key.
    const Row& footer = rows.rows[6];
    // The detail's columns are Tienda 0, Producto 1, Cantidad 2 and Importe 3, so the footer's two
    // totals fall in columns 2 and 3.
    EXPECT_EQ(footer.cells[0].column, 2);
    EXPECT_EQ(footer.cells[1].column, 3);
    EXPECT_DOUBLE_EQ(ToNumber(footer.cells[1].value), 83.5);
    // In the summary, the caption sits in column 0 and its third cell, the amount, in column 3.
    EXPECT_EQ(rows.rows[10].cells[0].column, 0);
    EXPECT_EQ(rows.rows[10].cells[2].column, 3);
}

// The page is 60 mm high with 10 mm margins at the top and bottom, leaving 40 mm, which holds
// fewer than ten 4.233 mm bands. The 30 details therefore run over several pages, yet only 32 rows
// come out: one page header, one title and the 30 details.
TEST(ReportRows, HeadingsAppearOnceOverManyPagesAndPageFootersNever) {
    MemoryDatasetFactory factory;
    MemoryTable t;
    t.columns = {"N"};
    for (int i = 1; i <= 30; ++i) t.rows.push_back({static_cast<std::int64_t>(i)});
    factory.Provide("Q", t);
    auto rep = ParseLayout(
        "<report><page size='custom' width='100' height='60' left='10' top='10' right='10' bottom='10' columns='32'/>"
        "<datasets><query name='Q'/></datasets><bands dataset='Q'>"
        "<title height='4.233'><label left='0' top='0' width='40' caption='Números'/></title>"
        "<pageheader height='4.233'><sysdata kind='pagenumber' prefix='Hoja ' left='0' top='0' width='40'/></pageheader>"
        "<detail height='4.233'><field left='0' top='0' width='20' field='N' mask='#,##0'/></detail>"
        "<pagefooter height='4.233'><label left='0' top='0' width='40' caption='pie'/></pagefooter>"
        "</bands></report>",
        "Paginas.QR2", factory);
    RowTable rows = RunRows(*rep);
    ASSERT_EQ(rows.rows.size(), 32u);
    // The page header's row comes before the title's.
    EXPECT_EQ(Texts(rows.rows[0]), "Hoja 1");
    EXPECT_EQ(Texts(rows.rows[1]), "Números");
    for (int i = 0; i < 30; ++i) {
        const Row& r = rows.rows[static_cast<std::size_t>(i) + 2];
        EXPECT_EQ(r.band, BandKind::Detail);
        // Whole-number fields stay std::int64_t in their cells.
        EXPECT_EQ(std::get<std::int64_t>(r.cells.at(0).value), i + 1) << "row " << i;
    }
}

// The same report is written under three separator settings. With a decimal comma, a comma list
// separator would clash with the numbers, so fields are split by semicolons instead.
TEST(ReportRows, CsvKeepsDetailAndTotalsWithTheRegionalSeparators) {
    struct Case { char decimal, thousands, list; const char* detail; const char* why; };
    const Case kCases[] = {
        {'.', ',', ',', "02,Aceite 1 l,1.00,1234.50", "the default settings: comma between fields"},
        {',', '.', ',', "02;Aceite 1 l;1,00;1234,50", "a decimal comma moves the fields to semicolons"},
        {',', ' ', '|', "02|Aceite 1 l|1,00|1234,50", "the list separator the settings give"},
    };
    for (const auto& c : kCases) {
        FormatSettings fs;
        fs.DecimalSeparator = c.decimal;
        fs.ThousandSeparator = c.thousands;
        fs.ListSeparator = c.list;
        MemoryDatasetFactory factory;
        factory.Provide("Query1", Sales());
        auto rep = LoadLayout(kFixtures + "RVentas.QR2", factory);
        std::ostringstream csv;
        // The CSV is written with the same settings as the run, which CsvSeparator reads again
        // below.
        WriteCsv(RunRows(*rep, fs), csv, fs);
        std::vector<std::string> lines;
        std::istringstream in(csv.str());
        // Each line ends in CR LF; getline removes the LF, and this removes the CR.
        for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));  // CRLF
        // Line order: Arroz, Frijol, subtotal 01, Aceite, subtotal 02, grand total.
        ASSERT_EQ(lines.size(), 6u) << c.why;  // 3 details, 2 subtotals, the grand total and no heading
        // The first line starts with the three-byte UTF-8 byte order mark, then the first key.
        EXPECT_EQ(lines[0].substr(0, 5), "\xEF\xBB\xBF" "01") << c.why;
        // The amount 1234.50 is written without a thousands separator in every case.
        EXPECT_EQ(lines[3], c.detail) << c.why;
        const std::string sep(1, CsvSeparator(fs));
        // The field is quoted, and its inner quotes are doubled.
        EXPECT_EQ(lines[1], "01" + sep + "\"Frijol \"\"negro\"\"; granel\"" + sep + (c.decimal == '.' ? "2.00" : "2,00") + sep +
                                (c.decimal == '.' ? "38.00" : "38,00"))
            << c.why << ": quoted for its quote and its semicolon";
        // The two leading empty fields are the Tienda and Producto columns, which the subtotal
        // does not fill.
        EXPECT_EQ(lines[2], sep + sep + (c.decimal == '.' ? "5.00" : "5,00") + sep + (c.decimal == '.' ? "83.50" : "83,50"))
            << c.why << ": the subtotal under its columns";
    }
}

// Literal text in a mask gets double quotes, including text given in single quotes. Only in date
// masks does "nn" turn into "mm" and "ampm" into "AM/PM".
TEST(ReportRows, MasksBecomeSpreadsheetNumberFormats) {
    struct Case { const char* mask; bool date; const char* format; };
    const Case kCases[] = {
        {"$ ###,##0.00", false, "$ ###,##0.00"},
        {"#,##0.00;-#,##0.00;#", false, "#,##0.00;-#,##0.00;#"},
        {"#,##0 Pzas", false, "#,##0 \"Pzas\""},
        {"0.00'%'", false, "0.00\"%\""},
        {"dd/mm/yyyy", true, "dd/mm/yyyy"},
        {"hh:nn:ss", true, "hh:mm:ss"},
        {"dd/mmm/yyyy hh:nn", true, "dd/mmm/yyyy hh:mm"},
        {"dd 'de' mmmm", true, "dd \"de\" mmmm"},
        {"hh:nn ampm", true, "hh:mm AM/PM"},
    };
    for (const auto& c : kCases) EXPECT_EQ(SpreadsheetFormat(c.mask, c.date), c.format) << c.mask;
}

// The workbook read back by a second reader: a date field a date under its mask, an amount a
// number under its mask, a key text.
TEST(ReportRows, WorkbookCellsKeepTheirKinds) {
    // The key "007" must come back as text with its leading zeros.
    MemoryDatasetFactory factory;
    MemoryTable t;
    t.columns = {"Clave", "Fecha", "Importe"};
    t.rows.push_back({std::string("007"), DateValue{46053}, 1234.5});  // 31/01/2026
    factory.Provide("Q", t);
    auto rep = ParseLayout(
        "<report><page size='A4' columns='80'/><datasets><query name='Q'/></datasets><bands dataset='Q'>"
        "<detail height='4.233'><field left='0' top='0' width='20' field='Clave'/>"
        "<field left='30' top='0' width='30' field='Fecha' mask='dd/mm/yyyy hh:nn'/>"
        "<field left='70' top='0' width='30' field='Importe' mask='$ #,##0.00'/></detail>"
        "</bands></report>",
        "Tipos.QR2", factory);
    // The folder name carries the pid, so concurrent runs keep their files apart.
    const auto dir = std::filesystem::temp_directory_path() / ("razir-rows-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string xlsx = (dir / "tipos.xlsx").string(), cells = (dir / "tipos.cells").string();
    WriteXlsx(RunRows(*rep), xlsx, "Tipos");
    // The workbook is read back by a separate Python script whose output goes to a file; a nonzero
    // exit status fails the test.
    const std::string cmd = "/usr/bin/python3 " + std::string(RAZIR_SOURCE_DIR) + "/tests/host/razir/read_sheet.py " + xlsx + " > " + cells;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(cells);
    std::string line;
    std::getline(in, line);
    // The reader separates cells with 0x1e and a cell's parts with 0x1f; they are swapped for "|"
    // and ":" so the expected line stays readable.
    for (char& c : line)
        if (c == '\x1e') c = '|';
        else if (c == '\x1f') c = ':';
    // Each cell is column:kind:value:format, where s is text, d a date and n a number. The date
    // mask's "nn" came back as "mm", and the money mask gained quotes around "$" and a negative
    // section.
    EXPECT_EQ(line, "0:s:007:General|1:d:31/01/2026:dd/mm/yyyy hh:mm|2:n:1234.5:\"$\"#,##0.00;-\"$\"#,##0.00");
    std::filesystem::remove_all(dir);
}

// A money column under each country's settings: the workbook's number format, read back by a
// second reader, is a valid code with "," and "." whatever the separators and the symbol in
// quotes; the separators were pasted into the mask ("$ ### ##0,00"), which no sheet reads.
// Quantities with no decimals have no point ("#0." showed one).
TEST(ReportRows, WorkbookNumberFormatsAreValidCodesUnderEveryRegionalSetting) {
    // The number format of each of tests::kRegions, in its order.
    const char* const money[] = {
        "\"$\"#,##0.00;-\"$\"#,##0.00",     "#,##0.00 \"€\";-#,##0.00 \"€\"",
        "\"$\" #,##0.00;-\"$\" #,##0.00",   "\"$\" #,##0;\"$\" -#,##0",
        "\"$\"#,##0;-\"$\"#,##0",           "#,##0.00\"€\";(#,##0.00\"€\")",
        "\"$\"#,##0.000;(\"$\"#,##0.000)",
    };
    // Keeps one expected format per region, so indexing money[k] cannot run past the end.
    static_assert(std::size(money) == std::size(tests::kRegions));
    const auto& amounts = tests::kAmounts;
    const auto dir = std::filesystem::temp_directory_path() / ("razir-rows-fmt-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (std::size_t k = 0; k < std::size(tests::kRegions); ++k) {
        const tests::Region& r = tests::kRegions[k];
        SCOPED_TRACE(r.name);
        MemoryDatasetFactory factory;
        MemoryTable t;
        t.columns = {"Importe", "Cantidad"};
        // Each amount goes into both columns, so one value is checked under the money mask and
        // under the "#0." mask.
        for (double a : amounts) t.rows.push_back({a, a});
        factory.Provide("Q", t);
        auto rep = ParseLayout(
            "<report><page size='A4' columns='80'/><datasets><query name='Q'/></datasets><bands dataset='Q'>"
            "<detail height='4.233'><field left='0' top='0' width='40' field='Importe' mask='$ ###,##0.00'/>"
            "<field left='50' top='0' width='30' field='Cantidad' mask='#0.'/></detail></bands></report>",
            "Dinero.QR2", factory);
        const std::string xlsx = (dir / "dinero.xlsx").string(), cells = (dir / "dinero.cells").string();
        WriteXlsx(RunRows(*rep, r.settings), xlsx, "Dinero");
        const std::string cmd = "/usr/bin/python3 " + std::string(RAZIR_SOURCE_DIR) + "/tests/host/razir/read_sheet.py " + xlsx + " > " + cells;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(cells);
        std::size_t i = 0;
        // Each line is one workbook row; the first cell's parts are split at its 0x1f marks, and
        // the first 0x1e ends it.
        for (std::string line; std::getline(in, line) && i < std::size(amounts); ++i) {
            const std::string& got = line;
            const std::size_t f1 = got.find('\x1f'), f2 = got.find('\x1f', f1 + 1), f3 = got.find('\x1f', f2 + 1);
            EXPECT_EQ(got.substr(f1 + 1, f2 - f1 - 1), "n");
            // The value read back must equal the amount put in, whatever the region's separators.
            EXPECT_DOUBLE_EQ(std::stod(got.substr(f2 + 1, f3 - f2 - 1)), amounts[i]);
            const std::size_t end = got.find('\x1e');
            EXPECT_EQ(got.substr(f3 + 1, end - f3 - 1), money[k]) << amounts[i];
            // The last part after a 0x1f is the quantity cell's format, which has lost the
            // trailing point of "#0.".
            EXPECT_EQ(got.substr(got.rfind('\x1f') + 1), "#0") << "a quantity without decimals";
        }
        // The reader produced at least as many rows as there are amounts.
        EXPECT_EQ(i, std::size(amounts));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace report
