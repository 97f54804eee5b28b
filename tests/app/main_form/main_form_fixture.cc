#include "main_form_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <filesystem>
#include <ostream>

#include "app/adapters/qt_text.h"
#include "app/dialogs/dicinfo_dlg.h"
#include "app/dialogs/message_form.h"
#include "app/dialogs/stat_dlg.h"
#include "engine/dictionary_list.h"
#include "link_call_log.h"
#include "platform/desktop.h"
#include "platform/program_path.h"
#include "platform/streams.h"

namespace main_form_test {
namespace {

constexpr int kMaxTimerTicks = 1000;

void Link(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::create_symlink(from, to, error);
  if (error) ADD_FAILURE() << "cannot link " << to << ": " << error.message();
}

}  // namespace

void PrintTo(const ShownBox& box, std::ostream* out) {
  *out << "{\"" << box.title << "\", \"" << box.text << "\"}";
}

std::string KeyEscape(engine::KeyCode code) {
  std::string escape(1, '\x01');
  escape += static_cast<char>((code >> 8) + 1);
  escape += static_cast<char>((code & 0xFF) + 1);
  return escape;
}

// ---- FixtureWindows

std::optional<std::string> FixtureWindows::ChooseFile(app::TMainForm& /*form*/,
                                                      const app::FileDialogSpec& spec) {
  return choose_file ? choose_file(spec) : std::nullopt;
}

bool FixtureWindows::Launch(const std::string& file, const std::string& parameters) {
  return launch && launch(file, parameters);
}

bool FixtureWindows::ExecutePreferences(app::TMainForm& form, int start_page) {
  return execute_preferences && execute_preferences(form, start_page);
}

void FixtureWindows::ShowHelp(app::TMainForm& /*form*/, int context) {
  help_contexts.push_back(context);
}

void FixtureWindows::ShowDictionaryInfo(app::TMainForm& form) { app::ShowDictionaryInfo(form); }

void FixtureWindows::ShowStatistics(app::TMainForm& form) { app::ShowStatistics(form, &form); }

bool FixtureWindows::ShowTextToTypeDialog(app::TMainForm& form) {
  return show_text_to_type_dialog(form);
}

bool FixtureWindows::TypeIntoInputField(app::TMainForm& form, bool has_input_fields) {
  return type_into_input_field && type_into_input_field(form, has_input_fields);
}

void FixtureWindows::AddEntry(app::TMainForm& form) {
  if (add_entry) {
    add_entry(form);
    return;
  }
  form.AddEntryKeyword.clear();
  form.AddEntryText.Clear();
}

bool FixtureWindows::EditEntry(app::TMainForm& /*form*/, engine::TDictionaryItem& entry,
                               std::uint16_t flags, std::string_view mode) {
  return edit_entry ? edit_entry(entry, flags, mode) : false;
}

void FixtureWindows::InputFieldMemos(app::InputFieldWindows& windows) const {
  windows.text_to_type_memo = input_field_memos.text_to_type_memo;
  windows.input_field_form_exists = input_field_memos.input_field_form_exists;
  windows.visible_free_form_memo = input_field_memos.visible_free_form_memo;
}

void FixtureWindows::FocusInputFieldWindow(app::InputFieldWindow window) {
  QWidget* shown = window == app::InputFieldWindow::kInputFieldForm ? input_field_form_window
                                                                    : text_to_type_dialog_window;
  if (shown == nullptr) return;
  shown->raise();
  shown->activateWindow();
}

// ---- MessageFormAnswers

MessageFormAnswers::MessageFormAnswers() {
  timer_.setInterval(0);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  timer_.start();
}

void MessageFormAnswers::Tick() {
  auto* box = qobject_cast<app::MessageForm*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) return;
  shown_.push_back({app::AnsiFromQString(box->windowTitle()), app::AnsiFromQString(box->text())});
  app::TModalResult answer = app::mrOk;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  box->done(answer);
}

// ---- MainFormTest

void MainFormTest::SetUp() {
  desktop_ = &platform::sim::InstallSimDesktop();
  saved_program_ = platform::ProgramFileName();
  platform::SetProgramFileName(File("QUILLMRK"));
  for (const char* library : {"QM16DLL.so", "QM32DLL.so"}) {
    Link(std::string(QM_MAIN_FORM_HOOK_LIBRARY_DIR) + "/" + library, File(library));
  }
  Link(std::string(QM_TEST_LINK_PROGRAM_DIR) + "/QM5LINK.so", File("QM5LINK.so"));
  test_link::TheLinkLog().Reset();

  application_window_ = std::make_unique<platform::OwnWindow>(application_procedure_);
  target_ = desktop_->CreateWindow();
  desktop_->SetForegroundWindow(target_);

  platform::UserInterfaceHooks hooks;
  hooks.message_box = [this](std::string_view text, std::string_view caption, platform::UINT) {
    standard_boxes_.push_back({std::string(caption), std::string(text)});
    return 1;
  };
  platform::SetUserInterfaceHooks(std::move(hooks));

  windows_.choose_file = [this](const app::FileDialogSpec& spec) -> std::optional<std::string> {
    file_dialogs_.push_back(spec);
    if (file_answers_.empty()) return std::nullopt;
    std::optional<std::string> answer = file_answers_.front();
    file_answers_.pop_front();
    return answer;
  };
  windows_.launch = [this](const std::string& file, const std::string& parameters) {
    launched_.emplace_back(file, parameters);
    return launch_succeeds_;
  };
  answers_ = std::make_unique<MessageFormAnswers>();
}

void MainFormTest::TearDown() {
  StopForm();
  answers_.reset();
  platform::SetUserInterfaceHooks({});
  platform::SetProgramFileName(saved_program_);
}

void MainFormTest::WriteIni(const std::string& lines) const {
  folder_.Write("QUILLMRK.INI", lines);
}

bool MainFormTest::Exists(const std::string& name) const {
  return std::filesystem::exists(File(name));
}

std::string MainFormTest::WriteDictionary(const std::string& name,
                                          const std::vector<TestEntry>& entries,
                                          const std::string& link_library) const {
  engine::TDictionaryList dictionary;
  for (const TestEntry& entry : entries) {
    auto item = std::make_unique<engine::TDictionaryItem>();
    item->SetKeyword(entry.keyword);
    item->SetDescription(entry.description);
    item->SetShortCut(entry.shortcut);
    platform::TMemoryStream text(entry.text + std::string(1, '\0'));
    item->TextFromStream(text);
    dictionary.AddItem(std::move(item));
  }
  // The header's link-library name.
  auto& header = const_cast<engine::DictionaryHeader&>(dictionary.Header());
  header.SetLinkLibrary(link_library);
  const std::string path = name.find('/') == std::string::npos ? File(name) : name;
  platform::TFileStream file(path, platform::TFileStream::Mode::kCreate);
  dictionary.SaveToStream(file);
  return path;
}

std::vector<std::string> MainFormTest::KeywordsOf(const std::string& path) const {
  engine::TDictionaryList dictionary;
  platform::TFileStream file(path, platform::TFileStream::Mode::kOpenRead);
  dictionary.LoadFromStream(file);
  std::vector<std::string> keywords;
  for (int i = 0; i < dictionary.Count(); ++i) keywords.push_back(dictionary.Items(i).Keyword());
  return keywords;
}

bool MainFormTest::CreateOnly() {
  form_ = std::make_unique<app::TMainForm>(&windows_);
  // The main window is owned by the application's window, as the hook library expects.
  platform::sim::SimWindowOptions own;
  own.owner = application_window_->handle();
  desktop_->DescribeOwnWindow(form_->Handle(), own);
  return form_->Create();
}

app::TMainForm& MainFormTest::Start() {
  EXPECT_TRUE(CreateOnly());
  form_->show();
  // The program comes up over the target, then the user goes back to the target.
  desktop_->SetForegroundWindow(target_);
  RunDesktop();
  return *form_;
}

app::TMainForm& MainFormTest::StartPutAway(const std::vector<TestEntry>& entries,
                                           const std::string& ini) {
  WriteIni(ini);
  QueueFileAnswer(WriteDictionary("WORK.QMD", entries));
  app::TMainForm& form = Start();
  form.ApplicationDeactivate();
  form.HideBtnClick();
  desktop_->SetForegroundWindow(target_);
  RunDesktop();
  return form;
}

bool MainFormTest::CloseForm() {
  form_->close();
  return !form_->isVisible();
}

void MainFormTest::StopForm() {
  if (!form_) return;
  form_->Timer1.stop();
  form_.reset();
}

void MainFormTest::PressKey(std::uint8_t vk) {
  desktop_->UserPress(vk);
  RunDesktop();
}

void MainFormTest::RunDesktop() { ASSERT_TRUE(desktop_->RunUntilIdle()); }

bool MainFormTest::TypingTick() {
  if (!form_->Timer1.isActive()) return false;
  form_->Timer1Timer();
  // Between two ticks the program's loop delivers what was posted to its windows (QM32DLL's
  // start of playback) and the desktop plays what is queued.
  RunDesktop();
  return true;
}

int MainFormTest::RunTypingTimer() {
  int ticks = 0;
  while (ticks < kMaxTimerTicks && TypingTick()) ++ticks;
  RunDesktop();
  EXPECT_FALSE(form_->Timer1.isActive()) << "the typing timer never stopped";
  return ticks;
}

void MainFormTest::TypeKeyword(const std::string& text) {
  form_->KeywordEdit->setText(app::QStringFromAnsi(text));
}

}  // namespace main_form_test
