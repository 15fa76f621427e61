// Actions, their linked tool buttons and the shortcut lookup of an action list.
#include "platform/2_vcl/actions.h"

#include <algorithm>

namespace vcl {

// Every linked button is refreshed at once; through Update an empty hint also turns the button's
// ShowHint off.
void TAction::SetHint(std::string_view hint) {
    hint_ = hint;
    for (TToolButton* b : buttons_) Update(b);
}

void TAction::SetImageIndex(int index) {
    imageIndex_ = index;
    for (TToolButton* b : buttons_) Update(b);
}

void TAction::SetEnabled(bool enabled) {
    enabled_ = enabled;
    for (TToolButton* b : buttons_) Update(b);
}

// A disabled action, or one with no handler, runs nothing and reports false, so a click on its
// button is ignored.
bool TAction::Execute() {
    if (!enabled_ || !OnExecute) return false;
    OnExecute(this);
    return true;
}

void TAction::Update(TToolButton* button) const {
    button->SetHint(hint_);
    button->SetShowHint(!hint_.empty());
    button->SetImageIndex(imageIndex_);
    button->SetEnabled(enabled_);
}

// A button linked twice is stored once but is still refreshed and given a new OnClick;
// FreeNotification makes its destruction reach Notification, which drops the pointer.
void TAction::LinkButton(TToolButton* button) {
    if (std::find(buttons_.begin(), buttons_.end(), button) == buttons_.end()) {
        buttons_.push_back(button);
        button->FreeNotification(this);
    }
    Update(button);
    button->OnClick = [this](TObject*) { Execute(); };
}

void TAction::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove) buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), component), buttons_.end());
}

TAction* TActionList::Add(std::string_view name, std::string_view hint, int imageIndex, WORD key, TShiftState shift) {
    // The list's owner owns the action, or the list itself when it has none; FreeNotification lets
    // the list forget an action that owner frees.
    auto* action = new TAction(Owner() ? Owner() : this);
    action->SetName(name);
    action->SetHint(hint);
    action->SetImageIndex(imageIndex);
    action->SetShortCut(key, shift);
    action->FreeNotification(this);
    actions_.push_back(action);
    return action;
}

bool TActionList::IsShortCut(WORD& key, TShiftState shift) {
    for (TAction* a : actions_)
        if (a->ShortCutKey() != 0 && a->ShortCutKey() == key && a->ShortCutShift() == shift && a->Enabled()) {
            key = 0;
            a->Execute();
            return true;
        }
    return false;
}

void TActionList::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove) actions_.erase(std::remove(actions_.begin(), actions_.end(), component), actions_.end());
}

}  // namespace vcl
