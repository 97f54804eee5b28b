#include "engine/memo_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/ansi_text.h"
#include "platform/edit_control.h"

namespace engine {
namespace {

constexpr FindOptions kUp = 0;
constexpr FindOptions kDown = frDown;

struct SearchCase {
  const char* name;
  std::string text;
  int sel_start, sel_length;
  std::string search;
  FindOptions options;
  int found;
};

const SearchCase kSearchCases[] = {
    {"down ignoring case", "one Two three", 0, 0, "two", kDown, 4},
    {"down matching case", "one Two three", 0, 0, "two", kDown | frMatchCase, -1},
    {"down matching case finds same case", "one Two three", 0, 0, "Two", kDown | frMatchCase, 4},
    {"down starts behind the selection", "ab ab ab", 0, 2, "ab", kDown, 3},
    {"down from inside the last L-1 characters", "one Two three", 11, 0, "three", kDown, -1},
    {"down match ending at the text's end", "one Two three", 8, 0, "three", kDown, 8},
    {"up from the end", "one Two three", 13, 0, "three", kUp, 8},
    {"up match must end before the selection", "one Two three", 9, 0, "three", kUp, -1},
    {"up finds the nearest", "ab ab ab", 8, 0, "ab", kUp, 6},
    {"up from a selection", "ab ab ab", 6, 2, "ab", kUp, 3},
    {"up to the text's start", "ab ab ab", 2, 0, "ab", kUp, 0},
    {"accented letters fold", "caf\xC9 au lait", 0, 0, "caf\xE9", kDown, 0},
    {"accented letters kept with match case", "caf\xC9", 0, 0, "caf\xE9", kDown | frMatchCase, -1},
    {"selection beyond the text", "abc", 2, 5, "c", kDown, -1},
    {"selection start beyond the text going up", "abc", 9, 0, "c", kUp, -1},
    {"negative selection start", "abc", -4, 0, "a", kDown, -1},
    {"empty search text", "abc", 0, 0, "", kDown, -1},
    {"empty buffer", "", 0, 0, "a", kDown, -1},
    {"text longer than the buffer", "ab", 0, 0, "abc", kDown, -1},
    {"other option bits are ignored", "one Two three", 0, 0, "two", kDown | 0x4 | 0x10 | 0x400, 4},

    {"whole word skips the word it is part of", "catalog cat dog", 0, 0, "cat", kDown | frWholeWord,
     8},
    {"whole word ends at a comma", "dog cat, x", 0, 0, "cat", kDown | frWholeWord, 4},
    {"whole word at the first candidate going down", "cat dog", 0, 0, "cat", kDown | frWholeWord,
     0},
    {"whole word at the first candidate behind a selection", "dog cat", 0, 4, "cat",
     kDown | frWholeWord, 4},
    {"whole word at the last candidate going down", "dog cat", 0, 0, "cat", kDown | frWholeWord, 4},
    {"whole word not inside a word the selection ends in", "scat cat", 0, 1, "cat",
     kDown | frWholeWord, 5},
    {"whole word must end before a letter", "cats", 0, 0, "cat", kDown | frWholeWord, -1},
    {"whole word with accented letter after it", "caf\xE9", 0, 0, "caf", kDown | frWholeWord, -1},
    {"whole word of digits", "a1 1 x", 0, 0, "1", kDown | frWholeWord, 3},
    {"whole word at the first candidate going up", "cat dog", 7, 0, "cat", kUp | frWholeWord, 0},
    {"whole word at the last candidate going up", "dog cat", 7, 0, "cat", kUp | frWholeWord, 4},
    {"whole word up skips a longer word", "cat cats", 8, 0, "cat", kUp | frWholeWord, 0},
    {"whole word up finds the nearer word", "cats cat", 8, 0, "cat", kUp | frWholeWord, 5},
    {"whole word up never inside a word at the start", "scat", 4, 0, "cat", kUp | frWholeWord, -1},
    {"whole word up never inside a longer word", "category", 8, 0, "cat", kUp | frWholeWord, -1},
    {"whole word up must end before the selection", "cat dog", 2, 0, "cat", kUp | frWholeWord, -1},
    {"whole word up followed by a letter at the selection", "catalog", 3, 0, "cat",
     kUp | frWholeWord, -1},
    {"whole word search text with a delimiter", "a b, a b", 1, 0, "a b", kDown | frWholeWord, 5},
    {"whole word in delimiters only", ",,, ...", 0, 0, "a", kDown | frWholeWord, -1},
};

TEST(SearchTextBuffer, Cases) {
  for (const SearchCase& c : kSearchCases) {
    EXPECT_EQ(SearchTextBuffer(c.text, c.sel_start, c.sel_length, c.search, c.options), c.found)
        << c.name;
  }
}

// The search as its rule reads, position by position: a match starts in the range (down:
// from behind the selection; up: ending before the selection starts), compares through the
// case map, and with whole word has no word character right before or right after it.
int ReferenceSearch(const std::string& text, int sel_start, int sel_length,
                    const std::string& search, FindOptions options) {
  const int len = static_cast<int>(text.size());
  const int l = static_cast<int>(search.size());
  const bool down = (options & frDown) != 0;
  auto fold = [&](char c) { return (options & frMatchCase) != 0 ? c : platform::AnsiUpperChar(c); };
  auto word = [&](int at) {
    return at >= 0 && at < len && platform::IsCharAlphaNumeric(text[static_cast<std::size_t>(at)]);
  };
  auto matches = [&](int c) {
    for (int i = 0; i < l; ++i) {
      if (fold(text[static_cast<std::size_t>(c + i)]) != fold(search[static_cast<std::size_t>(i)]))
        return false;
    }
    if ((options & frWholeWord) == 0) return true;
    return word(c) && !word(c - 1) && !word(c + l);
  };
  if (down) {
    for (int c = sel_start + sel_length; c + l <= len; ++c) {
      if (matches(c)) return c;
    }
  } else {
    for (int c = sel_start - l; c >= 0; --c) {
      if (matches(c)) return c;
    }
  }
  return -1;
}

TEST(SearchTextBuffer, AgreesWithThePositionByPositionRuleOnRandomTexts) {
  std::mt19937 random(1997);
  const std::string alphabet = "aAb ,\xE9\xC9";
  auto random_text = [&](int max_length) {
    std::string s(std::uniform_int_distribution<int>(0, max_length)(random), ' ');
    for (char& c : s) {
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    return s;
  };
  // Whole-word searches are for words, as the Find dialog gives them.
  auto random_word = [&] {
    std::string s(std::uniform_int_distribution<int>(1, 3)(random), 'a');
    for (char& c : s) c = "aAb\xE9"[std::uniform_int_distribution<int>(0, 3)(random)];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string text = random_text(14);
    const FindOptions options =
        (round & 1 ? frDown : 0) | (round & 2 ? frMatchCase : 0) | (round & 4 ? frWholeWord : 0);
    const std::string search = (options & frWholeWord) != 0 ? random_word() : random_text(3);
    const int size = static_cast<int>(text.size());
    const int sel_start = std::uniform_int_distribution<int>(0, size)(random);
    const int sel_length = std::uniform_int_distribution<int>(0, size - sel_start)(random);
    if (search.empty()) continue;
    ASSERT_EQ(SearchTextBuffer(text, sel_start, sel_length, search, options),
              ReferenceSearch(text, sel_start, sel_length, search, options))
        << "text '" << text << "' sel " << sel_start << "+" << sel_length << " search '" << search
        << "' options " << options;
  }
}

TEST(FindInMemo, SelectsTheMatch) {
  platform::MemoryEditControl memo("one Two three");
  EXPECT_TRUE(FindInMemo(memo, "two", frDown));
  EXPECT_EQ(memo.SelStart(), 4);
  EXPECT_EQ(memo.SelLength(), 3);
}

TEST(FindInMemo, MissLeavesTheSelection) {
  platform::MemoryEditControl memo("one Two three");
  memo.SetSelection(1, 2);
  EXPECT_FALSE(FindInMemo(memo, "four", frDown));
  EXPECT_FALSE(FindInMemo(memo, "", frDown));
  EXPECT_EQ(memo.SelStart(), 1);
  EXPECT_EQ(memo.SelLength(), 2);
  platform::MemoryEditControl empty;
  EXPECT_FALSE(FindInMemo(empty, "a", frDown));
}

TEST(FindInMemo, RepeatedSearchesWalkThroughTheMatches) {
  struct Case {
    FindOptions options;
    int start;
    std::vector<int> matches;
  };
  const Case cases[] = {
      {frDown, 0, {0, 4, 9}},
      {kUp, 12, {9, 4, 0}},
      {frDown | frWholeWord, 0, {0, 9}},
      {kUp | frWholeWord, 12, {9, 0}},
  };
  for (const Case& c : cases) {
    platform::MemoryEditControl memo("Cat cats cat");
    memo.SetSelection(c.start, 0);
    std::vector<int> found;
    while (FindInMemo(memo, "cat", c.options)) found.push_back(memo.SelStart());
    EXPECT_EQ(found, c.matches) << c.options;
  }
}

TEST(FindInMemo, LineEndsCountAsTwoCharacters) {
  platform::MemoryEditControl memo("first\r\nsecond");
  EXPECT_TRUE(FindInMemo(memo, "second", frDown | frWholeWord));
  EXPECT_EQ(memo.SelStart(), 7);
}

}  // namespace
}  // namespace engine
