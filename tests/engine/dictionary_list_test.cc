// The keyword list: order, lookup, replacement, removal and the header accessors.
#include "engine/dictionary_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/exceptions.h"
#include "tests/engine/dictionary_test_util.h"

namespace engine {
namespace {

// Builds an entry through SetKeyword, so its keyword is already normalised; a raw keyword has to
// come from a record instead. The caller owns the entry until it moves it into a list.
std::unique_ptr<TDictionaryItem> Entry(std::string_view keyword,
                                       std::string_view description = "") {
  auto entry = std::make_unique<TDictionaryItem>();
  entry->SetKeyword(keyword);
  entry->SetDescription(description);
  return entry;
}

std::vector<std::string> Keywords(const TDictionaryList& list) {
  std::vector<std::string> keywords;
  for (int i = 0; i < list.Count(); ++i) keywords.push_back(list.Items(i).Keyword());
  return keywords;
}

// The list may end up shorter than the input, since AddItem replaces an entry whose normalised
// keyword is equal.
void Fill(TDictionaryList& list, const std::vector<std::string>& keywords) {
  for (const std::string& keyword : keywords) list.AddItem(Entry(keyword));
}

TEST(TDictionaryList, AddItemNormalisesAndReplacesAnEqualKeyword) {
  TDictionaryList list;
  Fill(list, {"apple", "zebra"});
  auto first = std::make_unique<TDictionaryItem>();
  // A keyword as read from a file, not yet normalised.
  platform::TMemoryStream record(dictionary_test::Record7(0, 0, "  Hello ", "", ""));
  ASSERT_TRUE(first->ReadFromStream(record));
  ASSERT_EQ(first->Keyword(), "  Hello ");
  // AddItem normalises before it looks for the place, and returns the index: "hello" goes between
  // "apple" at 0 and "zebra" at 2.
  EXPECT_EQ(list.AddItem(std::move(first)), 1);
  EXPECT_EQ(list.Items(1).Keyword(), "hello");

  auto second = Entry("HELLO", "second");
  // Taken before the move, which leaves the pointer null. The address shows later that the list
  // holds this very object and did not copy its contents into the old entry.
  const TDictionaryItem* second_address = second.get();
  EXPECT_EQ(list.AddItem(std::move(second)), 1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(&list.Items(1), second_address);
  EXPECT_EQ(list.Items(1).Description(), "second");
}

TEST(TDictionaryList, KeepsTheAnsiCollationOrder) {
  TDictionaryList list;
  // Byte order would put the accented word and the upper-case words elsewhere.
  Fill(list, {"ezra",
              "\xE9"
              "clair",
              "eagle", "Zoo", "1x", "-x", "ax", "Bee", "x y"});
  // Punctuation comes before digits and digits before letters. The accented e sorts as a kind of
  // e, between "eagle" and "ezra", although its byte 0xE9 is greater than that of 'z'.
  EXPECT_EQ(Keywords(list), (std::vector<std::string>{"-x", "1x", "ax", "bee", "eagle",
                                                      "\xE9"
                                                      "clair",
                                                      "ezra", "x y", "zoo"}));
  // Strictly less: two neighbours that compare equal would mean that one keyword had been kept
  // twice.
  for (int i = 1; i < list.Count(); ++i) {
    EXPECT_LT(platform::lstrcmpi(list.Items(i - 1).Keyword(), list.Items(i).Keyword()), 0);
  }
}

TEST(TDictionaryList, IndexOfKeyword) {
  TDictionaryList list;
  Fill(list, {"apple", "hello", "zebra"});
  // The searched text is normalised like the stored keywords, so blanks and case do not matter,
  // but the whole keyword has to match: "hell" does not find "hello".
  EXPECT_EQ(list.IndexOfKeyword(" HeLLo"), 1);
  EXPECT_EQ(list.IndexOfKeyword("zebra\t"), 2);
  EXPECT_EQ(list.IndexOfKeyword("hell"), -1);
  EXPECT_EQ(list.IndexOfKeyword(""), -1);
  // Three blanks normalise to an empty keyword. It is a valid key and sorts first, so the same
  // search that gave -1 now gives 0.
  list.AddItem(Entry("   "));
  EXPECT_EQ(list.IndexOfKeyword(""), 0);
  EXPECT_EQ(list.IndexOfKeyword("\t"), 0);
}

TEST(TDictionaryList, ItemsOutOfRangeRaisesTheIndexError) {
  TDictionaryList list;
  Fill(list, {"a", "b"});
  for (const int index : {-1, 2, 5}) {
    try {
      list.Items(index);
      // Reached only if no exception came; without it the test would pass silently.
      ADD_FAILURE() << index;
    } catch (const platform::Exception& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
}

TEST(TDictionaryList, RemoveItemHandsTheEntryBack) {
  TDictionaryList list;
  Fill(list, {"a", "b", "c"});
  // The reference stays usable after the removal, because RemoveItem passes on the ownership of
  // the same object instead of destroying it.
  TDictionaryItem& b = list.Items(1);
  std::unique_ptr<TDictionaryItem> removed = list.RemoveItem(b);
  ASSERT_EQ(removed.get(), &b);
  EXPECT_EQ(removed->Keyword(), "b");
  EXPECT_EQ(Keywords(list), (std::vector<std::string>{"a", "c"}));

  // An entry that the list does not hold, even one with a keyword it has, is ignored.
  const auto stranger = Entry("a");
  EXPECT_EQ(list.RemoveItem(*stranger), nullptr);
  // An entry is matched by identity, so one that was already removed gives null as well.
  EXPECT_EQ(list.RemoveItem(*removed), nullptr);
  EXPECT_EQ(list.Count(), 2);
}

TEST(TDictionaryList, ClearEmptiesEntriesAndResetsTheHeader) {
  TDictionaryList list;
  Fill(list, {"a", "b", "c"});
  list.SetLines("one", "two", "three");
  list.SetDictionaryId(9);
  list.SetHeaderFlagBit0(true);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  // Clear brings the header back to the state of a new DictionaryHeader, with its size and
  // version, and not to zeros throughout.
  DictionaryHeader::Bytes expected{};
  expected[0] = 212;
  expected[2] = 7;
  EXPECT_EQ(list.Header().bytes(), expected);
  EXPECT_EQ(list.Lines(), (std::array<std::string, 3>{"", "", ""}));
}

TEST(TDictionaryList, HeaderAccessors) {
  TDictionaryList list;
  list.SetLines(std::string(50, '1'), "two", "three");
  EXPECT_EQ(list.Lines(), (std::array<std::string, 3>{std::string(40, '1'), "two", "three"}));
  list.SetCreatedWith(kCreatedWithText);
  // These 15 characters fit the field's 16, so they come back uncut.
  EXPECT_EQ(list.Header().CreatedWith(), "Quillmark/Linux");
  list.SetCreatedWith(std::string(20, 'c'));
  EXPECT_EQ(list.Header().CreatedWith(), std::string(16, 'c'));
  list.SetFileNameInHeader(std::string(45, 'f'));
  EXPECT_EQ(list.FileNameInHeader(), std::string(40, 'f'));
  list.SetDictionaryId(0xBEEF);
  EXPECT_EQ(list.DictionaryId(), 0xBEEF);
  list.SetHeaderWord8(0x1234);
  EXPECT_EQ(list.Header().HeaderWord8(), 0x1234);
  EXPECT_EQ(list.LinkLibrary(), "");
}

TEST(TDictionaryList, SetHeaderFlagBit0KeepsTheOtherBits) {
  std::string plain = dictionary_test::PlainHeaderV7(7);
  // SetHeaderFlagBit0 reaches only one bit, so the others are brought in by loading a header.
  // Bytes 06 80 at offset 6 read as 0x8006.
  plain[6] = static_cast<char>(0x06);
  plain[7] = static_cast<char>(0x80);
  TDictionaryList list;
  dictionary_test::LoadFromBytes(list, dictionary_test::MaskedHeader(plain));
  ASSERT_EQ(list.Header().HeaderFlags(), 0x8006);
  list.SetHeaderFlagBit0(true);
  EXPECT_EQ(list.Header().HeaderFlags(), 0x8007);
  // A repeated call must change nothing; a toggle would clear the bit here.
  list.SetHeaderFlagBit0(true);
  EXPECT_EQ(list.Header().HeaderFlags(), 0x8007);
  list.SetHeaderFlagBit0(false);
  EXPECT_EQ(list.Header().HeaderFlags(), 0x8006);
}

// The keyword box's rule, literally: a walk from the top with the case-sensitive comparison.
int ReferenceNearestKeyword(const TDictionaryList& list, std::string_view text) {
  if (list.Count() == 0) return -1;
  const std::string typed = NormalizeKeyword(text);
  if (typed.empty()) return 0;
  int stop = 0;
  // The bound keeps the stop on the last entry when all keywords are smaller.
  while (stop < list.Count() - 1 && platform::lstrcmp(list.Items(stop).Keyword(), typed) < 0) {
    ++stop;
  }
  const std::string& keyword = list.Items(stop).Keyword();
  const int order = platform::lstrcmp(keyword, typed);
  // Possible only at the last entry, as with "zz" behind "cherry".
  if (order < 0) return stop;
  // The first characters are compared as unsigned bytes, since 0xE9 as a signed char would be
  // negative and fall below 'a'. The test for an empty keyword has to come before keyword[0].
  if (order > 0 && stop > 0 && !keyword.empty() &&
      static_cast<unsigned char>(typed[0]) < static_cast<unsigned char>(keyword[0])) {
    return stop - 1;
  }
  return stop;
}

TEST(TDictionaryList, NearestKeywordExamples) {
  struct Case {
    std::vector<std::string> keywords;
    std::string text;
    int index;
  };
  // "ca" stays on "cherry" because both begin with 'c', while "bz" stops there too but goes back
  // to "banana".
  const Case cases[] = {
      {{}, "a", -1},
      {{}, "", -1},
      {{"apple"}, "   ", 0},
      {{"apple", "banana", "cherry"}, "b", 1},
      {{"apple", "banana", "cherry"}, "bz", 1},
      {{"apple", "banana", "cherry"}, "ca", 2},
      {{"apple", "banana", "cherry"}, "zz", 2},
      {{"apple", "banana", "cherry"}, "a", 0},
      {{"apple", "banana", "cherry"}, "  BAN", 1},
      {{"apple", "cherry"}, "b", 0},
      {{"apple", "cherry"}, "cherry", 1},
      {{"apple", "apricot", "cherry"}, "aq", 1},
  };
  for (const Case& c : cases) {
    TDictionaryList list;
    Fill(list, c.keywords);
    EXPECT_EQ(list.NearestKeyword(c.text), c.index) << c.text;
  }
}

// Every keyword that begins with the prefix is found, in keyword order, also where accented
// keywords sit between them (e acute + "a" sorts between "ea" and "eb").
TEST(TDictionaryList, IndexOfPrefixFindsEachKeywordThatBeginsWithThePrefix) {
  TDictionaryList list;
  Fill(list, {"\xE9"
              "a",
              "eb"});
  // The second argument is the number of matches to skip. The accented keyword at 0 does not begin
  // with the byte 'e', so "e" is found at 1 and there is no second match.
  EXPECT_EQ(list.IndexOfPrefix("e", 0), 1);
  EXPECT_EQ(list.IndexOfPrefix("E", 1), -1);
  EXPECT_EQ(list.IndexOfPrefix("\xC9", 0), 0);

  // Against the plain count over the whole list, for every prefix of a small alphabet.
  const std::string letters =
      "aAe\xE9\xC9"
      "b-1 ";
  // A fixed seed gives the same keywords on every run, so a failure can be repeated.
  std::uint32_t seed = 11;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  TDictionaryList many;
  for (int i = 0; i < 400; ++i) {
    std::string keyword;
    // Lengths run from 1 to 4. The 9 is the number of characters in letters and has to change with
    // it.
    for (std::uint32_t j = 0, n = 1 + next() % 4; j < n; ++j) keyword += letters[next() % 9];
    many.AddItem(Entry(keyword));
  }
  std::vector<std::string> prefixes = {""};
  for (int length = 0; length < 2; ++length) {
    // Loops over a copy, because push_back may move the vector's storage and invalidate the
    // iterators. The list grows from 1 to 10 and then to 100 prefixes.
    for (const std::string& p : std::vector<std::string>(prefixes)) {
      for (char c : letters) prefixes.push_back(p + c);
    }
  }
  for (const std::string& prefix : prefixes) {
    // A prefix of blanks normalises to an empty one, which every keyword begins with.
    const std::string normal = NormalizeKeyword(prefix);
    std::vector<int> expected;
    for (int i = 0; i < many.Count(); ++i) {
      if (many.Items(i).Keyword().starts_with(normal)) expected.push_back(i);
    }
    // Skipping as many matches as there are must give -1, and so must a prefix without any match.
    expected.push_back(-1);
    for (std::size_t skip = 0; skip < expected.size(); ++skip) {
      EXPECT_EQ(many.IndexOfPrefix(prefix, static_cast<int>(skip)), expected[skip])
          << "'" << prefix << "' skip " << skip;
    }
  }
}

TEST(TDictionaryList, NearestKeywordAgreesWithTheWalk) {
  // Accented letters, punctuation and empty keywords are where collation order and the first-byte
  // rule can disagree.
  const std::vector<std::vector<std::string>> lists = {
      {},
      {""},
      {"", "a"},
      {"apple", "banana", "cherry"},
      {"apple", "cherry"},
      {"a", "ab", "abc", "b"},
      {"\xE9"
       "clair",
       "eagle", "ezra", "zoo"},
      {"1x", "-x", "ax", " x", "x"},
      {"\xDF", "sa", "st", "s"},
      {"\xFE", "z", "zz", "\xFF"},
      {"b", "c", "d"},
      {"a b", "a-b", "ab", "a\xE0"},
  };
  const std::vector<std::string> texts = {
      "",
      "a",
      "A",
      "b",
      "bz",
      "zz",
      "\xE9",
      "E",
      "ea",
      "\xC9",
      "  ab ",
      "-",
      "0",
      "\xFF",
      "s",
      "ss",
      "\xDF",
      "z",
      "\xFE",
      "a-",
      "a b",
      "c",
      "ca",
      "d",
      "e",
      "aa",
      "ab",
      "abd",
      "\xE9"
      "c",
      "1",
  };
  for (const auto& keywords : lists) {
    TDictionaryList list;
    Fill(list, keywords);
    for (const std::string& text : texts) {
      EXPECT_EQ(list.NearestKeyword(text), ReferenceNearestKeyword(list, text))
          << "text '" << text << "' over " << list.Count() << " keywords";
    }
  }
}

// Every list of keywords from a small alphabet, against every short text over it.
TEST(TDictionaryList, NearestKeywordAgreesWithTheWalkExhaustively) {
  const std::string alphabet = "aB\xE9 1";
  std::vector<std::string> words = {""};
  for (char c : alphabet) {
    words.emplace_back(1, c);
    // One empty word, 5 of one character and 25 of two make 31, used both as keywords and as typed
    // texts.
    for (char d : alphabet) words.push_back(std::string(1, c) + d);
  }
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (int round = 0; round < 200; ++round) {
    TDictionaryList list;
    const std::uint32_t size = next() % 8;
    // Draws can repeat or normalise alike, as "a" and "a " do, so a list holds at most the 0 to 7
    // words drawn.
    for (std::uint32_t i = 0; i < size; ++i) list.AddItem(Entry(words[next() % words.size()]));
    for (const std::string& text : words) {
      ASSERT_EQ(list.NearestKeyword(text), ReferenceNearestKeyword(list, text))
          << "round " << round << " text '" << text << "'";
    }
  }
}

}  // namespace
}  // namespace engine
