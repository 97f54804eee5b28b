#include "app/dialogs/input_memo/preview_dlg.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/adapters/qt_placed_form.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/input_memo/input_memo_dlg.h"
#include "app/input_fields/hidden_tags.h"

namespace app {
namespace {

constexpr std::string_view kSection = "PreviewDlg";
constexpr int kHelpContext = 40;
constexpr int kFsmQuiet = 3;

// Gives the hook the state it had, however the preview ends.
class HookStateKeeper {
 public:
  explicit HookStateKeeper(TextToTypeHost& host) : host_(host), saved_(host.HookState()) {}
  ~HookStateKeeper() { host_.SetHookState(saved_); }
  HookStateKeeper(const HookStateKeeper&) = delete;
  HookStateKeeper& operator=(const HookStateKeeper&) = delete;

 private:
  TextToTypeHost& host_;
  int saved_;
};

}  // namespace

TPreviewDlg::TPreviewDlg(TextToTypeHost& host)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMaximizeButtonHint),
      host_(host) {
  setWindowTitle(QStringLiteral("Text to Type Preview"));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setFocusPolicy(Qt::NoFocus);
  // Cancel lies under OK: only its Esc is of use.
  CancelBtn->hide();
  HelpBtn = new QPushButton(QStringLiteral("Help"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1, 1);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { host_.ShowHelp(kHelpContext); });
  resize(480, 320);
  try {
    if (const std::unique_ptr<platform::TIniFile> ini = host_.OpenIni()) {
      QtPlacedForm placement(*this, true);
      engine::RestoreFormPlacement(*ini, kSection, placement);
    }
  } catch (const std::exception&) {
    // A placement that cannot be read leaves the dialog as designed.
  }
}

TPreviewDlg::~TPreviewDlg() {
  try {
    if (const std::unique_ptr<platform::TIniFile> ini = host_.OpenIni()) {
      const QtPlacedForm placement(*this, true);
      engine::SaveFormPlacement(*ini, kSection, placement);
    }
  } catch (const std::exception&) {
    // A settings file that cannot be written loses only the placement.
  }
}

void TPreviewDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Once the window is on the screen, the caret is scrolled into view.
  QTimer::singleShot(0, Memo1, [memo = Memo1] { memo->ensureCursorVisible(); });
}

void ShowPreview(TextToTypeHost& host, const platform::EditControl& edit, int caret_position,
                 int field_number) {
  const HookStateKeeper keeper(host);
  host.SetInputFieldMode(true);
  host.SetHookState(kFsmQuiet);
  TPreviewDlg dialog(host);
  dialog.Memo1->setFont(host.EditorFont());
  QtEditControl preview(*dialog.Memo1);
  preview.SetText(WithInputTagsAsPlaceholders(edit.Text(), field_number + 1));
  preview.SetSelection(caret_position, 0);
  dialog.exec();
}

}  // namespace app
