// The user's own reports: entries registered, marked for the menu up to ten, run as they are
// (previewed and printed), deleted (also while another station holds the table), and a user's
// broken, missing or malformed layout told by name while the list stays usable.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "host/razir/demo/generator.h"

#include "platform/2_db/table.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/report_fixture.h"

extern "C" void RReportesUsr() noexcept;
extern "C" void REjecutaReporteUsr(int numero) noexcept;

namespace {

using Row = db::BatchWriter::Row;

bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

// A user's layout over Tiendas: it names its own database, as the list gives it none.
const char kFormatoTiendas[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="TiendasUsr">
  <page columns="80"/>
  <datasets>
    <query name="Consulta" database="RazirWin10">
      <sql><line>SELECT Tienda, Descripcio FROM Tiendas ORDER BY Tienda</line></sql>
    </query>
  </datasets>
  <bands dataset="Consulta">
    <detail name="bndDetalle" height="5">
      <field name="fldTienda" field="Tienda" left="0" top="0" width="15"/>
      <field name="fldDescripcio" field="Descripcio" left="20" top="0" width="60"/>
    </detail>
  </bands>
</report>
)";

struct Entrada {
    std::string nombre, pantalla, menu, formato;
    bool operator==(const Entrada&) const = default;
};
void PrintTo(const Entrada& e, std::ostream* os) {
    *os << "{" << e.nombre << ", " << e.pantalla << ", " << e.menu << ", " << e.formato << "}";
}

class ReportesUsr : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        fs::create_directories(dir_ / "usuario");
        fs::create_directories(dir_ / "papel");
        Fill(tables::Tiendas(), {Row{"01", "Centro", "Juárez 1", "Puebla", ""}, Row{"02", "Norte", "Reforma 9", "Puebla", ""}});
        Escribe("Tiendas.QR2", kFormatoTiendas);
    }
    std::string Ruta(const std::string& archivo) const { return (dir_ / "usuario" / archivo).string(); }
    void Escribe(const std::string& archivo, const std::string& texto) const {
        std::ofstream(Ruta(archivo), std::ios::binary) << texto;
    }
    // RepUsr with these entries, numbered from 1.
    void Entradas(const std::vector<Entrada>& entradas) {
        std::vector<Row> filas;
        for (size_t i = 0; i < entradas.size(); ++i) {
            const auto& e = entradas[i];
            filas.push_back(Row{static_cast<int>(i + 1), e.nombre, e.pantalla, e.menu, e.formato});
        }
        fs::remove(dir_ / "datos" / "RepUsr.DB");
        Fill(tables::RepUsr(), filas);
    }
    // `total` entries over the user's layout, the first `marcadas` of them in the menu.
    void EntradasMarcadas(int total, int marcadas) {
        std::vector<Entrada> e;
        for (int i = 0; i < total; ++i)
            e.push_back({"Reporte " + std::to_string(i + 1), "T", i < marcadas ? "T" : "F", Ruta("Tiendas.QR2")});
        Entradas(e);
    }
    // What RepUsr holds, read on its own.
    std::vector<Entrada> Guardadas() const {
        db::TTable t;
        t.DatabaseName = "RazirWin10";
        t.TableName = "RepUsr";
        t.Open();
        std::vector<Entrada> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back({t.FieldByName("NOMBRE").AsString(), t.FieldByName("VERENPANTALLA").AsString(),
                           t.FieldByName("VERENMENU").AsString(), t.FieldByName("FORMATO").AsString()});
        return out;
    }
    int EnMenu() const {
        int n = 0;
        for (const auto& e : Guardadas()) n += e.menu == "T";
        return n;
    }
    std::unique_ptr<vcl::ScriptDriver> Juega(const std::string& script) {
        auto driver = std::make_unique<vcl::ScriptDriver>(vcl::ParseScript(script));
        vcl::DriverScope scope(*driver);
        RReportesUsr();
        return driver;
    }
};

// A new entry left with chkPantalla untouched is stored with VERENPANTALLA "F", while the ticked
// menu box stores "T". Its layout is still previewed by btnPreview and printed by btnImprimir.
// Both store descriptions must appear in the one preview.
TEST_F(ReportesUsr, AnEntryRegisteredIsStoredPreviewedAndPrintedAsItsLayoutSays) {
    Entradas({});
    const fs::path antes = fs::current_path();
    // Printing writes Tiendas.pdf into the working directory, so the run happens inside papel,
    // where the check at the end looks for it.
    fs::current_path(dir_ / "papel");
    auto d = Juega("click tbtnAgregar\nset edtNomRep=Mis tiendas\nset edtRuta=" + Ruta("Tiendas.QR2") +
                   "\nset chkMenu=sí\nclick btnAceptar\nclick btnPreview\nclick btnImprimir\nclick btnCerrar");
    // The old directory is restored before any assertion, so a failing ASSERT cannot leave later
    // tests running inside papel.
    fs::current_path(antes);
    // gtest evaluates the streamed message only when the expectation fails, so Failures()[0] is
    // read only when at least one failure exists.
    EXPECT_TRUE(d->Failures().empty()) << d->Failures()[0];
    EXPECT_TRUE(d->Messages().empty());
    EXPECT_EQ(Guardadas(), (std::vector<Entrada>{{"Mis tiendas", "F", "T", Ruta("Tiendas.QR2")}}));
    ASSERT_EQ(Previews().size(), 1u);
    for (const char* tienda : {"Centro", "Norte"}) EXPECT_TRUE(Has(Previews()[0], tienda)) << Previews()[0];
    std::ifstream impreso(dir_ / "papel" / "Tiendas.pdf", std::ios::binary);
    // "%PDF" is the fixed header every PDF file starts with; reading four bytes is enough to tell
    // a real PDF from nothing or some other output.
    std::string cabeza(4, '\0');
    impreso.read(cabeza.data(), 4);
    EXPECT_EQ(cabeza, "%PDF") << "printed at once, without a set-up, to the file printer";
}

// At most ten entries in the menu: the box is disabled for an eleventh, so playing it fails.
TEST_F(ReportesUsr, TheMenuHoldsAtMostTenEntries) {
    // permitido says whether the script plays without a failure; enMenu is the menu count stored
    // afterwards. For example, {12, 10, pick #11, ...} picks the twelfth entry, which is outside
    // the ten marked ones. Its disabled box makes "set chkMenu=sí" fail, and the count stays 10.
    struct Case { int total, marcadas; const char* script; bool permitido; int enMenu; const char* why; };
    const Case kCases[] = {
        {9, 9, "click tbtnAgregar\nset edtNomRep=Nuevo\nset edtRuta=/x.QR2\nset chkMenu=sí\nclick btnAceptar", true, 10,
         "fewer than ten records: the box is enabled"},
        {10, 10, "click tbtnAgregar\nset edtNomRep=Nuevo\nset edtRuta=/x.QR2\nset chkMenu=sí\nclick btnAceptar", false, 10,
         "the eleventh is refused"},
        {20, 9, "click tbtnAgregar\nset edtNomRep=Nuevo\nset edtRuta=/x.QR2\nset chkMenu=sí\nclick btnAceptar", true, 10,
         "nine among twenty: the walk reaches the end"},
        {12, 10, "pick grdRepUsr #0\nclick tbtnDetalle\nset chkMenu=no\nclick btnAceptar", true, 9,
         "an entry of the ten can be taken out"},
        {12, 10, "pick grdRepUsr #11\nclick tbtnDetalle\nset chkMenu=sí\nclick btnAceptar", false, 10,
         "an entry outside the ten cannot be put in"},
        {12, 10, "pick grdRepUsr #11\npress Alt+Backspace\nset chkMenu=sí\nclick btnAceptar", false, 10,
         "the same through the shortcut"},
    };
    for (const auto& c : kCases) {
        EntradasMarcadas(c.total, c.marcadas);
        // btnCerrar is appended so every case closes the list, even when the script stopped at a
        // refused step.
        auto d = Juega(std::string(c.script) + "\nclick btnCerrar");
        EXPECT_EQ(d->Failures().empty(), c.permitido) << c.why;
        if (!c.permitido) {
            // A refused case must fail on the disabled control itself, not on some later step.
            EXPECT_TRUE(Has(d->Failures()[0], "desactivado")) << c.why << ": " << d->Failures()[0];
        }
        EXPECT_EQ(EnMenu(), c.enMenu) << c.why;
    }
    // With ten in the menu an entry is still added, outside it.
    EntradasMarcadas(10, 10);
    // Alt+Insert is the add shortcut. chkMenu is left alone, so the eleventh row, at index 10,
    // stores "F" in both flags.
    auto d = Juega("press Alt+Insert\nset edtNomRep=Once\nset edtRuta=/x.QR2\nclick btnAceptar\nclick btnCerrar");
    EXPECT_TRUE(d->Failures().empty()) << d->Failures()[0];
    ASSERT_EQ(Guardadas().size(), 11u);
    EXPECT_EQ(Guardadas()[10], (Entrada{"Once", "F", "F", "/x.QR2"}));
}

TEST_F(ReportesUsr, AModificationIsStoredAndAnIncompleteEntryKeepsTheEditorOpen) {
    Entradas({{"Tiendas", "T", "F", Ruta("Tiendas.QR2")}, {"Otro", "F", "F", "/x.QR2"}});
    // Trace: a name of only spaces counts as blank and raises the first warning. An empty path
    // then raises the second warning. Each time the editor stays open for the next set. The third
    // btnAceptar finally stores the change.
    auto d = Juega("pick grdRepUsr Otro\nclick tbtnDetalle\nset edtNomRep=   \nclick btnAceptar\n"
                   "set edtNomRep=Cambiado\nset edtRuta=\nclick btnAceptar\n"
                   "set edtRuta=/y.QR2\nset chkPantalla=sí\nclick btnAceptar\nclick btnCerrar");
    EXPECT_TRUE(d->Failures().empty()) << d->Failures()[0];
    ASSERT_EQ(d->Messages().size(), 2u) << "a blank name, then an empty path";
    for (const auto& m : d->Messages()) {
        EXPECT_EQ(m.request.text, "Es necesario proporcionar toda la información acerca del reporte");
        EXPECT_EQ(m.request.caption, "Advertencia");
    }
    // The edited entry keeps its place as the second row, and the first entry is untouched.
    EXPECT_EQ(Guardadas(), (std::vector<Entrada>{{"Tiendas", "T", "F", Ruta("Tiendas.QR2")},
                                                 {"Cambiado", "T", "F", "/y.QR2"}}));
}

// A user's layout is the user's file: whatever is wrong with it is said with its name, and
// the list stays open for the next action.
TEST_F(ReportesUsr, AMissingMalformedOrFailingLayoutIsToldByName) {
    // The layout is cut off mid-document, so it cannot be parsed at all.
    Escribe("Roto.QR2", "<report name=\"Roto\"><datasets>");
    std::string sqlMala = kFormatoTiendas;
    // "FROM Tiendas" is 12 characters. The copy stays valid XML, but its query names a table that
    // does not exist.
    sqlMala.replace(sqlMala.find("FROM Tiendas"), 12, "FROM NoHay");
    Escribe("SqlMala.QR2", sqlMala);
    // A missing file is warned with "Advertencia". A layout that exists but fails to run uses the
    // dialog's own caption instead.
    struct Case { const char* archivo; const char* boton; const char* mensaje; const char* caption; };
    const Case kCases[] = {
        {"NoExiste.QR2", "btnPreview", "No existe el archivo en la ruta especificada", "Advertencia"},
        {"NoExiste.QR2", "btnImprimir", "No existe el archivo en la ruta especificada", "Advertencia"},
        {"Roto.QR2", "btnPreview", "No se pudo ejecutar el formato del reporte", "Reportes del usuario"},
        {"SqlMala.QR2", "btnPreview", "No se pudo ejecutar el formato del reporte", "Reportes del usuario"},
        {"SqlMala.QR2", "btnImprimir", "No se pudo ejecutar el formato del reporte", "Reportes del usuario"},
    };
    const fs::path antes = fs::current_path();
    fs::current_path(dir_ / "papel");
    for (const auto& c : kCases) {
        // Each case lists a single entry, so the current row is that entry. NoExiste.QR2 is never
        // written.
        Entradas({{"Mío", "T", "F", Ruta(c.archivo)}});
        auto d = Juega(std::string("click ") + c.boton + "\nclick btnCerrar");
        const std::string donde = std::string(c.archivo) + " " + c.boton;
        EXPECT_TRUE(d->Failures().empty()) << donde;
        // The trailing btnCerrar must still find the list, so the run ends with no form left open.
        EXPECT_FALSE(d->EndedWithFormOpen()) << donde << ": the list is still there to close";
        ASSERT_EQ(d->Messages().size(), 1u) << donde;
        EXPECT_TRUE(Has(d->Messages()[0].request.text, c.mensaje)) << d->Messages()[0].request.text;
        EXPECT_TRUE(Has(d->Messages()[0].request.text, Ruta(c.archivo))) << d->Messages()[0].request.text;
        EXPECT_EQ(d->Messages()[0].request.caption, c.caption) << donde;
    }
    fs::current_path(antes);
    // No case may produce a preview or a printed file; an error must stop the run before output.
    EXPECT_TRUE(Previews().empty());
    EXPECT_FALSE(fs::exists(dir_ / "papel" / "Tiendas.pdf"));
    // An empty list: the empty path is no file.
    Entradas({});
    // With no rows, the current entry's path is empty, and it is reported like a missing file.
    auto d = Juega("click btnPreview\nclick btnCerrar");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_TRUE(Has(d->Messages()[0].request.text, "No existe el archivo en la ruta especificada"));
}

// Another station writing RepUsr, from the moment the user confirms the deletion.
class ConBloqueo : public vcl::ScriptDriver {
public:
    // archivo_ is RepUsr's SQLite file; ms_ is how long the other connection keeps it locked.
    ConBloqueo(std::vector<vcl::Step> steps, std::string archivo, int ms)
        : vcl::ScriptDriver(std::move(steps)), archivo_(std::move(archivo)), ms_(ms) {}
    ~ConBloqueo() override {
        // Joining here lets the commit and close finish before the driver goes away, so the next
        // read of RepUsr sees the table free.
        if (otro_.joinable()) otro_.join();
    }
    vcl::TModalResult Message(const vcl::MessageRequest& request) override {
        // Only the first message mentioning "borrar", the delete question, takes the lock.
        // joinable() stays true afterwards, so a second question would not lock again.
        if (Has(request.text, "borrar") && !otro_.joinable()) {
            sqlite3* db = nullptr;
            sqlite3_open(archivo_.c_str(), &db);
            sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
            // The thread copies the handle and the delay, and touches no member. After the delay
            // it commits the empty exclusive transaction, releasing the lock.
            otro_ = std::thread([db, ms = ms_] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            });
        }
        // The scripted answer is returned only after the lock is in place, so the accepted
        // deletion starts while the table is held.
        return vcl::ScriptDriver::Message(request);
    }

private:
    std::string archivo_;
    int ms_;
    std::thread otro_;
};

TEST_F(ReportesUsr, DeletionAsksRetriesWhileTheTableIsHeldAndCancelKeepsTheEntry) {
    // quedan is the number of rows left afterwards; preguntas is the number of messages shown,
    // here just the confirmation.
    struct Case { const char* script; int quedan; size_t preguntas; const char* why; };
    const Case kCases[] = {
        {"pick grdRepUsr Segundo\nclick btnBorrar\nanswer Aceptar", 1, 1, "deleted"},
        {"pick grdRepUsr Segundo\npress Alt+Delete\nanswer Cancelar", 2, 1, "cancelled: kept"},
    };
    for (const auto& c : kCases) {
        Entradas({{"Primero", "T", "F", "/a.QR2"}, {"Segundo", "T", "F", "/b.QR2"}});
        auto d = Juega(std::string(c.script) + "\nclick btnCerrar");
        EXPECT_TRUE(d->Failures().empty()) << c.why;
        EXPECT_EQ(d->Messages().size(), c.preguntas) << c.why;
        EXPECT_EQ(d->Messages()[0].request.text, "¿Esta seguro que desea borrar el registro actual?");
        EXPECT_EQ(d->Messages()[0].request.caption, "Reportes del usuario");
        EXPECT_EQ(Guardadas().size(), static_cast<size_t>(c.quedan)) << c.why;
        // Segundo is always the picked row, so Primero remains first whether the deletion happened
        // or was cancelled.
        EXPECT_EQ(Guardadas()[0].nombre, "Primero") << c.why;
    }

    // The table held for a moment by another station: the deletion goes through on a retry.
    Entradas({{"Primero", "T", "F", "/a.QR2"}, {"Segundo", "T", "F", "/b.QR2"}});
    {
        // The table is held for 400 ms. The single expected message shows that the deletion waited
        // and retried without reporting an error.
        ConBloqueo d(vcl::ParseScript("pick grdRepUsr Segundo\nclick btnBorrar\nanswer Aceptar\nclick btnCerrar"),
                     (dir_ / "datos" / "RepUsr.DB").string(), 400);
        vcl::DriverScope scope(d);
        RReportesUsr();
        EXPECT_TRUE(d.Failures().empty());
        EXPECT_EQ(d.Messages().size(), 1u) << "only the question: no error once a retry succeeds";
    }
    EXPECT_EQ(Guardadas(), (std::vector<Entrada>{{"Primero", "T", "F", "/a.QR2"}}));

    // Nothing to delete: no question.
    Entradas({});
    // An empty table gives no row to delete, so btnBorrar asks nothing.
    auto d = Juega("click btnBorrar\nclick btnCerrar");
    EXPECT_TRUE(d->Messages().empty());
}

// The host's menu runs an entry by its number: on screen or straight to the printer.
TEST_F(ReportesUsr, TheHostRunsAnEntryByNumberOnScreenOrOnPaper) {
    // Entry 1 runs on screen. Entry 2 has VERENPANTALLA "F", so it goes straight to the printer.
    // Entry 3 points at a layout that was never written.
    Entradas({{"En pantalla", "T", "T", Ruta("Tiendas.QR2")}, {"En papel", "F", "T", Ruta("Tiendas.QR2")},
              {"Perdido", "T", "T", Ruta("Movido.QR2")}});
    const fs::path antes = fs::current_path();
    fs::current_path(dir_ / "papel");
    // The driver outlives the scope so its messages can be read after the runs.
    vcl::ScriptDriver d;
    {
        // On the PostgreSQL run, the data folder is copied over before the entry points read it.
        ToDriver();
        vcl::DriverScope scope(d);
        REjecutaReporteUsr(1);
        report::CloseAllPreviews();
        EXPECT_FALSE(fs::exists(dir_ / "papel" / "Tiendas.pdf"));
        REjecutaReporteUsr(2);
        REjecutaReporteUsr(3);
        REjecutaReporteUsr(9);
    }
    fs::current_path(antes);
    ASSERT_EQ(Previews().size(), 1u);
    EXPECT_TRUE(Has(Previews()[0], "Norte"));
    EXPECT_TRUE(fs::exists(dir_ / "papel" / "Tiendas.pdf"));
    ASSERT_EQ(d.Messages().size(), 2u);
    EXPECT_TRUE(Has(d.Messages()[0].request.text, Ruta("Movido.QR2")));
    EXPECT_EQ(d.Messages()[1].request.text, "No existe el reporte del usuario número 9");
}

// The example layout shipped for the user's reports, over a generated chain: each store's
// notes, sales, discounts and taxes as the income file sums them on its own.
TEST_F(ReportesUsr, TheShippedExampleAddsUpTheIncomeFileStoreByStore) {
    // A small chain keeps the run short while still giving three stores to group by.
    razir::demo::Options o;
    o.stores = 3;
    o.registers = 2;
    o.products = 40;
    o.days = 5;
    razir::demo::Generate(o, dir_ / "datos");
    // The fixture copies the shipped layouts into Reportes/ during SetUp.
    Entradas({{"Ventas por tienda", "T", "T", (dir_ / "Reportes" / "UsrVentasTienda.QR2").string()}});
    vcl::ScriptDriver d;
    {
        ToDriver();
        vcl::DriverScope scope(d);
        REjecutaReporteUsr(1);
    }
    // The streamed text is evaluated only if the assertion fails, so Messages()[0] then exists.
    ASSERT_TRUE(d.Messages().empty()) << d.Messages()[0].request.text;
    ASSERT_EQ(Previews().size(), 1u);

    using Cifras = std::vector<long long>;  // notes, then cents of sales, discounts, taxes
    auto centavos = [](std::string s) {
        s.erase(std::remove(s.begin(), s.end(), ','), s.end());
        return static_cast<long long>(std::llround(std::stod(s) * 100));
    };
    std::map<std::string, Cifras> impreso;
    // The key is two digits for a store row, or empty for the chain's total row. The four numbers
    // follow it; any line that does not match is skipped.
    const std::regex fila(R"(^(\d\d|) +\S.*? +([\d,]+) +\$ ?([\d,.]+) +\$ ?([\d,.]+) +\$ ?([\d,.]+)$)");
    std::istringstream texto(Previews()[0]);
    for (std::string linea; std::getline(texto, linea);) {
        std::smatch m;
        if (!std::regex_match(linea, m, fila)) continue;
        impreso[m[1]] = {centavos(m[2]) / 100, centavos(m[3]), centavos(m[4]), centavos(m[5])};
    }

    std::map<std::string, Cifras> calculado;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir_ / "datos" / "Ingresos.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Doc_Zod IS NULL is needed because NULL <> 'S' is not true, so rows without that value would
    // otherwise be dropped.
    const char* cifras = "COUNT(*), ROUND(SUM(Ventas) * 100), ROUND(SUM(Descuentos) * 100), ROUND(SUM(Impuestos) * 100) "
                         "FROM Ingresos WHERE Doc_Zod IS NULL OR Doc_Zod <> 'S'";
    // Each store gets its own group, and UNION ALL adds one row keyed '' for the whole chain,
    // matching the empty key read from the preview.
    const std::string sql = std::string("SELECT Tienda, ") + cifras + " GROUP BY Tienda UNION ALL SELECT '', " + cifras;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(st) == SQLITE_ROW)
        calculado[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = {
            sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2), sqlite3_column_int64(st, 3), sqlite3_column_int64(st, 4)};
    sqlite3_finalize(st);
    sqlite3_close(db);
    // Three store keys plus the '' chain row.
    ASSERT_EQ(calculado.size(), 4u) << "three stores and the chain";
    // The maps compare key by key, including all four figures of each row.
    EXPECT_EQ(impreso, calculado) << Previews()[0];
}

// RepUsr missing: the list cannot open. This used to reach the host as an exception.
TEST_F(ReportesUsr, ATableThatCannotOpenIsAMessageNotAnException) {
    // SetUp fills only Tiendas, so RepUsr does not exist here and the list cannot open.
    auto d = Juega("click btnCerrar");
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].request.caption, "Reportes del usuario");
    EXPECT_TRUE(Has(d->Messages()[0].request.text, "RepUsr")) << d->Messages()[0].request.text;
}

}  // namespace
