// TMessageDialog: the box it builds, the answers of its buttons and keys, its placement,
// sounds, cursor and events.
#include "app/dialogs/msg_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <string>
#include <vector>

#include "app/dialogs/dialog_sound.h"
#include "modal_box_script.h"
#include "platform/exceptions.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"

namespace app {
namespace {

using test_support::ModalBoxScript;
using test_support::PressKey;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Tests TMessageDialog both as a box that is built but not run and as a full modal run. CreateBox
// hands back a box whose captions, focus and position can be read at once. Execute and ExecuteFmt
// block until the box closes, so a ModalBoxScript has to exist before the call, and its steps then
// run inside the box's own event loop. Sounds and dialog events go into one log in the fixture,
// which lets a test compare their order. The cast from QDialog is unchecked and relies on the open
// box being a MessageForm.
MessageForm& AsMessageForm(QDialog& box) { return static_cast<MessageForm&>(box); }

// Keeps the order of buttons(), which the tests below also use to pick a button by index.
QStringList CaptionsOf(const MessageForm& box) {
  QStringList captions;
  for (const QPushButton* button : box.buttons()) captions << button->text();
  return captions;
}

// Halves the two lengths separately, as the placement rule does. For a screen 1024 wide and a box
// 201 wide this gives 512 - 100 = 412, while halving the difference would give 411. The size must
// come from the box under test, since each text can produce a different one.
QPoint ScreenCentreFor(const QWidget& box) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  return {screen.width() / 2 - box.width() / 2, screen.height() / 2 - box.height() / 2};
}

// Records the sounds and the dialog's events in the order they happen.
class MessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    // The player is shared by the whole program and this lambda holds the fixture's address, so
    // the previous player is kept and put back in TearDown. A null file is the request to stop the
    // sound and is logged as "stop"; a file is logged with its flags.
    previous_player_ = SetWavePlayer([this](const char* file, platform::UINT flags) {
      log_.push_back(file ? "play " + std::string(file) + " " + std::to_string(flags) : "stop");
      return true;
    });
  }
  void TearDown() override {
    SetWavePlayer(previous_player_);
    // The screen cursor outlives a test too, and one test below ends with the hourglass still set.
    SetScreenCursor(crDefault);
  }

  // Replaces both handlers of the dialog. A test that needs a handler of its own sets it directly
  // instead.
  void LogEvents(TDialogComponent& dialog) {
    dialog.SetOnShow([this](TDialogComponent&) { log_.push_back("show"); });
    dialog.SetOnClose([this](TDialogComponent&) { log_.push_back("close"); });
  }

  // Points to the desktop installed in SetUp; the fixture does not delete it.
  platform::sim::SimDesktop* desktop_ = nullptr;
  std::vector<std::string> log_;
  WavePlayer previous_player_;
};

// The default separator is a backslash and an n, not a line break, and -1 marks a position that is
// not given.
TEST_F(MessageDialogTest, DefaultsOfTheComponent) {
  const TMessageDialog dialog;
  EXPECT_EQ(dialog.Text(), "");
  EXPECT_EQ(dialog.MsgType(), mtCustom);
  EXPECT_EQ(dialog.Buttons(), TMsgDlgButtons({mbOK}));
  EXPECT_EQ(dialog.DefaultButton(), mbOK);
  EXPECT_EQ(dialog.HelpContext(), 0);
  EXPECT_EQ(dialog.LineSeparator(), "\\n");
  EXPECT_EQ(dialog.Cursor(), crDefault);
  EXPECT_EQ(dialog.MsgBeep(), mbNone);
  EXPECT_EQ(dialog.Position(), poParentCenter);
  EXPECT_EQ(dialog.PositionLeft(), -1);
  EXPECT_EQ(dialog.PositionTop(), -1);
  EXPECT_EQ(dialog.Caption(), "");
  EXPECT_EQ(dialog.StayOnTop(), stAuto);
  EXPECT_EQ(dialog.WaveFile(), "");
}

// The cut happens in the setters, so the getters already return the short text. The caption of 256
// characters is the smallest that loses one.
TEST_F(MessageDialogTest, TextsAreCutAt255Characters) {
  TMessageDialog dialog;
  dialog.SetText(std::string(300, 'x'));
  dialog.SetCaption(std::string(256, 'c'));
  dialog.SetLineSeparator(std::string(400, '|'));
  dialog.SetWaveFile(std::string(1000, 'w'));
  EXPECT_EQ(dialog.Text().size(), 255u);
  EXPECT_EQ(dialog.Caption().size(), 255u);
  EXPECT_EQ(dialog.LineSeparator().size(), 255u);
  EXPECT_EQ(dialog.WaveFile().size(), 255u);
}

TEST_F(MessageDialogTest, OneButtonPerMemberInTheOrderOfTheButtonValues) {
  TMessageDialog dialog;
  // 0x01FF has bits 0 to 8 set, one for each of the nine buttons.
  dialog.SetButtons(TMsgDlgButtons::FromMask(0x01FF));
  const auto box = dialog.CreateBox("All of them");
  EXPECT_EQ(CaptionsOf(*box), QStringList({"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry",
                                           "&Ignore", "&All", "&Help"}));

  // Listed out of order on purpose of the check: the box sorts by button value, so No (1) comes
  // before OK (2) and Cancel (3).
  dialog.SetButtons({mbCancel, mbOK, mbNo});
  EXPECT_EQ(CaptionsOf(*dialog.CreateBox("Some")), QStringList({"&No", "OK", "Cancel"}));
}

TEST_F(MessageDialogTest, EachButtonAnswersItsModalResult) {
  TMessageDialog dialog;
  dialog.SetButtons(TMsgDlgButtons::FromMask(0x01FF));
  // Help is the ninth button and is left out, because it gives no answer and the box would stay
  // open.
  const TModalResult expected[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrAll};
  for (std::size_t index = 0; index < std::size(expected); ++index) {
    SCOPED_TRACE(index);
    // Each round needs a script of its own, since a finished one reports a failure as soon as it
    // sees another open box.
    const ModalBoxScript script(
        {[index](QDialog& box) { AsMessageForm(box).buttons()[index]->click(); }});
    EXPECT_EQ(dialog.Execute(), expected[index]);
  }
}

// The second step can run only if the box survived the click on Help. Had Help closed it, the flag
// would stay false and Execute would not return mrOk.
TEST_F(MessageDialogTest, HelpDoesNotCloseTheBox) {
  TMessageDialog dialog;
  dialog.SetButtons({mbOK, mbHelp});
  bool open_after_help = false;
  const ModalBoxScript script({
      [](QDialog& box) { AsMessageForm(box).buttons()[1]->click(); },
      [&open_after_help](QDialog& box) {
        open_after_help = box.isVisible();
        AsMessageForm(box).buttons()[0]->click();
      },
  });
  EXPECT_EQ(dialog.Execute(), mrOk);
  EXPECT_TRUE(open_after_help);
}

// default_button may be missing from buttons; the first row covers that.
struct KeyCase {
  const char* name;
  TMsgDlgButtons buttons;
  TMsgDlgBtn default_button;
  Qt::Key key;
  TModalResult expected;
};

// Enter follows the focus, which starts on the default button, or on the first button when the
// default is not in the set. Escape ignores the focus and looks for Cancel, then No, then OK. With
// Yes, No and Cancel it answers mrCancel, and with Yes and No it answers mrNo.
TEST_F(MessageDialogTest, EnterPressesTheFocusedButtonAndEscapeCancelNoOrOk) {
  const KeyCase cases[] = {
      {"default not a member: the first button", {mbYes, mbNo}, mbOK, Qt::Key_Return, mrYes},
      {"default No moves the focus", {mbYes, mbNo}, mbNo, Qt::Key_Return, mrNo},
      {"default Cancel", {mbOK, mbCancel}, mbCancel, Qt::Key_Return, mrCancel},
      {"default Ignore", {mbAbort, mbRetry, mbIgnore}, mbIgnore, Qt::Key_Return, mrIgnore},
      {"keypad Enter", {mbOK, mbCancel}, mbOK, Qt::Key_Enter, mrOk},
      {"Escape: Cancel when shown", {mbYes, mbNo, mbCancel}, mbYes, Qt::Key_Escape, mrCancel},
      {"Escape: otherwise No", {mbYes, mbNo}, mbYes, Qt::Key_Escape, mrNo},
      {"Escape: otherwise OK", {mbOK, mbHelp}, mbHelp, Qt::Key_Escape, mrOk},
      {"Escape whatever has the focus",
       {mbOK, mbCancel, mbRetry},
       mbRetry,
       Qt::Key_Escape,
       mrCancel},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMessageDialog dialog;
    dialog.SetButtons(c.buttons);
    dialog.SetDefaultButton(c.default_button);
    const Qt::Key key = c.key;
    const ModalBoxScript script({[key](QDialog& box) { PressKey(box, key); }});
    EXPECT_EQ(dialog.Execute(), c.expected);
  }
}

// The box is not shown here, yet focusWidget() already names the child that will get the focus
// once the window is active. Index 2 is Cancel, after Yes and No; with Retry as the default, which
// is not in the set, the focus falls back to index 0.
TEST_F(MessageDialogTest, TheDefaultButtonHasTheFocusOnlyWhenItIsAMember) {
  TMessageDialog dialog;
  dialog.SetButtons({mbYes, mbNo, mbCancel});
  dialog.SetDefaultButton(mbCancel);
  auto box = dialog.CreateBox("?");
  EXPECT_EQ(box->focusWidget(), box->buttons()[2]);
  dialog.SetDefaultButton(mbRetry);
  box = dialog.CreateBox("?");
  EXPECT_EQ(box->focusWidget(), box->buttons()[0]);
}

// Abort, Retry and Ignore leave Escape nothing to press, so the box must still be there for the
// second step. Closing the window is a separate path and answers mrCancel even though no such
// button is shown.
TEST_F(MessageDialogTest, EscapeWithoutCancelNoOrOkDoesNothingAndClosingAnswersCancel) {
  TMessageDialog dialog;
  dialog.SetButtons({mbAbort, mbRetry, mbIgnore});
  bool open_after_escape = false;
  const ModalBoxScript script({
      [](QDialog& box) { PressKey(box, Qt::Key_Escape); },
      [&open_after_escape](QDialog& box) {
        open_after_escape = box.isVisible();
        box.close();
      },
  });
  EXPECT_EQ(dialog.Execute(), mrCancel);
  EXPECT_TRUE(open_after_escape);
}

TEST_F(MessageDialogTest, ClosingTheBoxAnswersCancelAlsoWithoutACancelButton) {
  TMessageDialog dialog;
  dialog.SetButtons({mbYes, mbNo});
  const ModalBoxScript script({[](QDialog& box) { box.close(); }});
  // 2 is mrCancel, written as a number to fix the value that callers receive.
  EXPECT_EQ(dialog.Execute(), 2);
}

TEST_F(MessageDialogTest, TitleAndIconOfEachType) {
  // The program name is global, so it is saved here and restored at the end. The checks in between
  // are non-fatal, so a failed one still reaches the restore.
  const std::string program = platform::ProgramFileName();
  platform::SetProgramFileName("/opt/quillmark/QUILLMRK");
  const struct {
    TMsgDlgType type;
    QString title;
    MessageIcon icon;
  } cases[] = {
      {mtWarning, "Warning", MessageIcon::kWarning},
      {mtError, "Error", MessageIcon::kError},
      {mtInformation, "Information", MessageIcon::kInformation},
      {mtConfirmation, "Confirm", MessageIcon::kQuestion},
      {mtCustom, "QUILLMRK", MessageIcon::kNone},
  };
  // Without a caption the title comes from the type, and for mtCustom from the last part of the
  // program path. A caption that is set replaces either one. The "Image" label exists exactly when
  // the type has an icon.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TMessageDialog dialog;
    dialog.SetMsgType(c.type);
    auto box = dialog.CreateBox("text");
    EXPECT_EQ(box->windowTitle(), c.title);
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->findChild<QLabel*>("Image") != nullptr, c.icon != MessageIcon::kNone);
    dialog.SetCaption("Delete Entry");
    EXPECT_EQ(dialog.CreateBox("text")->windowTitle(), "Delete Entry");
  }
  platform::SetProgramFileName(program);
}

TEST_F(MessageDialogTest, TheHelpContextGoesToTheBox) {
  TMessageDialog dialog;
  dialog.SetHelpContext(1205);
  EXPECT_EQ(dialog.CreateBox("x")->HelpContext(), 1205);
  TInputDialog input;
  input.SetHelpContext(77);
  EXPECT_EQ(input.CreateBox("x")->HelpContext(), 77);
}

TEST_F(MessageDialogTest, TheTextIsShownPlainWithItsLineBreaksAndCharacters) {
  TMessageDialog dialog;
  // The bytes are Windows-1252: FC is ü, DF is ß and 80 is the euro sign. The literal is split
  // after DF because the following e is a hex digit and would be read as part of the escape.
  dialog.SetText(
      "Abandon changes to \"Gr\xFC\xDF"
      "e \x80\"?\\n<b>Are you sure?</b>");
  const auto box = dialog.CreateBox(dialog.Text());
  EXPECT_EQ(box->text(),
            QString::fromUtf8("Abandon changes to \"Grüße €\"?\r\n<b>Are you sure?</b>"));
  // Plain text format is what keeps the b tags visible as characters instead of turning the line
  // bold.
  EXPECT_EQ(box->findChild<QLabel*>("Message")->textFormat(), Qt::PlainText);

  dialog.SetLineSeparator("|");
  // The text comes from the argument here, not from the Text property, and the separator in force
  // is applied to it.
  EXPECT_EQ(dialog.CreateBox("a|b")->text(), "a\r\nb");
}

// The property serves as a template: the formatted copy goes to the box, and the placeholders stay
// for the next call. The step copies the text out before closing, because the box no longer exists
// once the call has returned.
TEST_F(MessageDialogTest, ExecuteFmtFormatsTheTextAndLeavesItUnchanged) {
  TMessageDialog dialog;
  dialog.SetText("Delete \"%s\" and its %d entries?\\nThere is no undo.");
  QString shown;
  const ModalBoxScript script({[&shown](QDialog& box) {
    shown = AsMessageForm(box).text();
    box.close();
  }});
  dialog.ExecuteFmt({"Letters", 12});
  EXPECT_EQ(shown, "Delete \"Letters\" and its 12 entries?\r\nThere is no undo.");
  EXPECT_EQ(dialog.Text(), "Delete \"%s\" and its %d entries?\\nThere is no undo.");
}

TEST_F(MessageDialogTest, ExecuteFmtCutsTheFormattedTextAt255Characters) {
  TMessageDialog dialog;
  dialog.SetText("Name: %s");
  // "Name: " takes 6 characters, so 249 of the 300 n's fit into the 255.
  const std::string long_name(300, 'n');
  int shown_length = 0;
  const ModalBoxScript script({[&shown_length](QDialog& box) {
    shown_length = static_cast<int>(AsMessageForm(box).text().size());
    box.close();
  }});
  dialog.ExecuteFmt({long_name});
  EXPECT_EQ(shown_length, 255);
}

// The string given for %d makes formatting throw. The empty log shows that this comes before
// OnShow and the sound calls, and that OnClose is not called for a box that was never prepared.
TEST_F(MessageDialogTest, ABadFormatRaisesBeforeAnyBoxOpens) {
  TMessageDialog dialog;
  dialog.SetText("%d entries");
  LogEvents(dialog);
  EXPECT_THROW(dialog.ExecuteFmt({"not a number"}), platform::Exception);
  EXPECT_TRUE(log_.empty());
}

TEST_F(MessageDialogTest, PlacedOverAVisibleOwnerAndPushedOntoTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QWidget owner;
  // The owner sticks out of the screen on the right. Its centre lies 100 pixels beyond the right
  // edge, so a centred box would too, and it is moved left until the edges meet. Vertically
  // nothing is clamped, which leaves the plain centring formula for y.
  owner.setGeometry(screen.width() - 100, 50, 400, 300);
  owner.show();
  auto* control = new QPushButton(&owner);  // the component may sit on any control
  TMessageDialog dialog(control);
  const auto box = dialog.CreateBox("Placed");
  EXPECT_EQ(box->x(), screen.width() - box->width());
  EXPECT_EQ(box->y(),
            owner.frameGeometry().top() + owner.frameGeometry().height() / 2 - box->height() / 2);
}

// The owner's state is read anew by each CreateBox, so one dialog serves both cases. showNormal()
// before hide() makes sure that the second case tests hiding and not the minimised state.
TEST_F(MessageDialogTest, PlacedOnTheScreenCentreWhenTheOwnerIsMinimisedOrHidden) {
  QWidget owner;
  owner.setGeometry(10, 10, 400, 300);
  owner.showMinimized();
  TMessageDialog dialog(&owner);
  auto box = dialog.CreateBox("Minimised owner");
  EXPECT_EQ(box->pos(), ScreenCentreFor(*box));
  owner.showNormal();
  owner.hide();
  box = dialog.CreateBox("Hidden owner");
  EXPECT_EQ(box->pos(), ScreenCentreFor(*box));
}

// The edge left at -1 keeps the value it has on the screen centre, so each half of the test moves
// one coordinate. The expected centre is computed again for the second box.
TEST_F(MessageDialogTest, DesignedPositionSetsOnlyTheGivenEdges) {
  TMessageDialog dialog;
  dialog.SetPosition(poDesigned);
  dialog.SetPositionLeft(40);
  auto box = dialog.CreateBox("Designed");
  EXPECT_EQ(box->pos(), QPoint(40, ScreenCentreFor(*box).y()));
  dialog.SetPositionLeft(-1);
  dialog.SetPositionTop(25);
  box = dialog.CreateBox("Designed");
  EXPECT_EQ(box->pos(), QPoint(ScreenCentreFor(*box).x(), 25));
}

TEST_F(MessageDialogTest, StaysOnTopWhenAskedOrWhenTheOwnerFormDoes) {
  QWidget topmost_owner;
  topmost_owner.setWindowFlag(Qt::WindowStaysOnTopHint);
  // The flag is set on the form while the dialog's owner is a child without it, so the result
  // depends on walking up to the form.
  auto* control = new QWidget(&topmost_owner);
  TMessageDialog follows(control);
  EXPECT_TRUE(follows.CreateBox("x")->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  QWidget normal_owner;
  TMessageDialog normal(&normal_owner);
  EXPECT_FALSE(normal.CreateBox("x")->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  normal.SetStayOnTop(stAlways);
  EXPECT_TRUE(normal.CreateBox("x")->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Each row runs a whole dialog. Beeps are recorded by the simulated desktop and do not appear in
// the log, so their place relative to "show" is not checked here. A wave file starts before
// OnShow, and the stop comes before OnClose. For each type but mbNone the stop is sent even if
// nothing was played, as with an empty file name; with mbNone a file name that is set has no
// effect.
TEST_F(MessageDialogTest, SoundsPerMsgBeep) {
  const struct {
    TMsgDlgBeepType beep;
    const char* wave_file;
    std::vector<platform::UINT> beeps;
    std::vector<std::string> sounds;
  } cases[] = {
      {mbNone, "", {}, {"show", "close"}},
      {mbStandard, "", {0}, {"show", "stop", "close"}},
      {mbCriticalStop, "", {16}, {"show", "stop", "close"}},
      {mbQuestion, "", {32}, {"show", "stop", "close"}},
      {mbExclamation, "", {48}, {"show", "stop", "close"}},
      {mbAsterisk, "", {64}, {"show", "stop", "close"}},
      {mbInformation, "", {64}, {"show", "stop", "close"}},
      {mbWaveFile,
       "/usr/share/sounds/ding.wav",
       {},
       {"play /usr/share/sounds/ding.wav 3", "show", "stop", "close"}},
      {mbWaveFile, "", {}, {"show", "stop", "close"}},
      {mbNone, "/usr/share/sounds/ding.wav", {}, {"show", "close"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.beep) + " " + c.wave_file);
    // The desktop and the log are shared by the rows, so both are emptied before each one.
    desktop_->ClearBeeps();
    log_.clear();
    TMessageDialog dialog;
    dialog.SetMsgBeep(c.beep);
    dialog.SetWaveFile(c.wave_file);
    LogEvents(dialog);
    const ModalBoxScript script({[](QDialog& box) { box.close(); }});
    dialog.Execute();
    EXPECT_THAT(desktop_->beeps(), ElementsAreArray(c.beeps));
    EXPECT_THAT(log_, ElementsAreArray(c.sounds));
  }
}

TEST_F(MessageDialogTest, TheBoxIsShownAfterOnShowAndClosedBeforeOnClose) {
  TMessageDialog dialog;
  // Both flags start with the value that fails, so a handler that is not called is noticed.
  bool visible_in_on_show = true;
  bool visible_in_on_close = true;
  // A QPointer turns null when its object is deleted. That keeps the test in OnClose valid if the
  // box is already gone, and it proves the deletion after Execute.
  QPointer<QDialog> shown_box;
  dialog.SetOnShow([&](TDialogComponent& sender) {
    EXPECT_EQ(&sender, &dialog);
    visible_in_on_show = QApplication::activeModalWidget() != nullptr;
  });
  dialog.SetOnClose([&](TDialogComponent&) {
    visible_in_on_close = shown_box != nullptr && shown_box->isVisible();
  });
  const ModalBoxScript script({[&shown_box](QDialog& box) {
    shown_box = &box;
    box.close();
  }});
  dialog.Execute();
  EXPECT_FALSE(visible_in_on_show);
  EXPECT_FALSE(visible_in_on_close);
  EXPECT_EQ(shown_box, nullptr) << "the box is freed when Execute returns";
}

TEST_F(MessageDialogTest, TheScreenCursorIsSetWhileTheBoxIsOpen) {
  TMessageDialog dialog;
  dialog.SetCursor(crHourGlass);
  // Stays empty if no override cursor was set while the box was open, so the comparison below
  // fails instead of reading a null cursor.
  std::optional<Qt::CursorShape> during;
  const ModalBoxScript script({[&during](QDialog& box) {
    if (const QCursor* cursor = QGuiApplication::overrideCursor()) during = cursor->shape();
    box.close();
  }});
  dialog.Execute();
  EXPECT_EQ(during, Qt::WaitCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(ScreenCursor(), crDefault);
}

// The dialog's own cursor is crDefault, and that means no override cursor at all while the box is
// open, not a second one on top of the hourglass. Afterwards the hourglass must be back, because
// the caller's work is still going on.
TEST_F(MessageDialogTest, TheNormalCursorReplacesABusyOneWhileTheBoxIsOpen) {
  SetScreenCursor(crHourGlass);
  TMessageDialog dialog;
  bool overridden_during = true;
  const ModalBoxScript script({[&overridden_during](QDialog& box) {
    overridden_during = QGuiApplication::overrideCursor() != nullptr;
    box.close();
  }});
  dialog.Execute();
  EXPECT_FALSE(overridden_during);
  // Fatal, since the next line dereferences the pointer. TearDown still runs and resets the
  // cursor.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

// The handler throws before the box is shown, so no script is needed. The sound is already playing
// and the cursor may have been changed by then, which is why the cleanup has to run on the way
// out: first the stop, then OnClose, and the exception still reaches the caller. No modal box and
// no override cursor may be left behind.
TEST_F(MessageDialogTest, AnExceptionInOnShowStillStopsTheSoundCallsOnCloseAndRestores) {
  TMessageDialog dialog;
  dialog.SetMsgBeep(mbWaveFile);
  dialog.SetWaveFile("alarm.wav");
  dialog.SetCursor(crHourGlass);
  dialog.SetOnShow([this](TDialogComponent&) {
    log_.push_back("show");
    throw platform::Exception("refused");
  });
  dialog.SetOnClose([this](TDialogComponent&) { log_.push_back("close"); });
  EXPECT_THROW(dialog.Execute(), platform::Exception);
  EXPECT_THAT(log_, ElementsAre("play alarm.wav 3", "show", "stop", "close"));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace app
