// The input-tag dialog: its controls, what the keys typed into it give, its edit buttons,
// Cancel's question, the date form, the input field it nests into a pick-list line, its use
// from the entry editor's tag menu, and that the tag the menu builds from it is read back as the
// field it defines.
#include "app/dialogs/input_tag_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/adapters/qt_text.h"
#include "app/adapters/vcl_color.h"
#include "app/controls/panel.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/entry_editor/dictionary_edit_dlg.h"
#include "app/input_fields/input_list.h"
#include "app/input_fields/pick_list_items.h"
#include "platform/clipboard.h"
#include "platform/sim/sim_desktop.h"
#include "tests/app/dialogs/modal_box_script.h"
#include "tests/app/input_fields/scripted_asker.h"

namespace app {
namespace {

using test_support::ModalBoxScript;

// The cast checks nothing at run time, so a script's steps must be listed in the order in which
// the boxes come up. A step written for the tag dialog must not be handed a message box.
TInputTagDlg& AsInputTag(QDialog& box) { return static_cast<TInputTagDlg&>(box); }
MessageForm& AsMessage(QDialog& box) { return static_cast<MessageForm&>(box); }

// Keys that open a box of their own go after the script's step, which cannot wait for them.
void KeyLater(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The target is also the timer's context object, so Qt drops the key if the widget is destroyed
  // before the event loop gets to it. The arguments are captured by value because this function
  // has returned by then.
  QTimer::singleShot(0, target,
                     [target, key, modifiers] { QTest::keyClick(target, key, modifiers); });
}

// Types text into the widget, a key per character, those beyond ASCII as a keyboard layout
// that has them gives them; ">" stands for the Right arrow key.
void Type(QWidget* widget, const QString& keys) {
  // The string is a list of keys rather than a text: "AB>CD" is five keys, the third of which only
  // moves the caret. A literal ">" therefore cannot be typed through this helper.
  for (const QChar key : keys) {
    if (key == u'>') {
      QTest::keyClick(widget, Qt::Key_Right);
    } else if (key.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(key));
    } else {
      // Qt::Key_unknown names no character, so the character travels in the event's text. Press
      // and release are both sent, as for a real key.
      QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(key), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(key), Qt::NoModifier);
    }
  }
}

// Shown and active, as a dialog the user works in.
void ShowActive(QWidget& dialog) {
  dialog.show();
  dialog.activateWindow();
  // QApplication::focusWidget() is null while no window of the program is active, so the focus
  // checks in the tests depend on this wait. A failed ASSERT leaves only this helper; the calling
  // test runs on with the failure recorded.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// Types each line into the pick list, Enter after every line but the last unless told.
void TypeLines(QPlainTextEdit* memo, const std::vector<QString>& lines, bool enter_after_last) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Type(memo, lines[i]);
    // Writing i + 1 < size() avoids subtracting from an unsigned size. {"Red", "Blue"} without the
    // last Enter gives one Enter, after Red; {""} with it gives a lone Enter; an empty list types
    // nothing, whatever the flag says.
    if (i + 1 < lines.size() || enter_after_last) QTest::keyClick(memo, Qt::Key_Return);
  }
}

std::string ClipboardText() {
  const std::optional<std::string> block = platform::TheClipboard().GetData(platform::CF_TEXT);
  return block ? block->substr(0, block->find('\0')) : "<none>";
}

// InputTagPieces gives a tag as a sequence of pieces; joined in order, they are the tag as it
// stands in a text.
std::string Joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& piece : pieces) all += piece;
  return all;
}

// Base of all the tests here. Each test gets a newly installed simulated desktop before it builds
// a dialog, so dialogs belong in the test bodies and not in the fixture's members.
class InputTagDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::sim::InstallSimDesktop(); }
  QFont font_{QStringLiteral("Monospace"), 11};
};

TEST_F(InputTagDlgTest, ShowsItsControlsAsDesigned) {
  TInputTagDlg dialog(font_);
  ShowActive(dialog);
  EXPECT_EQ(dialog.windowTitle(), "Define @INPUT Tag");
  EXPECT_GE(dialog.minimumWidth(), 470);
  EXPECT_EQ(dialog.minimumHeight(), 290);
  EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(QApplication::focusWidget(), dialog.CommentEdit);
  EXPECT_EQ(dialog.CommentEdit->maxLength(), 100);
  EXPECT_TRUE(dialog.OKBtn->isDefault());
  EXPECT_TRUE(dialog.MultiSelectChk->isChecked());
  EXPECT_EQ(dialog.LinesLbl->text(), "0 items");
  EXPECT_EQ(dialog.PickListMemo->font(), font_);
  EXPECT_TRUE(dialog.Timer1.isActive());
  EXPECT_EQ(dialog.Timer1.interval(), 500);
  struct Texts {
    QWidget* widget;
    QString caption;
    QString hint;
  };
  // Anything that is not a QLabel is taken for a button without a check, so the table below may
  // hold only labels and buttons. The captions are compared with their "&" mnemonic marks.
  const auto caption = [](QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
    return static_cast<QAbstractButton*>(widget)->text();
  };
  const Texts texts[] = {
      {dialog.CommentLbl, "&Input Prompt:", ""},
      {dialog.VarLbl, "&Variable Name:", ""},
      {dialog.PickListLbl, "&Optional Pick List (enter 1 item per line)", ""},
      {dialog.MultiSelectChk, "Allow &Multiple Selections",
       "Check this box if more than one item can be selected"},
      {dialog.TagsBtn, "{Ta&gs}", "Insert a tag into the Pick List box"},
      {dialog.UndoBtn, "&Undo", "Undo last edit action in the Pick List box"},
      {dialog.CutBtn, "Cu&t", "Cut selected text in the Pick List box to the clipboard"},
      {dialog.CopyBtn, "Cop&y", "Copy selected text in the Pick List box to the clipboard"},
      {dialog.PasteBtn, "&Paste", "Paste clipboard text to the Pick List box"},
      {dialog.SelectAllBtn, "Select &All", "Select all text in the Pick List box"},
      {dialog.OKBtn, "OK", ""},
  };
  for (const Texts& t : texts) {
    EXPECT_EQ(caption(t.widget), t.caption);
    EXPECT_EQ(t.widget->toolTip(), t.hint) << t.caption.toStdString();
  }
  EXPECT_EQ(dialog.CommentEdit->toolTip(),
            "Enter the prompt string that will appear in the input box");
  EXPECT_EQ(dialog.VarEdit->toolTip(), "Specify a name for a replaceable variable");
  // The buddy is the widget that receives the focus when the label's mnemonic is pressed, so
  // without it the "&" in the caption would lead nowhere.
  EXPECT_EQ(dialog.CommentLbl->buddy(), dialog.CommentEdit);
  EXPECT_EQ(dialog.VarLbl->buddy(), dialog.VarEdit);
  EXPECT_EQ(dialog.PickListLbl->buddy(), dialog.PickListMemo);
}

TEST_F(InputTagDlgTest, TheKeysTypedGiveTheNameAndThePrompt) {
  struct Case {
    const char* what;
    QString prompt_keys;
    QString name_keys;  // ">" moves over a position and leaves it empty
    std::string prompt;
    std::string name;
  };
  // In "AB>CD" the skipped third position comes back as "_", while in ">>AB>>" the empty positions
  // at the ends are dropped and only "AB" remains. Twenty letters typed into the name give the
  // first sixteen, and 120 characters of prompt give 100.
  const Case cases[] = {
      {"trimmed prompt", "  Enter the city  ", "CITY", "Enter the city", "CITY"},
      {"an empty position between two words", "p", "AB>CD", "p", "AB_CD"},
      {"empty positions at either end", "p", ">>AB>>", "p", "AB"},
      {"nothing at all", "", "", "", ""},
      {"only letters and digits are taken", "p", "a b-c_1", "p", "abc_1"},
      {"sixteen positions", "p", "ABCDEFGHIJKLMNOPQRST", "p", "ABCDEFGHIJKLMNOP"},
      {"a hundred characters of prompt", QString(120, u'x'), "", std::string(100, 'x'), ""},
      {"tag characters go in as they stand", "Pick {one} }", "", "Pick {one} }", ""},
  };
  for (const Case& c : cases) {
    TInputTagDlg dialog(font_);
    ShowActive(dialog);
    Type(dialog.CommentEdit, c.prompt_keys);
    QTest::keyClick(dialog.CommentEdit, Qt::Key_Tab);
    // Stops the test here if Tab went elsewhere, since the keys that follow are meant for the name
    // box.
    ASSERT_EQ(QApplication::focusWidget(), dialog.VarEdit);
    // The keys of a case count positions from the first one, so the caret has to be there whatever
    // the focus change did to it.
    QTest::keyClick(dialog.VarEdit, Qt::Key_Home);
    Type(dialog.VarEdit, c.name_keys);
    // Enter in the name box accepts the dialog. The prompt and the name are read after that, so
    // they must outlive the closing.
    QTest::keyClick(dialog.VarEdit, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
    EXPECT_EQ(dialog.PromptText(), c.prompt) << c.what;
    EXPECT_EQ(dialog.VarName(), c.name) << c.what;
  }
}

// Two Left keys put the caret between "ab" and "cd". Of the three clipboard lines only "one" goes
// in, giving "abonecd", and the next key shows that the caret stands behind the "e".
TEST_F(InputTagDlgTest, APastedPromptKeepsOnlyItsFirstLine) {
  TInputTagDlg dialog(font_);
  ShowActive(dialog);
  QTest::keyClicks(dialog.CommentEdit, "abcd");
  QTest::keyClick(dialog.CommentEdit, Qt::Key_Left);
  QTest::keyClick(dialog.CommentEdit, Qt::Key_Left);
  QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo\r\nthree"));
  QTest::keyClick(dialog.CommentEdit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialog.CommentEdit->text(), "abonecd");
  QTest::keyClicks(dialog.CommentEdit, "!");
  EXPECT_EQ(dialog.CommentEdit->text(), "abone!cd") << "the caret stays where the paste ended";
  dialog.OKBtnClick();
  // A line break in the prompt would have made the field a pick list of the lines after it.
  const std::string tag = Joined(InputTagPieces(dialog.Answer(), false));
  EXPECT_EQ(tag, "{@INPUT abone!cd}");
}

TEST_F(InputTagDlgTest, TheItemCountFollowsThePickList) {
  struct Case {
    std::vector<QString> lines;
    bool enter_after_last;
    QString label;
    std::vector<std::string> items;
  };
  // An Enter ends an item and does not begin another: "Red" counts as one with or without it. A
  // lone Enter is one empty item, while an untouched box has none. The items hold one byte for
  // each of the letters beyond ASCII, and that literal is split after \xdf because the "e" behind
  // it would be read as another hex digit.
  const Case cases[] = {
      {{}, false, "0 items", {}},
      {{"Red"}, false, "1 item", {"Red"}},
      {{"Red"}, true, "1 item", {"Red"}},
      {{"Red", "Blue"}, false, "2 items", {"Red", "Blue"}},
      {{"Red", "Blue"}, true, "2 items", {"Red", "Blue"}},
      {{""}, true, "1 item", {""}},
      {{"a", "", "b"}, true, "3 items", {"a", "", "b"}},
      {{QString::fromUtf8("Grüße €")},
       false,
       "1 item",
       {"Gr\xfc\xdf"
        "e \x80"}},
      // A line longer than a short string of the class library is kept whole.
      {{QString(300, u'x'), "y"}, false, "2 items", {std::string(300, 'x'), "y"}},
  };
  for (const Case& c : cases) {
    TInputTagDlg dialog(font_);
    ShowActive(dialog);
    dialog.PickListMemo->setFocus();
    TypeLines(dialog.PickListMemo, c.lines, c.enter_after_last);
    EXPECT_EQ(dialog.LinesLbl->text(), c.label);
    EXPECT_EQ(dialog.PickListLines(), c.items) << c.label.toStdString();
  }
}

TEST_F(InputTagDlgTest, TheEditButtonsWorkOnThePickListThroughTheClipboard) {
  TInputTagDlg dialog(font_);
  ShowActive(dialog);
  // The check that Paste is disabled needs a clipboard without text, whatever was on it before.
  platform::TheClipboard().Empty();
  // The button states are refreshed by hand before they are read. After the clicks on Select All,
  // Cut and Paste the test expects the new states and the count without such a call.
  dialog.UpdateEditButtons();
  EXPECT_FALSE(dialog.UndoBtn->isEnabled());
  EXPECT_FALSE(dialog.CopyBtn->isEnabled());
  EXPECT_FALSE(dialog.PasteBtn->isEnabled());
  dialog.PickListMemo->setFocus();
  TypeLines(dialog.PickListMemo, {"Red", "Blue"}, false);
  dialog.UpdateEditButtons();
  EXPECT_TRUE(dialog.UndoBtn->isEnabled());
  QTest::mouseClick(dialog.SelectAllBtn, Qt::LeftButton);
  EXPECT_TRUE(dialog.CutBtn->isEnabled());
  QTest::mouseClick(dialog.CutBtn, Qt::LeftButton);
  EXPECT_EQ(ClipboardText(), "Red\r\nBlue");
  EXPECT_EQ(dialog.LinesLbl->text(), "0 items");
  EXPECT_TRUE(dialog.PasteBtn->isEnabled());
  QTest::mouseClick(dialog.PasteBtn, Qt::LeftButton);
  QTest::mouseClick(dialog.PasteBtn, Qt::LeftButton);
  // The second paste starts where the first ended, on the same line, so "Blue" and "Red" join. Two
  // pastes of two lines thus make three items and not four.
  EXPECT_EQ(dialog.PickListControl().Text(), "Red\r\nBlueRed\r\nBlue");
  EXPECT_EQ(dialog.LinesLbl->text(), "3 items");
  EXPECT_EQ(QApplication::focusWidget(), dialog.PickListMemo) << "the box has the focus back";
}

TEST_F(InputTagDlgTest, EnterReleasedInTheNameBoxPressesOk) {
  TInputTagDlg dialog(font_);
  // The script has to exist before exec(), which does not return until the dialog closes; its step
  // runs from within that loop.
  ModalBoxScript script({[](QDialog& box) {
    TInputTagDlg& tag = AsInputTag(box);
    tag.VarEdit->setFocus();
    QTest::keyClicks(tag.VarEdit, "X");
    // Only the release: the press went to another window.
    QTest::keyRelease(tag.VarEdit, Qt::Key_Return);
  }});
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.VarName(), "X");
}

TEST_F(InputTagDlgTest, CancelAlwaysAsksAndOnlyYesCloses) {
  TInputTagDlg dialog(font_);
  std::string question;
  // Four steps for two rounds: Escape and No, then the Cancel button and Yes. The steps alternate
  // between the tag dialog and the question box, which is why the casts alternate as well.
  ModalBoxScript script({
      [](QDialog& box) { KeyLater(box.focusWidget(), Qt::Key_Escape); },
      [&question](QDialog& box) {
        question = AnsiFromQString(AsMessage(box).text());
        AsMessage(box).ButtonWithResult(mrNo)->click();
      },
      [](QDialog& box) {
        EXPECT_TRUE(box.isVisible()) << "No keeps the dialog open";
        // The click opens the question box, whose own loop would keep this step from returning, so
        // it is put off until the step is over.
        QTimer::singleShot(0, AsInputTag(box).CancelBtn, &QPushButton::click);
      },
      [](QDialog& box) { AsMessage(box).ButtonWithResult(mrYes)->click(); },
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(question, "Abandon changes.\r\nAre you sure?") << "asked with nothing changed";
  // Fewer steps would mean that the dialog had closed without asking the second time.
  EXPECT_EQ(script.steps_run(), 4u);
}

TEST_F(InputTagDlgTest, TheDateFormAsksOnlyThePromptAndTheName) {
  TInputTagDlg dialog(font_);
  // Gives PrepareDateTagDlg something to clear; with an empty list the check below would prove
  // nothing.
  dialog.PickListMemo->setPlainText("left over");
  dialog.PrepareDateTagDlg();
  ShowActive(dialog);
  EXPECT_TRUE(dialog.PickListMemo->toPlainText().isEmpty());
  EXPECT_FALSE(dialog.PickListMemo->isEnabled());
  EXPECT_EQ(dialog.PickListMemo->palette().color(QPalette::Base), QColorFromTColor(clSilver));
  EXPECT_EQ(dialog.PickListLbl->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(dialog.LinesLbl->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
  // isVisible() is false for every child of a window not yet shown, so these three checks mean
  // something only after ShowActive.
  EXPECT_FALSE(dialog.ButtonPnl->isVisible());
  EXPECT_FALSE(dialog.MultiSelectChk->isVisible());
  EXPECT_FALSE(dialog.TagsBtn->isVisible());
  QTest::keyClicks(dialog.CommentEdit, "When");
  QTest::keyClick(dialog.CommentEdit, Qt::Key_Tab);
  QTest::keyClicks(dialog.VarEdit, "D");
  QTest::keyClick(dialog.VarEdit, Qt::Key_Return);
  const InputTagAnswer answer = dialog.Answer();
  EXPECT_EQ(answer.prompt_text, "When");
  EXPECT_EQ(answer.var_name, "D");
  EXPECT_TRUE(answer.pick_lines.empty());
  EXPECT_EQ(Joined(InputTagPieces(answer, true)), "{@INPUTDATE(D) When}");
}

TEST_F(InputTagDlgTest, ThePickListsTagMenuNestsAnInputFieldInALine) {
  TInputTagDlg dialog(font_);
  dialog.move(100, 80);
  ShowActive(dialog);
  dialog.PickListMemo->setFocus();
  QTest::keyClicks(dialog.PickListMemo, "Red, ");
  QPoint outer_place;
  QPoint nested_place;
  // Filled in while the nested dialog is up and checked after it has closed, because the place and
  // the resting timer can be seen only during its run.
  bool timer_rested = false;
  {
    ModalBoxScript script({[&](QDialog& box) {
      TInputTagDlg& nested = AsInputTag(box);
      EXPECT_EQ(nested.windowTitle(), "Insert @INPUT Tag Into Pick List");
      EXPECT_TRUE(nested.IsDateForm()) << "a nested field asks no pick list";
      outer_place = dialog.pos();
      nested_place = nested.pos();
      timer_rested = !dialog.Timer1.isActive();
      QTest::keyClicks(nested.CommentEdit, "Other");
      QTest::keyClick(nested.CommentEdit, Qt::Key_Tab);
      QTest::keyClicks(nested.VarEdit, "X");
      QTest::keyClick(nested.VarEdit, Qt::Key_Return);
    }});
    // Sent directly and not through KeyLater, since the test body is no script step. The call
    // returns once the nested dialog has closed, so the tag is already in the list on the next
    // line. The braces end this script before the second one is set up.
    QTest::keyClick(dialog.PickListMemo, Qt::Key_I, Qt::ControlModifier);
  }
  // Measured against the place the outer dialog really has, not the one asked for, so it holds
  // wherever the window ended up. From (100, 80) the nested one goes to (125, 105).
  EXPECT_EQ(nested_place, outer_place + QPoint(25, 25));
  EXPECT_TRUE(timer_rested);
  EXPECT_TRUE(dialog.Timer1.isActive()) << "the timer runs again";
  EXPECT_EQ(dialog.PickListControl().Text(), "Red, {@INPUT(X) Other}");
  // The inserted tag is whole in the list, yet the clipboard holds only its last piece. Inserting
  // a tag replaces what the user had copied.
  EXPECT_EQ(ClipboardText(), "}");
  QTest::keyClicks(dialog.PickListMemo, " more");
  EXPECT_EQ(dialog.PickListControl().Text(), "Red, {@INPUT(X) Other} more")
      << "the caret is behind the tag";

  {
    ModalBoxScript script({
        [](QDialog& box) {
          EXPECT_EQ(box.windowTitle(), "Insert @INPUTDATE Tag Into Pick List");
          KeyLater(box.focusWidget(), Qt::Key_Escape);
        },
        [](QDialog& box) { AsMessage(box).ButtonWithResult(mrYes)->click(); },
    });
    QTest::keyClick(dialog.PickListMemo, Qt::Key_D, Qt::ControlModifier);
  }
  EXPECT_EQ(dialog.PickListControl().Text(), "Red, {@INPUT(X) Other} more")
      << "a cancelled field inserts nothing";
  EXPECT_TRUE(dialog.Timer1.isActive());

  // The menu's variable entries are read after this call. The X of the field nested above appears
  // as "{X}", and the cancelled date field adds none; separators are skipped because they carry no
  // name.
  dialog.TagMenu().TagsPopupPopup();
  QStringList variables;
  for (QAction* item : dialog.TagMenu().InsertVariable1->actions()) {
    if (!item->isSeparator()) variables << item->text();
  }
  EXPECT_EQ(variables, (QStringList{"Define New Variable", "{X}"}));
}

// The entry editor with the program's input-tag dialog as its asker.
class InputTagFromEditorTest : public InputTagDlgTest {
 protected:
  void SetUp() override {
    // This override replaces the base's SetUp, so the simulated desktop is installed only if the
    // base is called here.
    InputTagDlgTest::SetUp();
    entry_.SetKeyword("letter");
    // Writes one byte, the terminating NUL, so the entry starts with an empty but terminated text.
    entry_.Text().Write("", 1);
    settings_.editor_font = font_;
    settings_.ask_input_tag = StandardInputTagAsker(font_);
  }
  std::string EntryText() {
    // The bytes are copied by length and then cut at the first NUL, so the terminator and whatever
    // follows it stay out of the comparison.
    const std::string bytes(reinterpret_cast<const char*>(entry_.Text().Memory()),
                            static_cast<std::size_t>(entry_.Text().Length()));
    return bytes.substr(0, bytes.find('\0'));
  }
  static TDictionaryEditDlg& AsEditor(QDialog& box) {
    return static_cast<TDictionaryEditDlg&>(box);
  }

  engine::TDictionaryItem entry_;
  EntryEditorSettings settings_;
};

TEST_F(InputTagFromEditorTest, TheMenusKeysOpenItAndOneUndoTakesTheTagAway) {
  std::string after_field;
  std::string after_undo;
  // The steps follow the boxes as they come up: editor, field dialog, editor, date dialog, editor,
  // field dialog, question, editor. A step that opens the next box does so last, through a delayed
  // key.
  ModalBoxScript script({
      [](QDialog& box) {
        QPlainTextEdit* memo = AsEditor(box).TextMemo;
        memo->setFocus();
        QTest::keyClicks(memo, "Dear ");
        KeyLater(memo, Qt::Key_I, Qt::ControlModifier);
      },
      [](QDialog& box) {
        TInputTagDlg& tag = AsInputTag(box);
        EXPECT_EQ(tag.windowTitle(), "Define @INPUT Tag");
        EXPECT_FALSE(tag.IsDateForm());
        EXPECT_EQ(box.focusWidget(), tag.CommentEdit);
        QTest::keyClicks(tag.CommentEdit, "Your name");
        QTest::keyClick(tag.CommentEdit, Qt::Key_Tab);
        QTest::keyClicks(tag.VarEdit, "Name");
        QTest::keyClick(tag.VarEdit, Qt::Key_Return);
      },
      [&after_field](QDialog& box) {
        QPlainTextEdit* memo = AsEditor(box).TextMemo;
        after_field = AsEditor(box).TextMemoControl().Text();
        QTest::keyClicks(memo, ", ");
        KeyLater(memo, Qt::Key_D, Qt::ControlModifier);
      },
      [](QDialog& box) {
        TInputTagDlg& tag = AsInputTag(box);
        EXPECT_EQ(tag.windowTitle(), "Define @INPUTDATE Tag");
        EXPECT_TRUE(tag.IsDateForm());
        QTest::keyClicks(tag.CommentEdit, "When");
        // Enter is pressed in the prompt box with the name left empty, so the tag has no
        // parentheses: "{@INPUTDATE When}".
        QTest::keyClick(tag.CommentEdit, Qt::Key_Return);
      },
      [&after_undo](QDialog& box) {
        TDictionaryEditDlg& editor = AsEditor(box);
        EXPECT_EQ(editor.TextMemoControl().Text(),
                  "Dear {@INPUT(Name) Your name}, {@INPUTDATE When}");
        // A disabled button ignores clicks, so Undo must be brought up to date before it is
        // pressed.
        editor.UpdateEditButtons();
        QTest::mouseClick(editor.UndoBtn, Qt::LeftButton);
        after_undo = editor.TextMemoControl().Text();
        // The first Undo took away the whole date tag and left ", " behind it. This second one
        // must change nothing.
        QTest::mouseClick(editor.UndoBtn, Qt::LeftButton);
        EXPECT_EQ(editor.TextMemoControl().Text(), after_undo)
            << "the typing before the tag is out of Undo's reach";
        KeyLater(editor.TextMemo, Qt::Key_I, Qt::ControlModifier);
      },
      [](QDialog& box) { KeyLater(box.focusWidget(), Qt::Key_Escape); },
      [](QDialog& box) { AsMessage(box).ButtonWithResult(mrYes)->click(); },
      [](QDialog& box) { QTimer::singleShot(0, AsEditor(box).OKBtn, &QPushButton::click); },
  });
  // Runs the editor modally with all the steps above and returns after OK. The entry's text is
  // compared only then, against what the memo held when the editor was accepted.
  ASSERT_TRUE(EditDictionaryEntry(entry_, kEditAllFields, "Add", settings_));
  EXPECT_EQ(after_field, "Dear {@INPUT(Name) Your name}");
  EXPECT_EQ(after_undo, "Dear {@INPUT(Name) Your name}, ");
  EXPECT_EQ(EntryText(), "Dear {@INPUT(Name) Your name}, ") << "Cancel inserted nothing";
  EXPECT_EQ(ClipboardText(), "}") << "the clipboard holds the last piece of the last tag";
}

// What the dialog is given, by keys, and how the sequencer reads the tag the menu builds of it.
TEST_F(InputTagDlgTest, TheInsertedTagIsReadBackAsTheFieldItDefines) {
  using testing::FieldKind;
  struct Item {
    std::string shown;
    bool header;
  };
  struct Case {
    const char* what;
    bool date;
    QString prompt_keys;
    QString name_keys;
    std::vector<QString> lines;
    bool untick_multiple;
    std::string tag;
    FieldKind kind;
    std::string prompt_shown;  // for a pick list: without its options
    bool single;
    std::vector<Item> items;
  };
  // Each typed line ends in "\r\n" inside the tag, the last one too, with "}" after it. Without
  // multiple choice "@SINGLE" follows the prompt: "Colour @GROUP" becomes "Colour @GROUP @SINGLE",
  // and with an empty prompt it stands alone. Without a name the parentheses are left out.
  const Case cases[] = {
      {"free text",
       false,
       "Your name",
       "Name",
       {},
       false,
       "{@INPUT(Name) Your name}",
       FieldKind::kFreeForm,
       "Your name",
       false,
       {}},
      {"free text without name or prompt",
       false,
       "",
       "",
       {},
       false,
       "{@INPUT}",
       FieldKind::kFreeForm,
       "",
       false,
       {}},
      {"a pick list of several choices",
       false,
       "Colour",
       "C",
       {"Red", "Blue"},
       false,
       "{@INPUT(C) Colour\r\nRed\r\nBlue\r\n}",
       FieldKind::kPickList,
       "Colour",
       false,
       {{"Red", false}, {"Blue", false}}},
      {"one choice without a prompt",
       false,
       "",
       "C",
       {"Red", "Blue"},
       true,
       "{@INPUT(C) @SINGLE\r\nRed\r\nBlue\r\n}",
       FieldKind::kPickList,
       "",
       true,
       {{"Red", false}, {"Blue", false}}},
      {"one choice with neither name nor prompt",
       false,
       "",
       "",
       {"Red"},
       true,
       "{@INPUT @SINGLE\r\nRed\r\n}",
       FieldKind::kPickList,
       "",
       true,
       {{"Red", false}}},
      {"groups, their option typed by hand",
       false,
       "Colour @GROUP",
       "C",
       {"*Warm", "Red", "*Cold", "Blue"},
       true,
       "{@INPUT(C) Colour @GROUP @SINGLE\r\n*Warm\r\nRed\r\n*Cold\r\nBlue\r\n}",
       FieldKind::kPickList,
       "Colour",
       true,
       {{"*Warm", true}, {"Red", false}, {"*Cold", true}, {"Blue", false}}},
      {"an empty line inside the list",
       false,
       "p",
       "",
       {"a", "", "b"},
       false,
       "{@INPUT p\r\na\r\n\r\nb\r\n}",
       FieldKind::kPickList,
       "p",
       false,
       {{"a", false}, {"", false}, {"b", false}}},
      {"a line with a field of its own",
       false,
       "Greeting",
       "G",
       {"Dear {@INPUT(N) Name}"},
       false,
       "{@INPUT(G) Greeting\r\nDear {@INPUT(N) Name}\r\n}",
       FieldKind::kPickList,
       "Greeting",
       false,
       {{"Dear {@INPUT(N) Name}", false}}},
      {"a date",
       true,
       "When",
       "D",
       {},
       false,
       "{@INPUTDATE(D) When}",
       FieldKind::kDate,
       "When",
       false,
       {}},
  };
  for (const Case& c : cases) {
    TInputTagDlg dialog(font_);
    if (c.date) dialog.PrepareDateTagDlg();
    ShowActive(dialog);
    QTest::keyClicks(dialog.CommentEdit, c.prompt_keys);
    QTest::keyClick(dialog.CommentEdit, Qt::Key_Tab);
    Type(dialog.VarEdit, c.name_keys);
    if (!c.date) {
      dialog.PickListMemo->setFocus();
      TypeLines(dialog.PickListMemo, c.lines, true);
      // The box starts ticked, so a single Space unticks it.
      if (c.untick_multiple) QTest::keyClick(dialog.MultiSelectChk, Qt::Key_Space);
    }
    QTest::mouseClick(dialog.OKBtn, Qt::LeftButton);
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.what;
    const std::string tag = Joined(InputTagPieces(dialog.Answer(), c.date));
    EXPECT_EQ(tag, c.tag) << c.what;

    const bool named = !c.name_keys.isEmpty();
    // The angle brackets show whether anything of the tag is left over or too much was taken. A
    // named field is followed by a use of its variable: "<{@INPUT(Name) Your name}> {Name}" must
    // end as "<A> A".
    platform::MemoryEditControl edit("<" + tag + ">" +
                                     (named ? " {" + dialog.VarName() + "}" : ""));
    testing::ScriptedAsker asker;
    asker.script.push_back({"A"});
    TQMInputList list(asker);
    EXPECT_EQ(list.Execute(edit), ifDone) << c.what;
    // One question also means that the variable behind the tag took the answer already given, and
    // that the field nested in a pick list line was not asked on its own.
    ASSERT_EQ(asker.questions.size(), 1u) << c.what << ": one field";
    const testing::Question& asked = asker.questions[0];
    EXPECT_EQ(asked.kind, c.kind) << c.what;
    EXPECT_EQ(edit.Text(), named ? "<A> A" : "<A>") << c.what;
    if (c.kind != FieldKind::kPickList) {
      EXPECT_EQ(asked.prompt, c.prompt_shown) << c.what;
      continue;
    }
    // A pick list's prompt still carries its options, so it is split first: "Colour @GROUP
    // @SINGLE" gives the prompt "Colour" and single choice.
    const PickListOptions options = ParsePickListOptions(asked.prompt);
    EXPECT_EQ(options.prompt, c.prompt_shown) << c.what;
    EXPECT_EQ(options.single, c.single) << c.what;
    // The parsed options go in along with the tag's text. "*Warm" comes back as a header with its
    // star still shown, and the line break before "}" adds no empty item at the end.
    const std::vector<PickListItem> items = PickListItemsFromTag(asked.tag_text, options);
    // Must stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(items.size(), c.items.size()) << c.what;
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].shown, c.items[i].shown) << c.what;
      EXPECT_EQ(items[i].header, c.items[i].header) << c.what;
    }
  }
}

}  // namespace
}  // namespace app
