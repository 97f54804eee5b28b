#include "app/main_form/program_text_to_type.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>

#include "app/adapters/qt_text.h"
#include "app/controls/qt_edit_control.h"
#include "app/controls/widget_window.h"
#include "app/dialogs/spell_check_dlg.h"
#include "app/main_form/main_form.h"
#include "engine/utilities.h"
#include "platform/exceptions.h"

namespace app {
namespace {

WindowPresence PresenceOf(const QWidget* window) {
  WindowPresence presence;
  if (window == nullptr) return presence;
  presence.open = true;
  presence.visible = window->isVisible();
  presence.active = window->isActiveWindow();
  return presence;
}

// The window handle of a memo, made when the memo is first asked for and again for another.
platform::HWND MemoWindow(QPlainTextEdit* memo, std::unique_ptr<WidgetWindow>& window,
                          QPointer<QPlainTextEdit>& made_for) {
  if (memo == nullptr) return platform::kNoWindow;
  if (!window || made_for != memo) {
    window = std::make_unique<WidgetWindow>(MemoPasteHandler(*memo));
    made_for = memo;
  }
  return window->handle();
}

}  // namespace

ProgramTextToType::ProgramTextToType(TMainForm& form) : form_(form) {
  // Closing the main window ends the program: a question that waits then ends, and its text
  // is never typed.
  QObject::connect(&form_, &TMainForm::FormClosed, &form_, [this] { terminating_ = true; });
}

ProgramTextToType::~ProgramTextToType() { delete dialog_.data(); }

bool ProgramTextToType::Show() {
  if (dialog_ == nullptr || TInputMemoDlg::Instance() == nullptr) {
    dialog_ = new TInputMemoDlg(*this);
  }
  dialog_->Start();
  return TInputMemoDlg::Instance() != nullptr;
}

bool ProgramTextToType::TypeIntoInputField(bool has_input_fields) {
  TInputMemoDlg* dialog = TInputMemoDlg::Instance();
  if (dialog == nullptr) return false;
  return dialog->InsertText(form_.Memo1Control().Text(), has_input_fields);
}

WindowPresence ProgramTextToType::DialogPresence() const {
  return PresenceOf(TInputMemoDlg::Instance());
}

WindowPresence ProgramTextToType::FormPresence() const {
  return PresenceOf(TInputFieldForm::Instance());
}

void ProgramTextToType::Focus(InputFieldWindow window) {
  QWidget* shown = nullptr;
  if (window == InputFieldWindow::kInputFieldForm) {
    shown = TInputFieldForm::Instance();
  } else {
    shown = TInputMemoDlg::Instance();
  }
  if (shown == nullptr) return;
  // Activated, the window gives the focus back to the control that had it.
  shown->raise();
  shown->activateWindow();
}

void ProgramTextToType::InputFieldMemos(InputFieldWindows& windows) const {
  auto& self = const_cast<ProgramTextToType&>(*this);
  TInputMemoDlg* dialog = TInputMemoDlg::Instance();
  windows.text_to_type_memo = MemoWindow(dialog != nullptr ? dialog->Memo1 : nullptr,
                                         self.dialog_memo_window_, self.dialog_memo_);
  TInputFieldForm* form = TInputFieldForm::Instance();
  windows.input_field_form_exists = form != nullptr;
  const bool free_form_shown = form != nullptr && form->isVisible() &&
                               form->Notebook1->currentIndex() == TInputFieldForm::kPageFreeForm;
  windows.visible_free_form_memo = MemoWindow(free_form_shown ? form->Memo1 : nullptr,
                                              self.free_form_memo_window_, self.free_form_memo_);
}

std::string ProgramTextToType::TextToType() const { return form_.Memo1Control().Text(); }

void ProgramTextToType::SetInputFieldMode(bool on) { form_.SetInputFieldMode(on); }

void ProgramTextToType::SetTypeItEnabled(bool enabled) { form_.TypeItBtn->setEnabled(enabled); }

int ProgramTextToType::HookState() { return form_.Hook().HookGetFSMState(); }

void ProgramTextToType::SetHookState(int state) {
  form_.Hook().HookSetFSMState(static_cast<std::int16_t>(state));
}

QFont ProgramTextToType::EditorFont() const { return form_.EditorFont; }

std::unique_ptr<platform::TIniFile> ProgramTextToType::OpenIni() {
  return engine::OpenProgramIni();
}

void ProgramTextToType::SetMainText(const std::string& text) {
  form_.KeywordEdit->clear();
  form_.Memo1Control().SetText(text);
}

void ProgramTextToType::StartTyping() { form_.StartTyping(); }

void ProgramTextToType::HideMainWindow() { form_.HideBtnClick(); }

void ProgramTextToType::ShowHelp(int context) { form_.ShowHelp(context); }

void ProgramTextToType::SpellCheck(QWidget& owner, QtEditControl& memo) {
  try {
    app::SpellCheck(&memo, true, &owner);
  } catch (const platform::EAbort&) {
    // A kit error has been shown; the check ended there.
  }
}

bool ProgramTextToType::PrintLines(QWidget& owner, const std::vector<std::string>& lines) {
  QPrinter printer;
  QPrintDialog dialog(&printer, &owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  QPainter painter;
  if (!painter.begin(&printer)) throw platform::Exception("The printer could not be opened");
  painter.setFont(form_.EditorFont);
  const int line_height = painter.fontMetrics().lineSpacing();
  const int page_height = printer.pageLayout().paintRectPixels(printer.resolution()).height();
  int y = line_height;
  for (const std::string& line : lines) {
    if (y > page_height) {
      printer.newPage();
      y = line_height;
    }
    painter.drawText(0, y, QStringFromAnsi(line));
    y += line_height;
  }
  painter.end();
  return true;
}

void ProgramTextToType::ReportError(const std::exception& error) {
  form_.ApplicationException(error);
}

}  // namespace app
