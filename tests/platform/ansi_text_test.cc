/*
 * Checks the single-byte Windows-1252 text functions: case mapping, the letter-or-digit test, and
 * the comparisons with and without regard to case. Characters are given as byte values and results
 * are read back as unsigned char, so the tables do not depend on the sign of char. The comparisons
 * are checked first by sorting one list, then by testing the laws of an order over a set of
 * near-equal words.
 */
#include "platform/ansi_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(AnsiCase, MapsTheWindows1252LettersBothWays) {
  struct Pair {
    unsigned char upper, lower;
  };
  // No single offset fits these pairs: A to Z and 0xC0 to 0xDE lie 0x20 below their lower case,
  // 0x8A, 0x8C and 0x8E only 0x10, and 0x9F pairs with 0xFF.
  const Pair pairs[] = {{'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xC9, 0xE9},
                        {0xD6, 0xF6}, {0xD8, 0xF8}, {0xDE, 0xFE}, {0x8A, 0x9A},
                        {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}};
  for (const Pair& p : pairs) {
    EXPECT_EQ(static_cast<unsigned char>(AnsiLowerChar(static_cast<char>(p.upper))), p.lower);
    EXPECT_EQ(static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(p.lower))), p.upper);
  }
}

// 0xD7 and 0xF7 are exactly 0x20 apart and sit among the accented letters, so a mapping by plain
// ranges would turn one sign into the other.
TEST(AnsiCase, LeavesNonLettersAndUnpairedLettersAlone) {
  // multiplication and division signs, sharp s, micro sign, digits, punctuation
  for (int c : {0xD7, 0xF7, 0xDF, 0xB5, int{'1'}, int{'['}, int{'@'}, 0x80}) {
    EXPECT_EQ(static_cast<unsigned char>(AnsiLowerChar(static_cast<char>(c))), c);
    EXPECT_EQ(static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(c))), c);
  }
  EXPECT_EQ(AnsiLowerCase("  Hello WORLD\t"), "  hello world\t");
}

TEST(AnsiAlphaNumeric, LettersAndDigitsOnly) {
  EXPECT_TRUE(IsCharAlphaNumeric('a'));
  EXPECT_TRUE(IsCharAlphaNumeric('7'));
  EXPECT_TRUE(IsCharAlphaNumeric(static_cast<char>(0xE9)));  // e acute
  EXPECT_TRUE(IsCharAlphaNumeric(static_cast<char>(0x8A)));  // S caron
  for (char c :
       {' ', ',', '-', '_', '\0', '\r', static_cast<char>(0xD7), static_cast<char>(0xA9)}) {
    EXPECT_FALSE(IsCharAlphaNumeric(c)) << int(c);
  }
}

TEST(AnsiCollation, OrdersSymbolsDigitsThenLettersWithAccentsBesideTheirBase) {
  // An accented letter sorts with its base letter; where only accents differ, the plain
  // letter comes first.
  const std::vector<std::string> expected = {"",     "!x",  "0",         "9z", "a",
                                             "\xE0", "ab",  "B",         "c",  "\xE7",
                                             "d",    "ete", "\xE9t\xE9", "z",  "\xFE"};
  // Starts from the reverse of the wanted order, so that the sort has to do the ordering itself.
  std::vector<std::string> sorted(expected.rbegin(), expected.rend());
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& x, const std::string& y) { return lstrcmpi(x, y) < 0; });
  EXPECT_EQ(sorted, expected);
}

TEST(AnsiCollation, IsATotalOrderWhoseEqualityIsCaseFolding) {
  const std::vector<std::string> words = {"hello", "Hello", "HELLO", "h\xE9llo", "hellp",
                                          "hell",  "h-llo", "",      "\xC9",     "\xE9"};
  for (const auto& a : words) {
    for (const auto& b : words) {
      // "Hello" and "HELLO" fold to the same text and must compare equal; "h\xE9llo" sorts beside
      // "hello" but must not equal it.
      const bool same_folded = AnsiLowerCase(a) == AnsiLowerCase(b);
      EXPECT_EQ(lstrcmpi(a, b) == 0, same_folded) << a << " / " << b;
      EXPECT_EQ(lstrcmpi(a, b), -lstrcmpi(b, a)) << a << " / " << b;
      EXPECT_EQ(lstrcmp(a, b) == 0, a == b) << a << " / " << b;
      EXPECT_EQ(lstrcmp(a, b), -lstrcmp(b, a)) << a << " / " << b;
      // The case-sensitive order refines the case-insensitive one.
      if (lstrcmpi(a, b) != 0) EXPECT_EQ(lstrcmp(a, b), lstrcmpi(a, b));
      // Checks transitivity over every triple of words, which std::sort relies on.
      for (const auto& c : words) {
        if (lstrcmpi(a, b) < 0 && lstrcmpi(b, c) < 0) EXPECT_LT(lstrcmpi(a, c), 0);
        if (lstrcmp(a, b) < 0 && lstrcmp(b, c) < 0) EXPECT_LT(lstrcmp(a, c), 0);
      }
    }
  }
  EXPECT_LT(lstrcmp("hello", "Hello"), 0);  // lower case first
  EXPECT_TRUE(AnsiSameText("FileShortcuts", "fileSHORTCUTS"));
  EXPECT_TRUE(AnsiSameText("\xC9t\xC9", "\xE9t\xE9"));
  EXPECT_FALSE(AnsiSameText("a", "ab"));
}

}  // namespace
}  // namespace platform
