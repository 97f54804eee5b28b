#include "platform/format_date_time.h"

#include <cmath>

namespace platform {
namespace {

// The dates that exist: 1 January 0001 up to (not including) 1 January 10000.
constexpr TDateTime kFirstDate = -693593.0;
constexpr TDateTime kPastLastDate = 2958466.0;

// A format nested in a format ("c" or "ddddd" inside the short date, say) is expanded; one
// nested in that is not, so settings that name each other cannot recurse without end.
constexpr int kMaxFormatDepth = 2;

char UpperLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Case-insensitive test (A-Z) whether text holds word at at.
bool HasWordAt(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (UpperLetter(text[at + i]) != UpperLetter(word[i])) return false;
  }
  return true;
}

// The parts of one value, decoded once. A value outside the dates that exist (or not a
// number) gives zero parts and no day of the week, so nothing indexes a name table with it.
struct DecodedValue {
  DateParts date;
  TimeParts time;
  int day_of_week = 0;  // 1 = Sunday .. 7 = Saturday; 0 for none

  explicit DecodedValue(TDateTime value) {
    if (!std::isfinite(value) || value < kFirstDate || value >= kPastLastDate) return;
    date = DecodeDate(value);
    time = DecodeTime(value);
    day_of_week = DayOfWeek(value);
  }
};

class DateTimeFormatter {
 public:
  DateTimeFormatter(TDateTime value, const FormatSettings& settings)
      : value_(value), settings_(settings) {}

  void Append(std::string_view format, int depth);
  std::string Take() { return std::move(out_); }

 private:
  void AppendNumber(int number, int digits);
  void AppendName(const std::string* names, std::size_t count, int index);
  bool TwelveHourClockFollows(std::string_view format, std::size_t from) const;

  DecodedValue value_;
  const FormatSettings& settings_;
  std::string out_;
};

void DateTimeFormatter::AppendNumber(int number, int digits) {
  const std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < digits) {
    out_.append(static_cast<std::size_t>(digits) - text.size(), '0');
  }
  out_ += text;
}

// names[index - 1]; nothing for an index outside the table.
void DateTimeFormatter::AppendName(const std::string* names, std::size_t count, int index) {
  if (index >= 1 && static_cast<std::size_t>(index) <= count) out_ += names[index - 1];
}

// Whether an "h" is on the 12-hour clock: the first "a" outside quotes after it, before the
// next "h", starts "am/pm", "a/p" or "ampm".
bool DateTimeFormatter::TwelveHourClockFollows(std::string_view format, std::size_t from) const {
  bool quoted = false;
  for (std::size_t i = from; i < format.size(); ++i) {
    switch (format[i]) {
      case 'A':
      case 'a':
        if (quoted) break;
        return HasWordAt(format, i, "am/pm") || HasWordAt(format, i, "a/p") ||
               HasWordAt(format, i, "ampm");
      case 'H':
      case 'h':
        return false;
      case '\'':
      case '"':
        quoted = !quoted;
        break;
      default:
        break;
    }
  }
  return false;
}

void DateTimeFormatter::Append(std::string_view format, int depth) {
  if (depth >= kMaxFormatDepth) return;
  const DateParts& date = value_.date;
  const TimeParts& time = value_.time;
  char last_letter = ' ';
  bool twelve_hour_clock = false;
  std::size_t i = 0;
  while (i < format.size()) {
    const char starter = format[i++];
    char token = UpperLetter(starter);
    if (token >= 'A' && token <= 'Z') {
      // "m" right after an hour means minutes.
      if (token == 'M' && last_letter == 'H') token = 'N';
      last_letter = token;
    }
    // How often the letter is repeated (any case), the first included; the repeats are used.
    auto take_count = [&] {
      int count = 1;
      while (i < format.size() && UpperLetter(format[i]) == UpperLetter(starter)) {
        ++i;
        ++count;
      }
      return count;
    };
    switch (token) {
      case 'Y':
        if (take_count() <= 2) {
          AppendNumber(date.year % 100, 2);
        } else {
          AppendNumber(date.year, 4);
        }
        break;
      case 'M': {
        const int count = take_count();
        if (count <= 2) {
          AppendNumber(date.month, count);
        } else if (count == 3) {
          AppendName(settings_.short_month_names.data(), 12, date.month);
        } else {
          AppendName(settings_.long_month_names.data(), 12, date.month);
        }
        break;
      }
      case 'D': {
        const int count = take_count();
        if (count <= 2) {
          AppendNumber(date.day, count);
        } else if (count == 3) {
          AppendName(settings_.short_day_names.data(), 7, value_.day_of_week);
        } else if (count == 4) {
          AppendName(settings_.long_day_names.data(), 7, value_.day_of_week);
        } else if (count == 5) {
          Append(settings_.short_date_format, depth + 1);
        } else {
          Append(settings_.long_date_format, depth + 1);
        }
        break;
      }
      case 'H': {
        const int count = take_count();
        if (TwelveHourClockFollows(format, i)) twelve_hour_clock = true;
        int hour = time.hour;
        if (twelve_hour_clock) {
          if (hour == 0) {
            hour = 12;
          } else if (hour > 12) {
            hour -= 12;
          }
        }
        AppendNumber(hour, count > 2 ? 2 : count);
        break;
      }
      case 'N': {
        const int count = take_count();
        AppendNumber(time.minute, count > 2 ? 2 : count);
        break;
      }
      case 'S': {
        const int count = take_count();
        AppendNumber(time.second, count > 2 ? 2 : count);
        break;
      }
      case 'Z': {
        const int count = take_count();
        AppendNumber(time.millisecond, count > 3 ? 3 : count);
        break;
      }
      case 'T':
        if (take_count() == 1) {
          Append(settings_.short_time_format, depth + 1);
        } else {
          Append(settings_.long_time_format, depth + 1);
        }
        break;
      case 'C':
        take_count();
        Append(settings_.short_date_format, depth + 1);
        if (time.hour != 0 || time.minute != 0 || time.second != 0) {
          out_ += ' ';
          Append(settings_.long_time_format, depth + 1);
        }
        break;
      case 'A': {
        // "am/pm" and "a/p" copy the half that applies as the format writes it; "ampm"
        // gives the settings' texts.
        const std::size_t at = i - 1;
        const bool afternoon = time.hour >= 12;
        if (HasWordAt(format, at, "am/pm")) {
          out_ += format.substr(afternoon ? at + 3 : at, 2);
          i = at + 5;
          twelve_hour_clock = true;
        } else if (HasWordAt(format, at, "a/p")) {
          out_ += format[afternoon ? at + 2 : at];
          i = at + 3;
          twelve_hour_clock = true;
        } else if (HasWordAt(format, at, "ampm")) {
          out_ += afternoon ? settings_.time_pm_string : settings_.time_am_string;
          i = at + 4;
          twelve_hour_clock = true;
        } else {
          out_ += starter;
        }
        break;
      }
      case '/':
        if (settings_.date_separator != '\0') out_ += settings_.date_separator;
        break;
      case ':':
        if (settings_.time_separator != '\0') out_ += settings_.time_separator;
        break;
      case '\'':
      case '"': {
        // Quoted text is copied up to the matching quote (or to the end).
        const std::size_t close = format.find(starter, i);
        const std::size_t end = close == std::string_view::npos ? format.size() : close;
        out_ += format.substr(i, end - i);
        i = close == std::string_view::npos ? end : end + 1;
        break;
      }
      default:
        out_ += starter;
        break;
    }
  }
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime value,
                           const FormatSettings& settings) {
  DateTimeFormatter formatter(value, settings);
  // An empty format shows the value as "c" does.
  formatter.Append(format.empty() ? std::string_view("c") : format, 0);
  return formatter.Take();
}

}  // namespace platform
