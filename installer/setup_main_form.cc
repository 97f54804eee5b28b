#include "installer/setup_main_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

#include "app/adapters/qt_text.h"
#include "app/adapters/screen_cursor.h"
#include "engine/file_copy.h"
#include "engine/utilities.h"
#include "installer/overwrite_dlg.h"
#include "installer/readme_dlg.h"
#include "installer/setup_folders.h"
#include "installer/setup_messages.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace installer {
namespace {

bool FileExists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

QString PathText(const std::string& path) { return QFile::decodeName(path.c_str()); }

// Shows a panel while it lives.
class ShownPanel {
 public:
  explicit ShownPanel(QWidget* panel) : panel_(panel) { panel_->show(); }
  ~ShownPanel() { panel_->hide(); }
  ShownPanel(const ShownPanel&) = delete;
  ShownPanel& operator=(const ShownPanel&) = delete;

 private:
  QWidget* panel_;
};

void ProcessMessages() { QCoreApplication::processEvents(); }

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), ProgManGroupMsg(this) {
  setWindowTitle(QStringLiteral("Setup 2.1"));
  setAutoFillBackground(true);
  QPalette blue = palette();
  blue.setColor(QPalette::Window, Qt::blue);
  setPalette(blue);

  TitleLbl = new QLabel(QStringLiteral("Setup"), this);
  QFont title_font(QStringLiteral("Times New Roman"));
  title_font.setPixelSize(48);
  title_font.setBold(true);
  title_font.setItalic(true);
  TitleLbl->setFont(title_font);
  QPalette white = TitleLbl->palette();
  white.setColor(QPalette::WindowText, Qt::white);
  TitleLbl->setPalette(white);
  TitleLbl->move(12, 8);
  TitleLbl->adjustSize();

  const QPalette panel_palette = QWidget().palette();
  DirPnl = new QFrame(this);
  DirPnl->setFrameShape(QFrame::Panel);
  DirPnl->setFrameShadow(QFrame::Raised);
  DirPnl->setAutoFillBackground(true);
  DirPnl->setPalette(panel_palette);
  DirPnl->resize(341, 137);
  Label1 = new QLabel(QStringLiteral("Directory where the files wil be installed"), DirPnl);
  Label1->setGeometry(16, 12, 309, 20);
  DirEdit = new QLineEdit(DirPnl);
  DirEdit->setGeometry(16, 40, 309, 24);
  OkBtn = new QPushButton(QStringLiteral("OK"), DirPnl);
  OkBtn->setGeometry(72, 88, 89, 33);
  OkBtn->setDefault(true);
  OkBtn->setAutoDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), DirPnl);
  CancelBtn->setGeometry(180, 88, 89, 33);
  Label1->setBuddy(DirEdit);

  CopyPnl = new QFrame(this);
  CopyPnl->setFrameShape(QFrame::Panel);
  CopyPnl->setFrameShadow(QFrame::Raised);
  CopyPnl->setAutoFillBackground(true);
  CopyPnl->setPalette(panel_palette);
  CopyPnl->resize(341, 97);
  Status1 = new QLabel(CopyPnl);
  Status1->setGeometry(8, 24, 325, 16);
  Status1->setAlignment(Qt::AlignCenter);
  Status2 = new QLabel(CopyPnl);
  Status2->setGeometry(8, 48, 325, 16);
  Status2->setAlignment(Qt::AlignCenter);
  CopyPnl->hide();

  MhZip1.SetOverwrite(kOverwriteAlways);
  MhZip1.SetCreateDirs(true);
  MhZip1.SetReadOnly(true);
  MhZip1.SetMultiVolumeType(1);
  MhZip1.SetOnPrompt([this](int& operation, int& msg_type, int& disk_num, std::string& zip_file,
                            std::string& file_name, int& reply) {
    MhZip1Prompt(operation, msg_type, disk_num, zip_file, file_name, reply);
  });

  ProgManGroupMsg.SetText("Setup has placed the icons in the %s program group or folder.");
  ProgManGroupMsg.SetLineSeparator("\\n");
  ProgManGroupMsg.SetStayOnTop(app::stAlways);

  OverwriteDlg = new TOverwriteDlg(this);
  ReadmeDlg = new TReadmeDlg(this);

  connect(DirEdit, &QLineEdit::textChanged, this, [this] { DirEditChange(); });
  connect(DirEdit, &QLineEdit::returnPressed, OkBtn, &QPushButton::click);
  connect(OkBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OkBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  DirEditChange();
}

TMainForm::~TMainForm() = default;

bool TMainForm::FormCreate() {
  try {
    const SetupConfig config =
        ReadSetupConfig(LoadConfigLines(engine::JoinPath(engine::ProgramFolder(), "SETUP.CFG")));
    ProgManGroup = config.ProgManGroup;
    TitleText = config.TitleText;
    ZipFileName = config.ZipFileName;
    NeverZipFileName = config.NeverZipFileName;
    PromptZipFileName = config.PromptZipFileName;
    ReadmeFile = config.ReadmeFile;
    DirEdit->setText(PathText(config.Directory));
    IconList = config.IconList;
    CopyList = config.CopyList;
    // A packager's copy list names files of the setup folder for the target folder; a name
    // that leads out of either would read or write files that are not the product's.
    for (std::size_t i = 0; i < CopyList.size(); ++i) {
      if (!StaysInsideFolder(CopyList[i])) {
        throw platform::Exception("Internal Error: COPYFILE" + std::to_string(i + 1) +
                                  " names a file outside the setup folder");
      }
    }

    if (!TitleText.empty()) {
      TitleLbl->setText(app::QStringFromAnsi(TitleText));
      TitleLbl->adjustSize();
    }
    DdeClientConv1.Connect();
    if (ProgManGroup.empty()) engine::ShowErrorBox("Internal Error: PROGMANGROUP not defined");
    if (ZipFileName.empty() ||
        !FileExists(engine::JoinPath(engine::ProgramFolder(), ZipFileName))) {
      throw platform::Exception("Internal Error: ZIPFILE not found");
    }
    FormResize();
    return true;
  } catch (const std::exception& error) {
    try {
      ShowStandardExceptionBox(error.what());
    } catch (...) {
    }
    return false;
  }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) emit FormClosed();
}

void TMainForm::FormResize() {
  for (QWidget* panel : {static_cast<QWidget*>(DirPnl), static_cast<QWidget*>(CopyPnl)}) {
    panel->move((width() - panel->width()) / 2, (height() - panel->height()) / 2);
  }
}

void TMainForm::DirEditChange() {
  OkBtn->setEnabled(!engine::TrimBlanks(app::AnsiFromQString(DirEdit->text())).empty());
}

void TMainForm::CancelBtnClick() { close(); }

std::string TMainForm::ZipStatusText(int code) { return installer::ZipStatusText(code); }

void TMainForm::OkBtnClick() {
  std::string dir = engine::TrimBlanks(QFile::encodeName(DirEdit->text()).toStdString());
  if (dir.empty()) throw platform::Exception("Please specify a directory!");
  // Made whole once: entering the folder changes the current folder, against which a
  // relative name would then mean another folder.
  dir = FullPath(dir);
  DirEdit->setText(PathText(dir));
  CreateDirectoryPath(dir);
  DirPnl->hide();
  try {
    Install(dir);
  } catch (...) {
    DirPnl->show();
    throw;
  }
  close();
}

void TMainForm::Install(const std::string& dir) {
  install_dir_ = dir;
  const struct {
    const std::string& name;
    int mode;
  } archives[] = {{ZipFileName, 0}, {NeverZipFileName, 1}, {PromptZipFileName, 2}};
  for (const auto& archive : archives) {
    if (archive.mode != 0 && archive.name.empty()) continue;
    const ShownPanel shown(CopyPnl);
    ShowStatus("Unzipping " + archive.name + " to ", dir);
    if (!UnzipArchive(archive.name, dir, archive.mode)) platform::Abort();
  }

  if (!CopyList.empty()) {
    const ShownPanel shown(CopyPnl);
    ShowStatus("", "");
    for (const std::string& item : CopyList) {
      const std::string source = engine::JoinPath(engine::ProgramFolder(), item);
      if (!FileExists(source)) continue;
      ShowStatus("Copying " + item + " to ", dir);
      engine::CopyFileChunked(source, engine::JoinPath(dir, item));
    }
  }

  if (!ProgManGroup.empty()) {
    if (!DdeClientConv1.ExecuteMacro("[CreateGroup(\"" + ProgManGroup + "\")]")) {
      throw platform::Exception("Unable to create Program Manager Group");
    }
    ProcessMessages();
    DdeClientConv1.ExecuteMacro("[ShowGroup(\"" + ProgManGroup + "\",1)]");
    ProcessMessages();
    for (const std::string& line : IconList) {
      std::string buffer = line;
      char* position = buffer.data();
      const std::string file = engine::TrimBlanks(engine::NextCommaItem(position));
      const std::string caption = engine::TrimBlanks(engine::NextCommaItem(position));
      if (file.empty() || caption.empty()) continue;
      AddProgManItem(engine::JoinPath(dir, file), caption, 0);
      ProcessMessages();
    }
  }

  if (!ReadmeFile.empty()) {
    const std::string readme = engine::JoinPath(engine::ProgramFolder(), ReadmeFile);
    if (FileExists(readme)) {
      QString text = app::QStringFromAnsi(platform::ReadFileBytes(readme));
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      ReadmeDlg->Memo1->setPlainText(text);
      ReadmeDlg->exec();
    }
  }

  if (!ProgManGroup.empty()) ProgManGroupMsg.ExecuteFmt({ProgManGroup});
}

void TMainForm::ShowStatus(const std::string& line1, const std::string& line2) {
  Status1->setText(app::QStringFromAnsi(line1));
  Status2->setText(PathText(line2));
  ProcessMessages();
}

bool TMainForm::UnzipArchive(const std::string& name, const std::string& dir, int mode) {
  Cancelled = false;
  if (name.empty()) return false;
  {
    const app::ScopedScreenCursor hourglass(app::crHourGlass);
    const char* switches = mode == 0 ? "-d -o" : "-d";
    MhZip1.SetOverwrite(mode == 0 ? kOverwriteAlways : mode == 1 ? kOverwriteNever : kOverwriteAsk);
    MhZip1.SetQUnZip(std::string(switches) + " " + engine::JoinPath(engine::ProgramFolder(), name) +
                     " *.* " + dir);
  }
  if (Cancelled) platform::Abort();
  if (MhZip1.Status() != kZipNoError) {
    engine::ShowErrorBox(name + ": " + ZipStatusText(MhZip1.Status()));
    return false;
  }
  return true;
}

void TMainForm::MhZip1Prompt(int& /*operation*/, int& msg_type, int& /*disk_num*/,
                             std::string& /*zip_file*/, std::string& file_name, int& reply) {
  if (msg_type != kPromptFileExists) return;
  if (MhZip1.Overwrite() == kOverwriteAlways) {
    reply = kReplyYes;
  } else if (MhZip1.Overwrite() == kOverwriteNever) {
    reply = kReplyNo;
  } else {
    const app::ScopedScreenCursor arrow(app::crDefault);
    if (Cancelled || !OverwriteDlg->AskOverwrite(file_name, install_dir_)) {
      reply = kReplyCancel;
      Cancelled = true;
    } else {
      reply = kReplyYes;
    }
  }
}

void TMainForm::AddProgManItem(const std::string& path, const std::string& caption,
                               int icon_index) {
  DdeClientConv1.ExecuteMacro("[DeleteItem(" + caption + ")]");
  if (!DdeClientConv1.ExecuteMacro("[AddItem(\"" + path + "\",\"" + caption + "\",\"\"," +
                                   std::to_string(icon_index) + ")]")) {
    throw platform::Exception("Could not create Program Manager Icon for " + caption);
  }
}

}  // namespace installer
