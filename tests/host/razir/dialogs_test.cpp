// The criteria dialogs of the menu's entry points, opened on a small demo chain, for what
// several of them share: no two of a dialog's controls answer one Alt letter (a label's letter
// focusing an edit and a button's letter clicking it would race, and the first in tab order
// wins); a day that does not exist is told once, as a warning; the dialogs that stay open after
// printing do; a stock criterion that is no number keeps the dialog and its criteria.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/razir/demo/generator.h"
#include "host/razir/gui/report_menu.h"
#include "host/velmor/config.h"
#include "host/velmor/help.h"
#include "platform/2_db/session.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/buttons.h"
#include "platform/2_vcl/edits.h"
#include "platform/2_vcl/file_dialog.h"
#include "platform/2_vcl/keys.h"
#include "platform/2_vcl/lists.h"
#include "platform/2_vcl/panels.h"
#include "platform/2_vcl/script.h"
#include "platform/4_adapters/report/preview.h"

namespace {

namespace fs = std::filesystem;
using razir::gui::EntryKind;

// The visible controls of a form that act on Alt plus a letter, by that letter.
void Accelerators(const vcl::TWinControl& parent, std::multimap<char32_t, std::string>& out) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        vcl::TControl* c = parent.Controls(i);
        if (!c->Visible()) continue;
        auto add = [&](const std::string& caption) {
            if (char32_t letter = vcl::AcceleratorOf(caption)) out.emplace(letter, c->Name() + " \"" + caption + "\"");
        };
        if (auto* label = dynamic_cast<vcl::TLabel*>(c)) {
            if (label->FocusControl()) add(label->Caption());
        } else if (auto* group = dynamic_cast<vcl::TRadioGroup*>(c)) {
            for (int k = 0; k < group->Items().Count(); ++k) add(group->Items()[k]);
        } else if (dynamic_cast<vcl::TButton*>(c) || dynamic_cast<vcl::TCheckBox*>(c) ||
                   dynamic_cast<vcl::TRadioButton*>(c) || dynamic_cast<vcl::TGroupBox*>(c)) {
            add(c->Caption());
        }
        if (auto* w = dynamic_cast<vcl::TWinControl*>(c)) Accelerators(*w, out);
    }
}

// Looks at each modal dialog as it is shown, then lets it close.
class Inspector : public vcl::ScriptDriver {
public:
    void RunModal(vcl::TForm& form) override {
        ++shown;
        std::multimap<char32_t, std::string> letters;
        Accelerators(form, letters);
        for (auto it = letters.begin(); it != letters.end();) {
            auto end = letters.upper_bound(it->first);
            if (std::next(it) != end) {
                std::string who;
                for (auto k = it; k != end; ++k) who += (who.empty() ? "" : ", ") + k->second;
                clashes.push_back(form.Name() + ": " + who);
            }
            it = end;
        }
        ScriptDriver::RunModal(form);
    }
    int shown = 0;
    std::vector<std::string> clashes;
};

// A script played on the dialog, with a look at it before the steps and after them (the dialog
// still open); the forms it opens are played by the script alone.
class Mirando : public vcl::ScriptDriver {
public:
    explicit Mirando(const std::string& script) : ScriptDriver(vcl::ParseScript(script)) {}
    void RunModal(vcl::TForm& form) override {
        const bool dialogo = !visto_;
        visto_ = true;
        if (dialogo && antes) antes(form);
        ScriptDriver::RunModal(form);
        if (dialogo && despues) despues(form);
    }
    std::function<void(vcl::TForm&)> antes, despues;

private:
    bool visto_ = false;
};

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("razir-acel-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        razir::demo::Options o;
        o.stores = 2;
        o.registers = 1;
        o.products = 10;
        o.days = 1;
        razir::demo::Generate(o, dir_ / "datos");
        caja_ = razir::demo::RegisterCode(o, 0, 0);
        fs::create_directories(dir_ / "Reportes");
        for (const auto& e : fs::directory_iterator(fs::path(RAZIR_SOURCE_DIR) / "layouts"))
            fs::copy_file(e.path(), dir_ / "Reportes" / e.path().filename());
        db::RegisterAlias("RazirWin10", (dir_ / "datos").string() + "/");
        vcl::Application->SetExeName((dir_ / "razir").string());
        config_.NomEmpresa = "Comercial de Prueba";
        config_.TiendaActual = "01";
        config_.CajaActual = caja_;
        config_.FechaTrabajo = razir::demo::Options().from;  // the demo's day
        config_.AccesoTotal = true;  // store and day open to choose
        velmor::RazirWinConfig = &config_;
        sink_ = std::make_shared<Sink>(dir_.string());
        report::SetPreviewSink(sink_);
    }
    // Plays `script` on the dialog `entry` shows.
    std::unique_ptr<vcl::ScriptDriver> Play(const char* entry, const std::string& script) {
        auto driver = std::make_unique<vcl::ScriptDriver>(vcl::ParseScript(script));
        Run(entry, *driver);
        return driver;
    }
    void Run(const char* entry, vcl::ScriptDriver& driver) {
        void* symbol = library_.Find(entry);
        ASSERT_NE(symbol, nullptr) << entry;
        vcl::DriverScope scope(driver);
        reinterpret_cast<razir::gui::StoreEntryPoint>(symbol)("01", "Centro", false);
    }
    // Previews counted, written into the test's folder.
    struct Sink : report::PreviewSink {
        explicit Sink(std::string folder) : folder(std::move(folder)) {}
        report::PreviewTarget Target(const std::string& name) override { return {folder + "/" + name + ".pdf", "", true}; }
        void Show(report::PreviewForm&) override { ++shown; }
        std::string folder;
        int shown = 0;
    };
    void TearDown() override {
        report::CloseAllPreviews();
        velmor::RazirWinConfig = nullptr;
        db::UnregisterAlias("RazirWin10");
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::string caja_;
    velmor::TRazirConfig config_;
    std::shared_ptr<Sink> sink_;
    razir::gui::SharedReportLibrary library_{RAZIR_BIN_DIR "/libReportes.so"};
};

TEST_F(Dialogs, NoTwoControlsOfADialogShareAnAltLetter) {
    auto& library = library_;
    ASSERT_TRUE(library.Error().empty()) << library.Error();
    int entries = 0;
    for (const auto& group : razir::gui::ReportGroups())
        for (const auto& entry : group.entries) {
            void* symbol = library.Find(entry.exportName);
            ASSERT_NE(symbol, nullptr) << entry.exportName;
            Inspector inspector;
            {
                vcl::DriverScope scope(inspector);
                if (entry.kind == EntryKind::NoArgs)
                    reinterpret_cast<razir::gui::NoArgsEntryPoint>(symbol)();
                else
                    reinterpret_cast<razir::gui::StoreEntryPoint>(symbol)("01", "Centro", false);
            }
            ++entries;
            EXPECT_GE(inspector.shown, 1) << entry.exportName << " showed no dialog";
            for (const auto& clash : inspector.clashes) ADD_FAILURE() << entry.exportName << ": " << clash;
        }
    EXPECT_EQ(entries, 43);
}

// A day that does not exist was told twice (sales by product: the date check, then the
// summary options) or under the program's name instead of "Advertencia" (the register's day
// dialogs, when Preview read the day).
TEST_F(Dialogs, ADayThatDoesNotExistIsToldOnceAsAWarningAndTheDialogStaysOpen) {
    struct Case {
        const char* entry;
        const char* paso;  // what reads the day
    };
    constexpr Case kCases[] = {
        {"RVenXProducto", "focus edtFecHasta"},     {"RVentasPorTPago", "click btnPreview"},
        {"RCompFiscal", "click btnPreview"},        {"RComPorVendedor", "click btnPreview"},
        {"RResumenVentaHora", "click btnPreview"},  {"RResumenVentaDiaro", "click btnPreview"},
        {"RVenXProdDiario", "click btnImprimir"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.entry);
        auto d = Play(c.entry, std::string("set edtFecDesde=31/02/2026\n") + c.paso);
        ASSERT_EQ(d->Messages().size(), 1u);
        EXPECT_EQ(d->Messages()[0].request.text, "'31/02/2026' no es una fecha válida");
        EXPECT_EQ(d->Messages()[0].request.caption, "Advertencia");
        EXPECT_TRUE(d->EndedWithFormOpen());
    }
    EXPECT_EQ(sink_->shown, 0);
}

// The seller summary closed with "Error" and the date's reason; it tells its own message and
// stays open.
TEST_F(Dialogs, TheSellerSummaryThatCannotBeShownSaysSoAndStaysOpen) {
    // Alt+P clicks Preview without leaving the date edit, whose own check would tell first.
    auto d = Play("RResXVendedor", "set edtFecDesde=31/02/2026\npress Alt+P");
    ASSERT_FALSE(d->Messages().empty());
    EXPECT_EQ(d->Messages().back().request.text, "No es posible visualizar el reporte.");
    EXPECT_EQ(d->Messages().back().request.caption, "Error");
    EXPECT_TRUE(d->EndedWithFormOpen());
    EXPECT_EQ(sink_->shown, 0);
}

// The concentration grid and the daily sales by product closed after printing: they stay open
// for the next week, store, register or day (the weekly income always did).
TEST_F(Dialogs, DialogsThatStayOpenAfterPrintingDo) {
    for (const char* entry : {"RCajasConcen", "RVenXProdDiario", "RIngresoSemanal"}) {
        SCOPED_TRACE(entry);
        const fs::path pdf = dir_ / (std::string(entry) + ".impreso.pdf");
        auto d = Play(entry, "click btnImprimir\nset cmbImpresora=file\nset edtArchivo=" + pdf.string() +
                                 "\nclick btnAceptar");
        for (const auto& m : d->Messages()) ADD_FAILURE() << m.request.text;
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        EXPECT_TRUE(fs::exists(pdf)) << "printed";
        EXPECT_TRUE(d->EndedWithFormOpen());
    }
}

// An empty stock criterion closed the product catalogue and the criteria were lost: it is told
// and the criteria wait for a number; the physical count checks it the same way.
TEST_F(Dialogs, AStockCriterionThatIsNoNumberKeepsTheDialogAndItsCriteria) {
    for (const char* entry : {"RCatInventario", "RInvFisico"}) {
        SCOPED_TRACE(entry);
        report::CloseAllPreviews();
        const int antes = sink_->shown;
        auto d = Play(entry, "pick rdgpCriterio #1\nset edtCriterio=\nclick btnPreview\nset edtCriterio=1\nclick btnPreview");
        ASSERT_EQ(d->Messages().size(), 1u);
        EXPECT_EQ(d->Messages()[0].request.caption, "Advertencia");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        EXPECT_EQ(sink_->shown, antes + 1) << "the second Preview, with the same criteria and a number";
    }
}

// Help chose the file by access level in the cash cut and the income dialogs, whose help is
// always "Razir.chm"; the daily sales by product opened its context instead of its fixed
// topics, 55 and 555.
TEST_F(Dialogs, HelpOpensTheFileAndTopicEachDialogHas) {
    struct Case {
        const char* entry;
        bool accesoTotal;
        const char* direccion;
    };
    constexpr Case kCases[] = {
        {"RCorte", false, "Razir.chm::/27.htm"},          {"RIngresoXPeriodo", false, "Razir.chm::/61.htm"},
        {"RIngresoXTienda", false, "Razir.chm::/68.htm"}, {"RIngresoXCajero", false, "Razir.chm::/67.htm"},
        {"RVenXProdDiario", true, "Razir.chm::/55.htm"},  {"RVenXProdDiario", false, "Tolmaa.chm::/555.htm"},
        {"RResumenVentaHora", false, "Tolmaa.chm::/56.htm"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.entry) + (c.accesoTotal ? ", full access" : ""));
        config_.AccesoTotal = c.accesoTotal;
        auto d = Play(c.entry, "click btnAyuda");
        EXPECT_TRUE(d->Failures().empty()) << d->Failures().front();
        EXPECT_EQ(velmor::LastHelpAddress(), (dir_ / c.direccion).string());
    }
}

// The label dialogs: Escape in an edit closed them (they take it only when the form itself has
// the focus), the product edits took typed codes (only the product lookup fills them), and the
// layout path had no F2 to choose another file.
TEST_F(Dialogs, TheLabelDialogsEscapeProductEditsAndLayoutChoice) {
    const fs::path otro = dir_ / "Reportes" / "Otro.QR2";
    fs::copy_file(dir_ / "Reportes" / "REtique.QR2", otro);
    fs::create_directories(dir_ / "Formatos");
    for (const char* f : {"notas.txt", "b.qr2", "A.QR2"}) std::ofstream(dir_ / "Formatos" / f) << "x";
    for (const char* entry : {"REtiqueta", "RCodBar"}) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(Play(entry, "focus edtLinea2\npress Escape")->EndedWithFormOpen()) << "Escape in an edit";

        Mirando propio("press Escape");
        propio.antes = [](vcl::TForm& f) { f.SetActiveControl(nullptr); };
        Run(entry, propio);
        EXPECT_FALSE(propio.EndedWithFormOpen()) << "Escape with the form's own focus";

        Mirando f2("focus edtReporte\npress F2\npick cmbArchivo Otro.QR2\nclick btnAbrir");
        std::string ruta;
        bool soloLectura = false;
        f2.despues = [&](vcl::TForm& f) {
            ruta = dynamic_cast<vcl::TEdit&>(*f.FindComponent("edtReporte")).Text();
            soloLectura = dynamic_cast<vcl::TEdit&>(*f.FindComponent("edtProdIni")).ReadOnly() &&
                          dynamic_cast<vcl::TEdit&>(*f.FindComponent("edtProdFin")).ReadOnly();
        };
        Run(entry, f2);
        EXPECT_TRUE(f2.Failures().empty()) << f2.Failures().front();
        EXPECT_EQ(ruta, otro.string()) << "the file chosen in the folder of the layout shown";
        EXPECT_TRUE(soloLectura);
    }
    // The filter's extension ignoring case, and nothing else.
    EXPECT_EQ(vcl::TOpenDialog::Matching((dir_ / "Formatos").string(), "Archivos QR2|*.QR2"),
              (std::vector<std::string>{"A.QR2", "b.qr2"}));
}

}  // namespace
