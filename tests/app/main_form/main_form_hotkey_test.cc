// The hot-key road on the simulated desktop with the real hook library: the hot key in the
// target program, the keyword box, Type It, the focus back to the target and the text arriving
// there; entry shortcuts, file shortcuts, jammed keys, and the key states the windows set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/adapters/qt_text.h"
#include "app/controls/qt_edit_control.h"
#include "engine/main_window_messages.h"
#include "link_call_log.h"
#include "main_form_fixture.h"
#include "platform/clipboard.h"
#include "platform/exceptions.h"
#include "platform/modules.h"

namespace main_form_test {
namespace {

using hook_library::FSM_LISTEN;
using hook_library::FSM_QUIET;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr engine::KeyCode kCtrlQ = engine::kCtrlBit | 'Q';
constexpr std::uint8_t kVkF2 = 0x71;
constexpr std::uint8_t kVkF6 = 0x75;

class HotKeyRoadTest : public MainFormTest {
 protected:
  app::TMainForm& StartWith(const std::vector<TestEntry>& entries, const std::string& ini = "") {
    WriteIni(ini);
    QueueFileAnswer(WriteDictionary("WORK.QMD", entries));
    app::TMainForm& form = Start();
    // The user goes back to the target program: the hook listens.
    form.ApplicationDeactivate();
    EXPECT_EQ(HookState(), FSM_LISTEN);
    return form;
  }
  // The window put away, as after the last expansion.
  void PutAway() {
    form_->HideBtnClick();
    desktop_->SetForegroundWindow(target_);
    RunDesktop();
  }
  void PressShortcut(std::uint8_t vk, bool ctrl) {
    if (ctrl) desktop_->UserKeyDown(platform::VK_CONTROL);
    desktop_->UserKeyDown(vk);
    desktop_->UserKeyUp(vk);
    RunDesktop();
    if (ctrl) desktop_->UserKeyUp(platform::VK_CONTROL);
    RunDesktop();
  }
};

TEST_F(HotKeyRoadTest, TheHotKeyBringsUpTheBoxAndTypeItPastesTheTextIntoTheTarget) {
  app::TMainForm& form = StartWith({{"sig", "", "Best regards,\r\nJoe {@SHORTDATE}"}});
  PutAway();
  PressHotKey();
  EXPECT_EQ(HookState(), FSM_QUIET);
  EXPECT_TRUE(form.TypeItBtn->isEnabled());
  EXPECT_EQ(form.TargetWindow, target_);
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(platform::GetFocus(), form.KeywordEditWindow());
  EXPECT_TRUE(form.IsTopmost(form));
  EXPECT_THAT(TargetText(), IsEmpty()) << "the hot key never reached the target";

  TypeKeyword("sig");
  EXPECT_EQ(form.Memo1Control().Text(), "Best regards,\r\nJoe {@SHORTDATE}");
  QTest::keyClick(form.KeywordEdit, Qt::Key_Return);
  EXPECT_TRUE(form.isMinimized());
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
  EXPECT_EQ(platform::GetFocus(), target_);
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "Best regards,\r\nJoe 1/1/00");
  // The paste has been read: the user's (empty) clipboard is back.
  EXPECT_FALSE(desktop_->clipboard().HasFormat(platform::CF_TEXT));
  EXPECT_EQ(form.ClipboardCharCount, 25);
  EXPECT_EQ(HookState(), FSM_LISTEN);
  EXPECT_EQ(form.TypingState, 4);
  EXPECT_FALSE(form.IsTopmost(form));

  // And again: the road is ready for the next expansion.
  PressHotKey();
  EXPECT_TRUE(form.TypeItBtn->isEnabled());
  form.TypeItBtnClick();
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "Best regards,\r\nJoe 1/1/00Best regards,\r\nJoe 1/1/00");
}

TEST_F(HotKeyRoadTest, WithoutTheClipboardTheTextIsTypedKeyByKey) {
  app::TMainForm& form = StartWith({{"gr", "",
                                     "Gr\xFC\xDF"
                                     "e \x80 5{@KEY TAB}x\r\nend"}},
                                   "[Preferences]\nUseClipboard=0\n");
  PutAway();
  PressHotKey();
  TypeKeyword("gr");
  form.TypeItBtnClick();
  RunTypingTimer();
  EXPECT_EQ(TargetText(),
            "Gr\xFC\xDF"
            "e \x80 5\tx\r\nend");
  EXPECT_EQ(form.ClipboardCharCount, 0);
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

TEST_F(HotKeyRoadTest, AKeyTagMakesTheClipboardRoadTypeTheText) {
  app::TMainForm& form = StartWith({{"k", "", "a{@KEY TAB}b"}});
  PutAway();
  PressHotKey();
  TypeKeyword("k");
  form.TypeItBtnClick();
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "a\tb");
  EXPECT_EQ(form.ClipboardCharCount, 0);
  // Typed key by key, the text needs no clipboard.
  EXPECT_FALSE(desktop_->clipboard().HasFormat(platform::CF_TEXT));
}

TEST_F(HotKeyRoadTest, APrefixAndSuffixGoAroundThePastedText) {
  app::TMainForm& form = StartWith({{"mid", "", "mid"}});
  PutAway();
  PressHotKey();
  TypeKeyword("mid");
  form.PrefixStream.LoadFromStream(
      *std::make_unique<platform::TMemoryStream>(std::string("pre{@KEY TAB}\0", 14)));
  form.SuffixStream.LoadFromStream(
      *std::make_unique<platform::TMemoryStream>(std::string("-post\0", 6)));
  form.TypeItBtnClick();
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "pre\tmid-post");
  EXPECT_EQ(form.ClipboardCharCount, 3);
  EXPECT_EQ(form.PrefixStream.Length(), 0);
  EXPECT_EQ(form.SuffixStream.Length(), 0);
}

TEST_F(HotKeyRoadTest, AnEntryShortcutTypesItsEntryAtOnceWithoutTheWindow) {
  app::TMainForm& form = StartWith({{"addr", "", "1 Main Street", kCtrlQ}, {"other", "", "x"}});
  PutAway();
  ASSERT_TRUE(form.isMinimized());
  PressShortcut('Q', true);
  EXPECT_TRUE(form.isMinimized()) << "the window is not shown for it";
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "1 Main Street");
  EXPECT_EQ(HookState(), FSM_LISTEN);
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
}

// The user lets go of the shortcut and types on at once, before the program has taken the
// shortcut's release: the key follows the entry's text, with its Shift.
TEST_F(HotKeyRoadTest, AKeyTypedAtOnceAfterAnEntryShortcutFollowsTheTextWithItsModifiers) {
  app::TMainForm& form = StartWith({{"addr", "", "1 Main Street", kCtrlQ}});
  PutAway();
  desktop_->UserKeyDown(platform::VK_CONTROL);
  desktop_->UserPress('Q');
  desktop_->UserKeyUp(platform::VK_CONTROL);
  desktop_->UserKeyDown(platform::VK_SHIFT);
  desktop_->UserPress('T');
  desktop_->UserKeyUp(platform::VK_SHIFT);
  RunDesktop();
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "1 Main StreetT");
  EXPECT_EQ(HookState(), FSM_LISTEN);
  EXPECT_TRUE(form.isMinimized());
}

TEST_F(HotKeyRoadTest, AKeyThatIsNotTheProgramsReachesTheTarget) {
  app::TMainForm& form = StartWith({{"a", "", "x"}});
  PutAway();
  PressKey('A');
  PressKey(kVkF6);
  EXPECT_EQ(TargetText(), "a");
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

TEST_F(HotKeyRoadTest, TheHotKeyReleasedInTheMainWindowItselfOnlyListensAgain) {
  app::TMainForm& form = StartWith({{"a", "", "x"}});
  desktop_->SetFocus(form.Handle());
  PressHotKey();
  EXPECT_EQ(HookState(), FSM_LISTEN);
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
  EXPECT_EQ(form.TargetWindow, platform::kNoWindow);
}

TEST_F(HotKeyRoadTest, ALetterPressedWhileTheHotKeyIsHeldStartsTheKeyword) {
  app::TMainForm& form = StartWith({{"hello", "", "Hello!"}});
  PutAway();
  // H goes down while F10 is held, and comes up after it.
  desktop_->UserKeyDown(platform::VK_F10);
  desktop_->UserKeyDown('H');
  desktop_->UserKeyUp(platform::VK_F10);
  RunDesktop();
  desktop_->UserKeyUp('H');
  RunDesktop();
  EXPECT_EQ(app::AnsiFromQString(form.KeywordEdit->text()), "H");
  EXPECT_EQ(form.Hook().HookGetJammedKey(), 0);
  EXPECT_THAT(TargetText(), IsEmpty());

  // A key that types no character beeps.
  PutAway();
  desktop_->ClearBeeps();
  desktop_->UserKeyDown(platform::VK_F10);
  desktop_->UserKeyDown(kVkF2);
  desktop_->UserKeyUp(platform::VK_F10);
  RunDesktop();
  desktop_->UserKeyUp(kVkF2);
  RunDesktop();
  EXPECT_THAT(desktop_->beeps(), Contains(platform::MB_ICONEXCLAMATION));
}

TEST_F(HotKeyRoadTest, AFileShortcutStartsItsProgramAndTheFocusStaysWithIt) {
  app::TMainForm& form =
      StartWith({{"a", "", "x"}}, "[FileShortcuts]\n/usr/bin/editor notes.txt extra=117\n");
  PutAway();
  PressKey(kVkF6);
  EXPECT_THAT(launched_,
              ElementsAre(std::pair<std::string, std::string>{"/usr/bin/editor", "notes.txt"}));
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(form.TargetWindow, platform::kNoWindow);
  EXPECT_NE(platform::GetFocus(), target_) << "the old target does not get the focus back";
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

TEST_F(HotKeyRoadTest, AFileShortcutThatCannotBeStartedSaysSo) {
  launch_succeeds_ = false;
  app::TMainForm& form =
      StartWith({{"a", "", "x"}}, "[FileShortcuts]\n/usr/bin/missing notes.txt=117\n");
  PutAway();
  PressKey(kVkF6);
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{
                  "Quillmark", "Quillmark could not launch\r\n\"/usr/bin/missing notes.txt\""}));
  EXPECT_FALSE(form.isMinimized());
}

TEST_F(HotKeyRoadTest, AFileShortcutToADictionaryOpensItAsAPage) {
  const std::string other = WriteDictionary("OTHER.QMD", {{"o", "", "O"}});
  app::TMainForm& form = StartWith({{"a", "", "x"}}, "[FileShortcuts]\n" + other + "=117\n");
  PutAway();
  PressKey(kVkF6);
  EXPECT_EQ(form.DictionaryFileName, other);
  EXPECT_FALSE(form.isMinimized()) << "the window stays up";
  EXPECT_TRUE(launched_.empty());
}

TEST_F(HotKeyRoadTest, ALinkLibraryThatFailsLeavesTheRoadAsWithoutIt) {
  app::TMainForm& form = StartWith({{"a", "", "x"}});
  test_link::TheLinkLog().SetThrowing("QM_ONHOTKEYUP");
  PutAway();
  PressHotKey();
  EXPECT_EQ(HookState(), FSM_QUIET);
  EXPECT_TRUE(form.TypeItBtn->isEnabled());
  EXPECT_THAT(test_link::TheLinkLog().CallNames(), Contains("QM_ONHOTKEYUP"));
}

TEST_F(HotKeyRoadTest, AFailureWhileATriggerIsHandledLeavesTheHookListening) {
  windows_.show_text_to_type_dialog = [](app::TMainForm&) -> bool {
    throw platform::Exception("the dialog failed");
  };
  StartWith({{"form", "", "Dear {@INPUT name}", kCtrlQ}});
  PutAway();
  PressShortcut('Q', true);
  EXPECT_EQ(HookState(), FSM_LISTEN);
  EXPECT_EQ(platform::GetFocus(), target_);
  // The keyboard works as before.
  PressKey('A');
  EXPECT_EQ(TargetText(), "a");
}

TEST_F(HotKeyRoadTest, ALinkLibraryThatTakesTheHotKeysReleaseLeavesItListening) {
  app::TMainForm& form = StartWith({{"a", "", "x"}});
  test_link::TheLinkLog().SetAnswer("QM_ONHOTKEYUP", 3);
  PutAway();
  PressHotKey();
  EXPECT_EQ(HookState(), FSM_LISTEN);
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
}

TEST_F(HotKeyRoadTest, ALinkLibraryCanHaveTheClipboardTyped) {
  app::TMainForm& form = StartWith({{"a", "", "x"}});
  test_link::TheLinkLog().SetAnswer("QM_ONHOTKEYUP", 2);
  PutAway();
  desktop_->clipboard().SetData(platform::CF_TEXT, std::string("replacement\0", 12));
  PressHotKey();
  EXPECT_TRUE(form.isMinimized()) << "no keyword box";
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "replacement");
  EXPECT_THAT(test_link::TheLinkLog().CallNames(), Contains("QM_ONTRANSFERDONE"));
}

TEST_F(HotKeyRoadTest, TheUsersClipboardComesBackAfterTheLinkLibrarysReplacementIsPasted) {
  StartWith({{"a", "", "x"}}, "[Preferences]\nUseClipboard=1\n");
  // The library takes the key that ends a word and, at its release, puts its replacement on
  // the clipboard.
  test_link::TheLinkLog().SetAnswer("QM_ONKEYDOWN", 1);
  test_link::TheLinkLog().SetAnswer("QM_ONHOTKEYUP", 2);
  test_link::TheLinkLog().SetClipboardText("QM_ONHOTKEYUP", "replacement");
  PutAway();
  const std::string users("the user's own\0", 15);
  desktop_->clipboard().SetData(platform::CF_TEXT, users);
  PressKey(platform::VK_SPACE);
  test_link::TheLinkLog().SetAnswer("QM_ONKEYDOWN", 0);
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "replacement");
  EXPECT_EQ(desktop_->clipboard().GetData(platform::CF_TEXT), users);
}

// A transfer of the link library's replacement that pastes nothing ends with the user's
// clipboard as it was: the replacement was only on it to be handed over.
struct UnpastedReplacementCase {
  const char* name;
  bool use_clipboard;
  std::string replacement;  // what the library puts on the clipboard
  std::string suffix;       // the library's suffix (the word's ending key), or none
  std::string typed;        // what the target receives
};

class UnpastedReplacementTest : public HotKeyRoadTest {
 protected:
  // The library takes a key that ends a word and, at its release, hands over the case's
  // replacement and suffix, while the user's text is on the clipboard.
  void HandOver(app::TMainForm& form, const UnpastedReplacementCase& c) {
    form.UseClipboard = c.use_clipboard;
    PutAway();
    desktop_->window(target_).Clear();
    desktop_->clipboard().SetData(platform::CF_TEXT, kUsers);
    test_link::TheLinkLog().SetAnswer("QM_ONKEYDOWN", 1);
    test_link::TheLinkLog().SetAnswer("QM_ONHOTKEYUP", 2);
    test_link::TheLinkLog().SetClipboardText("QM_ONHOTKEYUP", c.replacement);
    if (!c.suffix.empty()) {
      test_link::TheLinkLog().Script(
          "QM_ONHOTKEYUP",
          {{.message = engine::UM_SETPREFIXSUFFIX, .wparam = 1, .text = c.suffix}});
    }
    PressKey(platform::VK_SPACE);
    test_link::TheLinkLog().SetAnswer("QM_ONKEYDOWN", 0);
    RunTypingTimer();
  }
  // Each case handed over in turn: the target receives what it types, and the user's
  // clipboard holds what it held, with no character counted as pasted.
  void ExpectEachTypedWithTheUsersClipboardBack(const std::vector<UnpastedReplacementCase>& cases) {
    app::TMainForm& form = StartWith({{"a", "", "x"}});
    for (const UnpastedReplacementCase& c : cases) {
      SCOPED_TRACE(c.name);
      HandOver(form, c);
      EXPECT_EQ(TargetText(), c.typed);
      EXPECT_EQ(desktop_->clipboard().GetData(platform::CF_TEXT), kUsers);
      EXPECT_EQ(form.ClipboardCharCount, 0);
    }
  }
  const std::string kUsers{"the user's own\0", 15};
};

TEST_F(UnpastedReplacementTest, TheUsersClipboardComesBackWhenTheReplacementIsTypedByKeys) {
  const std::vector<UnpastedReplacementCase> cases = {
      {"keystrokes chosen", false, "replacement", "{@KEY SPACE}", "replacement "},
      {"keystrokes chosen, no suffix", false, "replacement.", "", "replacement."},
      // As the library's Ctrl+Space hands over {@KEY SPACE}.
      {"a text that presses keys", true, "a{@KEY TAB}b", "{@KEY SPACE}", "a\tb "},
  };
  ExpectEachTypedWithTheUsersClipboardBack(cases);
}

TEST_F(UnpastedReplacementTest, TheUsersClipboardComesBackWhenTheReplacementTypesNothing) {
  const std::vector<UnpastedReplacementCase> cases = {
      {"an empty text, pasted", true, "", "", ""},
      {"an empty text, by keys", false, "", "", ""},
      {"only a remark, pasted", true, "{@REM nothing}", "", ""},
      {"only a remark, by keys", false, "{@REM nothing}", "", ""},
      // The text itself is nothing; its ending key is typed.
      {"only a remark and a suffix", true, "{@REM nothing}", "{@KEY SPACE}", " "},
      // Without the fill-in forms the transfer ends untyped, the suffix with it.
      {"input fields, pasted", true, "Dear {@INPUT name}", "{@KEY SPACE}", ""},
      {"input fields, by keys", false, "Dear {@INPUT name}", "{@KEY SPACE}", ""},
  };
  ExpectEachTypedWithTheUsersClipboardBack(cases);
}

TEST_F(UnpastedReplacementTest, TheUsersClipboardComesBackWhenTheReplacementGoesToTheFillInForms) {
  struct Case {
    const char* name;
    bool input_field_mode;  // a field of the program's own is being filled in
    std::string replacement;
  };
  const std::vector<Case> cases = {
      {"into the field being filled in", true, "replacement"},
      {"a text with input fields, to the Text To Type dialog", false, "Dear {@INPUT name}"},
  };
  std::string given_to_forms;
  windows_.type_into_input_field = [&given_to_forms](app::TMainForm& form, bool) {
    given_to_forms = form.Memo1Control().Text();
    return true;
  };
  windows_.show_text_to_type_dialog = [&given_to_forms](app::TMainForm& form) {
    given_to_forms = form.Memo1Control().Text();
    return false;
  };
  app::TMainForm& form = StartWith({{"a", "", "x"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    given_to_forms.clear();
    form.SetInputFieldMode(c.input_field_mode);
    HandOver(form, {c.name, false, c.replacement, "", ""});
    EXPECT_EQ(given_to_forms, c.replacement);
    EXPECT_EQ(desktop_->clipboard().GetData(platform::CF_TEXT), kUsers);
    form.SetInputFieldMode(false);
  }
}

TEST_F(HotKeyRoadTest, WithRemainIconizedTheWindowStaysIconicAndItsTitleShowsTheKeyword) {
  app::TMainForm& form = StartWith({{"sig", "", "S"}}, "[Preferences]\nRemainIconized=1\n");
  PutAway();
  PressHotKey();
  EXPECT_TRUE(form.isMinimized());
  EXPECT_TRUE(form.ControlsLocked);
  EXPECT_EQ(HookState(), FSM_QUIET);
  EXPECT_EQ(platform::GetFocus(), form.KeywordEditWindow());
  TypeKeyword("sig");
  EXPECT_EQ(form.ApplicationTitle(), "sig");
  EXPECT_EQ(form.Memo1Control().Text(), "S");
  form.TypeItBtnClick();
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "S");
  EXPECT_EQ(form.ApplicationTitle(), "Quillmark 5 WORK.QMD");
  form.ApplicationActivate();
  EXPECT_FALSE(form.ControlsLocked);
}

TEST_F(HotKeyRoadTest, TheLinkLibraryHearsTheKeysAndTheTransfer) {
  app::TMainForm& form = StartWith({{"sig", "", "S"}});
  PutAway();
  test_link::TheLinkLog().Reset();
  PressHotKey();
  TypeKeyword("sig");
  form.TypeItBtnClick();
  RunTypingTimer();
  std::vector<std::string> calls = test_link::TheLinkLog().CallNames();
  calls.erase(std::remove(calls.begin(), calls.end(), "QM_ONKEYWORDCHANGE"), calls.end());
  EXPECT_THAT(calls, ElementsAre("QM_ONKEYDOWN", "QM_ONHOTKEYUP", "QM_ONTRANSFERTEXT",
                                 "QM_ONTRANSFERDONE"));
}

}  // namespace
}  // namespace main_form_test

namespace main_form_test {
namespace {

// The same road with each hook library the program binds: QM16DLL on Windows 3.1 (no thunk)
// and 95, QM32DLL through the thunk on NT.
class EverySystemTest : public HotKeyRoadTest,
                        public ::testing::WithParamInterface<platform::SystemVariant> {
 protected:
  void SetUp() override {
    platform::SetSystemVariant(GetParam());
    HotKeyRoadTest::SetUp();
  }
  void TearDown() override {
    HotKeyRoadTest::TearDown();
    platform::SetSystemVariant(std::nullopt);
  }
};

TEST_P(EverySystemTest, TheTextArrivesInTheTargetByPasteAndByKeys) {
  app::TMainForm& form = StartWith({{"sig", "", "Regards,\r\n{@KEY TAB}Joe"}, {"p", "", "Pasted"}});
  const bool nt = GetParam() == platform::SystemVariant::kWindowsNT;
  EXPECT_EQ(form.Hook().LoadedBuild(),
            nt ? engine::HookLibrary::Build::kQM32DLL : engine::HookLibrary::Build::kQM16DLL);
  EXPECT_EQ(form.ThunksLoaded, GetParam() != platform::SystemVariant::kWindows31);
  for (const char* keyword : {"sig", "p"}) {
    PutAway();
    PressHotKey();
    ASSERT_TRUE(form.TypeItBtn->isEnabled()) << keyword;
    TypeKeyword(keyword);
    form.TypeItBtnClick();
    RunTypingTimer();
    EXPECT_EQ(HookState(), FSM_LISTEN) << keyword;
  }
  EXPECT_EQ(TargetText(), "Regards,\r\n\tJoePasted");
}

INSTANTIATE_TEST_SUITE_P(Systems, EverySystemTest,
                         ::testing::Values(platform::SystemVariant::kWindows31,
                                           platform::SystemVariant::kWindows95,
                                           platform::SystemVariant::kWindowsNT),
                         [](const auto& info) {
                           switch (info.param) {
                             case platform::SystemVariant::kWindows31:
                               return std::string("Windows31");
                             case platform::SystemVariant::kWindows95:
                               return std::string("Windows95");
                             default:
                               return std::string("WindowsNT");
                           }
                         });

}  // namespace
}  // namespace main_form_test
