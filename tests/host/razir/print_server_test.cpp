// Printing through a real print server: the tests' own CUPS (scripts/print-server, named by
// RAZIR_PRINT_SERVER), with queues that keep each job as the PDF it was. What came out of the
// queue is read back (pages, text, job title) and set against the tables; a queue that is
// unknown or stopped is told in Spanish and gets nothing; direct mode prints where razir.ini says.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/data_folder_query.h"
#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

const std::string kRazir = std::string(RAZIR_BIN_DIR) + "/razir";
const std::string kPrintServer = std::string(RAZIR_SOURCE_DIR) + "/scripts/print-server";

struct Result {
    int code = -1;
    std::string out, err;
};

Result Shell(const std::string& command) {
    static int serial = 0;
    const std::string base = (fs::temp_directory_path() / ("razir-print-test-" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(++serial)))
                                 .string();
    const int status = std::system(("(" + command + ") > " + base + ".out 2> " + base + ".err").c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = tests::FileContents(base + ".out");
    r.err = tests::FileContents(base + ".err");
    fs::remove(base + ".out");
    fs::remove(base + ".err");
    return r;
}

std::string Server() {
    const char* dir = std::getenv("RAZIR_PRINT_SERVER");
    return dir ? dir : "";
}

// A queue of the tests' server, named for this process and case; answers its output folder.
fs::path Queue(const std::string& name, bool stopped = false) {
    const Result r = Shell("bash " + kPrintServer + " queue " + Server() + " " + name + (stopped ? " detenida" : ""));
    EXPECT_EQ(r.code, 0) << r.err;
    std::string folder = r.out;
    while (!folder.empty() && folder.back() == '\n') folder.pop_back();
    return folder;
}

// The jobs a queue has put out: <job>.pdf beside <job>.titulo.
std::vector<fs::path> Jobs(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".pdf") out.push_back(e.path());
    return out;
}

// Waits for the queue to put out `count` jobs (the server prints after the client has left).
std::vector<fs::path> WaitForJobs(const fs::path& folder, std::size_t count) {
    for (int i = 0; i < 200 && Jobs(folder).size() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Jobs(folder);
}

// Jobs the server still holds or has finished on a queue (lpstat -W all), one line each.
std::string QueueHistory(const std::string& queue) { return Shell("lpstat -W all -o " + queue).out; }

int Pages(const fs::path& pdf) {
    std::smatch m;
    const std::string info = Shell("pdfinfo '" + pdf.string() + "'").out;
    return std::regex_search(info, m, std::regex("Pages: +([0-9]+)")) ? std::stoi(m[1]) : -1;
}

double PageWidth(const fs::path& pdf) {
    std::smatch m;
    const std::string info = Shell("pdfinfo '" + pdf.string() + "'").out;
    return std::regex_search(info, m, std::regex("Page size: +([0-9.]+) x")) ? std::stod(m[1]) : -1;
}

std::string Text(const fs::path& pdf) { return Shell("pdftotext -layout '" + pdf.string() + "' -").out; }

std::string Title(const fs::path& pdf) {
    std::string t = tests::FileContents(fs::path(pdf).replace_extension(".titulo"));
    while (!t.empty() && t.back() == '\n') t.pop_back();
    return t;
}

class PrintServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("razir-print-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        ASSERT_EQ(Shell(kRazir + " demo " + dir_.string() +
                        " --stores 2 --registers 2 --days 1 --from 2026-01-31 --products 12").code, 0);
        ini_ = tests::FileContents(dir_ / "razir.ini");
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    void SetUp() override {
        ASSERT_FALSE(Server().empty()) << "the tests' print server is not named (RAZIR_PRINT_SERVER)";
        WriteIni(ini_);
    }
    void TearDown() override { WriteIni(ini_); }

    static void WriteIni(const std::string& text) { std::ofstream(dir_ / "razir.ini", std::ios::binary) << text; }
    // razir.ini with `key`'s line replaced.
    static std::string With(std::string ini, const std::string& key, const std::string& value) {
        const std::size_t at = ini.find("\n" + key + "=");
        EXPECT_NE(at, std::string::npos) << key;
        const std::size_t end = ini.find('\n', at + 1);
        return ini.replace(at + 1, end - at - 1, key + "=" + value);
    }
    static std::string Report(const std::string& args) {
        return "RAZIR_HOME=" + dir_.string() + " " + kRazir + " report " + args;
    }
    static std::string Name(const std::string& what) { return what + "_" + std::to_string(::getpid()); }
    static std::vector<std::string> Query(const std::string& sql) { return tests::QueryColumn(dir_ / "datos", sql); }
    static std::string StoreName() {
        const auto names = Query("SELECT Descripcio FROM Tiendas WHERE Tienda = '01'");
        return names.empty() ? "" : names[0];
    }

    static inline fs::path dir_;
    static inline std::string ini_;
};

// A page report and a 40-column roll report, each sent to a real queue: what came out is the
// report's pages, holds what the tables hold, and carries the report's and store's name.
TEST_F(PrintServer, AReportAndAFortyColumnReportComeOutOfARealQueue) {
    struct Case {
        std::string name, caja, args, caption;
        bool roll;
    };
    const Case kCases[] = {
        {"Tiendas", "01", "RTiendas", "Catálogo de tiendas", false},
        {"Corte40", "02", "RCorte --set edtFecDesde=31/01/2026", "Corte de caja", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WriteIni(With(ini_, "CajaActual", c.caja));
        const std::string queue = Name(c.name);
        const fs::path out = Queue(queue);
        const fs::path preview = dir_ / (c.name + "-vista.pdf");
        ASSERT_EQ(Shell(Report(c.args + " --out " + preview.string())).code, 0);
        const Result r = Shell(Report(c.args + " --print " + queue));
        ASSERT_EQ(r.code, 0) << r.err;
        const auto jobs = WaitForJobs(out, 1);
        ASSERT_EQ(jobs.size(), 1u) << QueueHistory(queue);
        const fs::path& job = jobs[0];
        EXPECT_EQ(Pages(job), Pages(preview));
        EXPECT_EQ(Title(job), c.caption + " - " + StoreName());
        const std::string text = Text(job);
        EXPECT_NE(text.find(c.caption), std::string::npos) << text;
        if (c.roll) {
            // One continuous page as narrow as the roll, whatever the letter page would be.
            EXPECT_EQ(Pages(job), 1);
            EXPECT_LT(PageWidth(job), PageWidth(dir_ / "out" / "RTiendas.pdf") * 0.6) << "not the roll's width";
            EXPECT_NE(text.find("Total cobrado"), std::string::npos) << text;
        } else {
            for (const auto& store : Query("SELECT Descripcio FROM Tiendas ORDER BY Tienda"))
                EXPECT_NE(text.find(store), std::string::npos) << store << "\n" << text;
        }
    }
}

// A queue that is not on the server, or that is stopped, gets nothing, and the user is told
// in Spanish why, with the exit code 1.
TEST_F(PrintServer, AnUnknownOrStoppedQueueIsToldInSpanishAndGetsNothing) {
    const std::string stopped = Name("Detenida");
    const fs::path out = Queue(stopped, true);
    struct Case {
        std::string queue, said;
    };
    const Case kCases[] = {
        {Name("NoExiste"), "La impresora \"" + Name("NoExiste") + "\" no existe"},
        {stopped, "La impresora \"" + stopped + "\" está detenida"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.queue);
        const Result r = Shell(Report("RTiendas --print " + c.queue));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(Jobs(out).empty());
    EXPECT_EQ(QueueHistory(stopped), "") << "the stopped queue holds a job";
}

// Direct mode goes where razir.ini says: a named printer, the server's default printer when
// that is chosen, or a file; never the default printer unless chosen.
TEST_F(PrintServer, DirectModePrintsWhereTheInstallationSays) {
    const std::string queue = Name("Directo");
    const fs::path out = Queue(queue);
    const fs::path folder = dir_ / "directo";
    fs::create_directories(folder);
    struct Case {
        const char* why;
        std::string destino, impresora, carpeta, env;
        std::size_t jobs;    // on the queue, counting the cases before
        const char* file;    // in `folder`, or nullptr
    };
    const Case kCases[] = {
        {"a file in the folder named", "archivo", "", folder.string(), "LPDEST=" + queue, 0, "Corte.pdf"},
        {"the printer named", "impresora", queue, "", "", 1, nullptr},
        {"the default printer, chosen", "predeterminada", "", "", "LPDEST=" + queue, 2, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        std::string ini = With(ini_, "DestinoDirecto", c.destino);
        ini = With(ini, "ImpresoraDirecto", c.impresora);
        WriteIni(With(ini, "CarpetaDirecto", c.carpeta));
        const Result r = Shell(c.env + " " + Report("RCorte 001 31/01/2026 direct"));
        EXPECT_EQ(r.code, 0) << r.err;
        const auto jobs = WaitForJobs(out, c.jobs);
        EXPECT_EQ(jobs.size(), c.jobs) << QueueHistory(queue);
        if (c.file) {
            EXPECT_TRUE(fs::exists(folder / c.file));
        }
        for (const auto& job : jobs) EXPECT_EQ(Title(job), "Corte de caja - " + StoreName());
    }
    // The default printer chosen where the server has none: told, nothing printed.
    WriteIni(With(ini_, "DestinoDirecto", "predeterminada"));
    const Result r = Shell(Report("RCorte 001 31/01/2026 direct"));
    EXPECT_NE(r.err.find("no tiene impresora predeterminada"), std::string::npos) << r.err;
    EXPECT_EQ(r.code, 1) << "nothing printed";
}

}  // namespace
