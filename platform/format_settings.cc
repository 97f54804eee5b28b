#include "platform/format_settings.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

#include "platform/text_encoding.h"

namespace platform {
namespace {

FormatSettings& Settings() {
  static FormatSettings settings;
  return settings;
}

bool IsPatternLetter(char c) { return std::strchr("dDmMyYhHnNsStTzZcCaApP", c) != nullptr; }

// Rewrites a strftime format in the pattern letters of FormatDateTime.
std::string PatternFromStrftime(std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 == format.size()) {
      if (IsPatternLetter(c)) {
        out += '"';
        out += c;
        out += '"';
      } else {
        out += c;
      }
      continue;
    }
    char f = format[++i];
    if (f == 'E' || f == 'O' || f == '-' || f == '_' || f == '0') {
      if (i + 1 == format.size()) break;
      f = format[++i];
    }
    switch (f) {
      case 'd':
        out += "dd";
        break;
      case 'e':
        out += "d";
        break;
      case 'm':
        out += "mm";
        break;
      case 'y':
        out += "yy";
        break;
      case 'Y':
        out += "yyyy";
        break;
      case 'b':
      case 'h':
        out += "mmm";
        break;
      case 'B':
        out += "mmmm";
        break;
      case 'a':
        out += "ddd";
        break;
      case 'A':
        out += "dddd";
        break;
      case 'H':
      case 'I':
        out += "hh";
        break;
      case 'k':
      case 'l':
        out += "h";
        break;
      case 'M':
        out += "nn";
        break;
      case 'S':
        out += "ss";
        break;
      case 'p':
      case 'P':
        out += "ampm";
        break;
      case 'r':
        out += "hh:nn:ss ampm";
        break;
      case 'T':
        out += "hh:nn:ss";
        break;
      case 'R':
        out += "hh:nn";
        break;
      case 'D':
        out += "mm/dd/yy";
        break;
      case 'F':
        out += "yyyy-mm-dd";
        break;
      case 'n':
      case 't':
        out += ' ';
        break;
      case '%':
        out += '%';
        break;
      default:
        break;
    }
  }
  return out;
}

// The first separator of a format, or the given default.
char FirstSeparator(std::string_view format, char fallback) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%') {
      ++i;
      continue;
    }
    if (format[i] != ' ') return format[i];
  }
  return fallback;
}

std::string LocaleText(nl_item item) { return Utf8ToCp1252(nl_langinfo(item)); }

// The short time: the long time without its seconds.
std::string WithoutSeconds(std::string pattern) {
  for (const char* seconds : {":ss", ".ss", "ss"}) {
    if (const auto at = pattern.find(seconds); at != std::string::npos) {
      pattern.erase(at, std::strlen(seconds));
      break;
    }
  }
  return pattern;
}

}  // namespace

const FormatSettings& CurrentFormatSettings() { return Settings(); }

void SetFormatSettings(const FormatSettings& settings) { Settings() = settings; }

void LoadFormatSettingsFromLocale() {
  const char* name = std::setlocale(LC_TIME, "");
  if (name == nullptr || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0) {
    return;  // no locale chosen: keep the US settings
  }
  FormatSettings s;
  const std::string date_format = nl_langinfo(D_FMT);
  s.short_date_format = PatternFromStrftime(date_format);
  s.date_separator = FirstSeparator(date_format, '/');
  const bool day_first = date_format.find("%d") < date_format.find("%m") ||
                         date_format.find("%e") < date_format.find("%m");
  const bool year_first = date_format.rfind("%Y", 0) == 0 || date_format.rfind("%y", 0) == 0;
  s.long_date_format = year_first  ? "yyyy mmmm d, dddd"
                       : day_first ? "dddd, d mmmm yyyy"
                                   : "dddd, mmmm d, yyyy";
  s.time_am_string = LocaleText(AM_STR);
  s.time_pm_string = LocaleText(PM_STR);
  const std::string time_format =
      s.time_am_string.empty() ? nl_langinfo(T_FMT) : nl_langinfo(T_FMT_AMPM);
  s.long_time_format = PatternFromStrftime(time_format.empty() ? "%H:%M:%S" : time_format);
  s.short_time_format = WithoutSeconds(s.long_time_format);
  s.time_separator = FirstSeparator(time_format, ':');
  for (int m = 0; m < 12; ++m) {
    s.short_month_names[m] = LocaleText(static_cast<nl_item>(ABMON_1 + m));
    s.long_month_names[m] = LocaleText(static_cast<nl_item>(MON_1 + m));
  }
  for (int d = 0; d < 7; ++d) {
    s.short_day_names[d] = LocaleText(static_cast<nl_item>(ABDAY_1 + d));
    s.long_day_names[d] = LocaleText(static_cast<nl_item>(DAY_1 + d));
  }
  Settings() = s;
}

}  // namespace platform
