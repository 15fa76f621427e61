// The base report dialog through a small report of its own: a dialog that wires no event and
// only declares its range, masks, store heading and 40-column variant, over a small layout;
// and the entry point's direct mode and exception variants.
#include "reports/framework/dialog.h"

#include <fstream>
#include <regex>

#include "host/velmor/help.h"
#include "platform/4_adapters/db/list_source.h"
#include "platform/2_vcl/edits.h"
#include "reports/framework/entry.h"
#include "platform/6_schema/tables.h"
#include "tests/reports/report_fixture.h"

namespace {

using Row = db::BatchWriter::Row;

// HasWords accepts the two texts separated by one or more spaces, because the preview pads its
// fields. a and b are used as regex patterns as they stand.
bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
bool HasWords(const std::string& text, const std::string& a, const std::string& b) {
    return std::regex_search(text, std::regex(a + " +" + b));
}

// The test report's layout; the 40-column one says so in its title. Query1 names no database.
std::string Layout(const char* titulo) {
    // Both layout files come from this text and differ only in the title, which is how a test
    // tells which one was printed. Cantidad and Importe are fixed at 2.5 and 1234.5, so the masks'
    // output can be checked exactly.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="RPrueba">
  <datasets>
    <query name="Query1">
      <sql>
        <line>SELECT Tienda, Descripcio, 2.5 AS Cantidad, 1234.5 AS Importe FROM Tiendas</line>
        <line>WHERE Tienda BETWEEN :TiendaIni AND :TiendaFin</line>
      </sql>
      <param name="TiendaIni" type="string"/>
      <param name="TiendaFin" type="string"/>
    </query>
  </datasets>
  <bands dataset="Query1">
    <pageheader name="bndEncabezado" height="30">
      <label name="lblNomEmpresa" left="0" top="0" width="100"/>
      <label name="lblTitulo" left="110" top="0" width="80" caption=")") + titulo + R"("/>
      <label name="lblNomTienda" left="0" top="5" width="60"/>
      <label name="lblDirTienda" left="70" top="5" width="60"/>
      <label name="lblTitReporte" left="0" top="10" width="100"/>
      <label name="lblFecha" left="110" top="10" width="80"/>
      <label name="lblEDesde" left="0" top="15" width="20" caption="Desde:"/>
      <label name="lblDesde" left="22" top="15" width="20"/>
      <label name="lblEHasta" left="50" top="15" width="20" caption="Hasta:"/>
      <label name="lblHasta" left="72" top="15" width="20"/>
    </pageheader>
    <detail name="bndDetalle" height="5">
      <field name="fldTienda" field="Tienda" left="0" top="0" width="15"/>
      <field name="fldDescripcio" field="Descripcio" left="20" top="0" width="50"/>
      <field name="fldCantidad" field="Cantidad" left="80" top="0" width="25" align="right"/>
      <field name="fldImporte" field="Importe" left="110" top="0" width="50" align="right"/>
    </detail>
  </bands>
</report>
)";
}

// What the hooks saw, for the checks.
struct Visto {
    std::string parametroIni, alias, titulo;
    // pagina starts true and opcion starts at -1, so the 40-column case that expects false, and
    // the expected option of 1, both show that AlImprimirTrabajo ran.
    bool pagina = true;
    int opcion = -1;
    int salidasA = 0, salidasB = 0, activaciones = 0;
};

// A report dialog as a new report would write it: controls, declarations and hooks, no
// event wiring.
class TfrmPrueba : public reportes::TfrmReporte {
public:
    // The 300 passed to the base reappears as the help topic 300.htm in the help tests. The tables
    // get their alias and name here but are opened only in OnCreate.
    explicit TfrmPrueba(vcl::TComponent* owner) : TfrmReporte(owner, "TfrmPrueba", "Prueba", 300), fuente_(tiendas) {
        for (auto [t, name] : {std::pair{&tiendas, "Tiendas"}, {&cajas, "Cajas"}}) {
            t->DatabaseName = "RazirWin10";
            t->TableName = name;
        }
        edtA = vcl::NewControl<vcl::TEdit>(this, "edtA");
        edtA->SetTabStop(true);
        // Counting exits shows that the dialog's own OnExit still runs while the base tracks the
        // last control left.
        edtA->OnExit = [](vcl::TObject*) { ++visto.salidasA; };
        // fuente_ wraps tiendas, which is declared earlier and therefore constructed first.
        lkcmbB = NuevoLookup(this, "lkcmbB", &fuente_, "Tienda", "Tienda", "&B", 10, 40, 100);
        lkcmbB->OnExit = [](vcl::TObject*) { ++visto.salidasB; };
        edtTitReporte = vcl::NewControl<vcl::TEdit>(this, "edtTitReporte");
        edtTitReporte->SetTabStop(true);
        // This text is expected in lblTitReporte before AlCargarReporte runs.
        edtTitReporte->SetText("Mi título");
        ColocaBotones(100);
        // The preview shows Desde 01 and Hasta 02, and TiendaIni reaches the hook as 01, so the
        // range defaults span the first and the last store.
        RangoPrincipal(tiendas, "Tienda", "TiendaIni", "TiendaFin", "Todas");
        VarianteCuarenta(cajas, "RPrueba40.QR2");
        // With DecCantidad at 2, the quantity mask turns 2.5 into " 2.50" and the money mask turns
        // 1234.5 into "$1,234.50".
        camposCantidad = {"fldCantidad"};
        camposDinero = {"fldImporte"};
        encabezadoTienda = true;
        OnCreate = [this](vcl::TObject*) {
            tiendas.Open();
            cajas.Open();
        };
        OnActivate = [](vcl::TObject*) { ++visto.activaciones; };
        // The throw comes after the whole dialog is built, so the entry points' exception handling
        // is exercised with a fully formed object.
        if (falla) throw std::runtime_error("falla al construir");
    }
    bool ModoDirecto(const std::string& p1, const std::string&) override {
        // Returning false sends the entry point on to show the dialog, which the direct-mode test
        // detects through OnActivate.
        if (!leeDirecto) return false;
        strTienda = p1;
        rppdlg->Printer.filePath = pdfDirecto;
        ImprimeDirecto();
        return true;
    }
    using TfrmReporte::temaFijoRazir;
    using TfrmReporte::temaFijoTolmaa;
    using TfrmReporte::ayuda;
    using TfrmReporte::ayudaDevuelveFoco;

    vcl::TEdit* edtA;
    vcl::TDBLookupComboBox* lkcmbB;
    vcl::TEdit* edtTitReporte;
    db::TTable tiendas, cajas;

    // The hooks are captureless lambdas and the entry points build the dialog themselves, so the
    // results are kept in statics, which SetUp resets.
    static inline Visto visto;
    static inline bool falla = false, leeDirecto = false;
    static inline std::string pdfDirecto;

protected:
    std::string ArchivoReporte() override { return "RPrueba.QR2"; }
    void AlPedirParametros(report::Dataset&, report::Params& params) override {
        if (auto* p = params.FindParam("TiendaIni")) visto.parametroIni = report::ToText(p->value);
    }
    void AlAbrirDataset(report::Dataset& ds) override { visto.alias = ds.DatabaseName; }
    void AlCargarReporte(report::Report& r) override {
        auto* l = r.Find<report::Label>("lblTitReporte");
        visto.titulo = l ? l->Caption() : "";
        r.SetCaption("lblFecha", "FECHA DEL REPORTE");  // the hook has the last word
    }
    void AlImprimirTrabajo(report::PrintJob& job) override {
        visto.pagina = job.PageMode();
        visto.opcion = job.Options[0];
    }

private:
    db::TDataSetListSource fuente_;
};

// Mensaje is the default, so EntradaPrueba<> is the plain entry; each instantiation is an ordinary
// function, which lets the exception cases keep them as plain function pointers.
template <reportes::Excepcion Como = reportes::Excepcion::Mensaje>
void EntradaPrueba(const char* p1, const char* p2, bool p3) {
    reportes::EjecutaDialogo<TfrmPrueba, Como>(p1, p2, p3);
}

class DialogBase : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        TfrmPrueba::visto = {};
        TfrmPrueba::falla = TfrmPrueba::leeDirecto = false;
        // The direct-mode PDF goes inside the test folder, so its existence shows whether the
        // direct print ran.
        TfrmPrueba::pdfDirecto = (dir_ / "directo.pdf").string();
        std::ofstream(dir_ / "Reportes" / "RPrueba.QR2") << Layout("Reporte de prueba");
        std::ofstream(dir_ / "Reportes" / "RPrueba40.QR2") << Layout("Reporte de 40");
        Fill(tables::Tiendas(), {Row{"01", "Centro", "Madero 12", "México", ""},
                                 Row{"02", "Norte", "Av. Norte 4", "Monterrey", ""}});
        Fill(tables::Cajas(), {Row{"01", "01", "Caja ancha", "Nota80.nta", 0, "002", 0, 0, 0}});
        // Two decimals for quantities give the " 2.50" that the first test expects.
        config_.DecCantidad = 2;
    }
    // Runs the script on a dialog kept for the checks.
    TfrmPrueba& Run(const std::string& script) {
        dialog_.reset(vcl::Create<TfrmPrueba>(nullptr));
        driver_ = std::make_unique<vcl::ScriptDriver>(vcl::ParseScript(script));
        vcl::DriverScope scope(*driver_);
        // The store's name and address are set before ShowModal, so the store heading has them
        // when Preview is clicked.
        dialog_->strNomTienda = "Centro";
        dialog_->strDirTienda = "Madero 12";
        dialog_->ShowModal();
        return *dialog_;
    }
    void TearDown() override {
        dialog_.reset();
        ReportTest::TearDown();
    }
    vcl::FreePtr<TfrmPrueba> dialog_;
    std::unique_ptr<vcl::ScriptDriver> driver_;
};

TEST_F(DialogBase, TheCommonPartOfEachEventRunsBeforeTheReportsOwnHook) {
    Run("click btnPreview");
    // On failure, the first recorded message is shown, since it usually explains why no preview
    // appeared.
    ASSERT_EQ(Previews().size(), 1u) << (driver_->Messages().empty() ? "" : driver_->Messages()[0].request.text);
    const std::string& t = Previews()[0];
    const Visto& v = TfrmPrueba::visto;
    EXPECT_EQ(v.parametroIni, "01") << "the range default is in the parameters before the hook";
    EXPECT_EQ(v.alias, "RazirWin10") << "the alias is set before the hook";
    EXPECT_EQ(v.titulo, "Mi título") << "the title edit reached the heading before the hook";
    EXPECT_TRUE(Has(t, "Comercial de Prueba"));
    EXPECT_TRUE(HasWords(t, "Centro", "Madero 12")) << t;
    EXPECT_TRUE(HasWords(t, "Desde:", "01")) << t;
    EXPECT_TRUE(HasWords(t, "Hasta:", "02")) << t;
    EXPECT_TRUE(Has(t, "FECHA DEL REPORTE"));
    EXPECT_TRUE(Has(t, " 2.50")) << "the quantity mask of two decimals\n" << t;
    EXPECT_TRUE(Has(t, "$1,234.50")) << "the money mask, as the default settings write money\n" << t;
    EXPECT_TRUE(v.pagina);
    EXPECT_EQ(v.opcion, 1);
}

TEST_F(DialogBase, ARegisterOnA40ColumnRollPrintsThe40ColumnLayoutAsOneContinuousPage) {
    struct Case { int lectOp; const char* titulo; bool pagina; };
    // With 0 after the layout file, the normal layout prints in page mode; with 1, the 40-column
    // layout prints as one continuous page.
    const Case kCases[] = {{0, "Reporte de prueba", true}, {1, "Reporte de 40", false}};
    for (const auto& c : kCases) {
        // The Cajas file is removed first, so each case runs with its single register only.
        fs::remove(dir_ / "datos" / "Cajas.DB");
        Fill(tables::Cajas(), {Row{"01", "01", "Caja", "Ticket40.nta", c.lectOp, "001", 0, 0, 0}});
        // The captured texts are cleared, so the single-preview assertion counts only this case.
        sink_->texts.clear();
        Run("click btnPreview");
        ASSERT_EQ(Previews().size(), 1u) << c.lectOp;
        EXPECT_TRUE(Has(Previews()[0], c.titulo)) << c.lectOp;
        EXPECT_EQ(TfrmPrueba::visto.pagina, c.pagina) << c.lectOp;
        report::CloseAllPreviews();
    }
}

TEST_F(DialogBase, TheLastControlLeftIsTrackedAndHelpGivesItTheFocusBack) {
    // Help is clicked after edtTitReporte is left, so the focus returns to that edit. The help
    // address uses the dialog's own topic, 300.
    auto& d = Run("focus edtA\nfocus lkcmbB\nfocus edtTitReporte\nclick btnAyuda");
    EXPECT_EQ(TfrmPrueba::visto.salidasA, 1) << "the dialog's own Exit still runs";
    EXPECT_EQ(d.ctlUltimo, d.edtTitReporte);
    EXPECT_EQ(d.ActiveControl(), d.edtTitReporte);
    EXPECT_EQ(velmor::LastHelpAddress(), (dir_ / "Razir.chm::/300.htm").string());
}

TEST_F(DialogBase, ALookupsCloseUpRunsItsExitWithoutWiring) {
    // Picking in lkcmbB closes its list. That runs lkcmbB's OnExit once and records lkcmbB as the
    // last control, though the test wires nothing for it.
    auto& d = Run("focus edtA\npick lkcmbB 02");
    EXPECT_EQ(TfrmPrueba::visto.salidasB, 1);
    EXPECT_EQ(d.ctlUltimo, d.lkcmbB);
}

TEST_F(DialogBase, HelpVariantsOpenTheirTopicAndLeaveTheFocusWhereTheySay) {
    struct Case {
        bool acceso, fijo, devuelve;
        const char* direccion;
        const char* foco;  // after help, the last control left was lkcmbB
    };
    // AccesoTotal picks between the two help files. Fixed topics replace 300 with 55 or 555. Focus
    // returns to lkcmbB, the control left last, only when no fixed topic is set and
    // ayudaDevuelveFoco is true.
    const Case kCases[] = {
        {true, true, true, "Razir.chm::/55.htm", "edtA"},
        {false, true, true, "Tolmaa.chm::/555.htm", "edtA"},
        {false, false, true, "Tolmaa.chm::/300.htm", "lkcmbB"},
        {true, false, false, "Razir.chm::/300.htm", "edtA"},
    };
    for (const auto& c : kCases) {
        config_.AccesoTotal = c.acceso;
        // A new dialog for each case, so its help settings are in place before ShowModal plays the
        // script.
        dialog_.reset(vcl::Create<TfrmPrueba>(nullptr));
        dialog_->ayuda = reportes::AyudaSegunAcceso::PorAcceso;
        if (c.fijo) {
            dialog_->temaFijoRazir = 55;
            dialog_->temaFijoTolmaa = 555;
        }
        dialog_->ayudaDevuelveFoco = c.devuelve;
        driver_ = std::make_unique<vcl::ScriptDriver>(vcl::ParseScript("focus lkcmbB\nfocus edtA\npress F1"));
        vcl::DriverScope scope(*driver_);
        dialog_->ShowModal();
        EXPECT_EQ(velmor::LastHelpAddress(), (dir_ / c.direccion).string()) << c.direccion;
        EXPECT_EQ(dialog_->ActiveControl(), dialog_->FindComponent(c.foco)) << c.direccion;
    }
}

TEST_F(DialogBase, WithoutKeyPreviewEscapeDoesNotCloseTheDialog) {
    struct Case { bool preview; bool open; };
    // With KeyPreview on, Escape closes the dialog; with it off, the form is still open when the
    // script ends.
    for (const auto& c : {Case{true, false}, Case{false, true}}) {
        dialog_.reset(vcl::Create<TfrmPrueba>(nullptr));
        dialog_->SetKeyPreview(c.preview);
        driver_ = std::make_unique<vcl::ScriptDriver>(vcl::ParseScript("focus edtA\npress Escape"));
        vcl::DriverScope scope(*driver_);
        dialog_->ShowModal();
        EXPECT_EQ(driver_->EndedWithFormOpen(), c.open) << c.preview;
    }
}

TEST_F(DialogBase, DirectModePrintsWithoutShowingTheDialogOnlyWhenTheReportReadsIt) {
    struct Case { bool lee; bool impreso; int mostrado; };
    // When the report reads direct mode, the PDF is written and OnActivate never runs. When it
    // does not, the dialog is shown once, and the script cancels it. Neither path records a
    // message.
    for (const auto& c : {Case{true, true, 0}, Case{false, false, 1}}) {
        TfrmPrueba::visto = {};
        TfrmPrueba::leeDirecto = c.lee;
        // The old PDF is removed, so exists reflects this case alone.
        fs::remove(TfrmPrueba::pdfDirecto);
        vcl::ScriptDriver driver(vcl::ParseScript("click btnCancelar"));
        {
            vcl::DriverScope scope(driver);
            EntradaPrueba<>("02", "05/10/2000", true);
        }
        EXPECT_EQ(fs::exists(TfrmPrueba::pdfDirecto), c.impreso) << c.lee;
        EXPECT_EQ(TfrmPrueba::visto.activaciones, c.mostrado) << c.lee;
        EXPECT_TRUE(driver.Messages().empty()) << c.lee;
    }
}

TEST_F(DialogBase, AnExceptionBecomesTheMessageTheEntryPointChose) {
    using reportes::Excepcion;
    // From here on, every construction of TfrmPrueba throws.
    TfrmPrueba::falla = true;
    struct Case { void (*entry)(const char*, const char*, bool); bool directo; std::size_t mensajes; const char* why; };
    const Case kCases[] = {
        {EntradaPrueba<Excepcion::Mensaje>, false, 1, "the fixed message"},
        {EntradaPrueba<Excepcion::Mensaje>, true, 1, "the fixed message in direct mode too"},
        {EntradaPrueba<Excepcion::SinMensaje>, false, 0, "the cash cut says nothing"},
        {EntradaPrueba<Excepcion::MensajeSoloDialogo>, false, 1, "dialog mode: the message"},
        {EntradaPrueba<Excepcion::MensajeSoloDialogo>, true, 0, "direct mode: nothing"},
    };
    for (const auto& c : kCases) {
        vcl::ScriptDriver driver(vcl::ParseScript(""));
        {
            vcl::DriverScope scope(driver);
            // Each entry catches the throw. Whether the fixed message appears depends on the
            // Excepcion value and, for MensajeSoloDialogo, on direct mode.
            EXPECT_NO_THROW(c.entry("01", "Centro", c.directo)) << c.why;
        }
        ASSERT_EQ(driver.Messages().size(), c.mensajes) << c.why;
        if (c.mensajes) {
            EXPECT_EQ(driver.Messages()[0].request.text,
                      "No es posible mostrar díalogo,\nbaje una o más de su aplicaciones que no esten en uso.");
        }
    }
    // The entry without arguments let the exception reach the host, which it takes down:
    // now its own reason is shown under the entry's caption.
    vcl::ScriptDriver driver(vcl::ParseScript(""));
    {
        vcl::DriverScope scope(driver);
        // This entry shows the exception's own text under the caption it was given.
        EXPECT_NO_THROW(reportes::EjecutaSinArgumentos<TfrmPrueba>("Reportes del usuario"));
    }
    ASSERT_EQ(driver.Messages().size(), 1u);
    EXPECT_EQ(driver.Messages()[0].request.text, "falla al construir");
    EXPECT_EQ(driver.Messages()[0].request.caption, "Reportes del usuario");
}

}  // namespace
