#include "installer/overwrite_dlg.h"

#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <filesystem>

#include "app/adapters/qt_text.h"
#include "app/dialogs/format_text.h"
#include "engine/file_copy.h"
#include "engine/utilities.h"
#include "installer/setup_folders.h"
#include "installer/setup_messages.h"
#include "platform/desktop.h"

namespace installer {

TOverwriteDlg::TOverwriteDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Setup"));
  // A dialog border without border icons: the question has to be answered.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  Label1 = new QLabel(QStringLiteral("The file %s already exists."), bevel);
  Label1->setWordWrap(true);
  Label3 = new QLabel(
      QStringLiteral(
          "SETUP needs to know how to handle the existing file before installing the new file."),
      bevel);
  Label3->setWordWrap(true);
  BackupOpt = new QRadioButton(QStringLiteral("&Backup existing file to the directory:"), bevel);
  BackupEdit = new QLineEdit(bevel);
  OverwriteOpt = new QRadioButton(QStringLiteral("Overwrite the existing file"), bevel);
  BackupOpt->setChecked(true);

  auto* bevel_layout = new QVBoxLayout(bevel);
  bevel_layout->addWidget(Label1);
  bevel_layout->addWidget(Label3);
  bevel_layout->addWidget(BackupOpt);
  bevel_layout->addWidget(BackupEdit);
  bevel_layout->addWidget(OverwriteOpt);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bevel);
  layout->addLayout(buttons);
  setMinimumWidth(420);

  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TOverwriteDlg::AskOverwrite(const std::string& file, const std::string& target_folder) {
  platform::MessageBeep(platform::MB_ICONQUESTION);
  setWindowTitle(QStringLiteral("Installing ") +
                 QFile::decodeName(std::filesystem::path(file).filename().string().c_str()));
  BackupOpt->setChecked(true);
  if (LabelFormat.empty()) LabelFormat = app::AnsiFromQString(Label1->text());
  ExistingFile = file;
  target_folder_ = target_folder;
  Label1->setText(app::QStringFromAnsi(app::FormatText(LabelFormat, {ExistingFile})));
  if (engine::TrimBlanks(app::AnsiFromQString(BackupEdit->text())).empty()) {
    BackupEdit->setText(QFile::decodeName(engine::JoinPath(target_folder, "BACKUP").c_str()));
  }
  adjustSize();
  // Centred on the screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - rect().center());
  }
  return exec() == QDialog::Accepted;
}

void TOverwriteDlg::OKBtnClick() {
  setResult(0);
  if (BackupOpt->isChecked()) {
    const std::string typed =
        engine::TrimBlanks(QFile::encodeName(BackupEdit->text()).toStdString());
    BackupEdit->setText(QFile::decodeName(typed.c_str()));
    if (typed.empty()) {
      engine::ShowErrorBox("Please specify a Backup path!");
      BackupEdit->setFocus();
      return;
    }
    // The folder is made whole once, so that later questions and the copies agree on it.
    const std::string folder = FullPath(typed);
    BackupEdit->setText(QFile::decodeName(folder.c_str()));
    CreateDirectoryPath(folder);
    const std::string backup = BackupPath(folder, target_folder_, ExistingFile);
    std::filesystem::create_directories(std::filesystem::path(backup).parent_path());
    engine::CopyFileChunked(ExistingFile, backup);
  }
  accept();
}

}  // namespace installer
