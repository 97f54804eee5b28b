// The system's international settings that date and time texts use, read once at program
// start from the user's locale, and replaceable in tests.
#pragma once

#include <array>
#include <string>

namespace platform {

// Format strings use the class library's pattern letters (d dd ddd dddd, m mm mmm mmmm,
// yy yyyy, h hh, n nn, s ss, am/pm, a/p, ampm, "/" and ":" for the separators, quoted
// literals). Texts are Windows-1252.
struct FormatSettings {
  std::string short_date_format = "M/d/yy";
  std::string long_date_format = "dddd, MMMM dd, yyyy";
  std::string short_time_format = "h:mm AMPM";
  std::string long_time_format = "h:mm:ss AMPM";
  char date_separator = '/';
  char time_separator = ':';
  std::string time_am_string = "AM";
  std::string time_pm_string = "PM";
  std::array<std::string, 12> short_month_names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> long_month_names{"January",   "February", "March",    "April",
                                               "May",       "June",     "July",     "August",
                                               "September", "October",  "November", "December"};
  std::array<std::string, 7> short_day_names{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> long_day_names{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
};

// The settings in force (the locale's, once read; the US defaults before).
const FormatSettings& CurrentFormatSettings();
void SetFormatSettings(const FormatSettings& settings);
// Reads the user's LC_TIME locale into the settings in force; called once at start.
void LoadFormatSettingsFromLocale();

}  // namespace platform
