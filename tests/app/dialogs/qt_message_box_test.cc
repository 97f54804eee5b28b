// The platform's message box and screen cursor on Qt, as InstallQtUserInterfaceHooks gives
// them to platform::MessageBox, platform::ScopedCursor and the engine's error box.
#include "app/dialogs/qt_message_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>

#include "app/adapters/qt_user_interface_hooks.h"
#include "app/adapters/screen_cursor.h"
#include "engine/utilities.h"
#include "modal_box_script.h"
#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"

namespace app {
namespace {

using test_support::CaptureMessageBoxes;
using test_support::ModalBoxScript;
using test_support::PressKey;

// Drives the Qt message boxes through platform::MessageBox, ShowQtMessageBox and the engine's
// error box, and follows the screen cursor into Qt's override cursor. The fixture installs the
// simulated desktop and the Qt hooks before its tests and takes the hooks out afterwards. A modal
// call blocks until its box is answered, so a script object is put in place first and its steps
// act on the box from inside the call. CreateQtMessageBox builds a box without showing it, which
// needs no script.
MessageForm& AsMessageForm(QDialog& box) { return static_cast<MessageForm&>(box); }

class QtMessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    InstallQtUserInterfaceHooks();
  }
  // Hooks and cursor belong to the whole process, not to the fixture. An ASSERT that fails while
  // the hourglass is set leaves the test early, and this reset keeps that cursor from reaching the
  // next test.
  void TearDown() override {
    platform::SetUserInterfaceHooks({});
    SetScreenCursor(crDefault);
  }

  // Points at the desktop that InstallSimDesktop returned by reference; the fixture does not
  // delete it. It is read for the recorded beeps.
  platform::sim::SimDesktop* desktop_ = nullptr;
};

TEST_F(QtMessageBoxTest, PlatformMessageBoxShowsAQtBoxAndAnswersTheButton) {
  // The lambda is what shows the box, and what comes back is the list of boxes shown, so the
  // answer itself has to be checked inside the lambda.
  const auto shown = CaptureMessageBoxes([] {
    EXPECT_EQ(platform::MessageBox("Disk full: C:\\QM\\LETTERS.QMD", "Save",
                                   platform::MB_OK | platform::MB_ICONHAND),
              1);
  });
  // An ASSERT, because shown[0] below would read past the end of an empty list.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Save");
  EXPECT_EQ(shown[0].text, "Disk full: C:\\QM\\LETTERS.QMD");
  EXPECT_EQ(shown[0].icon, MessageIcon::kError);
}

TEST_F(QtMessageBoxTest, IconOfEachType) {
  const std::pair<platform::UINT, MessageIcon> cases[] = {
      {platform::MB_OK, MessageIcon::kNone},
      {platform::MB_ICONHAND, MessageIcon::kError},
      {platform::MB_ICONQUESTION, MessageIcon::kQuestion},
      {platform::MB_ICONEXCLAMATION, MessageIcon::kWarning},
      {platform::MB_ICONASTERISK, MessageIcon::kInformation},
  };
  // Button bits are joined to each icon type, so the icon has to be picked out of a combined value
  // and cannot be found by comparing the whole type.
  for (const auto& [type, icon] : cases) {
    EXPECT_EQ(CreateQtMessageBox(nullptr, "t", "c", type | MB_YESNO)->icon(), icon) << type;
  }
}

// One message-box type with the buttons it must show, in order, and the answers it must give to
// the keyboard and to closing.
struct TypeCase {
  const char* name;
  platform::UINT type;
  QStringList captions;
  // The answer when Return is pressed in a fresh box, which tells which button is the default.
  TModalResult enter;
  std::optional<TModalResult> escape;  // none: Escape and closing do nothing
};

TEST_F(QtMessageBoxTest, ButtonsDefaultAndEscapeOfEachType) {
  // The last row asks for a third default where two buttons exist: the default falls back to the
  // first, mrYes. With MB_YESNOCANCEL the same flag finds its button and gives mrCancel.
  const TypeCase cases[] = {
      {"OK", platform::MB_OK, {"OK"}, mrOk, mrOk},
      {"OK Cancel", MB_OKCANCEL, {"OK", "Cancel"}, mrOk, mrCancel},
      {"Abort Retry Ignore",
       MB_ABORTRETRYIGNORE,
       {"&Abort", "&Retry", "&Ignore"},
       mrAbort,
       std::nullopt},
      {"Yes No Cancel", MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}, mrYes, mrCancel},
      {"Yes No", MB_YESNO, {"&Yes", "&No"}, mrYes, std::nullopt},
      {"Retry Cancel", MB_RETRYCANCEL, {"&Retry", "Cancel"}, mrRetry, mrCancel},
      {"second button default", MB_OKCANCEL | MB_DEFBUTTON2, {"OK", "Cancel"}, mrCancel, mrCancel},
      {"third button default",
       MB_YESNOCANCEL | MB_DEFBUTTON3,
       {"&Yes", "&No", "Cancel"},
       mrCancel,
       mrCancel},
      {"a third default without a third button",
       MB_YESNO | MB_DEFBUTTON3,
       {"&Yes", "&No"},
       mrYes,
       std::nullopt},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList captions;
    const auto built = CreateQtMessageBox(nullptr, "t", "c", c.type);
    for (const QPushButton* button : built->buttons()) captions << button->text();
    EXPECT_EQ(captions, c.captions);
    {
      // The script lives in its own block, so it is gone before the next one for this row is made.
      const ModalBoxScript script({[](QDialog& box) { PressKey(box, Qt::Key_Return); }});
      EXPECT_EQ(ShowQtMessageBox(nullptr, "t", "c", c.type), c.enter);
    }
    bool open_after_escape_and_close = false;
    // Escape comes first in every row. Where it answers, it is the whole script; otherwise the
    // steps below follow it in the same box, which is still open.
    std::vector<ModalBoxScript::Step> steps = {[](QDialog& box) { PressKey(box, Qt::Key_Escape); }};
    if (!c.escape) {
      steps.push_back([](QDialog& box) { box.close(); });
      // Neither Escape nor closing ends such a box, so without this click the modal call would not
      // return. For Yes No the last button is &No.
      steps.push_back([&open_after_escape_and_close](QDialog& box) {
        // Read before the click, because the click closes the box and would make the result false
        // in any case.
        open_after_escape_and_close = box.isVisible();
        AsMessageForm(box).buttons().back()->click();
      });
    }
    {
      const ModalBoxScript script(steps);
      const TModalResult answer = ShowQtMessageBox(nullptr, "t", "c", c.type);
      // Without an Escape answer the result is just that of the last button clicked by the script,
      // so it is not compared.
      if (c.escape) EXPECT_EQ(answer, *c.escape) << "Escape";
    }
    if (c.escape) {
      // Escape has already ended the former box, so closing is tried on a new one.
      const ModalBoxScript script({[](QDialog& box) { box.close(); }});
      EXPECT_EQ(ShowQtMessageBox(nullptr, "t", "c", c.type), *c.escape) << "closed";
    } else {
      EXPECT_TRUE(open_after_escape_and_close) << "neither Escape nor closing answer";
    }
  }
}

TEST_F(QtMessageBoxTest, TheEnginesErrorBoxBeepsAndShowsTheErrorIcon) {
  const auto shown = CaptureMessageBoxes([] { engine::ShowErrorBox("Cannot open LETTERS.QMD"); });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Cannot open LETTERS.QMD");
  EXPECT_EQ(shown[0].icon, MessageIcon::kError);
  // ElementsAre demands exactly one beep of this type, so a second beep would fail as well.
  EXPECT_THAT(desktop_->beeps(), ::testing::ElementsAre(platform::MB_ICONHAND));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QtMessageBoxTest, ThePlatformsScreenCursorIsTheProgramsOverrideCursor) {
  platform::SetScreenCursor(platform::CursorShape::kHourGlass);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(platform::GetScreenCursor(), platform::CursorShape::kHourGlass);
  {
    // The default shape means no override at all, so the hourglass entry goes away while this
    // object lives.
    const platform::ScopedCursor normal(platform::CursorShape::kDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // An arrow is not the same as the default: it is an override of its own. At the end of the
    // block the objects are destroyed in reverse order, so arrow brings back the default and then
    // normal brings back the hourglass.
    const platform::ScopedCursor arrow(platform::CursorShape::kArrow);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
  }
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  platform::SetScreenCursor(platform::CursorShape::kDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Calls the cursor functions directly, without the fixture's hooks. Qt keeps override cursors on a
// stack, so each change has to replace the one entry. Three pushed entries would leave two behind
// after a single restore, and the cursor would not be null after crDefault.
TEST(ScreenCursor, OneOverrideEntryWhateverTheChanges) {
  SetScreenCursor(crHourGlass);
  SetScreenCursor(crDrag);
  SetScreenCursor(crHSplit);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::SplitHCursor);
  SetScreenCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one restore empties the stack";
  EXPECT_EQ(QtCursorShape(crVSplit), Qt::SplitVCursor);
  EXPECT_EQ(QtCursorShape(5), Qt::ArrowCursor) << "a number of no standard cursor";
}

}  // namespace
}  // namespace app
