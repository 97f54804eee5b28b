// The tag menu: what each item inserts, that it expands as the item says, that one Undo takes
// the whole tag away and never an edit made before it, what the clipboard holds afterwards,
// and the variables offered for the input fields of a text.
#include "app/dialogs/entry_editor/tag_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/controls/qt_edit_control.h"
#include "app/dialogs/msg_dlg.h"
#include "app/dialogs/next_key_dlg.h"
#include "app/dialogs/shortcut_dlg.h"
#include "engine/tag_expansion.h"
#include "platform/clipboard.h"
#include "platform/format_date_time.h"
#include "platform/sim/sim_desktop.h"
#include "tests/app/dialogs/modal_box_script.h"

namespace app {
namespace {

using test_support::ModalBoxScript;

std::string Joined(const std::vector<std::string>& pieces) {
  std::string all;
  for (const std::string& piece : pieces) all += piece;
  return all;
}

std::string ClipboardText() {
  const std::optional<std::string> block = platform::TheClipboard().GetData(platform::CF_TEXT);
  return block ? block->substr(0, block->find('\0')) : "<none>";
}

std::string Expanded(const std::string& text) {
  platform::TMemoryStream stream;
  stream.Write(text.data(), static_cast<std::int32_t>(text.size()));
  stream.Write("", 1);
  engine::ExpandTags(stream);
  const std::string bytes(reinterpret_cast<const char*>(stream.Memory()),
                          static_cast<std::size_t>(stream.Length()));
  return bytes.substr(0, bytes.find('\0'));
}

class TagMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::sim::InstallSimDesktop();
    memo_ = new QPlainTextEdit(&owner_);
    control_ = std::make_unique<QtEditControl>(*memo_);
    menu_ = std::make_unique<TTagMenu>(
        *memo_, *control_, owner_, [this](QWidget&, bool date) -> std::optional<InputTagAnswer> {
          asked_date_ = date;
          return answer_;
        });
  }

  QWidget owner_;
  QPlainTextEdit* memo_ = nullptr;
  std::unique_ptr<QtEditControl> control_;
  std::unique_ptr<TTagMenu> menu_;
  std::optional<InputTagAnswer> answer_;
  bool asked_date_ = false;
};

TEST_F(TagMenuTest, InputTagPieces) {
  InputTagAnswer city{"CITY", "Enter the city", false, {"Paris", "Rome"}};
  EXPECT_EQ(Joined(InputTagPieces(city, false)),
            "{@INPUT(CITY) Enter the city @SINGLE\r\nParis\r\nRome\r\n}");
  city.multiple_selections = true;
  EXPECT_EQ(Joined(InputTagPieces(city, false)),
            "{@INPUT(CITY) Enter the city\r\nParis\r\nRome\r\n}");
  EXPECT_EQ(Joined(InputTagPieces(city, true)), "{@INPUTDATE(CITY) Enter the city}");
  EXPECT_EQ(Joined(InputTagPieces({}, false)), "{@INPUT}");
  EXPECT_EQ(Joined(InputTagPieces({"", "", true, {""}}, false)), "{@INPUT\r\n\r\n}");
}

TEST_F(TagMenuTest, VariablesOfTheText) {
  EXPECT_EQ(InputVariableNames("{@INPUT(CITY) Town} {@inputdate(when) Day} {@INPUT(CITY) Again}"),
            (std::vector<std::string>{"CITY", "when", "CITY"}));
  EXPECT_TRUE(InputVariableNames("{@INPUT Town} {@INPUT (CITY) x}").empty());
  EXPECT_EQ(InputVariableNames("{@INPUT( a b \r\n"), (std::vector<std::string>{"a b"}));

  memo_->setPlainText("{@INPUT(CITY) Town} {@inputdate(when) Day}");
  menu_->TagsPopupPopup();
  menu_->TagsPopupPopup();
  QStringList captions;
  for (QAction* item : menu_->InsertVariable1->actions()) {
    if (!item->isSeparator()) captions << item->text();
  }
  EXPECT_EQ(captions, (QStringList{"Define New Variable", "{CITY}", "{when}"}));
}

TEST_F(TagMenuTest, EachItemInsertsATagThatExpandsAsItSays) {
  const platform::FormatSettings& settings = platform::CurrentFormatSettings();
  const auto now = [&settings](const std::string& format) {
    return platform::FormatDateTime(format, platform::Now(), settings);
  };
  struct Case {
    QAction* item;
    std::string inserted;
    std::string expanded;
  };
  const Case cases[] = {
      {menu_->LongDate1, "{@LONGDATE}", now(settings.long_date_format)},
      {menu_->ShortDates1, "{@SHORTDATE}", now(settings.short_date_format)},
      {menu_->LongTime1, "{@LONGTIME}", now(settings.long_time_format)},
      {menu_->ShortTimes1, "{@SHORTTIME}", now(settings.short_time_format)},
      {menu_->DeleteLine1, "{@DELETELINE}", ""},
      {menu_->LeftBrace1, "{@LEFTBRACE}", "{"},
      {menu_->RightBrace1, "{@RIGHTBRACE}", "}"},
      {menu_->Tab1, "\t", "\t"},
  };
  for (const Case& c : cases) {
    memo_->clear();
    c.item->trigger();
    EXPECT_EQ(control_->Text(), c.inserted);
    EXPECT_EQ(ClipboardText(), c.inserted) << "the clipboard holds the last piece";
    EXPECT_EQ(Expanded(control_->Text()), c.expanded) << c.inserted;
  }
  EXPECT_TRUE(menu_->LongDate1->text().startsWith("&Long Date '"));
  EXPECT_TRUE(menu_->LongDate1->text().contains(QStringFromAnsi(now(settings.long_date_format))));
}

TEST_F(TagMenuTest, OneUndoTakesTheWholeTagAndNothingBeforeIt) {
  memo_->setPlainText("abc");
  memo_->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo_, "de");
  answer_ = InputTagAnswer{"CITY", "Town", false, {"Paris", "Rome"}};
  menu_->Input1->trigger();
  EXPECT_FALSE(asked_date_);
  EXPECT_EQ(control_->Text(), "abcde{@INPUT(CITY) Town @SINGLE\r\nParis\r\nRome\r\n}");
  EXPECT_EQ(ClipboardText(), "}");
  memo_->undo();
  EXPECT_EQ(control_->Text(), "abcde");
  memo_->undo();
  EXPECT_EQ(control_->Text(), "abcde") << "the typing before the tag is out of Undo's reach";

  answer_.reset();
  menu_->InputDateField1->trigger();
  EXPECT_TRUE(asked_date_);
  EXPECT_EQ(control_->Text(), "abcde") << "a cancelled field inserts nothing";
}

TEST_F(TagMenuTest, RemarksKeepTheirInnerBlanks) {
  struct Case {
    const char* typed;
    const char* inserted;
  };
  for (const Case& c : {Case{" x ", "{@REM  x}"}, Case{"", "{@REM}"}}) {
    memo_->clear();
    ModalBoxScript script({[&c](QDialog& box) {
      auto& input = static_cast<TInputDialogBox&>(box);
      EXPECT_EQ(input.windowTitle(), "Enter Remark");
      input.Edit1()->setText(c.typed);
      input.OKBtn()->click();
    }});
    menu_->Remark1->trigger();
    EXPECT_EQ(control_->Text(), c.inserted);
  }
}

TEST_F(TagMenuTest, KeystrokeTagsReadBackAsTheirKeys) {
  {
    ModalBoxScript script({
        [](QDialog& box) {
          QTest::keyPress(&box, Qt::Key_F5, Qt::ControlModifier);
          QTest::keyRelease(&box, Qt::Key_F5, Qt::ControlModifier);
        },
        [](QDialog& box) { static_cast<TShortcutDlg&>(box).OKBtn->click(); },
    });
    menu_->Keystroke1->trigger();
  }
  EXPECT_EQ(control_->Text(), "{@KEY Ctrl+F5}");
  EXPECT_EQ(Expanded(control_->Text()), engine::EncodeKeyCode(0x4074));

  memo_->setPlainText("kept");
  platform::TheClipboard().Empty();
  platform::TheClipboard().SetData(platform::CF_TEXT, std::string("mine\0", 5));
  {
    ModalBoxScript script({
        [](QDialog& box) { static_cast<TNextKeyDlg&>(box).CancelBtn()->click(); },
        [](QDialog& box) { static_cast<TShortcutDlg&>(box).OKBtn->click(); },
    });
    menu_->Keystroke1->trigger();
  }
  EXPECT_EQ(control_->Text(), "kept") << "no key, no tag";
  EXPECT_EQ(ClipboardText(), "mine");
}

TEST_F(TagMenuTest, TheItemsKeysWorkInTheTextBox) {
  owner_.show();
  memo_->setFocus();
  QTest::keyClick(memo_, Qt::Key_B, Qt::ControlModifier);
  QTest::keyClick(memo_, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(control_->Text(), "{@LEFTBRACE}{@DELETELINE}");
}

}  // namespace
}  // namespace app
