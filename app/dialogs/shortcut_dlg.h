// The shortcut-key dialog: one key shown as a key cap, with Ctrl, Alt and Shift boxes; a new
// key is taken by pressing it (the next-key dialog) or the key is cleared.
#pragma once

#include <QDialog>

#include "engine/key_names.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace app {

class TShortcutDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 288;
  static constexpr int kClientHeight = 130;
  static constexpr int kHelpContext = 20;

  explicit TShortcutDlg(QWidget* parent = nullptr);

  // Shows the key of code (its virtual key alone on the cap, its modifiers in the boxes).
  void ShowKey(engine::KeyCode code);
  // The shown key with the modifiers of the three boxes; 0 when no key is shown.
  engine::KeyCode ChosenCode() const;
  engine::KeyCode ShownCode() const { return shown_code_; }

  void NextKeyTypedBtnClick();
  void ClearBtnClick();

  QGroupBox* KeyGrp = nullptr;
  QFrame* SmallKeyImg = nullptr;
  QFrame* BigKeyImg = nullptr;
  QLabel* KeyLbl = nullptr;
  QLabel* NumPadLbl = nullptr;
  QCheckBox* CtrlChk = nullptr;
  QCheckBox* AltChk = nullptr;
  QCheckBox* ShiftChk = nullptr;
  QPushButton* NextKeyTypedBtn = nullptr;
  QPushButton* ClearBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusOKBtn();

  engine::KeyCode shown_code_ = 0;
};

// True when the dialog was closed with OK; code is then the chosen key (0 for none). Opened
// with 0, it asks for the next key typed first. Cancel leaves code as it was.
bool ChooseShortcutKey(engine::KeyCode& code, QWidget* parent = nullptr);

}  // namespace app
