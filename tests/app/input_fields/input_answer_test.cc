// The answers' encodings as the form writes them and reads them back, and the answer text as
// it goes into the text to type.
#include "app/input_fields/input_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

using namespace std::string_literals;

TEST(InputAnswer, EncodingsAreTheBytesTheFormReadsBack) {
  platform::TMemoryStream answer;
  WriteFreeFormAnswer(answer, "two\r\nlines");
  EXPECT_EQ(answer.Bytes(), "two\r\nlines\0"s);
  WriteFreeFormAnswer(answer, "");
  EXPECT_EQ(answer.Bytes(), "\0"s);

  WriteDateAnswer(answer, "12/26/2026", true, 46382.0);
  EXPECT_EQ(answer.Length(), 10 + 10);
  EXPECT_EQ(answer.Bytes().substr(0, 12), "12/26/2026\0L"s);
  const auto date = ReadDateAnswer(answer);
  ASSERT_TRUE(date.has_value());
  EXPECT_TRUE(date->long_style);
  EXPECT_EQ(date->date, 46382.0);
  WriteDateAnswer(answer, "", false, 2.0);
  ASSERT_TRUE(ReadDateAnswer(answer).has_value());
  EXPECT_FALSE(ReadDateAnswer(answer)->long_style);
  WriteFreeFormAnswer(answer, "12345678");  // nine bytes: no date
  EXPECT_FALSE(ReadDateAnswer(answer).has_value());

  WritePickListAnswer(answer, {"*Fruit", "Apple", "Pear"}, {1, 258});
  EXPECT_EQ(answer.Bytes(), "*Fruit, Apple, Pear\0\x01\x00\x02\x01"s);
  EXPECT_EQ(ReadPickListPositions(answer), (std::vector<std::uint16_t>{1, 258}));
  WritePickListAnswer(answer, {}, {});
  EXPECT_EQ(answer.Bytes(), "\0"s);
  EXPECT_TRUE(ReadPickListPositions(answer).empty());
  // A value that lies half beyond the end is not read.
  platform::TMemoryStream odd("A\0\x03\x00\x07"s);
  EXPECT_EQ(ReadPickListPositions(odd), (std::vector<std::uint16_t>{3}));
}

TEST(InputAnswer, OnlyLoneBracesOfAnAnswerAreWrittenAsBraceTags) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"{", "{@LEFTBRACE}"},
      {"}", "{@RIGHTBRACE}"},
      {"a}b{c", "a{@RIGHTBRACE}b{@LEFTBRACE}c"},
      {"{{x}", "{@LEFTBRACE}{x}"},
      {"{@CR}", "{@CR}"},
      {"{@INPUT a {b}}", "{@INPUT a {b}}"},
      {"}{", "{@RIGHTBRACE}{@LEFTBRACE}"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(WithLoneBracesAsTags(text), expected) << text;
  }
  const platform::TMemoryStream answer("x}\0\x01\x00"s);
  EXPECT_EQ(AnswerTextForText(answer), "x{@RIGHTBRACE}") << "only the text before the zero byte";
}

}  // namespace
}  // namespace app
