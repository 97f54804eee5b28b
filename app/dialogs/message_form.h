// The standard message form: an icon, a word-wrapped text and a row of buttons, each closing
// the form with its modal result. Both the message-dialog component and the platform's
// message box are built on it; they differ only in the buttons and in what Escape and the
// window's close button answer.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

#include "app/dialogs/modal_result.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace app {

enum class MessageIcon { kNone, kWarning, kError, kInformation, kQuestion };

struct MessageFormButton {
  QString caption;
  // mrNone keeps the form open (the Help button).
  TModalResult modal_result = mrNone;
};

class MessageForm : public QDialog {
  Q_OBJECT

 public:
  MessageForm(MessageIcon icon, const QString& text, const std::vector<MessageFormButton>& buttons,
              QWidget* parent = nullptr);

  MessageIcon icon() const { return icon_; }
  QString text() const;
  // In the order shown, left to right.
  const std::vector<QPushButton*>& buttons() const { return buttons_; }
  // The first button with that modal result, or nullptr.
  QPushButton* ButtonWithResult(TModalResult result) const;

  // The button that Escape presses; none: Escape does nothing.
  void SetEscapeButton(QPushButton* button) { escape_button_ = button; }
  // What closing the window answers; none: the window cannot be closed that way.
  void SetCloseResult(std::optional<TModalResult> result);

  // The help topic of the box; the Help button (modal result mrNone) keeps the box open.
  int HelpContext() const { return help_context_; }
  void SetHelpContext(int context) { help_context_ = context; }

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  MessageIcon icon_;
  QLabel* text_label_ = nullptr;
  std::vector<QPushButton*> buttons_;
  std::vector<TModalResult> results_;  // one per button
  QPushButton* escape_button_ = nullptr;
  std::optional<TModalResult> close_result_ = mrCancel;
  int help_context_ = 0;
};

}  // namespace app
