// razir central on the tests' PostgreSQL server: a demo chain's data folder loaded into a
// central database and read back through the same alias. Each day file's figures are checked
// against the same SQL on the file; loading again changes nothing; a load killed at random
// moments leaves no half-loaded day and the next one completes it; and reports give the same
// text on the data folder and on the central database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "platform/2_db/batch.h"
#include "platform/2_db/central.h"
#include "platform/2_db/query.h"
#include "platform/2_db/session.h"
#include "tests/platform/2_db/pg_schema.h"
#include "tests/file_contents.h"

namespace {

namespace fs = std::filesystem;

const std::string kRazir = std::string(RAZIR_BIN_DIR) + "/razir";

struct Outcome {
    int exit = -1;
    std::string out;
};

// Runs a shell command line and returns its exit code and its standard output.
Outcome Shell(const std::string& line) {
    Outcome r;
    FILE* p = ::popen(line.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A demo chain: two stores, a register each, four days.
class CentralLoad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() / ("central_" + std::to_string(::getpid())));
        fs::remove_all(*dir_);
        const Outcome demo = Shell(kRazir + " demo " + dir_->string() + " --stores 2 --registers 1 --days 4 --products 40 >/dev/null");
        ASSERT_EQ(demo.exit, 0);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    void SetUp() override { db::RegisterAlias("RazirArchivos", Datos().string()); }
    void TearDown() override { db::UnregisterAlias("RazirArchivos"); }

    static fs::path Datos() { return *dir_ / "datos"; }
    Outcome Central(const std::string& args) const {
        return Shell(kRazir + " central " + args + " --base " + Quoted(pg.Connection()) + " 2>&1");
    }
    std::vector<std::string> DayFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(Datos())) {
            char kind;
            std::string key, day;
            const std::string name = e.path().filename().string();
            if (db::CentralDayOf(name, kind, key, day)) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // What every day file holds, by the same SQL on the file and on the central database.
    static std::string Figures(const std::string& alias, const std::string& file) {
        static const std::map<char, std::string> sums = {
            {'V', "Sum(TotDoc), Sum(TotImp1)"}, {'D', "Sum(TotPartida), Sum(Cantidad)"}, {'I', "Count(*)"}, {'C', "Sum(Monto)"}};
        db::TQuery q;
        q.DatabaseName = alias;
        q.SQL.Add("Select Count(*), " + sums.at(file[0]) + " From " + file);
        q.Open();
        std::string out;
        for (int k = 0; k < q.FieldCount(); ++k) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.4f", q.Fields(k).AsFloat());
            out += std::string(k ? "," : "") + buf;
        }
        return out;
    }
    // A day of some kind only partly there: rows whose day is not recorded, or recorded with
    // another count.
    std::string HalfDays() const {
        db::TCentralDatabase central(pg.Connection());
        db::TQuery q;
        q.DatabaseName = pg.Alias();
        std::string out;
        for (char kind : {'v', 'd', 'i', 'c'}) {
            q.Close();
            q.SQL.Clear();
            q.SQL.Add(std::string("Select k.razir_clave, k.razir_dia, k.n, r.filas From (Select razir_clave, razir_dia, Count(*) As n From dia_") +
                      kind + " Group By razir_clave, razir_dia) k Left Join razir_dias r On r.tipo = '" +
                      char(std::toupper(kind)) + "' And r.clave = k.razir_clave And r.dia = k.razir_dia");
            q.SQL.Add("Where r.filas Is Null Or r.filas <> k.n");
            q.Open();
            for (q.First(); !q.Eof(); q.Next()) out += std::string(1, kind) + q.Fields(0).AsString() + q.Fields(1).AsString() + " ";
        }
        return out;
    }

    static inline fs::path* dir_ = nullptr;
    dbtest::PgSchema pg{"RazirCentral"};
};

TEST_F(CentralLoad, EveryDayFileArrivesWithItsFigures) {
    ASSERT_EQ(Central("crear").exit, 0);
    const Outcome load = Central("cargar " + Datos().string());
    ASSERT_EQ(load.exit, 0) << load.out;
    const auto files = DayFiles();
    ASSERT_EQ(files.size(), 2u * 4u * 4u);
    EXPECT_NE(load.out.find("Días cargados: 8 "), std::string::npos) << load.out;
    // What is loaded, per store and register: days, first and last, rows.
    const Outcome estado = Central("estado");
    EXPECT_EQ(estado.exit, 0);
    for (const char* store : {"01      01        4  01/01/2026   04/01/2026", "02      02        4  01/01/2026   04/01/2026"})
        EXPECT_NE(estado.out.find(store), std::string::npos) << estado.out;
    for (const auto& f : files) EXPECT_EQ(Figures("RazirCentral", f), Figures("RazirArchivos", f)) << f;
    for (const char* t : {"Tiendas", "Cajas", "Usuarios", "CatInven", "MovProd", "Ingresos", "Exist"}) {
        db::TQuery a, b;
        a.DatabaseName = "RazirArchivos";
        b.DatabaseName = "RazirCentral";
        for (auto* q : {&a, &b}) {
            q->SQL.Add(std::string("Select Count(*) From ") + t);
            q->Open();
        }
        EXPECT_EQ(b.Fields(0).AsInteger(), a.Fields(0).AsInteger()) << t;
        EXPECT_GT(a.Fields(0).AsInteger(), 0) << t;
    }
}

// broke: the period table got its run column only at the first fill, so a report user's role
// that may only read and fill failed there for want of the right to change the table.
TEST_F(CentralLoad, CreatingGivesThePeriodTableItsRunColumn) {
    ASSERT_EQ(Central("crear").exit, 0);
    db::TCentralDatabase central(pg.Connection());
    EXPECT_NO_THROW(central.Exec(
        "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass('fecest') "
        "AND attname = 'razir_corrida') THEN RAISE EXCEPTION 'fecest sin columna de corrida'; END IF; END $$"));
}

TEST_F(CentralLoad, LoadingAgainChangesNothingAndAChangedDayIsLoadedAgain) {
    ASSERT_EQ(Central("crear").exit, 0);
    ASSERT_EQ(Central("cargar " + Datos().string()).exit, 0);
    const auto files = DayFiles();
    std::vector<std::string> before;
    for (const auto& f : files) before.push_back(Figures("RazirCentral", f));

    const Outcome again = Central("cargar " + Datos().string());
    ASSERT_EQ(again.exit, 0) << again.out;
    EXPECT_NE(again.out.find("Días cargados: 0 "), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("Días sin cambios: 8"), std::string::npos) << again.out;

    // A file rewritten by the register (its time changes) brings its day in again, whole.
    fs::last_write_time(Datos() / files[0], fs::last_write_time(Datos() / files[0]) + std::chrono::seconds(5));
    const Outcome changed = Central("cargar " + Datos().string());
    EXPECT_NE(changed.out.find("Días cargados: 1 "), std::string::npos) << changed.out;
    for (size_t k = 0; k < files.size(); ++k) EXPECT_EQ(Figures("RazirCentral", files[k]), before[k]) << files[k];
    EXPECT_EQ(HalfDays(), "");
}

TEST_F(CentralLoad, AKilledLoadLeavesNoHalfDayAndTheNextCompletesIt) {
    ASSERT_EQ(Central("crear").exit, 0);
    std::mt19937 random(7);
    int interrupted = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string base = pg.Connection();
            ::execl(kRazir.c_str(), "razir", "central", "cargar", Datos().c_str(), "--base", base.c_str(), (char*)nullptr);
            ::_exit(127);
        }
        ::usleep(std::uniform_int_distribution<int>(20, 400)(random) * 1000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++interrupted;
        EXPECT_EQ(HalfDays(), "") << "after the kill of attempt " << attempt;
    }
    EXPECT_GT(interrupted, 0);
    const Outcome finish = Central("cargar " + Datos().string());
    ASSERT_EQ(finish.exit, 0) << finish.out;
    EXPECT_EQ(HalfDays(), "");
    for (const auto& f : DayFiles()) EXPECT_EQ(Figures("RazirCentral", f), Figures("RazirArchivos", f)) << f;
}

TEST_F(CentralLoad, ReportsGiveTheSameTextOnTheFilesAndOnTheCentralDatabase) {
    ASSERT_EQ(Central("crear").exit, 0);
    ASSERT_EQ(Central("cargar " + Datos().string()).exit, 0);
    // The same installation with its alias on the central database.
    const fs::path other = *dir_ / "central";
    fs::remove_all(other);
    fs::create_directories(other);
    for (const char* folder : {"Reportes", "Formatos"})
        fs::copy(*dir_ / folder, other / folder, fs::copy_options::recursive);
    const std::string ini = std::regex_replace(tests::FileContents(*dir_ / "razir.ini"), std::regex("RazirWin10=[^\n]*"),
                                               "RazirWin10=" + pg.Connection());
    std::ofstream(other / "razir.ini") << ini;
    const std::string range = "--set edtFecDesde=01/01/2026 --set edtFecHasta=04/01/2026";
    const std::string day = "--set edtFecDesde=04/01/2026";
    const std::string income = "--set edtFecIni=01/01/2026 --set edtFecFin=04/01/2026";
    const struct {
        const char* entry;
        std::string steps;
    } reports[] = {
        // the catalogues
        {"RTiendas", ""}, {"RCajas", ""}, {"RUsuarios", ""}, {"RTipoPagos", ""}, {"RDispositivos", ""},
        {"RDepartamentos", ""}, {"RLineas", ""}, {"RMonedas", ""}, {"REsquema", ""}, {"RCatInventario", ""},
        {"RListaPrecios", ""},
        // sales by store, by cashier, by seller, movements, the cut of one register's day
        {"RVenXTienda", range}, {"RVenXCajero", range}, {"RVendXProd", range}, {"RResXTienda", range},
        {"RKardex", range}, {"RCorte", day}, {"RVentasPorTPago", day}, {"RCompFiscal", day},
        {"RResumenVentaHora", day}, {"RResumenVentaDiaro", day}, {"RCajasConcen", ""},
        // the period table refilled exclusively, temporary tables filled in bulk
        {"RVenXProducto", range}, {"RIngresoXTienda", income}, {"RIngresoXPeriodo", income},
        {"RIngresoSemanal", "--set edtFecIni=01/01/2026"}, {"RCodBar", ""},
    };
    for (const auto& [entry, steps] : reports) {
        std::string text[2];
        int k = 0;
        for (const fs::path& home : {*dir_, other}) {
            const fs::path out = home / (std::string(entry) + ".txt");
            const Outcome r = Shell("RAZIR_HOME=" + home.string() + " " + kRazir + " report " + entry + " " + steps +
                                    " --out " + out.string() + " 2>&1");
            EXPECT_EQ(r.exit, 0) << entry << " on " << home << ": " << r.out;
            // The heading's time of printing is the only thing that may differ.
            text[k++] = std::regex_replace(tests::FileContents(out), std::regex("\\d\\d:\\d\\d  \\d\\d/"), "hh:nn  dd/");
        }
        EXPECT_FALSE(text[0].empty()) << entry;
        EXPECT_EQ(text[1], text[0]) << entry;
    }
}

// broke: a database the server lacked stopped «central crear» with the server's refusal; the
// administrator's first step had to be done with psql.
TEST(CentralCreate, ADatabaseTheServerLacksIsCreated) {
    const std::string name = "razir_nueva_" + std::to_string(::getpid());
    const std::string server = dbtest::PgServer();
    const std::string conninfo = std::regex_replace(server, std::regex("dbname=\\S+"), "dbname=" + name);
    ASSERT_NE(conninfo, server);
    const Outcome first = Shell(kRazir + " central crear --base " + Quoted(conninfo) + " 2>&1");
    EXPECT_EQ(first.exit, 0) << first.out;
    EXPECT_NE(first.out.find("Base de datos creada"), std::string::npos) << first.out;
    const Outcome again = Shell(kRazir + " central crear --base " + Quoted(conninfo) + " 2>&1");
    EXPECT_EQ(again.exit, 0) << again.out;
    EXPECT_EQ(again.out.find("Base de datos creada"), std::string::npos) << again.out;
    db::TCentralDatabase admin(server);
    admin.Exec("DROP DATABASE IF EXISTS " + name);
}

// A table of many rows is copied in batches: the load's memory stays far below what the rows
// take whole. Loading a year's movements of a chain (2.7 million rows) once took 2.5 GB.
TEST(CentralBigTable, ManyRowsLoadInBatchesWithoutBeingHeldWholeInMemory) {
    const fs::path datos = fs::temp_directory_path() / ("central_grande_" + std::to_string(::getpid()));
    fs::remove_all(datos);
    fs::create_directories(datos);
    constexpr long kRows = 300000;
    {
        using db::FieldType;
        db::TableDef def{"MovProd",
                         {{"Folio", FieldType::Integer, 0, true},
                          {"Tienda", FieldType::String, 2},
                          {"Producto", FieldType::String, 16},
                          {"referencia", FieldType::String, 20},
                          {"Cantidad", FieldType::Float, 0}},
                         {db::IndexDef{"", {"Folio"}, true, false}}};
        db::BatchWriter w((datos / "MovProd.DB").string(), def);
        for (long k = 1; k <= kRows; ++k)
            w.Append({db::Value(static_cast<long long>(k)), db::Value("01"), db::Value("P" + std::to_string(k % 997)),
                      db::Value("referencia " + std::to_string(k)), db::Value(1.5)});
        w.Commit();
    }
    dbtest::PgSchema pg{"RazirCentral"};
    const std::string base = pg.Connection();
    ASSERT_EQ(Shell(kRazir + " central crear --base " + Quoted(base) + " >/dev/null 2>&1").exit, 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(kRazir.c_str(), "razir", "central", "cargar", datos.c_str(), "--base", base.c_str(), (char*)nullptr);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Whole, the rows alone are several hundred bytes each as values; in batches the process
    // stays near what it takes to start.
    EXPECT_LT(usage.ru_maxrss, 120 * 1024) << "peak kB";
    db::TQuery q;
    q.DatabaseName = pg.Alias();
    q.SQL.Add("Select Count(*), Sum(Cantidad), Max(Folio) From MovProd");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), kRows);
    EXPECT_DOUBLE_EQ(q.Fields(1).AsFloat(), 1.5 * kRows);
    EXPECT_EQ(q.Fields(2).AsInteger(), kRows);
    q.Close();
    fs::remove_all(datos);
}

}  // namespace
