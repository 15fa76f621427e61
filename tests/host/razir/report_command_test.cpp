// razir report and the demo's sample outputs, run as a user runs them: the real program, the
// library loaded by name, a demo installation.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/2_db/query.h"
#include "platform/2_db/session.h"
#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

int Exit(const std::string& command) {
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ReportCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("razir-cmd-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        ASSERT_EQ(Exit(razir_ + " demo " + dir_.string() + " --stores 2 --registers 2 --days 1 --products 10"), 0);
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }
    static std::string Report(const std::string& args) {
        return "RAZIR_HOME=" + dir_.string() + " " + razir_ + " report " + args;
    }
    static inline fs::path dir_;
    static inline const std::string razir_ = std::string(RAZIR_BIN_DIR) + "/razir";
};

TEST_F(ReportCommand, TheDemoWritesEveryCataloguePreviewAndTheTicket) {
    for (const char* r : {"RTiendas", "RCajas", "RDispositivos", "RTipoPagos", "RUsuarios",
                          "RDepartamentos", "RLineas", "RMonedas", "REsquema"})
        EXPECT_EQ(tests::FileContents(dir_ / "out" / (std::string(r) + ".pdf")).substr(0, 5), "%PDF-") << r;
    EXPECT_FALSE(tests::FileContents(dir_ / "out" / "ticket.bin").empty());
}

// Every catalogue over the demo data, with no range chosen: exactly the table's records (of
// the current store where the catalogue is a store's), in key order, and their count.
TEST_F(ReportCommand, EveryCatalogueListsExactlyItsTableInKeyOrder) {
    struct Case { const char* entry; const char* sql; };
    constexpr Case kCases[] = {
        {"RTiendas", "SELECT Descripcio FROM Tiendas ORDER BY Tienda"},
        {"RCajas", "SELECT Descripcio FROM Cajas WHERE Tienda = '01' ORDER BY Caja"},
        {"RDispositivos", "SELECT Descripcio FROM Dispos ORDER BY Dispo"},
        {"RTipoPagos", "SELECT Descripcio FROM TPagos ORDER BY TPago"},
        {"RUsuarios", "SELECT Nombre FROM Usuarios WHERE Tienda = '01' ORDER BY Usuario"},
        {"RDepartamentos", "SELECT Descripcio FROM Deptos ORDER BY Depto"},
        {"RLineas", "SELECT Desc_Lin FROM Lineas ORDER BY Clv_Lin"},
        {"RMonedas", "SELECT Descripcion FROM Monedas ORDER BY Moneda"},
        {"REsquema", "SELECT Descripcion FROM EsqImp ORDER BY Clave"},
    };
    db::RegisterAlias("RazirWin10", (dir_ / "datos").string());
    for (const auto& c : kCases) {
        const fs::path out = dir_ / (std::string(c.entry) + ".txt");
        ASSERT_EQ(Exit(Report(std::string(c.entry) + " --out " + out.string())), 0) << c.entry;
        const std::string text = tests::FileContents(out);
        db::TQuery q;
        q.DatabaseName = "RazirWin10";
        q.SQL.Add(c.sql);
        q.Open();
        size_t at = 0, rows = 0;
        for (; !q.Eof(); q.Next(), ++rows) {
            // The text grid cuts long descriptions at their column: compare their start.
            const std::string d = q.Fields(0).AsString().substr(0, 14);
            const size_t found = text.find(d, at);
            ASSERT_NE(found, std::string::npos) << c.entry << ": " << d << " missing or out of order";
            at = found + d.size();
        }
        EXPECT_GT(rows, 0u) << c.entry;
        EXPECT_TRUE(std::regex_search(text, std::regex("Total de registros: +" + std::to_string(rows) + "\\b")))
            << c.entry << "\n" << text;
    }
    db::UnregisterAlias("RazirWin10");
}

TEST_F(ReportCommand, StepsPlayTheDialogAndTheTextHoldsTheRange) {
    const fs::path out = dir_ / "tiendas.txt";
    ASSERT_EQ(Exit(Report("RTiendas --set lkcmbTieDesde=02 --set lkcmbTieHasta=02 --out " + out.string())), 0);
    const std::string text = tests::FileContents(out);
    EXPECT_NE(text.find("Catálogo de tiendas"), std::string::npos);
    EXPECT_NE(text.find("Tienda Norte"), std::string::npos);
    EXPECT_EQ(text.find("Tienda Centro"), std::string::npos) << text;
}

// The reports take their layouts from the installation's Reportes/, not from beside the
// program, so a user's own layout is the one used (`razir gui` once looked beside the program).
TEST_F(ReportCommand, TheInstallationsOwnLayoutIsTheOneUsed) {
    const fs::path layout = dir_ / "Reportes" / "RMonedas.QR2";
    std::string xml = tests::FileContents(layout);
    const std::string title = "Catálogo de monedas";
    xml.replace(xml.find(title), title.size(), "Monedas de la casa");
    std::ofstream(layout, std::ios::binary) << xml;
    const fs::path out = dir_ / "monedas.txt";
    ASSERT_EQ(Exit(Report("RMonedas --out " + out.string())), 0);
    EXPECT_NE(tests::FileContents(out).find("Monedas de la casa"), std::string::npos);
}

TEST_F(ReportCommand, FailuresAreReportedByTheExitCode) {
    struct Case { std::string args; int code; const char* why; };
    const Case kCases[] = {
        {"", 2, "no report named"},
        {"RNoExiste --out nunca.pdf", 2, "a report the library lacks is bad usage"},
        {"RTiendas --set lkcmbNoHay=1 --out nunca.pdf", 1, "a control the dialog lacks"},
        {"RTiendas --print ImpresoraQueNoExiste", 1, "a printer that is not there prints nothing"},
        {"RTiendas --bogus x", 2, "an unknown step is bad usage"},
        // An empty destination once printed nothing, said nothing and ended well.
        {"RTiendas --print ''", 2, "an empty destination is bad usage"},
        {"RTiendas --print '   '", 2, "a blank destination is bad usage"},
        {"RTiendas --print file:", 2, "a file destination without a path is bad usage"},
    };
    for (const auto& c : kCases) EXPECT_EQ(Exit(Report(c.args)), c.code) << c.why;
}

// The exit code says whether the work was done, judged by what came of it (a file written, a
// job printed, a ticket sent), never by whether the dialog closed: 0 done, 1 the work failed or
// produced nothing (the reason on standard error), 2 bad usage. Register 02 prints on a
// 40-column roll whose ticket printer is LPT2.
TEST_F(ReportCommand, TheExitCodeSaysWhetherTheWorkWasDone) {
    const fs::path ini = dir_ / "razir.ini", err = dir_ / "salida.err", semanal = dir_ / "semanal.pdf";
    const std::string original = tests::FileContents(ini);
    fs::create_directories(dir_ / "no-abre");
    fs::remove(semanal);
    struct Case {
        std::string args;
        bool rollo;       // the station is register 02, its ticket printer a folder that cannot be opened
        int code;
        const char* said; // on standard error
        const char* why;
    };
    const Case kCases[] = {
        {"RIngresoSemanal --set edtFecIni=01/01/2026 --print file:" + semanal.string(), false, 0, "",
         "regression: the dialog stays open after printing, and the PDF written was taken for a failure"},
        {"RTiendas --print file:" + (dir_ / "tiendas-impreso.pdf").string(), false, 0, "", "a dialog that closes after printing"},
        {"RImpresionNotas --set edtFecDesde=01/01/2026 --click btnImprimir", false, 0, "", "the day's notes reprinted"},
        {"RImpresionNotas --set edtFecDesde=15/02/2026 --click btnImprimir", false, 1, "Archivo de ventas no existe",
         "regression: a day without files printed nothing and ended well"},
        {"RCorte 001 01/01/2026 direct", false, 0, "", "the end-of-shift cut printed"},
        {"RCorte 001 15/02/2026 direct", false, 1, "no se imprimió", "a day the host never closed prints nothing"},
        {"RResumenVentaDiaro '' 15/02/2026 direct", false, 1, "No existe archivo de ventas",
         "a day without files prints nothing"},
        {"RCorte 001 01/01/2026 direct", true, 1, "no-abre",
         "regression: the ticket printer could not be opened, the reason went to standard error and it ended well"},
        {"RCajasConcen --set edtFecIni=01/01/2026 --out " + (dir_ / "nunca.txt").string(), false, 2, "edtFecIni",
         "regression: a read-only edit ignored the date and the report came out for another week"},
        {"RCajas --set btnPreview=1 --out " + (dir_ / "nunca.txt").string(), false, 1, "btnPreview",
         "a control that takes no value"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        std::string texto = original;
        if (c.rollo) {
            texto = std::regex_replace(texto, std::regex("\nCajaActual=01"), "\nCajaActual=02");
            texto = std::regex_replace(texto, std::regex("\nLPT2=[^\n]*"), "\nLPT2=no-abre");
        }
        std::ofstream(ini, std::ios::binary) << texto;
        const int status = std::system((Report(c.args) + " > /dev/null 2> " + err.string()).c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code) << c.args;
        EXPECT_NE(tests::FileContents(err).find(c.said), std::string::npos) << tests::FileContents(err);
    }
    std::ofstream(ini, std::ios::binary) << original;
    EXPECT_EQ(tests::FileContents(semanal).substr(0, 5), "%PDF-");
    EXPECT_FALSE(fs::exists(dir_ / "nunca.txt"));
}

// A date the edit would refuse was taken anyway: "hola" left today's date in the edit and the
// report ran for today, "01/01/2026 extra" ran for 01/01/2026. Each is refused with the edit's
// own message, nothing is written and the exit code is 1; a day that does not exist is the
// dialog's to refuse, with the same words.
TEST_F(ReportCommand, ADateTheEditWouldRefuseIsRefusedWithItsMessage) {
    const fs::path err = dir_ / "fecha.err", out = dir_ / "nunca.txt";
    for (const std::string fecha : {"hola", "01/01/2026 extra", "31/02/2026"}) {
        const int status = std::system((Report("RKardex --set 'edtFecDesde=" + fecha + "' --out " + out.string()) +
                                        " > /dev/null 2> " + err.string()).c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << fecha;
        const std::string dicho = tests::FileContents(err);
        EXPECT_NE(dicho.find("'" + fecha + "' no es una fecha válida"), std::string::npos) << fecha << "\n" << dicho;
        EXPECT_FALSE(fs::exists(out)) << fecha;
    }
    ASSERT_EQ(Exit(Report("RKardex --set edtFecDesde=01/01/2026 --out " + out.string())), 0) << "a good date runs";
    fs::remove(out);
}

}  // namespace
