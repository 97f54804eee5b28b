// The entry editor and the entry commands with a 10,000-entry dictionary, in the program's own
// main window on a real X server (bench/run-app-bench.sh --editor gives it one): the editor shown
// and focused after Add and Modify, the entry added or changed and the grid refilled after OK, the
// dictionary saved, Search Again through every text, Print to File, and the spell check of a
// 32,000-character text to its first word and to its end. The windows are answered as a user
// would, as soon as they have the focus; each figure is the median and the worst of its runs,
// beside its aim.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/adapters/qt_text.h"
#include "app/adapters/qt_user_interface_hooks.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/entry_editor/dictionary_edit_dlg.h"
#include "app/dialogs/message_form.h"
#include "app/dialogs/spell_check_dlg.h"
#include "app/dialogs/xfind_dlg.h"
#include "app/main_form/dependent_windows.h"
#include "app/main_form/main_form.h"
#include "bench/app_program_folder.h"
#include "bench/timing_summary.h"
#include "platform/backend.h"
#include "platform/exceptions.h"
#include "platform/format_settings.h"
#include "platform/program_path.h"

namespace {

constexpr int kEntries = 10000;
constexpr int kRuns = 15;
constexpr int kSpellRuns = 5;
constexpr std::size_t kSpellTextLength = 32000;
constexpr int kUnknownWords = 16;

double Milliseconds(const QElapsedTimer& clock) {
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// The program's own windows, but Print to File's save dialog answers with the bench's file.
class BenchWindows : public app::DependentWindows {
 public:
  explicit BenchWindows(std::string print_file)
      : program_(app::MakeProgramDependentWindows()), print_file_(std::move(print_file)) {}

  std::optional<std::string> ChooseFile(app::TMainForm&, const app::FileDialogSpec&) override {
    return print_file_;
  }
  bool Launch(const std::string& file, const std::string& parameters) override {
    return program_->Launch(file, parameters);
  }
  bool HasPreferences() const override { return program_->HasPreferences(); }
  bool ExecutePreferences(app::TMainForm& form, int start_page) override {
    return program_->ExecutePreferences(form, start_page);
  }
  void ShowHelp(app::TMainForm& form, int context) override { program_->ShowHelp(form, context); }
  bool HasTextToTypeDialog() const override { return program_->HasTextToTypeDialog(); }
  bool ShowTextToTypeDialog(app::TMainForm& form) override {
    return program_->ShowTextToTypeDialog(form);
  }
  bool TypeIntoInputField(app::TMainForm& form, bool has_input_fields) override {
    return program_->TypeIntoInputField(form, has_input_fields);
  }
  void AddEntry(app::TMainForm& form) override { program_->AddEntry(form); }
  bool EditEntry(app::TMainForm& form, engine::TDictionaryItem& entry, std::uint16_t flags,
                 std::string_view mode) override {
    return program_->EditEntry(form, entry, flags, mode);
  }
  void ShowDictionaryInfo(app::TMainForm& form) override { program_->ShowDictionaryInfo(form); }
  void ShowStatistics(app::TMainForm& form) override { program_->ShowStatistics(form); }
  app::WindowPresence TextToTypeDialog() const override { return program_->TextToTypeDialog(); }
  app::WindowPresence InputFieldForm() const override { return program_->InputFieldForm(); }
  void InputFieldMemos(app::InputFieldWindows& windows) const override {
    program_->InputFieldMemos(windows);
  }
  void FocusInputFieldWindow(app::InputFieldWindow window) override {
    program_->FocusInputFieldWindow(window);
  }

 private:
  std::unique_ptr<app::DependentWindows> program_;
  std::string print_file_;
};

// The user's hands: every millisecond the modal window in front is offered to the handler,
// which answers true once it has acted on it.
class ModalHands {
 public:
  ModalHands() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  void Expect(std::function<bool(QWidget&)> handler) { handler_ = std::move(handler); }

 private:
  void Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || !handler_) return;
    std::function<bool(QWidget&)> handler = handler_;
    if (handler(*modal)) handler_ = {};
  }
  QTimer timer_;
  std::function<bool(QWidget&)> handler_;
};

// The window is on the screen, active, and one of its controls has the keyboard focus.
bool ShownAndFocused(QWidget& window) {
  QWidget* focus = QApplication::focusWidget();
  return window.isActiveWindow() && focus != nullptr && window.isAncestorOf(focus);
}

struct Figure {
  const char* what;
  double aim_ms;
  std::vector<double> values;
};

void PrintFigures(const std::vector<Figure>& figures) {
  std::printf("%-52s %10s %10s %8s %6s\n", "figure (10,000 entries)", "median ms", "worst ms",
              "aim ms", "runs");
  for (const Figure& figure : figures) {
    const app_bench::Summary summary = app_bench::Summarize(figure.values);
    std::printf("%-52s %10.1f %10.1f %8.0f %6zu%s\n", figure.what, summary.median, summary.worst,
                figure.aim_ms, summary.runs, summary.median > figure.aim_ms ? "  MISSED" : "");
  }
}

// One pass of the editor: shown and focused after the command, then OK after the change, to
// the command's end.
void EditorPass(ModalHands& hands, const std::function<void()>& command,
                const std::function<void(app::TDictionaryEditDlg&)>& change, Figure& shown,
                Figure& changed) {
  QElapsedTimer clock;
  QElapsedTimer after_ok;
  bool answered = false;
  hands.Expect([&](QWidget& window) {
    auto* editor = qobject_cast<app::TDictionaryEditDlg*>(&window);
    if (editor == nullptr || !ShownAndFocused(*editor)) return false;
    shown.values.push_back(Milliseconds(clock));
    change(*editor);
    answered = true;
    after_ok.start();
    editor->OKBtn->click();
    return true;
  });
  clock.start();
  command();
  if (!answered) throw platform::Exception("the entry editor did not come up");
  changed.values.push_back(Milliseconds(after_ok));
}

// Known words with unknown ones spread through them, to the length asked.
std::string SpellText() {
  static constexpr std::string_view kWords[] = {
      "the",    "quick", "brown",    "fox",    "jumps",   "over",    "lazy",  "dog",
      "please", "find",  "attached", "letter", "regards", "meeting", "today", "morning"};
  std::string text;
  const std::size_t every = kSpellTextLength / kUnknownWords;
  int unknown = 0;
  for (std::size_t i = 0; text.size() < kSpellTextLength - 16; ++i) {
    if (text.size() >= static_cast<std::size_t>(unknown) * every + every / 2 &&
        unknown < kUnknownWords) {
      text += "qzvx";
      text += static_cast<char>('a' + unknown);
      text += "wq ";
      ++unknown;
    }
    text += kWords[i % std::size(kWords)];
    text += i % 12 == 11 ? "\r\n" : " ";
  }
  return text;
}

void SpellPass(ModalHands& hands, QWidget& owner, Figure& first, Figure& whole) {
  QPlainTextEdit memo(&owner);
  memo.setPlainText(app::QStringFromAnsi(SpellText()));
  app::QtEditControl control(memo);
  QElapsedTimer clock;
  QString last_word;
  int flagged = 0;
  hands.Expect([&](QWidget& window) {
    if (auto* box = qobject_cast<app::MessageForm*>(&window)) {
      // The check's completion message: the whole text is through.
      whole.values.push_back(Milliseconds(clock));
      box->done(app::mrOk);
      return true;
    }
    auto* dialog = qobject_cast<app::TSpellCheckDlg*>(&window);
    if (dialog == nullptr || !ShownAndFocused(*dialog)) return false;
    const QString word = dialog->BadWordLbl->text();
    if (word.isEmpty() || word == last_word) return false;
    if (flagged++ == 0) first.values.push_back(Milliseconds(clock));
    last_word = word;
    dialog->IgnoreBtn->click();
    return false;
  });
  clock.start();
  app::SpellCheck(&control, true, &owner);
  hands.Expect({});
  if (flagged != kUnknownWords) {
    throw platform::Exception("the spell check flagged " + std::to_string(flagged) + " words");
  }
}

void Run(app::TMainForm& form, const std::string& print_file) {
  ModalHands hands;
  Figure add_shown{"Add: editor shown and focused", 100, {}};
  Figure added{"Add: OK to the entry in and the grid refilled", 20, {}};
  Figure modify_shown{"Modify: editor shown and focused", 100, {}};
  Figure modified{"Modify: OK to the entry changed, grid refilled", 20, {}};
  Figure saved{"Save of the dictionary", 50, {}};
  Figure found{"Search Again through every entry's text", 50, {}};
  Figure printed{"Print to File", 200, {}};
  Figure spell_first{"Spell check, 32,000 characters: first word shown", 1000, {}};
  Figure spell_whole{"Spell check, 32,000 characters: through the text", 3000, {}};

  for (int run = 0; run < kRuns; ++run) {
    char keyword[32];
    std::snprintf(keyword, sizeof keyword, "bench%03d", run);
    EditorPass(
        hands, [&form] { form.Add1Click(); },
        [&keyword](app::TDictionaryEditDlg& editor) {
          editor.KeywordEdit->setText(QString::fromLatin1(keyword));
          editor.TextMemo->setPlainText(QStringLiteral("A text added by the bench."));
        },
        add_shown, added);
    const int row = form.Grid->RowCount() / 2;
    form.Grid->SetRow(row);
    form.ShowEntryAtRow(row);
    EditorPass(
        hands, [&form] { form.Modify1Click(); },
        [](app::TDictionaryEditDlg& editor) {
          editor.TextMemo->appendPlainText(QStringLiteral(" Changed."));
        },
        modify_shown, modified);

    QElapsedTimer clock;
    clock.start();
    form.Save1Click(nullptr);
    saved.values.push_back(Milliseconds(clock));

    form.XFindDialog1->SetFindText("a text found in no entry");
    form.Grid->SetRow(1);
    form.ShowEntryAtRow(1);
    form.Memo1Control().SetSelection(0, 0);
    bool not_found = false;
    hands.Expect([&](QWidget& window) {
      auto* box = qobject_cast<app::MessageForm*>(&window);
      if (box == nullptr) return false;
      found.values.push_back(Milliseconds(clock));
      not_found = true;
      box->done(app::mrNo);
      return true;
    });
    clock.start();
    form.FindNext1Click(nullptr);
    if (!not_found) throw platform::Exception("Search Again ended without its message");

    clock.start();
    form.PrinttoFile1Click();
    printed.values.push_back(Milliseconds(clock));
  }
  for (int run = 0; run < kSpellRuns; ++run) SpellPass(hands, form, spell_first, spell_whole);
  std::remove(print_file.c_str());
  PrintFigures(
      {add_shown, added, modify_shown, modified, saved, found, printed, spell_first, spell_whole});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(
      app::kBaseCaption.data(), static_cast<qsizetype>(app::kBaseCaption.size())));
  QApplication::setQuitOnLastWindowClosed(false);
  platform::InstallChosenDesktop();
  platform::LoadFormatSettingsFromLocale();
  app::InstallQtUserInterfaceHooks();
  int status = 0;
  try {
    // The program's folder as given (the run script's build), else the one it was built with.
    const std::string program =
        argc > 1 ? std::string(argv[1]) : std::string(QM_PROGRAM_DIR) + "/QUILLMRK";
    const app_bench::ProgramFolder folder(program, kEntries);
    folder.WriteSettings(true);
    // The main window finds its settings and page beside "its" program file.
    platform::SetProgramFileName(folder.program());
    const std::string print_file = folder.work() + "/PRINTED.TXT";
    BenchWindows windows(print_file);
    app::TMainForm form(&windows);
    if (!form.Create()) throw platform::Exception("the main window was not created");
    form.show();
    QTimer::singleShot(200, &form, [&] {
      try {
        Run(form, print_file);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "entry_editor_bench: %s\n", error.what());
        status = 1;
      }
      form.Timer1.stop();
      QApplication::quit();
    });
    QApplication::exec();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "entry_editor_bench: %s\n", error.what());
    status = 1;
  }
  return status;
}
