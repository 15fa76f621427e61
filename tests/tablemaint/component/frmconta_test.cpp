// The file-control dialog played through the script driver on a real data folder.
#include "tablemaint/component/frmconta.h"

#include "platform/2_vcl/script.h"
#include "tablemaint/component/controlarch.h"
#include "tablemaint/engine/salvage.h"
#include "tests/tablemaint/component/component_fixture.h"

namespace tablemaint::testing {
namespace {

// Each test gets a fresh DataFolder, an engine that reads the folder's dictionary files, and the
// dialog built over that engine. The members are destroyed in reverse order, so the dialog goes
// before the engine it points at.
class Dialog : public ::testing::Test {
protected:
    // The paths are copied into the engine's fixed char buffers before Inicializa runs, so that
    // Inicializa reads them. The dialog then gets its own copies of the same three paths.
    void SetUp() override {
        // EnginePtr holds the created engine with DestruyeVlmCtlArch as its deleter. engine_ keeps
        // that owner alive for the whole test.
        engine_ = std::make_unique<EnginePtr>(CreaVlmCtlArch(), DestruyeVlmCtlArch);
        VlmCtlArch& e = **engine_;
        std::strcpy(e.szRutaBD, f_.dir.path.c_str());
        std::strcpy(e.szRutaTablas, f_.tablas.c_str());
        std::strcpy(e.szRutaCampos, f_.campos.c_str());
        std::strcpy(e.szIndiceDetalle, "NumeroT");
        std::strcpy(e.szCamposMaestro, "Numero");
        e.Inicializa();
        // The dialog gets the raw engine pointer and does not own it. engine_ is declared before
        // dlg_, so the engine outlives the dialog.
        dlg_.reset(vcl::Create<TVlmContArch>(nullptr, &e));
        std::strcpy(dlg_->szRutaTablas, f_.tablas.c_str());
        std::strcpy(dlg_->szRutaCampos, f_.campos.c_str());
        std::strcpy(dlg_->szRutaBD, f_.dir.path.c_str());
        // This handler answers only for the table named "V". It adds one physical file name and
        // one display text, kept in step by position, and any other table gets no entries.
        dlg_->OnDameNombre = [](const std::string& table, vcl::TStrings& fisicos, vcl::TStrings& mostrar) {
            if (table != "V") return;
            fisicos.Add("V012905H.DB");
            mostrar.Add("Notas del 29/05/2002");
        };
    }
    // The dialog is freed here, before scope_, driver_, engine_ and the data folder are destroyed.
    void TearDown() override { dlg_.reset(); }

    // Plays steps written as the script's text form.
    void Play(const std::string& script) {
        // Steps go onto the one driver that the whole test shares. The ASSERT only returns from
        // Play, so the test goes on after a failure and shows the first one.
        for (auto& step : vcl::ParseScript(script)) driver_.Add(step);
        driver_.PlayOn(*dlg_);
        ASSERT_TRUE(driver_.Failures().empty()) << driver_.Failures().front();
    }
    std::string Status() const { return dlg_->stbMsg->SimpleText(); }
    // Row 0 of the grid holds the column titles, so a file's details start at row 1.
    std::string Cell(int col, int row) const { return dlg_->sgInfo->Cells(col, row); }
    // Returns an empty string when no node is selected, so comparisons do not need a null check.
    std::string Selected() const { return dlg_->LBArch->Selected() ? dlg_->LBArch->Selected()->Text() : ""; }
    // After focusing the tree, the tests expect the first top-level node to be selected.
    void Show() {
        dlg_->Show();
        Play("focus LBArch");
    }

    DataFolder f_;
    std::unique_ptr<EnginePtr> engine_;
    vcl::ScriptDriver driver_;
    // DriverScope takes driver_ by reference. It is declared after driver_, so the driver exists
    // when the scope is built and outlives it.
    vcl::DriverScope scope_{driver_};
    vcl::FreePtr<TVlmContArch> dlg_;
};

// The tree's top level, the details grid and the toolbar are checked for three kinds of node in
// turn: a table, then its indexes, then a group whose file nodes come from the OnDameNombre
// handler.
TEST_F(Dialog, TreeFromTheDictionaryAndFileRows) {
    Show();
    std::vector<std::string> top;
    // Only siblings of the first node are visited, so index and file children are left out of the
    // list.
    for (auto* n = dlg_->LBArch->Items().GetFirstNode(); n; n = n->GetNextSibling()) top.push_back(n->Text());
    EXPECT_EQ(top, (std::vector<std::string>{"Ventas", "Tiendas", "Notas por día"}))
        << "no node for an empty name or another Calculado";
    EXPECT_EQ(Selected(), "Ventas");
    EXPECT_EQ(Cell(0, 0), "Nombre");
    // Row 1 of the grid holds the file name, whether it exists, its format, a size shown in KB in
    // column 3, and the folder in column 5.
    EXPECT_EQ(Cell(0, 1), "VENTAS.db");
    EXPECT_EQ(Cell(1, 1), "Sí Existe...");
    EXPECT_EQ(Cell(2, 1), "SQLite 3");
    EXPECT_EQ(Cell(5, 1), f_.dir.path);
    EXPECT_NE(Cell(3, 1).find(" KB"), std::string::npos);
    // An existing table offers creation, verification and recovery. Regeneration stays off until
    // an index node is selected.
    EXPECT_TRUE(dlg_->tbCrear->Enabled() && dlg_->tbVerif->Enabled() && dlg_->tbRecup->Enabled());
    EXPECT_FALSE(dlg_->tbRegen->Enabled());

    // The primary index, then a secondary one with its companion file.
    Play("press Right\npress Down");
    EXPECT_EQ(Selected(), "PRIMARIO");
    EXPECT_EQ(Cell(0, 1), "VENTAS.px");
    // There are two rows: the title row and the index file. The secondary index below it adds its
    // companion file, which makes three rows.
    EXPECT_EQ(dlg_->sgInfo->RowCount(), 2);
    Play("press Down");
    EXPECT_EQ(Selected(), "XFECHA");
    EXPECT_EQ(Cell(0, 1), "VENTAS.X03");
    EXPECT_EQ(dlg_->sgInfo->RowCount(), 3);
    EXPECT_EQ(Cell(0, 2), "VENTAS.Y03");
    EXPECT_TRUE(dlg_->tbRegen->Enabled());
    // On an index node the buttons swap: only regeneration is enabled.
    EXPECT_FALSE(dlg_->tbCrear->Enabled() || dlg_->tbVerif->Enabled() || dlg_->tbRecup->Enabled());
    Play("click tbRegen");
    EXPECT_EQ(Status(), "La Regeneración fue exitosa");
    EXPECT_EQ(dlg_->MemoResult->Lines()[0], "La regeneración del Índice XFECHA");

    // The group: its file nodes come from OnDameNombre.
    Play("pick LBArch Notas por día");
    EXPECT_EQ(Selected(), "Notas por día");
    // A group node shows popVerArch and does not offer creation. Its single child is the file that
    // the fixture's handler reported for "V".
    EXPECT_TRUE(dlg_->popVerArch->Visible());
    EXPECT_FALSE(dlg_->tbCrear->Enabled());
    EXPECT_EQ(dlg_->LBArch->Selected()->Count(), 1);
    EXPECT_EQ(dlg_->LBArch->Selected()->Item(0)->Text(), "Notas del 29/05/2002");
}

// The handler adds as many files as times it has been called. On call 1 it adds V012905H.DB; on
// call 2 it adds V012905H.DB and V012906H.DB (5 + i with i = 0, 1). This shows that popVerArch
// asks again instead of reusing the first list.
TEST_F(Dialog, GroupFilesRefreshedFromTheApplication) {
    int calls = 0;
    dlg_->OnDameNombre = [&](const std::string&, vcl::TStrings& fisicos, vcl::TStrings& mostrar) {
        ++calls;
        for (int i = 0; i < calls; ++i) {
            fisicos.Add("V01290" + std::to_string(5 + i) + "H.DB");
            mostrar.Add("Día " + std::to_string(i + 1));
        }
    };
    Show();
    Play("pick LBArch Notas por día");
    ASSERT_EQ(dlg_->LBArch->Selected()->Count(), 1);
    Play("click popVerArch");
    ASSERT_EQ(dlg_->LBArch->Selected()->Count(), 2) << "the file nodes are asked for again";
    EXPECT_EQ(dlg_->LBArch->Selected()->Item(1)->Text(), "Día 2");
    // Each file node of the group gets the group's indexes as children; this group's definition
    // yields one.
    EXPECT_EQ(dlg_->LBArch->Selected()->Item(1)->Count(), 1) << "each with the group's indexes";
    // A file of the group that does not exist yet is created from the group's definition.
    Play("pick LBArch Día 2");
    EXPECT_EQ(Cell(1, 1), "No Existe...");
    Play("click tbCrear");
    EXPECT_EQ(Status(), "La creación fue exitosa");
    // The file is created under the physical name the handler gave, in the data folder.
    EXPECT_TRUE(std::filesystem::exists(f_.dir.path + "V012906H.DB"));
}

// Without a handler the group gets no file nodes, and no call is made through the null function.
TEST_F(Dialog, GroupWithoutHandlerHasNoFiles) {
    dlg_->OnDameNombre = nullptr;
    Show();
    Play("pick LBArch Notas por día");
    EXPECT_EQ(dlg_->LBArch->Selected()->Count(), 0);
}

// For a table with no file, the grid shows no file name and only creation is enabled. Trying to
// expand it raises one warning, which the driver records, and leaves the node collapsed.
TEST_F(Dialog, MissingTableOffersOnlyCreation) {
    Show();
    Play("press Down");
    EXPECT_EQ(Selected(), "Tiendas");
    EXPECT_EQ(Cell(1, 1), "No Existe...");
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_TRUE(dlg_->tbCrear->Enabled());
    EXPECT_FALSE(dlg_->tbVerif->Enabled() || dlg_->tbRecup->Enabled() || dlg_->tbRegen->Enabled());
    Play("press Right");
    EXPECT_FALSE(dlg_->LBArch->Selected()->Expanded());
    ASSERT_EQ(driver_.Messages().size(), 1u);
    EXPECT_EQ(driver_.Messages()[0].request.text, "El \"Tiendas\" NO existe debe ser creado");
    EXPECT_EQ(driver_.Messages()[0].request.caption, "Advertencia");
    Play("click tbCrear");
    EXPECT_EQ(Status(), "La creación fue exitosa");
    EXPECT_EQ(Cell(1, 1), "Sí Existe...");
    EXPECT_TRUE(std::filesystem::exists(f_.dir.path + "TIENDAS.db"));
}

// Creating over an existing file first asks a question. "No" leaves the rows the folder started
// with; "Sí" empties the table and keeps the old rows in a "~"-prefixed copy beside it.
TEST_F(Dialog, CreatingOverAnExistingTableAsksFirst) {
    Show();
    Play("click tbCrear\nanswer No");
    ASSERT_EQ(driver_.Messages().size(), 1u);
    EXPECT_EQ(driver_.Messages()[0].request.text, "El archivo a crear ya existe ¿Desea reinicializarlo?");
    EXPECT_EQ(driver_.Messages()[0].request.caption, "Archios");
    EXPECT_EQ(Scalar(f_.dir.path + "VENTAS.db", "SELECT count(*) FROM VENTAS"), 600) << "No changes nothing";
    Play("answer Sí\nclick tbCrear");
    EXPECT_EQ(Status(), "La creación fue exitosa");
    EXPECT_EQ(Scalar(f_.dir.path + "VENTAS.db", "SELECT count(*) FROM VENTAS"), 0);
    EXPECT_EQ(Scalar(f_.dir.path + "~VENTAS.db", "SELECT count(*) FROM VENTAS"), 600);
}

// The OnVerificar handler receives the full path of the table file. Its lines appear in the
// results memo in order, and a clean pass leaves the error-report button disabled.
TEST_F(Dialog, VerifyAndRecover) {
    int asked = 0;
    dlg_->OnVerificar = [&](const std::string& table, vcl::TStrings& lines) {
        EXPECT_EQ(table, f_.dir.path + "VENTAS.db");
        ++asked;
        lines.Add("Existencias cuadradas");
        lines.Add("Folios continuos");
    };
    Show();
    Play("click tbVerif");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Status(), "Verificación Completada. cheque la pestaña de resultado.");
    EXPECT_EQ(dlg_->MemoResult->Lines()[1], "Folios continuos");
    EXPECT_FALSE(dlg_->btnInfAv->Enabled());

    // A damaged data page: errors, the "Ver Errores" button, then the rebuild.
    std::set<uint32_t> pages;
    // RescataTabla lists the rows with the page each one sits on. The middle distinct page is
    // overwritten: pages {3,4,5,6} give size/2 = 2, which picks page 5, a page that surely holds
    // data.
    for (const auto& r : RescataTabla(f_.dir.path + "VENTAS.db", "VENTAS", 4, -1).filas) pages.insert(r.pagina);
    f_.Overwrite(*std::next(pages.begin(), int(pages.size() / 2)));
    Play("click tbVerif");
    EXPECT_EQ(Status(), "Verificación Completada. La tabla contiene errores.");
    EXPECT_EQ(dlg_->MemoResult->Lines()[0], f_.dir.path + "VENTAS.db : Contiene errores");
    EXPECT_TRUE(dlg_->btnInfAv->Enabled());
    // NodoProblemas is 0 while a problem node exists and -1 once a clean verification clears it.
    EXPECT_EQ(dlg_->NodoProblemas(), 0);
    Play("click btnInfAv\nclick BitBtn1");
    EXPECT_TRUE(driver_.Failures().empty());

    // Recovery rebuilds the table and reports that some records were set aside. It leaves the
    // backup in the data folder itself.
    Play("click tbRecup");
    EXPECT_EQ(Status(), "La recuperación terminó con registros apartados");
    EXPECT_NE(dlg_->MemoResult->Lines()[0].find("Se recuperaron"), std::string::npos);
    // The backup is the user's: beside the table, not in a temporary folder that goes.
    EXPECT_TRUE(std::filesystem::exists(f_.dir.path + "~VENTAS.db"));
    Play("click tbVerif");
    EXPECT_EQ(Status(), "Verificación Completada. cheque la pestaña de resultado.");
    EXPECT_FALSE(dlg_->btnInfAv->Enabled()) << "a clean verification clears the problem node";
    EXPECT_EQ(dlg_->NodoProblemas(), -1);
}

// The index is dropped from the file but stays in the dictionary. Verification reports missing
// indexes, the index node shows "No Existe..." with creation enabled, and creating it brings back
// its file name.
TEST_F(Dialog, MissingIndexIsReportedAndCreated) {
    ASSERT_EQ(Sql(f_.dir.path + "VENTAS.db", "DROP INDEX XFECHA"), SQLITE_OK);
    Show();
    Play("click tbVerif");
    EXPECT_EQ(Status(), "Verificación completada.  Índices inexistentes");
    // The keys go: expand Ventas, move to PRIMARIO, then to XFECHA.
    Play("press Right\npress Down\npress Down");
    EXPECT_EQ(Selected(), "XFECHA");
    EXPECT_EQ(Cell(1, 1), "No Existe...") << "the engine knows no such index in the file";
    EXPECT_TRUE(dlg_->tbCrear->Enabled());
    Play("click tbCrear");
    EXPECT_EQ(Status(), "La creación fue exitosa");
    EXPECT_EQ(Cell(0, 1), "VENTAS.X03");
}

// Page 1 swaps the information notebook for the database settings. NotebookConf stays hidden until
// a node of tvConfig is selected, and hides again on returning to page 0.
TEST_F(Dialog, SettingsPage) {
    Show();
    dlg_->NotebookBDYC->SetPageIndex(1);
    EXPECT_FALSE(dlg_->NotbookInfo->Visible());
    EXPECT_EQ(dlg_->cbLocalShare->Text(), "false");
    EXPECT_EQ(dlg_->cbNivel->Text(), "7");
    EXPECT_FALSE(dlg_->cbLengdrv->Text().empty());
    EXPECT_FALSE(dlg_->tbCrear->Enabled() || dlg_->tbVerif->Enabled());
    EXPECT_FALSE(dlg_->NotebookConf->Visible());
    dlg_->tvConfig->SetSelected(dlg_->tvConfig->Items().Item(1));
    EXPECT_TRUE(dlg_->NotebookConf->Visible()) << "the Paradox node shows the settings";
    dlg_->NotebookBDYC->SetPageIndex(0);
    EXPECT_TRUE(dlg_->NotbookInfo->Visible());
    EXPECT_FALSE(dlg_->NotebookConf->Visible());
    // Only pages and selections changed and no setting was edited, so the configuration is not
    // flagged as changed.
    EXPECT_FALSE(dlg_->ConfigCambiada());
}

// Ejecuta builds the engine and the dialog, runs the queued script against them, then frees both.
// F1 and BtnAyuda each fire OnAyuda once, which is why help is 2.
TEST(ControlArchDialog, EjecutaShowsTheDialogAndFreesIt) {
    DataFolder f;
    TControlArch c(nullptr);
    c.SetRutaBD(f.dir.path);
    c.SetRutaTablas(f.tablas);
    c.SetRutaCampos(f.campos);
    int help = 0;
    c.OnAyuda = [&](vcl::TObject*) { ++help; };
    vcl::ScriptDriver driver(vcl::ParseScript("focus LBArch\npress F1\nclick BtnAyuda\nclick BitBtn1"));
    // The scope is opened before Ejecuta so that the dialog it creates is driven by this script.
    vcl::DriverScope scope(driver);
    c.Ejecuta();
    EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().front();
    EXPECT_EQ(help, 2);
    EXPECT_FALSE(driver.EndedWithFormOpen());
    EXPECT_EQ(c.Motor(), nullptr);
    EXPECT_EQ(c.Dialogo(), nullptr);
}

}  // namespace
}  // namespace tablemaint::testing
