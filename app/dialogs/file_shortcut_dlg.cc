#include "app/dialogs/file_shortcut_dlg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include "app/adapters/qt_screen.h"
#include "app/adapters/qt_text.h"
#include "app/dialogs/help_viewer.h"
#include "app/dialogs/shortcut_dlg.h"
#include "engine/utilities.h"

namespace app {
namespace {

constexpr int kMaxDroppedPath = 255;

QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

std::string FileShortcutDisplayName(const std::string& file_text) {
  const std::string trimmed = engine::TrimBlanks(file_text);
  const std::string first_word = trimmed.substr(0, trimmed.find(' '));
  const std::size_t separator = first_word.find_last_of("/\\");
  return separator == std::string::npos ? first_word : first_word.substr(separator + 1);
}

TFileShortcutDlg::TFileShortcutDlg(FileChooser chooser, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      chooser_(std::move(chooser)) {
  setWindowTitle("Specify a File Shortcut");
  setFixedSize(kClientWidth, kClientHeight);
  setAcceptDrops(true);

  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Sunken);
  frame->setGeometry(8, 8, 284, 175);
  FileEdit = new QLineEdit(frame);
  FileEdit->setObjectName("FileEdit");
  FileEdit->setMaxLength(kMaxFileText);
  FileEdit->setGeometry(12, 36, 260, 22);
  Label1 = new QLabel(QStringLiteral("&Dictionary or Program Name"), frame);
  Label1->setObjectName("Label1");
  Label1->setBuddy(FileEdit);
  Label1->setGeometry(12, 16, 170, 16);
  FileBtn = new QPushButton(QStringLiteral("&Browse"), frame);
  FileBtn->setObjectName("FileBtn");
  FileBtn->setGeometry(196, 10, 76, 24);
  ShortcutBtn = new QPushButton(QStringLiteral("&Shortcut"), frame);
  ShortcutBtn->setObjectName("ShortcutBtn");
  ShortcutBtn->setGeometry(12, 68, 100, 24);
  ShortcutEdit = new QLineEdit(frame);
  ShortcutEdit->setObjectName("ShortcutEdit");
  ShortcutEdit->setReadOnly(true);
  ShortcutEdit->setFocusPolicy(Qt::NoFocus);
  ShortcutEdit->setStyleSheet(QStringLiteral("background-color: silver"));
  ShortcutEdit->setGeometry(12, 96, 160, 22);
  DescEdit = new QLineEdit(frame);
  DescEdit->setObjectName("DescEdit");
  DescEdit->setMaxLength(kMaxDescription);
  DescEdit->setGeometry(12, 144, 260, 22);
  Label2 = new QLabel(QStringLiteral("D&escription"), frame);
  Label2->setObjectName("Label2");
  Label2->setBuddy(DescEdit);
  Label2->setGeometry(12, 124, 170, 16);

  OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(303, 8, 77, 27);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(303, 40, 77, 27);
  HelpBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), "&Help", this);
  HelpBtn->setObjectName("HelpBtn");
  HelpBtn->setGeometry(303, 72, 77, 27);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(this, kHelpContext); });
  connect(FileBtn, &QPushButton::clicked, this, [this] { FileBtnClick(); });
  connect(ShortcutBtn, &QPushButton::clicked, this, [this] { ShortcutBtnClick(); });
  connect(FileEdit, &QLineEdit::textChanged, this, [this] { UpdateOKButton(); });
  connect(DescEdit, &QLineEdit::textChanged, this, [this] { UpdateOKButton(); });
  FileBtn->setFocus();
  CenterOnScreen(*this);
  UpdateOKButton();
}

void TFileShortcutDlg::SetShortcutCode(engine::KeyCode code) {
  chosen_code_ = code;
  ShortcutEdit->setText(QStringFromAnsi(engine::KeyCodeToText(code)));
}

void TFileShortcutDlg::UpdateOKButton() {
  const bool has_file = !engine::TrimBlanks(AnsiFromQString(FileEdit->text())).empty();
  OKBtn->setEnabled(has_file && chosen_code_ != 0);
}

void TFileShortcutDlg::ShortcutBtnClick() {
  engine::KeyCode value = chosen_code_;
  if (ChooseShortcutKey(value, this)) SetShortcutCode(value);
  UpdateOKButton();
}

void TFileShortcutDlg::FileBtnClick() {
  FileDialogSpec spec;
  spec.kind = FileDialogSpec::Kind::kOpen;
  spec.title = "Quillmark - Open Dictionary";
  spec.default_extension = "QMD";
  spec.filter = "Dictionaries (*.qmd)|*.QMD|Programs|*.EXE;*.COM;*.PIF|All Files (*.*)|*.*";
  spec.file_must_exist = true;
  spec.file_name = PathBytes(FileEdit->text().left(79));
  // The dialog steps aside while the file dialog is open, and comes back whatever happens.
  struct ShownAgain {
    QWidget& dialog;
    ~ShownAgain() { dialog.show(); }
  } shown_again{*this};
  hide();
  const std::optional<std::string> path =
      chooser_ ? chooser_(spec) : ChooseWithQtFileDialog(this, spec);
  if (path) FileEdit->setText(PathText(*path));
}

void TFileShortcutDlg::FilesDropped(const QStringList& paths) {
  if (paths.isEmpty()) return;
  FileEdit->setText(paths.front().left(kMaxDroppedPath));
}

void TFileShortcutDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A shortcut without a key asks for it as soon as the dialog shows.
  if (chosen_code_ == 0 && !FileEdit->text().isEmpty()) {
    QTimer::singleShot(0, this, [this] { ShortcutBtnClick(); });
  }
}

void TFileShortcutDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFileShortcutDlg::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  FilesDropped(paths);
  event->acceptProposedAction();
}

bool EditFileShortcut(std::string& file_text, engine::KeyCode& code, std::string& display_name,
                      QWidget* parent, FileChooser chooser) {
  TFileShortcutDlg dialog(std::move(chooser), parent);
  dialog.SetShortcutCode(code);
  dialog.FileEdit->setText(QStringFromAnsi(file_text));
  dialog.DescEdit->setText(QStringFromAnsi(display_name));
  dialog.UpdateOKButton();
  if (dialog.exec() != QDialog::Accepted) return false;
  code = dialog.ChosenCode();
  file_text = engine::TrimBlanks(AnsiFromQString(dialog.FileEdit->text()));
  display_name = engine::TrimBlanks(AnsiFromQString(dialog.DescEdit->text()));
  if (display_name.empty()) display_name = FileShortcutDisplayName(file_text);
  return true;
}

}  // namespace app
