// The entry editor: filling and writing back an entry, the keyword and brace checks of OK,
// when OK can be pressed, Cancel's question, the field permissions and the shortcut.
#include "app/dialogs/entry_editor/dictionary_edit_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/adapters/qt_text.h"
#include "app/controls/panel.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/shortcut_dlg.h"
#include "platform/sim/sim_desktop.h"
#include "tests/app/dialogs/modal_box_script.h"

namespace app {
namespace {

using test_support::ModalBoxScript;

TDictionaryEditDlg& AsEditor(QDialog& box) { return static_cast<TDictionaryEditDlg&>(box); }

MessageForm& AsMessage(QDialog& box) { return static_cast<MessageForm&>(box); }

// A click that opens a box of its own runs after the script's step, which cannot wait for it.
void ClickLater(QPushButton* button) { QTimer::singleShot(0, button, &QPushButton::click); }

class EntryEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::sim::InstallSimDesktop();
    entry_.SetKeyword("hello");
    entry_.SetDescription("Greeting");
    entry_.SetShortCut(0x4048);
    const std::string text("Hello\r\nWorld", 12);
    entry_.Text().Write(text.data(), static_cast<std::int32_t>(text.size()));
    entry_.Text().Write("", 1);
  }

  std::string EntryText() {
    const std::string bytes(reinterpret_cast<const char*>(entry_.Text().Memory()),
                            static_cast<std::size_t>(entry_.Text().Length()));
    return bytes.substr(0, bytes.find('\0'));
  }

  engine::TDictionaryItem entry_;
  EntryEditorSettings settings_;
};

TEST_F(EntryEditorTest, UnclosedBraces) {
  struct Case {
    const char* text;
    std::optional<int> offset;
  };
  const Case cases[] = {
      {"{@INPUT(X) a", 0},         {"{{}", 0},         {"{a}{b", 3},
      {"a}b", std::nullopt},       {"", std::nullopt}, {"x\r\ny\r\n{", 6},
      {"{@KEY F5}", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UnclosedBraceOffset(c.text), c.offset) << c.text;
}

TEST_F(EntryEditorTest, FilledFromTheEntryAndWrittenBackOnOk) {
  ModalBoxScript script({[](QDialog& box) {
    TDictionaryEditDlg& editor = AsEditor(box);
    EXPECT_EQ(editor.windowTitle(), "Dictionary Text [Modify]");
    EXPECT_EQ(editor.KeywordEdit->text(), "hello");
    EXPECT_EQ(editor.DescEdit->text(), "Greeting");
    EXPECT_EQ(editor.ShortcutEdit->text(), "Ctrl+H");
    EXPECT_EQ(editor.TextMemoControl().Text(), "Hello\r\nWorld");
    EXPECT_FALSE(editor.OKBtn->isEnabled());
    editor.KeywordEdit->setText("  Grüße ");
    editor.DescEdit->setText("  a greeting ");
    editor.TextMemo->setPlainText(QString::fromUtf8("Grüße €"));
    editor.OKBtnClick();
    EXPECT_EQ(editor.KeywordEdit->text(), QString::fromUtf8("grüße"));
  }});
  ASSERT_TRUE(EditDictionaryEntry(entry_, kEditAllFields, "Modify", settings_));
  EXPECT_EQ(entry_.Keyword(),
            "gr\xfc\xdf"
            "e");
  EXPECT_EQ(entry_.Description(), "a greeting");
  EXPECT_EQ(EntryText(),
            "Gr\xfc\xdf"
            "e \x80");
  EXPECT_EQ(entry_.ShortCut(), 0x4048);
}

TEST_F(EntryEditorTest, OkRefusesAnEmptyKeywordAndAnUnclosedBrace) {
  std::vector<std::string> messages;
  ModalBoxScript script({
      [](QDialog& box) {
        TDictionaryEditDlg& editor = AsEditor(box);
        editor.KeywordEdit->setText("   ");
        ClickLater(editor.OKBtn);
      },
      [&messages](QDialog& box) {
        messages.push_back(AnsiFromQString(AsMessage(box).text()));
        box.done(mrOk);
      },
      [](QDialog& box) {
        TDictionaryEditDlg& editor = AsEditor(box);
        EXPECT_TRUE(editor.isVisible()) << "the dialog stays open";
        editor.KeywordEdit->setText("k");
        editor.TextMemo->setPlainText("ab\n{a}{b");
        ClickLater(editor.OKBtn);
      },
      [&messages](QDialog& box) {
        messages.push_back(AnsiFromQString(AsMessage(box).windowTitle()));
        box.done(mrOk);
      },
      [](QDialog& box) {
        TDictionaryEditDlg& editor = AsEditor(box);
        EXPECT_EQ(editor.TextMemoControl().SelStart(), 7);
        EXPECT_EQ(editor.TextMemoControl().SelLength(), 1);
        editor.TextMemo->setPlainText("ab");
        editor.OKBtn->click();
      },
  });
  EXPECT_TRUE(EditDictionaryEntry(entry_, kEditAllFields, "Add", settings_));
  EXPECT_EQ(messages, (std::vector<std::string>{"Please enter a keyword", "Unbalanced Brace"}));
  EXPECT_EQ(entry_.Keyword(), "k");
}

TEST_F(EntryEditorTest, OkEnabledByAChangeOrAtOnceForAFilledInEntry) {
  {
    TDictionaryEditDlg editor(settings_);
    editor.Prepare(entry_, kEditAllFields, "Add");
    EXPECT_FALSE(editor.OKBtn->isEnabled());
    editor.DescEdit->setText("x");
    EXPECT_TRUE(editor.OKBtn->isEnabled());
  }
  {
    TDictionaryEditDlg editor(settings_);
    editor.Prepare(entry_, kEditAllFields, "Add");
    ModalBoxScript script({[](QDialog& box) { static_cast<TShortcutDlg&>(box).OKBtn->click(); }});
    editor.ShortcutBtnClick();
    EXPECT_TRUE(editor.OKBtn->isEnabled()) << "a shortcut chosen";
  }
  TDictionaryEditDlg editor(settings_);
  editor.Prepare(entry_, kEditAllFields | kEditOkEnabled, "Add");
  EXPECT_TRUE(editor.OKBtn->isEnabled());
}

TEST_F(EntryEditorTest, CancelAsksOnlyAfterTheTextWasChanged) {
  {
    ModalBoxScript script({[](QDialog& box) {
      AsEditor(box).KeywordEdit->setText("other");
      AsEditor(box).CancelBtn->click();
    }});
    EXPECT_FALSE(EditDictionaryEntry(entry_, kEditAllFields, "Modify", settings_));
  }
  EXPECT_EQ(entry_.Keyword(), "hello");
  std::string question;
  ModalBoxScript script({
      [](QDialog& box) {
        QTest::keyClicks(AsEditor(box).TextMemo, "x");
        QTimer::singleShot(0, &box, [&box] { QTest::keyClick(&box, Qt::Key_Escape); });
      },
      [&question](QDialog& box) {
        question = AnsiFromQString(AsMessage(box).text());
        AsMessage(box).ButtonWithResult(mrNo)->click();
      },
      [](QDialog& box) { ClickLater(AsEditor(box).CancelBtn); },
      [](QDialog& box) { AsMessage(box).ButtonWithResult(mrYes)->click(); },
  });
  EXPECT_FALSE(EditDictionaryEntry(entry_, kEditAllFields, "Modify", settings_));
  EXPECT_EQ(question, "Abandon changes.\r\nAre you sure?");
  EXPECT_EQ(EntryText(), "Hello\r\nWorld");
}

TEST_F(EntryEditorTest, FieldPermissions) {
  TDictionaryEditDlg editor(settings_);
  editor.Prepare(entry_, kEditShortcut | kEditDescription, "View");
  EXPECT_TRUE(editor.KeywordEdit->isReadOnly());
  EXPECT_FALSE(editor.DescEdit->isReadOnly());
  EXPECT_TRUE(editor.ShortcutBtn->isEnabled());
  EXPECT_TRUE(editor.TextMemo->isReadOnly());
  EXPECT_TRUE(editor.ButtonPnl->isHidden());
  editor.KeywordEdit->setText("changed");
  editor.DescEdit->setText("new");
  editor.WriteBack(entry_);
  EXPECT_EQ(entry_.Keyword(), "hello") << "a read-only field is not written back";
  EXPECT_EQ(entry_.Description(), "new");
}

TEST_F(EntryEditorTest, WordWrapAndTheTextLimit) {
  TDictionaryEditDlg editor(settings_);
  editor.Prepare(entry_, kEditAllFields, "Add");
  EXPECT_EQ(editor.TextMemo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  editor.WordWrapChk->click();
  EXPECT_EQ(editor.TextMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(editor.TextMemo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  editor.TextMemo->setPlainText(QString(31999, u'a'));
  editor.TextMemo->moveCursor(QTextCursor::End);
  QTest::keyClicks(editor.TextMemo, "bcd");
  EXPECT_EQ(editor.TextMemoControl().TextLength(), 32000);
  EXPECT_EQ(editor.TextMemoControl().Text().back(), 'b');
}

}  // namespace
}  // namespace app
