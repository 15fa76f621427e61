// The month calendar's keys, kept to days that exist.
#include "platform/2_vcl/calendar.h"

#include <gtest/gtest.h>

#include "platform/2_vcl/form.h"

namespace {

using text::EncodeDate;

TEST(MonthCalendar, KeysMoveTheDayWithinDaysThatExist) {
    struct Case {
        text::TDateTime from;
        vcl::WORD key;
        text::TDateTime to;
    };
    // Each case gives a date, a key and the expected date. Arrows move one day or one week. Page
    // Down and Page Up move a month, clamped to that month's last day. End and Home go to the
    // month's last and first day. Because 2024 is a leap year, 31 January plus a month gives 29
    // February.
    const Case kCases[] = {
        {EncodeDate(2023, 12, 31), vcl::VK_RIGHT, EncodeDate(2024, 1, 1)},
        {EncodeDate(2024, 3, 1), vcl::VK_LEFT, EncodeDate(2024, 2, 29)},
        {EncodeDate(2024, 1, 3), vcl::VK_UP, EncodeDate(2023, 12, 27)},
        {EncodeDate(2024, 2, 26), vcl::VK_DOWN, EncodeDate(2024, 3, 4)},
        {EncodeDate(2023, 1, 31), vcl::VK_NEXT, EncodeDate(2023, 2, 28)},  // the month's last day
        {EncodeDate(2024, 1, 31), vcl::VK_NEXT, EncodeDate(2024, 2, 29)},
        {EncodeDate(2024, 1, 15), vcl::VK_PRIOR, EncodeDate(2023, 12, 15)},
        {EncodeDate(2024, 12, 15), vcl::VK_NEXT, EncodeDate(2025, 1, 15)},
        {EncodeDate(2024, 2, 10), vcl::VK_END, EncodeDate(2024, 2, 29)},
        {EncodeDate(2024, 2, 10), vcl::VK_HOME, EncodeDate(2024, 2, 1)},
    };
    vcl::TForm form(nullptr);
    auto* calendar = vcl::NewControl<vcl::TMonthCalendar>(&form, "calFecha");
    int changes = 0;
    // The counter shows that each key fires OnChange exactly once.
    calendar->OnChange = [&](vcl::TObject*) { ++changes; };
    for (const auto& c : kCases) {
        calendar->SetDate(c.from);
        // The reset comes after SetDate, so any change SetDate itself reports is not counted
        // against the key.
        changes = 0;
        vcl::WORD key = c.key;
        // With no shift state, the calendar must claim every one of these navigation keys before
        // HandleKey is called.
        ASSERT_TRUE(calendar->WantsKey(key, vcl::ssNone));
        calendar->HandleKey(key, vcl::ssNone);
        EXPECT_EQ(key, 0) << "the calendar takes the key";
        EXPECT_EQ(calendar->Date(), c.to) << text::ToIsoDate(c.from) << " key " << c.key;
        EXPECT_EQ(changes, 1);
    }
    // Adding 0.75 to the date gives three quarters of a day past midnight, 18:00; Date must drop
    // that fraction and keep only the day.
    calendar->SetDate(EncodeDate(2024, 2, 10) + 0.75);
    EXPECT_EQ(calendar->Date(), EncodeDate(2024, 2, 10)) << "a day, without its time";
}

}  // namespace
