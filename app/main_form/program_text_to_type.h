// The program's Text To Type dialog as the main window reaches it: opening it for a text with
// input fields, Type It into its fields while it is open, and how it and its input-field form
// are at the moment.
#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <memory>

#include "app/dialogs/input_memo/input_memo_dlg.h"
#include "app/link/link_messages.h"
#include "app/main_form/dependent_windows.h"
#include "app/main_form/main_window_queries.h"

namespace app {

class TMainForm;
class WidgetWindow;

class ProgramTextToType final : public TextToTypeHost {
 public:
  explicit ProgramTextToType(TMainForm& form);
  ~ProgramTextToType() override;
  ProgramTextToType(const ProgramTextToType&) = delete;
  ProgramTextToType& operator=(const ProgramTextToType&) = delete;

  // Opens the dialog on the main window's text; true when it is open afterwards.
  bool Show();
  // The main window's text into the field being filled in; false when none takes it.
  bool TypeIntoInputField(bool has_input_fields);
  WindowPresence DialogPresence() const;
  WindowPresence FormPresence() const;
  void InputFieldMemos(InputFieldWindows& windows) const;
  void Focus(InputFieldWindow window);

  // ---- TextToTypeHost
  std::string TextToType() const override;
  void SetInputFieldMode(bool on) override;
  void SetTypeItEnabled(bool enabled) override;
  int HookState() override;
  void SetHookState(int state) override;
  QFont EditorFont() const override;
  std::unique_ptr<platform::TIniFile> OpenIni() override;
  bool Terminating() const override { return terminating_; }
  void SetMainText(const std::string& text) override;
  void StartTyping() override;
  void HideMainWindow() override;
  void ShowHelp(int context) override;
  void SpellCheck(QWidget& owner, QtEditControl& memo) override;
  bool PrintLines(QWidget& owner, const std::vector<std::string>& lines) override;
  void ReportError(const std::exception& error) override;

 private:
  TMainForm& form_;
  QPointer<TInputMemoDlg> dialog_;
  // The memos' window handles, as link libraries post keys to them.
  std::unique_ptr<WidgetWindow> dialog_memo_window_;
  QPointer<QPlainTextEdit> dialog_memo_;
  std::unique_ptr<WidgetWindow> free_form_memo_window_;
  QPointer<QPlainTextEdit> free_form_memo_;
  bool terminating_ = false;
};

}  // namespace app
