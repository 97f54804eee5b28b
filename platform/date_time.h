// Date-time values as the class library keeps them: days since 30 December 1899, the time
// of day as the fraction.
#pragma once

#include <optional>

namespace platform {

using TDateTime = double;

struct DateParts {
  int year = 0, month = 0, day = 0;
};
struct TimeParts {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Nothing when the date or time does not exist.
std::optional<TDateTime> EncodeDate(int year, int month, int day);
std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int millisecond);
DateParts DecodeDate(TDateTime value);
TimeParts DecodeTime(TDateTime value);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime value);
bool IsLeapYear(int year);

// The current local date and time of the desktop (the sim backend's virtual clock in tests).
TDateTime Now();

}  // namespace platform
