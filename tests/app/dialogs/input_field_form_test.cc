// The input-field form: each page's answer as the form writes it, the buttons that may end a
// question, the answers offered again, Cancel's question, Help, the settings it keeps and the
// keys a link library sends its free-form memo.
#include "app/dialogs/input_field_form/input_field_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/adapters/qt_text.h"
#include "app/controls/date_edit.h"
#include "app/controls/date_keys.h"
#include "app/controls/pick_list.h"
#include "app/controls/qt_edit_control.h"
#include "app/controls/widget_window.h"
#include "app/dialogs/help_viewer.h"
#include "app/input_fields/input_answer.h"
#include "app/link/link_messages.h"
#include "engine/main_window_messages.h"
#include "modal_box_script.h"
#include "platform/format_date_time.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "tests/app/link/fake_link_context.h"
#include "tests/temporary_folder.h"

namespace app {
namespace {

using namespace std::string_literals;

class FakeHost : public InputFieldFormHost {
 public:
  explicit FakeHost(std::string ini_path) : ini_path_(std::move(ini_path)) {}
  void SetInputFieldMode(bool on) override { input_field_mode = on; }
  void SetTypeItEnabled(bool enabled) override { type_it_enabled = enabled; }
  void SetHookState(int state) override { hook_state = state; }
  QFont EditorFont() const override { return QApplication::font(); }
  HiddenTagList& HiddenTags() override { return hidden_tags; }
  std::unique_ptr<platform::TIniFile> OpenIni() override {
    return std::make_unique<platform::TIniFile>(ini_path_);
  }
  bool Terminating() const override { return terminating; }

  bool input_field_mode = false;
  bool type_it_enabled = true;
  int hook_state = 0;
  bool terminating = false;
  HiddenTagList hidden_tags;

 private:
  std::string ini_path_;
};

class InputFieldFormTest : public ::testing::Test {
 protected:
  InputFieldFormTest() : host_(folder_.File("QUILLMRK.INI")) {
    // A question that nothing ends would wait for ever: end it as the program's end would.
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(10000);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] {
      ADD_FAILURE() << "the question was never answered";
      host_.terminating = true;
    });
    watchdog_.start();
  }

  TInputFieldForm& Form() {
    if (!form_) form_ = std::make_unique<TInputFieldForm>(host_);
    return *form_;
  }
  // Runs the steps once the question waits.
  static void WhileAsked(std::function<void()> steps) {
    QTimer::singleShot(0, [steps] {
      steps();
      QApplication::processEvents();
    });
  }
  static std::string Text(const QLabel* label) { return AnsiFromQString(label->text()); }

  testing_support::TemporaryFolder folder_;
  FakeHost host_;
  std::unique_ptr<TInputFieldForm> form_;
  QTimer watchdog_;
};

TEST_F(InputFieldFormTest, AFreeFormAnswerIsTheMemosTextAndNeverEmpty) {
  TInputFieldForm& form = Form();
  platform::TMemoryStream answer;
  bool next_was_enabled = true;
  WhileAsked([&] {
    next_was_enabled = form.NextBtn->isEnabled();
    QTest::keyClick(form.Memo1, Qt::Key_Return);  // Next is off: nothing happens
    QTest::keyClicks(form.Memo1, "Dear");
    QTest::keyClick(form.Memo1, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form.Memo1, "Jo");
    QApplication::processEvents();
    QTest::keyClick(form.Memo1, Qt::Key_Return);
  });
  EXPECT_EQ(form.AskFreeFormField("Quillmark Input Field #1", "  Your name ", answer, 1), ifNext);
  EXPECT_FALSE(next_was_enabled);
  EXPECT_EQ(answer.Bytes(), "Dear\r\nJo\0"s);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillmark Input Field #1"));
  EXPECT_EQ(Text(form.TitleLbl), "Your name");
  EXPECT_FALSE(form.BackBtn->isEnabled()) << "the first field has nothing to go back to";
  EXPECT_TRUE(host_.input_field_mode);
  EXPECT_EQ(TInputFieldForm::Instance(), &form);
}

// Alt and a button's letter ends the question at once, as a click on the button does.
TEST_F(InputFieldFormTest, AButtonsAltKeyTakesEffectAtOnce) {
  const struct {
    Qt::Key key;
    int field_number;
    std::uint8_t code;
  } cases[] = {
      {Qt::Key_N, 1, ifNext},
      {Qt::Key_B, 2, ifBack},
      {Qt::Key_R, 2, ifRestart},
      {Qt::Key_V, 1, ifPreview},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
    TInputFieldForm& form = Form();
    platform::TMemoryStream answer("Jo\0"s);
    std::uint8_t code_after_key = 0;
    WhileAsked([&] {
      // The letters work in the active window, as the user's keys reach it.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
      QTest::keyClick(form.Memo1, c.key, Qt::AltModifier);
      code_after_key = form.ResultCode();  // no event has been handled since the key
    });
    EXPECT_EQ(form.AskFreeFormField("c", "p", answer, c.field_number), c.code);
    EXPECT_EQ(code_after_key, c.code);
  }
}

TEST_F(InputFieldFormTest, InputTagsOfAPreviousAnswerShowAsPlaceholdersAndComeBack) {
  TInputFieldForm& form = Form();
  platform::TMemoryStream answer("a {@INPUT x} b\0"s);
  std::string shown;
  std::size_t hidden = 0;
  WhileAsked([&] {
    shown = AnsiFromQString(form.Memo1->toPlainText());
    hidden = host_.hidden_tags.size();
    form.BackBtn->click();
  });
  EXPECT_EQ(form.AskFreeFormField("c", "p", answer, 2), ifBack);
  EXPECT_EQ(shown, "a {@INPUT FIELD #3} b");
  EXPECT_EQ(hidden, 1u);
  EXPECT_EQ(answer.Bytes(), "a {@INPUT x} b\0"s);
  EXPECT_TRUE(host_.hidden_tags.empty());
}

TEST_F(InputFieldFormTest, ASingleChoiceListWithHeadersAndRemarks) {
  TInputFieldForm& form = Form();
  platform::TMemoryStream answer;
  const std::string tag =
      "{@INPUT(T) Title @SINGLE @GROUP\r\n*People\r\nMr.\r\nDr. {@REM Doctor}\r\n}";
  std::vector<bool> next_enabled;
  std::string status;
  std::vector<std::string> shown;
  WhileAsked([&] {
    for (int i = 0; i < form.PickList1->count(); ++i) {
      shown.push_back(AnsiFromQString(form.PickList1->item(i)->text()));
    }
    next_enabled.push_back(form.NextBtn->isEnabled());  // the first item that is no header
    QTest::keyClick(form.SearchEdit, Qt::Key_Space);    // Space on the current item
    next_enabled.push_back(form.NextBtn->isEnabled());
    QTest::keyClick(form.SearchEdit, Qt::Key_Down);
    next_enabled.push_back(form.NextBtn->isEnabled());
    status = AnsiFromQString(form.PickListStatusPnl->text());
    form.NextBtn->click();
  });
  EXPECT_EQ(form.AskPickListField("c", "Title @SINGLE @GROUP", tag, answer, 1), ifNext);
  EXPECT_EQ(Text(form.TitleLbl), "Title");
  EXPECT_EQ(shown, (std::vector<std::string>{"*People", "Mr.", "Doctor"}));
  EXPECT_EQ(next_enabled, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(status, "");
  EXPECT_EQ(answer.Bytes(), "Dr. \0\x02\x00"s);
  EXPECT_FALSE(form.PickListSelectAllBtn->isEnabled());
  EXPECT_EQ(host_.hook_state, 3);
  EXPECT_TRUE(host_.type_it_enabled) << "given back when the question ends";

  // Asked again, the answer's position is the current item.
  int current = -1;
  WhileAsked([&] {
    current = form.PickList1->ItemIndex();
    form.NextBtn->click();
  });
  form.AskPickListField("c", "Title @SINGLE @GROUP", tag, answer, 1);
  EXPECT_EQ(current, 2);
}

TEST_F(InputFieldFormTest, SelectAllInAGroupedListTypesTheHeadersButKeepsNoPositionOfThem) {
  TInputFieldForm& form = Form();
  platform::TMemoryStream answer;
  const std::string tag = "{@INPUT Fruit @GROUP @AUTONUMBER\r\n*Sweet\r\nPear\r\nFig\r\n}";
  std::vector<std::string> statuses;
  bool type_it_held = false;
  bool next_after_clear = true;
  WhileAsked([&] {
    type_it_held = !host_.type_it_enabled;
    statuses.push_back(AnsiFromQString(form.PickListStatusPnl->text()));
    QTest::keyClicks(form.SearchEdit, "3");  // the numbers are typed first
    QTest::keyClick(form.SearchEdit, Qt::Key_Space);
    statuses.push_back(AnsiFromQString(form.PickListStatusPnl->text()));
    form.PickListClearBtn->click();
    next_after_clear = form.NextBtn->isEnabled();
    form.PickListSelectAllBtn->click();
    statuses.push_back(AnsiFromQString(form.PickListStatusPnl->text()));
    form.NextBtn->click();
  });
  EXPECT_EQ(form.AskPickListField("c", "Fruit @GROUP @AUTONUMBER", tag, answer, 2), ifNext);
  EXPECT_TRUE(type_it_held);
  EXPECT_FALSE(next_after_clear);
  EXPECT_EQ(statuses, (std::vector<std::string>{"0 items selected  ", "1 item selected  ",
                                                "3 items selected  "}));
  EXPECT_EQ(answer.Bytes(), "*Sweet, Pear, Fig\0\x01\x00\x02\x00"s);
  EXPECT_EQ(AnsiFromQString(form.PickList1->item(2)->text()), "3. Fig");
}

TEST_F(InputFieldFormTest, ADateAnswerKeepsItsStyleAndDate) {
  TInputFieldForm& form = Form();
  const platform::TDateTime date = *platform::EncodeDate(2024, 2, 29);
  platform::TMemoryStream answer;
  WriteDateAnswer(answer, "whatever", true, date);
  bool long_on = false;
  std::string edit_text;
  bool next_while_invalid = true;
  WhileAsked([&] {
    long_on = form.LongDateOpt->isChecked();
    edit_text = AnsiFromQString(form.DateEdit->text());
    form.DateEdit->selectAll();
    QTest::keyClicks(form.DateEdit, "02302024");
    next_while_invalid = form.NextBtn->isEnabled();
    QTest::keyClick(form.DateEdit, Qt::Key_Escape);  // the last valid date comes back
    form.NextBtn->click();
  });
  EXPECT_EQ(form.AskDateField("c", "When", answer, 3), ifNext);
  EXPECT_TRUE(long_on);
  EXPECT_EQ(edit_text, "02/29/2024");
  EXPECT_FALSE(next_while_invalid);
  const std::string long_text =
      platform::FormatDateTime(platform::CurrentFormatSettings().long_date_format, date);
  EXPECT_EQ(answer.Bytes().substr(0, long_text.size() + 2), long_text + "\0L"s);
  ASSERT_TRUE(ReadDateAnswer(answer).has_value());
  EXPECT_EQ(ReadDateAnswer(answer)->date, date);
  EXPECT_EQ(AnsiFromQString(form.ShortDateOpt->text()), "&2. 2/29/2024")
      << "the short style keeps its four-digit year";
}

TEST_F(InputFieldFormTest, CtrlTabTypesATabAndALongItemCanBeReadInItsHint) {
  TInputFieldForm& form = Form();
  platform::TMemoryStream answer;
  WhileAsked([&] {
    QTest::keyClicks(form.Memo1, "a");
    QTest::keyClick(form.Memo1, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClicks(form.Memo1, "b");
    form.NextBtn->click();
  });
  form.AskFreeFormField("c", "p", answer, 1);
  EXPECT_EQ(answer.Bytes(), "a\tb\0"s);

  const std::string long_item(120, 'x');
  QString hint;
  WhileAsked([&] {
    QWidget* viewport = form.PickList1->viewport();
    const QRect second = form.PickList1->visualItemRect(form.PickList1->item(1));
    QTest::mouseMove(viewport, second.center());
    hint = form.PickList1->toolTip();
    form.NextBtn->click();
  });
  form.AskPickListField("c", "p @SINGLE", "{@INPUT p @SINGLE\r\nshort\r\n" + long_item + "\r\n}",
                        answer, 1);
  EXPECT_EQ(AnsiFromQString(hint), long_item);
}

TEST_F(InputFieldFormTest, CancelEndsTheQuestionOnlyWhenConfirmed) {
  TInputFieldForm& form = Form();
  platform::TMemoryStream answer;
  int asked = 0;
  test_support::ModalBoxScript script({
      [&](QDialog& box) {
        ++asked;
        box.done(mrNo);
      },
      [&](QDialog& box) {
        ++asked;
        box.done(mrYes);
      },
  });
  WhileAsked([&] {
    QTest::keyClicks(form.Memo1, "x");
    form.CancelBtn->click();
    EXPECT_EQ(form.ResultCode(), 0) << "No leaves the field open";
    form.CancelBtn->click();
  });
  EXPECT_EQ(form.AskFreeFormField("c", "p", answer, 1), ifCancel);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(answer.Bytes(), "x\0"s) << "the answer is written whatever ends the question";
}

TEST_F(InputFieldFormTest, AQuestionEndsWithZeroWhenTheProgramTerminates) {
  TInputFieldForm& form = Form();
  platform::TMemoryStream answer;
  WhileAsked([&] {
    QTest::keyClicks(form.Memo1, "half");
    host_.terminating = true;
  });
  EXPECT_EQ(form.AskFreeFormField("c", "p", answer, 1), ifTerminating);
  EXPECT_EQ(answer.Bytes(), "half\0"s);
}

// Help shows the help topic of the page being asked, and the question goes on waiting.
TEST_F(InputFieldFormTest, HelpShowsThePagesTopicAndTheQuestionGoesOnWaiting) {
  using Ask = std::function<std::uint8_t(TInputFieldForm&, platform::TMemoryStream&)>;
  const struct {
    const char* page;
    int context;
    Ask ask;
  } cases[] = {
      {"free form", 39,
       [](TInputFieldForm& form, platform::TMemoryStream& answer) {
         return form.AskFreeFormField("c", "p", answer, 1);
       }},
      {"pick list", 34,
       [](TInputFieldForm& form, platform::TMemoryStream& answer) {
         return form.AskPickListField("c", "p @SINGLE", "{@INPUT p @SINGLE\r\nRome\r\n}", answer,
                                      1);
       }},
      {"date", 35,
       [](TInputFieldForm& form, platform::TMemoryStream& answer) {
         return form.AskDateField("c", "p", answer, 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    TInputFieldForm& form = Form();
    platform::TMemoryStream answer("x\0"s);
    int context = 0;
    QString help_title;
    bool help_shown = false;
    std::uint8_t code_after_help = 0xFF;
    WhileAsked([&] {
      // The help window of the case before is put away, so that this Help has to show it.
      if (auto* text = form.findChild<QPlainTextEdit*>(QStringLiteral("HelpText"))) {
        text->window()->hide();
      }
      context = form.HelpContext();
      form.HelpBtn->click();
      QApplication::processEvents();
      code_after_help = form.ResultCode();
      if (auto* text = form.findChild<QPlainTextEdit*>(QStringLiteral("HelpText"))) {
        help_shown = text->window()->isVisible();
        help_title = text->window()->windowTitle();
      }
      form.NextBtn->click();
    });
    EXPECT_EQ(c.ask(form, answer), ifNext);
    EXPECT_EQ(context, c.context);
    EXPECT_TRUE(help_shown) << "Help shows the help window over the form";
    EXPECT_EQ(AnsiFromQString(help_title), HelpTopicOf(c.context).title);
    EXPECT_EQ(code_after_help, 0) << "Help does not end the question";
  }
}

// A link library replaces a keyword typed in the free-form field: it erases the keyword with
// backspace characters sent to the memo's window, Type It pastes the text at the caret, and
// once the transfer is done the key that ended the word is posted to the memo (UM_POSTKEY, a
// key-down and a key-up). That key lands as the user's key would: Enter ends the question.
TEST_F(InputFieldFormTest, TheKeyThatEndedAReplacedWordLandsInTheFieldAsTyped) {
  const struct {
    const char* key;
    platform::WPARAM vk;
    std::string answer;
  } cases[] = {
      {"Space", platform::VK_SPACE, "Dear by the way Jo\0"s},
      {"Tab", platform::VK_TAB, "Dear by the way\tJo\0"s},
      {"period", 0xBE, "Dear by the way.Jo\0"s},
      {"Enter", platform::VK_RETURN, "Dear by the way\0"s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TInputFieldForm& form = Form();
    platform::TMemoryStream answer;
    WhileAsked([&] {
      link_test::FakeLinkContext main_window;
      const WidgetWindow field(MemoPasteHandler(*form.Memo1));
      QTest::keyClicks(form.Memo1, "Dear btw");
      for (int i = 0; i < 3; ++i) {
        platform::SendMessage(field.handle(), platform::WM_CHAR, platform::VK_BACK, 0);
      }
      QtEditControl(*form.Memo1).ReplaceSelection("by the way");
      app::HandleLinkLibraryMessage(main_window, engine::UM_POSTKEY, c.vk,
                                    static_cast<platform::LPARAM>(field.handle()));
      platform::DispatchPostedMessages();
      if (form.ResultCode() == 0) {
        QTest::keyClicks(form.Memo1, "Jo");
        form.NextBtn->click();
      }
    });
    EXPECT_EQ(form.AskFreeFormField("c", "p", answer, 1), ifNext);
    EXPECT_EQ(answer.Bytes(), c.answer);
  }
}

TEST_F(InputFieldFormTest, TheColumnsAreKeptInTheSettings) {
  folder_.Write("QUILLMRK.INI", "[InputFieldFrm]\nColumns=3\n");
  {
    TInputFieldForm& form = Form();
    EXPECT_EQ(form.ColumnsEdit->value(), 3);
    EXPECT_EQ(form.PickList1->Columns(), 3);
    form.ColumnsEdit->setValue(4);
    form_.reset();
  }
  EXPECT_EQ(
      platform::TIniFile(folder_.File("QUILLMRK.INI")).ReadInteger("InputFieldFrm", "Columns", 0),
      4);
  folder_.Write("QUILLMRK.INI", "[InputFieldFrm]\nColumns=11\n");
  EXPECT_EQ(Form().ColumnsEdit->value(), 1) << "a value beyond 1 to 10 is not used";
}

}  // namespace
}  // namespace app
