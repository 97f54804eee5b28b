// Where a text too long is cut: at whole lines, key escapes and tags.
#include "app/main_form/text_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CutCase {
  const char* name;
  std::string text;
  std::size_t capacity;
  std::size_t expected;
};

TEST(TextCut, AnExpandedTextIsCutBeforeALineEndOrKeyEscapeThatWouldNotFit) {
  const std::string tab("\x01\x01\x0A", 3);
  const CutCase kCases[] = {
      {"fits whole", "abc", 3, 3},
      {"plain letters", "abcdef", 4, 4},
      {"inside CR LF", "ab\r\ncd", 3, 2},
      {"after CR LF", "ab\r\ncd", 4, 4},
      {"inside a key escape", "ab" + tab + "c", 4, 2},
      {"after a key escape", "ab" + tab + "c", 5, 5},
      {"a lone CR", "ab\rcd", 3, 3},
      {"an escape ending the text", "ab" + tab, 5, 5},
      {"an escape ending the text, cut", "ab" + tab, 4, 2},
  };
  for (const CutCase& c : kCases) {
    EXPECT_EQ(app::FittingLengthOfExpandedText(c.text, c.capacity), c.expected) << c.name;
  }
}

TEST(TextCut, ATextWithTagsIsCutBeforeALineEndOrTagThatWouldNotFit) {
  const CutCase kCases[] = {
      {"inside a tag", "ab{@KEY TAB}c", 6, 2},
      {"after a tag", "ab{@KEY TAB}c", 12, 12},
      {"inside CR LF", "ab\r\ncd", 3, 2},
      {"an unclosed brace is a character", "ab{cdef", 4, 4},
      {"braces too far apart are no tag", "a{" + std::string(300, 'x') + "}", 10, 10},
  };
  for (const CutCase& c : kCases) {
    EXPECT_EQ(app::FittingLengthOfTaggedText(c.text, c.capacity), c.expected) << c.name;
  }
}

}  // namespace
