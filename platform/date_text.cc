#include "platform/date_text.h"

#include <vector>

namespace platform {
namespace {

constexpr int kMaxDigits = 4;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

class DateScanner {
 public:
  DateScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  std::optional<int> Number() {
    SkipBlanks();
    int value = 0;
    int digits = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      if (++digits > kMaxDigits) return std::nullopt;
      value = value * 10 + (text_[at_] - '0');
      ++at_;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }
  bool Separator() {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == separator_) {
      ++at_;
      return true;
    }
    return false;
  }
  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }

 private:
  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
};

}  // namespace

DateOrder ShortDateOrder(const FormatSettings& settings) {
  for (const char c : settings.short_date_format) {
    switch (Upper(c)) {
      case 'D':
        return DateOrder::kDayMonthYear;
      case 'Y':
        return DateOrder::kYearMonthDay;
      case 'M':
        return DateOrder::kMonthDayYear;
      default:
        break;
    }
  }
  return DateOrder::kMonthDayYear;
}

std::optional<TDateTime> StrToDate(std::string_view text, const FormatSettings& settings) {
  DateScanner scanner(text, settings.date_separator);
  std::vector<int> numbers;
  for (;;) {
    const auto number = scanner.Number();
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (numbers.size() == 3 || !scanner.Separator()) break;
  }
  if (numbers.size() < 2 || !scanner.AtEnd()) return std::nullopt;

  const DateOrder order = ShortDateOrder(settings);
  int year = 0, month = 0, day = 0;
  if (numbers.size() == 2) {
    year = DecodeDate(Now()).year;
    if (order == DateOrder::kDayMonthYear) {
      day = numbers[0], month = numbers[1];
    } else {
      month = numbers[0], day = numbers[1];
    }
  } else if (order == DateOrder::kDayMonthYear) {
    day = numbers[0], month = numbers[1], year = numbers[2];
  } else if (order == DateOrder::kYearMonthDay) {
    year = numbers[0], month = numbers[1], day = numbers[2];
  } else {
    month = numbers[0], day = numbers[1], year = numbers[2];
  }
  if (year < 100) year += 1900;
  return EncodeDate(year, month, day);
}

std::string WithFourDigitYear(std::string_view format) {
  std::string out;
  bool widened = false;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '"' || c == '\'') {  // quoted text is copied as it stands
      const std::size_t close = format.find(c, i + 1);
      const std::size_t end = close == std::string_view::npos ? format.size() : close + 1;
      out += format.substr(i, end - i);
      i = end;
      continue;
    }
    if (Upper(c) == 'Y') {
      std::size_t run = i;
      while (run < format.size() && Upper(format[run]) == 'Y') ++run;
      out += widened ? std::string(format.substr(i, run - i)) : std::string("yyyy");
      widened = true;
      i = run;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace platform
