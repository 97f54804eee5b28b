#include "app/dialogs/shortcut_dlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <cstdio>

#include "app/adapters/qt_screen.h"
#include "app/adapters/qt_text.h"
#include "app/dialogs/help_viewer.h"
#include "app/dialogs/next_key_dlg.h"

namespace app {
namespace {

constexpr int kKeyGrpWidth = 184;
constexpr engine::KeyCode kModifierBits = engine::kShiftBit | engine::kCtrlBit | engine::kAltBit;

// The keypad's digits, *, +, - and /.
bool IsNumPadKey(std::uint8_t vk) { return (vk >= 96 && vk <= 107) || vk == 109 || vk == 111; }

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption, const char* hint,
                     int left) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setToolTip(QString::fromLatin1(hint));
  box->setGeometry(left, 62, 56, 17);
  return box;
}

QFrame* MakeKeyCap(QWidget* parent, const char* name, int width) {
  auto* cap = new QFrame(parent);
  cap->setObjectName(QString::fromLatin1(name));
  cap->setFrameShape(QFrame::Box);
  cap->setFrameShadow(QFrame::Raised);
  cap->setLineWidth(2);
  cap->setGeometry((kKeyGrpWidth - width) / 2, 18, width, 36);
  return cap;
}

}  // namespace

TShortcutDlg::TShortcutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  setWindowTitle("Select Shortcut Key");
  setFixedSize(kClientWidth, kClientHeight);

  KeyGrp = new QGroupBox(this);
  KeyGrp->setObjectName("KeyGrp");
  KeyGrp->setGeometry(8, 4, kKeyGrpWidth, 118);
  SmallKeyImg = MakeKeyCap(KeyGrp, "SmallKeyImg", 36);
  BigKeyImg = MakeKeyCap(KeyGrp, "BigKeyImg", 72);
  KeyLbl = new QLabel(KeyGrp);
  KeyLbl->setObjectName("KeyLbl");
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Courier);
  courier.setBold(true);
  KeyLbl->setFont(courier);
  KeyLbl->setTextFormat(Qt::PlainText);
  NumPadLbl = new QLabel(QStringLiteral("NumPad"), KeyGrp);
  NumPadLbl->setObjectName("NumPadLbl");
  NumPadLbl->setToolTip(QStringLiteral("Indicates that the key is a numeric keypad key"));
  NumPadLbl->setGeometry(134, 28, 46, 14);
  CtrlChk = MakeCheck(KeyGrp, "CtrlChk", "&Ctrl", "Check this box to simulate the Ctrl key", 8);
  AltChk = MakeCheck(KeyGrp, "AltChk", "&Alt", "Check this box to simulate the Alt key", 66);
  ShiftChk =
      MakeCheck(KeyGrp, "ShiftChk", "&Shift", "Check this box to simulate the Shift key", 124);
  NextKeyTypedBtn = new QPushButton(QStringLiteral("Next Key &Typed"), KeyGrp);
  NextKeyTypedBtn->setObjectName("NextKeyTypedBtn");
  NextKeyTypedBtn->setToolTip(QStringLiteral("Click this button to select the shortcut key"));
  NextKeyTypedBtn->setGeometry(8, 84, 100, 25);
  ClearBtn = new QPushButton(QStringLiteral("Clea&r"), KeyGrp);
  ClearBtn->setObjectName("ClearBtn");
  ClearBtn->setToolTip(QStringLiteral("Clears the current shortcut key selection"));
  ClearBtn->setGeometry(112, 84, 64, 25);

  OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(203, 8, 77, 27);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(203, 40, 77, 27);
  HelpBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), "&Help", this);
  HelpBtn->setObjectName("HelpBtn");
  HelpBtn->setGeometry(203, 72, 77, 27);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(this, kHelpContext); });
  connect(NextKeyTypedBtn, &QPushButton::clicked, this, [this] { NextKeyTypedBtnClick(); });
  connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });
  // The key cap takes a new key too.
  for (QWidget* cap : {static_cast<QWidget*>(SmallKeyImg), static_cast<QWidget*>(BigKeyImg),
                       static_cast<QWidget*>(KeyLbl)}) {
    cap->installEventFilter(this);
  }
  NextKeyTypedBtn->setFocus();
  CenterOnScreen(*this);
  ShowKey(0);
}

bool TShortcutDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    NextKeyTypedBtnClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TShortcutDlg::ShowKey(engine::KeyCode code) {
  shown_code_ = code;
  const auto vk = static_cast<std::uint8_t>(code & 0xFF);
  NumPadLbl->setVisible(IsNumPadKey(vk));
  const std::string text = vk == 0 ? std::string() : engine::KeyCodeToText(vk);
  QPalette palette = KeyLbl->palette();
  if (text.empty()) {
    KeyLbl->setText(QStringLiteral("None"));
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
  } else {
    KeyLbl->setText(QStringFromAnsi(text));
    palette.setColor(QPalette::WindowText, Qt::black);
  }
  KeyLbl->setPalette(palette);
  const bool small = KeyLbl->text().size() == 1;
  SmallKeyImg->setVisible(small);
  BigKeyImg->setVisible(!small);
  KeyLbl->adjustSize();
  const QFrame* cap = small ? SmallKeyImg : BigKeyImg;
  KeyLbl->move((KeyGrp->width() - KeyLbl->width()) / 2,
               cap->y() + (cap->height() - KeyLbl->height()) / 2);
  char hint[32];
  std::snprintf(hint, sizeof hint, "Virtual Keycode = 0x%2.2x", vk);
  KeyLbl->setToolTip(QString::fromLatin1(hint));
  CtrlChk->setChecked((code & engine::kCtrlBit) != 0);
  AltChk->setChecked((code & engine::kAltBit) != 0);
  ShiftChk->setChecked((code & engine::kShiftBit) != 0);
}

engine::KeyCode TShortcutDlg::ChosenCode() const {
  if (shown_code_ == 0) return 0;
  engine::KeyCode code = shown_code_ & ~kModifierBits;
  if (ShiftChk->isChecked()) code |= engine::kShiftBit;
  if (CtrlChk->isChecked()) code |= engine::kCtrlBit;
  if (AltChk->isChecked()) code |= engine::kAltBit;
  return code;
}

void TShortcutDlg::FocusOKBtn() { OKBtn->setFocus(); }

void TShortcutDlg::NextKeyTypedBtnClick() {
  const engine::KeyCode key = ReadNextKey(this);
  if (key != 0) ShowKey(key);
  FocusOKBtn();
}

void TShortcutDlg::ClearBtnClick() {
  ShowKey(0);
  FocusOKBtn();
}

bool ChooseShortcutKey(engine::KeyCode& code, QWidget* parent) {
  TShortcutDlg dialog(parent);
  dialog.ShowKey(code);
  if (code == 0) dialog.NextKeyTypedBtnClick();
  if (dialog.exec() != QDialog::Accepted) return false;
  code = dialog.ChosenCode();
  return true;
}

}  // namespace app
