/*
 * Checks how a format text is turned into the text of a date and time. ExpectFormats runs a table
 * of formats over one value with given settings, and the value is mostly one afternoon whose parts
 * are easy to tell apart. The tables cover the letters, the twelve-hour clock, separators and
 * quotes; the later cases cover formats that name themselves, values outside the calendar and the
 * settings shared by the process.
 */
#include "platform/format_date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

// Adds the time's fraction to the day number. Both optionals are dereferenced unchecked, so the
// parts must form a real date and time.
TDateTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
  return *EncodeDate(year, month, day) + *EncodeTime(hour, minute, second, ms);
}

struct Case {
  const char* format;
  const char* expected;
};

// The format is printed in quotes on a failure, so that the row can be found and an empty format
// can be seen.
void ExpectFormats(TDateTime value, const FormatSettings& settings,
                   std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(FormatDateTime(c.format, value, settings), c.expected) << '"' << c.format << '"';
  }
}

// Tuesday 5 March 2024, 14:07:09.045.
const TDateTime kAfternoon = At(2024, 3, 5, 14, 7, 9, 45);

// The length of a run of one letter picks the form, and a longer run than the longest form counts
// as that form: "mmmmm" gives March just as "mmmm" does. No hour stands before an "m" here, so it
// is the month throughout.
TEST(FormatDateTime, DateLetters) {
  ExpectFormats(kAfternoon, FormatSettings{},
                {{"d", "5"},
                 {"dd", "05"},
                 {"ddd", "Tue"},
                 {"dddd", "Tuesday"},
                 {"ddddd", "3/5/24"},
                 {"dddddd", "Tuesday, March 05, 2024"},
                 {"m", "3"},
                 {"mm", "03"},
                 {"mmm", "Mar"},
                 {"mmmm", "March"},
                 {"mmmmm", "March"},
                 {"y", "24"},
                 {"yy", "24"},
                 {"yyy", "2024"},
                 {"yyyy", "2024"},
                 {"DD/MM/YYYY", "05/03/2024"},
                 {"Mm", "03"},  // the case of a letter does not split a run
                 {"yyyymmdd", "20240305"}});
}

// "t" and "tt" give the short and the long time. "c" is the short date followed by the long time,
// and an empty format acts as "c".
TEST(FormatDateTime, TimeLetters) {
  ExpectFormats(kAfternoon, FormatSettings{},
                {{"h", "14"},
                 {"hh", "14"},
                 {"hhh", "14"},
                 {"n", "7"},
                 {"nn", "07"},
                 {"s", "9"},
                 {"ss", "09"},
                 {"z", "45"},
                 {"zzz", "045"},
                 {"zzzz", "045"},
                 {"h:m", "14:7"},
                 {"hh:mm:ss", "14:07:09"},
                 {"hh mm", "14 07"},   // "m" after an hour is minutes...
                 {"h d m", "14 5 3"},  // ...but not after another letter
                 {"hh:nn mm", "14:07 03"},
                 {"t", "2:07 PM"},
                 {"tt", "2:07:09 PM"},
                 {"c", "3/5/24 2:07:09 PM"},
                 {"", "3/5/24 2:07:09 PM"}});
}

// A marker turns the nearest hour into twelve-hour form, even an hour that follows it, as in "ampm
// h". The slashed markers take their letters and case from the format itself, while "ampm" takes
// its text from the settings. A lone "a" is no marker and is copied.
TEST(FormatDateTime, TwelveHourClock) {
  ExpectFormats(kAfternoon, FormatSettings{},
                {{"h:mm am/pm", "2:07 pm"},
                 {"h:mm AM/PM", "2:07 PM"},
                 {"h:mm Am/Pm", "2:07 Pm"},
                 {"h:mm a/p", "2:07 p"},
                 {"h:mm A/P", "2:07 P"},
                 {"h:mm ampm", "2:07 PM"},
                 {"hh 'am/pm'", "14 am/pm"},  // quoted: not a clock marker
                 {"h hh am/pm", "14 02 pm"},  // only the "h" nearest the marker
                 {"ampm h", "PM 2"},
                 {"h a", "14 a"},
                 {"h Ax", "14 Ax"}});
  FormatSettings settings;
  settings.time_am_string = "vorm.";
  settings.time_pm_string = "nachm.";
  // Hour 0 is shown as 12 in the morning; the own strings appear for "ampm" alone.
  ExpectFormats(At(2024, 3, 5, 0, 5, 0), settings,
                {{"h:nn ampm", "12:05 vorm."}, {"h:nn am/pm", "12:05 am"}, {"hh a/p", "12 a"}});
  ExpectFormats(At(2024, 3, 5, 12, 30, 0), settings,
                {{"h:nn ampm", "12:30 nachm."}, {"h:nn AM/PM", "12:30 PM"}});
}

// "/" and ":" stand for the separators of the settings, also inside the short date that "ddddd"
// expands to. Quoted text is copied without its quotes, and one kind of quote may hold the other.
TEST(FormatDateTime, SeparatorsQuotesAndOtherCharacters) {
  FormatSettings settings;
  settings.date_separator = '.';
  settings.time_separator = '-';
  ExpectFormats(kAfternoon, settings,
                {{"dd/mm/yyyy", "05.03.2024"},
                 {"hh:nn", "14-07"},
                 {"'d' d", "d 5"},
                 {"\"at\" hh", "at 14"},
                 {"\"it's\" d", "it's 5"},
                 {"'abc", "abc"},  // an unclosed quote runs to the end
                 {"x, b; q!", "x, b; q!"},
                 {"ddddd", "3.5.24"}});
  // A zero character as the separator writes nothing, so day 5 and month 3 run together as "53".
  settings.date_separator = '\0';
  EXPECT_EQ(FormatDateTime("d/m", kAfternoon, settings), "53");
}

// The time is left out only at exactly 0:00:00; one second later it is back.
TEST(FormatDateTime, TheDateTimeFormatLeavesOutMidnight) {
  EXPECT_EQ(FormatDateTime("c", At(2024, 3, 5, 0, 0, 0), FormatSettings{}), "3/5/24");
  EXPECT_EQ(FormatDateTime("c", At(2024, 3, 5, 0, 0, 1), FormatSettings{}), "3/5/24 12:00:01 AM");
}

// The outer "c" expands to the short date, a space and the long time. The short date is "c" again
// and adds a space of its own, but the formats below it give nothing, which leaves two spaces.
TEST(FormatDateTime, FormatsNamingThemselvesDoNotRecurseWithoutEnd) {
  FormatSettings settings;
  settings.short_date_format = "c";
  settings.long_time_format = "tt";
  settings.short_time_format = "t";
  settings.long_date_format = "dddddd";
  // One level of nesting is expanded, the next is not.
  EXPECT_EQ(FormatDateTime("c", kAfternoon, settings), "  ");
  EXPECT_EQ(FormatDateTime("dddddd|t", kAfternoon, settings), "|");
}

// The last two values are one day before 1 January of year 1 and one day after 31 December 9999.
// Day and month names come out empty, so only the three spaces around them remain.
TEST(FormatDateTime, ValuesOutsideTheCalendarGiveZerosAndNoNames) {
  for (const TDateTime value :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300,
        -1e300, -693594.0, 2958466.0}) {
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy dddd mmmm hh:nn", value, FormatSettings{}),
              "00/00/0000   00:00")
        << value;
  }
  // The first and the last day of the calendar are still formatted.
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", -693593.0, FormatSettings{}), "0001-01-01");
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", 2958465.0, FormatSettings{}), "9999-12-31");
}

TEST(FormatDateTime, UsesTheSettingsInForceByDefault) {
  FormatSettings settings;
  settings.short_date_format = "yyyy-mm-dd";
  SetFormatSettings(settings);
  EXPECT_EQ(FormatDateTime("ddddd", kAfternoon), "2024-03-05");
  // The settings in force are shared by the whole process, so the defaults are put back for
  // whatever runs next.
  SetFormatSettings(FormatSettings{});
  EXPECT_EQ(FormatDateTime("ddddd", kAfternoon), "3/5/24");
}

}  // namespace
}  // namespace platform
