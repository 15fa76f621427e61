// Action lists: named commands with a hint, an image and a shortcut, executed from a tool
// button, a menu or the shortcut itself. A tool button linked to an action takes its hint and
// image and follows its enabled state.
// Not here: where keys are routed (form.h); a form offers its keys to IsShortCut itself.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/2_vcl/bars.h"
#include "platform/2_vcl/control.h"

namespace vcl {

class TAction : public TComponent {
public:
    explicit TAction(TComponent* AOwner) : TComponent(AOwner) {}

    const std::string& Hint() const { return hint_; }
    void SetHint(std::string_view hint);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // The key and shift state that execute it; 0: none.
    WORD ShortCutKey() const { return key_; }
    TShiftState ShortCutShift() const { return shift_; }
    void SetShortCut(WORD key, TShiftState shift) { key_ = key, shift_ = shift; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    TNotifyEvent OnExecute;
    // Runs OnExecute when enabled; true when it ran.
    bool Execute();

    // The tool button takes the hint and image now and the enabled state from now on, and a
    // click on it executes the action.
    void LinkButton(TToolButton* button);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Update(TToolButton* button) const;
    std::string hint_;
    int imageIndex_ = -1;
    WORD key_ = 0;
    TShiftState shift_ = ssNone;
    bool enabled_ = true;
    std::vector<TToolButton*> buttons_;
};

class TActionList : public TComponent {
public:
    explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
    // An action owned by the list's owner, as a form designer places it.
    TAction* Add(std::string_view name, std::string_view hint, int imageIndex, WORD key, TShiftState shift);
    const std::vector<TAction*>& Actions() const { return actions_; }
    // The key executes the enabled action whose shortcut it is; the key becomes 0 then.
    bool IsShortCut(WORD& key, TShiftState shift);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::vector<TAction*> actions_;
};

}  // namespace vcl
