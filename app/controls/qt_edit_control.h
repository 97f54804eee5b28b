// The system's view of Qt's text widgets (platform::EditControl): Windows-1252 text in which
// a line end is CR LF, counted as two characters in the length, the selection and every
// offset. Qt keeps one character per line end, so offsets are converted both ways. A line
// end written as a lone CR or a lone LF becomes CR LF, the only line end Qt can keep. An
// offset between the CR and the LF of a line end stands for the start of that line end.
#pragma once

#include <QPointer>
#include <string>
#include <string_view>

#include "platform/edit_control.h"

class QLineEdit;
class QPlainTextEdit;

namespace app {

// Over a multi-line text box. A widget that has been destroyed reads as empty.
class QtEditControl : public platform::EditControl {
 public:
  explicit QtEditControl(QPlainTextEdit& edit);

  std::string Text() const override;
  void SetText(std::string_view text) override;
  int TextLength() const override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int start, int length) override;
  void ReplaceSelection(std::string_view text) override;
  void ClearUndo() override;

 private:
  QPointer<QPlainTextEdit> edit_;
};

// Over a one-line edit field, which has no line ends: one character is one character.
class QtLineEditControl : public platform::EditControl {
 public:
  explicit QtLineEditControl(QLineEdit& edit);

  std::string Text() const override;
  void SetText(std::string_view text) override;
  int TextLength() const override;
  int SelStart() const override;
  int SelLength() const override;
  void SetSelection(int start, int length) override;
  void ReplaceSelection(std::string_view text) override;
  void ClearUndo() override;

 private:
  QPointer<QLineEdit> edit_;
};

}  // namespace app
