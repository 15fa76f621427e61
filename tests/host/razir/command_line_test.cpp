// What a new user finds by asking the program: every report's dialog listed by --controles,
// reports grouped as the menus group them, names matched ignoring case, the nearest names
// offered for a typo, and bad usage told as such (exit 2).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

// Exit stays -1 unless the child ends by a normal exit, so a run killed by a signal never matches
// the 0 or 2 the tests expect.
struct Outcome {
    int exit = -1;
    std::string out;  // standard output and error together
};

Outcome Shell(const std::string& line) {
    Outcome r;
    // Standard error is folded into the same pipe, so usage messages and typo suggestions can be
    // searched in out.
    FILE* p = ::popen((line + " 2>&1").c_str(), "r");
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CommandLine : public ::testing::Test {
protected:
    // The demo is built once for the whole suite: two stores, so a store list has two options, one
    // day, and --solo-datos, which writes no sample reports.
    static void SetUpTestSuite() {
        std::string tmpl = (fs::temp_directory_path() / "razir-linea.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in tmpl in place with a fresh name and creates the folder,
        // so parallel runs never share one.
        dir_ = mkdtemp(tmpl.data());
        ASSERT_EQ(Shell(kRazir + " demo " + (dir_ / "demo").string() + " --stores 2 --registers 1 --days 1 --products 10 --solo-datos").exit, 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    // RAZIR_HOME points the program at the demo installation; args follow "report" unchanged.
    static Outcome Report(const std::string& args) {
        return Shell("RAZIR_HOME=" + (dir_ / "demo").string() + " " + kRazir + " report " + args);
    }
    static inline fs::path dir_;
    static inline const std::string kRazir = std::string(RAZIR_BIN_DIR) + "/razir";
};

TEST_F(CommandLine, EveryReportListsItsDialogsControlsAndItsHelp) {
    const Outcome list = Report("--list");
    ASSERT_EQ(list.exit, 0);
    EXPECT_NE(list.out.find("Catálogos\n  RTiendas            Catálogo de tiendas\n"), std::string::npos) << list.out;
    int entries = 0;
    // Each line of the list that starts with two spaces and "R" is one entry. The name runs from
    // at + 3 to the next space: "\n  RTiendas    Catálogo..." gives "RTiendas". The ++at makes the
    // next search start past this match.
    for (size_t at = 0; (at = list.out.find("\n  R", at)) != std::string::npos; ++at) {
        const std::string entry = list.out.substr(at + 3, list.out.find(' ', at + 3) - at - 3);
        ++entries;
        const Outcome c = Report(entry + " --controles");
        EXPECT_EQ(c.exit, 0) << entry << "\n" << c.out;
        EXPECT_NE(c.out.find("  btnPreview  botón"), std::string::npos) << entry << "\n" << c.out;
        EXPECT_NE(c.out.find("  ayuda: Razir.chm::/"), std::string::npos) << entry << "\n" << c.out;
        // Every page F1 asks for is shipped into the installation.
        const std::regex address("  ayuda: (\\w+)\\.chm::/(\\w+\\.htm)");
        // Group 1 is the help file's stem and group 2 its page, so "  ayuda: Razir.chm::/x.htm"
        // must exist as ayuda/Razir/x.htm under the demo.
        for (std::sregex_iterator m(c.out.begin(), c.out.end(), address), end; m != end; ++m)
            EXPECT_TRUE(fs::exists(dir_ / "demo" / "ayuda" / (*m)[1].str() / (*m)[2].str())) << entry << ": " << m->str();
    }
    // The number of entries counted above; adding or removing a report from the list means
    // changing it.
    EXPECT_EQ(entries, 43);
    // A list names its items; an edit its label and value.
    const Outcome corte = Report("rcorte --controles");
    // The name is given in lower case to show that lookup ignores case; the options are the two
    // demo stores.
    EXPECT_NE(corte.out.find("lkcmbTiendas  lista de tabla  \"Nombre de la &tienda\"  valor: 01\n"
                             "      opciones: 01 Tienda Centro | 02 Tienda Norte\n"), std::string::npos) << corte.out;
}

// broke: "Ayuda" did nothing and no help pages were shipped.
TEST_F(CommandLine, AReportsHelpPageReadsAsText) {
    const Outcome r = Shell("RAZIR_HOME=" + (dir_ / "demo").string() + " " + kRazir + " ayuda rventasportpago");
    EXPECT_EQ(r.exit, 0) << r.out;
    EXPECT_NE(r.out.find("Ventas por formas de pago\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Forma de pago inicial   lkcmbTPagoDesde (lista de tabla)"), std::string::npos) << r.out;
    // Any '<' left means HTML tags were not stripped from the page.
    EXPECT_EQ(r.out.find('<'), std::string::npos) << "no tags left: " << r.out;
    // An unknown report is bad usage for ayuda too, so it exits 2.
    EXPECT_EQ(Shell("RAZIR_HOME=" + (dir_ / "demo").string() + " " + kRazir + " ayuda RNoHay").exit, 2);
}

TEST_F(CommandLine, TyposGetTheNearestNamesAndBadUsageExitsTwo) {
    struct Case {
        const char* args;
        int exit;
        const char* told;
    };
    // Misspellings, a missing R prefix and unknown options all exit 2. Messages are matched as
    // prefixes, so further suggested names may follow; an unknown option is caught even beside
    // --controles.
    const Case kCases[] = {
        {"RCortr", 2, "¿quiso decir RCorte?"},
        {"RVenXTieda", 2, "¿quiso decir RVenXTienda"},
        {"Kardex", 2, "¿quiso decir RKardex"},
        {"RNoExiste", 2, "no existe el reporte \"RNoExiste\""},
        {"RTiendas --foo x", 2, "Opción desconocida: \"--foo\""},
        {"RTiendas --controles --foo", 2, "Opción desconocida: \"--foo\""},
    };
    for (const auto& c : kCases) {
        const Outcome r = Report(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.told), std::string::npos) << c.args << "\n" << r.out;
    }
}

}  // namespace
