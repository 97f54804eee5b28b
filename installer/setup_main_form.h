// SETUP's one window: the target folder is confirmed or changed, then OK extracts the
// product's archives into it, copies the single files, creates the program group with its
// items, shows the read-me and reports where the icons went.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "app/dialogs/msg_dlg.h"
#include "installer/setup_config.h"
#include "installer/zip_control.h"
#include "platform/program_manager.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace installer {

class TOverwriteDlg;
class TReadmeDlg;

class TMainForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Reads SETUP.CFG beside the program. False when SETUP is to end: its message was shown.
  bool FormCreate();

  // The overwrite question and the read-me, created with the window.
  TOverwriteDlg* OverwriteDlg = nullptr;
  TReadmeDlg* ReadmeDlg = nullptr;

  QLabel* TitleLbl = nullptr;
  QFrame* DirPnl = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* DirEdit = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QFrame* CopyPnl = nullptr;
  QLabel* Status1 = nullptr;
  QLabel* Status2 = nullptr;
  TMhZip MhZip1;
  platform::ProgManConversation DdeClientConv1;
  app::TMessageDialog ProgManGroupMsg;

  // From SETUP.CFG.
  std::string ProgManGroup;
  std::string TitleText;
  std::string ZipFileName;
  std::string NeverZipFileName;
  std::string PromptZipFileName;
  std::string ReadmeFile;
  std::vector<std::string> IconList;
  std::vector<std::string> CopyList;
  // Set when the user cancels at an overwrite question.
  bool Cancelled = false;

  // The text of a status code of the ZIP control.
  static std::string ZipStatusText(int code);

 signals:
  void FormClosed();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormResize();
  void DirEditChange();
  void OkBtnClick();
  void CancelBtnClick();
  void MhZip1Prompt(int& operation, int& msg_type, int& disk_num, std::string& zip_file,
                    std::string& file_name, int& reply);
  void Install(const std::string& dir);
  bool UnzipArchive(const std::string& name, const std::string& dir, int mode);
  void AddProgManItem(const std::string& path, const std::string& caption, int icon_index);
  void ShowStatus(const std::string& line1, const std::string& line2);

  // The target folder of the installation running, as a full path.
  std::string install_dir_;
};

}  // namespace installer
