// Reports as spreadsheets and CSV, and unattended runs, through the real program on a demo
// installation: the workbook read back by a second reader (openpyxl) holds what the text of
// the same report shows, numbers as numbers and keys as text; the CSV its detail and totals;
// direct mode writes files too; runs with standard input closed never wait; the unit files
// and the script of docs/unattended.md do what the page says.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/data_folder_query.h"
#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(RAZIR_SOURCE_DIR);
const std::string kRazir = std::string(RAZIR_BIN_DIR) + "/razir";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        out.push_back(l);
    }
    return out;
}

struct Result {
    int code = -1;
    std::string err;
};

// Runs a shell command with standard output discarded and standard error kept.
Result Shell(const std::string& command) {
    static int serial = 0;
    const fs::path err = fs::temp_directory_path() / ("razir-export-err-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    const int status = std::system(("(" + command + ") > /dev/null 2> " + err.string()).c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = tests::FileContents(err);
    fs::remove(err);
    return r;
}

std::size_t Utf8Length(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// At most `n` bytes of `s`, not cutting a character: the text grid cuts long texts at their
// column, so a cell's text is looked for by its start.
std::string Start(const std::string& s, std::size_t n) {
    if (s.size() <= n) return s;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

bool ParseNumber(std::string s, double& n) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    const auto [stop, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    return !s.empty() && ec == std::errc() && stop == s.data() + s.size();
}

// One cell as the second reader saw it.
struct SheetCell {
    int column = 0;
    char type = 's';  // n number, d date, s text
    std::string value, format;
    double Number() const { return std::stod(value); }
};
using Sheet = std::vector<std::vector<SheetCell>>;

Sheet ReadWorkbook(const fs::path& xlsx) {
    const fs::path out = xlsx.string() + ".cells";
    const std::string cmd = "/usr/bin/python3 " + (kSource / "tests/host/razir/read_sheet.py").string() + " '" + xlsx.string() + "' > '" + out.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Sheet sheet;
    for (const std::string& line : Lines(tests::FileContents(out))) {
        std::vector<SheetCell> row;
        std::size_t at = 0;
        while (at <= line.size() && !line.empty()) {
            std::size_t end = line.find('\x1e', at);
            if (end == std::string::npos) end = line.size();
            const std::string cell = line.substr(at, end - at);
            std::vector<std::string> parts;
            std::size_t p = 0;
            for (std::size_t q; (q = cell.find('\x1f', p)) != std::string::npos; p = q + 1) parts.push_back(cell.substr(p, q - p));
            parts.push_back(cell.substr(p));
            if (parts.size() == 4) row.push_back({std::stoi(parts[0]), parts[1][0], parts[2], parts[3]});
            at = end + 1;
        }
        sheet.push_back(std::move(row));
    }
    return sheet;
}

// A number as the page shows it under a spreadsheet number format of the report's masks
// ("$ ###,##0.00", "#0.00", "General").
std::string AsPrinted(double v, const std::string& format) {
    const std::string first = format.substr(0, format.find(';'));
    char buf[64];
    if (first == "General") {
        std::snprintf(buf, sizeof buf, v == std::floor(v) ? "%.0f" : "%.15g", v);
        return buf;
    }
    const std::size_t digits = first.find_first_of("#0"), last = first.find_last_of("#0");
    const std::size_t point = first.find('.');
    int decimals = 0;
    if (point != std::string::npos)
        for (std::size_t i = point + 1; i < first.size() && (first[i] == '0' || first[i] == '#'); ++i) ++decimals;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
    std::string n = buf;
    if (first.find(',') != std::string::npos) {
        std::size_t intEnd = n.find('.');
        if (intEnd == std::string::npos) intEnd = n.size();
        for (std::size_t i = intEnd; i > 3; i -= 3) n.insert(i - 3, ",");
    }
    std::string prefix = first.substr(0, digits), suffix = first.substr(last + 1);
    std::erase(prefix, '"');
    std::erase(suffix, '"');
    return (v < 0 ? "-" : "") + prefix + n + suffix;
}

std::string CellText(const SheetCell& c) { return c.type == 'n' ? AsPrinted(c.Number(), c.format) : c.value; }

// Every row of the workbook is a line of the text, in order, holding the row's cells in order.
void ExpectSheetReadsAsText(const Sheet& sheet, const std::string& text, const std::string& what) {
    const std::vector<std::string> lines = Lines(text);
    std::size_t at = 0;
    for (std::size_t r = 0; r < sheet.size(); ++r) {
        std::string wanted;
        bool found = false;
        for (std::size_t l = at; l < lines.size() && !found; ++l) {
            std::size_t pos = 0;
            bool all = true;
            for (const SheetCell& c : sheet[r]) {
                const std::string t = Start(CellText(c), 14);
                const std::size_t hit = lines[l].find(t, pos);
                if (hit == std::string::npos) { all = false; break; }
                pos = hit + t.size();
            }
            if (all) { found = true; at = l + 1; }
        }
        for (const SheetCell& c : sheet[r]) wanted += "[" + CellText(c) + "]";
        EXPECT_TRUE(found) << what << ": row " << r + 1 << " " << wanted << " is no line of the text after line " << at << "\n" << text;
        if (!found) return;
    }
}

// CSV fields, unquoted; `sep` between them.
std::vector<std::string> CsvFields(const std::string& line, char sep) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') { out.back() += '"'; ++i; }
            else if (c == '"') quoted = false;
            else out.back() += c;
        } else if (c == '"') quoted = true;
        else if (c == sep) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

// Every CSV line is a row of the workbook, in order: the same texts in the same columns, the
// same numbers (written without thousands separators, with the mask's decimals).
void ExpectCsvFollowsSheet(const std::string& csv, const Sheet& sheet, const std::string& what) {
    ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF") << what << ": UTF-8 marked as such";
    std::size_t at = 0;
    const std::vector<std::string> lines = Lines(csv.substr(3));
    ASSERT_FALSE(lines.empty()) << what;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = CsvFields(line, ',');
        auto same = [&](const std::vector<SheetCell>& row) {
            std::size_t filled = 0;
            for (const std::string& f : fields) filled += !f.empty();
            if (filled != row.size()) return false;
            for (const SheetCell& c : row) {
                if (c.column >= static_cast<int>(fields.size())) return false;
                const std::string& f = fields[static_cast<std::size_t>(c.column)];
                double n = 0;
                if (c.type == 'n' ? !(ParseNumber(f, n) && std::fabs(n - c.Number()) < 0.0051) : f != c.value) return false;
            }
            return true;
        };
        while (at < sheet.size() && !same(sheet[at])) ++at;
        ASSERT_LT(at, sheet.size()) << what << ": the CSV line \"" << line << "\" is no row of the workbook (or out of order)";
        ++at;
    }
}

class ReportExport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("razir-export-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        ASSERT_EQ(Shell(kRazir + " demo " + dir_.string() +
                        " --stores 2 --registers 2 --days 1 --from 2026-01-31 --products 12").code, 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static std::string Report(const std::string& args) {
        return "RAZIR_HOME=" + dir_.string() + " " + kRazir + " report " + args;
    }
    static std::vector<std::string> Query(const std::string& sql) { return tests::QueryColumn(dir_ / "datos", sql); }
    static inline fs::path dir_;
};

// Three shapes: a catalogue, a sales report grouped by product with subtotals and a grand
// total, and the cash cut (headings full of figures, a detail per payment type, totals).
TEST_F(ReportExport, WorkbookAndCsvHoldTheFiguresOfTheText) {
    struct Case {
        const char* name;
        std::string args;
        const char* keysSql;  // keys the report prints, which must stay text
        std::size_t minNumbers;  // cells that must be numbers at least
    };
    const Case kCases[] = {
        {"catalogue", "RTiendas", "SELECT Tienda FROM Tiendas ORDER BY Tienda", 1},
        {"sales by store", "RVenXTienda --set edtFecDesde=31/01/2026 --set edtFecHasta=31/01/2026",
         "SELECT Tienda FROM Tiendas ORDER BY Tienda", 8},
        {"cash cut", "RCorte --set edtFecDesde=31/01/2026", "SELECT TPago FROM TPagos ORDER BY TPago", 5},
    };
    for (const auto& c : kCases) {
        const fs::path base = dir_ / c.name;
        for (const char* ext : {".txt", ".xlsx", ".csv"})
            ASSERT_EQ(Shell(Report(c.args + " --out '" + base.string() + ext + "'")).code, 0) << c.name << ext;
        const std::string text = tests::FileContents(base.string() + ".txt");
        const Sheet sheet = ReadWorkbook(base.string() + ".xlsx");
        ExpectSheetReadsAsText(sheet, text, c.name);
        ExpectCsvFollowsSheet(tests::FileContents(base.string() + ".csv"), sheet, c.name);

        std::size_t numbers = 0;
        std::set<std::string> texts;
        for (const auto& row : sheet)
            for (const SheetCell& cell : row) {
                numbers += cell.type == 'n';
                if (cell.type == 's') texts.insert(cell.value);
                // A figure written as text would not add up in the sheet.
                double n = 0;
                if (cell.type == 's' && cell.value.find('.') != std::string::npos) {
                    EXPECT_FALSE(ParseNumber(cell.value, n)) << c.name << ": \"" << cell.value << "\" is a number kept as text";
                }
                if (cell.type == 'n' && cell.Number() != std::floor(cell.Number())) {
                    EXPECT_NE(cell.format, "General") << c.name << ": an amount without the report's mask";
                }
            }
        EXPECT_GE(numbers, c.minNumbers) << c.name;
        bool anyKey = false;
        for (const std::string& key : Query(c.keysSql)) anyKey |= texts.count(key) > 0;
        EXPECT_TRUE(anyKey) << c.name << ": no key of \"" << c.keysSql << "\" as text";
    }
}

TEST_F(ReportExport, KeysStayText) {
    const fs::path xlsx = dir_ / "tiendas-claves.xlsx";
    ASSERT_EQ(Shell(Report("RTiendas --out " + xlsx.string())).code, 0);
    const std::vector<std::string> keys = Query("SELECT Tienda FROM Tiendas ORDER BY Tienda");
    std::vector<std::string> first;
    for (const auto& row : ReadWorkbook(xlsx))
        if (!row.empty() && row[0].column == 0 && row[0].type == 's' && std::find(keys.begin(), keys.end(), row[0].value) != keys.end())
            first.push_back(row[0].value);
    EXPECT_EQ(first, keys) << "every store's key, as text (\"01\", not 1), in the first column";
}

TEST_F(ReportExport, AnOutThatCannotBeWrittenIsBadUsage) {
    struct Case { const char* out; int code; const char* why; };
    const Case kCases[] = {
        {"t.xlsx", 0, "written"},
        {"T.XLSX", 0, "the extension in capitals"},
        {"t.ods", 2, "a kind the program does not write"},
        {"t", 2, "no extension"},
    };
    for (const auto& c : kCases) {
        const fs::path out = dir_ / "usage" / c.out;
        fs::create_directories(out.parent_path());
        const Result r = Shell(Report("RTiendas --out " + out.string()));
        EXPECT_EQ(r.code, c.code) << c.why << "\n" << r.err;
        EXPECT_EQ(fs::exists(out), c.code == 0) << c.why;
        if (c.code == 2) {
            EXPECT_NE(r.err.find(".pdf, .png, .xlsx, .csv y .txt"), std::string::npos) << r.err;
        }
    }
}

// A printer named on the command line gets the print, also on a register whose reports
// otherwise go to its ticket roll (the cut once went to the roll and the run still ended well).
TEST_F(ReportExport, ANamedPrinterGetsThePrintOnARegisterWithATicketRoll) {
    const std::string original = tests::FileContents(dir_ / "razir.ini");
    std::string ini = original;
    ini.replace(ini.find("CajaActual=01"), 13, "CajaActual=02");
    std::ofstream(dir_ / "razir.ini", std::ios::binary) << ini;
    const fs::path roll = dir_ / "out" / "tickets.prn";
    const auto rollBefore = fs::exists(roll) ? fs::file_size(roll) : 0;
    const fs::path printed = dir_ / "corte-impreso.prn";
    const Result r = Shell(Report("RCorte --set edtFecDesde=31/01/2026 --print file:" + printed.string()));
    std::ofstream(dir_ / "razir.ini", std::ios::binary) << original;
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(printed));
    EXPECT_EQ(tests::FileContents(printed).rfind("%PDF", 0), 0u);
    EXPECT_EQ(fs::exists(roll) ? fs::file_size(roll) : 0, rollBefore) << "nothing went to the roll";
}

// Direct mode prints at once; with --out the print is what the file gets, and the
// 40-column register's roll is no wider than its paper.
TEST_F(ReportExport, DirectModeWritesWhatItWouldPrint) {
    std::string ini = tests::FileContents(dir_ / "razir.ini");
    const std::string caja = "CajaActual=01";
    ASSERT_NE(ini.find(caja), std::string::npos);
    for (const char* register_ : {"01", "02"}) {
        ini.replace(ini.find("CajaActual="), caja.size(), std::string("CajaActual=") + register_);
        std::ofstream(dir_ / "razir.ini", std::ios::binary) << ini;
        for (const char* ext : {".txt", ".pdf", ".xlsx", ".csv"}) {
            const fs::path out = dir_ / (std::string("directo-") + register_ + ext);
            const Result r = Shell(Report("RCorte 001 31/01/2026 direct --out " + out.string()));
            EXPECT_EQ(r.code, 0) << register_ << ext << "\n" << r.err;
            EXPECT_TRUE(fs::exists(out)) << register_ << ext;
        }
        const std::string text = tests::FileContents(dir_ / (std::string("directo-") + register_ + ".txt"));
        EXPECT_NE(text.find("Total cobrado"), std::string::npos) << text;
        if (std::string(register_) == "02") {
            for (const std::string& l : Lines(text)) EXPECT_LE(Utf8Length(l), 40u) << l;
        }
    }
    ini.replace(ini.find("CajaActual="), caja.size(), caja);
    std::ofstream(dir_ / "razir.ini", std::ios::binary) << ini;
    // A day the host never closed prints nothing, and the exit code says so.
    const fs::path none = dir_ / "directo-sin-corte.txt";
    EXPECT_EQ(Shell(Report("RCorte 001 15/02/2026 direct --out " + none.string())).code, 1);
    EXPECT_FALSE(fs::exists(none));
}

// Nobody at the screen: standard input closed, a message box on the way (no cut for the day)
// answered by its default, the message on standard error, and the exit code 1.
TEST_F(ReportExport, WithStandardInputClosedNothingWaits) {
    const fs::path out = dir_ / "cerrado.pdf";
    Result r = Shell("timeout 60 env " + Report("RCorte --set edtFecDesde=15/02/2026 --out " + out.string()) + " <&-");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("Mensaje «"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    r = Shell("timeout 60 env " + Report("RCorte --set edtFecDesde=31/01/2026 --out " + out.string()) + " < /dev/null");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(out));
}

// Progress lines go to standard error when asked for, and never otherwise where it is no
// terminal: a script reading standard error finds only the messages.
TEST_F(ReportExport, ProgressOnlyWhenAskedOrOnATerminal) {
    struct Case { std::string command, line; };
    const std::string razir = "RAZIR_HOME=" + dir_.string() + " " + kRazir;
    const Case kCases[] = {
        {razir + " report RTiendas --out " + (dir_ / "progreso.txt").string(), "RTiendas: página 1"},
        {razir + " tables verify " + (dir_ / "datos").string() + " Tiendas Cajas", "razir tables: verificando Tiendas.DB (1 de 2)"},
        {razir + " tables rebuild " + (dir_ / "datos").string() + " Monedas", "razir tables: recuperando Monedas.DB"},
        {kRazir + " demo " + (dir_ / "otra").string() + " --stores 1 --registers 1 --days 1 --products 10",
         "razir demo: generando la cadena"},
    };
    for (const auto& c : kCases) {
        Result r = Shell(c.command + " --progreso");
        EXPECT_EQ(r.code, 0) << c.command << "\n" << r.err;
        EXPECT_NE(r.err.find(c.line), std::string::npos) << c.command << "\n" << r.err;
        fs::remove_all(dir_ / "otra");
        r = Shell(c.command);
        EXPECT_EQ(r.code, 0) << c.command << "\n" << r.err;
        EXPECT_EQ(r.err.find(c.line), std::string::npos) << c.command << "\n" << r.err;
    }
}

// Two runs of a report that fills a temporary table, at once: each takes its own table and
// both print the same figures.
TEST_F(ReportExport, TwoRunsAtOnceKeepTheirOwnTemporaryTables) {
    const std::string args = "RVenXProducto --set edtFecDesde=31/01/2026 --set edtFecHasta=31/01/2026 --click rbtnDiario --out ";
    const fs::path a = dir_ / "a.csv", b = dir_ / "b.csv";
    const Result r = Shell(Report(args + a.string()) + " & p1=$!; " + Report(args + b.string()) +
                           " & p2=$!; wait $p1 && wait $p2");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_FALSE(tests::FileContents(a).empty());
    EXPECT_EQ(tests::FileContents(a), tests::FileContents(b));
}

// A full disk (a file-size limit) while the pages are spooled or the PDF is drawn: the run
// fails with a Spanish message, the file an earlier run wrote is still whole, and no
// temporary file is left behind.
TEST_F(ReportExport, AFullDiskKeepsTheEarlierFileAndSaysWhy) {
    const fs::path tmp = dir_ / "tmp-lleno";
    fs::create_directories(tmp);
    struct Case { const char* blocks; const char* where; };
    // ulimit -f counts blocks of 512 bytes (dash) or 1 KB (bash): a report's PDF is about 20 KB.
    const Case kCases[] = {{"1", "the page spool"}, {"16", "the PDF being drawn"}};
    const std::string kOuts[] = {"--out " + (dir_ / "lleno.pdf").string(), "--out " + (dir_ / "lleno.xlsx").string(),
                                 "--print file:" + (dir_ / "lleno-impreso.pdf").string()};
    for (const auto& c : kCases)
        for (const std::string& out : kOuts) {
            const fs::path file = out.substr(out.find_first_of(" :") + 1);
            ASSERT_EQ(Shell(Report("RTiendas " + out)).code, 0) << out;
            const std::string before = tests::FileContents(file);
            const Result r = Shell("trap '' XFSZ; ulimit -f " + std::string(c.blocks) + "; TMPDIR=" + tmp.string() +
                                   " " + Report("RTiendas " + out));
            SCOPED_TRACE(std::string(c.where) + ", " + out + ": " + r.err);
            EXPECT_EQ(r.code, 1);
            EXPECT_NE(r.err.find("el disco está lleno"), std::string::npos);
            // broke: a PDF cut at the limit replaced the earlier one and the run ended well.
            EXPECT_TRUE(tests::FileContents(file) == before) << "the earlier file was changed";
            EXPECT_TRUE(fs::is_empty(tmp)) << "no temporary file left";
        }
}

// The script, service and timer of docs/unattended.md, taken from the page as a user copies them.
class UnattendedDoc : public ReportExport {
protected:
    // The code blocks whose first lines name a file ("# /etc/systemd/system/x.service"),
    // written under `into` by their file name.
    static std::map<std::string, fs::path> CopyBlocks(const fs::path& into) {
        std::map<std::string, fs::path> files;
        const std::vector<std::string> lines = Lines(tests::FileContents(kSource / "docs/unattended.md"));
        static const std::regex kName(R"(^# (/\S+/([^/\s]+))$)");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind("```", 0) != 0) continue;
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].rfind("```", 0) != 0) ++end;
            std::smatch m;
            for (std::size_t k = i + 1; k < std::min(end, i + 3); ++k)
                if (std::regex_match(lines[k], m, kName)) {
                    const fs::path file = into / m[2].str();
                    std::ofstream out(file, std::ios::binary);
                    for (std::size_t j = i + 1; j < end; ++j) out << lines[j] << "\n";
                    files[m[2].str()] = file;
                }
            i = end;
        }
        return files;
    }
};

TEST_F(UnattendedDoc, TheUnitFilesPassSystemdVerify) {
    if (std::system("command -v systemd-analyze > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "systemd-analyze is not installed here: the unit files are not checked";
    const fs::path units = dir_ / "units";
    fs::create_directories(units);
    const auto files = CopyBlocks(units);
    ASSERT_TRUE(files.count("razir-reportes.service") && files.count("razir-reportes.timer"));
    const Result r = Shell("cd " + units.string() + " && SYSTEMD_LOG_LEVEL=warning systemd-analyze verify --man=no " +
                        "razir-reportes.service razir-reportes.timer");
    EXPECT_EQ(r.code, 0) << r.err;
    // Whatever verify warns about the machine (no user "razir" here) must not be about the files.
    EXPECT_EQ(r.err.find("razir-reportes."), std::string::npos) << r.err;
}

TEST_F(UnattendedDoc, TheScriptWritesTheDaysReportsIntoADatedFolder) {
    const fs::path copy = dir_ / "script";
    fs::create_directories(copy);
    const auto files = CopyBlocks(copy);
    ASSERT_TRUE(files.count("reportes-del-dia.sh"));
    const fs::path salidas = dir_ / "salidas";
    const Result r = Shell("RAZIR_HOME=" + dir_.string() + " RAZIR=" + kRazir + " SALIDAS=" + salidas.string() +
                        " DIA=31/01/2026 /bin/sh " + files.at("reportes-del-dia.sh").string() + " <&-");
    EXPECT_EQ(r.code, 0) << r.err << tests::FileContents(salidas / "2026-01-31" / "mensajes.txt");
    for (const char* f : {"corte.pdf", "corte.txt", "ventas-por-tienda.xlsx", "ventas-por-tienda.csv", "ventas-por-tienda.pdf"})
        EXPECT_GT(fs::exists(salidas / "2026-01-31" / f) ? fs::file_size(salidas / "2026-01-31" / f) : 0u, 0u) << f;
}

}  // namespace
