// The read-me file, shown at the end of an installation.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace installer {

class TReadmeDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TReadmeDlg(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* OKBtn = nullptr;
};

}  // namespace installer
