// Reading a date from its text, as the class library's string-to-date conversion does: by the
// order of day, month and year in the short date format and by the date separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/date_time.h"
#include "platform/format_settings.h"

namespace platform {

enum class DateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };

// By the first of the letters D, M and Y (either case) in the short date format; month first
// when there is none of them.
DateOrder ShortDateOrder(const FormatSettings& settings = CurrentFormatSettings());

// Two or three numbers of up to four digits, separated by the date separator, blanks allowed
// before each number and separator and at the end, nothing else. Two numbers are a day and a
// month of the current year; a year below 100 is one of the 1900s. Nothing when the text is
// not a date that exists.
std::optional<TDateTime> StrToDate(std::string_view text,
                                   const FormatSettings& settings = CurrentFormatSettings());

// A date format with its year widened to four digits ("M/d/yy" gives "M/d/yyyy"), so that the
// text of a date reads back as the same date.
std::string WithFourDigitYear(std::string_view format);

}  // namespace platform
