// One dictionary entry: its strings, its Text and its record (the clipboard form).
#include "engine/dictionary_item.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clipboard.h"
#include "platform/edit_control.h"
#include "platform/win_types.h"
#include "tests/engine/dictionary_test_util.h"

namespace engine {
namespace {

using dictionary_test::Int32;
using dictionary_test::OldRecord;
using dictionary_test::OldRecordFields;
using dictionary_test::Record7;

using namespace std::string_literals;

TEST(TDictionaryItem, NewEntryIsEmpty) {
  const TDictionaryItem item;
  EXPECT_EQ(item.ShortCut(), 0);
  EXPECT_EQ(item.Flags(), 0);
  EXPECT_EQ(item.Keyword(), "");
  EXPECT_EQ(item.Description(), "");
  EXPECT_EQ(item.Text().Length(), 0);
}

TEST(TDictionaryItem, ClearKeepsFlags) {
  TDictionaryItem item;
  item.SetKeyword("kw");
  item.SetDescription("desc");
  item.SetShortCut(0x4041);
  item.SetFlags(0x8001);
  item.Text().WriteString("abc");
  // Flags are the one value that outlives Clear, so code that reuses an entry has to set them
  // itself.
  item.Clear();
  EXPECT_EQ(item.Keyword(), "");
  EXPECT_EQ(item.Description(), "");
  EXPECT_EQ(item.ShortCut(), 0);
  EXPECT_EQ(item.Text().Length(), 0);
  EXPECT_EQ(item.Flags(), 0x8001);
}

TEST(NormalizeKeyword, TrimsBlanksAndLowersAnsi) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Lowering has to follow the ANSI code page: ASCII letters and 0xC9 move up by 0x20, but 0x8A
  // becomes 0x9A, a step of only 0x10. Blanks inside a keyword stay as they are, both of them in
  // "two  words".
  const Case cases[] = {
      {"  Hello ", "hello"},
      {"\tTab\t", "tab"},
      {"Two  Words", "two  words"},
      {"CAF\xC9", "caf\xE9"},
      {"\x8A\x8C\x8E", "\x9A\x9C\x9E"},
      {"   ", ""},
      {" \r\nX", "\r\nx"},  // only blanks and tabs are trimmed
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeKeyword(c.in), c.out) << c.in;
}

TEST(NormalizeKeyword, CutsTo255AndStaysStable) {
  EXPECT_EQ(NormalizeKeyword(std::string(300, 'K')), std::string(255, 'k'));
  // A cut that ends on a blank would leave a keyword that normalises to something else.
  const std::string text = std::string(254, 'a') + "  b";
  const std::string once = NormalizeKeyword(text);
  // The text has 257 characters. The cut at 255 keeps the first of the two blanks, and trimming
  // after the cut takes it off again, which leaves 254.
  EXPECT_EQ(once, std::string(254, 'a'));
  EXPECT_EQ(NormalizeKeyword(once), once);
}

TEST(TDictionaryItem, SetKeywordNormalisesAndDescriptionKeepsCase) {
  TDictionaryItem item;
  item.SetKeyword("  MixedCase\t");
  // A description gets the same trim and the same limit of 255 as a keyword, but not the lowering.
  item.SetDescription("  Mixed Case Description\t");
  EXPECT_EQ(item.Keyword(), "mixedcase");
  EXPECT_EQ(item.Description(), "Mixed Case Description");
  item.SetDescription(std::string(300, 'D'));
  EXPECT_EQ(item.Description(), std::string(255, 'D'));
}

TEST(TDictionaryItem, DisplayDescription) {
  struct Case {
    std::string description;
    std::string text;
    std::string shown;
  };
  // A description that is not empty wins. A blank one is trimmed to nothing when it is set, so the
  // text stands in for it: up to its first zero, each control character shown as one blank (CR LF
  // gives two), and at most 80 characters.
  const Case cases[] = {
      {"  Letter  ", "ignored\0"s, "Letter"},
      {"", "Dear Sir,\r\nThank you\0"s, "Dear Sir,  Thank you"},
      {" \t", "Dear Sir,\r\nThank you\0"s, "Dear Sir,  Thank you"},
      {"", std::string(100, 'x'), std::string(80, 'x')},
      {"", "", ""},
      {"",
       "a\tb\x01"
       "c\xE9\0tail"s,
       "a b c\xE9"},
      {"", "\0"s, ""},
  };
  for (const Case& c : cases) {
    TDictionaryItem item;
    item.SetDescription(c.description);
    item.Text().WriteString(c.text);
    EXPECT_EQ(item.DisplayDescription(), c.shown) << c.text;
  }
}

TEST(TDictionaryItem, TextFromControl) {
  TDictionaryItem item;
  // The old text is there to be replaced: an empty control must leave a length of 0, not the old
  // bytes and not a lone terminator.
  item.Text().WriteString("old");
  item.TextFromControl(platform::MemoryEditControl(""));
  EXPECT_EQ(item.Text().Length(), 0);
  item.TextFromControl(platform::MemoryEditControl("abc"));
  // The s suffix keeps the zero in the expected string, so this compares four bytes: text taken
  // from a control is stored with its terminator.
  EXPECT_EQ(item.Text().Bytes(), "abc\0"s);
  item.TextFromControl(platform::MemoryEditControl("line 1\r\nline 2"));
  EXPECT_EQ(item.Text().Bytes(), "line 1\r\nline 2\0"s);
}

TEST(TDictionaryItem, TextToControl) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // Display stops at the first zero, and text without one is shown whole. The exception is a text
  // of one byte, which shows nothing whatever that byte is.
  const Case cases[] = {
      {"", ""},  {"\0"s, ""}, {"abc\0"s, "abc"}, {"abc\0hidden"s, "abc"}, {"no zero", "no zero"},
      {"x", ""},  // a single byte counts as the terminator alone
  };
  for (const Case& c : cases) {
    TDictionaryItem item;
    item.Text().WriteString(c.text);
    // The control starts filled, so the cases that expect "" prove that it is emptied and not
    // merely left alone.
    platform::MemoryEditControl control("previous text");
    item.TextToControl(control);
    EXPECT_EQ(control.Text(), c.shown) << c.text;
  }
}

TEST(TDictionaryItem, AssignCopiesEverythingIntoItsOwnText) {
  TDictionaryItem source;
  source.SetKeyword("kw");
  source.SetDescription("Desc");
  source.SetShortCut(0x2070);
  source.SetFlags(3);
  source.Text().WriteString("text\0"s);
  // The position is set inside the text to show that Assign copies from the start; a copy from
  // position 2 would lose "te". Assign moves the source's position to the end, so a caller that
  // still needs the old position has to save it.
  source.Text().SetPosition(2);

  TDictionaryItem copy;
  // Longer than the new text, so bytes left over from before would show up in the comparison.
  copy.Text().WriteString("something longer before");
  copy.Assign(source);
  EXPECT_EQ(copy.Keyword(), "kw");
  EXPECT_EQ(copy.Description(), "Desc");
  EXPECT_EQ(copy.ShortCut(), 0x2070);
  EXPECT_EQ(copy.Flags(), 3);
  EXPECT_EQ(copy.Text().Bytes(), "text\0"s);
  EXPECT_EQ(source.Text().Position(), source.Text().Length());

  // Writing into the copy must not reach the source: the two entries hold separate texts.
  copy.Text().SetPosition(0);
  copy.Text().WriteString("T");
  EXPECT_EQ(source.Text().Bytes(), "text\0"s);

  // Assigning an entry to itself has to keep its text, which would be lost if the target were
  // emptied before the copy.
  copy.Assign(copy);
  EXPECT_EQ(copy.Text().Bytes(), "Text\0"s);
}

TEST(TDictionaryItem, TextFromStreamAndAppendTextToStream) {
  platform::TMemoryStream source("whole stream\0"s);
  // TextFromStream takes the whole stream, wherever its position stands.
  source.SetPosition(5);
  TDictionaryItem item;
  item.TextFromStream(source);
  EXPECT_EQ(item.Text().Bytes(), "whole stream\0"s);

  platform::TMemoryStream target("prefix:");
  target.Seek(0, platform::SeekOrigin::kEnd);
  // The entry's own position does not matter either: all 13 bytes of its text are written, the
  // terminator included.
  item.Text().SetPosition(3);
  item.AppendTextToStream(target);
  EXPECT_EQ(target.Bytes(), "prefix:whole stream\0"s);

  TDictionaryItem empty;
  // An empty text adds nothing, not even a zero.
  empty.AppendTextToStream(target);
  EXPECT_EQ(target.Bytes(), "prefix:whole stream\0"s);
}

TEST(TDictionaryItem, TextToClipboard) {
  TDictionaryItem item;
  // With no text there is nothing to put on the clipboard, and the result says so.
  EXPECT_FALSE(item.TextToClipboard());
  item.Text().WriteString("clip me\0"s);
  EXPECT_TRUE(item.TextToClipboard());
  const auto block = platform::TheClipboard().GetData(platform::CF_TEXT);
  ASSERT_TRUE(block.has_value());
  // Compares up to the first zero only, so the check does not depend on what the block holds
  // behind the terminator.
  EXPECT_EQ(block->substr(0, block->find('\0')), "clip me");
}

TEST(EntryClipboardFormatName, NamesVersionSeven) {
  EXPECT_EQ(EntryClipboardFormatName(), "Quillmark Dictionary Entry 7");
}

// The record layout, byte for byte: ShortCut, Flags, counted keyword and description, the
// signed text length, then the text.
TEST(TDictionaryItemRecord, WritesTheVersionSevenRecord) {
  TDictionaryItem item;
  item.SetShortCut(0x4041);
  item.SetFlags(0x0002);
  item.SetKeyword("hi");
  item.SetDescription("Greeting");
  item.Text().WriteString("Hello\0"s);
  platform::TMemoryStream stream;
  ASSERT_TRUE(item.WriteToStream(stream));
  // Numbers are little-endian, so 0x4041 is written as 41 40. The text length of 6 counts the
  // terminator of "Hello", while the counted strings carry no zero of their own.
  EXPECT_EQ(stream.Bytes(), "\x41\x40\x02\x00\x02hi\x08Greeting\x06\x00\x00\x00Hello\0"s);

  TDictionaryItem empty;
  platform::TMemoryStream empty_stream;
  ASSERT_TRUE(empty.WriteToStream(empty_stream));
  // An empty entry still has its fixed parts: 2 + 2 bytes for the numbers, a count byte for each
  // of the two strings and 4 bytes of text length make 10.
  EXPECT_EQ(empty_stream.Bytes(), std::string(10, '\0'));
}

TEST(TDictionaryItemRecord, ReadsBackWhatItWrote) {
  TDictionaryItem item;
  item.SetShortCut(0x8000 | 0x70);
  item.SetFlags(0xFFFF);
  // 255 is the most that a one-byte count can express. The byte 0xE9 is already lower case, so
  // SetKeyword leaves the keyword as given.
  item.SetKeyword(std::string(255, '\xE9'));
  item.SetDescription(std::string(255, '\xFF'));
  std::string text;
  // Every byte value occurs once, zero among them, so the text has to be carried by its length and
  // not by a terminator.
  for (int c = 0; c < 256; ++c) text += static_cast<char>(c);
  item.Text().WriteString(text);
  platform::TMemoryStream stream;
  ASSERT_TRUE(item.WriteToStream(stream));

  // Writing leaves the stream at its end, so it has to be rewound before the read.
  stream.SetPosition(0);
  TDictionaryItem read;
  ASSERT_TRUE(read.ReadFromStream(stream));
  EXPECT_EQ(read.ShortCut(), item.ShortCut());
  EXPECT_EQ(read.Flags(), item.Flags());
  EXPECT_EQ(read.Keyword(), item.Keyword());
  EXPECT_EQ(read.Description(), item.Description());
  EXPECT_EQ(read.Text().Bytes(), text);
  EXPECT_EQ(stream.Remaining(), 0);
}

TEST(TDictionaryItemRecord, ClipboardBlockLongerThanTheRecordReadsTheRecord) {
  const std::string record = Record7(1, 2, "kw", "d", "t\0"s);
  platform::TMemoryStream block(record + "trailing bytes");
  TDictionaryItem item;
  ASSERT_TRUE(item.ReadFromStream(block));
  EXPECT_EQ(item.Text().Bytes(), "t\0"s);
  // The position stops right behind the record and not at the end of the block, so records can be
  // read one after another from the same stream.
  EXPECT_EQ(block.Position(), static_cast<std::int64_t>(record.size()));
}

TEST(TDictionaryItemRecord, KeepsTheKeywordAsReadUpToAZero) {
  struct Case {
    std::string keyword;
    std::string description;
    std::string read_keyword;
    std::string read_description;
  };
  // Reading does not normalise as SetKeyword does: blanks and capitals stay until the entry is
  // added to a TDictionaryList. In the second case the count covers all five bytes of the keyword,
  // so all five are consumed although only "ab" is kept; otherwise the description would start in
  // the wrong place.
  const Case cases[] = {
      {"  HeLLo ", "As Typed", "  HeLLo ", "As Typed"},
      {"ab\0cd"s, "de\0f"s, "ab", "de"},
  };
  for (const Case& c : cases) {
    platform::TMemoryStream stream(Record7(0, 0, c.keyword, c.description, ""));
    TDictionaryItem item;
    ASSERT_TRUE(item.ReadFromStream(stream));
    EXPECT_EQ(item.Keyword(), c.read_keyword);
    EXPECT_EQ(item.Description(), c.read_description);
  }
}

TEST(TDictionaryItemRecord, TextLengthZeroOrNegativeGivesAnEmptyText) {
  for (const std::int32_t length : {0, -1, -100000}) {
    platform::TMemoryStream stream("\0\0\0\0\x01k\0"s + Int32(length) + "next");
    TDictionaryItem item;
    ASSERT_TRUE(item.ReadFromStream(stream)) << length;
    EXPECT_EQ(item.Text().Length(), 0);
    EXPECT_EQ(item.Keyword(), "k");
    // Four bytes of numbers, a count and "k", an empty description and the text length: 4 + 2 + 1
    // + 4 = 11. A negative length is read as zero here and takes nothing from the bytes that
    // follow.
    EXPECT_EQ(stream.Position(), 11);
  }
}

TEST(TDictionaryItemRecord, EveryCutRecordFailsAndClearsTheEntry) {
  const std::string record = Record7(0x4041, 0x0007, "keyword", "description", "text\0"s);
  // The loop ends one byte short of the full record, so each prefix it tries lacks something.
  for (std::size_t cut = 0; cut < record.size(); ++cut) {
    platform::TMemoryStream stream(record.substr(0, cut));
    TDictionaryItem item;
    // Old contents make a failed read visible: the entry must come out empty, neither keeping its
    // previous values nor holding half of the new ones.
    item.SetKeyword("previous");
    item.Text().WriteString("previous");
    EXPECT_FALSE(item.ReadFromStream(stream)) << cut;
    EXPECT_EQ(item.Keyword(), "") << cut;
    EXPECT_EQ(item.Text().Length(), 0) << cut;
  }
}

TEST(TDictionaryItemRecord, TextLengthPastTheDataFailsWithoutSizingTheText) {
  // 6 is one more than the five bytes of "hello". With 0x7FFFFFFF the length has to be compared
  // with the remaining data first, or about 2 GB would be requested for a record of a few bytes.
  for (const std::int32_t length : {6, 1000, 0x7FFFFFFF}) {
    platform::TMemoryStream stream("\0\0\0\0\x01k\0"s + Int32(length) + "hello");
    TDictionaryItem item;
    EXPECT_FALSE(item.ReadFromStream(stream)) << length;
    EXPECT_EQ(item.Text().Length(), 0);
  }
}

TEST(TDictionaryItemRecord, ReadsOldRecords) {
  struct Case {
    OldRecordFields fields;
    std::string keyword;
    std::string description;
  };
  // The cases reach the limits of each layout: a keyword of 8 characters in version 5 and 32 in
  // version 6, and a description of 80. As with newer records, strings end at a zero and keywords
  // keep their capitals.
  const Case cases[] = {
      {{.version = 5,
        .shortcut = 0x2070,
        .flags = 9,
        .keyword = "sig",
        .description = "Signature",
        .text = "Yours\0"s},
       "sig",
       "Signature"},
      {{.version = 5, .keyword = "eightchr", .description = std::string(80, 'd')},
       "eightchr",
       std::string(80, 'd')},
      {{.version = 6,
        .shortcut = 0x41,
        .flags = 4,
        .keyword = std::string(32, 'K'),
        .description = "Desc",
        .text = "text\0"s},
       std::string(32, 'K'),
       "Desc"},
      {{.version = 6, .keyword = "mid\0xx"s, .description = "cut\0here"s}, "mid", "cut"},
  };
  for (const Case& c : cases) {
    const std::string record = OldRecord(c.fields);
    platform::TMemoryStream stream(record + "after");
    TDictionaryItem item;
    // The second argument selects the old layout; ReadFromStream above takes the version 7 one.
    ASSERT_TRUE(item.ReadRecord(stream, true)) << c.keyword;
    EXPECT_EQ(item.ShortCut(), c.fields.shortcut);
    EXPECT_EQ(item.Flags(), c.fields.flags);
    EXPECT_EQ(item.Keyword(), c.keyword);
    EXPECT_EQ(item.Description(), c.description);
    EXPECT_EQ(item.Text().Bytes(), c.fields.text);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(record.size()));
  }
}

TEST(TDictionaryItemRecord, DamagedOldRecordsFail) {
  struct Case {
    const char* what;
    OldRecordFields fields;
  };
  // Each row spoils one value of an otherwise regular record. The sizes differ by 24, as the
  // keyword limits of 8 and 32 do, and a size that belongs to the other version is refused too.
  // Unlike in version 7, a negative text length is an error.
  const Case cases[] = {
      {"v5 keyword length above 8", {.version = 5, .keyword = "abc", .keyword_length_byte = 9}},
      {"v6 keyword length above 32", {.version = 6, .keyword = "abc", .keyword_length_byte = 33}},
      {"record size not 102", {.version = 5, .keyword = "k", .record_size = 126}},
      {"record size not 126", {.version = 6, .keyword = "k", .record_size = 102}},
      {"negative text length", {.version = 6, .keyword = "k", .text_length = -1}},
      {"text past the end", {.version = 6, .keyword = "k", .text = "ab", .text_length = 3}},
      {"version 7 record", {.version = 7, .keyword = "k"}},
      {"version 4 record", {.version = 4, .keyword = "k"}},
  };
  for (const Case& c : cases) {
    platform::TMemoryStream stream(OldRecord(c.fields));
    TDictionaryItem item;
    EXPECT_FALSE(item.ReadRecord(stream, true)) << c.what;
    EXPECT_EQ(item.Keyword(), "") << c.what;
  }
}

TEST(TDictionaryItemRecord, DescriptionLengthAboveEightyFails) {
  std::string record = OldRecord({.version = 6, .keyword = "k", .description = "d"});
  // The length byte of the description is changed in the finished record, to one more than the 80
  // characters it may have.
  record[45] = static_cast<char>(81);
  platform::TMemoryStream stream(record);
  TDictionaryItem item;
  EXPECT_FALSE(item.ReadRecord(stream, true));
}

TEST(TDictionaryItemRecord, EveryCutOldRecordFails) {
  const std::string record = OldRecord({.version = 6, .keyword = "k", .text = "text\0"s});
  for (std::size_t cut = 0; cut < record.size(); ++cut) {
    platform::TMemoryStream stream(record.substr(0, cut));
    TDictionaryItem item;
    EXPECT_FALSE(item.ReadRecord(stream, true)) << cut;
  }
}

TEST(TDictionaryItemRecord, ShortWriteReportsFailure) {
  TDictionaryItem item;
  item.SetKeyword("keyword");
  item.SetDescription("description");
  item.Text().WriteString("text\0"s);
  // The first write measures the record: 4 + 8 + 12 + 4 + 5 = 33 bytes. Capacities 0 to 32 then
  // stop the write in each part in turn, so a partial write that went unreported would show here.
  platform::TMemoryStream full;
  ASSERT_TRUE(item.WriteToStream(full));
  for (std::int64_t capacity = 0; capacity < full.Length(); ++capacity) {
    dictionary_test::LimitedStream stream(capacity);
    EXPECT_FALSE(item.WriteToStream(stream)) << capacity;
  }
}

}  // namespace
}  // namespace engine
