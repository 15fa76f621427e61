// The label reports as a user runs them, `razir report` on a demo installation: two stations
// printing labels at once each fill a label table of their own and both finish, and a program
// without the bar-code library still opens the bar-code dialog with Preview and Print disabled.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

const std::string kRazir = std::string(RAZIR_BIN_DIR) + "/razir";

int Prices(const std::string& text) {
    static const std::regex kPrecio("\\$ ?[0-9,]+\\.[0-9]{2}");
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), kPrecio), std::sregex_iterator()));
}

// The label tables in the data folder now.
std::set<std::string> LabelTables(const fs::path& datos) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(datos, ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("tblTemp", 0) == 0 && e.path().extension() == ".DB") out.insert(n);
    }
    return out;
}

class LabelsDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        home_ = fs::temp_directory_path() / ("razir-labels-demo-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        const std::string cmd = kRazir + " demo " + home_.string() + " --stores 1 --registers 1 --days 1 > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    static void TearDownTestSuite() { fs::remove_all(home_); }

    // Starts `razir report` with `args` in the background; its output and messages go to `log`.
    static pid_t Start(const std::string& program, const std::string& args, const fs::path& log) {
        const std::string cmd = "RAZIR_HOME=" + home_.string() + " exec " + program + " report " + args + " > " +
                                log.string() + " 2>&1";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static int Run(const std::string& program, const std::string& args, const fs::path& log) {
        return Wait(Start(program, args, log));
    }
    // Whole units of stock over the catalogue: the continuous labels of "Total de existencias".
    static int StockLabels() {
        sqlite3* db = nullptr;
        int n = -1;
        if (sqlite3_open_v2((home_ / "datos" / "CatInven.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT SUM(CASE WHEN Existencia >= 1 THEN CAST(Existencia AS INTEGER) ELSE 0 END), COUNT(*) FROM CatInven", -1, &st, nullptr);
            if (st && sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0), products_ = sqlite3_column_int(st, 1);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return n;
    }

    static fs::path home_;
    static int products_;
};
fs::path LabelsDemo::home_;
int LabelsDemo::products_ = 0;

TEST_F(LabelsDemo, TwoStationsPrintingLabelsAtOnceUseTwoTablesAndBothFinish) {
    const fs::path datos = home_ / "datos";
    const int etiquetas = StockLabels();
    ASSERT_GT(etiquetas, 1000) << "enough continuous labels to keep the first station busy";
    ASSERT_TRUE(LabelTables(datos).empty());

    // The continuous labels first; the bar codes start once the first label table is there.
    const pid_t continuas = Start(kRazir, "REtiqueta --out " + (home_ / "continuas.txt").string(), home_ / "continuas.log");
    std::set<std::string> juntas;
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (LabelTables(datos).empty() && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const pid_t barras = Start(kRazir, "RCodBar --pick 'cmbCodigo EANJAN13' --out " + (home_ / "barras.txt").string(),
                               home_ / "barras.log");
    // Both tables in the folder at the same moment, under two names.
    while (juntas.size() < 2 && std::chrono::steady_clock::now() < limite) {
        const auto ahora = LabelTables(datos);
        if (ahora.size() > juntas.size()) juntas = ahora;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(Wait(continuas), 0) << tests::FileContents(home_ / "continuas.log");
    EXPECT_EQ(Wait(barras), 0) << tests::FileContents(home_ / "barras.log");
    EXPECT_EQ(juntas.size(), 2u) << "two label tables at once";
    EXPECT_TRUE(LabelTables(datos).empty()) << "both tables deleted at the end";
    EXPECT_EQ(Prices(tests::FileContents(home_ / "continuas.txt")), etiquetas);
    EXPECT_EQ(Prices(tests::FileContents(home_ / "barras.txt")), products_) << "one bar-code label per product";
}

TEST_F(LabelsDemo, WithoutTheBarcodeLibraryPreviewAndPrintAreDisabled) {
    // The program and its libraries but the bar-code one, in a folder of their own.
    const fs::path sin = home_ / "sin-codigos";
    fs::create_directories(sin);
    fs::copy_file(kRazir, sin / "razir", fs::copy_options::overwrite_existing);
    for (const auto& e : fs::directory_iterator(RAZIR_BIN_DIR))
        if (e.path().extension() == ".so" && e.path().filename() != "libBCLW32.so")
            fs::create_symlink(e.path(), sin / e.path().filename());
    const std::string razir = (sin / "razir").string();
    struct Case {
        const char* why;
        std::string program, args;
        bool done;
        const char* said;
    };
    const Case kCases[] = {
        {"Preview disabled", razir, "RCodBar --click btnPreview", false, "\"btnPreview\" está desactivado"},
        {"Print disabled", razir, "RCodBar --click btnImprimir", false, "\"btnImprimir\" está desactivado"},
        {"the rest of the dialog works, the sample draws nothing", razir,
         "RCodBar --set edtLinea2=01??? --pick 'rgrpEtiqueta #2' --click btnAvanzado --click btnPrevio --click btnCancelar",
         true, ""},
        {"with the library beside the program the same dialog previews", kRazir,
         "RCodBar --click btnAvanzado --click btnPrevio --click btnPreview --out " + (home_ / "con.pdf").string(), true, ""},
    };
    for (const auto& c : kCases) {
        const int rc = Run(c.program, c.args, home_ / "sin.log");
        const std::string log = tests::FileContents(home_ / "sin.log");
        EXPECT_EQ(rc == 0, c.done) << c.why << "\n" << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << c.why << "\n" << log;
    }
    EXPECT_TRUE(fs::exists(home_ / "con.pdf"));
}

}  // namespace
