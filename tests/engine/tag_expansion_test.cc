#include "engine/tag_expansion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/date_time.h"
#include "platform/edit_control.h"
#include "platform/format_settings.h"
#include "platform/sim/sim_desktop.h"

namespace engine {
namespace {

using namespace std::string_literals;

// The stream's bytes after ExpandTags.
std::string Expanded(const std::string& bytes) {
  platform::TMemoryStream stream(bytes);
  ExpandTags(stream);
  EXPECT_EQ(stream.Position(), 0);
  return stream.Bytes();
}

struct ExpandCase {
  std::string input;
  std::string expected;  // without the terminating zero byte
};

TEST(ExpandTags, ExpandsEachTagAndEndsWithOneZeroByte) {
  const ExpandCase cases[] = {
      // Remarks.
      {"Dear {@rem greeting}Sir", "Dear Sir"},
      {"{@REM}", ""},
      {"a{@Rem}b", "ab"},
      {"{@REMARK}", "{@REMARK}"},
      {"{@REM {inner}}", "}"},  // the first "}" closes the tag
      // Line ends and braces.
      {"{@cr}", "\r\n"},
      {"{@CR}", "\r\n"},
      {"{@CR }", "{@CR }"},
      {"{ @CR}", "{ @CR}"},
      {"{@LEFTBRACE}x{@RIGHTBRACE}", "{x}"},
      {"{@leftbrace}@CR}", "{@CR}"},  // an expansion is not expanded again
      // What is no tag stays as written.
      {"{}", "{}"},
      {"{NAME}", "{NAME}"},
      {"{@INPUT Name}", "{@INPUT Name}"},
      {"{@BOOKMARK$1}", "{@BOOKMARK$1}"},
      {"a{b", "a{b"},
      {"{{@CR}", "{\r\n"},
      {"}{@CR}", "}\r\n"},
      {"{@CR", "{@CR"},
      {"x{", "x{"},
      // Keys.
      {"{@KEY F10}", "\x01\x01\x7A"},
      {"{@KEY}", ""},
      {"{@key ctrl+a}", "\x01\x41\x42"},
      {"{@KEY Shift+Ins}", "\x01\x21\x2E"},
      {"{@KEY BkSp}{@KEY BKSP}", "\x01\x01\x09\x01\x01\x09"},
      {"{@KEY .}", "\x01\x01\xBF"},
      {"{@KEY !}", "\x01\x21\x32"},
      {"{@KEY nosuchkey}", "{@KEY nosuchkey}"},
      {"{@KEY }", "{@KEY }"},
      {"{@KEYS}", "{@KEYS}"},
      {"{@KEY  F10}", "{@KEY  F10}"},  // the name is not trimmed
      // Deleted lines.
      {"abc\r\nx{@DELETELINE}y\r\ndef", "abc\r\ndef"},
      {"abc\r\ndef{@DELETELINE}", "abc\r\n"},
      {"a{@CR}b{@DELETELINE}", "a\r\n"},
      {"{@DELETELINE}", ""},
      {"{@deleteline}\r\nkept", "kept"},
      {"a\rb{@DELETELINE}\nc\r\nd", "d"},  // a lone CR or LF ends no line
      {"one{@DELETELINE}\r\ntwo{@DELETELINE}\r\nthree", "three"},
      {"{@DELETELINE}{@DELETELINE}\r\n\r\n", "\r\n"},
      // A marker written as plain text is the user's text, not a mark.
      {"{@LEFTBRACE}@DELETELINE} kept\r\nx{@DELETELINE}", "{@DELETELINE} kept\r\n"},
      {"{@LEFTBRACE}@DELETELINE}", "{@DELETELINE}"},
      // Nothing after the first zero byte counts.
      {"a\0{@CR}"s, "a"},
      {"abc", "abc"},
      {"ab", "ab"},
  };
  for (const ExpandCase& c : cases) {
    EXPECT_EQ(Expanded(c.input), c.expected + '\0') << c.input;
  }
}

TEST(ExpandTags, LeavesStreamsOfFewerThanTwoBytesUnchanged) {
  for (const std::string& bytes : {""s, "\0"s, "{"s, "a"s}) {
    platform::TMemoryStream stream(bytes);
    ExpandTags(stream);
    EXPECT_EQ(stream.Bytes(), bytes);
  }
}

TEST(ExpandTags, TagTextsUpTo255CharactersAreExamined) {
  const std::string remark_255 = "{@REM " + std::string(250, 'x') + "}";
  ASSERT_EQ(remark_255.size(), 255u + 2);
  EXPECT_EQ(Expanded("a" + remark_255 + "b"), "ab\0"s);

  const std::string remark_256 = "{@REM " + std::string(251, 'x') + "}";
  ASSERT_EQ(remark_256.size(), 256u + 2);
  EXPECT_EQ(Expanded("a" + remark_256 + "b"), "a" + remark_256 + "b" + '\0');
  // The brace after a too-long text is still found by the following walk.
  EXPECT_EQ(Expanded(remark_256 + "{@CR}"), remark_256 + "\r\n" + '\0');
}

TEST(ExpandTags, UnclosedTagsAtTheEndOfAStreamWithoutZeroByte) {
  // The stream holds exactly these bytes; a scan past them would be caught by the sanitizer.
  for (const std::string& bytes : {"{@REM xxxx"s, "ab{"s, "{@KEY F1"s, "{@CR"s}) {
    EXPECT_EQ(Expanded(bytes), bytes + '\0');
  }
}

class ExpandTagsDates : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    desktop_->SetNow(*platform::EncodeDate(2024, 3, 5) + *platform::EncodeTime(14, 7, 9, 0));
  }
  void TearDown() override { platform::SetFormatSettings(platform::FormatSettings{}); }

  platform::sim::SimDesktop* desktop_ = nullptr;
};

TEST_F(ExpandTagsDates, UseTheSettingsInForceAndTheDesktopsClock) {
  platform::SetFormatSettings(platform::FormatSettings{});
  EXPECT_EQ(Expanded("{@LONGDATE}|{@shortdate}|{@LongTime}|{@SHORTTIME}"),
            "Tuesday, March 05, 2024|3/5/24|2:07:09 PM|2:07 PM\0"s);

  platform::FormatSettings iso;
  iso.short_date_format = "yyyy/mm/dd";
  iso.long_date_format = "d mmmm yyyy";
  iso.short_time_format = "hh:nn";
  iso.long_time_format = "hh:nn:ss";
  iso.date_separator = '-';
  platform::SetFormatSettings(iso);
  EXPECT_EQ(Expanded("{@SHORTDATE} {@LONGDATE} {@SHORTTIME} {@LONGTIME}"),
            "2024-03-05 5 March 2024 14:07 14:07:09\0"s);

  desktop_->SetNow(*platform::EncodeDate(1999, 12, 31) + *platform::EncodeTime(23, 59, 59, 0));
  EXPECT_EQ(Expanded("{@SHORTDATE} {@LONGTIME}"), "1999-12-31 23:59:59\0"s);
}

TEST(ExpandTag, MovesThePositionBehindTheTagOrJustBehindTheBrace) {
  struct Case {
    std::string text;
    std::string result;
    std::size_t position_after;
  };
  const Case cases[] = {
      {"{@CR}rest", "\r\n", 5}, {"{@REM x}y", "", 8},         {"{NAME}", "{", 1},   {"{}", "{", 1},
      {"{@CR", "{", 1},         {"{@KEY nosuchkey}", "{", 1}, {"{@CR\0}"s, "{", 1},
  };
  for (const Case& c : cases) {
    std::size_t position = 0;
    EXPECT_EQ(ExpandTag(c.text, position), c.result) << c.text;
    EXPECT_EQ(position, c.position_after) << c.text;

    const char* p = c.text.c_str();
    EXPECT_EQ(ExpandTag(p), c.result) << c.text;
    EXPECT_EQ(p - c.text.c_str(), static_cast<std::ptrdiff_t>(c.position_after)) << c.text;
  }
}

TEST(ExpandTag, WorksAtAnOffsetAndStopsAtTheTextsEnd) {
  const std::string text = "ab{@CR}{@REM";
  std::size_t position = 2;
  EXPECT_EQ(ExpandTag(text, position), "\r\n");
  EXPECT_EQ(position, 7u);
  EXPECT_EQ(ExpandTag(text, position), "{");
  EXPECT_EQ(position, 8u);
  // A view that ends before the closing brace sees no tag.
  position = 2;
  EXPECT_EQ(ExpandTag(std::string_view(text).substr(0, 6), position), "{");
  EXPECT_EQ(position, 3u);
}

TEST(DeleteMarkedLines, DropsTheMarkedLinesAndEndsWithAZeroByte) {
  const ExpandCase cases[] = {
      {"abc\r\n{@DELETELINE}\r\ndef\0"s, "abc\r\ndef"},
      {"abc\r\ndef{@DELETELINE}\0"s, "abc\r\n"},
      {"abc\r\n{@deleteline}\r\n\0"s, "abc\r\n{@deleteline}\r\n"},  // case counts
      {"no zero byte {@DELETELINE}\r\nkept", "kept"},
      {"kept\r\n\0{@DELETELINE}"s, "kept\r\n"},
  };
  for (const ExpandCase& c : cases) {
    const platform::TMemoryStream source(c.input);
    platform::TMemoryStream destination("old contents");
    DeleteMarkedLines(source, destination);
    EXPECT_EQ(destination.Bytes(), c.expected + '\0') << c.input;
  }
}

TEST(DeleteMarkedLines, CopiesASourceOfAtMost13BytesWhole) {
  for (const std::string& bytes : {""s, "{@DELETELINE}"s, "ab\0"s}) {
    const platform::TMemoryStream source(bytes);
    platform::TMemoryStream destination("old");
    DeleteMarkedLines(source, destination);
    EXPECT_EQ(destination.Bytes(), bytes);
  }
}

TEST(DeleteMarkedLines, SourceAndDestinationMayBeOneStream) {
  platform::TMemoryStream stream("one\r\n{@DELETELINE}two\r\nthree\0"s);
  DeleteMarkedLines(stream, stream);
  EXPECT_EQ(stream.Bytes(), "one\r\nthree\0"s);
}

TEST(HasKeyCodes, FindsAnEscapeBeforeTheFirstZeroByte) {
  struct Case {
    std::string bytes;
    bool expected;
  };
  const Case cases[] = {
      {"", false},         {"\x01", false},          {"\x01\0"s, true},      {"ab\x01"s, true},
      {"a\0\x01"s, false}, {"plain text\0"s, false}, {"\x02\x03\0"s, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasKeyCodes(platform::TMemoryStream(c.bytes)), c.expected) << c.bytes;
  }
  platform::TMemoryStream expanded("go{@KEY Enter}"s);
  ExpandTags(expanded);
  EXPECT_TRUE(HasKeyCodes(expanded));
}

TEST(EncodeKeyCode, GivesThreeNonZeroBytesOrNothing) {
  struct Case {
    KeyCode code;
    std::string escape;
  };
  const Case cases[] = {
      {0, ""},
      {0x00FF, ""},
      {0xFF41, ""},
      {0xFFFF, ""},
      {0x2041, "\x01\x21\x42"},
      {0x79, "\x01\x01\x7A"},
      {0xFEFE, "\x01\xFF\xFF"},
      {0x0100, "\x01\x02\x01"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeKeyCode(c.code), c.escape) << std::hex << c.code;
}

TEST(FindTag, StartAndEnd) {
  EXPECT_EQ(FindTagStart(nullptr), nullptr);
  EXPECT_EQ(FindTagEnd(nullptr), nullptr);

  const char* text = "ab{c}";
  EXPECT_EQ(FindTagStart(text), text + 2);
  EXPECT_EQ(FindTagStart("abc"), nullptr);
  const char zero_first[] = "ab\0{";
  EXPECT_EQ(FindTagStart(zero_first), nullptr);

  struct Case {
    const char* text;
    int end;  // -1 for none
  };
  const Case cases[] = {
      {"{a{b}c}", 6}, {"{abc", -1}, {"a}b", 1},  {"{@INPUT {A} x}", 13},
      {"{a}}", 2},    {"", -1},     {"{{}", -1}, {"}", 0},
  };
  for (const Case& c : cases) {
    const char* end = FindTagEnd(c.text);
    if (c.end < 0) {
      EXPECT_EQ(end, nullptr) << c.text;
    } else {
      EXPECT_EQ(end, c.text + c.end) << c.text;
    }
  }
}

TEST(Bookmarks, TextIsUpperCaseHexadecimal) {
  EXPECT_EQ(BookmarkText(1), "{@BOOKMARK$1}");
  EXPECT_EQ(BookmarkText(26), "{@BOOKMARK$1A}");
  EXPECT_EQ(BookmarkText(0xABCDEF01u), "{@BOOKMARK$ABCDEF01}");
  EXPECT_EQ(BookmarkText(0xFFFFFFFFu), "{@BOOKMARK$FFFFFFFF}");
}

TEST(Bookmarks, InsertTakesTheNextNumberAtTheCaretAndGotoRemovesIt) {
  platform::MemoryEditControl control("hello world");
  control.SetSelection(6, 5);  // a selection is kept, not replaced
  const std::uint32_t first = InsertBookmark(control);
  EXPECT_EQ(control.Text(), "hello " + BookmarkText(first) + "world");

  control.SetSelection(0, 0);
  const std::uint32_t second = InsertBookmark(control);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(control.Text(), BookmarkText(second) + "hello " + BookmarkText(first) + "world");

  control.SetSelection(static_cast<int>(control.Text().size()), 0);
  EXPECT_TRUE(GotoBookmark(control, first));
  EXPECT_EQ(control.Text(), BookmarkText(second) + "hello world");
  EXPECT_EQ(control.SelStart(), static_cast<int>(BookmarkText(second).size()) + 6);
  EXPECT_EQ(control.SelLength(), 0);

  EXPECT_TRUE(GotoBookmark(control, second));  // at the very start of the text
  EXPECT_EQ(control.Text(), "hello world");
  EXPECT_EQ(control.SelStart(), 0);
}

TEST(Bookmarks, GotoAMissingBookmarkAnswersFalseWithTheCaretAtTheStart) {
  platform::MemoryEditControl control("text {@BOOKMARK$1A} more");
  control.SetSelection(7, 3);
  EXPECT_FALSE(GotoBookmark(control, 0x1B));
  EXPECT_EQ(control.Text(), "text {@BOOKMARK$1A} more");
  EXPECT_EQ(control.SelStart(), 0);
  EXPECT_EQ(control.SelLength(), 0);
  // Found without regard to case.
  control.SetText("a{@bookmark$1a}b");
  EXPECT_TRUE(GotoBookmark(control, 0x1A));
  EXPECT_EQ(control.Text(), "ab");
  EXPECT_EQ(control.SelStart(), 1);
}

}  // namespace
}  // namespace engine
