// The messages of link libraries to the main window: each message's answer and effect, first
// handled directly, then sent by a real plug-in from inside its callback.
#include "app/link/link_messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/link/link_library_host.h"
#include "engine/main_window_messages.h"
#include "fake_link_context.h"
#include "link_call_log.h"
#include "platform/clipboard.h"
#include "platform/exceptions.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "platform/sim/sim_desktop.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using link_test::AnswerText;
using link_test::FakeLinkContext;
using link_test::TextParam;
using link_test::WindowMessage;
using platform::LRESULT;

// A text and the zero byte that ends it.
std::string WithNul(std::string text) { return text + '\0'; }

constexpr platform::HWND kForeignWindow = platform::sim::SimDesktop::kFirstForeignWindow + 3;

class LinkMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::sim::InstallSimDesktop(); }

  std::optional<LRESULT> Send(platform::UINT message, platform::WPARAM wparam,
                              platform::LPARAM lparam) {
    return app::HandleLinkLibraryMessage(main_window_, message, wparam, lparam);
  }
  LRESULT SendText(platform::UINT message, const char* text, platform::WPARAM wparam = 0) {
    return Send(message, wparam, TextParam(text)).value();
  }
  std::string AnswerBuffer() const { return main_window_.answer_buffer.Bytes(); }

  FakeLinkContext main_window_;
};

// ---- The message table

TEST_F(LinkMessagesTest, OnlyTheLinkMessagesAreAnswered) {
  for (platform::UINT offset : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 10u}) {
    EXPECT_TRUE(Send(platform::WM_USER + offset, 0, 0).has_value()) << offset;
  }
  for (platform::UINT message : {platform::WM_USER - 1, platform::WM_USER + 6,
                                 platform::WM_USER + 12, engine::UM_HOOKKEY, engine::UM_TYPEIT}) {
    EXPECT_FALSE(Send(message, 0, 0).has_value()) << message;
  }
}

TEST_F(LinkMessagesTest, AFailureAnswersZeroAndNothingEscapes) {
  main_window_.AddEntry("the", "", "x");
  main_window_.fail_dictionary = true;

  EXPECT_EQ(SendText(engine::UM_GETENTRYBYKEYWORD, "the"), 0);
  EXPECT_EQ(SendText(engine::UM_GETENTRYBYPREFIX, "th"), 0);
  // A sent message never shows anything.
  EXPECT_THAT(main_window_.errors, IsEmpty());
}

// ---- UM_POSTKEY

TEST_F(LinkMessagesTest, PostKeyPostsKeyDownAndKeyUpWithTheirKeyData) {
  FakeLinkContext field;  // a window of the program's own, e.g. an input field

  EXPECT_EQ(Send(engine::UM_POSTKEY, 'A', static_cast<platform::LPARAM>(field.window())), 0);
  EXPECT_THAT(field.other_messages, IsEmpty());  // posted, not sent
  platform::DispatchPostedMessages();

  // Repeat count 1, the scan code (0x1E on the US layout) in bits 16 to 23; the key up with
  // bits 30 and 31 set.
  EXPECT_THAT(field.other_messages,
              ElementsAre(WindowMessage{platform::WM_KEYDOWN, 'A', 0x001E0001},
                          WindowMessage{platform::WM_KEYUP, 'A', 0xC01E0001}));
}

// ---- UM_GETENTRYBYKEYWORD and UM_GETENTRYPREVIEW

TEST_F(LinkMessagesTest, EntryByKeywordAnswersPreviewAndTextInTheAnswerBuffer) {
  main_window_.AddEntry("sig", "My signature", std::string("Regards\r\nAnn\0", 13));

  const LRESULT answer = SendText(engine::UM_GETENTRYBYKEYWORD, "sig");

  ASSERT_NE(answer, 0);
  EXPECT_EQ(AnswerText(answer), reinterpret_cast<const char*>(main_window_.answer_buffer.Memory()));
  // Preview, NUL, the text as stored (with its own NUL), one more NUL.
  EXPECT_EQ(AnswerBuffer(), std::string("My signature\0Regards\r\nAnn\0\0", 27));
}

TEST_F(LinkMessagesTest, EntryByKeywordFindsAKeywordWrittenInUpperCase) {
  main_window_.AddEntry("sig", "Signature", std::string("text\0", 5));

  EXPECT_NE(SendText(engine::UM_GETENTRYBYKEYWORD, "SIG"), 0);
  EXPECT_NE(SendText(engine::UM_GETENTRYBYKEYWORD, "  Sig\t"), 0);
  EXPECT_EQ(SendText(engine::UM_GETENTRYBYKEYWORD, "si"), 0);
  EXPECT_EQ(SendText(engine::UM_GETENTRYBYKEYWORD, "sigs"), 0);
  EXPECT_EQ(Send(engine::UM_GETENTRYBYKEYWORD, 0, 0), 0);
}

TEST_F(LinkMessagesTest, AWordIsReadUpToTheCapacityOfAKeyword) {
  const std::string keyword(255, 'k');
  main_window_.AddEntry(keyword, "long", std::string("x\0", 2));
  const std::string longer = keyword + "kkkkk";

  EXPECT_NE(SendText(engine::UM_GETENTRYBYKEYWORD, longer.c_str()), 0);
}

TEST_F(LinkMessagesTest, EntryPreviewAnswersThePreviewAlone) {
  main_window_.AddEntry("addr", "", std::string("12 High St\r\nTown\0", 17));

  const LRESULT answer = SendText(engine::UM_GETENTRYPREVIEW, "addr");

  ASSERT_NE(answer, 0);
  // A blank description previews the text, its control characters as blanks.
  EXPECT_EQ(AnswerBuffer(), std::string("12 High St  Town\0", 17));
  EXPECT_EQ(SendText(engine::UM_GETENTRYPREVIEW, "none"), 0);
}

// ---- UM_GETENTRYBYPREFIX

TEST_F(LinkMessagesTest, EntryByPrefixCountsTheTrailingCommas) {
  for (const char* keyword : {"they", "then", "the", "them", "apple", "tiger"}) {
    main_window_.AddEntry(keyword, std::string("is ") + keyword, "");
  }
  struct Case {
    const char* text;
    const char* preview;  // nullptr: no entry
  };
  const Case cases[] = {
      {"th", "is the"},       {"th,", "is the"},       {"th,,", "is the"},     {"th,,,", "is them"},
      {"the,,,,", "is then"}, {"the,,,,,", "is they"}, {"the,,,,,,", nullptr}, {"thx", nullptr},
      {"TH,,,", "is them"},   {" th\t,,,", "is them"}, {"they", "is they"},    {"", nullptr},
      {" ,,", nullptr},       {",,,", nullptr},        {"a", "is apple"},      {"z", nullptr},
  };
  for (const Case& c : cases) {
    const LRESULT answer = SendText(engine::UM_GETENTRYBYPREFIX, c.text);
    if (c.preview == nullptr) {
      EXPECT_EQ(answer, 0) << c.text;
    } else {
      ASSERT_NE(answer, 0) << c.text;
      EXPECT_STREQ(AnswerText(answer), c.preview) << c.text;
    }
  }
}

// An accented keyword sorts with its base letter and is not where the plain prefix ends.
TEST_F(LinkMessagesTest, EntryByPrefixLooksPastAccentedKeywords) {
  main_window_.AddEntry(
      "\xE9"
      "a",
      "is e acute a", "");
  main_window_.AddEntry("eb", "is eb", "");
  main_window_.AddEntry("ec", "is ec", "");
  const std::pair<const char*, const char*> cases[] = {
      {"e,,", "is eb"}, {"e,,,", "is ec"}, {"\xE9,,", "is e acute a"}, {"\xC9", "is e acute a"}};
  for (const auto& [text, preview] : cases) {
    const LRESULT answer = SendText(engine::UM_GETENTRYBYPREFIX, text);
    ASSERT_NE(answer, 0) << text;
    EXPECT_STREQ(AnswerText(answer), preview) << text;
  }
}

TEST_F(LinkMessagesTest, EntryByPrefixAnswersLikeEntryByKeyword) {
  main_window_.AddEntry("then", "Then", std::string("and then\0", 9));

  ASSERT_NE(SendText(engine::UM_GETENTRYBYPREFIX, "th"), 0);
  EXPECT_EQ(AnswerBuffer(), std::string("Then\0and then\0\0", 15));
}

// ---- Windows, keys and the dictionary

TEST_F(LinkMessagesTest, CallingWindowAndCaretComeWholeFromTheHookLibrary) {
  main_window_.calling_window = kForeignWindow;
  main_window_.caret_position = 0xFFFF0010;  // y 65535, x 16

  EXPECT_EQ(Send(engine::UM_GETCALLINGWINDOW, 0, 0), static_cast<LRESULT>(kForeignWindow));
  EXPECT_EQ(Send(engine::UM_GETCARETPOS, 0, 0), LRESULT{0xFFFF0010});
}

TEST_F(LinkMessagesTest, InputFieldWindowFollowsTheInputFieldMode) {
  constexpr platform::HWND kDialogMemo = kForeignWindow + 1, kFreeFormMemo = kForeignWindow + 2;
  struct Case {
    const char* what;
    app::InputFieldWindows windows;
    platform::HWND expected;
  };
  const Case cases[] = {
      {"not in input-field mode", {false, kDialogMemo, true, kFreeFormMemo}, 0},
      {"the Text To Type dialog alone", {true, kDialogMemo, false, 0}, kDialogMemo},
      {"the form on its free-form page", {true, kDialogMemo, true, kFreeFormMemo}, kFreeFormMemo},
      {"the form showing a pick list", {true, kDialogMemo, true, 0}, 0},
      {"no dialog", {true, 0, false, 0}, 0},
  };
  for (const Case& c : cases) {
    main_window_.input_fields = c.windows;
    EXPECT_EQ(Send(engine::UM_GETINPUTFIELDWINDOW, 0, 0), static_cast<LRESULT>(c.expected))
        << c.what;
  }
}

TEST_F(LinkMessagesTest, IsProgramKeyAnswersTheClassificationOfTheKeyCode) {
  main_window_.program_keys = {{platform::VK_F10, engine::ProgramKey::kHotKey},
                               {engine::kCtrlBit | 'Q', engine::ProgramKey::kFileShortcut},
                               {engine::kAltBit | '1', engine::ProgramKey::kEntryShortcut}};

  EXPECT_EQ(Send(engine::UM_ISPROGRAMKEY, platform::VK_F10, 0), 1);
  EXPECT_EQ(Send(engine::UM_ISPROGRAMKEY, engine::kCtrlBit | 'Q', 0), 2);
  EXPECT_EQ(Send(engine::UM_ISPROGRAMKEY, engine::kAltBit | '1', 0), 3);
  EXPECT_EQ(Send(engine::UM_ISPROGRAMKEY, 'Q', 0), 0);
}

TEST_F(LinkMessagesTest, GetDictionaryAnswersTheAddressOfTheDictionaryReference) {
  const LRESULT answer = Send(engine::UM_GETDICTIONARY, 0, 0).value();

  auto* const* variable = reinterpret_cast<engine::TDictionaryList* const*>(answer);
  EXPECT_EQ(variable, &main_window_.dictionary_variable);
  EXPECT_EQ(*variable, &main_window_.dictionary);
}

// ---- UM_SETPREFIXSUFFIX

TEST_F(LinkMessagesTest, SetPrefixSuffixCopiesTheTextWithItsNulOrEmptiesTheStream) {
  EXPECT_EQ(SendText(engine::UM_SETPREFIXSUFFIX, "{@KEY BKSP}{@KEY BKSP}", 0), 0);
  EXPECT_EQ(SendText(engine::UM_SETPREFIXSUFFIX, "{@KEY SPACE}", 1), 0);
  EXPECT_EQ(main_window_.prefix.Bytes(), std::string("{@KEY BKSP}{@KEY BKSP}\0", 23));
  EXPECT_EQ(main_window_.suffix.Bytes(), std::string("{@KEY SPACE}\0", 13));

  // Any wParam but 0 is the suffix.
  EXPECT_EQ(SendText(engine::UM_SETPREFIXSUFFIX, "{@KEY TAB}", 7), 0);
  EXPECT_EQ(main_window_.suffix.Bytes(), std::string("{@KEY TAB}\0", 11));

  EXPECT_EQ(Send(engine::UM_SETPREFIXSUFFIX, 0, 0), 0);
  EXPECT_EQ(main_window_.prefix.Size(), 0);
  EXPECT_EQ(Send(engine::UM_SETPREFIXSUFFIX, 1, 0), 0);
  EXPECT_EQ(main_window_.suffix.Size(), 0);
}

// ---- UM_ADDENTRYFROMTEXT

TEST_F(LinkMessagesTest, AddEntryFromAWordProposesItTrimmedAndBringsUpTheEditor) {
  EXPECT_EQ(SendText(engine::UM_ADDENTRYFROMTEXT, "  teh  "), 0);

  EXPECT_THAT(main_window_.events,
              ElementsAre("bring up", "add [teh .] [" + WithNul("  teh  ") + "]"));
}

TEST_F(LinkMessagesTest, AddEntryWithoutAWordTakesTheClipboardsFirstWord) {
  platform::TheClipboard().SetData(platform::CF_TEXT,
                                   std::string(" \tfirst second\r\nthird\0", 22));

  EXPECT_EQ(Send(engine::UM_ADDENTRYFROMTEXT, 0, 0), 0);

  EXPECT_THAT(
      main_window_.events,
      ElementsAre("bring up", "add [first .] [" + WithNul(" \tfirst second\r\nthird") + "]"));
}

TEST_F(LinkMessagesTest, AddEntryWithoutAWordAndAnEmptyClipboardOpensAnEmptyEntry) {
  platform::TheClipboard().Empty();

  EXPECT_EQ(Send(engine::UM_ADDENTRYFROMTEXT, 0, 0), 0);

  // A single blank for the keyword; a text of one zero byte is an empty text.
  EXPECT_THAT(main_window_.events, ElementsAre("bring up", "add [ ] [" + WithNul("") + "]"));
}

TEST_F(LinkMessagesTest, AddEntryCutsTheKeywordToItsCapacity) {
  const std::string word(300, 'w');

  SendText(engine::UM_ADDENTRYFROMTEXT, word.c_str());

  EXPECT_EQ(main_window_.add_entry_keyword, std::string(255, 'w'));
  EXPECT_EQ(main_window_.add_entry_text.Bytes(), word + '\0');
}

TEST_F(LinkMessagesTest, AFailingAddCommandIsShownUnlessItIsTheSilentAbort) {
  main_window_.add_command_failure = std::make_exception_ptr(platform::Exception("Disk full"));
  EXPECT_EQ(SendText(engine::UM_ADDENTRYFROMTEXT, "word"), 0);
  EXPECT_THAT(main_window_.errors, ElementsAre("Disk full"));

  main_window_.errors.clear();
  main_window_.add_command_failure = std::make_exception_ptr(platform::EAbort());
  EXPECT_EQ(SendText(engine::UM_ADDENTRYFROMTEXT, "word"), 0);
  EXPECT_THAT(main_window_.errors, IsEmpty());
}

// ---- Every message from inside a real plug-in's callback

class LinkMessagesThroughPluginTest : public LinkMessagesTest {
 protected:
  void SetUp() override {
    LinkMessagesTest::SetUp();
    test_link::TheLinkLog().Reset();
    host_.LoadLinkLibrary(std::string(QM_TEST_LINK_PROGRAM_DIR) + "/TESTLINK.so", "WORK.QMD");
    ASSERT_TRUE(host_.Loaded());
  }

  std::vector<std::string> errors_;
  app::TLinkLibraryHost host_{[this](const std::string& path) { errors_.push_back(path); }};
};

test_link::Request Sent(platform::UINT message, platform::WPARAM wparam = 0,
                        platform::LPARAM lparam = 0) {
  return {message, wparam, std::nullopt, lparam, false};
}
test_link::Request SentText(platform::UINT message, platform::WPARAM wparam, std::string text) {
  return {message, wparam, std::move(text), 0, false};
}
test_link::Request PostedText(platform::UINT message, platform::WPARAM wparam, std::string text) {
  return {message, wparam, std::move(text), 0, true};
}

TEST_F(LinkMessagesThroughPluginTest, EveryMessageIsAnsweredToTheLibrary) {
  FakeLinkContext field;
  main_window_.AddEntry("the", "The", std::string("the text\0", 9));
  main_window_.AddEntry("them", "Them", std::string("them text\0", 10));
  main_window_.calling_window = kForeignWindow;
  main_window_.caret_position = 0x00200010;
  main_window_.input_fields = {true, field.window(), false, 0};
  main_window_.program_keys = {{platform::VK_F10, engine::ProgramKey::kHotKey}};
  test_link::TheLinkLog().Script("QM_ONHOTKEYUP",
                                 {
                                     Sent(engine::UM_POSTKEY, platform::VK_BACK,
                                          static_cast<platform::LPARAM>(field.window())),
                                     SentText(engine::UM_GETENTRYBYKEYWORD, 0, "THE"),
                                     Sent(engine::UM_GETCALLINGWINDOW),
                                     SentText(engine::UM_GETENTRYPREVIEW, 0, "them"),
                                     Sent(engine::UM_GETINPUTFIELDWINDOW),
                                     SentText(engine::UM_SETPREFIXSUFFIX, 0, "{@KEY BKSP}"),
                                     Sent(platform::WM_USER + 6),
                                     Sent(engine::UM_ISPROGRAMKEY, platform::VK_F10),
                                     Sent(engine::UM_GETDICTIONARY),
                                     Sent(engine::UM_GETCARETPOS),
                                     SentText(engine::UM_GETENTRYBYPREFIX, 0, "th,,,"),
                                     PostedText(engine::UM_ADDENTRYFROMTEXT, 0, "teh"),
                                 });
  test_link::TheLinkLog().SetAnswer("QM_ONHOTKEYUP", 3);

  EXPECT_EQ(host_.OnHotKeyUp(main_window_.window(), platform::VK_F10), 3);

  const std::vector<test_link::Reply>& replies = test_link::TheLinkLog().replies();
  ASSERT_EQ(replies.size(), 12u);
  EXPECT_EQ(replies[0].answer, 0);
  EXPECT_EQ(replies[1].preview, "The");
  EXPECT_EQ(replies[1].text, "the text");
  EXPECT_EQ(replies[2].answer, static_cast<LRESULT>(kForeignWindow));
  EXPECT_EQ(replies[3].preview, "Them");
  EXPECT_EQ(replies[3].text, std::nullopt);
  EXPECT_EQ(replies[4].answer, static_cast<LRESULT>(field.window()));
  EXPECT_EQ(replies[5].answer, 0);
  EXPECT_EQ(main_window_.prefix.Bytes(), std::string("{@KEY BKSP}\0", 12));
  EXPECT_EQ(replies[6].answer, 0);  // WM_USER + 6 means nothing
  EXPECT_EQ(replies[7].answer, 1);
  EXPECT_EQ(
      replies[8].answer,
      static_cast<LRESULT>(reinterpret_cast<std::intptr_t>(&main_window_.dictionary_variable)));
  EXPECT_EQ(replies[9].answer, 0x00200010);
  EXPECT_EQ(replies[10].preview, "Them");
  EXPECT_EQ(replies[10].text, "them text");

  // The posted messages run later, from the message loop: the keys reach the field, and the
  // word posted with UM_ADDENTRYFROMTEXT is read then.
  EXPECT_THAT(main_window_.events, IsEmpty());
  platform::DispatchPostedMessages();
  EXPECT_THAT(field.other_messages,
              ElementsAre(WindowMessage{platform::WM_KEYDOWN, platform::VK_BACK, 0x000E0001},
                          WindowMessage{platform::WM_KEYUP, platform::VK_BACK, 0xC00E0001}));
  EXPECT_THAT(main_window_.events, ElementsAre("bring up", "add [teh .] [" + WithNul("teh") + "]"));
}

}  // namespace
