// The input box of TInputDialog: a prompt above one edit field, OK and Cancel. Laid out at
// the form's designed positions; a prompt that wraps onto more lines moves the field and the
// buttons down and makes the box taller.
#pragma once

#include <QDialog>
#include <memory>

#include "app/dialogs/modal_result.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TInputDialogBox : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 272;
  static constexpr int kClientHeight = 96;

  explicit TInputDialogBox(QWidget* parent = nullptr);

  QLabel* Label1() const { return label1_; }
  QLineEdit* Edit1() const { return edit1_; }
  QPushButton* OKBtn() const { return ok_btn_; }
  QPushButton* CancelBtn() const { return cancel_btn_; }

  int HelpContext() const { return help_context_; }
  void SetHelpContext(int context) { help_context_ = context; }

  // Escape and the window's close button answer Cancel.
  void reject() override;

 private:
  QLabel* label1_;
  QLineEdit* edit1_;
  QPushButton* ok_btn_;
  QPushButton* cancel_btn_;
  int help_context_ = 0;
};

// The box with its title, prompt and edit text (Qt texts), laid out for the prompt and
// centred on the screen.
std::unique_ptr<TInputDialogBox> CreateInputBox(const QString& caption, const QString& prompt,
                                                const QString& text);

}  // namespace app
