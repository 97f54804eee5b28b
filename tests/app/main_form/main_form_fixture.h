// The fixture of the main window's tests: a fresh simulated desktop with a target program's
// window that has the focus, a program folder of the test's own holding the real hook
// libraries and the test link library QM5LINK, the INI and list files there, and a main
// window started as the program starts it. File dialogs are answered by a script, the
// message components and the standard message boxes are recorded and answered.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/file_dialog.h"
#include "app/dialogs/modal_result.h"
#include "app/main_form/dependent_windows.h"
#include "app/main_form/main_form.h"
#include "platform/messages.h"
#include "platform/sim/sim_desktop.h"
#include "tests/temporary_folder.h"

namespace main_form_test {

struct TestEntry {
  std::string keyword;
  std::string description;
  std::string text;  // without its zero byte
  engine::KeyCode shortcut = 0;
};

// A message that was shown: a message component's box or a standard message box.
struct ShownBox {
  std::string title;
  std::string text;
  bool operator==(const ShownBox&) const = default;
};
void PrintTo(const ShownBox& box, std::ostream* out);

// Answers the modal message forms that open while it lives, in order, with the queued
// results (OK when none is left), and records what they showed.
class MessageFormAnswers {
 public:
  MessageFormAnswers();
  void Queue(app::TModalResult result) { answers_.push_back(result); }
  const std::vector<ShownBox>& shown() const { return shown_; }
  void Clear() { shown_.clear(); }

 private:
  void Tick();
  QTimer timer_;
  std::deque<app::TModalResult> answers_;
  std::vector<ShownBox> shown_;
};

// The windows that depend on the main window, as each test sets them: a member left empty
// answers as the program does while that window is not built.
class FixtureWindows : public app::DependentWindows {
 public:
  app::FileChooser choose_file;
  std::function<bool(const std::string& file, const std::string& parameters)> launch;
  std::function<bool(app::TMainForm& form, int start_page)> execute_preferences;
  std::function<bool(app::TMainForm& form)> show_text_to_type_dialog;
  std::function<bool(app::TMainForm& form, bool has_input_fields)> type_into_input_field;
  std::function<void(app::TMainForm& form)> add_entry;
  // The entry editor: changes the entry as the user would and answers OK; none answers Cancel.
  std::function<bool(engine::TDictionaryItem& entry, std::uint16_t flags, std::string_view mode)>
      edit_entry;
  app::WindowPresence text_to_type_dialog;
  app::WindowPresence input_field_form;
  app::InputFieldWindows input_field_memos;
  // Stand-ins for the input-field windows, not owned: the one given the focus comes to the
  // front and is activated.
  QWidget* text_to_type_dialog_window = nullptr;
  QWidget* input_field_form_window = nullptr;
  std::vector<int> help_contexts;

  std::optional<std::string> ChooseFile(app::TMainForm& form,
                                        const app::FileDialogSpec& spec) override;
  bool Launch(const std::string& file, const std::string& parameters) override;
  bool HasPreferences() const override { return static_cast<bool>(execute_preferences); }
  bool ExecutePreferences(app::TMainForm& form, int start_page) override;
  void ShowHelp(app::TMainForm& form, int context) override;
  bool HasTextToTypeDialog() const override { return static_cast<bool>(show_text_to_type_dialog); }
  bool ShowTextToTypeDialog(app::TMainForm& form) override;
  bool TypeIntoInputField(app::TMainForm& form, bool has_input_fields) override;
  void AddEntry(app::TMainForm& form) override;
  bool EditEntry(app::TMainForm& form, engine::TDictionaryItem& entry, std::uint16_t flags,
                 std::string_view mode) override;
  // The program's own dialogs.
  void ShowDictionaryInfo(app::TMainForm& form) override;
  void ShowStatistics(app::TMainForm& form) override;
  app::WindowPresence TextToTypeDialog() const override { return text_to_type_dialog; }
  app::WindowPresence InputFieldForm() const override { return input_field_form; }
  void InputFieldMemos(app::InputFieldWindows& windows) const override;
  void FocusInputFieldWindow(app::InputFieldWindow window) override;
};

// A window that only takes messages (the application's window owning the main window).
class SilentWindow : public platform::WindowProcedure {
 public:
  platform::LRESULT HandleMessage(platform::UINT, platform::WPARAM, platform::LPARAM) override {
    return 0;
  }
};

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string ProgramFolder() const { return folder_.path() + "/"; }
  std::string File(const std::string& name) const { return folder_.File(name); }
  void WriteIni(const std::string& lines) const;
  std::string ReadIni() const { return folder_.Read("QUILLMRK.INI"); }
  bool Exists(const std::string& name) const;
  // A version 7 dictionary file in the program folder; answers its path.
  std::string WriteDictionary(const std::string& name, const std::vector<TestEntry>& entries,
                              const std::string& link_library = "") const;
  // The keywords of a dictionary file, in order.
  std::vector<std::string> KeywordsOf(const std::string& path) const;

  // The main window as the program block makes it: created, then shown.
  app::TMainForm& Start();
  // Started with a dictionary of these entries, then put away with the user back in the
  // target program, as after the last expansion.
  app::TMainForm& StartPutAway(const std::vector<TestEntry>& entries, const std::string& ini = "");
  // Created only (the settings error case); answers Create's result.
  bool CreateOnly();
  // Closes the window as the user does, answering the questions with what was queued.
  bool CloseForm();
  void StopForm();

  // The user's hands on the simulated desktop, and the messages the program takes afterwards.
  void PressKey(std::uint8_t vk);
  void PressHotKey() { PressKey(platform::VK_F10); }
  void RunDesktop();
  // One tick of the typing timer as the program's loop runs it: the tick, then the messages
  // posted meanwhile; false when the timer had stopped.
  bool TypingTick();
  // Runs the typing timer tick by tick until it stops; answers the ticks run.
  int RunTypingTimer();
  // Puts a text into the keyword box as if typed.
  void TypeKeyword(const std::string& text);
  int HookState() { return form_->Hook().HookGetFSMState(); }
  std::string TargetText() { return desktop_->window(target_).text(); }

  // The file dialogs' answers, in order; nothing queued answers Cancel.
  void QueueFileAnswer(std::optional<std::string> path) {
    file_answers_.push_back(std::move(path));
  }

  platform::sim::SimDesktop* desktop_ = nullptr;
  testing_support::TemporaryFolder folder_;
  SilentWindow application_procedure_;
  std::unique_ptr<platform::OwnWindow> application_window_;
  platform::HWND target_ = platform::kNoWindow;
  FixtureWindows windows_;
  std::unique_ptr<app::TMainForm> form_;
  std::unique_ptr<MessageFormAnswers> answers_;
  std::vector<app::FileDialogSpec> file_dialogs_;
  std::deque<std::optional<std::string>> file_answers_;
  std::vector<ShownBox> standard_boxes_;
  std::vector<std::pair<std::string, std::string>> launched_;
  bool launch_succeeds_ = true;
  std::string saved_program_;
};

// A key escape as the tag expansion writes it.
std::string KeyEscape(engine::KeyCode code);

}  // namespace main_form_test
