/*
 * Checks the conversions between calendar parts and a double whose whole part counts days from 30
 * December 1899 and whose fraction is the time of day. Encoding gives an empty optional for parts
 * that do not exist, and decoding gives zeros for values outside the calendar, so both directions
 * are tried at their limits.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace platform {
namespace {

TEST(DateTime, EncodesDaysSinceTheEndOf1899) {
  struct Case {
    int year, month, day;
    double value;
  };
  // 1900 had no 29 February: 1 January is day 2, so 1 March is 2 + 31 + 28 = 61.
  const Case cases[] = {{1899, 12, 30, 0},   {1899, 12, 31, 1},     {1900, 3, 1, 61},
                        {2000, 1, 1, 36526}, {1997, 12, 31, 35795}, {2024, 2, 29, 45351}};
  for (const Case& c : cases) {
    const auto value = EncodeDate(c.year, c.month, c.day);
    ASSERT_TRUE(value.has_value()) << c.year;
    EXPECT_DOUBLE_EQ(*value, c.value);
    // Three quarters of a day must leave the date alone; rounding to the nearest day would give
    // the next one.
    const DateParts back = DecodeDate(*value + 0.75);
    EXPECT_EQ(back.year, c.year);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day, c.day);
  }
}

TEST(DateTime, EveryDayOfTheCalendarDecodesToItself) {
  const double first = *EncodeDate(1, 1, 1);
  const double last = *EncodeDate(9999, 12, 31);
  // Whole numbers of this size are exact in a double, so stepping by 1 gathers no error.
  for (double day = first; day <= last; day += 1) {
    const DateParts parts = DecodeDate(day);
    const auto again = EncodeDate(parts.year, parts.month, parts.day);
    ASSERT_TRUE(again.has_value()) << day;
    ASSERT_DOUBLE_EQ(*again, day);
  }
}

TEST(DateTime, ValuesOutsideTheCalendarDecodeToZeros) {
  // NaN makes every ordered comparison false, so it is tried beside the values that are merely too
  // small or too large.
  for (double value : {-1e9, 3e6, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(DecodeDate(value).year, 0) << value;
    EXPECT_EQ(DayOfWeek(value), 0) << value;
    EXPECT_EQ(DecodeTime(value).hour, 0) << value;
  }
}

TEST(DateTime, RefusesDatesAndTimesThatDoNotExist) {
  EXPECT_FALSE(EncodeDate(1997, 13, 1));
  EXPECT_FALSE(EncodeDate(1997, 2, 29));
  EXPECT_FALSE(EncodeDate(1900, 2, 29));
  EXPECT_TRUE(EncodeDate(2000, 2, 29));
  EXPECT_FALSE(EncodeDate(0, 1, 1));
  EXPECT_FALSE(EncodeTime(24, 0, 0, 0));
  EXPECT_FALSE(EncodeTime(12, 60, 0, 0));
}

TEST(DateTime, TimeOfDayRoundTripsToTheMillisecond) {
  // The last millisecond of a day. Added to 35795 the fraction loses some of its low bits, so
  // cutting off instead of rounding could give 998.
  const double t = *EncodeTime(23, 59, 59, 999);
  const TimeParts parts = DecodeTime(35795 + t);
  EXPECT_EQ(parts.hour, 23);
  EXPECT_EQ(parts.minute, 59);
  EXPECT_EQ(parts.second, 59);
  EXPECT_EQ(parts.millisecond, 999);
}

TEST(DateTime, DayOfWeekCountsFromSunday) {
  EXPECT_EQ(DayOfWeek(0), 7);                          // 30 December 1899: a Saturday
  EXPECT_EQ(DayOfWeek(*EncodeDate(2026, 12, 21)), 2);  // a Monday
}

}  // namespace
}  // namespace platform
