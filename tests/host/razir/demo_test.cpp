// The demo generator's invariants on a small chain, read back from the files with SQLite:
// note totals, payments, per-day files, cash cuts, movements, determinism; and `razir demo`.
#include "host/razir/demo/generator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "host/velmor/installation.h"
#include "platform/6_schema/tables.h"

namespace {

namespace fs = std::filesystem;
using razir::demo::Options;

// The name holds the process id so that parallel runs differ; leftovers are removed, and the
// folder itself is not created here.
fs::path TempDir(const std::string& name) {
    const fs::path p = fs::temp_directory_path() / ("demo_test_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(p);
    return p;
}

// Two stores with two registers each, for four days, give 16 register-days; the start lies near a
// month's end, so the stems cross into the next month.
Options Small() {
    Options o;
    o.seed = 7;
    o.stores = 2;
    o.registers = 2;
    o.products = 60;
    o.days = 4;
    o.from = text::EncodeDate(2026, 2, 27);  // across the end of February
    return o;
}

// Runs a query on a table file with the given other files attached; returns rows as text.
std::vector<std::vector<std::string>> Query(const fs::path& file, const std::string& sql,
                                            const std::map<std::string, fs::path>& attach = {}) {
    // The main file is opened read-only; each attached file gets its map key as a schema name, so
    // SQL can join tables such as d.D<stem>.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << file;
    for (const auto& [name, path] : attach) {
        const std::string a = "ATTACH '" + path.string() + "' AS " + name;
        EXPECT_EQ(sqlite3_exec(db, a.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << a;
    }
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    // After a failed prepare st stays null and no rows are returned, while the EXPECT above
    // reports the SQL and the error.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const auto* t = sqlite3_column_text(st, i);
            // NULL comes back as "", so callers that must tell NULL from blank count them in SQL
            // instead.
            row.push_back(t ? reinterpret_cast<const char*>(t) : "");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// A missing or unreadable file reads as an empty string.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The chain is generated once per suite; summary_ keeps the generator's own counts so that tests
// can compare them with what the files hold.
class SmallChain : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new fs::path(TempDir("chain"));
        summary_ = razir::demo::Generate(Small(), *dir_);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
    }
    // Days come outermost, then stores, then registers, so front() is the first register on the
    // first day: 4 × 2 × 2 = 16 stems.
    static std::vector<std::string> DayStems() {
        std::vector<std::string> stems;
        const Options o = Small();
        for (int d = 0; d < o.days; ++d)
            for (int s = 0; s < o.stores; ++s)
                for (int r = 0; r < o.registers; ++r)
                    stems.push_back(tables::DayFileStem(razir::demo::RegisterCode(o, s, r), o.from + d));
        return stems;
    }
    static inline fs::path* dir_ = nullptr;
    static inline razir::demo::Summary summary_;
};

TEST_F(SmallChain, EveryRegisterAndDayHasItsFourFiles) {
    const auto stems = DayStems();
    // The register code "01" comes first, followed by the day and the month of the first day.
    EXPECT_EQ(stems.front(), "012702F");  // register 01, 27 February 2026
    for (const auto& stem : stems)
        for (const char* kind : {"V", "D", "I", "C"})
            EXPECT_TRUE(fs::exists(*dir_ / (kind + stem + ".DB"))) << kind << stem;
    // 16 stems × 4 kinds = 64 day files.
    EXPECT_EQ(summary_.dayFiles, static_cast<int64_t>(stems.size()) * 4);
    for (const auto& t : tables::PermanentTables())
        EXPECT_TRUE(fs::exists(*dir_ / (t.name + ".DB"))) << t.name;
}

TEST_F(SmallChain, NoteTotalsAreTheSumOfTheirLinesAndPaymentsCoverThem) {
    int64_t notes = 0;
    for (const auto& stem : DayStems()) {
        const fs::path v = *dir_ / ("V" + stem + ".DB");
        // Only notes with a blank TIPODOCZOD are checked. "P" lines are left out because their "K"
        // line already carries the package amount. A note is reported when its total or its
        // discount differs by more than half a cent, or when it has no lines at all.
        const auto bad = Query(v,
            "SELECT V.Nota, V.TotDoc, IFNULL(SUM(D.TotPartida), 0), V.TotDesc, IFNULL(SUM(D.TotDesc), 0) "
            "FROM V" + stem + " V LEFT JOIN d.D" + stem + " D ON D.Caja = V.Caja AND D.Nota = V.Nota "
            "AND IFNULL(D.TipoProducto, '') <> 'P' "
            "WHERE IFNULL(V.TIPODOCZOD, '') = '' GROUP BY V.Caja, V.Nota "
            "HAVING ABS(V.TotDoc - IFNULL(SUM(D.TotPartida), 0)) > 0.005 "
            "OR ABS(V.TotDesc - IFNULL(SUM(D.TotDesc), 0)) > 0.005 OR COUNT(D.Nota) = 0",
            {{"d", *dir_ / ("D" + stem + ".DB")}});
        // The streamed message is built only on failure, so bad[0] is read only when bad holds a
        // row.
        EXPECT_TRUE(bad.empty()) << stem << " note " << bad[0][0] << ": total " << bad[0][1] << " lines " << bad[0][2];
        // The four payment amounts must reach the note's total, allowing half a cent for rounding.
        const auto unpaid = Query(v, "SELECT Nota FROM V" + stem +
                                         " WHERE MontoPago1 + MontoPago2 + MontoPago3 + MontoPago4 < TotDoc - 0.005");
        EXPECT_TRUE(unpaid.empty()) << stem << " note " << unpaid[0][0];
        const auto taxes = Query(v,
            "SELECT V.Nota FROM V" + stem + " V LEFT JOIN i.I" + stem + " I ON I.CAJA = V.Caja AND I.NOTA = V.Nota "
            "GROUP BY V.Caja, V.Nota HAVING ABS(V.TotImp1 + V.TotImp2 + V.TotImp3 + V.TotImp4 - IFNULL(SUM(I.Monto), 0)) > 0.005",
            {{"i", *dir_ / ("I" + stem + ".DB")}});
        EXPECT_TRUE(taxes.empty()) << stem << " taxes of note " << taxes[0][0];
        // This counts all notes, including those skipped above, to match the generator's summary.
        notes += std::stoll(Query(v, "SELECT COUNT(*) FROM V" + stem)[0][0]);
    }
    EXPECT_EQ(notes, summary_.notes);
}

TEST_F(SmallChain, PackageComponentsShareThePackageAmount) {
    int64_t packages = 0;
    for (const auto& stem : DayStems()) {
        const fs::path d = *dir_ / ("D" + stem + ".DB");
        // Each run of "P" lines follows its "K" line and adds up to it.
        const auto rows = Query(d, "SELECT Nota, IFNULL(TipoProducto, ''), TotPartida FROM D" + stem +
                                       " ORDER BY Caja, Nota, Renglon");
        // The open amount is not reset between notes; it takes a "K" amount and is reduced by each
        // "P" line that follows.
        double open = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i][1] == "K") { open = std::stod(rows[i][2]); ++packages; }
            if (rows[i][1] == "P") open -= std::stod(rows[i][2]);
            const bool runEnds = i + 1 == rows.size() || rows[i + 1][1] != "P";
            // The check runs where a run of non-blank kinds ends. K 30, P 10, P 20 gives 30 − 10 −
            // 20 = 0 at the last P. A "K" with no "P" after it fails, because the open amount is
            // still its own total.
            if (rows[i][1] != "" && runEnds) {
                EXPECT_NEAR(open, 0, 0.005) << stem << " note " << rows[i][0];
            }
        }
    }
    // This makes sure the package check above actually ran on at least one package.
    EXPECT_GT(packages, 0);
}

TEST_F(SmallChain, BlankCodesAreNullAsARecordEditStoresThem) {
    // The demo wrote "" for a blank kind while every other writer stores null, so a report could
    // pass on the demo and drop every plain line and note on real files. One rule now: null.
    const std::string stem = DayStems().front();
    // SUM(x IS NULL) counts NULLs directly, since Query would show them as "". "x = ''" is NULL on
    // NULL rows, and SUM over only NULLs is NULL, hence the IFNULL to 0.
    const auto lines = Query(*dir_ / ("D" + stem + ".DB"),
                             "SELECT SUM(TipoProducto IS NULL), IFNULL(SUM(TipoProducto = ''), 0), "
                             "SUM(TipoProducto IS NULL OR TipoProducto <> 'K') FROM D" + stem);
    EXPECT_NE(lines[0][0], "0") << "plain lines";
    EXPECT_EQ(lines[0][1], "0");
    EXPECT_NE(lines[0][2], "0");
    const auto notes = Query(*dir_ / ("V" + stem + ".DB"), "SELECT SUM(TIPODOCZOD IS NULL), IFNULL(SUM(TIPODOCZOD = ''), 0), "
                                                           "SUM(ClaveCli IS NULL), IFNULL(SUM(ClaveCli = ''), 0) FROM V" + stem);
    EXPECT_NE(notes[0][0], "0") << "plain sales";
    EXPECT_EQ(notes[0][1], "0");
    EXPECT_NE(notes[0][2], "0") << "sales to the public";
    EXPECT_EQ(notes[0][3], "0");
}

TEST_F(SmallChain, CashCutCountsTheCashiersNotes) {
    for (const auto& stem : DayStems()) {
        const fs::path c = *dir_ / ("C" + stem + ".DB");
        // Each "AF" row's Cantidad must equal the number of that cashier's notes with status 'N'
        // on the same register.
        const auto bad = Query(c,
            "SELECT C.Cajero FROM C" + stem + " C WHERE C.TPago = 'AF' AND C.Cantidad <> "
            "(SELECT COUNT(*) FROM v.V" + stem + " V WHERE V.Cajero = C.Cajero AND V.Caja = C.Caja AND V.Status = 'N')",
            {{"v", *dir_ / ("V" + stem + ".DB")}});
        EXPECT_TRUE(bad.empty()) << stem << " cashier " << bad[0][0];
        // Each cashier and register pair has exactly three summary rows: AA, AF and AB.
        const auto summary = Query(c, "SELECT COUNT(*) FROM C" + stem + " WHERE TPago IN ('AA', 'AF', 'AB')");
        const auto cashiers = Query(c, "SELECT COUNT(DISTINCT Cajero || Caja) FROM C" + stem);
        EXPECT_EQ(std::stoi(summary[0][0]), 3 * std::stoi(cashiers[0][0])) << stem;
    }
}

TEST_F(SmallChain, MovementsHoldEveryKindAndPackages) {
    const auto kinds = Query(*dir_ / "MovProd.DB", "SELECT DISTINCT TipoMov FROM MovProd ORDER BY 1");
    std::set<std::string> got;
    for (const auto& r : kinds) got.insert(r[0]);
    // Every TipoMov from 1 through 8 must appear in the movements.
    for (int k = 1; k <= 8; ++k) EXPECT_TRUE(got.count(std::to_string(k))) << "TipoMov " << k;
    const auto k = Query(*dir_ / "MovProd.DB", "SELECT COUNT(*) FROM MovProd WHERE TipoProd = 'K'");
    EXPECT_GT(std::stoi(k[0][0]), 0);
    // The last day of each store's first register is left unconcentrated.
    const Options o = Small();
    // This is the ISO form of the last generated day, as MovProd stores Fecha.
    const std::string last = text::ToIsoDate(o.from + o.days - 1);
    const auto unconcentrated = Query(*dir_ / "MovProd.DB",
        "SELECT COUNT(*) FROM MovProd WHERE Caja = '01' AND TipoMov = 2 AND Fecha = '" + last + "'");
    EXPECT_EQ(unconcentrated[0][0], "0");
    const auto users = Query(*dir_ / "Usuarios.DB", "SELECT TipoUsr, COUNT(*) FROM Usuarios GROUP BY 1 ORDER BY 1");
    // The three user kinds, each counted in one group.
    ASSERT_EQ(users.size(), 3u);  // "A", "C" cashiers and "D" sellers
    const auto forty = Query(*dir_ / "Cajas.DB", "SELECT COUNT(*) FROM Cajas WHERE BLectOp = 1");
    EXPECT_GT(std::stoi(forty[0][0]), 0);
}

TEST(Determinism, SameSeedSameBytesWhateverTheThreads) {
    // The same options generated with one thread and with three must give byte-identical files.
    Options a = Small();
    a.days = 2;
    a.threads = 1;
    Options b = a;
    b.threads = 3;
    const fs::path da = TempDir("a"), db = TempDir("b"), dc = TempDir("c");
    razir::demo::Generate(a, da);
    razir::demo::Generate(b, db);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(da)) {
        ++files;
        EXPECT_EQ(Bytes(e.path()), Bytes(db / e.path().filename())) << e.path().filename();
    }
    // This guards against passing on two empty or nearly empty folders.
    EXPECT_GT(files, 20u);
    Options c = a;
    c.seed = 8;
    razir::demo::Generate(c, dc);
    // The second day's sales file of register 01 must exist, or comparing it with the seed 8
    // version would prove nothing.
    ASSERT_FALSE(Bytes(da / "V012802F.DB").empty());
    EXPECT_NE(Bytes(da / "V012802F.DB"), Bytes(dc / "V012802F.DB"));
    for (const auto& d : {da, db, dc}) fs::remove_all(d);
}

TEST(FilesPerStore, OneFileSetPerStoreHoldingAllItsRegisters) {
    Options o = Small();
    o.days = 1;
    // Files are keyed by store instead of by register, so store 02's files hold both of its
    // registers.
    o.filesPerStore = true;
    const fs::path dir = TempDir("store");
    razir::demo::Generate(o, dir);
    for (const char* kind : {"V", "D", "I", "C"}) {
        EXPECT_TRUE(fs::exists(dir / (std::string(kind) + "012702F.DB"))) << kind;
        EXPECT_TRUE(fs::exists(dir / (std::string(kind) + "022702F.DB"))) << kind;
    }
    const auto regs = Query(dir / "V022702F.DB", "SELECT DISTINCT Caja FROM V022702F ORDER BY 1");
    ASSERT_EQ(regs.size(), 2u);
    // Registers are numbered across the chain, so with two per store, store 02 gets 03 and 04.
    EXPECT_EQ(regs[0][0], "03");  // store 02 holds registers 03 and 04
    fs::remove_all(dir);
}

TEST(Options, ImpossibleSizesAreRejected) {
    struct Case { int stores, registers, products, days; const char* why; };
    // Each case breaks one limit that Validate enforces, and each must throw invalid_argument.
    const Case kCases[] = {
        {0, 2, 200, 31, "no store"},
        {100, 1, 200, 31, "store keys have two digits"},
        {90, 10, 200, 31, "user keys have three digits"},
        {3, 2, 5, 31, "too few products"},
        {3, 2, 200, 0, "no day"},
    };
    for (const auto& c : kCases) {
        Options o;
        o.stores = c.stores; o.registers = c.registers; o.products = c.products; o.days = c.days;
        EXPECT_THROW(razir::demo::Validate(o), std::invalid_argument) << c.why;
    }
    Options many;
    many.stores = 20;
    many.registers = 4;
    EXPECT_NO_THROW(razir::demo::Validate(many));
    // Store 19, register 3 with four registers per store: 19 × 4 + 3 + 1 = 80.
    EXPECT_EQ(razir::demo::RegisterCode(many, 19, 3), "80");
    Options wide;
    wide.stores = 40;
    wide.registers = 5;
    // 19 × 5 + 4 + 1 = 100 no longer fits in two digits, so the first character becomes a letter.
    EXPECT_EQ(razir::demo::RegisterCode(wide, 19, 4), "A0");  // the 100th register
}

TEST(DemoCommand, WritesAnInstallationAndKeepsExistingData) {
    const fs::path dir = TempDir("cmd");
    const std::string razir = std::string(RAZIR_BIN_DIR) + "/razir";
    const std::string run = razir + " demo " + dir.string() + " --stores 1 --registers 1 --days 2 --products 20";
    ASSERT_EQ(std::system((run + " > /dev/null").c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / "razir.ini"));
    EXPECT_TRUE(fs::exists(dir / "out"));
    // The default start day, shown in stem form: register 01, first day.
    EXPECT_TRUE(fs::exists(dir / "datos" / "V010101F.DB")) << "2026-01-01";
    const std::string ini = Bytes(dir / "razir.ini");
    EXPECT_NE(ini.find("TipoMovVentas=2"), std::string::npos);
    EXPECT_NE(ini.find("ArchivosPorTienda=No"), std::string::npos);
    EXPECT_NE(ini.find("tickets.prn"), std::string::npos);
    // The configuration reads back through the installation loader the programs use.
    const auto inst = velmor::Installation::Load(dir.string());
    EXPECT_TRUE(inst.ConfigFound);
    EXPECT_EQ(inst.Config.CajaActual, "01");
    // The working date is the second of the two generated days.
    EXPECT_EQ(inst.Config.FechaTrabajo, text::EncodeDate(2026, 1, 2));
    EXPECT_EQ(fs::path(inst.DataFolder()), fs::path(inst.Folder) / "datos/");
    EXPECT_EQ(fs::path(inst.PortDevice("LPT2")), fs::path(inst.Folder) / "out/tickets.prn");
    // Running the same command again must fail, because the tables are already there.
    EXPECT_NE(std::system((run + " > /dev/null 2>&1").c_str()), 0) << "existing tables are not overwritten";
    EXPECT_EQ(std::system((run + " --reemplazar > /dev/null").c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / "out" / "RTiendas.pdf")) << "the sample reports";
    fs::remove_all(dir / "out");
    // --solo-datos rewrites the data but leaves the emptied out folder empty.
    EXPECT_EQ(std::system((run + " --reemplazar --solo-datos > /dev/null").c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / "datos" / "V010101F.DB"));
    EXPECT_TRUE(fs::is_empty(dir / "out")) << "--solo-datos writes no sample";
    EXPECT_NE(std::system((razir + " demo " + dir.string() + " --stores x 2> /dev/null").c_str()), 0);
    fs::remove_all(dir);
}

// broke: only the data folder's tables were looked for, so an installation keeping its data
// elsewhere had its razir.ini and its edited layouts replaced by the demo's.
TEST(DemoCommand, RefusesAnyFolderHoldingAnInstallation) {
    const std::string razir = std::string(RAZIR_BIN_DIR) + "/razir";
    struct Case { const char* file; const char* what; };
    const Case cases[] = {
        {"razir.ini", "razir.ini"},
        {"Reportes/RTiendas.QR2", "Reportes/"},
        {"formatos/Ticket40.nta", "formatos/"},
        {"CatInven.DB", "tablas"},
        {"datos/Tiendas.db", "datos/ con tablas"},
    };
    for (const Case& c : cases) {
        const fs::path dir = TempDir("ocupada");
        fs::create_directories((dir / c.file).parent_path());
        { std::ofstream(dir / c.file) << "[Datos]\nDirDatos=/otra/carpeta/\n"; }
        // The output goes beside the folder, not inside it, so the folder keeps only the planted
        // file.
        const std::string out = (dir.parent_path() / (dir.filename().string() + ".txt")).string();
        const int code = std::system((razir + " demo " + dir.string() + " --stores 1 --registers 1 --days 1 --products 20" +
                                      " --solo-datos > " + out + " 2>&1").c_str());
        const std::string said = Bytes(out);
        EXPECT_NE(code, 0) << c.file;
        EXPECT_NE(said.find(c.what), std::string::npos) << said;
        EXPECT_NE(said.find("--reemplazar"), std::string::npos) << said;
        EXPECT_EQ(Bytes(dir / c.file), "[Datos]\nDirDatos=/otra/carpeta/\n") << c.file << " untouched";
        // A refused run creates nothing, not even the out folder.
        EXPECT_FALSE(fs::exists(dir / "out")) << c.file;
        fs::remove(out);
        fs::remove_all(dir);
    }
}

}  // namespace
