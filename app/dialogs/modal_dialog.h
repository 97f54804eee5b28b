// The program's modal dialogs that hide themselves while a dialog of theirs is open (the
// statistics dialog around the speed test, the preferences dialog around its colour and font
// dialogs). Qt's exec() ends as soon as its dialog is hidden, so these run in a loop of their
// own. An error in one of the dialog's handlers closes the dialog and goes on to the caller of
// Execute, as errors leave a modal dialog; nothing unwinds through Qt's event loop.
#pragma once

#include <QDialog>
#include <exception>
#include <functional>

namespace app {

class TModalDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TModalDialog(QWidget* owner = nullptr);

  // Shows the dialog application-modal until it is closed; answers its modal result.
  int Execute();

 protected:
  // Runs a handler of the dialog: a silent abort ends only the handler, any other error
  // closes the dialog and is raised again by Execute.
  void Guarded(const std::function<void()>& handler);

 private:
  std::exception_ptr error_;
};

// A scope in which a modal dialog is out of sight (while a dialog it opened is up); it is
// shown and brought to the front again when the scope ends, whatever happened.
class HiddenWhileChildDialog {
 public:
  explicit HiddenWhileChildDialog(QDialog& dialog);
  ~HiddenWhileChildDialog();
  HiddenWhileChildDialog(const HiddenWhileChildDialog&) = delete;
  HiddenWhileChildDialog& operator=(const HiddenWhileChildDialog&) = delete;

 private:
  QDialog& dialog_;
  bool was_visible_;
};

}  // namespace app
