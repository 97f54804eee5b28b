// Choosing keys by pressing them: the next-key dialog's reading of a key and its modifiers, the
// shortcut-key dialog's key cap and boxes, and the file-shortcut dialog's OK rule, display
// name and dropped files.
#include "app/dialogs/shortcut_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/file_shortcut_dlg.h"
#include "app/dialogs/next_key_dlg.h"
#include "modal_box_script.h"
#include "platform/sim/sim_desktop.h"

namespace app {
namespace {

using test_support::ModalBoxScript;

// Plays key events and clicks into the next-key, shortcut-key and file-shortcut dialogs and checks
// the key codes and texts that come out. A key code holds the virtual key in its low byte and the
// modifiers above it: 0x2000 for Shift, 0x4000 for Ctrl, 0x8000 for Alt. ReadNextKey,
// ChooseShortcutKey and EditFileShortcut block in their dialogs, so each runs under a script made
// beforehand, with one step for each dialog that opens. Other tests build a dialog without showing
// it and read its widgets.
class ShortcutDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::sim::InstallSimDesktop(); }
};

// One key event sent to the dialog, as the keyboard delivers it.
struct KeyStep {
  bool press;
  Qt::Key key;
  // The modifiers reported with the event, not worked out from earlier steps, so each row has to
  // state them itself, as in none for the release of Ctrl.
  Qt::KeyboardModifiers modifiers;
};

// Sends all the keys from a single script step while ReadNextKey waits in the dialog, and returns
// the code it read. The keys are captured by reference, which holds because the step runs before
// this function returns.
engine::KeyCode ReadKeys(const std::vector<KeyStep>& keys) {
  ModalBoxScript script({[&keys](QDialog& box) {
    for (const KeyStep& step : keys) {
      if (step.press) {
        QTest::keyPress(&box, step.key, step.modifiers);
      } else {
        QTest::keyRelease(&box, step.key, step.modifiers);
      }
      // A release can answer and close the dialog; the keys left over must not go to a dialog that
      // is finished.
      if (!box.isVisible()) break;
    }
  }});
  return ReadNextKey();
}

TEST_F(ShortcutDialogsTest, NextKeyTakesTheKeyWithTheModifiersHeldAtItsRelease) {
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  struct Case {
    const char* what;
    std::vector<KeyStep> keys;
    engine::KeyCode expected;
  };
  // In the first row Ctrl alone gives no answer, and F5 released under Ctrl gives 0x74 + 0x4000 =
  // 0x4074. In the second row F5 is pressed under Ctrl but released without it, so the result is
  // plain 0x0074: the release decides. A lone release of Return is skipped, yet a lone release of
  // F3 is taken as 0x0072.
  const std::vector<Case> cases = {
      {"Ctrl pressed and released, then F5 with Ctrl held",
       {{true, Qt::Key_Control, ctrl},
        {false, Qt::Key_Control, none},
        {true, Qt::Key_Control, ctrl},
        {true, Qt::Key_F5, ctrl},
        {false, Qt::Key_F5, ctrl}},
       0x4074},
      {"Ctrl released before F5",
       {{true, Qt::Key_Control, ctrl},
        {true, Qt::Key_F5, ctrl},
        {false, Qt::Key_Control, none},
        {false, Qt::Key_F5, none}},
       0x0074},
      {"the release of the opening key is ignored",
       {{false, Qt::Key_Return, none}, {true, Qt::Key_A, none}, {false, Qt::Key_A, none}},
       0x0041},
      {"but a first release of F3 counts", {{false, Qt::Key_F3, none}}, 0x0072},
      {"Enter is a key", {{true, Qt::Key_Return, none}, {false, Qt::Key_Return, none}}, 0x000D},
      {"Escape is a key", {{true, Qt::Key_Escape, none}, {false, Qt::Key_Escape, none}}, 0x001B},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadKeys(c.keys), c.expected) << c.what;
  }
}

TEST_F(ShortcutDialogsTest, NextKeyCancelledByItsButtonOnly) {
  ModalBoxScript script({[](QDialog& box) {
    auto& dialog = static_cast<TNextKeyDlg&>(box);
    EXPECT_EQ(dialog.windowTitle(), "Next Key Typed");
    EXPECT_EQ(dialog.size(), QSize(217, 98));
    // Escape is a key to be read like the others and is taken at its release. No release is sent
    // here, so the dialog stays open for the button.
    QTest::keyPress(&box, Qt::Key_Escape);
    EXPECT_TRUE(box.isVisible()) << "a key press alone closes nothing";
    dialog.CancelBtn()->click();
  }});
  // Zero stands for no key, which callers can tell from every code in the table above.
  EXPECT_EQ(ReadNextKey(), 0);
}

TEST_F(ShortcutDialogsTest, TheKeyCapShowsTheKeyAndTheBoxesItsModifiers) {
  TShortcutDlg dialog;
  struct Case {
    engine::KeyCode code;
    const char* text;
    bool small_cap;
    bool numpad;
    bool grey;
  };
  // The cap shows the key without its modifiers: 0x4041 reads A, and its Ctrl goes to a check box.
  // A code without a key name, such as 0x00E9, looks the same as no key: a grey None on the big
  // cap.
  const Case cases[] = {
      {0x4041, "A", true, false, false},    {0x0065, "5", true, true, false},
      {0x007B, "F12", false, false, false}, {0x00E9, "None", false, false, true},
      {0, "None", false, false, true},
  };
  // One dialog serves all the rows, so a row also checks that the former one was undone, as when
  // the number pad label of 0x0065 must be hidden again for 0x007B.
  for (const Case& c : cases) {
    dialog.ShowKey(c.code);
    EXPECT_EQ(dialog.KeyLbl->text(), c.text) << c.code;
    // The dialog is never shown, so isVisible would be false for all its widgets; isHidden still
    // tells which ones were hidden on purpose.
    EXPECT_EQ(!dialog.SmallKeyImg->isHidden(), c.small_cap) << c.code;
    EXPECT_EQ(!dialog.BigKeyImg->isHidden(), !c.small_cap) << c.code;
    EXPECT_EQ(!dialog.NumPadLbl->isHidden(), c.numpad) << c.code;
    EXPECT_EQ(dialog.KeyLbl->palette().color(QPalette::WindowText) == QColor(128, 128, 128), c.grey)
        << c.code;
    // The label's width changes with its text, so it has to be centred again for each key.
    EXPECT_EQ(dialog.KeyLbl->x(), (dialog.KeyGrp->width() - dialog.KeyLbl->width()) / 2);
  }
  dialog.ShowKey(0x4041);
  EXPECT_TRUE(dialog.CtrlChk->isChecked());
  EXPECT_FALSE(dialog.AltChk->isChecked());
  EXPECT_EQ(dialog.KeyLbl->toolTip(), "Virtual Keycode = 0x41");
}

TEST_F(ShortcutDialogsTest, ChooseShortcutKeyTakesTheBoxesOnOkAndNothingOnCancel) {
  // Starts as Ctrl+A. The first script clicks Ctrl off and Alt on, which turns 0x4041 into 0x8041.
  engine::KeyCode code = 0x4041;
  {
    ModalBoxScript script({[](QDialog& box) {
      auto& dialog = static_cast<TShortcutDlg&>(box);
      EXPECT_EQ(dialog.windowTitle(), "Select Shortcut Key");
      dialog.CtrlChk->click();
      dialog.AltChk->click();
      dialog.OKBtn->click();
    }});
    EXPECT_TRUE(ChooseShortcutKey(code));
  }
  EXPECT_EQ(code, 0x8041);
  {
    ModalBoxScript script({[](QDialog& box) {
      auto& dialog = static_cast<TShortcutDlg&>(box);
      // With OK this would add 0x2000 to the code; Cancel must leave 0x8041 as it is.
      dialog.ShiftChk->click();
      dialog.CancelBtn->click();
    }});
    EXPECT_FALSE(ChooseShortcutKey(code));
  }
  EXPECT_EQ(code, 0x8041);
  {
    ModalBoxScript script({[](QDialog& box) {
      auto& dialog = static_cast<TShortcutDlg&>(box);
      // Clearing and then OK is a real choice: the call returns true and the code becomes 0,
      // unlike Cancel, which returns false and keeps the old code.
      dialog.ClearBtn->click();
      dialog.OKBtn->click();
    }});
    EXPECT_TRUE(ChooseShortcutKey(code));
  }
  EXPECT_EQ(code, 0);
}

TEST_F(ShortcutDialogsTest, WithoutAKeyTheNextKeyIsAskedFirst) {
  // A zero code makes the next-key dialog open before the shortcut dialog, so the script has two
  // steps in that order. Shift+F7 gives 0x76 + 0x2000 = 0x2076.
  engine::KeyCode code = 0;
  {
    ModalBoxScript script({
        [](QDialog& box) {
          ASSERT_NE(qobject_cast<TNextKeyDlg*>(&box), nullptr);
          QTest::keyPress(&box, Qt::Key_F7, Qt::ShiftModifier);
          QTest::keyRelease(&box, Qt::Key_F7, Qt::ShiftModifier);
        },
        [](QDialog& box) {
          auto& dialog = static_cast<TShortcutDlg&>(box);
          EXPECT_EQ(dialog.KeyLbl->text(), "F7");
          EXPECT_TRUE(dialog.ShiftChk->isChecked());
          dialog.OKBtn->click();
        },
    });
    EXPECT_TRUE(ChooseShortcutKey(code));
  }
  EXPECT_EQ(code, 0x2076);
  code = 0;
  {
    // Cancelling the key question does not end the choice: the shortcut dialog still opens,
    // without a key, and it is its own Cancel that makes the call return false.
    ModalBoxScript script({
        [](QDialog& box) { static_cast<TNextKeyDlg&>(box).CancelBtn()->click(); },
        [](QDialog& box) {
          auto& dialog = static_cast<TShortcutDlg&>(box);
          EXPECT_EQ(dialog.KeyLbl->text(), "None");
          dialog.CancelBtn->click();
        },
    });
    EXPECT_FALSE(ChooseShortcutKey(code));
  }
}

TEST_F(ShortcutDialogsTest, FileShortcutDisplayNames) {
  struct Case {
    const char* file_text;
    const char* expected;
  };
  // The rows cover arguments after the program, blanks around the name, and both kinds of path
  // separator.
  const Case cases[] = {
      {"/usr/bin/xterm -e top", "xterm"},
      {"/home/me/LETTERS.QMD", "LETTERS.QMD"},
      {"  notes.qmd  ", "notes.qmd"},
      {"C:\\QM\\WORK.QMD", "WORK.QMD"},
  };
  for (const Case& c : cases) EXPECT_EQ(FileShortcutDisplayName(c.file_text), c.expected);

  std::string file = "  /usr/bin/xterm -e top ";
  engine::KeyCode code = 0x4046;
  // A name of blanks counts as no name, so OK fills in the display name of the file. The file
  // comes back without its outer blanks but with its arguments.
  std::string name = "   ";
  {
    ModalBoxScript script({[](QDialog& box) {
      auto& dialog = static_cast<TFileShortcutDlg&>(box);
      EXPECT_EQ(dialog.windowTitle(), "Specify a File Shortcut");
      EXPECT_EQ(dialog.ShortcutEdit->text(), "Ctrl+F");
      dialog.OKBtn->click();
    }});
    EXPECT_TRUE(EditFileShortcut(file, code, name));
  }
  EXPECT_EQ(file, "/usr/bin/xterm -e top");
  EXPECT_EQ(name, "xterm");
  EXPECT_EQ(code, 0x4046);
}

TEST_F(ShortcutDialogsTest, FileShortcutOkNeedsAFileAndAKey) {
  TFileShortcutDlg dialog;
  EXPECT_FALSE(dialog.OKBtn->isEnabled());
  dialog.FileEdit->setText("   ");
  // A call to UpdateOKButton follows each change of the code here, so the button is judged on the
  // new code.
  dialog.SetShortcutCode(0x0079);
  dialog.UpdateOKButton();
  EXPECT_FALSE(dialog.OKBtn->isEnabled()) << "blanks are no file";
  // No UpdateOKButton this time: the change of text alone must enable the button, since the key is
  // already set.
  dialog.FileEdit->setText(" a.qmd");
  EXPECT_TRUE(dialog.OKBtn->isEnabled());
  dialog.SetShortcutCode(0);
  dialog.UpdateOKButton();
  EXPECT_FALSE(dialog.OKBtn->isEnabled()) << "no key";

  // Of several dropped files the first is taken, and it replaces the text that was in the box.
  dialog.FilesDropped({"/tmp/one.qmd", "/tmp/two.qmd", "/tmp/three.qmd"});
  EXPECT_EQ(dialog.FileEdit->text(), "/tmp/one.qmd");
}

TEST_F(ShortcutDialogsTest, FileShortcutCancelChangesNothing) {
  std::string file = "a.qmd";
  engine::KeyCode code = 0x0079;
  std::string name = "A";
  ModalBoxScript script({[](QDialog& box) {
    auto& dialog = static_cast<TFileShortcutDlg&>(box);
    // The edit reaches the dialog's box only; the caller's three variables are written on OK, not
    // on Cancel.
    dialog.FileEdit->setText("b.qmd");
    dialog.CancelBtn->click();
  }});
  EXPECT_FALSE(EditFileShortcut(file, code, name));
  EXPECT_EQ(file, "a.qmd");
  EXPECT_EQ(code, 0x0079);
  EXPECT_EQ(name, "A");
}

}  // namespace
}  // namespace app
