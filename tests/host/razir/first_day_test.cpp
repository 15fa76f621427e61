// A new chain's first day as the README tells an administrator to run it: a new installation,
// its catalogues imported from CSV and XLSX files, a sale day's files from the registers, and
// reports whose figures are computed again here with SQLite over the installation's tables.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

// The binary under test; every test here runs it as a separate process.
const std::string kRazir = std::string(RAZIR_BIN_DIR) + "/razir";

int Exit(const std::string& command) {
    // Both output streams are discarded, so the tests look only at exit codes and files.
    const int status = std::system((command + " > /dev/null 2>&1").c_str());
    // A command ended by a signal gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double SqlNumber(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // The database is opened read-only, so the check can never change the installation it is
    // verifying.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    // A query that does not prepare is reported as a test failure, with SQLite's message attached.
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The result is the first column of the first row, or NaN when no row comes back. A NULL
    // value, such as SUM over no rows, reads as 0.0, and the EXPECT_GT checks below reject that.
    const double v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : NAN;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// The amount after `label` in a report's text ("$23,099.39" as this installation writes it).
double Amount(const std::string& text, const std::string& label) {
    std::smatch m;
    // The label must be followed by spaces, an optional dollar sign and a number with exactly two
    // decimals. For "Total del día    $23,099.39" the match captures "23,099.39". When nothing
    // matches the result is NaN, which equals nothing, so a comparison with it fails.
    if (!std::regex_search(text, m, std::regex(label + R"( +\$?([-0-9,]+\.\d\d))"))) return NAN;
    // The commas are stripped before stod, so "23,099.39" becomes 23099.39.
    return std::stod(std::regex_replace(m[1].str(), std::regex(","), ""));
}

class FirstDay : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "primer-dia.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the folder, which is why it needs the
        // writable buffer from data(); each test gets its own fresh directory.
        dir_ = mkdtemp(tmpl.data());
    }
    void TearDown() override { fs::remove_all(dir_); }
    // RAZIR_HOME is set only for the one command, so each call chooses which installation it runs
    // against.
    std::string At(const fs::path& home) const { return "RAZIR_HOME=" + home.string() + " " + kRazir + " "; }
    fs::path dir_;
};

TEST_F(FirstDay, InstallImportTheCataloguesAndReportTheRegistersFirstDay) {
    // The registers' day (and the catalogues to import) come from the demo's generator.
    const fs::path caja = dir_ / "caja";
    // The demo folder only serves as a source: its tables are exported to files next, and its day
    // files are copied after the install.
    ASSERT_EQ(Exit(kRazir + " demo " + caja.string() + " --stores 2 --registers 1 --days 1 --products 10 --solo-datos"), 0);
    for (const char* export_ : {"Cajas cajas.xlsx", "Usuarios usuarios.csv", "CatInven productos.xlsx",
                                "TPagos tpagos.csv", "Monedas monedas.csv", "EsqImp esquemas.xlsx"}) {
        const std::string args = export_;
        // Each string is "Table file". The text before the first space names the table and the
        // text after it names the file in dir_, so "Cajas cajas.xlsx" exports Cajas to
        // dir_/cajas.xlsx.
        const std::string file = (dir_ / args.substr(args.find(' ') + 1)).string();
        ASSERT_EQ(Exit(At(caja) + "tables exportar " + args.substr(0, args.find(' ')) + " " + file), 0) << args;
    }
    // The stores as the administrator types them.
    std::ofstream(dir_ / "tiendas.csv") << "Tienda,Descripcio,Direccion,Poblacion\n"
                                           "01,Abarrotes Centro,\"Av. Juárez 10, local 2\",Puebla\n"
                                           "02,Abarrotes Cholula,Calle 5 Sur 300,San Andrés Cholula\n";

    const fs::path home = dir_ / "cadena";
    ASSERT_EQ(Exit(kRazir + " instalar " + home.string() + " --empresa 'Abarrotes La Paz' --tienda 01 --caja 01 --usuario 001"), 0);
    EXPECT_NE(Exit(kRazir + " instalar " + home.string() + " --empresa Otra --tienda 02"), 0) << "an installation is never written over";
    for (const char* import : {"Tiendas tiendas.csv", "Cajas cajas.xlsx", "Usuarios usuarios.csv", "CatInven productos.xlsx",
                               "TPagos tpagos.csv", "Monedas monedas.csv", "EsqImp esquemas.xlsx"}) {
        const std::string args = import;
        // The imports run from dir_, so the bare file names in each pair resolve to the files
        // written above.
        ASSERT_EQ(Exit("cd " + dir_.string() + " && " + At(home) + "tables importar " + args), 0) << args;
    }
    for (const auto& e : fs::directory_iterator(caja / "datos"))
        if (std::regex_match(e.path().filename().string(), std::regex("[VDIC]\\d{4}01F\\.DB")))
            fs::copy_file(e.path(), home / "datos" / e.path().filename());

    const fs::path datos = home / "datos";
    // The stores, exactly as typed.
    ASSERT_EQ(Exit(At(home) + "report RTiendas --out " + (dir_ / "tiendas.txt").string()), 0);
    const std::string tiendas = tests::FileContents(dir_ / "tiendas.txt");
    EXPECT_NE(tiendas.find("Abarrotes La Paz"), std::string::npos) << "the company's name heads the reports";
    EXPECT_NE(tiendas.find("Av. Juárez 10, local 2"), std::string::npos) << tiendas;
    EXPECT_NE(tiendas.find("San Andrés Cholula"), std::string::npos) << tiendas;
    // The \b keeps a count of 2 from also matching 20 or 21.
    EXPECT_TRUE(std::regex_search(tiendas, std::regex("Total de registros: +2\\b"))) << tiendas;
    // The users of the station's store.
    ASSERT_EQ(Exit(At(home) + "report RUsuarios --out " + (dir_ / "usuarios.txt").string()), 0);
    // The expected count is read from the installed table, because the number of users comes from
    // the demo's export.
    const double usuarios = SqlNumber(datos / "Usuarios.db", "SELECT COUNT(*) FROM Usuarios WHERE Tienda = '01'");
    EXPECT_GT(usuarios, 0);
    EXPECT_TRUE(std::regex_search(tests::FileContents(dir_ / "usuarios.txt"),
                                  std::regex("Total de registros: +" + std::to_string(static_cast<int>(usuarios)) + "\\b")));
    // The register's day by payment type: the paid notes' totals.
    ASSERT_EQ(Exit(At(home) + "report RVentasPorTPago --set edtFecDesde=01/01/2026 --out " + (dir_ / "tpago.txt").string()), 0);
    // Sums only the notes of register 01 with status 'N', rounded to cents like the report's
    // figure. EXPECT_GT keeps an empty day from passing with zero on both sides.
    const double cobrado = SqlNumber(datos / "V010101F.DB", "SELECT ROUND(SUM(TotDoc), 2) FROM V010101F WHERE Caja = '01' AND Status = 'N'");
    EXPECT_GT(cobrado, 0);
    EXPECT_DOUBLE_EQ(Amount(tests::FileContents(dir_ / "tpago.txt"), "Total del día"), cobrado);
}

TEST_F(FirstDay, InstallRefusesBadUsageAndNeverWritesOverAnInstallation) {
    const fs::path home = dir_ / "tienda";
    struct Case { std::string args; int code; const char* why; };
    // The cases run in order against one folder. The five usage errors exit 2 and install nothing,
    // the sixth case installs, and the seventh exits 1 because the folder now holds an
    // installation. Reordering them changes the codes.
    const Case kCases[] = {
        {"", 2, "no folder"},
        {home.string() + " --tienda 01", 2, "no company"},
        {home.string() + " --empresa X", 2, "no store"},
        {home.string() + " --empresa X --tienda 001", 2, "a store key longer than the tables keep"},
        {home.string() + " --empresa X --tienda 01 --bodega 3", 2, "an unknown option"},
        {home.string() + " --empresa X --tienda 01", 0, "a new folder"},
        {home.string() + " --empresa Y --tienda 02", 1, "the folder holds an installation now"},
    };
    for (const auto& c : kCases) EXPECT_EQ(Exit(kRazir + " instalar " + c.args), c.code) << c.why;
    // The file must still hold company X, which shows the refused second run wrote nothing over
    // it.
    EXPECT_NE(tests::FileContents(home / "razir.ini").find("NomEmpresa=X\n"), std::string::npos);
    EXPECT_NE(tests::FileContents(home / "razir.ini").find("FechaTrabajo=\n"), std::string::npos) << "the working day is today";
}

// broke: «tables create» refused a data folder that did not exist yet.
TEST_F(FirstDay, TablesCreateMakesTheDataFolderItIsGiven) {
    const fs::path datos = dir_ / "nueva" / "datos";
    // The parent folder "nueva" does not exist either, so creation has to make the whole path.
    ASSERT_EQ(Exit(kRazir + " tables create " + datos.string()), 0);
    EXPECT_TRUE(fs::exists(datos / "VlmTablas.DB"));
    EXPECT_EQ(Exit(kRazir + " tables create " + datos.string()), 1) << "existing tables are never started again unasked";
}

// broke: with RAZIR_HOME pointing nowhere, «central estado» said "El alias RazirWin10 de
// .../noexiste/razir.ini es una carpeta".
TEST_F(FirstDay, WithoutAnInstallationTheCommandsNameTheFolderThatIsMissing) {
    const fs::path nowhere = dir_ / "noexiste";
    for (const char* command : {"central estado", "tables importar Tiendas tiendas.csv", "tables exportar Tiendas t.csv"}) {
        const std::string out = dir_ / "salida.txt";
        // Inside the subshell stderr goes to the file, so the message is kept even though Exit
        // discards everything else.
        EXPECT_EQ(Exit("(" + At(nowhere) + command + " 2> " + out + ")"), 1) << command;
        const std::string said = tests::FileContents(out);
        // Each command must name the missing folder, with a trailing slash, and mention
        // RAZIR_HOME.
        EXPECT_NE(said.find("No existe la carpeta de la instalación " + nowhere.string() + "/ (RAZIR_HOME)"), std::string::npos)
            << command << ": " << said;
    }
}

}  // namespace
