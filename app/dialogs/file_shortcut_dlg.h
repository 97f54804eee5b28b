// The file-shortcut dialog: one file shortcut of the preferences, a dictionary file or a
// program's command line, the shortcut key that starts it and the name it is shown under.
#pragma once

#include <QDialog>
#include <string>

#include "app/dialogs/file_dialog.h"
#include "engine/key_names.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TFileShortcutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 388;
  static constexpr int kClientHeight = 191;
  static constexpr int kHelpContext = 41;
  static constexpr int kMaxFileText = 120;
  static constexpr int kMaxDescription = 32;

  // The chooser answers the Browse button; none takes Qt's file dialog.
  explicit TFileShortcutDlg(FileChooser chooser = {}, QWidget* parent = nullptr);

  engine::KeyCode ChosenCode() const { return chosen_code_; }
  void SetShortcutCode(engine::KeyCode code);
  void UpdateOKButton();
  void ShortcutBtnClick();
  void FileBtnClick();
  // The files dropped on the dialog: the first one's path goes into FileEdit.
  void FilesDropped(const QStringList& paths);

  QLabel* Label1 = nullptr;
  QLineEdit* FileEdit = nullptr;
  QPushButton* FileBtn = nullptr;
  QPushButton* ShortcutBtn = nullptr;
  QLineEdit* ShortcutEdit = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* DescEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  FileChooser chooser_;
  engine::KeyCode chosen_code_ = 0;
};

// The display name a file shortcut gets when it has none: the file name, without its folder,
// of the file text's first word.
std::string FileShortcutDisplayName(const std::string& file_text);

// True on OK: the three values are then the dialog's (texts trimmed, an empty display name
// derived from the file text). Cancel changes nothing.
bool EditFileShortcut(std::string& file_text, engine::KeyCode& code, std::string& display_name,
                      QWidget* parent = nullptr, FileChooser chooser = {});

}  // namespace app
