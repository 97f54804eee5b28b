// CF_TEXT at the edge of the X selections: code pages and line ends.
#include <gtest/gtest.h>

#include "platform/x11/x11_clipboard_text.h"

namespace platform::x11 {
namespace {

using namespace std::string_literals;

TEST(ClipboardText, OurBlockForOtherClients) {
  const std::string block =
      "Gr\xFC\xDF"
      "e \x80 5\r\nline\rCR\0after"s;
  EXPECT_EQ(ClipboardTextToUtf8(block), "Grüße € 5\nline\rCR");
  EXPECT_EQ(ClipboardTextToLatin1(block),
            "Gr\xFC\xDF"
            "e ? 5\nline\rCR");
  EXPECT_EQ(ClipboardTextToUtf8(""), "");
}

TEST(ClipboardText, OtherClientsTextAsOurBlock) {
  EXPECT_EQ(ClipboardTextFromUtf8("Grüße € 5\nline\r\nkept\n"),
            "Gr\xFC\xDF"
            "e \x80 5\r\nline\r\nkept\r\n\0"s);
  EXPECT_EQ(ClipboardTextFromUtf8("日本\n"), "??\r\n\0"s) << "characters the code page lacks";
  EXPECT_EQ(ClipboardTextFromUtf8("cut\0here"s), "cut\0"s);
  EXPECT_EQ(ClipboardTextFromLatin1("caf\xE9\n"), "caf\xE9\r\n\0"s);
  EXPECT_EQ(ClipboardTextFromUtf8(""), "\0"s);
}

}  // namespace
}  // namespace platform::x11
