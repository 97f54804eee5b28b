// The typing speed test: the first key starts five seconds of counting, the characters typed
// in its box times twelve are the speed, and only the hands count: no paste, no drop.
#include "app/dialogs/speed_dlg.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "app/adapters/qt_text.h"
#include "modal_box_script.h"
#include "platform/sim/sim_desktop.h"

namespace app {
namespace {

using test_support::ModalBoxScript;

// Types into the speed dialog with simulated keys and calls its timer handler directly, so a
// five-second test runs without waiting. The first key empties the box and starts the countdown;
// the fifth tick stops it, beeps and turns the count into characters per minute. The tests follow
// this through the box, the panel, the button's caption and MeasuredSpeed. RunSpeedTest is checked
// as well, for when it hands a measured speed back to its caller.
class SpeedTestDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { desktop_ = &platform::sim::InstallSimDesktop(); }

  // The five seconds of the test, tick by tick.
  static void RunOut(TSpeedTestDlg& dialog) {
    // Callers type a key first, so that a test is running; the last of these ticks ends it and
    // sets the measured speed.
    for (int second = 0; second < TSpeedTestDlg::kTestSeconds; ++second) dialog.Timer1Timer();
  }

  // Read for the beep that marks the end of a test.
  platform::sim::SimDesktop* desktop_ = nullptr;
};

TEST_F(SpeedTestDialogTest, TheWindowBeforeATest) {
  // The speed given here is what MeasuredSpeed reports until a test has been finished.
  TSpeedTestDlg dialog(180);
  EXPECT_EQ(dialog.windowTitle(), "Find Your Typing Speed");
  EXPECT_EQ(dialog.size(), QSize(388, 173));
  EXPECT_EQ(AnsiFromQString(dialog.Label1->text()),
            "Quillmark will measure your typing speed by counting how many characters you can "
            "type in 5 seconds.  The timer will begin when you type the first character.  To "
            "obtain an accurate reading, type at your normal speed.");
  EXPECT_EQ(dialog.Notebook1->currentIndex(), 0);
  EXPECT_FALSE(dialog.Timer1.isActive());
  EXPECT_EQ(dialog.Timer1.interval(), 1000);
  EXPECT_TRUE(dialog.Panel1->isHidden());
  EXPECT_EQ(dialog.OKBtn->text(), "Close");
  EXPECT_EQ(dialog.MeasuredSpeed(), 180);
}

TEST_F(SpeedTestDialogTest, TheFirstKeyEmptiesTheBoxAndStartsTheCountdown) {
  TSpeedTestDlg dialog(180);
  // Put in without a key, so it starts no test, but it would be counted if the first key did not
  // clear the box.
  dialog.Memo1->setPlainText("left over");
  QTest::keyClick(dialog.Memo1, Qt::Key_A);
  // The box has to be emptied before the key's character goes in; the other way round the first
  // character would be lost.
  EXPECT_EQ(dialog.Memo1->toPlainText(), "a") << "the key's own character is the first";
  EXPECT_TRUE(dialog.Timer1.isActive());
  EXPECT_FALSE(dialog.Panel1->isHidden());
  EXPECT_EQ(dialog.Panel1->text(), "5");
  EXPECT_EQ(dialog.OKBtn->text(), "Cancel");
  QTest::keyClick(dialog.Memo1, Qt::Key_B);
  EXPECT_EQ(dialog.Memo1->toPlainText(), "ab") << "later keys do not start again";
  // The panel already shows 5 when the test starts, so four ticks lead down to 1. The fifth ends
  // the test and hides the panel, and no 0 is shown.
  for (const char* left : {"4", "3", "2", "1"}) {
    dialog.Timer1Timer();
    EXPECT_EQ(dialog.Panel1->text(), left);
    EXPECT_TRUE(dialog.Timer1.isActive());
  }
  EXPECT_TRUE(desktop_->beeps().empty());
  dialog.Timer1Timer();
  EXPECT_EQ(desktop_->beeps(), std::vector<platform::UINT>{platform::MB_ICONEXCLAMATION});
  EXPECT_FALSE(dialog.Timer1.isActive());
  EXPECT_TRUE(dialog.Panel1->isHidden());
  EXPECT_EQ(dialog.OKBtn->text(), "Close");
  // Page 0 is the one before the test; the result is on page 1.
  EXPECT_EQ(dialog.Notebook1->currentIndex(), 1);
  // Two characters, a and b, times twelve.
  EXPECT_EQ(dialog.MeasuredSpeed(), 24);
  EXPECT_EQ(AnsiFromQString(dialog.Label2->text()),
            "Your typing speed is about 24 characters per minute");
}

TEST_F(SpeedTestDialogTest, TheSpeedIsTheCharactersTypedTimesTwelveALineBreakCountingTwo) {
  TSpeedTestDlg dialog(180);
  QTest::keyClicks(dialog.Memo1, "abcde");
  QTest::keyClick(dialog.Memo1, Qt::Key_Return);
  QTest::keyClicks(dialog.Memo1, "fgh");
  RunOut(dialog);
  // Return counts as two characters, so the ten counted here give 120.
  EXPECT_EQ(dialog.MeasuredSpeed(), (5 + 2 + 3) * 12);
}

// A text the box could not hold in sixteen bits times twelve: the speed does not wrap.
TEST_F(SpeedTestDialogTest, ALongTextGivesItsFullSpeed) {
  TSpeedTestDlg dialog(180);
  QTest::keyClicks(dialog.Memo1, QString(3000, u'x'));
  RunOut(dialog);
  // 36000 is above 32767, the largest signed sixteen-bit number, so a narrower result would show
  // up as a wrong speed.
  EXPECT_EQ(dialog.MeasuredSpeed(), 36000);
}

// Text that did not come from the keys in the box counts nothing: the box takes no paste
// (Ctrl+V, Shift+Ins) and no drop.
TEST_F(SpeedTestDialogTest, OnlyWhatIsTypedInTheBoxCounts) {
  // Long enough that a paste could not go unnoticed: it would add 4000 characters to the few
  // typed.
  QGuiApplication::clipboard()->setText(QString(4000, u'p'));
  TSpeedTestDlg dialog(180);
  QTest::keyClicks(dialog.Memo1, "abc");
  QTest::keyClick(dialog.Memo1, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(dialog.Memo1, Qt::Key_Insert, Qt::ShiftModifier);
  QMimeData dropped;
  dropped.setText(QString(500, u'd'));
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  // Sent to the viewport because that is the widget of a scrolling text box which receives drops.
  QCoreApplication::sendEvent(dialog.Memo1->viewport(), &drop);
  EXPECT_FALSE(dialog.Memo1->canPaste());
  // Typing goes on after the refused paste and drop, which shows that they neither ended nor
  // restarted the test: five characters give 60.
  QTest::keyClicks(dialog.Memo1, "de");
  EXPECT_EQ(dialog.Memo1->toPlainText(), "abcde");
  RunOut(dialog);
  EXPECT_EQ(dialog.MeasuredSpeed(), 60);
}

TEST_F(SpeedTestDialogTest, RunSpeedTestTakesOnlyASpeedAboveZero) {
  struct Case {
    const char* name;
    // What the user does while RunSpeedTest waits in the dialog; it has to close the dialog, or
    // the call would not return.
    std::function<void(TSpeedTestDlg&)> user;
    std::int32_t speed;
  };
  const Case cases[] = {
      {"25 characters",
       [](TSpeedTestDlg& dialog) {
         QTest::keyClicks(dialog.Memo1, QString(25, u'k'));
         RunOut(dialog);
         dialog.OKBtn->click();
       },
       300},
      {"closed before a test", [](TSpeedTestDlg& dialog) { dialog.OKBtn->click(); }, 180},
      {"keys without characters only",
       [](TSpeedTestDlg& dialog) {
         // Shift and Left put no character in the box, so the finished test measures 0. That is
         // not handed back, and the caller keeps 180.
         QTest::keyClick(dialog.Memo1, Qt::Key_Shift);
         QTest::keyClick(dialog.Memo1, Qt::Key_Left);
         RunOut(dialog);
         EXPECT_EQ(dialog.MeasuredSpeed(), 0);
         dialog.OKBtn->click();
       },
       180},
      {"closed by its close box during a test",
       [](TSpeedTestDlg& dialog) {
         QTest::keyClicks(dialog.Memo1, "abc");
         // Three characters are in the box but the countdown has not ended, so there is no new
         // speed to take.
         dialog.reject();
       },
       180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set anew for each row, so a row that expects 180 shows that the call left the variable
    // alone.
    std::int32_t speed = 180;
    {
      const ModalBoxScript script({[&c](QDialog& box) {
        auto* dialog = qobject_cast<TSpeedTestDlg*>(&box);
        ASSERT_NE(dialog, nullptr);
        c.user(*dialog);
      }});
      RunSpeedTest(speed);
    }
    EXPECT_EQ(speed, c.speed);
  }
}

// The button reads Cancel during a test: it calls the test off and the dialog waits for a
// new first key.
TEST_F(SpeedTestDialogTest, CancelDuringATestStopsItForANewStart) {
  TSpeedTestDlg dialog(180);
  // The dialog has to be on screen here, since the check after the click is that Cancel leaves it
  // visible.
  dialog.show();
  QTest::keyClicks(dialog.Memo1, "abc");
  // One second is used up first, so the 5 seen after the new start shows that the countdown begins
  // afresh.
  dialog.Timer1Timer();
  dialog.OKBtn->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.Timer1.isActive());
  EXPECT_TRUE(dialog.Panel1->isHidden());
  EXPECT_EQ(dialog.OKBtn->text(), "Close");
  EXPECT_TRUE(dialog.Memo1->toPlainText().isEmpty());
  QTest::keyClicks(dialog.Memo1, "wxyz");
  EXPECT_TRUE(dialog.Timer1.isActive());
  EXPECT_EQ(dialog.Panel1->text(), "5");
  RunOut(dialog);
  // Four characters times twelve; had abc still counted, the speed would be 84.
  EXPECT_EQ(dialog.MeasuredSpeed(), 48);
}

}  // namespace
}  // namespace app
