#include "engine/utilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/exceptions.h"
#include "platform/messages.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"

namespace engine {
namespace {

TEST(BlankCharacters, OnlyTabAndSpaceAreBlank) {
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(IsBlankChar(static_cast<char>(c)), c == 9 || c == 32) << c;
  }
}

TEST(TrimBlanks, RemovesTabsAndSpacesAtBothEndsOnly) {
  struct Case {
    std::string text, trimmed;
  };
  const Case cases[] = {
      {"\t a b\t", "a b"},
      {"   ", ""},
      {"", ""},
      {"x", "x"},
      {" \t x \t ", "x"},
      {"\r\nline\r\n", "\r\nline\r\n"},
      {" \x01 a \x7F ", "\x01 a \x7F"},
      {std::string(" \0 ", 3), std::string("\0", 1)},
      {"\xA0nbsp\xA0", "\xA0nbsp\xA0"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << c.text;
}

TEST(MakeKeyParam, HighByteAboveLowByteUpperBitsDropped) {
  struct Case {
    std::uint16_t low, high, param;
  };
  const Case cases[] = {
      {0x41, 0x02, 0x0241}, {0x1234, 0x00, 0x0034}, {0x00, 0x1FF, 0xFF00}, {0xFF, 0xFF, 0xFFFF}};
  for (const Case& c : cases) EXPECT_EQ(MakeKeyParam(c.low, c.high), c.param) << c.low;
}

// A stream that takes only so many bytes, as a full disk would.
class ShortStream : public platform::TStream {
 public:
  explicit ShortStream(std::int64_t room) : room_(room) {}
  std::int64_t Read(void*, std::int64_t) override { return 0; }
  std::int64_t Write(const void*, std::int64_t count) override {
    const std::int64_t n = std::min(count, room_);
    room_ -= n;
    return n;
  }
  std::int64_t Seek(std::int64_t, platform::SeekOrigin) override { return 0; }

 private:
  std::int64_t room_;
};

TEST(WriteStrToStream, WritesTheCharactersAtThePositionWithoutTerminator) {
  platform::TMemoryStream stream("0123456789");
  stream.SetPosition(3);
  WriteStrToStream(stream, "abc");
  EXPECT_EQ(stream.Bytes(), "012abc6789");
  EXPECT_EQ(stream.Position(), 6);
  WriteStrToStream(stream, "");
  EXPECT_EQ(stream.Length(), 10);
}

TEST(WriteStrToStream, ShortWriteRaisesWriteError) {
  ShortStream stream(2);
  EXPECT_THROW(WriteStrToStream(stream, "abc"), platform::EWriteError);
}

TEST(JoinPath, TrimsBothPartsAndPutsOneSlashBetween) {
  struct Case {
    const char* folder;
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"/home/qm", "F.QMD", "/home/qm/F.QMD"},
      {"/home/qm/", "F.QMD", "/home/qm/F.QMD"},
      {"", "F.QMD", "F.QMD"},
      {" \t ", "F.QMD", "F.QMD"},
      {" /home/qm \t", "\t F.QMD ", "/home/qm/F.QMD"},
      {"/", "F.QMD", "/F.QMD"},
      {"C:\\DIR", "F.QMD", "C:\\DIR/F.QMD"},
      {"dir", "", "dir/"},
  };
  for (const Case& c : cases) EXPECT_EQ(JoinPath(c.folder, c.name), c.path) << c.folder;
}

TEST(BaseName, FileNameCutBeforeItsFirstDot) {
  struct Case {
    const char* path;
    const char* base;
  };
  const Case cases[] = {
      {"/x.y/NAME.TAR.QMD", "NAME"}, {"/x.y/NAME", "NAME"},
      {"NAME.QMD", "NAME"},          {"/dir/", ""},
      {"/dir/.hidden", ""},          {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseName(c.path), c.base) << c.path;
}

TEST(ChangeFileExtension, ReplacesOnlyTheLastExtensionOfTheFileName) {
  struct Case {
    const char* path;
    const char* extension;
    const char* result;
  };
  const Case cases[] = {
      {"/x.y/NAME.TAR.QMD", "INI", "/x.y/NAME.TAR.INI"},
      {"/dicts/A.B.QMD", "~QM", "/dicts/A.B.~QM"},
      {"/dicts/A.C.QMD", "~QM", "/dicts/A.C.~QM"},
      {"/x.y/NAME", "INI", "/x.y/NAME.INI"},
      {"/dicts/.hidden", "~QM", "/dicts/.hidden.~QM"},
      {"/dicts/MAIN", "~QM", "/dicts/MAIN.~QM"},
      {"MAIN.QMD", "~QM", "MAIN.~QM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangeFileExtension(c.path, c.extension), c.result) << c.path;
  }
}

TEST(ProgramFolder, IsTheProgramsFolderWithItsSlash) {
  platform::SetProgramFileName("/opt/quillmark/QUILLMRK");
  EXPECT_EQ(ProgramFolder(), "/opt/quillmark/");
  platform::SetProgramFileName("");
  EXPECT_EQ(ProgramFolder().back(), '/');
}

TEST(CompactDateText, ReadsAndWritesYearMonthDayHourMinuteSecond) {
  const platform::TDateTime moment =
      *platform::EncodeDate(1997, 12, 31) + *platform::EncodeTime(23, 59, 59, 0);
  EXPECT_DOUBLE_EQ(CompactToDateTime("19971231235959"), moment);
  EXPECT_EQ(DateTimeToCompact(moment), "19971231235959");

  struct Case {
    int year, month, day, hour, minute, second;
    const char* text;
  };
  const Case cases[] = {
      {2000, 2, 29, 0, 0, 0, "20000229000000"},
      {1899, 12, 30, 12, 0, 0, "18991230120000"},
      {1, 1, 1, 0, 0, 0, "00010101000000"},
      {9999, 12, 31, 23, 59, 59, "99991231235959"},
  };
  for (const Case& c : cases) {
    const platform::TDateTime value = *platform::EncodeDate(c.year, c.month, c.day) +
                                      *platform::EncodeTime(c.hour, c.minute, c.second, 0);
    EXPECT_DOUBLE_EQ(CompactToDateTime(c.text), value) << c.text;
    EXPECT_EQ(DateTimeToCompact(value), c.text);
  }
}

TEST(CompactDateText, AnyFailureGivesZeroOrTheEmptyText) {
  const char* const bad[] = {
      "1997",           "",
      "1997123123595",  "19971331235959",
      "19970229000000", "19971231245959",
      "19971231236059", "19971231235960",
      "1997123123595x", " 9971231235959",
      "1997-231235959", "+9971231235959",
      "00000101000000", "19971200235959",
  };
  for (const char* text : bad) EXPECT_EQ(CompactToDateTime(text), 0.0) << text;

  const platform::TDateTime unformattable[] = {NAN,    INFINITY,  -INFINITY, 1e300,
                                               -1e300, -693594.5, 2958466.0};
  for (const platform::TDateTime value : unformattable) {
    EXPECT_EQ(DateTimeToCompact(value), "") << value;
  }
}

TEST(NextCommaItem, SplitsInPlaceSkippingLeadingSpaces) {
  char text[] = "12, abc,,x";
  char* position = text;
  const std::vector<std::string> expected = {"12", "abc", "", "x", "", ""};
  for (const std::string& item : expected) {
    const char* got = NextCommaItem(position);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(got), item);
  }
  EXPECT_EQ(*position, '\0');
  EXPECT_EQ(position, text + std::strlen("12, abc,,x"));

  char* nil = nullptr;
  EXPECT_EQ(NextCommaItem(nil), nullptr);
  EXPECT_EQ(nil, nullptr);
}

TEST(NextItem, KeepsTrailingSpacesAndUsesTheGivenDelimiter) {
  char text[] = "  a b ;c,d";
  char* position = text;
  EXPECT_EQ(std::string(NextItem(position, ';')), "a b ");
  EXPECT_EQ(std::string(NextItem(position, ';')), "c,d");
  EXPECT_EQ(std::string(NextItem(position, ';')), "");
}

// Records the messages delivered to a window of our own.
class RecordingWindow : public platform::WindowProcedure {
 public:
  struct Message {
    platform::UINT message;
    platform::WPARAM wparam;
    platform::LPARAM lparam;
    bool operator==(const Message&) const = default;
  };
  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) override {
    received.push_back({message, wparam, lparam});
    return 0;
  }
  std::vector<Message> received;
};

TEST(PostedInput, ClickIsButtonDownThenUpDeliveredLater) {
  RecordingWindow procedure;
  const platform::OwnWindow window(procedure);
  ClickWindow(window.handle());
  EXPECT_TRUE(procedure.received.empty());
  platform::DispatchPostedMessages();
  EXPECT_EQ(procedure.received, (std::vector<RecordingWindow::Message>{
                                    {platform::WM_LBUTTONDOWN, 0, 0},
                                    {platform::WM_LBUTTONUP, 0, 0},
                                }));
}

TEST(PostedInput, MenuCommandRunsAfterTheCurrentMessage) {
  RecordingWindow procedure;
  const platform::OwnWindow window(procedure);
  PostMenuCommand(window.handle(), 0xBEEF);
  EXPECT_TRUE(procedure.received.empty());
  platform::DispatchPostedMessages();
  EXPECT_EQ(procedure.received,
            (std::vector<RecordingWindow::Message>{{platform::WM_COMMAND, 0xBEEF, 0}}));
}

// Stands in for the windowing toolkit: records the boxes shown and the cursor meanwhile.
class ErrorBoxTest : public ::testing::Test {
 protected:
  struct Shown {
    std::string text, caption;
    platform::UINT type;
    platform::CursorShape cursor;
  };

  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    platform::SetUserInterfaceHooks({
        [this](std::string_view text, std::string_view caption, platform::UINT type) {
          shown_.push_back({std::string(text), std::string(caption), type, cursor_});
          if (box_fails_) throw platform::Exception("no box");
          return 1;
        },
        [this] { return cursor_; },
        [this](platform::CursorShape shape) { cursor_ = shape; },
    });
  }
  void TearDown() override { platform::SetUserInterfaceHooks({}); }

  platform::sim::SimDesktop* desktop_ = nullptr;
  std::vector<Shown> shown_;
  platform::CursorShape cursor_ = platform::CursorShape::kHourGlass;
  bool box_fails_ = false;
};

TEST_F(ErrorBoxTest, BeepsAndShowsTheErrorWithTheArrowCursor) {
  ShowErrorBox("Please specify a Backup path!");
  EXPECT_EQ(desktop_->beeps(), (std::vector<platform::UINT>{platform::MB_ICONHAND}));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, "Please specify a Backup path!");
  EXPECT_EQ(shown_[0].caption, "Error");
  EXPECT_EQ(shown_[0].type, platform::MB_OK | platform::MB_ICONHAND);
  EXPECT_EQ(shown_[0].cursor, platform::CursorShape::kDefault);
  EXPECT_EQ(cursor_, platform::CursorShape::kHourGlass);
}

TEST_F(ErrorBoxTest, CursorIsRestoredWhenTheBoxFails) {
  box_fails_ = true;
  EXPECT_THROW(ShowErrorBox("x"), platform::Exception);
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(cursor_, platform::CursorShape::kHourGlass);
}

}  // namespace
}  // namespace engine
