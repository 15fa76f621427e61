// The reports that read the movements and the income, run on their dialogs over generated
// data: every statement that reaches SQLite on those tables (as the translator wrote it) is
// asked for its plan, which must search them through an index. A full scan there is minutes
// on a store office's years of data (a year of a 20-store chain is 2.7 million movements).
// Not here: how fast they are (bench/reports/chain_reports_bench.cpp), their figures.
#include <sqlite3.h>

#include <map>
#include <regex>
#include <set>

#include "host/razir/demo/generator.h"
#include "tests/reports/report_fixture.h"

extern "C" {
void RVenXProducto(const char*, const char*, bool);
void RVenXTienda(const char*, const char*, bool);
void RVenXCajero(const char*, const char*, bool);
void RVenXVendedor(const char*, const char*, bool);
void RIngresoXTienda(const char*, const char*, bool);
void RIngresoXCajero(const char*, const char*, bool);
void RKardex(const char*, const char*, bool);
void RMovProd(const char*, const char*, bool);
}

namespace {

// A statement as it reached SQLite, with the files its schemas were.
struct Sentencia {
    std::string sql;
    std::map<std::string, std::string> archivos;  // schema -> file
};

std::vector<Sentencia>* vistas = nullptr;

const std::regex& TablaGrande() {
    static const std::regex r(R"re(\."(MovProd|Ingresos)"(\s+AS\s+"([^"]+)")?)re", std::regex::icase);
    return r;
}

int AlEjecutar(unsigned, void*, void* p, void*) {
    auto* st = static_cast<sqlite3_stmt*>(p);
    const char* sql = sqlite3_sql(st);
    if (!vistas || !sql || !sqlite3_stmt_readonly(st) || !std::regex_search(sql, TablaGrande())) return 0;
    for (const Sentencia& s : *vistas)
        if (s.sql == sql) return 0;
    Sentencia s{sql, {}};
    sqlite3* db = sqlite3_db_handle(st);
    for (int i = 0; const char* nombre = sqlite3_db_name(db, i); ++i) {
        const char* archivo = sqlite3_db_filename(db, nombre);
        s.archivos[nombre] = archivo ? archivo : "";
    }
    vistas->push_back(std::move(s));
    return 0;
}

// Every connection the process opens reports the statements it runs.
int AlAbrir(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, AlEjecutar, nullptr);
    return SQLITE_OK;
}

// The plan's lines that read a movement or income table whole: "SCAN alias" (also through a
// whole index) or an automatic index, which SQLite builds by reading the table whole; and a
// table scanned in a loop nested inside the movements or income, read whole once for each of
// their rows (the income of a store by period compared every income with every period).
std::vector<std::string> Barridos(const Sentencia& s, std::string& plan) {
    sqlite3* db = nullptr;
    const std::string principal = s.archivos.count("main") ? s.archivos.at("main") : "";
    EXPECT_EQ(sqlite3_open_v2(principal.empty() ? ":memory:" : principal.c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    for (const auto& [esquema, archivo] : s.archivos)
        if (esquema != "main" && esquema != "temp" && !archivo.empty())
            sqlite3_exec(db, ("ATTACH '" + archivo + "' AS \"" + esquema + "\"").c_str(), nullptr, nullptr, nullptr);
    std::set<std::string> nombres;
    for (std::sregex_iterator m(s.sql.begin(), s.sql.end(), TablaGrande()), fin; m != fin; ++m)
        nombres.insert((*m)[3].matched ? (*m)[3].str() : (*m)[1].str());
    std::vector<std::string> barridos;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + s.sql).c_str(), -1, &st, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    const auto lee = [](const std::string& linea, const std::string& verbo, const std::string& n) {
        const std::string inicio = verbo + " " + n;
        return linea.rfind(inicio, 0) == 0 && (linea.size() == inicio.size() || linea[inicio.size()] == ' ');
    };
    std::set<int> dentroDeGrande;  // plan nodes whose later loops run once per big-table row
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        const int padre = sqlite3_column_int(st, 1);
        const std::string linea = reinterpret_cast<const char*>(sqlite3_column_text(st, 3));
        plan += "\n  " + linea;
        bool grande = false;
        for (const std::string& n : nombres) {
            if (lee(linea, "SCAN", n) || linea.find("AUTOMATIC") != std::string::npos) barridos.push_back(linea);
            grande = grande || lee(linea, "SCAN", n) || lee(linea, "SEARCH", n);
        }
        if (!grande && linea.rfind("SCAN ", 0) == 0 && dentroDeGrande.count(padre))
            barridos.push_back(linea + " for each row of the table");
        if (grande) dentroDeGrande.insert(padre);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return barridos;
}

class QueryPlans : public ReportTest {
protected:
    static void SetUpTestSuite() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(AlAbrir)); }
    static void TearDownTestSuite() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(AlAbrir)); }

    void SetUp() override {
        ReportTest::SetUp();
        config_.DecCantidad = 3;
        razir::demo::Options o;
        o.stores = 3;
        o.registers = 2;
        o.products = 40;
        o.days = 10;
        o.from = text::EncodeDate(2026, 3, 1);
        razir::demo::Generate(o, dir_ / "datos");
    }
};

TEST_F(QueryPlans, ReportsSearchTheMovementsAndTheIncomeThroughAnIndex) {
    constexpr const char* kFechas = "set edtFecDesde=01/03/2026\nset edtFecHasta=10/03/2026\n";
    constexpr const char* kFechasIngreso = "set edtFecIni=01/03/2026\nset edtFecFin=10/03/2026\n";
    const struct {
        const char* nombre;
        void (*entrada)(const char*, const char*, bool);
        std::string pasos;
        const char* indice;  // where one store's or cashier's rows must be sought, or ""
        // Every statement on the table seeks through `indice`, not only one of them: no total
        // or opening balance reads the other stores' rows.
        bool enCada = false;
    } casos[] = {
        {"sales by product, the chain by week", RVenXProducto, std::string(kFechas) + "click rbtnSemanal", ""},
        {"sales by product, one store", RVenXProducto, std::string(kFechas) + "pick lkcmbTiendas Tienda Centro",
         "XTIENDA", true},
        {"sales by store", RVenXTienda, kFechas, ""},
        {"sales by store, one store", RVenXTienda,
         std::string(kFechas) + "pick lkcmbTieDesde Tienda Centro\npick lkcmbTieHasta Tienda Centro", ""},
        {"sales by cashier", RVenXCajero, kFechas, ""},
        {"sales by seller", RVenXVendedor, kFechas, ""},
        {"income by store by week", RIngresoXTienda, std::string(kFechasIngreso) + "click rbtnSemanal", "XTIENDA"},
        {"income by cashier by day", RIngresoXCajero, kFechasIngreso, "XCAJERO"},
        // A product in one store, not every product of the store nor the product in every store;
        // also its opening balance (an "OR :Tienda = ''" there read every store's movements).
        {"kardex of one store", RKardex, std::string("pick lkcmbTiendas Tienda Centro\n") + kFechas, "XPRODTIENDA",
         true},
        {"movements", RMovProd, kFechas, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Sentencia> sentencias;
        vistas = &sentencias;
        auto d = Play(c.entrada, c.pasos + "\nclick btnPreview");
        vistas = nullptr;
        report::CloseAllPreviews();
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        ASSERT_FALSE(sentencias.empty()) << "the report read neither the movements nor the income";
        const std::string usaIndice = std::string("USING INDEX ") + c.indice + " ";
        std::string planes;
        for (const Sentencia& s : sentencias) {
            std::string plan;
            for (const std::string& b : Barridos(s, plan))
                ADD_FAILURE() << "reads the whole table (" << b << "):\n" << s.sql << "\nplan:" << plan;
            if (c.enCada) {
                EXPECT_NE(plan.find(usaIndice), std::string::npos) << s.sql << "\nplan:" << plan;
            }
            planes += plan;
        }
        if (*c.indice) {
            EXPECT_NE(planes.find(usaIndice), std::string::npos) << planes;
        }
    }
}

}  // namespace
