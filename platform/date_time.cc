#include "platform/date_time.h"

#include <cmath>

#include "platform/desktop.h"

namespace platform {
namespace {

constexpr int kDaysInMonth[2][12] = {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                     {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
constexpr double kMsPerDay = 86400000.0;
// Days from 1 January of year 1 to 30 December 1899, counting both.
constexpr long kDelta = 693594;

long DaysBeforeYear(int year) {
  const long y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

std::optional<TDateTime> EncodeDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  const auto& days = kDaysInMonth[IsLeapYear(year) ? 1 : 0];
  if (day < 1 || day > days[month - 1]) return std::nullopt;
  long n = DaysBeforeYear(year);
  for (int m = 1; m < month; ++m) n += days[m - 1];
  n += day;
  return static_cast<TDateTime>(n - kDelta);
}

std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    return std::nullopt;
  }
  const double ms = ((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond;
  return ms / kMsPerDay;
}

DateParts DecodeDate(TDateTime value) {
  DateParts parts;
  // Only the calendar's years 1..9999 have a date; anything else (NaN included) gives zeros.
  if (!(value >= -693593.0 && value < 2958466.0)) return parts;
  // Days since 1 January of year 1, counted from 0.
  long n = static_cast<long>(std::floor(value)) + kDelta - 1;
  // Whole 400-, 100- and 4-year cycles, then single years.
  const long cycles400 = n / 146097;
  n %= 146097;
  long cycles100 = n / 36524;
  if (cycles100 == 4) cycles100 = 3;  // the last day of a 400-year cycle
  n -= cycles100 * 36524;
  const long cycles4 = n / 1461;
  n %= 1461;
  long years = n / 365;
  if (years == 4) years = 3;  // the last day of a leap year
  n -= years * 365;
  const int year = static_cast<int>(cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years + 1);
  const auto& days = kDaysInMonth[IsLeapYear(year) ? 1 : 0];
  int month = 1;
  while (n >= days[month - 1]) {
    n -= days[month - 1];
    ++month;
  }
  parts.year = year;
  parts.month = month;
  parts.day = static_cast<int>(n) + 1;
  return parts;
}

TimeParts DecodeTime(TDateTime value) {
  if (!std::isfinite(value)) return {};
  const double fraction = value - std::floor(value);
  long ms = std::lround(fraction * kMsPerDay);
  if (ms >= 86400000L) ms = 86399999L;
  TimeParts parts;
  parts.millisecond = static_cast<int>(ms % 1000);
  ms /= 1000;
  parts.second = static_cast<int>(ms % 60);
  ms /= 60;
  parts.minute = static_cast<int>(ms % 60);
  parts.hour = static_cast<int>(ms / 60);
  return parts;
}

int DayOfWeek(TDateTime value) {
  if (!(value >= -693593.0 && value < 2958466.0)) return 0;
  // 30 December 1899 was a Saturday.
  const long n = static_cast<long>(std::floor(value));
  return static_cast<int>(((n % 7) + 7 + 6) % 7) + 1;
}

TDateTime Now() { return CurrentDesktop().Now(); }

}  // namespace platform
