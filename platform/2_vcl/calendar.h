// A month calendar: one day chosen, shown with the rest of its month. The arrows move the day
// by one (left, right) or a week (up, down), Page Up and Page Down by a month, Home and End to
// the month's first and last day; a click picks a day. The desktop shows it as a calendar.
// Not here: which days a dialog accepts (its own checks after OnChange).
#pragma once

#include "platform/1_text/datetime.h"
#include "platform/2_vcl/control.h"

namespace vcl {

class TMonthCalendar : public TWinControl {
public:
    explicit TMonthCalendar(TComponent* AOwner);

    text::TDateTime Date() const { return date_; }
    // Sets the day (its time of day dropped); OnChange when it differs.
    void SetDate(text::TDateTime date);
    // The user's click on a day.
    void PickDate(text::TDateTime date) { SetDate(date); }

    bool WantsKey(WORD key, TShiftState shift) const override;
    void HandleKey(WORD& key, TShiftState shift) override;

    TNotifyEvent OnChange;

private:
    text::TDateTime date_;
};

}  // namespace vcl
