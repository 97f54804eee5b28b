#include "app/controls/date_keys.h"

#include <algorithm>
#include <cmath>

#include "platform/date_text.h"
#include "platform/format_date_time.h"

namespace app {
namespace {

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && platform::IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

// The format of the edit's texts, in the short format's order.
std::string DateEditFormat(const platform::FormatSettings& settings) {
  switch (platform::ShortDateOrder(settings)) {
    case platform::DateOrder::kDayMonthYear:
      return "dd/mm/yyyy";
    case platform::DateOrder::kYearMonthDay:
      return "yyyy/mm/dd";
    case platform::DateOrder::kMonthDayYear:
      break;
  }
  return "mm/dd/yyyy";
}

}  // namespace

platform::TDateTime Today() { return std::floor(platform::Now()); }

std::optional<platform::TDateTime> DateInMonth(int year, int month, int day) {
  if (month < 1 || month > 12 || year < 1 || year > 9999) return std::nullopt;
  return platform::EncodeDate(year, month, std::clamp(day, 1, DaysInMonth(year, month)));
}

std::optional<platform::TDateTime> DateAfterKey(char key, platform::TDateTime last_valid,
                                                platform::TDateTime today) {
  const auto existing = [](platform::TDateTime date) -> std::optional<platform::TDateTime> {
    const int year = platform::DecodeDate(date).year;
    if (year < 1 || year > 9999) return std::nullopt;
    return date;
  };
  switch (key) {
    case '+':
    case '=':
      return existing(last_valid + 1);
    case '-':
      return existing(last_valid - 1);
    case 't':
    case 'T':
      return today;
    default:
      break;
  }
  const platform::DateParts d = platform::DecodeDate(last_valid);
  if (d.year == 0) return std::nullopt;
  switch (key) {
    case 'm':
    case 'M':
      if (d.day != 1) return platform::EncodeDate(d.year, d.month, 1);
      return d.month == 1 ? platform::EncodeDate(d.year - 1, 12, 1)
                          : platform::EncodeDate(d.year, d.month - 1, 1);
    case 'h':
    case 'H': {
      // From the month of the next day, so that the last day moves on to the month after.
      const platform::DateParts next = platform::DecodeDate(last_valid + 1);
      if (next.year == 0 || next.year > 9999) return std::nullopt;
      return platform::EncodeDate(next.year, next.month, DaysInMonth(next.year, next.month));
    }
    case 'y':
    case 'Y':
      if (d.month != 1 || d.day != 1) return platform::EncodeDate(d.year, 1, 1);
      return platform::EncodeDate(d.year - 1, 1, 1);
    case 'r':
    case 'R':
      if (d.month != 12 || d.day != 31) return platform::EncodeDate(d.year, 12, 31);
      return platform::EncodeDate(d.year + 1, 12, 31);
    default:
      return std::nullopt;
  }
}

std::string DateEditText(platform::TDateTime date, const platform::FormatSettings& settings) {
  return platform::FormatDateTime(DateEditFormat(settings), date, settings);
}

std::string DateEditMask(const platform::FormatSettings& settings) {
  std::string mask;
  for (const char c : DateEditFormat(settings)) {
    if (c != '/') {
      mask += '0';
      continue;
    }
    // A separator that is a mask character of its own is written escaped.
    if (std::string_view("AaNnXx90Dd#HhBb><![]{}\\;").find(settings.date_separator) !=
        std::string_view::npos) {
      mask += '\\';
    }
    mask += settings.date_separator;
  }
  return mask;
}

}  // namespace app
