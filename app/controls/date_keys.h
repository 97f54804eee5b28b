// What the date edit's single keys do to its date, and the text it shows a date as.
#pragma once

#include <optional>
#include <string>

#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace app {

// The desktop's date, without the time of day.
platform::TDateTime Today();

// The date a key moves to from the last valid date: "+" or "=" the next day, "-" the day
// before, "t" today, "m" the first of the month (of the month before when already there), "h"
// the month's last day (of the month after when already there), "y" 1 January (of the year
// before when already there), "r" 31 December (of the year after when already there); letters
// in either case. Nothing for any other key, for no usable date, or when the date to go to
// does not exist.
std::optional<platform::TDateTime> DateAfterKey(char key, platform::TDateTime last_valid,
                                                platform::TDateTime today);

// The date as the date edit shows it: in the short date format's order and with its
// separator, day and month in two digits and the year in four, so that the text fits the
// edit's mask and reads back as the same date whatever the short format writes.
std::string DateEditText(platform::TDateTime date, const platform::FormatSettings& settings =
                                                       platform::CurrentFormatSettings());
// The edit mask of those texts: a digit place for each digit, the separator between.
std::string DateEditMask(
    const platform::FormatSettings& settings = platform::CurrentFormatSettings());

// The day clamped to the month's last day, so that moving a date to another month or year
// keeps a date that exists (31 January to February gives its last day).
std::optional<platform::TDateTime> DateInMonth(int year, int month, int day);

}  // namespace app
