// Focus moves, key routing, showing, hiding and the modal loop of forms. The order of the
// events is drawn at the top of form.h; the comments here say why the code keeps it.
#include "platform/2_vcl/form.h"

#include <algorithm>

#include "platform/2_vcl/application.h"
#include "platform/2_vcl/driver.h"
#include "platform/2_vcl/utf8_internal.h"

namespace vcl {

namespace {

// Enter handlers that keep sending the focus on would otherwise recurse until the stack ends.
constexpr int kMaxFocusDepth = 32;

// Depth-first, each control before its children; PressKey offers dialog keys and accelerators in
// this order, so the first control that accepts wins.
void CollectControls(const TWinControl* parent, std::vector<TControl*>& out) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        out.push_back(c);
        if (auto* win = dynamic_cast<TWinControl*>(c)) CollectControls(win, out);
    }
}

// By pointers alone: a control being destroyed is no longer what it was, so no casts.
bool Inside(const TControl* inner, const TControl* outer) {
    // Walks the Parent chain; a control counts as inside itself.
    for (const TControl* c = inner; c; c = c->Parent())
        if (c == outer) return true;
    return false;
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetVisibleFlag(false);
    Screen->AddForm(this);
}

// Drops the application's pointers to this form, so neither the main form nor the list of released
// forms keeps a dangling one.
TForm::~TForm() {
    if (Application->mainForm_ == this) Application->mainForm_ = nullptr;
    auto& released = Application->released_;
    released.erase(std::remove(released.begin(), released.end(), this), released.end());
    Screen->RemoveForm(this);
}

void TForm::AfterConstruction() {
    TWinControl::AfterConstruction();
    // ShowModal uses this flag to refuse a form whose OnCreate never ran.
    created_ = true;
    if (OnCreate) OnCreate(this);
}

void TForm::BeforeDestruction() {
    if (!Destroying()) {
        // Hiding first lets OnHide and the driver see the form while its controls still exist.
        HideInternal();
        if (OnDestroy) OnDestroy(this);
    }
    TWinControl::BeforeDestruction();
}

void TForm::SetModalResult(TModalResult result) { modalResult_ = result; }

TModalResult TForm::ShowModal() {
    if (Visible()) throw EInvalidOperation("No se puede mostrar como modal una ventana visible");
    if (!Enabled()) throw EInvalidOperation("No se puede mostrar como modal una ventana desactivada");
    if (OnCreate && !created_)
        throw EInvalidOperation("La ventana \"" + Name() + "\" no se construyó con vcl::Create: OnCreate no se ejecutó");
    // closeAccepted_ is set only by CloseModal, so every run starts with neither a result nor a
    // close.
    modal_ = true;
    modalResult_ = mrNone;
    closeAccepted_ = false;
    try {
        ShowInternal();
        CurrentDriver().RunModal(*this);
        // A driver that set the result without asking the form to close still gets the
        // form's say through OnCloseQuery and OnClose.
        if (!closeAccepted_ && modalResult_ != mrNone) CloseModal();
    } catch (...) {
        // An exception from the driver or a handler still leaves the form hidden and no longer
        // modal before it propagates.
        HideInternal();
        modal_ = false;
        throw;
    }
    // A result set but then refused clears modalResult_; a driver out of input leaves
    // closeAccepted_ false; either way the caller gets mrNone.
    const TModalResult result = closeAccepted_ ? modalResult_ : mrNone;
    modalResult_ = result;
    HideInternal();
    modal_ = false;
    return result;
}

bool TForm::ModalDone() {
    // Once accepted the loop stays ended, so drivers may call this after every action.
    if (closeAccepted_) return true;
    if (modalResult_ == mrNone) return false;
    CloseModal();
    return closeAccepted_;
}

void TForm::CloseModal() {
    try {
        // Starting at caNone makes a CloseQuery refusal count the same as an OnClose that sets
        // caNone. caMinimize still ends the modal loop.
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            if (OnClose) OnClose(this, action);
        }
        if (action == caNone) {
            modalResult_ = mrNone;
            return;
        }
        closeAccepted_ = true;
        if (action == caFree) Release();
    } catch (const std::exception& e) {
        modalResult_ = mrNone;
        Application->HandleException(e);
    }
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    if (modal_) {
        // OnCloseQuery and OnClose run later, when ModalDone or ShowModal sees the result; this
        // overwrites any result already set.
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caHide || action == caMinimize) Hide();
    else if (action == caFree) Release();
}

void TForm::Release() {
    auto& released = Application->released_;
    // A form released twice is queued once.
    if (std::find(released.begin(), released.end(), this) == released.end()) released.push_back(this);
}

void TForm::Show() {
    // A visible form is only brought forward, with no second OnShow.
    if (!Visible()) ShowInternal();
    else BringToFront();
}

void TForm::Hide() {
    // Hiding a modal form is one more way to end its loop.
    if (modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
    HideInternal();
}

void TForm::SetVisible(bool visible) {
    if (visible) Show();
    else Hide();
}

void TForm::BringToFront() {
    Screen->ToFront(this);
    // A hidden form is moved in z-order but not activated.
    if (Visible()) Screen->Activate(this);
}

bool TForm::Active() const { return Screen->ActiveForm() == this; }

void TForm::ShowInternal() {
    // The flag is set before OnShow so handlers see the form visible; the driver is told last,
    // after the focus is entered.
    SetVisibleFlag(true);
    if (OnShow) OnShow(this);
    Screen->ToFront(this);
    Screen->Activate(this);
    EnterInitialControl();
    CurrentDriver().FormShown(*this);
}

void TForm::HideInternal() {
    // The early return makes repeated hides harmless: OnHide runs once per show.
    if (!Visible()) return;
    SetVisibleFlag(false);
    focused_ = nullptr;  // a form that hides raises no Exit; showing it again enters afresh
    if (OnHide) OnHide(this);
    Screen->FormHidden(this);
    CurrentDriver().FormHidden(*this);
}

void TForm::Activated(bool active) {
    if (active) {
        if (OnActivate) OnActivate(this);
    } else if (OnDeactivate) {
        OnDeactivate(this);
    }
}

void TForm::EnterInitialControl() {
    // A recorded ActiveControl that can still take the focus wins; otherwise the first tab stop;
    // with neither the form keeps the focus.
    TWinControl* target = active_ && active_->CanFocus() ? active_ : FindNextControl(nullptr, true, true);
    if (target) MoveFocus(target);
}

void TForm::SetActiveControl(TWinControl* control) { FocusControl(control); }

void TForm::FocusControl(TWinControl* control) {
    if (control) {
        // Checks throw before anything changes; nullptr passes and sends the focus to the form
        // itself.
        if (GetParentForm(control) != this)
            throw EInvalidOperation("\"" + control->Name() + "\" no pertenece a la ventana \"" + Name() + "\"");
        if (!control->CanFocus())
            throw EInvalidOperation("No se puede enfocar \"" + control->Name() + "\": está desactivado o invisible");
    }
    if (!Visible()) {
        active_ = control;
        return;
    }
    MoveFocus(control);
}

void TForm::MoveFocus(TWinControl* target) {
    if (focusDepth_ >= kMaxFocusDepth)
        throw EInvalidOperation("Los manejadores de foco de \"" + Name() + "\" lo mueven sin fin");
    // Decrements on every exit, including exceptions from handlers.
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(focusDepth_);

    // The serial tells this move that a handler started a later one, which then wins.
    const unsigned serial = ++focusSerial_;
    active_ = target;
    // Climbs from the focused control until it reaches a container of the target. Focus in edit E
    // of panel P moving to button B in P: E gets Exit, focused_ becomes P, and the loop stops
    // because P contains B. A null target exits every level.
    while (focused_ && !(target && focused_->ContainsControl(target))) {
        TWinControl* leaving = focused_;
        // A nested move that reaches a control already in its Exit skips it instead of exiting it
        // twice.
        if (!leaving->exiting_) {
            leaving->exiting_ = true;
            try {
                leaving->DoExit();
            } catch (...) {
                leaving->exiting_ = false;
                throw;
            }
            leaving->exiting_ = false;
            if (serial != focusSerial_) return;
        }
        if (focused_ != leaving) continue;  // the control went away during its own Exit
        TWinControl* up = leaving->Parent();
        // Leaving a direct child of the form gives the focus to the form itself.
        focused_ = up == this ? nullptr : up;
    }
    if (target && !target->CanFocus()) {
        active_ = nullptr;
        return;
    }
    while (target && focused_ != target) {
        TWinControl* next = target;
        while (next->Parent() && next->Parent() != (focused_ ? focused_ : this)) next = next->Parent();
        focused_ = next;
        next->DoEnter();
        if (serial != focusSerial_) return;
    }
}

void TForm::ControlUnreachable(TControl* control) {
    // On a visible form the controls get their Exit; on a hidden one no events run.
    if (focused_ && Inside(focused_, control)) {
        if (Visible()) MoveFocus(nullptr);
        else focused_ = nullptr;
    }
    if (active_ && Inside(active_, control)) active_ = nullptr;
}

void TForm::ControlRemoved(TControl* control) {
    // Only clears: a control being destroyed gets no Exit.
    if (focused_ && Inside(focused_, control)) focused_ = nullptr;
    if (active_ && Inside(active_, control)) active_ = nullptr;
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const {
    const auto list = TabOrderList();
    const int n = static_cast<int>(list.size());
    if (n == 0) return nullptr;
    const auto at = std::find(list.begin(), list.end(), current);
    // An unknown current starts just outside the list (-1 forward, n backward), so the first step
    // lands on the first or last control.
    const int start = at != list.end() ? static_cast<int>(at - list.begin()) : (forward ? -1 : n);
    const int step = forward ? 1 : -1;
    for (int k = 1; k <= n; ++k) {
        // Keeps negatives in range: with n = 3, start 0 and going backward, k = 1 gives ((-1 % 3)
        // + 3) % 3 = 2, the last control.
        TWinControl* c = list[((start + step * k) % n + n) % n];
        if (c == current) continue;
        if (c->CanFocus() && (!checkTabStop || c->TabStop())) return c;
    }
    return nullptr;
}

void TForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    // With nothing focusable the focus stays where it is.
    if (TWinControl* next = FindNextControl(current, forward, checkTabStop)) FocusControl(next);
}

void TForm::PressKey(WORD key, TShiftState shift) {
    TWinControl* target = focused_;
    if (target && target->ListOpen() && (key == VK_ESCAPE || key == VK_RETURN)) {
        target->CloseList(key == VK_RETURN);
        return;
    }
    const bool plain = (shift & (ssCtrl | ssAlt)) == 0;
    if (plain && !(target && target->WantsKey(key, shift))) {
        if (key == VK_TAB) {
            // Tab starts from ActiveControl, not from the focused control.
            SelectNext(active_, (shift & ssShift) == 0);
            return;
        }
        if (key == VK_RETURN || key == VK_ESCAPE) {
            std::vector<TControl*> all;
            CollectControls(this, all);
            for (TControl* c : all)
                if (c->DialogKey(key, shift)) return;
        }
    }
    if (keyPreview_ && OnKeyDown) {
        OnKeyDown(this, key, shift);
        if (key == 0) return;
    }
    target = focused_;  // the preview may have moved the focus
    // The form itself has the focus: the key is its own, previewed or not (the label dialogs
    // close on Escape only so).
    if (!target && !keyPreview_ && OnKeyDown) {
        OnKeyDown(this, key, shift);
        if (key == 0) return;
    }
    if (target) {
        if (target->OnKeyDown) {
            target->OnKeyDown(target, key, shift);
            if (key == 0) return;
        }
        // HandleKey can also consume the key by setting it to 0.
        target->HandleKey(key, shift);
        if (key == 0) return;
    }
    const bool alnum = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if ((shift & ssAlt) && alnum) {
        std::vector<TControl*> all;
        CollectControls(this, all);
        const char32_t letter = detail::FoldCase(key);
        for (TControl* c : all)
            if (c->Reachable() && c->DialogChar(letter)) return;
        // Alt with a letter or digit stops here even when no control has that accelerator, so it
        // never reaches F1.
        return;
    }
    // Only F1 with no modifiers; the help is for the focused control, else the form.
    if (key == VK_F1 && shift == ssNone) Application->HelpFor(target ? static_cast<TControl*>(target) : this);
}

void TForm::TypeChar(char32_t ch) {
    if (keyPreview_ && OnKeyPress) {
        OnKeyPress(this, ch);
        if (ch == 0) return;
    }
    TWinControl* target = focused_;
    // With the form itself focused, a character that passes the preview is dropped.
    if (!target) return;
    if (target->OnKeyPress) {
        target->OnKeyPress(target, ch);
        if (ch == 0) return;
    }
    target->AcceptChar(ch);
}

}  // namespace vcl
