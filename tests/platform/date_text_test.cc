// Reading dates from their texts by the short date format's order and separator, and the
// four-digit year.
#include "platform/date_text.h"

#include <gtest/gtest.h>

#include "platform/format_date_time.h"

namespace platform {
namespace {

// Sets just the order and the separator; the other fields keep the defaults of FormatSettings.
FormatSettings Settings(const char* short_format, char separator) {
  FormatSettings settings;
  settings.short_date_format = short_format;
  settings.date_separator = separator;
  return settings;
}

TEST(StrToDate, ReadsTheNumbersInTheShortFormatsOrder) {
  // A text with only two numbers takes the current year, so the expected year comes from the
  // clock.
  const int this_year = DecodeDate(Now()).year;
  struct Case {
    const char* format;
    char separator;
    const char* text;
    int year, month, day;  // year 0: not a date
  };
  // The format gives the order of the numbers, not their width: "M/d/yy" takes 2026 as well as 98,
  // which becomes 1998, and a year of 0 becomes 1900. Without a year the remaining order holds, so
  // "12-26" under "yyyy-MM-dd" is month 12, day 26. Blanks around numbers are allowed; another
  // separator, a fourth number or trailing characters refuse the whole text.
  const Case cases[] = {
      {"M/d/yy", '/', "12/26/2026", 2026, 12, 26},
      {"M/d/yy", '/', " 1 / 2 / 98 ", 1998, 1, 2},
      {"M/d/yy", '/', "2/29/2024", 2024, 2, 29},
      {"M/d/yy", '/', "2/29/2023", 0, 0, 0},
      {"M/d/yy", '/', "12/26", this_year, 12, 26},
      {"M/d/yy", '/', "12/26/2026x", 0, 0, 0},
      {"M/d/yy", '/', "12/26/2026/1", 0, 0, 0},
      {"M/d/yy", '/', "12/26/20261", 0, 0, 0},
      {"M/d/yy", '/', "12", 0, 0, 0},
      {"M/d/yy", '/', "13/1/2026", 0, 0, 0},
      {"M/d/yy", '/', "", 0, 0, 0},
      {"dd.MM.yyyy", '.', "26.12.2026", 2026, 12, 26},
      {"dd.MM.yyyy", '.', "26.12", this_year, 12, 26},
      {"dd.MM.yyyy", '.', "26/12/2026", 0, 0, 0},
      {"yyyy-MM-dd", '-', "2026-12-26", 2026, 12, 26},
      {"yyyy-MM-dd", '-', "12-26", this_year, 12, 26},
      {"yyyy-MM-dd", '-', "0-1-1", 1900, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.text);
    const auto date = StrToDate(c.text, Settings(c.format, c.separator));
    if (c.year == 0) {
      EXPECT_FALSE(date.has_value());
      continue;
    }
    // Stops the test here when there is no date, since the next line dereferences it.
    ASSERT_TRUE(date.has_value());
    const DateParts parts = DecodeDate(*date);
    EXPECT_EQ(parts.year, c.year);
    EXPECT_EQ(parts.month, c.month);
    EXPECT_EQ(parts.day, c.day);
  }
}

// Letters inside quotes are literal text: the "y" of 'year' stays single while the yy after it is
// widened.
TEST(WithFourDigitYear, WidensTheYearAndKeepsTheRest) {
  EXPECT_EQ(WithFourDigitYear("M/d/yy"), "M/d/yyyy");
  EXPECT_EQ(WithFourDigitYear("dd.MM.yyyy"), "dd.MM.yyyy");
  EXPECT_EQ(WithFourDigitYear("yy-MM-dd"), "yyyy-MM-dd");
  EXPECT_EQ(WithFourDigitYear("'year' yy/MM"), "'year' yyyy/MM");
  // The widened format's texts read back as the same date.
  const FormatSettings settings = Settings("M/d/yy", '/');
  const TDateTime date = *EncodeDate(2026, 12, 26);
  const std::string text =
      FormatDateTime(WithFourDigitYear(settings.short_date_format), date, settings);
  EXPECT_EQ(text, "12/26/2026");
  // The text is read with the unwidened "M/d/yy" settings. A refused text would give an empty
  // optional, which equals no date.
  EXPECT_EQ(StrToDate(text, settings), date);
}

}  // namespace
}  // namespace platform
