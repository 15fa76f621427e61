// A criteria dialog played through the script driver: validation in Exit handlers, the modal
// result that ends ShowModal, Escape with a dropped list, key preview, help and messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/2_vcl/script.h"
#include "tests/platform/2_vcl/fixtures.h"

using namespace vcl;
using vcl::testing::CriteriaDialog;

namespace {

// Holds what one scripted run leaves: the modal result, the driver's log lines, every message box
// shown with how it was answered, and the script failures.
struct Outcome {
    TModalResult result;
    std::vector<std::string> log;
    std::vector<MessageRecord> messages;
    std::vector<std::string> failures;
};

// Plays `script` on a fresh dialog; `inspect` sees the dialog after ShowModal returns.
template <class Inspect>
Outcome Play(std::string_view script, Inspect inspect) {
    // The driver and its scope are declared before the dialog, so they outlive it when FreePtr
    // frees the dialog at return; ShowModal plays against this driver while the scope lives.
    ScriptDriver driver(ParseScript(script));
    DriverScope scope(driver);
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    const TModalResult result = dlg->ShowModal();
    // inspect runs before the dialog is freed, so it may read the dialog's controls and fields.
    inspect(*dlg);
    // The driver's records go into the Outcome before the driver is destroyed at the end of the
    // function.
    return {result, driver.Log(), driver.Messages(), driver.Failures()};
}

Outcome Play(std::string_view script) {
    return Play(script, [](CriteriaDialog&) {});
}

// Only a whole log line matches; a line that merely contains `line` does not count.
bool Logged(const Outcome& run, std::string_view line) {
    return std::find(run.log.begin(), run.log.end(), line) != run.log.end();
}

}  // namespace

TEST(Dialog, AnInvertedDateRangeIsRejectedWithAWarningAndTheFocusGoesBack) {
    std::string focusedAfter;
    // With hasta at its default 31/05/2026, setting desde to 15/06/2026 inverts the range. Tab
    // leaves desde, its Exit check warns and keeps the focus, and Escape then cancels.
    const Outcome run = Play(
        "set edtFecDesde=15/06/2026\n"
        "press Tab\n"
        "press Escape\n",
        [&](CriteriaDialog& d) { focusedAfter = d.ActiveControl()->Name(); });
    ASSERT_EQ(run.messages.size(), 1u);
    const MessageRequest& m = run.messages[0].request;
    EXPECT_EQ(m.text, "La fecha inicial no debe ser mayor que la fecha final");
    EXPECT_EQ(m.caption, "Advertencia");
    EXPECT_EQ(m.icon, MsgIcon::Information);
    EXPECT_EQ(m.buttons, std::vector<TModalResult>{mrOk});
    // defaulted means no answer step followed the message, so the box was closed with its default
    // button.
    EXPECT_TRUE(run.messages[0].defaulted);
    EXPECT_EQ(focusedAfter, "edtFecDesde");
    EXPECT_EQ(run.result, mrCancel);
}

TEST(Dialog, TabbingToCancelFromAnInvertedRangeValidatesNothing) {
    // Tab order: lookup, desde, hasta, preview, cancel, help. Leaving hasta for preview would
    // complain; going straight to cancel must not.
    const Outcome run = Play(
        "set edtFecHasta=01/01/2026\n"
        "focus btnCancelar\n"
        "press Enter\n");
    // Going from edtFecHasta straight to btnCancelar skips the range check, so no message appears
    // even though 01/01/2026 is before desde.
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(run.result, mrCancel);
    EXPECT_TRUE(run.failures.empty());
}

TEST(Dialog, AClickWhoseExitHandlerKeepsTheFocusNeverHappens) {
    int previews = -1;
    // The click first takes the focus from edtFecHasta, and its Exit check warns. The answer step
    // closes that warning, but the focus has stayed put, so the click is dropped and only the
    // cancel click acts.
    const Outcome run = Play(
        "set edtFecHasta=01/01/2026\n"
        "click btnPreview\n"
        "answer Aceptar\n"
        "click btnCancelar\n",
        [&](CriteriaDialog& d) { previews = d.previews; });
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(Logged(run, "el clic no llegó a btnPreview: el foco quedó en edtFecHasta"));
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_FALSE(run.messages[0].defaulted) << "the answer step that follows the click answers it";
    EXPECT_EQ(run.result, mrCancel);
}

TEST(Dialog, EscapeClosesTheDroppedListFirstAndTheDialogSecond) {
    ScriptDriver driver(ParseScript("drop lkcmbTiendas\npress Escape\n"));
    DriverScope scope(driver);
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    int closeUps = 0;
    dlg->lkcmbTiendas->OnCloseUp = [&](TObject*) { ++closeUps; };
    // The script's single Escape is used up closing the list, so the script runs out with the form
    // still open and ShowModal returns mrNone.
    EXPECT_EQ(dlg->ShowModal(), mrNone) << "the first Escape only closed the list";
    EXPECT_FALSE(dlg->lkcmbTiendas->DroppedDown());
    EXPECT_EQ(closeUps, 1);
    EXPECT_TRUE(driver.EndedWithFormOpen());

    // A step added to the same driver lets a second ShowModal on the same dialog go on; this
    // Escape reaches the dialog and cancels it.
    driver.Add(Step::Press(VK_ESCAPE));
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
}

TEST(Dialog, ThePickedStoreIsTheListCursorsRecord) {
    std::string address;
    // Picking by the shown text Norte moves the stores dataset to that record, so the key value
    // and the record's other fields follow the pick.
    Play("pick lkcmbTiendas Norte\nclick btnCancelar\n", [&](CriteriaDialog& d) {
        EXPECT_EQ(d.lkcmbTiendas->KeyValue(), "02");
        EXPECT_EQ(d.lkcmbTiendas->Text(), "Norte");
        address = d.stores.FieldAsString("Direccion");
    });
    EXPECT_EQ(address, "Hidalgo 5");
}

TEST(Dialog, TheHelpButtonReachesOnHelpWithTheFormsContext) {
    std::vector<std::string> asked;
    std::string focused;
    const Outcome run = Play(
        "focus edtFecHasta\n"
        "click btnAyuda\n"
        "press Escape\n",
        [&](CriteriaDialog& d) {
            asked = d.helpAsked;
            focused = d.ActiveControl() ? d.ActiveControl()->Name() : "";
        });
    // Exactly one help request is recorded, in the dialog's own format, even though the button was
    // clicked while edtFecHasta had the focus.
    EXPECT_EQ(asked, std::vector<std::string>{"1:194"});
    EXPECT_EQ(focused, "edtFecHasta") << "help sends the focus back to the last control left";
    EXPECT_FALSE(Logged(run, "ayuda 194")) << "OnHelp cleared CallHelp";
}

TEST(Dialog, F1AsksForTheNearestContextFromTheFocusedControl) {
    ScriptDriver driver(ParseScript("focus edtFecDesde\npress F1\nfocus edtFecHasta\npress F1\nclick btnCancelar\n"));
    DriverScope scope(driver);
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    // Only edtFecDesde gets a context of its own, so F1 there asks for 25, while F1 on edtFecHasta
    // falls back to the form's 194.
    dlg->edtFecDesde->SetHelpContext(25);
    dlg->ShowModal();
    EXPECT_EQ(dlg->helpAsked, (std::vector<std::string>{"1:25", "1:194"}));
}

TEST(Dialog, OnCloseQueryCanKeepTheDialogOpen) {
    ScriptDriver driver(ParseScript("click btnCancelar\nclick btnCancelar\n"));
    DriverScope scope(driver);
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    int asked = 0;
    // Refuses the first close and allows the second, so each of the two cancel clicks asks once.
    dlg->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
    // Both steps were played; none was left over after the dialog closed.
    EXPECT_EQ(driver.StepsLeft(), 0u);
}

TEST(Dialog, AScriptThatRunsOutLeavesShowModalWithNone) {
    // This step closes nothing, so the driver logs the open form and ShowModal gives mrNone.
    const Outcome run = Play("focus edtFecHasta\n");
    EXPECT_EQ(run.result, mrNone);
    EXPECT_TRUE(Logged(run, "script ended with form open: frmPrueba"));
}

TEST(Dialog, AnUnknownControlStopsTheScriptWithAClearFailure) {
    const Outcome run = Play("focus edtNoExiste\nclick btnCancelar\n");
    EXPECT_EQ(run.result, mrNone) << "the click after the failure is not played";
    ASSERT_EQ(run.failures.size(), 1u);
    // The failure gives the script line, the step, the missing name and the form that was
    // searched.
    EXPECT_EQ(run.failures[0], "línea 1: focus edtNoExiste: no hay un control llamado \"edtNoExiste\" en \"frmPrueba\"");
}

TEST(Dialog, KeyPreviewGivesTheFormTheKeyFirst) {
    struct Case {
        bool preview;
        bool formZeroes;
        std::vector<std::string> seen;
        // With formFocused set, SetActiveControl(nullptr) leaves the focus on the form itself.
        bool formFocused = false;  // no control has the focus
    };
    // With preview on, the form's OnKeyDown runs first, and zeroing the key keeps it from the
    // edit. With preview off, only the edit sees the key. When no control has the focus, the
    // form's handler runs either way.
    const Case kCases[] = {
        {true, false, {"form", "edit"}},
        {true, true, {"form"}},
        {false, false, {"edit"}},
        {false, true, {"edit"}},
        // A form that does not preview never got a key, even with the focus on itself.
        {false, false, {"form"}, true},
        {true, false, {"form"}, true},
    };
    for (const auto& c : kCases) {
        // The dialog is built directly rather than with Create; this test only calls Show,
        // SetFocus and PressKey, never ShowModal.
        CriteriaDialog dlg;
        dlg.SetKeyPreview(c.preview);
        std::vector<std::string> seen;
        dlg.OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
            seen.push_back("form");
            if (c.formZeroes) key = 0;
        };
        dlg.edtFecDesde->OnKeyDown = [&](TObject*, WORD&, TShiftState) { seen.push_back("edit"); };
        dlg.Show();
        dlg.edtFecDesde->SetFocus();
        if (c.formFocused) dlg.SetActiveControl(nullptr);
        dlg.PressKey(VK_F5);
        EXPECT_EQ(seen, c.seen) << "preview " << c.preview << ", zeroes " << c.formZeroes << ", form focused "
                                << c.formFocused;
    }
}

TEST(Dialog, DialogKeysComeBeforeThePreview) {
    CriteriaDialog dlg;
    dlg.btnPreview->SetDefault(true);
    std::vector<std::string> seen;
    dlg.OnKeyDown = [&](TObject*, WORD& key, TShiftState) { seen.push_back("form " + std::to_string(key)); };
    dlg.Show();
    dlg.edtFecDesde->SetFocus();
    dlg.PressKey(VK_RETURN);  // the default button takes it
    dlg.PressKey(VK_TAB);     // moves the focus
    // Enter clicked the default btnPreview once and Tab moved the focus; neither key reached the
    // form's OnKeyDown.
    EXPECT_EQ(dlg.previews, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(dlg.ActiveControl(), dlg.edtFecHasta);
}

TEST(Dialog, AltAndTheAcceleratorClicksTheButtonWithoutMovingTheFocus) {
    CriteriaDialog dlg;
    dlg.Show();
    dlg.edtFecHasta->SetFocus();
    // Alt with the accelerator letter clicks btnPreview, as the preview count shows, while the
    // focus stays on edtFecHasta.
    dlg.PressKey('P', ssAlt);
    EXPECT_EQ(dlg.previews, 1);
    EXPECT_EQ(dlg.ActiveControl(), dlg.edtFecHasta);
}

TEST(Dialog, WithoutADriverShowModalCancelsAtOnce) {
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    std::vector<std::string> events;
    dlg->OnShow = [&](TObject*) { events.push_back("show"); };
    dlg->OnActivate = [&](TObject*) { events.push_back("activate"); };
    dlg->lkcmbTiendas->OnEnter = [&](TObject*) { events.push_back("enter lkcmbTiendas"); };
    dlg->OnClose = [&](TObject*, TCloseAction&) { events.push_back("close"); };
    // With no driver active, ShowModal shows the form, activates it, enters its first control and
    // closes at once with mrCancel.
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_EQ(events, (std::vector<std::string>{"show", "activate", "enter lkcmbTiendas", "close"}));
    EXPECT_FALSE(dlg->Visible());
}

TEST(Dialog, OnCreateRunsAfterTheConstructorAndOnDestroyBeforeTheControlsGo) {
    std::vector<std::string> events;
    struct Dialog : CriteriaDialog {
        explicit Dialog(std::vector<std::string>& events) {
            // The handlers are set in the constructor, yet the expected events show OnCreate runs
            // only after construction, when the edits hold their default dates.
            OnCreate = [&events, this](TObject*) { events.push_back("create " + edtFecDesde->Text()); };
            OnDestroy = [&events, this](TObject*) { events.push_back("destroy " + edtFecHasta->Text()); };
        }
    };
    Dialog* dlg = Create<Dialog>(events);
    // Free fires OnDestroy while edtFecHasta still exists and holds 31/05/2026.
    dlg->Free();
    EXPECT_EQ(events, (std::vector<std::string>{"create 01/05/2026", "destroy 31/05/2026"}));
    Dialog plain(events);
    EXPECT_THROW(plain.ShowModal(), EInvalidOperation) << "made without Create: OnCreate never ran";
}

TEST(Dialog, TheCloseBoxCancelsAModalDialogUnlessOnCloseRefuses) {
    ScriptDriver driver(ParseScript("close\nclose\n"));
    DriverScope scope(driver);
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    int asked = 0;
    dlg->OnClose = [&](TObject*, TCloseAction& action) {
        // caNone on the first close keeps the dialog open; the second close step goes through and
        // the dialog cancels.
        if (++asked == 1) action = caNone;
    };
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_EQ(asked, 2);
}

TEST(Dialog, AModalFormOpenedFromAHandlerPlaysTheNextStepsThenTheOuterGoesOn) {
    // As the F2 lookup window of a product edit: it opens over the dialog and returns a code.
    ScriptDriver driver(ParseScript(
        "focus edtFecDesde\n"
        "press F2\n"
        "set frmConsulta.edtBuscar=0105\n"
        "click btnAceptar\n"
        "click btnCancelar\n"));
    DriverScope scope(driver);
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    TModalResult inner = -1;
    // The nested ShowModal plays the steps that follow against frmConsulta until btnAceptar's mrOk
    // ends it; control then returns here and the outer dialog takes the remaining cancel click.
    dlg->edtFecDesde->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        if (key != VK_F2) return;
        // The lookup form is owned by the dialog and freed by FreePtr when the handler ends, so
        // Screen no longer finds it afterwards.
        FreePtr<TForm> lookup(Create<TForm>(dlg.get()));
        lookup->SetName("frmConsulta");
        auto* search = NewControl<TEdit>(lookup.get(), "edtBuscar");
        NewControl<TButton>(lookup.get(), "btnAceptar")->SetModalResult(mrOk);
        inner = lookup->ShowModal();
        // The search text 0105 plus "/2026" gives the 0105/2026 checked below.
        if (inner == mrOk) dlg->edtFecDesde->SetText(search->Text() + "/2026");
    };
    EXPECT_EQ(dlg->ShowModal(), mrCancel);
    EXPECT_EQ(inner, mrOk);
    EXPECT_EQ(dlg->edtFecDesde->Text(), "0105/2026");
    EXPECT_TRUE(driver.Failures().empty());
    EXPECT_EQ(Screen->FindForm("frmConsulta"), nullptr);
}

TEST(Dialog, AControlPlacedNowhereIsClickedByItsOwnState) {
    ScriptDriver driver(ParseScript("click lblUno\nclick lblDos\n"));
    DriverScope scope(driver);
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    int clicks = 0;
    for (const char* name : {"lblUno", "lblDos"}) {
        // These plain controls have no parent but are owned by the dialog; the driver finds them
        // by name and decides whether to click by their own visible and enabled state.
        auto* item = new TControl(dlg.get());
        item->SetName(name);
        item->OnClick = [&](TObject*) { ++clicks; };
    }
    // Hiding lblDos turns its click into a failure that stops the script; nothing closed the
    // dialog, so ShowModal gives mrNone.
    static_cast<TControl*>(dlg->FindComponent("lblDos"))->SetVisible(false);
    EXPECT_EQ(dlg->ShowModal(), mrNone);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(driver.Failures().size(), 1u);
    EXPECT_EQ(driver.Failures()[0], "línea 2: click lblDos: \"lblDos\" está desactivado o invisible");
}

TEST(Dialog, WithoutADriverAFormThatRefusesToCloseStillReturns) {
    FreePtr<CriteriaDialog> dlg(Create<CriteriaDialog>());
    // The form refuses every close; without a driver, ShowModal asks once, returns mrNone and
    // still hides the dialog.
    dlg->OnCloseQuery = [](TObject*, bool& canClose) { canClose = false; };
    EXPECT_EQ(dlg->ShowModal(), mrNone) << "the headless driver asks once and never loops";
    EXPECT_FALSE(dlg->Visible());
}
