// Type It and the typing timer: the timer's four states, the span in which Type It is
// possible, empty texts, the Hide button, and the key states the activation of the program's
// windows sets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

#include "app/controls/qt_edit_control.h"
#include "engine/main_window_messages.h"
#include "link_call_log.h"
#include "main_form_fixture.h"

namespace main_form_test {
namespace {

using hook_library::FSM_ENDTYPING;
using hook_library::FSM_LISTEN;
using hook_library::FSM_QUIET;
using hook_library::FSM_TYPING;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TypingTest : public MainFormTest {
 protected:
  app::TMainForm& StartUp(const std::string& ini = "") {
    WriteIni(ini);
    QueueFileAnswer(WriteDictionary(
        "WORK.QMD", {{"sig", "", "Regards"}, {"rem", "", "{@REM never typed}"}, {"e", "", ""}}));
    app::TMainForm& form = Start();
    form.ApplicationDeactivate();
    form.HideBtnClick();
    desktop_->SetForegroundWindow(target_);
    RunDesktop();
    return form;
  }
};

struct TimerStep {
  std::uint8_t typing_state;
  std::int16_t hook_state;
  std::uint8_t next;
  bool timer_on;
};

TEST_F(TypingTest, EachStateOfTheTimerGoesWhereTheHookStateSays) {
  app::TMainForm& form = StartUp("[Preferences]\nBeepAfterInsert=1\n");
  const TimerStep kSteps[] = {
      {2, FSM_TYPING, 2, true}, {2, FSM_ENDTYPING, 2, true}, {2, FSM_LISTEN, 3, true},
      {2, FSM_QUIET, 3, true},  {3, FSM_TYPING, 2, true},    {3, FSM_ENDTYPING, 2, true},
      {3, FSM_LISTEN, 4, true}, {4, FSM_QUIET, 4, false},
  };
  // State 3 with the hook still draining waits again (state 2): the end is told after the
  // last typed key.
  for (const TimerStep& step : kSteps) {
    form.TypingState = step.typing_state;
    form.Hook().HookSetFSMState(step.hook_state);
    form.Timer1.start();
    form.Timer1Timer();
    EXPECT_EQ(form.TypingState, step.next)
        << int{step.typing_state} << " with hook state " << step.hook_state;
    EXPECT_EQ(form.Timer1.isActive(), step.timer_on) << int{step.typing_state};
  }
  // State 4 puts the hook back to listening.
  EXPECT_EQ(HookState(), FSM_LISTEN);
  // Leaving state 3 tells the link library, steps back from the top and beeps.
  EXPECT_THAT(desktop_->beeps(), Contains(0xFFFFu));
  EXPECT_THAT(test_link::TheLinkLog().CallNames(), Contains("QM_ONTRANSFERDONE"));
  EXPECT_FALSE(form.IsTopmost(form));
  // A tick queued after the timer stopped does nothing.
  form.TypingState = 2;
  form.Timer1Timer();
  EXPECT_EQ(form.TypingState, 2);
}

TEST_F(TypingTest, TheWholeRunGoesThroughTheStatesInOrder) {
  app::TMainForm& form = StartUp();
  PressHotKey();
  TypeKeyword("sig");
  form.TypeItBtnClick();
  // State 0 ran at once: the text went to the hook library and the window away.
  EXPECT_EQ(form.TypingState, 2);
  EXPECT_TRUE(form.isMinimized());
  std::vector<int> states;
  while (TypingTick()) {
    if (states.empty() || states.back() != form.TypingState) states.push_back(form.TypingState);
    ASSERT_LT(states.size(), 10u);
  }
  EXPECT_THAT(states, testing::IsSupersetOf({3, 4}));
  EXPECT_EQ(states.back(), 4);
  EXPECT_EQ(TargetText(), "Regards");
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

// The window put away under the pointer: the toolkit hears first that the pointer has left
// it (a control still under the pointer makes it look for the pointer once per control it
// hides), and the road goes on as without the pointer there.
TEST_F(TypingTest, TheWindowPutAwayUnderThePointerLeavesNoControlUnderIt) {
  // The pointer starts away from every window.
  QCursor::setPos(-1000, -1000);
  app::TMainForm& form = StartUp();
  // What the toolkit has to tell of the start is heard, and the user is back in the target.
  QCoreApplication::processEvents();
  form.ApplicationDeactivate();
  desktop_->SetForegroundWindow(target_);
  RunDesktop();
  PressHotKey();
  TypeKeyword("sig");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::mouseMove(form.TypeItBtn);
  ASSERT_TRUE(form.TypeItBtn->underMouse());
  form.TypeItBtnClick();
  EXPECT_EQ(form.TypingState, 2);
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(platform::GetFocus(), target_);
  const QList<QWidget*> controls = form.findChildren<QWidget*>();
  EXPECT_TRUE(std::none_of(controls.begin(), controls.end(),
                           [](const QWidget* control) { return control->underMouse(); }));
  RunTypingTimer();
  EXPECT_EQ(form.TypingState, 4);
  EXPECT_EQ(TargetText(), "Regards");
}

// In the program's own order of ticks QM32DLL types the whole text between two of them (when
// the target has the focus again) and drains at the next look: the end of typing is told
// only once it has drained.
TEST_F(TypingTest, TheEndOfTypingIsToldOnlyOnceTheHookLibraryHasDrained) {
  app::TMainForm& form = StartUp("[Preferences]\nBeepAfterInsert=1\n");
  PressHotKey();
  TypeKeyword("sig");
  desktop_->ClearBeeps();
  test_link::TheLinkLog().Reset();
  form.TypeItBtnClick();
  const auto transfers_done = [] {
    const std::vector<std::string> calls = test_link::TheLinkLog().CallNames();
    return std::count(calls.begin(), calls.end(), "QM_ONTRANSFERDONE");
  };
  int ticks = 0;
  while (TypingTick() && ++ticks < 100) {
    if (!desktop_->beeps().empty() || transfers_done() != 0) {
      EXPECT_NE(HookState(), FSM_TYPING) << "after tick " << ticks;
      EXPECT_NE(HookState(), FSM_ENDTYPING) << "after tick " << ticks;
    }
  }
  EXPECT_THAT(desktop_->beeps(), ElementsAre(0xFFFFu));
  EXPECT_EQ(transfers_done(), 1);
  EXPECT_EQ(TargetText(), "Regards");
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

// The hot key pressed again as the timer ends: the keyword box it brought up keeps the hook
// quiet.
TEST_F(TypingTest, TheTimersEndLeavesTheStateOfANewerTriggerAlone) {
  app::TMainForm& form = StartUp();
  PressHotKey();
  TypeKeyword("sig");
  form.TypeItBtnClick();
  while (form.TypingState != 4 && TypingTick()) {
  }
  ASSERT_TRUE(form.Timer1.isActive());
  EXPECT_EQ(TargetText(), "Regards");
  PressHotKey();
  ASSERT_EQ(HookState(), FSM_QUIET);
  RunTypingTimer();
  EXPECT_EQ(HookState(), FSM_QUIET);
  EXPECT_TRUE(form.TypeItBtn->isEnabled());
}

TEST_F(TypingTest, TypeItIsPossibleOnlyFromTheTriggersReleaseToTheReturnOfTheFocus) {
  app::TMainForm& form = StartUp();
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
  form.Memo1Control().SetText("typed");
  form.TypeItBtnClick();
  EXPECT_FALSE(form.Timer1.isActive());
  EXPECT_THAT(TargetText(), IsEmpty());

  PressHotKey();
  EXPECT_TRUE(form.TypeItBtn->isEnabled());
  // Hide returns the focus: Type It is over.
  form.HideBtnClick();
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
  EXPECT_EQ(platform::GetFocus(), target_);
  EXPECT_EQ(HookState(), FSM_LISTEN);
  form.TypeItBtnClick();
  EXPECT_FALSE(form.Timer1.isActive());

  PressHotKey();
  TypeKeyword("sig");
  form.TypeItBtnClick();
  EXPECT_FALSE(form.TypeItBtn->isEnabled());
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "Regards");
  // No target any more: nothing more is typed.
  form.TypeItBtn->setEnabled(true);
  form.TypeItBtnClick();
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "Regards");
}

TEST_F(TypingTest, AnEmptyTextOrOneOfRemarksOnlyBeepsOnceAndTypesNothing) {
  app::TMainForm& form = StartUp();
  for (const char* keyword : {"nothing", "rem", "e"}) {
    PressHotKey();
    TypeKeyword(keyword);
    desktop_->ClearBeeps();
    form.TypeItBtnClick();
    RunTypingTimer();
    EXPECT_THAT(desktop_->beeps(), ElementsAre(platform::MB_ICONEXCLAMATION)) << keyword;
    EXPECT_THAT(TargetText(), IsEmpty()) << keyword;
    // The focus still goes back, and the run ends as always.
    EXPECT_EQ(platform::GetFocus(), target_);
    EXPECT_EQ(HookState(), FSM_LISTEN);
  }
}

TEST_F(TypingTest, WithoutBeepOnEmptyTextAnEmptyTextIsSilent) {
  app::TMainForm& form = StartUp("[Preferences]\nBeepOnEmptyText=0\n");
  PressHotKey();
  TypeKeyword("rem");
  desktop_->ClearBeeps();
  form.TypeItBtnClick();
  RunTypingTimer();
  EXPECT_THAT(desktop_->beeps(), IsEmpty());
}

TEST_F(TypingTest, TheHotKeyBeepsWhenAsked) {
  StartUp("[Preferences]\nBeepOnHotKey=1\n");
  desktop_->ClearBeeps();
  PressHotKey();
  EXPECT_THAT(desktop_->beeps(), ElementsAre(0xFFFFu));
}

TEST_F(TypingTest, TheActivationOfTheProgramsWindowsQuietsTheHook) {
  app::TMainForm& form = StartUp();
  EXPECT_EQ(HookState(), FSM_LISTEN);
  form.ApplicationActivate();
  EXPECT_EQ(HookState(), FSM_QUIET);
  // Another program became active while the main window was in front: listening.
  form.ApplicationDeactivate();
  EXPECT_EQ(HookState(), FSM_LISTEN);
  // Iconic: listening too.
  form.Hook().HookSetFSMState(FSM_QUIET);
  ASSERT_TRUE(form.isMinimized());
  form.ApplicationDeactivate();
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

TEST_F(TypingTest, InInputFieldModeTheHookStateIsSavedAndRestored) {
  app::TMainForm& form = StartUp();
  form.showNormal();
  form.SetInputFieldMode(true);
  EXPECT_TRUE(form.InputFieldMode);
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(HookState(), FSM_LISTEN);
  form.ApplicationDeactivate();
  EXPECT_EQ(form.SavedHookState, FSM_LISTEN);
  EXPECT_EQ(HookState(), FSM_QUIET);
  form.ApplicationActivate();
  EXPECT_EQ(HookState(), FSM_LISTEN);
  form.FormActivate();
  EXPECT_EQ(HookState(), FSM_QUIET);
  // An unknown saved state listens.
  form.SavedHookState = 7;
  form.ApplicationActivate();
  EXPECT_EQ(HookState(), FSM_LISTEN);
  form.SetInputFieldMode(false);
  EXPECT_FALSE(form.InputFieldMode);
}

TEST_F(TypingTest, TheHideButtonListensAndPutsTheWindowAway) {
  app::TMainForm& form = StartUp();
  PressHotKey();
  EXPECT_EQ(HookState(), FSM_QUIET);
  form.HideBtn->click();
  EXPECT_EQ(HookState(), FSM_LISTEN);
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(platform::GetFocus(), target_);
  EXPECT_EQ(form.TargetWindow, platform::kNoWindow);
}

TEST_F(TypingTest, ARetypedKeyIsPressedAndReleasedAgain) {
  app::TMainForm& form = StartUp();
  desktop_->ClearKeyLog();
  form.UMRetypeKey('K');
  RunDesktop();
  EXPECT_EQ(TargetText(), "k");
  form.UMRetypeKey(0);
  RunDesktop();
  EXPECT_EQ(TargetText(), "k");
}

}  // namespace
}  // namespace main_form_test

namespace main_form_test {
namespace {

TEST_F(TypingTest, AnEntryProposedByALinkLibraryBringsTheWindowUpQuietThenPutsItAway) {
  app::TMainForm& form = StartUp();
  ASSERT_TRUE(form.isMinimized());
  // As the posted message is delivered.
  form.HandleMessage(engine::UM_ADDENTRYFROMTEXT, 0, 0);
  // The editor comes with the entry commands; the window went up, quiet, and hides again.
  EXPECT_FALSE(form.isMinimized());
  EXPECT_EQ(HookState(), FSM_QUIET);
  EXPECT_TRUE(form.AddEntryKeyword.empty());
  RunDesktop();
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(HookState(), FSM_LISTEN);
}

TEST_F(TypingTest, InTheWindowEnterTypesAndAFileShortcutStartsItsProgram) {
  WriteIni("[FileShortcuts]\n/usr/bin/editor=117\n");
  QueueFileAnswer(WriteDictionary("WORK.QMD", {{"sig", "", "Regards"}}));
  app::TMainForm& form = Start();
  form.ApplicationDeactivate();
  form.HideBtnClick();
  desktop_->SetForegroundWindow(target_);
  PressHotKey();
  TypeKeyword("sig");
  // Enter in the memo does not break the line: it is Type It.
  QTest::keyClick(form.Memo1, Qt::Key_Return);
  EXPECT_EQ(form.Memo1Control().Text(), "Regards");
  RunTypingTimer();
  EXPECT_EQ(TargetText(), "Regards");

  PressHotKey();
  QTest::keyClick(form.KeywordEdit, Qt::Key_F6);
  EXPECT_THAT(launched_, ElementsAre(std::pair<std::string, std::string>{"/usr/bin/editor", ""}));
  EXPECT_TRUE(form.isMinimized());
}

}  // namespace
}  // namespace main_form_test
