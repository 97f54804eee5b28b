// The Text To Type dialog: a text's fields asked one after the other in the input-field form,
// the completed text shown for review and handed to the main window by a second Type It;
// Cancel, the program's end while a question waits, Type It of another entry while the dialog
// is open, and the preview. The user's keys go to the focused widgets as real key events.
#include "app/dialogs/input_memo/input_memo_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

#include "app/adapters/qt_text.h"
#include "app/controls/date_edit.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/input_memo/preview_dlg.h"
#include "app/dialogs/message_form.h"
#include "tests/temporary_folder.h"

namespace app {
namespace {

class FakeMainWindow : public TextToTypeHost {
 public:
  explicit FakeMainWindow(std::string ini_path) : ini_path_(std::move(ini_path)) {}
  std::string TextToType() const override { return main_text; }
  void SetInputFieldMode(bool on) override { input_field_mode = on; }
  void SetTypeItEnabled(bool enabled) override { type_it_enabled = enabled; }
  int HookState() override { return hook_state; }
  void SetHookState(int state) override { hook_state = state; }
  QFont EditorFont() const override { return QApplication::font(); }
  std::unique_ptr<platform::TIniFile> OpenIni() override {
    return std::make_unique<platform::TIniFile>(ini_path_);
  }
  bool Terminating() const override { return terminating; }
  void SetMainText(const std::string& text) override { main_text = text; }
  void StartTyping() override {
    typed.push_back("now:" + main_text);
    if (on_start_typing) on_start_typing();
  }
  void HideMainWindow() override {}
  void ShowHelp(int context) override { help.push_back(context); }
  void SpellCheck(QWidget&, QtEditControl&) override {}
  bool PrintLines(QWidget&, const std::vector<std::string>&) override { return false; }
  void ReportError(const std::exception& error) override { ADD_FAILURE() << error.what(); }

  std::string main_text;
  bool input_field_mode = false;
  bool type_it_enabled = true;
  int hook_state = 1;
  bool terminating = false;
  // What the main window was asked to type: "now:" or "now:" and its text then.
  std::vector<std::string> typed;
  std::vector<int> help;
  std::function<void()> on_start_typing;

 private:
  std::string ini_path_;
};

// The user: each step waits until its moment has come (the form asks a given field, the
// dialog shows the text, a message box is up), then acts, one per turn of the event loop.
class User {
 public:
  using Ready = std::function<bool()>;
  using Act = std::function<void()>;

  User() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  void Then(Ready ready, Act act) { steps_.push_back({std::move(ready), std::move(act)}); }
  bool Done() const { return steps_.empty() && !pending_; }

 private:
  // The act runs from the event loop, not from the timer, so that a box it opens runs its
  // own loop while the timer goes on ticking for the steps after it.
  void Tick() {
    if (steps_.empty() || pending_) return;
    Step step = steps_.front();
    if (!step.ready()) return;
    steps_.pop_front();
    pending_ = true;
    QMetaObject::invokeMethod(
        &timer_,
        [this, act = step.act] {
          pending_ = false;
          act();
        },
        Qt::QueuedConnection);
  }
  struct Step {
    Ready ready;
    Act act;
  };
  std::deque<Step> steps_;
  bool pending_ = false;
  QTimer timer_;
};

bool Asks(int field) {
  TInputFieldForm* form = TInputFieldForm::Instance();
  return form != nullptr && form->isVisible() && form->FieldNumber() == field &&
         form->ResultCode() == 0;
}
TInputFieldForm& Form() { return *TInputFieldForm::Instance(); }
MessageForm* Box() {
  auto* box = qobject_cast<MessageForm*>(QApplication::activeModalWidget());
  return box != nullptr && box->isVisible() ? box : nullptr;
}
std::string MemoText(const QPlainTextEdit* memo) { return AnsiFromQString(memo->toPlainText()); }

class InputMemoDlgTest : public ::testing::Test {
 protected:
  InputMemoDlgTest() : main_(folder_.File("QUILLMRK.INI")) {}
  ~InputMemoDlgTest() override { delete TInputMemoDlg::Instance(); }

  // Opens the dialog on the main window's text and lets the user act until the steps are
  // done and the dialog shows, or has closed.
  TInputMemoDlg* Open(const std::string& text) {
    main_.main_text = text;
    auto* dialog = new TInputMemoDlg(main_);
    dialog->Start();
    Settle();
    return TInputMemoDlg::Instance();
  }
  // Lets the posted commands run until the user is done and no question waits.
  void Settle() {
    QElapsedTimer waited;
    waited.start();
    while (!(user_.Done() && TInputFieldForm::Instance() == nullptr)) {
      if (waited.elapsed() > 10000) {
        ADD_FAILURE() << "the user's steps never came to an end";
        main_.terminating = true;
        break;
      }
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Each character as its key would type it, letters beyond ASCII included.
  static void Type(QWidget* widget, const char* utf8) {
    for (const QChar character : QString::fromUtf8(utf8)) {
      if (character.unicode() < 0x80) {
        QTest::keyClick(widget, static_cast<char>(character.unicode()));
      } else {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
      }
    }
  }
  static void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(widget, key, mods);
  }

  testing_support::TemporaryFolder folder_;
  FakeMainWindow main_;
  User user_;
};

constexpr const char* kLetter = "Dear {@INPUT Name}, from {@INPUT Town}.";

TEST_F(InputMemoDlgTest, FieldsAreAskedThenTheTextIsReviewedAndASecondTypeItTypesIt) {
  std::string second_field_start;
  user_.Then([] { return Asks(1); },
             [] {
               Type(Form().Memo1, "Jo");
               Press(Form().Memo1, Qt::Key_Return);
             });
  user_.Then([] { return Asks(2); },
             [] {
               Type(Form().Memo1, "Rome");
               Form().BackBtn->click();
             });
  // Back offers the first answer again; it is changed.
  user_.Then([] { return Asks(1); },
             [] {
               EXPECT_EQ(MemoText(Form().Memo1), "Jo");
               Press(Form().Memo1, Qt::Key_A, Qt::ControlModifier);
               Type(Form().Memo1, "Ann");
               Press(Form().Memo1, Qt::Key_Return);
             });
  user_.Then([] { return Asks(2); },
             [&second_field_start] {
               second_field_start = MemoText(Form().Memo1);
               Press(Form().Memo1, Qt::Key_A, Qt::ControlModifier);
               Type(Form().Memo1, "Caf\xc3\xa9");
               Press(Form().Memo1, Qt::Key_Return);
             });
  TInputMemoDlg* dialog = Open(kLetter);
  ASSERT_NE(dialog, nullptr) << "the completed text is shown for review";
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(second_field_start, "Rome") << "the answer given before Back is offered again";
  EXPECT_EQ(MemoText(dialog->Memo1), "Dear Ann, from Caf\xe9.");
  EXPECT_TRUE(main_.typed.empty()) << "nothing is typed before the review";
  EXPECT_TRUE(main_.input_field_mode);

  // The user edits the reviewed text; Enter is Type It.
  dialog->Memo1->moveCursor(QTextCursor::End);
  Type(dialog->Memo1, "!");
  Press(dialog->Memo1, Qt::Key_Return);
  Settle();
  EXPECT_EQ(TInputMemoDlg::Instance(), nullptr) << "the dialog closes";
  EXPECT_EQ(main_.typed, std::vector<std::string>{"now:Dear Ann, from Caf\xe9.!"});
  EXPECT_FALSE(main_.input_field_mode);
}

// Counts the times a window is hidden.
class HideCounter : public QObject {
 public:
  explicit HideCounter(QWidget& window) { window.installEventFilter(this); }
  int hides = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hides;
    return false;
  }
};

// The typing starts while the dialog still holds the activation: hidden and shown again on
// the way, it would have given it up, and the text would start wherever the focus fell.
TEST_F(InputMemoDlgTest, TypeItOnTheReviewKeepsTheDialogUpUntilTheTypingStarts) {
  user_.Then([] { return Asks(1); },
             [] {
               Type(Form().Memo1, "Jo");
               Press(Form().Memo1, Qt::Key_Return);
             });
  user_.Then([] { return Asks(2); },
             [] {
               Type(Form().Memo1, "Rome");
               Press(Form().Memo1, Qt::Key_Return);
             });
  TInputMemoDlg* dialog = Open(kLetter);
  ASSERT_NE(dialog, nullptr);
  const HideCounter counter(*dialog);
  int hides_before_typing = -1;
  bool shown_when_typing = false;
  main_.on_start_typing = [&] {
    hides_before_typing = counter.hides;
    shown_when_typing = dialog->isVisible();
  };
  Press(dialog->Memo1, Qt::Key_Return);
  Settle();
  EXPECT_EQ(main_.typed, std::vector<std::string>{"now:Dear Jo, from Rome."});
  EXPECT_EQ(hides_before_typing, 0) << "the dialog was hidden before the typing started";
  EXPECT_TRUE(shown_when_typing);
}

TEST_F(InputMemoDlgTest, CancelInTheFormTypesNothingAndEmptiesTheMainText) {
  user_.Then([] { return Asks(1); },
             [] {
               Type(Form().Memo1, "Jo");
               Form().CancelBtn->click();
             });
  user_.Then([] { return Box() != nullptr; }, [] { Box()->done(mrYes); });
  EXPECT_EQ(Open(kLetter), nullptr);
  EXPECT_EQ(main_.typed, std::vector<std::string>{"now:"})
      << "the empty text leads back to the program that had the focus";
  EXPECT_FALSE(main_.input_field_mode);
}

TEST_F(InputMemoDlgTest, TheProgramsEndWhileAFieldWaitsNeverTypesTheHalfFilledText) {
  user_.Then([] { return Asks(1); },
             [] {
               Type(Form().Memo1, "Jo");
               Press(Form().Memo1, Qt::Key_Return);
             });
  user_.Then([] { return Asks(2); },
             [this] {
               Type(Form().Memo1, "Ro");
               main_.terminating = true;
             });
  EXPECT_EQ(Open(kLetter), nullptr);
  EXPECT_TRUE(main_.typed.empty()) << main_.typed.front();
  EXPECT_EQ(main_.main_text, kLetter) << "the main window's text is left alone";
}

TEST_F(InputMemoDlgTest, ATextWhoseOnlyInputTagIsUnterminatedIsTypedAtOnce) {
  EXPECT_EQ(Open("a {@INPUT x b"), nullptr);
  EXPECT_EQ(main_.typed, std::vector<std::string>{"now:a {@INPUT x b"});
}

TEST_F(InputMemoDlgTest, TypeItOfAnotherEntryKeepsTheTagsBehindTheirPlaceholders) {
  user_.Then([] { return Asks(1); },
             [] {
               Type(Form().Memo1, "Jo");
               Press(Form().Memo1, Qt::Key_Return);
             });
  TInputMemoDlg* dialog = Open("Hi {@INPUT Name}.");
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(MemoText(dialog->Memo1), "Hi Jo.");

  QtEditControl memo(*dialog->Memo1);
  memo.SetSelection(0, 0);
  EXPECT_TRUE(dialog->InsertText("{@INPUT Town} ", true));
  memo.SetSelection(memo.TextLength(), 0);
  EXPECT_TRUE(dialog->InsertText(" {@INPUT Day}{@INPUT Time}", true));
  EXPECT_EQ(MemoText(dialog->Memo1), "{@INPUT FIELD #1} Hi Jo. {@INPUT FIELD #2}{@INPUT FIELD #3}");

  // The caret inside "{@IN" of a placeholder: the warning, and nothing changes.
  const std::string before = MemoText(dialog->Memo1);
  memo.SetSelection(4, 0);
  std::string warning;
  user_.Then([] { return Box() != nullptr; },
             [&warning] {
               warning = AnsiFromQString(Box()->text());
               Box()->done(mrOk);
             });
  EXPECT_TRUE(dialog->InsertText("{@INPUT Lost}", true));
  Settle();
  EXPECT_NE(warning.find("Do not  insert text inside"), std::string::npos) << warning;
  EXPECT_EQ(MemoText(dialog->Memo1), before);

  // A text without input tags goes in at the caret as it stands.
  memo.SetSelection(memo.TextLength(), 0);
  EXPECT_TRUE(dialog->InsertText("{@KEY TAB}", false));

  // Type It asks the three inserted fields in text order.
  for (const char* answer : {"Rome", "Mon", "9"}) {
    const int field = answer[0] == 'R' ? 1 : answer[0] == 'M' ? 2 : 3;
    user_.Then([field] { return Asks(field); },
               [answer] {
                 Type(Form().Memo1, answer);
                 Press(Form().Memo1, Qt::Key_Return);
               });
  }
  dialog->OKBtn->click();
  Settle();
  ASSERT_EQ(TInputMemoDlg::Instance(), dialog);
  EXPECT_EQ(MemoText(dialog->Memo1), "Rome Hi Jo. Mon9{@KEY TAB}");
}

// Type It of another entry while a free-form field waits goes into the form's memo at its
// caret, an input tag behind a placeholder numbered after the field being asked; while a date
// is asked no field takes it.
TEST_F(InputMemoDlgTest, TypeItWhileAFreeFormFieldWaitsGoesIntoTheFormsMemo) {
  bool plain_taken = false;
  bool tag_taken = false;
  bool taken_on_date_page = true;
  std::string field_text;
  std::string date_field_text;
  user_.Then([] { return Asks(1); },
             [&] {
               Type(Form().Memo1, "Jo ");
               plain_taken = TInputMemoDlg::Instance()->InsertText("Smith", false);
               tag_taken = TInputMemoDlg::Instance()->InsertText(" of {@INPUT Town}", true);
               field_text = MemoText(Form().Memo1);
               Press(Form().Memo1, Qt::Key_Return);
             });
  user_.Then([] { return Asks(2); },
             [] {
               Type(Form().Memo1, "Rome");
               Press(Form().Memo1, Qt::Key_Return);
             });
  user_.Then([] { return Asks(3); },
             [&] {
               date_field_text = AnsiFromQString(Form().DateEdit->text());
               taken_on_date_page = TInputMemoDlg::Instance()->InsertText("x", false);
               Form().NextBtn->click();
             });
  TInputMemoDlg* dialog = Open("Hi {@INPUT Name}, {@INPUTDATE When}.");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(plain_taken);
  EXPECT_TRUE(tag_taken);
  EXPECT_EQ(field_text, "Jo Smith of {@INPUT FIELD #2}");
  EXPECT_FALSE(taken_on_date_page);
  EXPECT_EQ(date_field_text.find('x'), std::string::npos);
  const std::string text = MemoText(dialog->Memo1);
  EXPECT_EQ(text.rfind("Hi Jo Smith of Rome, ", 0), 0u) << text;
  EXPECT_EQ(text.back(), '.') << text;
  EXPECT_EQ(text.find("{@"), std::string::npos) << "every field was asked: " << text;
}

TEST_F(InputMemoDlgTest, ThePreviewShowsTheAnswerAndTheFieldsNotAskedAsPlaceholders) {
  std::string preview;
  int hook_state_in_preview = 0;
  user_.Then([] { return Asks(1); },
             [] {
               Type(Form().Memo1, "Jo");
               Form().PreviewBtn->click();
             });
  user_.Then([] { return qobject_cast<TPreviewDlg*>(QApplication::activeModalWidget()); },
             [this, &preview, &hook_state_in_preview] {
               auto* dialog = qobject_cast<TPreviewDlg*>(QApplication::activeModalWidget());
               preview = MemoText(dialog->Memo1);
               hook_state_in_preview = main_.hook_state;
               Press(dialog->Memo1, Qt::Key_Return);
             });
  user_.Then([] { return Asks(1); }, [] { Press(Form().Memo1, Qt::Key_Return); });
  user_.Then([] { return Asks(2); },
             [] {
               Type(Form().Memo1, "Rome");
               Press(Form().Memo1, Qt::Key_Return);
             });
  user_.Then([] { return Asks(3); },
             [] {
               Type(Form().Memo1, "Mon");
               Press(Form().Memo1, Qt::Key_Return);
             });
  TInputMemoDlg* dialog = Open("{@INPUT a}, {@INPUT b}, {@INPUT c}");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(preview, "Jo, {@INPUT FIELD #2}, {@INPUT FIELD #3}");
  EXPECT_EQ(hook_state_in_preview, 3) << "the hot key is quiet while the preview is up";
  EXPECT_EQ(MemoText(dialog->Memo1), "Jo, Rome, Mon");
}

TEST_F(InputMemoDlgTest, RestartBringsBackTheInitialTextAndOffersTheAnswersGivenBefore) {
  user_.Then([] { return Asks(1); },
             [] {
               Type(Form().Memo1, "Jo");
               Press(Form().Memo1, Qt::Key_Return);
             });
  TInputMemoDlg* dialog = Open("Hi {@INPUT Name}.");
  ASSERT_NE(dialog, nullptr);
  Type(dialog->Memo1, "xyz");
  std::string offered;
  user_.Then([] { return Box() != nullptr; }, [] { Box()->done(mrYes); });
  user_.Then([] { return Asks(1); },
             [&offered] {
               offered = MemoText(Form().Memo1);
               Press(Form().Memo1, Qt::Key_Return);
             });
  dialog->RestartBtn->click();
  Settle();
  ASSERT_EQ(TInputMemoDlg::Instance(), dialog);
  EXPECT_EQ(offered, "Jo");
  EXPECT_EQ(MemoText(dialog->Memo1), "Hi Jo.");
}

}  // namespace
}  // namespace app
