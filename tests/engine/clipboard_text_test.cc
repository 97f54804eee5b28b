#include <gtest/gtest.h>

#include <string>

#include "engine/utilities.h"
#include "platform/clipboard.h"
#include "platform/sim/sim_desktop.h"

namespace engine {
namespace {

using namespace std::string_literals;

class ClipboardTextTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::sim::InstallSimDesktop(); }
  platform::Clipboard& clipboard() { return platform::TheClipboard(); }
};

TEST_F(ClipboardTextTest, ControlTextGetsOneZeroByte) {
  struct Case {
    std::string text, stream;
  };
  const Case cases[] = {{"", "\0"s}, {"abc", "abc\0"s}, {"a\r\nb", "a\r\nb\0"s}};
  for (const Case& c : cases) {
    platform::TMemoryStream stream("old contents that must go");
    ControlTextToStream(platform::MemoryEditControl(c.text), stream);
    EXPECT_EQ(stream.Bytes(), c.stream) << c.text;
    EXPECT_EQ(stream.Position(), 0);
  }
}

TEST_F(ClipboardTextTest, StreamTextEndsAtItsFirstZeroWithControlsAsSpaces) {
  struct Case {
    std::string stream, block;
  };
  const Case cases[] = {
      {"a\x07"
       "b\0c"s,
       "a b\0"s},
      {"", "\0"s},
      {"\0"s, "\0"s},
      {"x\ty\r\nz", "x\ty\r\nz\0"s},
      {"\x01\x08\x0B\x0C\x1B\x1F", "      \0"s},
      {"\x7F\x80\xE9\xFF", "\x7F\x80\xE9\xFF\0"s},
  };
  for (const Case& c : cases) {
    clipboard().SetData(clipboard().RegisterFormat("Other"), "x");
    platform::TMemoryStream stream(c.stream);
    stream.SetPosition(stream.Length());
    EXPECT_TRUE(StreamToClipboardText(stream));
    EXPECT_EQ(clipboard().GetData(platform::CF_TEXT), c.block) << c.stream;
    EXPECT_FALSE(clipboard().HasFormat(clipboard().RegisterFormat("Other")));
  }
}

TEST_F(ClipboardTextTest, EveryControlCharacterButTabLineFeedReturnBecomesASpace) {
  std::string all;
  for (int c = 1; c < 32; ++c) all += static_cast<char>(c);
  platform::TMemoryStream stream(all);
  ASSERT_TRUE(StreamToClipboardText(stream));
  std::string expected(31, ' ');
  expected[8] = '\t';
  expected[9] = '\n';
  expected[12] = '\r';
  EXPECT_EQ(clipboard().GetData(platform::CF_TEXT), expected + '\0');
}

TEST_F(ClipboardTextTest, ClipboardTextIsWrittenAtThePosition) {
  clipboard().SetData(platform::CF_TEXT,
                      "ab\x01"
                      "c\0junk"s);
  platform::TMemoryStream stream("0123456789");
  stream.SetPosition(2);
  EXPECT_TRUE(ClipboardTextToStream(stream));
  EXPECT_EQ(stream.Bytes(), "01ab c6789");
  EXPECT_EQ(stream.Position(), 6);
  EXPECT_EQ(clipboard().GetData(platform::CF_TEXT),
            "ab\x01"
            "c\0junk"s);
}

TEST_F(ClipboardTextTest, BlockWithoutZeroByteIsTakenWhole) {
  clipboard().SetData(platform::CF_TEXT, "whole");
  platform::TMemoryStream stream;
  EXPECT_TRUE(ClipboardTextToStream(stream));
  EXPECT_EQ(stream.Bytes(), "whole");
}

TEST_F(ClipboardTextTest, NoOrEmptyClipboardTextGivesFalse) {
  platform::TMemoryStream stream("kept");
  EXPECT_FALSE(ClipboardTextToStream(stream));
  for (const std::string& block : {""s, "\0"s, "\0after"s}) {
    clipboard().SetData(platform::CF_TEXT, block);
    EXPECT_FALSE(ClipboardTextToStream(stream));
  }
  EXPECT_EQ(stream.Bytes(), "kept");
}

TEST_F(ClipboardTextTest, TextRoundTripsThroughTheClipboard) {
  const std::string text = "Dear {@VAR name},\r\n\tcaf\xE9";
  platform::TMemoryStream out;
  ControlTextToStream(platform::MemoryEditControl(text), out);
  ASSERT_TRUE(StreamToClipboardText(out));
  platform::TMemoryStream in;
  ASSERT_TRUE(ClipboardTextToStream(in));
  EXPECT_EQ(in.Bytes(), text);
}

}  // namespace
}  // namespace engine
