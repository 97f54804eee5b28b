// The Text To Type dialog: the text of an entry with input fields, which it asks one after the
// other in the input-field form as soon as it opens, then shows completed for review. The user
// may still edit, undo, spell-check, print or restart it; Type It with no field left hands the
// text back to the main window, which types it. While the dialog is open, input tags not being
// asked stand as placeholders "{@INPUT FIELD #n}", so that editing cannot damage them.
#pragma once

#include <QFont>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/input_field_form/input_field_form.h"
#include "app/dialogs/msg_dlg.h"
#include "app/input_fields/hidden_tags.h"
#include "app/input_fields/input_list.h"
#include "platform/ini_file.h"
#include "platform/streams.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace app {

class QtEditControl;

// What the dialog and its input-field form need of the main window.
class TextToTypeHost {
 public:
  virtual ~TextToTypeHost() = default;
  // The main window's Text To Type, as the dialog starts from it.
  virtual std::string TextToType() const = 0;
  virtual void SetInputFieldMode(bool on) = 0;
  virtual void SetTypeItEnabled(bool enabled) = 0;
  virtual int HookState() = 0;
  virtual void SetHookState(int state) = 0;
  virtual QFont EditorFont() const = 0;
  virtual std::unique_ptr<platform::TIniFile> OpenIni() = 0;
  virtual bool Terminating() const = 0;
  // The main window's keyword box emptied and its Text To Type set to text.
  virtual void SetMainText(const std::string& text) = 0;
  // The main window types its Text To Type into the program that had the focus (an empty
  // one types nothing and only returns there).
  virtual void StartTyping() = 0;
  // The main window hides as its Hide button does.
  virtual void HideMainWindow() = 0;
  virtual void ShowHelp(int context) = 0;
  virtual void SpellCheck(QWidget& owner, QtEditControl& memo) = 0;
  // The platform's print dialog and printer: false when the user cancelled the dialog.
  virtual bool PrintLines(QWidget& owner, const std::vector<std::string>& lines) = 0;
  // An error that ended a command, shown as the program shows its errors.
  virtual void ReportError(const std::exception& error) = 0;
};

class TInputMemoDlg : public QWidget, public InputFieldFormHost {
  Q_OBJECT

 public:
  static constexpr int kMaxTextLength = 32000;

  explicit TInputMemoDlg(TextToTypeHost& host);
  ~TInputMemoDlg() override;

  // The dialog that is open, or nullptr.
  static TInputMemoDlg* Instance();

  // Takes the main window's text and starts the first run of the input fields; the dialog
  // shows when that run has finished.
  void Start();
  // True when the run did not complete (cancelled, or the program is ending).
  bool RunInputFields();
  // Type It: asks what is left; with nothing left, hands the text to the main window.
  void OKBtnClick();
  void PrintBtnClick();
  void CancelBtnClick();
  // With ask, the user confirms first.
  void RestartBtnClick(bool ask);
  void UndoBtnClick();
  void SpellCheckBtnClick();
  void UpdateButtons();

  // Type It of another entry while the dialog is open: text goes into the dialog's memo, or
  // the free-form memo of the input-field form while that is shown. False when no field
  // takes it.
  bool InsertText(const std::string& text, bool has_input_fields);
  // The input-field form of the run in progress, or nullptr.
  TInputFieldForm* InputFieldForm() const { return TInputFieldForm::Instance(); }

  // ---- InputFieldFormHost, for the input-field form of this dialog's runs
  void SetInputFieldMode(bool on) override { host_.SetInputFieldMode(on); }
  void SetTypeItEnabled(bool enabled) override { host_.SetTypeItEnabled(enabled); }
  void SetHookState(int state) override { host_.SetHookState(state); }
  QFont EditorFont() const override { return host_.EditorFont(); }
  HiddenTagList& HiddenTags() override { return HiddenTags_; }
  std::unique_ptr<platform::TIniFile> OpenIni() override { return host_.OpenIni(); }
  bool Terminating() const override { return host_.Terminating(); }

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* PrintBtn = nullptr;
  QPushButton* UndoBtn = nullptr;
  QPushButton* RestartBtn = nullptr;
  QToolButton* SpellCheckBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QLabel* FreeFormStatusPnl = nullptr;
  QTimer Timer1;
  TMessageDialog AbortMsg;
  TMessageDialog RestartMsg;
  TMessageDialog PasteMemoTagErrorMsg;

  bool StartTypingOnClose = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Leaves the dialog: the main window's text emptied, typing nothing, back to the program
  // that had the focus.
  void AbandonText();
  void CloseDialog();
  void PrintText();
  // Runs a command of the dialog; an error ends there and is shown.
  void Guarded(const std::function<void()>& command);
  QtEditControl& MemoControl() { return *memo_control_; }

  TextToTypeHost& host_;
  std::unique_ptr<QtEditControl> memo_control_;
  InputFieldForms forms_;
  TQMInputList InputList;
  HiddenTagList HiddenTags_;
  platform::TMemoryStream InitialText;
  bool closed_ = false;
  // The last run put answers into the text.
  bool answered_ = false;
};

}  // namespace app
