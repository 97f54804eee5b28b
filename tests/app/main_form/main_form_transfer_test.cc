// What a transfer does beside typing: the user's clipboard (touched only for a paste and given
// back once the target has read it), the prefix and suffix (used up by every transfer), texts
// with input fields (refused while their forms are not there) and texts too long to type whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "app/controls/qt_edit_control.h"
#include "app/dialogs/modal_result.h"
#include "main_form_fixture.h"
#include "platform/clipboard.h"

namespace main_form_test {
namespace {

using hook_library::FSM_LISTEN;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::string kUsersText("the user's own\0", 15);

class TransferTest : public MainFormTest {
 protected:
  app::TMainForm& StartWith(const std::vector<TestEntry>& entries, const std::string& ini = "") {
    return StartPutAway(entries, ini);
  }
  // The user's clipboard: a text and a format of another program's.
  void CopyAsTheUser() {
    platform::Clipboard& clipboard = desktop_->clipboard();
    clipboard.Empty();
    clipboard.SetData(platform::CF_TEXT, kUsersText);
    clipboard.SetData(other_format(), "other program's data");
  }
  void ExpectTheUsersClipboard(const std::string& when) {
    platform::Clipboard& clipboard = desktop_->clipboard();
    EXPECT_EQ(clipboard.GetData(platform::CF_TEXT), kUsersText) << when;
    EXPECT_EQ(clipboard.GetData(other_format()), "other program's data") << when;
  }
  platform::UINT other_format() { return desktop_->clipboard().RegisterFormat("Other Program"); }
  // The program's event loop runs between the user's expansions (a box of the road spins it
  // too), and the user is back in the target program.
  void Settle() {
    QCoreApplication::processEvents();
    form_->ApplicationDeactivate();
    desktop_->SetForegroundWindow(target_);
    RunDesktop();
  }
  void TypeByKeyword(const std::string& keyword) {
    Settle();
    PressHotKey();
    TypeKeyword(keyword);
    form_->TypeItBtnClick();
    RunTypingTimer();
  }
};

TEST_F(TransferTest, ATextThatTypesNothingLeavesTheUsersClipboardAsItWas) {
  app::TMainForm& form =
      StartWith({{"rem", "", "{@REM never typed}"}, {"e", "", ""}, {"k", "", "a{@KEY TAB}b"}});
  // No entry, an empty text, a text of remarks only.
  for (const char* keyword : {"nothing", "e", "rem"}) {
    CopyAsTheUser();
    TypeByKeyword(keyword);
    EXPECT_THAT(TargetText(), IsEmpty()) << keyword;
    ExpectTheUsersClipboard(keyword);
  }
  // A text typed key by key needs no clipboard either.
  CopyAsTheUser();
  TypeByKeyword("k");
  EXPECT_EQ(TargetText(), "a\tb");
  ExpectTheUsersClipboard("typed by keys");
  // A key pressed while the hot key is held starts the keyword without the clipboard.
  CopyAsTheUser();
  desktop_->UserKeyDown(platform::VK_F10);
  desktop_->UserKeyDown('H');
  desktop_->UserKeyUp(platform::VK_F10);
  RunDesktop();
  desktop_->UserKeyUp('H');
  RunDesktop();
  EXPECT_EQ(form.KeywordEdit->text(), "H");
  ExpectTheUsersClipboard("a jammed key");
}

TEST_F(TransferTest, APastedTextGivesTheUsersClipboardBackOnceTheTargetHasReadIt) {
  app::TMainForm& form = StartWith({{"sig", "", "Regards"}});
  CopyAsTheUser();
  PressHotKey();
  TypeKeyword("sig");
  form.TypeItBtnClick();
  // Until the paste keystroke arrives the clipboard carries the text.
  EXPECT_EQ(desktop_->clipboard().GetData(platform::CF_TEXT), std::string("Regards\0", 8));
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "Regards");
  ExpectTheUsersClipboard("after the paste");
  // And again, the user's clipboard each time.
  TypeByKeyword("sig");
  EXPECT_EQ(TargetText(), "RegardsRegards");
  ExpectTheUsersClipboard("after the second paste");
  // What another program copies meanwhile is not undone.
  PressHotKey();
  TypeKeyword("sig");
  form.TypeItBtnClick();
  desktop_->clipboard().SetData(platform::CF_TEXT, std::string("newer\0", 6));
  RunTypingTimer();
  EXPECT_EQ(desktop_->clipboard().GetData(platform::CF_TEXT), std::string("newer\0", 6));
}

TEST_F(TransferTest, EveryTransferUsesThePrefixAndSuffixUpEvenWithoutATarget) {
  app::TMainForm& form = StartWith({{"mid", "", "mid"}}, "[Preferences]\nUseClipboard=0\n");
  const auto set_prefix_suffix = [&form] {
    form.PrefixStream.LoadFromStream(
        *std::make_unique<platform::TMemoryStream>(std::string("{@KEY BKSP}{@KEY BKSP}\0", 23)));
    form.SuffixStream.LoadFromStream(
        *std::make_unique<platform::TMemoryStream>(std::string("!\0", 2)));
  };
  // The hot key with the focus on no window: nothing can be typed.
  desktop_->SetFocus(platform::kNoWindow);
  PressHotKey();
  ASSERT_EQ(form.TargetWindow, platform::kNoWindow);
  set_prefix_suffix();
  TypeKeyword("mid");
  form.TypeItBtnClick();
  RunTypingTimer();
  EXPECT_EQ(form.PrefixStream.Length(), 0);
  EXPECT_EQ(form.SuffixStream.Length(), 0);
  // The next transfer types its own text only.
  desktop_->SetForegroundWindow(target_);
  RunDesktop();
  desktop_->window(target_).ReceivePaste("ab");
  TypeByKeyword("mid");
  EXPECT_EQ(TargetText(), "abmid");
}

TEST_F(TransferTest, ATextWithInputFieldsIsRefusedWithAMessageAndNothingIsTyped) {
  constexpr engine::KeyCode kCtrlQ = engine::kCtrlBit | 'Q';
  app::TMainForm& form = StartWith(
      {{"dear", "", "Dear {@INPUT(Name) Whom?}", kCtrlQ}, {"lower", "", "x {@input(Name) y}"}});
  CopyAsTheUser();
  TypeByKeyword("dear");
  EXPECT_THAT(TargetText(), IsEmpty());
  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_THAT(answers_->shown()[0].text, HasSubstr("input fields"));
  EXPECT_THAT(answers_->shown()[0].text, HasSubstr("Nothing was typed"));
  // The road ends as after any transfer: the focus back, the hook listening.
  EXPECT_EQ(platform::GetFocus(), target_);
  EXPECT_EQ(HookState(), FSM_LISTEN);
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
  ExpectTheUsersClipboard("refused");
  // By its shortcut, and with the tag in lower case, the same.
  desktop_->UserKeyDown(platform::VK_CONTROL);
  desktop_->UserKeyDown('Q');
  desktop_->UserKeyUp('Q');
  RunDesktop();
  desktop_->UserKeyUp(platform::VK_CONTROL);
  RunDesktop();
  RunTypingTimer();
  TypeByKeyword("lower");
  EXPECT_THAT(TargetText(), IsEmpty());
  EXPECT_EQ(answers_->shown().size(), 3u);
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

TEST_F(TransferTest, ATextCutToWhatTheBoxHoldsIsTypedOnlyWhenTheUserAgrees) {
  // The box holds 32000 characters: the cut would fall between the CR and the LF.
  const std::string lines = std::string(31999, 'a') + "\r\nrest";
  app::TMainForm& form = StartWith({{"long", "", lines}});
  answers_->Queue(app::mrCancel);
  TypeByKeyword("long");
  EXPECT_TRUE(form.Memo1Control().Text() == std::string(31999, 'a'));
  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_THAT(answers_->shown()[0].text, HasSubstr("32005 characters long"));
  EXPECT_THAT(answers_->shown()[0].text, HasSubstr("first 31999 characters"));
  EXPECT_THAT(TargetText(), IsEmpty());
  EXPECT_EQ(platform::GetFocus(), target_);
  EXPECT_EQ(HookState(), FSM_LISTEN);
  // OK types the whole lines the box holds.
  TypeByKeyword("long");
  EXPECT_EQ(answers_->shown().size(), 2u);
  EXPECT_EQ(TargetText().size(), 31999u);
  EXPECT_TRUE(TargetText() == std::string(31999, 'a'));
}

TEST_F(TransferTest, ATextLongerThanTheHookTakesIsCutBeforeAKeyWhenTheUserAgrees) {
  // With the prefix, the TAB's key escape would straddle the end of the hook's buffer.
  const std::string text = std::string(31898, 'a') + "{@KEY TAB}bbb";
  app::TMainForm& form = StartWith({{"long", "", text}}, "[Preferences]\nUseClipboard=0\n");
  Settle();
  PressHotKey();
  TypeKeyword("long");
  form.PrefixStream.LoadFromStream(
      *std::make_unique<platform::TMemoryStream>(std::string(600, 'p') + std::string(1, '\0')));
  form.TypeItBtnClick();
  RunTypingTimer();
  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_THAT(answers_->shown()[0].text, HasSubstr("32504 characters long"));
  EXPECT_EQ(TargetText().size(), 600u + 31898u);
  EXPECT_TRUE(TargetText() == std::string(600, 'p') + std::string(31898, 'a'));
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

}  // namespace
}  // namespace main_form_test
