// The question SETUP asks when a file it is about to extract exists already: back it up
// into a folder first, or overwrite it.
#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace installer {

class TOverwriteDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TOverwriteDlg(QWidget* parent = nullptr);

  // Asks about file (a full path) below target_folder; true when the user chose OK (after a
  // backup was made, if one was asked for). The backup folder defaults to the target
  // folder's BACKUP folder; one the user typed stays for the following questions.
  bool AskOverwrite(const std::string& file, const std::string& target_folder);

  QLabel* Label1 = nullptr;
  QLabel* Label3 = nullptr;
  QRadioButton* BackupOpt = nullptr;
  QLineEdit* BackupEdit = nullptr;
  QRadioButton* OverwriteOpt = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  std::string ExistingFile;
  std::string LabelFormat;

 private:
  void OKBtnClick();

  std::string target_folder_;
};

}  // namespace installer
