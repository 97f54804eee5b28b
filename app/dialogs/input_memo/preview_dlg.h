// The preview of a text being filled in: the text as it would be with the answer just given,
// read-only, with the fields not asked yet standing as placeholders.
#pragma once

#include <QDialog>

#include "platform/edit_control.h"

class QPlainTextEdit;
class QPushButton;

namespace app {

class TextToTypeHost;

class TPreviewDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPreviewDlg(TextToTypeHost& host);
  ~TPreviewDlg() override;

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TextToTypeHost& host_;
};

// Shows the edit control's text, modally, with the caret at caret_position; the input tags
// still in it show as placeholders numbered from field_number + 1. The hook stays quiet
// meanwhile and gets its state back afterwards.
void ShowPreview(TextToTypeHost& host, const platform::EditControl& edit, int caret_position,
                 int field_number);

}  // namespace app
