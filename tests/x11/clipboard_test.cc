// The clipboard on the X selections, with xclip as the other client: its text read as
// CF_TEXT, ours read by it from both selections and pasted by Shift+Insert.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include "platform/hooks.h"
#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

using namespace std::string_literals;
using X11Clipboard = X11DesktopTest;

constexpr const char* kFormatName = "Quillmark test entry";

// xclip keeps serving its selection in the foreground until it is ended.
std::unique_ptr<Program> OfferWithXclip(const std::string& selection, const std::string& bytes,
                                        const std::string& target = "UTF8_STRING") {
  auto xclip = std::make_unique<Program>(
      std::vector<std::string>{"xclip", "-quiet", "-selection", selection, "-t", target, "-i"},
      bytes);
  // It has the selection once another client reads its bytes there (before, the selection
  // may still be ours, with bytes of our own).
  PumpUntil([&] {
    return RunProgram({"xclip", "-o", "-selection", selection, "-t", target}) == bytes;
  });
  return xclip;
}

TEST_F(X11Clipboard, AnotherClientsTextIsReadAsCfText) {
  const auto xclip = OfferWithXclip("clipboard", "Grüße €\nzwei\n");
  EXPECT_TRUE(TheClipboard().HasFormat(CF_TEXT));
  EXPECT_EQ(TheClipboard().GetData(CF_TEXT),
            "Gr\xFC\xDF"
            "e \x80\r\nzwei\r\n\0"s);
  EXPECT_FALSE(TheClipboard().HasFormat(TheClipboard().RegisterFormat(kFormatName)));
}

TEST_F(X11Clipboard, AnotherClientsLargeTextIsReadWhole) {
  // Larger than one request holds: it comes in chunks (INCR).
  std::string text;
  while (text.size() < (3u << 20)) text += "line of a large text\n";
  const auto xclip = OfferWithXclip("clipboard", text);
  const std::optional<std::string> block = TheClipboard().GetData(CF_TEXT);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), text.size() + text.size() / 21 + 1) << "CR before each LF, a zero";
  EXPECT_EQ(block->substr(0, 22), "line of a large text\r\n");
}

TEST_F(X11Clipboard, AnotherClientsLatin1TextIsReadToo) {
  const auto xclip = OfferWithXclip("clipboard", "caf\xE9", "STRING");
  EXPECT_EQ(TheClipboard().GetData(CF_TEXT), "caf\xE9\0"s);
}

TEST_F(X11Clipboard, AnotherClientsRegisteredFormatKeepsItsBytes) {
  const std::string bytes = "\x01\x02\xFF binary\0 too"s;
  const auto xclip = OfferWithXclip("clipboard", bytes, kFormatName);
  const UINT format = TheClipboard().RegisterFormat(kFormatName);
  EXPECT_TRUE(TheClipboard().HasFormat(format));
  EXPECT_EQ(TheClipboard().GetData(format), bytes);
}

TEST_F(X11Clipboard, OurTextIsReadFromBothSelections) {
  TheClipboard().Empty();
  TheClipboard().SetData(CF_TEXT,
                         "Gr\xFC\xDF"
                         "e \x80\r\nzwei\0"s);
  EXPECT_EQ(RunProgram({"xclip", "-o", "-selection", "clipboard"}), "Grüße €\nzwei");
  EXPECT_EQ(RunProgram({"xclip", "-o", "-selection", "primary"}), "Grüße €\nzwei");
  const std::string targets =
      RunProgram({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"});
  EXPECT_NE(targets.find("UTF8_STRING"), std::string::npos) << targets;
  EXPECT_EQ(RunProgram({"xclip", "-o", "-selection", "clipboard", "-t", "STRING"}),
            "Gr\xFC\xDF"
            "e ?\nzwei");
  EXPECT_EQ(TheClipboard().GetData(CF_TEXT),
            "Gr\xFC\xDF"
            "e \x80\r\nzwei\0"s);
}

TEST_F(X11Clipboard, OurRegisteredFormatKeepsItsBytes) {
  const UINT format = TheClipboard().RegisterFormat(kFormatName);
  EXPECT_EQ(TheClipboard().RegisterFormat(kFormatName), format);
  const std::string bytes = "\x01\x02\xFF\xFE entry"s;
  TheClipboard().Empty();
  TheClipboard().SetData(format, bytes);
  EXPECT_EQ(RunProgram({"xclip", "-o", "-selection", "clipboard", "-t", kFormatName}), bytes);
  EXPECT_FALSE(TheClipboard().HasFormat(CF_TEXT));
  EXPECT_TRUE(RunProgram({"xclip", "-o", "-selection", "clipboard"}).empty()) << "no text offered";
}

void TypePasteKeystroke() {
  for (const auto& [vk, flags] : {std::pair{VK_SHIFT, 0u},
                                  {VK_INSERT, 0u},
                                  {VK_INSERT, KEYEVENTF_KEYUP},
                                  {VK_SHIFT, KEYEVENTF_KEYUP}}) {
    keybd_event(static_cast<std::uint8_t>(vk), 0, flags, 0);
  }
}

TEST_F(X11Clipboard, OurTextIsPastedByShiftInsert) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  TheClipboard().Empty();
  TheClipboard().SetData(CF_TEXT, "pasted \xE9\r\nline\0"s);
  // The user has selected something else since.
  const auto selection = OfferWithXclip("primary", "selected");
  TypePasteKeystroke();
  // xterm hands a pasted line end on as CR.
  EXPECT_EQ(terminal.WaitFor("pasted é\rline"), "pasted é\rline");
}

TEST_F(X11Clipboard, AnotherClientsClipboardIsPastedByShiftInsert) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  const auto clipboard = OfferWithXclip("clipboard", "from the clipboard");
  const auto selection = OfferWithXclip("primary", "selected");
  TypePasteKeystroke();
  EXPECT_EQ(terminal.WaitFor("from the clipboard"), "from the clipboard");
  EXPECT_EQ(TheClipboard().GetData(CF_TEXT), "from the clipboard\0"s) << "still theirs";
}

TEST_F(X11Clipboard, AnotherClientsClipboardComesBackOnceOurPasteHasBeenRead) {
  Terminal terminal;
  ASSERT_TRUE(FocusOn(terminal.window()));
  // Characters the program's own text cannot hold come back as they were.
  const std::string users = "the user's 日本 text";
  auto xclip = OfferWithXclip("clipboard", users);
  std::unique_ptr<ClipboardContents> kept = TheClipboard().Keep();
  TheClipboard().Empty();
  TheClipboard().SetData(CF_TEXT, "pasted\0"s);
  TheClipboard().GiveBackAfterPaste(std::move(kept));
  EXPECT_EQ(TheClipboard().GetData(CF_TEXT), "pasted\0"s) << "ours until it is pasted";
  TypePasteKeystroke();
  EXPECT_EQ(terminal.WaitFor("pasted"), "pasted");
  EXPECT_TRUE(PumpUntil([&] {
    return RunProgram({"xclip", "-o", "-selection", "clipboard"}) == users;
  })) << RunProgram({"xclip", "-o", "-selection", "clipboard"});
  EXPECT_EQ(TheClipboard().GetData(CF_TEXT), "the user's ?? text\0"s);
  // Pasted again, it is the user's.
  TypePasteKeystroke();
  EXPECT_EQ(terminal.WaitFor("pasted" + users), "pasted" + users);
}

TEST_F(X11Clipboard, AnotherClientsClipboardComesBackAtOnceWhenGivenBack) {
  const std::string users = "the user's 日本 text";
  auto xclip = OfferWithXclip("clipboard", users);
  std::unique_ptr<ClipboardContents> kept = TheClipboard().Keep();
  TheClipboard().Empty();
  TheClipboard().SetData(CF_TEXT, "not pasted\0"s);
  EXPECT_EQ(RunProgram({"xclip", "-o", "-selection", "clipboard"}), "not pasted");
  // Nothing pasted it: the user's data is back now, on both selections, exactly as xclip
  // gave it (xclip itself has ended when it lost the clipboard).
  TheClipboard().GiveBack(std::move(kept));
  EXPECT_EQ(RunProgram({"xclip", "-o", "-selection", "clipboard"}), users);
  EXPECT_EQ(RunProgram({"xclip", "-o", "-selection", "primary"}), users);
  EXPECT_EQ(TheClipboard().GetData(CF_TEXT), "the user's ?? text\0"s);
}

TEST_F(X11Clipboard, AnotherClientTakingTheClipboardEndsOurs) {
  TheClipboard().Empty();
  TheClipboard().SetData(CF_TEXT, "ours\0"s);
  const auto xclip = OfferWithXclip("clipboard", "theirs");
  EXPECT_EQ(TheClipboard().GetData(CF_TEXT), "theirs\0"s);
  // Setting data again takes it back, without what was ours before.
  TheClipboard().SetData(TheClipboard().RegisterFormat(kFormatName), "x");
  EXPECT_FALSE(TheClipboard().HasFormat(CF_TEXT));
}

}  // namespace
}  // namespace platform::x11::testing
