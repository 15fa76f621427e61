// Every criteria dialog of the menu's entry points, opened on a small demo chain: no two of a
// dialog's controls answer one Alt letter (a label's letter focusing an edit and a button's
// letter clicking it would race, and the first in tab order wins).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/razir/demo/generator.h"
#include "host/razir/gui/report_menu.h"
#include "host/velmor/config.h"
#include "platform/2_db/session.h"
#include "platform/2_vcl/application.h"
#include "platform/2_vcl/buttons.h"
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
    // Walks the children by index and recurses into every windowed child, so letters inside group
    // boxes and panels land in the same form-wide map as the form's own controls.
    for (int i = 0; i < parent.ControlCount(); ++i) {
        vcl::TControl* c = parent.Controls(i);
        // The continue comes before the recursion, so a hidden control and everything inside it
        // are skipped; only letters the user can reach are compared.
        if (!c->Visible()) continue;
        auto add = [&](const std::string& caption) {
            // A zero from AcceleratorOf means the caption has no Alt letter, so nothing is added.
            // Each entry keeps the control's name and its caption so that a clash can name both,
            // e.g. lblFecha "&Fecha".
            if (char32_t letter = vcl::AcceleratorOf(caption)) out.emplace(letter, c->Name() + " \"" + caption + "\"");
        };
        if (auto* label = dynamic_cast<vcl::TLabel*>(c)) {
            // A label's letter counts only when the label has a FocusControl to move to; a label
            // without one answers no key.
            if (label->FocusControl()) add(label->Caption());
        } else if (auto* group = dynamic_cast<vcl::TRadioGroup*>(c)) {
            // Each item of a radio group carries its own letter, so the items are checked one by
            // one and the group's caption is not.
            for (int k = 0; k < group->Items().Count(); ++k) add(group->Items()[k]);
        } else if (dynamic_cast<vcl::TButton*>(c) || dynamic_cast<vcl::TCheckBox*>(c) ||
                   dynamic_cast<vcl::TRadioButton*>(c) || dynamic_cast<vcl::TGroupBox*>(c)) {
            add(c->Caption());
        }
        // Group boxes matched above are also TWinControls, so their caption is added first and
        // then their children are walked.
        if (auto* w = dynamic_cast<vcl::TWinControl*>(c)) Accelerators(*w, out);
    }
}

// Looks at each modal dialog as it is shown, then lets it close.
class Inspector : public vcl::ScriptDriver {
public:
    // The form is examined before the base class plays it, so the letters are those of the dialog
    // as it is first shown.
    void RunModal(vcl::TForm& form) override {
        ++shown;
        std::multimap<char32_t, std::string> letters;
        Accelerators(form, letters);
        // A multimap keeps equal keys next to each other, so upper_bound ends the run of one
        // letter, and a run of two or more entries is a clash. With keys F, F, P the run [F, F)
        // has next(it) != end and gives one clash naming both controls; P's run has one entry and
        // is skipped.
        for (auto it = letters.begin(); it != letters.end();) {
            auto end = letters.upper_bound(it->first);
            if (std::next(it) != end) {
                std::string who;
                for (auto k = it; k != end; ++k) who += (who.empty() ? "" : ", ") + k->second;
                clashes.push_back(form.Name() + ": " + who);
            }
            // Jumping to end visits each letter once, so three controls on one letter give a
            // single clash line that lists all three.
            it = end;
        }
        ScriptDriver::RunModal(form);
    }
    // Counts every modal form shown while this driver is in scope, including any form a dialog
    // opens itself.
    int shown = 0;
    std::vector<std::string> clashes;
};

class DialogAccelerators : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs from sharing a folder; remove_all clears whatever an
        // earlier run left behind.
        dir_ = fs::temp_directory_path() / ("razir-acel-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        razir::demo::Options o;
        o.stores = 2;
        o.registers = 1;
        o.products = 10;
        o.days = 1;
        // A tiny chain, with 2 stores, 1 register, 10 products and 1 day, is enough for every
        // dialog to open on real tables.
        razir::demo::Generate(o, dir_ / "datos");
        fs::create_directories(dir_ / "Reportes");
        // The layouts go into the test's folder, which is also the folder of the executable name
        // set below.
        for (const auto& e : fs::directory_iterator(fs::path(RAZIR_SOURCE_DIR) / "layouts"))
            fs::copy_file(e.path(), dir_ / "Reportes" / e.path().filename());
        db::RegisterAlias("RazirWin10", (dir_ / "datos").string() + "/");
        vcl::Application->SetExeName((dir_ / "razir").string());
        config_.NomEmpresa = "Comercial de Prueba";
        // The global points at the fixture's member, so TearDown resets it to nullptr before
        // config_ is destroyed.
        velmor::RazirWinConfig = &config_;
    }
    void TearDown() override {
        // Previews the entry points left open are closed before the alias and the folder go away.
        report::CloseAllPreviews();
        velmor::RazirWinConfig = nullptr;
        db::UnregisterAlias("RazirWin10");
        fs::remove_all(dir_);
    }
    fs::path dir_;
    velmor::TRazirConfig config_;
};

TEST_F(DialogAccelerators, NoTwoControlsOfADialogShareAnAltLetter) {
    razir::gui::SharedReportLibrary library(RAZIR_BIN_DIR "/libReportes.so");
    // A non-empty Error() means the library did not load, and the test stops there.
    ASSERT_TRUE(library.Error().empty()) << library.Error();
    int entries = 0;
    for (const auto& group : razir::gui::ReportGroups())
        for (const auto& entry : group.entries) {
            void* symbol = library.Find(entry.exportName);
            // ASSERT ends the whole test at the first entry whose export is missing.
            ASSERT_NE(symbol, nullptr) << entry.exportName;
            Inspector inspector;
            {
                // The inspector drives modal forms only until the closing brace, so its count and
                // its clashes belong to this one entry.
                vcl::DriverScope scope(inspector);
                // NoArgs entries are called with nothing; every other entry gets the same store,
                // "01" and "Centro", and false.
                if (entry.kind == EntryKind::NoArgs)
                    reinterpret_cast<razir::gui::NoArgsEntryPoint>(symbol)();
                else
                    reinterpret_cast<razir::gui::StoreEntryPoint>(symbol)("01", "Centro", false);
            }
            ++entries;
            // An entry that shows no form would pass the clash check with nothing checked, so at
            // least one shown form is required.
            EXPECT_GE(inspector.shown, 1) << entry.exportName << " showed no dialog";
            for (const auto& clash : inspector.clashes) ADD_FAILURE() << entry.exportName << ": " << clash;
        }
    // Pins the menu at 43 entries, so adding an entry to ReportGroups or dropping one must update
    // this number.
    EXPECT_EQ(entries, 43);
}

}  // namespace
