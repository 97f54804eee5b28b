// The preferences dialog: the main program's options on tabbed pages (operation, display,
// file shortcuts, AutoReplace). ExecutePreferences shows it on a start page and, on OK only,
// stores every value in the main window, all at once and in a fixed order; writing them to
// the INI file and passing the link options on are the caller's work.
#pragma once

#include <QFont>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/adapters/vcl_color.h"
#include "app/dialogs/modal_dialog.h"
#include "app/dialogs/msg_dlg.h"
#include "engine/key_names.h"

class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace app {

class TMainForm;

// The dialogs the preferences dialog opens for a key, a colour, a font and a file shortcut;
// each answers nothing (false) when the user cancelled. Without a key chooser the key
// buttons cannot be used, without a file-shortcut editor the list cannot be edited.
struct PreferencesChoosers {
  std::function<bool(engine::KeyCode& code)> choose_key;
  std::function<std::optional<TColor>(TColor current)> choose_color;
  std::function<std::optional<QFont>(const QFont& current)> choose_font;
  // The file-shortcut dialog: true on OK, the three values then replaced by the user's.
  std::function<bool(std::string& file, engine::KeyCode& code, std::string& display_name)>
      edit_file_shortcut;
};
// The platform's colour and font dialogs, and the program's file-shortcut dialog.
PreferencesChoosers StandardPreferencesChoosers();

// One row of the file-shortcut list: the file or command line, its key and the name shown.
struct FileShortcutRow {
  std::string file;
  engine::KeyCode code = 0;
  std::string display_name;
  bool operator==(const FileShortcutRow&) const = default;
};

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

  // The file-shortcut list. Without shortcuts it holds one empty row (no file), which is
  // never stored; a row's key is kept as its code, beside the key text shown.
  void SetFileShortcuts(const std::vector<FileShortcutRow>& rows);
  std::vector<FileShortcutRow> FileShortcuts() const;
  FileShortcutRow FileShortcutAt(int row) const;
  bool HoldsOnlyTheEmptyRow() const;
  // A new row for the file, edited at once; it goes again when the user cancels.
  void AddFileShortcutRow(const std::string& file);
  // The file-shortcut dialog until its values pass the list's checks; false on Cancel.
  bool EditFileShortcutRow(std::string& file, engine::KeyCode& code, std::string& display_name);
  void AddFileBtnClick();
  void EditBtnClick();
  void RemoveFileBtnClick();
  // The row dragged from one place to another; the rows between move up or down by one.
  void MoveFileShortcutRow(int from, int to);
  // Files dropped on the dialog while the file-shortcut page shows: the first becomes a row.
  void FilesDropped(const QStringList& paths);

  // The hot key as it was when the dialog opened: a new one that another program holds is
  // confirmed at OK.
  engine::KeyCode CurrentHotKey = 0;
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
  // File shortcuts.
  QTableWidget* FileGrid = nullptr;
  QPushButton* AddFileBtn = nullptr;
  QPushButton* EditBtn = nullptr;
  QPushButton* RemoveFileBtn = nullptr;
  // AutoReplace.
  QCheckBox* AutoReplaceBeepChk = nullptr;
  QCheckBox* AutoCompleteChk = nullptr;
  QRadioButton* AutoHintHideOpt = nullptr;
  QRadioButton* AutoHintNormalOpt = nullptr;
  QRadioButton* AutoHintShowOpt = nullptr;

  TMessageDialog FontMsg{this};
  TMessageDialog InvalidFileNameMsg{this};
  TMessageDialog IsHotKeyMsg{this};
  TMessageDialog InListMsg{this};
  TMessageDialog RemoveMsg{this};
  TMessageDialog HotKeyHeldMsg{this};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QWidget* CreateOperationPage();
  QWidget* CreateDisplayPage();
  QWidget* CreateFileShortcutsPage();
  QWidget* CreateAutoReplacePage();
  void HotKeyBtnClick();
  void PasteKeyBtnClick();
  void BackgroundColorBtnClick();
  void SetUpMessages();
  void SetFileShortcutRow(int row, const FileShortcutRow& shortcut);
  // OK closes the dialog unless the user keeps a new hot key that another program holds
  // from being taken.
  bool HotKeyConfirmed();
  // A chosen font keeps only its name, size and bold style; others are refused with FontMsg.
  void ChooseFont(const QFont& current, void (TPreferencesDlg::*set)(const QFont&));

  PreferencesChoosers choosers_;
  // A press on a data row of the list, which becomes a drag once the mouse has moved.
  std::optional<int> drag_from_;
  bool dragging_ = false;
  QPoint drag_start_;
};

// The dialog on start_page (the first page when outside the pages), filled from the main
// window; true for OK, which has stored every value in the main window. Where the loaded
// typing engine honours no delay (the 32-bit one), the delay box is not shown and the delay
// is kept.
bool ExecutePreferences(TMainForm& form, int start_page, const PreferencesChoosers& choosers);

}  // namespace app
