// The preferences dialog: the main program's options on tabbed pages (operation, display,
// file shortcuts, AutoReplace). ExecutePreferences shows it on a start page and, on OK only,
// stores every value in the main window, all at once and in a fixed order; writing them to
// the INI file and passing the link options on are the caller's work.
#pragma once

#include <QFont>
#include <functional>
#include <optional>

#include "app/adapters/vcl_color.h"
#include "app/dialogs/modal_dialog.h"
#include "app/dialogs/msg_dlg.h"
#include "engine/key_names.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace app {

class TMainForm;

// The dialogs the preferences dialog opens for a key, a colour and a font; each answers
// nothing when the user cancelled. Without a key chooser the key buttons cannot be used.
struct PreferencesChoosers {
  std::function<bool(engine::KeyCode& code)> choose_key;
  std::function<std::optional<TColor>(TColor current)> choose_color;
  std::function<std::optional<QFont>(const QFont& current)> choose_font;
};
// The platform's colour and font dialogs.
PreferencesChoosers StandardPreferencesChoosers();

class TPreferencesDlg : public TModalDialog {
  Q_OBJECT

 public:
  static constexpr int kPageCount = 4;
  static constexpr int kFileShortcutsPage = 2;

  explicit TPreferencesDlg(PreferencesChoosers choosers, QWidget* owner = nullptr);

  void SetNewHotKey(engine::KeyCode code);
  void SetNewPasteKey(engine::KeyCode code);
  void SetNewEditorFont(const QFont& font);
  void SetNewGridFont(const QFont& font);

  engine::KeyCode NewHotKey = 0;
  engine::KeyCode NewPasteKey = 0;
  TColor NewBackgroundColor = 0;
  QFont NewEditorFont;
  QFont NewGridFont;

  QTabWidget* TabbedNotebook1 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  // Operation.
  QPushButton* HotKeyBtn = nullptr;
  QLineEdit* HotKeyEdit = nullptr;
  QCheckBox* QuickKeywordChk = nullptr;
  QCheckBox* RemainIconizedChk = nullptr;
  QCheckBox* BeepHotKeyChk = nullptr;
  QCheckBox* BeepEmptyChk = nullptr;
  QCheckBox* BeepAfterTransferChk = nullptr;
  QRadioButton* ClipboardOpt = nullptr;
  QRadioButton* SimulateOpt = nullptr;
  QPushButton* PasteKeyBtn = nullptr;
  QLineEdit* PasteKeyEdit = nullptr;
  QCheckBox* AddDelayChk = nullptr;
  // Display.
  QCheckBox* RunMinimizedChk = nullptr;
  QPushButton* BackgroundColorBtn = nullptr;
  QPushButton* EditorFontBtn = nullptr;
  QLabel* EditorFontLbl = nullptr;
  QPushButton* GridFontBtn = nullptr;
  QLabel* GridFontLbl = nullptr;
  QCheckBox* AutoSaveChk = nullptr;
  QCheckBox* DoNotConfirmExitChk = nullptr;
  // File shortcuts (shown; edited from the file-shortcut dialog).
  QTableWidget* FileGrid = nullptr;
  // AutoReplace.
  QCheckBox* AutoReplaceBeepChk = nullptr;
  QCheckBox* AutoCompleteChk = nullptr;
  QRadioButton* AutoHintHideOpt = nullptr;
  QRadioButton* AutoHintNormalOpt = nullptr;
  QRadioButton* AutoHintShowOpt = nullptr;

  TMessageDialog FontMsg{this};

 private:
  QWidget* CreateOperationPage();
  QWidget* CreateDisplayPage();
  QWidget* CreateFileShortcutsPage();
  QWidget* CreateAutoReplacePage();
  void HotKeyBtnClick();
  void PasteKeyBtnClick();
  void BackgroundColorBtnClick();
  // A chosen font keeps only its name, size and bold style; others are refused with FontMsg.
  void ChooseFont(const QFont& current, void (TPreferencesDlg::*set)(const QFont&));

  PreferencesChoosers choosers_;
};

// The dialog on start_page (the first page when outside the pages), filled from the main
// window; true for OK, which has stored every value in the main window. Where the loaded
// typing engine honours no delay (the 32-bit one), the delay box is not shown and the delay
// is kept.
bool ExecutePreferences(TMainForm& form, int start_page, const PreferencesChoosers& choosers);

}  // namespace app
