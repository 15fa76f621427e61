// The calendar's day and the keys that move it, kept to days that exist (31 January plus a
// month is the last day of February).
#include "platform/2_vcl/calendar.h"

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

// Moves by whole months and keeps the day inside the target month: 31 January plus 1 gives index
// 1, the same year, and day min(31, 28 or 29).
text::TDateTime AddMonths(text::TDateTime date, int months) {
    const text::Date d = text::DecodeDate(date);
    int month = d.month - 1 + months;
    // A negative index lowers the year: January minus 1 gives index -1, and (11 + 1) / 12 = 1 year
    // back, which the next line turns into month 12.
    const int year = d.year + (month >= 0 ? month / 12 : -((11 - month) / 12));
    month = ((month % 12) + 12) % 12 + 1;
    return text::EncodeDate(year, month, std::min(d.day, text::DaysInMonth(year, month)));
}

}  // namespace

// Starts on today with its time dropped; TabStop makes the calendar reachable by Tab and so able
// to take its keys.
TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner), date_(std::floor(text::Today())) {
    SetTabStop(true);
}

void TMonthCalendar::SetDate(text::TDateTime date) {
    // Dropping the time first makes two times of the same day equal, so they raise no OnChange.
    date = std::floor(date);
    if (date == date_) return;
    date_ = date;
    if (OnChange) OnChange(this);
}

bool TMonthCalendar::WantsKey(WORD key, TShiftState shift) const {
    return shift == ssNone && (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN ||
                               key == VK_PRIOR || key == VK_NEXT || key == VK_HOME || key == VK_END);
}

void TMonthCalendar::HandleKey(WORD& key, TShiftState shift) {
    // Unwanted keys, and any key with a shift, go to the base handler; wanted keys are consumed
    // even when the day stays the same, as Home on the 1st does.
    if (!WantsKey(key, shift)) return TWinControl::HandleKey(key, shift);
    const text::Date d = text::DecodeDate(date_);
    switch (key) {
        case VK_LEFT: SetDate(date_ - 1); break;
        case VK_RIGHT: SetDate(date_ + 1); break;
        case VK_UP: SetDate(date_ - 7); break;
        case VK_DOWN: SetDate(date_ + 7); break;
        case VK_PRIOR: SetDate(AddMonths(date_, -1)); break;
        case VK_NEXT: SetDate(AddMonths(date_, 1)); break;
        case VK_HOME: SetDate(text::EncodeDate(d.year, d.month, 1)); break;
        case VK_END: SetDate(text::EncodeDate(d.year, d.month, text::DaysInMonth(d.year, d.month))); break;
        default: break;
    }
    key = 0;
}

}  // namespace vcl
