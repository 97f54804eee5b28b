// Dictionary files: the fixtures of each version, round trips, damaged and cut files, and
// short writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary_format.h"
#include "engine/dictionary_list.h"
#include "platform/exceptions.h"
#include "tests/engine/dictionary_test_util.h"

namespace engine {
namespace {

using namespace std::string_literals;
using dictionary_test::HeaderV6;
using dictionary_test::HeaderV7;
using dictionary_test::LoadFromBytes;
using dictionary_test::MaskedHeader;
using dictionary_test::OldRecord;
using dictionary_test::ReadDataFile;
using dictionary_test::Record7;
using dictionary_test::SaveToBytes;

struct ExpectedEntry {
  std::string keyword;
  std::string description;
  KeyCode shortcut;
  std::uint16_t flags;
  std::string text;
};

void ExpectEntries(const TDictionaryList& list, const std::vector<ExpectedEntry>& expected) {
  ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < list.Count(); ++i) {
    const TDictionaryItem& item = list.Items(i);
    const ExpectedEntry& e = expected[static_cast<std::size_t>(i)];
    EXPECT_EQ(item.Keyword(), e.keyword) << i;
    EXPECT_EQ(item.Description(), e.description) << i;
    EXPECT_EQ(item.ShortCut(), e.shortcut) << i;
    EXPECT_EQ(item.Flags(), e.flags) << i;
    EXPECT_EQ(item.Text().Bytes(), e.text) << i;
  }
}

// Raises the unrecognized-header exception, and leaves the list without entries.
void ExpectUnrecognized(TDictionaryList& list, std::string_view bytes, const std::string& what) {
  try {
    LoadFromBytes(list, bytes);
    ADD_FAILURE() << "loaded: " << what;
  } catch (const platform::Exception& e) {
    EXPECT_EQ(std::string(e.what()), kUnrecognizedHeaderMessage) << what;
  }
  EXPECT_EQ(list.Count(), 0) << what;
}

const std::vector<ExpectedEntry> kSample7Entries = {
    {"addr", "Home address", 0x4041, 0x0002, "12 Main Street\r\nSpringfield\0"s},
    {"caf\xE9", "", 0, 0, "Caf\xE9 au lait\0"s},
    {"empty", "No text", 0, 0, ""},
    {"sig", "Signature", 0x2070, 0x8001, "Best regards,\r\nJo\0"s},
};

TEST(DictionaryFile, ReadsVersion7) {
  TDictionaryList list;
  LoadFromBytes(list, ReadDataFile("SAMPLE7.QMD"));
  ExpectEntries(list, kSample7Entries);
  const DictionaryHeader& h = list.Header();
  EXPECT_EQ(h.HeaderSize(), 212);
  EXPECT_EQ(h.HeaderVersion(), 7);
  EXPECT_EQ(h.Checksum(), 0);
  EXPECT_EQ(h.HeaderFlags(), 0x0001);
  EXPECT_EQ(h.DictionaryId(), 3);
  EXPECT_EQ(h.DictionarySubId(), 0x0109);
  EXPECT_EQ(list.Lines(), (std::array<std::string, 3>{"Private Dictionary", "created by",
                                                      "Quillmark for Windows"}));
  EXPECT_EQ(h.CreatedWith(), "Quillmark/Linux");
  EXPECT_EQ(list.FileNameInHeader(), "SAMPLE7.QMD");
  EXPECT_EQ(list.LinkLibrary(), "QM5LINK.DLL");
}

// Load and save give back the file byte for byte, the bytes behind a header text included.
TEST(DictionaryFile, Version7RoundTripIsByteExact) {
  const std::string file = ReadDataFile("SAMPLE7.QMD");
  TDictionaryList list;
  LoadFromBytes(list, file);
  EXPECT_EQ(SaveToBytes(list), file);
  EXPECT_EQ(list.Header().Checksum(), 0);
}

TEST(DictionaryFile, ReadsVersion6AndSavesVersion7) {
  TDictionaryList list;
  LoadFromBytes(list, ReadDataFile("SAMPLE6.QMD"));
  // Sorted, normalised, the later "HELLO" in place of the earlier one, "mid" cut at its zero.
  const std::vector<ExpectedEntry> expected = {
      {"apple", "fruit", 0x0041, 0x0004, "Apple\0"s},
      {"hello", "second hello", 0, 0, "Hello two\0"s},
      {"mid", "Cut at zero", 0, 0, ""},
      {"zebra", "Last in order", 0, 0, "stripes\0"s},
  };
  ExpectEntries(list, expected);
  EXPECT_EQ(list.Header().HeaderVersion(), 7);
  EXPECT_EQ(list.Header().DictionaryId(), 2);
  EXPECT_EQ(list.Lines()[0], "Version six");
  EXPECT_EQ(list.FileNameInHeader(), "SAMPLE6.QMD");

  const std::string saved = SaveToBytes(list);
  std::string expected_records;
  for (const ExpectedEntry& e : expected) {
    expected_records += Record7(e.shortcut, e.flags, e.keyword, e.description, e.text);
  }
  EXPECT_EQ(saved.substr(212), expected_records);
  TDictionaryList reloaded;
  LoadFromBytes(reloaded, saved);
  ExpectEntries(reloaded, expected);
  EXPECT_EQ(reloaded.Header().bytes(), list.Header().bytes());
}

TEST(DictionaryFile, ReadsVersion5AndConvertsItsHeader) {
  TDictionaryList list;
  LoadFromBytes(list, ReadDataFile("SAMPLE5.QMD"));
  ExpectEntries(list, {
                          {"addr", "", 0, 0, "1 Road\r\nTown\0"s},
                          {"sig", "Signature", 0x2070, 0, "Yours\0"s},
                          {"toolongk", "Eight chars", 0, 0x0010, ""},
                      });
  const DictionaryHeader& h = list.Header();
  EXPECT_EQ(h.HeaderSize(), 212);
  EXPECT_EQ(h.HeaderVersion(), 7);
  EXPECT_EQ(h.Checksum(), 0);
  EXPECT_EQ(h.HeaderFlags(), 0x0005);
  EXPECT_EQ(h.HeaderWord8(), 0x1234);
  EXPECT_EQ(h.DictionaryId(), 0);
  EXPECT_EQ(h.DictionarySubId(), 0);
  EXPECT_EQ(list.Lines(), (std::array<std::string, 3>{"Version five", "line two", "line three"}));
  EXPECT_EQ(h.CreatedWith(), "QM 5.0");
  EXPECT_EQ(list.FileNameInHeader(), "SAMPLE5.QMD");
  EXPECT_EQ(list.LinkLibrary(), "");
  // Bytes 150-166 of the old header ("DROPPED") reach no field.
  const std::string bytes(h.bytes().begin(), h.bytes().end());
  EXPECT_EQ(bytes.find("DROPPED"), std::string::npos);
}

TEST(DictionaryFile, Version5HeaderTextsAreCutToTheirCapacity) {
  std::string plain(208, '\0');
  plain.replace(0, 4, dictionary_test::Word(208) + dictionary_test::Word(5));
  // Line1 claims 45 characters and CreatedWith 20: the characters run into the next field.
  plain[10] = 45;
  plain.replace(11, 50, std::string(50, 'L'));
  plain[133] = 20;
  plain.replace(134, 20, std::string(20, 'C'));
  plain[167] = 40;
  plain.replace(168, 40, std::string(40, 'F'));
  TDictionaryList list;
  LoadFromBytes(list, MaskedHeader(plain));
  EXPECT_EQ(list.Lines()[0], std::string(40, 'L'));
  EXPECT_EQ(list.Header().CreatedWith(), std::string(16, 'C'));
  EXPECT_EQ(list.FileNameInHeader(), std::string(40, 'F'));
  EXPECT_EQ(list.Header().bytes()[14], 40);
  EXPECT_EQ(list.Header().bytes()[137], 16);
}

TEST(DictionaryFile, EmptyDictionaryIsExactlyTheHeader) {
  TDictionaryList list;
  const std::string saved = SaveToBytes(list);
  EXPECT_EQ(saved.size(), 212u);
  EXPECT_EQ(saved, HeaderV7());
  TDictionaryList loaded;
  LoadFromBytes(loaded, saved);
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_EQ(loaded.Header().HeaderVersion(), 7);
  EXPECT_EQ(loaded.Header().Checksum(), 0);
}

TEST(DictionaryFile, SaveAndLoadKeepEveryEntryAndHeaderField) {
  TDictionaryList list;
  list.SetLines("Private Dictionary", "created by", "Quillmark for Windows");
  list.SetCreatedWith(kCreatedWithText);
  list.SetFileNameInHeader("MINE.QMD");
  list.SetDictionaryId(0);
  list.SetHeaderWord8(0);
  list.SetHeaderFlagBit0(true);
  std::string all_bytes;
  for (int c = 0; c < 256; ++c) all_bytes += static_cast<char>(c);
  struct Source {
    std::string keyword;
    std::string description;
    KeyCode shortcut;
    std::uint16_t flags;
    std::string text;
  };
  const Source sources[] = {
      {"every byte", "All 256 bytes", 0x8070, 0xFFFF, all_bytes},
      {std::string(255, 'k'), std::string(255, 'D'), 0x6041, 1, "long\0"s},
      {"\xE9t\xE9", "\xC9t\xE9", 0x2041, 0, "summer\0"s},
      {"no text", "", 0, 0, ""},
  };
  for (const Source& s : sources) {
    auto entry = std::make_unique<TDictionaryItem>();
    entry->SetKeyword(s.keyword);
    entry->SetDescription(s.description);
    entry->SetShortCut(s.shortcut);
    entry->SetFlags(s.flags);
    entry->Text().WriteString(s.text);
    list.AddItem(std::move(entry));
  }
  const std::string saved = SaveToBytes(list);
  TDictionaryList loaded;
  LoadFromBytes(loaded, saved);
  ASSERT_EQ(loaded.Count(), list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(loaded.Items(i).Keyword(), list.Items(i).Keyword());
    EXPECT_EQ(loaded.Items(i).Description(), list.Items(i).Description());
    EXPECT_EQ(loaded.Items(i).ShortCut(), list.Items(i).ShortCut());
    EXPECT_EQ(loaded.Items(i).Flags(), list.Items(i).Flags());
    EXPECT_EQ(loaded.Items(i).Text().Bytes(), list.Items(i).Text().Bytes());
  }
  EXPECT_EQ(loaded.Header().bytes(), list.Header().bytes());
  EXPECT_EQ(SaveToBytes(loaded), saved);
}

TEST(DictionaryFile, LoadsFromTheStreamPosition) {
  const std::string file = ReadDataFile("SAMPLE7.QMD");
  platform::TMemoryStream stream("leading bytes" + file);
  stream.SetPosition(13);
  TDictionaryList list;
  list.LoadFromStream(stream);
  ExpectEntries(list, kSample7Entries);
}

TEST(DictionaryFile, AnyChangedHeaderByteIsRefused) {
  struct Fixture {
    const char* name;
    std::size_t header_size;
  };
  for (const Fixture& f :
       {Fixture{"SAMPLE7.QMD", 212}, Fixture{"SAMPLE6.QMD", 212}, Fixture{"SAMPLE5.QMD", 208}}) {
    const std::string file = ReadDataFile(f.name);
    for (std::size_t i = 0; i < f.header_size; ++i) {
      if (i == 4 || i == 5) continue;
      for (const char flip : {'\x01', '\x80'}) {
        std::string damaged = file;
        damaged[i] = static_cast<char>(damaged[i] ^ flip);
        TDictionaryList list;
        ExpectUnrecognized(list, damaged, std::string(f.name) + " byte " + std::to_string(i));
      }
    }
  }
}

TEST(DictionaryFile, UnreadableHeadersAreRefused) {
  std::string wrong_size = dictionary_test::PlainHeaderV7(7);
  wrong_size[0] = static_cast<char>(211);
  std::string version8 = dictionary_test::PlainHeaderV7(8);
  std::string v5_with_212 = dictionary_test::PlainHeaderV7(5);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"nothing", ""},
      {"five bytes", HeaderV7().substr(0, 5)},
      {"header size 211", MaskedHeader(wrong_size)},
      {"version 8", MaskedHeader(version8)},
      {"version 5 claiming 212 bytes", MaskedHeader(v5_with_212)},
      {"unmasked header", dictionary_test::PlainHeaderV7(7)},
  };
  for (const Case& c : cases) {
    TDictionaryList list;
    ExpectUnrecognized(list, c.bytes, c.what);
  }
}

TEST(DictionaryFile, RefusedHeaderLeavesNoEntriesBehind) {
  TDictionaryList list;
  LoadFromBytes(list, ReadDataFile("SAMPLE7.QMD"));
  ASSERT_EQ(list.Count(), 4);
  ExpectUnrecognized(list, "garbage that is no dictionary", "garbage");
}

TEST(DictionaryFile, FileCutInsideTheHeaderIsRefused) {
  for (const char* name : {"SAMPLE7.QMD", "SAMPLE6.QMD", "SAMPLE5.QMD"}) {
    const std::string file = ReadDataFile(name);
    const std::size_t header_size = std::string_view(name) == "SAMPLE5.QMD" ? 208 : 212;
    for (std::size_t cut = 0; cut < header_size; ++cut) {
      TDictionaryList list;
      ExpectUnrecognized(list, file.substr(0, cut),
                         std::string(name) + " cut at " + std::to_string(cut));
    }
  }
}

// A file cut anywhere behind its header keeps every record before the cut, without error.
TEST(DictionaryFile, FileCutInsideARecordKeepsTheRecordsBefore) {
  const std::vector<std::string> records = {
      Record7(0, 0, "a", "first", "one\0"s),
      Record7(0, 0, "b", "second", "two\0"s),
      Record7(0, 0, "c", "third", "three\0"s),
  };
  std::string file = HeaderV7();
  std::vector<std::size_t> record_ends;
  for (const std::string& r : records) {
    file += r;
    record_ends.push_back(file.size());
  }
  for (std::size_t cut = 212; cut <= file.size(); ++cut) {
    int complete = 0;
    while (complete < 3 && record_ends[static_cast<std::size_t>(complete)] <= cut) ++complete;
    TDictionaryList list;
    EXPECT_NO_THROW(LoadFromBytes(list, file.substr(0, cut))) << cut;
    EXPECT_EQ(list.Count(), complete) << cut;
  }
}

TEST(DictionaryFile, OldFileCutInsideARecordKeepsTheRecordsBefore) {
  const std::string file = ReadDataFile("SAMPLE5.QMD");
  // The first record's fixed part and text end at 208 + 102 + 6.
  for (std::size_t cut = 208; cut < 208 + 102 + 6; ++cut) {
    TDictionaryList list;
    EXPECT_NO_THROW(LoadFromBytes(list, file.substr(0, cut))) << cut;
    EXPECT_EQ(list.Count(), 0) << cut;
  }
  TDictionaryList list;
  LoadFromBytes(list, file.substr(0, 208 + 102 + 6 + 50));
  EXPECT_EQ(list.Count(), 1);
}

TEST(DictionaryFile, DamagedRecordEndsTheEntriesSilently) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> keywords;
  };
  const std::string good = Record7(0, 0, "good", "", "text\0"s);
  const std::string after = Record7(0, 0, "after", "", "");
  const std::string kNoShortCutOrFlags(4, '\0');
  const Case cases[] = {
      {"text length past the end",
       HeaderV7() + good + kNoShortCutOrFlags + "\x01k\x00"s + dictionary_test::Int32(1000) +
           "short" + after,
       {"good"}},
      {"huge text length",
       HeaderV7() + good + kNoShortCutOrFlags + "\x01k\x00"s + dictionary_test::Int32(0x7FFFFFFF) +
           after,
       {"good"}},
      {"keyword length past the end", HeaderV7() + good + kNoShortCutOrFlags + "\xFFkw"s, {"good"}},
      {"old keyword length above capacity",
       HeaderV6() + OldRecord({.version = 6, .keyword = "good"}) +
           OldRecord({.version = 6, .keyword = "bad", .keyword_length_byte = 40}) +
           OldRecord({.version = 6, .keyword = "after"}),
       {"good"}},
      {"old record of an unknown version",
       HeaderV6() + OldRecord({.version = 6, .keyword = "good"}) +
           OldRecord({.version = 7, .keyword = "bad"}),
       {"good"}},
      {"old text length past the end",
       HeaderV6() + OldRecord({.version = 6, .keyword = "good"}) +
           OldRecord({.version = 6, .keyword = "bad", .text = "ab", .text_length = 300}),
       {"good"}},
      {"version 5 and 6 records mixed in an old file",
       HeaderV6() + OldRecord({.version = 5, .keyword = "five"}) +
           OldRecord({.version = 6, .keyword = "six"}),
       {"five", "six"}},
  };
  for (const Case& c : cases) {
    TDictionaryList list;
    EXPECT_NO_THROW(LoadFromBytes(list, c.bytes)) << c.what;
    std::vector<std::string> keywords;
    for (int i = 0; i < list.Count(); ++i) keywords.push_back(list.Items(i).Keyword());
    EXPECT_EQ(keywords, c.keywords) << c.what;
  }
}

// The entries normally end with the file; where they end before it, the read says so and
// where, and keeps the entries before that place.
TEST(DictionaryFile, EntriesEndingBeforeTheFileAreReportedAsDamage) {
  struct Case {
    const char* what;
    std::string bytes;
    bool complete;
    int records;
    std::size_t damaged_at;  // when not complete
    int count;
  };
  std::string twenty = HeaderV7();
  for (int i = 0; i < 20; ++i) {
    twenty += Record7(0, 0, "entry" + std::to_string(100 + i), "", std::string(20, 'x') + '\0');
  }
  const std::size_t record_size = (twenty.size() - 212) / 20;
  const int whole_in_half = static_cast<int>((twenty.size() / 2 - 212) / record_size);
  const std::string one = Record7(0, 0, "one", "", "1\0"s);
  const std::string two = Record7(0, 0, "two", "", "2\0"s);
  const std::string blank = Record7(0, 0, "", "", "");
  const Case cases[] = {
      {"no entries", HeaderV7(), true, 0, 0, 0},
      {"every record whole", twenty, true, 20, 0, 20},
      {"cut at half", twenty.substr(0, twenty.size() / 2), false, whole_in_half,
       212 + static_cast<std::size_t>(whole_in_half) * record_size, whole_in_half},
      {"text length 0x7FFFFFFF in the first record",
       HeaderV7() + "\0\0\0\0\x03one\0"s + dictionary_test::Int32(0x7FFFFFFF) + "1\0"s + two, false,
       0, 212, 0},
      {"zero bytes behind the header", HeaderV7() + std::string(100000, '\0'), false, 0, 212, 0},
      {"a blank record between two", HeaderV7() + one + blank + two, false, 1, 212 + one.size(), 1},
      {"a record of nothing but a keyword of blanks",
       HeaderV7() + one + Record7(0, 0, "  ", "", "") + two, false, 1, 212 + one.size(), 1},
      {"an empty keyword with a text is an entry", HeaderV7() + Record7(0, 0, "", "", "t\0"s) + two,
       true, 2, 0, 2},
      {"old records cut", HeaderV6() + OldRecord({.version = 6, .keyword = "six"}) + "\x7E\0"s,
       false, 1, 212 + 126, 1},
  };
  for (const Case& c : cases) {
    TDictionaryList list;
    const DictionaryReadResult result = LoadFromBytes(list, c.bytes);
    EXPECT_EQ(result.complete, c.complete) << c.what;
    EXPECT_EQ(result.records, c.records) << c.what;
    EXPECT_EQ(result.damaged_at, c.complete ? -1 : static_cast<std::int64_t>(c.damaged_at))
        << c.what;
    EXPECT_EQ(list.Count(), c.count) << c.what;
  }
}

// An entry that carries nothing is not written, so that what is saved reads back whole.
TEST(DictionaryFile, AnEntryThatCarriesNothingIsNotSaved) {
  TDictionaryList list;
  for (const char* keyword : {"", "a", "b"}) {
    auto entry = std::make_unique<TDictionaryItem>();
    entry->SetKeyword(keyword);
    list.AddItem(std::move(entry));
  }
  TDictionaryList loaded;
  const DictionaryReadResult result = LoadFromBytes(loaded, SaveToBytes(list));
  EXPECT_TRUE(result.complete);
  ExpectEntries(loaded, {{"a", "", 0, 0, ""}, {"b", "", 0, 0, ""}});
}

// Many records of few keywords keep few entries, the last record of each, also when the
// records are far more than the reader holds before it sorts.
TEST(DictionaryFile, RepeatedKeywordsKeepTheLastRecordOfEach) {
  std::string file = HeaderV7();
  const std::vector<std::string> keywords = {"b", "A", "\xE9", "c", "a ", "E"};
  constexpr int kRecords = 30000;
  for (int i = 0; i < kRecords; ++i) {
    file += Record7(static_cast<std::uint16_t>(i), 0, keywords[static_cast<std::size_t>(i) % 6],
                    std::to_string(i), "");
  }
  TDictionaryList list;
  const DictionaryReadResult result = LoadFromBytes(list, file);
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(result.records, kRecords);
  // "a " and "A" are one keyword; so are "E" and "e", which sorts before "\xE9".
  ExpectEntries(list, {{"a", "29998", 29998, 0, ""},
                       {"b", "29994", 29994, 0, ""},
                       {"c", "29997", 29997, 0, ""},
                       {"e", "29999", 29999, 0, ""},
                       {"\xE9", "29996", 29996, 0, ""}});
}

TEST(DictionaryFile, StreamFailingInsideARecordEndsTheEntries) {
  const std::string file =
      HeaderV7() + Record7(0, 0, "one", "", "1\0"s) + Record7(0, 0, "two", "", "2\0"s);
  dictionary_test::FailingReadStream stream(file, static_cast<std::int64_t>(file.size()) - 3);
  TDictionaryList list;
  DictionaryReadResult result;
  EXPECT_NO_THROW(result = list.LoadFromStream(stream));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Items(0).Keyword(), "one");
  EXPECT_FALSE(result.complete);
}

TEST(DictionaryFile, KeywordsEqualButForCaseKeepTheLaterRecord) {
  const std::string file = HeaderV7() + Record7(1, 0, "Hello", "first", "1\0"s) +
                           Record7(2, 0, "apple", "", "") +
                           Record7(3, 0, "  hELLO ", "second", "2\0"s);
  TDictionaryList list;
  LoadFromBytes(list, file);
  ExpectEntries(list, {{"apple", "", 2, 0, ""}, {"hello", "second", 3, 0, "2\0"s}});
}

// Loading sorts once; the result must be exactly that of adding each record in turn.
TEST(DictionaryFile, LoadingGivesWhatAddingEachRecordGives) {
  std::string file = HeaderV7();
  TDictionaryList added;
  std::uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  const std::string letters = "aAbB\xE9\xC9 -1";
  for (int i = 0; i < 2000; ++i) {
    std::string keyword;
    const std::uint32_t length = 1 + next() % 3;
    for (std::uint32_t j = 0; j < length; ++j) keyword += letters[next() % letters.size()];
    const std::string description = "record " + std::to_string(i);
    file += Record7(static_cast<std::uint16_t>(i), 0, keyword, description, "");
    auto entry = std::make_unique<TDictionaryItem>();
    entry->SetKeyword(keyword);
    entry->SetDescription(description);
    entry->SetShortCut(static_cast<KeyCode>(i));
    added.AddItem(std::move(entry));
  }
  TDictionaryList loaded;
  LoadFromBytes(loaded, file);
  ASSERT_EQ(loaded.Count(), added.Count());
  for (int i = 0; i < added.Count(); ++i) {
    EXPECT_EQ(loaded.Items(i).Keyword(), added.Items(i).Keyword()) << i;
    EXPECT_EQ(loaded.Items(i).Description(), added.Items(i).Description()) << i;
  }
}

TEST(DictionaryFile, ShortWriteRaisesErrorWritingToFile) {
  const std::string file = ReadDataFile("SAMPLE7.QMD");
  TDictionaryList list;
  LoadFromBytes(list, file);
  for (std::int64_t capacity = 0; capacity < static_cast<std::int64_t>(file.size()); ++capacity) {
    dictionary_test::LimitedStream stream(capacity);
    try {
      list.SaveToStream(stream);
      ADD_FAILURE() << "saved into " << capacity << " bytes";
    } catch (const platform::Exception& e) {
      EXPECT_EQ(std::string(e.what()), kErrorWritingMessage) << capacity;
    }
    // What was written before the failure stays.
    EXPECT_EQ(stream.Bytes(), file.substr(0, stream.Bytes().size())) << capacity;
  }
  dictionary_test::LimitedStream enough(static_cast<std::int64_t>(file.size()));
  EXPECT_NO_THROW(list.SaveToStream(enough));
  EXPECT_EQ(enough.Bytes(), file);
}

}  // namespace
}  // namespace engine
