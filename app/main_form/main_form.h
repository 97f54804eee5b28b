// The main window of QUILLMRK: the keyword box and the Text To Type above, the dictionary grid
// and its pages below, the menus; the hot-key road, Type It and the typing timer; the program's
// settings, from start-up to shutdown.
//
// The window is also a window of the desktop (platform/messages.h): the keyboard hook library
// reports keys to it and link libraries send it their requests. Its handlers are split by
// concern over the main_form_*.cc files.
//
// Fields and controls that the program's other windows share carry the system's own names and
// are public, as the fields of a form are.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/adapters/vcl_color.h"
#include "app/dialogs/file_dialog.h"
#include "app/dialogs/msg_dlg.h"
#include "app/link/link_library_host.h"
#include "app/link/link_messages.h"
#include "app/main_form/dependent_windows.h"
#include "app/main_form/main_window_queries.h"
#include "engine/dictionary_list.h"
#include "engine/hook_library.h"
#include "engine/key_names.h"
#include "platform/clipboard.h"
#include "platform/date_time.h"
#include "platform/messages.h"
#include "platform/streams.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace platform {
class TIniFile;
}

namespace app {

class QtEditControl;
class QtLineEditControl;
class TDictionaryGrid;
class TGrabBar;
class TPageTabBar;
class TPanel;
class TXFindDialog;
class WidgetWindow;

constexpr std::string_view kBaseCaption = "Quillmark 5";
constexpr std::string_view kHelpFileName = "QUILLMRK.HLP";
constexpr std::string_view kPagesFileName = "PAGES.CFG";
constexpr std::string_view kHistoryFileName = "HISTORY.CFG";
constexpr std::string_view kNoDictionaryName = "[None]";
constexpr std::size_t kMaxHistoryLines = 8;
// The grid's default column width.
constexpr int kDefaultColWidth = 64;
constexpr int kMaxTextToTypeLength = 32000;

// A line of a string list with the key code attached to it, as the file shortcut lists keep
// their lines.
struct TCodedString {
  std::string text;
  engine::KeyCode object = 0;
  bool operator==(const TCodedString&) const = default;
};
using TCodedStringList = std::vector<TCodedString>;

// A line of KeyList: a key code as decimal text, and the keyword of the entry whose shortcut
// it is (none for line 0, the hot key). The entry is looked up when the key is used, so that a
// line never outlives its entry (KeyListEntry).
struct TKeyListItem {
  std::string text;
  std::string keyword;
};

// The standard exception box: the error's text with the stop icon, captioned with the
// application's title.
void ShowStandardExceptionBox(std::string_view text, std::string_view title);

class TMainForm : public QMainWindow,
                  public platform::WindowProcedure,
                  public MainWindowQueries,
                  public KeystrokeStatistics {
  Q_OBJECT

 public:
  // The windows that depend on this one; none takes the program's own. The caller's outlive
  // the window.
  explicit TMainForm(DependentWindows* windows = nullptr, QWidget* parent = nullptr);
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // The creation of the window's handle and the form's creation: binds the hook library, then
  // reads the settings and opens the first dictionary. False when an error in the settings ends
  // the program (it has been shown).
  bool Create();
  // The main window's handle on the desktop, the one the hook library reports to.
  platform::HWND Handle() const { return own_window_->handle(); }
  platform::HWND KeywordEditWindow() const;
  platform::HWND HideBtnWindow() const;
  platform::HWND AutoReplaceChkWindow() const;

  // Every message of the desktop: the hook library's, the link libraries', its own posted ones.
  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) override;

  // ---- Controls

  TPanel* MainPnl = nullptr;
  TPanel* InputPnl = nullptr;
  TPanel* DictionaryPnl = nullptr;
  TGrabBar* GrabBar = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* KeywordEdit = nullptr;
  QLabel* Label3 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* TypeItBtn = nullptr;
  QPushButton* HideBtn = nullptr;
  QCheckBox* AutoReplaceChk = nullptr;
  QLabel* AutoReplaceLbl = nullptr;
  QLabel* AutoReplaceALbl = nullptr;
  QLabel* Label2 = nullptr;
  QToolButton* Image1 = nullptr;
  QLabel* DictionaryFileLbl = nullptr;
  TDictionaryGrid* Grid = nullptr;
  TPageTabBar* TabSet1 = nullptr;
  QTimer Timer1;

  // The Text To Type memo and the keyword box as the engine reads and writes them.
  QtEditControl& Memo1Control() { return *memo1_control_; }
  QtLineEditControl& KeywordEditControl() { return *keyword_edit_control_; }

  // ---- Menus

  QMenu* File1 = nullptr;
  QAction* New1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Save1 = nullptr;
  QAction* SaveAs1 = nullptr;
  QAction* CloseFile1 = nullptr;
  QAction* Preferences1 = nullptr;
  QAction* PrinttoFile1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* FileHistory1 = nullptr;
  QMenu* Dictionary1 = nullptr;
  QAction* Add1 = nullptr;
  QAction* Modify1 = nullptr;
  QAction* Remove1 = nullptr;
  QAction* Copy1 = nullptr;
  QAction* Paste1 = nullptr;
  QAction* Find1 = nullptr;
  QAction* FindNext1 = nullptr;
  QAction* ShowShortcuts1 = nullptr;
  QAction* Info1 = nullptr;
  QMenu* Shortcuts1 = nullptr;
  QAction* EditShortcuts1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* Contents1 = nullptr;
  QAction* Stats1 = nullptr;
  QAction* Warranty1 = nullptr;
  QMenu* DictionaryPopup = nullptr;
  QAction* OpenFile1 = nullptr;
  QAction* CloseFile2 = nullptr;
  QAction* SaveFile1 = nullptr;
  QAction* Add2 = nullptr;
  QAction* Modify2 = nullptr;
  QAction* Remove2 = nullptr;
  QAction* Copy2 = nullptr;
  QAction* Paste2 = nullptr;
  QAction* ShowShortcuts2 = nullptr;

  // ---- Message components

  TMessageDialog AlreadyRunningMsg;
  TMessageDialog ExitMsg;
  TMessageDialog SaveMsg;
  TMessageDialog OpenErrorMsg;
  TMessageDialog ExecuteErrorMsg;
  TMessageDialog LinkErrorMsg;
  // A dictionary whose entries end before its file does, and the question before a save
  // writes over such a file.
  TMessageDialog DamagedFileMsg{this};
  TMessageDialog SaveOverDamagedMsg{this};
  // Type It refused for a text with input fields; a text too long to type whole.
  TMessageDialog InputFieldsMsg;
  TMessageDialog TooLongMsg;

  // ---- State the program's windows share

  bool Started = false;
  bool SettingsLoaded = false;
  bool AlreadyRunning = false;
  bool RunMinimizedDone = false;
  bool WindowsEnding = false;
  bool FilterInstalled = false;
  bool ThunksLoaded = false;
  std::uint32_t OwnThreadId = 0;
  std::string BaseCaption;
  platform::UINT EntryClipboardFormat = 0;
  // Never null: the link libraries' UM_GETDICTIONARY answers the address of this variable.
  std::unique_ptr<engine::TDictionaryList> Dictionary;
  std::vector<std::string> HistoryList;
  std::vector<TKeyListItem> KeyList;
  TCodedStringList FileShortcutList;
  TCodedStringList DisplayNameList;
  QFont EditorFont;
  platform::TMemoryStream PrefixStream;
  platform::TMemoryStream SuffixStream;
  platform::TMemoryStream AnswerBuffer;
  std::string AddEntryKeyword;
  platform::TMemoryStream AddEntryText;
  int KeyColWidth = kDefaultColWidth;
  int ShortCutColWidth = kDefaultColWidth;
  bool DisplayShortCuts = true;
  engine::KeyCode HotKeyCode = 0;
  engine::KeyCode PasteKeyCode = 0;
  std::string PasteEscape;
  std::uint16_t TypingDelay = 0;
  bool RemainIconized = false;
  bool BeepOnHotKey = false;
  bool BeepOnEmptyText = false;
  bool QuickKeywordInput = false;
  bool UseClipboard = false;
  bool RunMinimized = false;
  bool NoConfirmExit = false;
  bool AutoSave = false;
  bool BeepAfterInsert = false;
  std::uint8_t AutoReplaceOptions = 0;
  std::int64_t AutoKeys = 0;
  std::int64_t UserKeys = 0;
  platform::TDateTime StatDate = 0;

  // The hot-key road.
  platform::HWND TargetWindow = platform::kNoWindow;
  platform::HWND TargetWindow32 = platform::kNoWindow;
  std::uint32_t AttachedThreadId = 0;
  std::uint8_t TypingState = 0;
  bool InputFieldMode = false;
  std::int16_t SavedHookState = 0;
  bool ControlsLocked = false;
  std::int64_t ClipboardCharCount = 0;

  // The pages.
  std::string DictionaryFileName;
  bool Modified = false;
  bool OpeningDictionary = false;
  bool MovingTab = false;

  // The keyword box.
  bool SkipKeywordChange = false;

  engine::HookLibrary& Hook() { return hook_; }
  TLinkLibraryHost& LinkLibrary() { return link_; }
  engine::TDictionaryList* const* DictionaryVariable() const { return &dictionary_pointer_; }

  // ---- Start-up, settings and shutdown

  void LoadSettings();
  // HISTORY.CFG, PAGES.CFG and the INI keys kept each time; an error writing the INI file
  // goes on to the caller.
  void SaveSettings();
  // The keys the preferences dialog changes, in their order, then SaveSettings.
  void SavePreferenceSettings();
  // The save question for a modified dictionary; Cancel raises the silent abort.
  void SaveIfModified();
  void Preferences1Click(bool from_shortcuts_menu);
  void SetHotKeyShortCut(engine::KeyCode code);
  void SetEditorFont(const QFont& font);
  void SetGridFont(const QFont& font);
  QFont GetGridFont() const;
  void BuildShortcutsMenu();
  void ShortcutMenuItemClick(engine::KeyCode code);
  void ShutdownHooks();
  // Closing: settings saved, the dictionary's save question, the exit question; true when the
  // window may close.
  bool FormCloseQuery();
  // The desktop session ends: the same, without the exit question.
  bool WMQueryEndSession();
  // The caption a file shortcut's menu item gets from its line and display name.
  static std::string ShortcutMenuCaption(const std::string& line, const std::string& display_name);
  void ShowHelp(int context);

  // The keystroke statistics (main_form_settings.cc), counted in 64 bits.
  void GetKeystrokeCounts(std::int64_t& program_count, std::int64_t& user_count) override;
  platform::TDateTime StatisticsDate() const override { return StatDate; }
  void ResetStatistics() override;
  void Info1Click();
  void Stats1Click();

  // ---- The hot-key road, Type It and the typing timer

  platform::LRESULT UMHookKey(platform::WPARAM wparam, platform::LPARAM lparam);
  void UMStartPlayback();
  platform::LRESULT UMJammedKeyDown(engine::KeyCode code);
  void UMJammedKeyUp(engine::KeyCode code);
  void UMMouseClicked(platform::UINT mouse_message);
  void UMRetypeKey(platform::WPARAM vk);
  void UMRunFileShortcut(engine::KeyCode code);
  void UMInsertJammedKey(engine::KeyCode code);
  void TypeItBtnClick();
  void StartTyping();
  void Timer1Timer();
  void TransferText(platform::EditControl& memo);
  void SetClipboardCommand(engine::KeyCode code);
  void ReturnToTarget();
  void AttachTargetThread(platform::HWND window);
  void SetInputFieldMode(bool on);
  void LockMainControls(bool lock);
  void SetTopmost(QWidget& window, bool on);
  bool IsTopmost(const QWidget& window) const;
  void FocusWindow(QWidget& widget, platform::HWND window);
  platform::HWND ForegroundWindow();
  bool IsMenuCommandAllowed(const QObject* sender) const;
  bool RunFileShortcut(engine::KeyCode code, bool& launched);
  void HideBtnClick();
  void ApplicationActivate();
  void ApplicationDeactivate();
  void ApplicationMinimize();
  void FormActivate();
  // Unhandled errors of the window's handlers: the standard exception box.
  void ApplicationException(const std::exception& error);
  // The key the window previews before its controls; true when it is taken.
  bool FormKeyDown(const QKeyEvent& event);

  // The application's window state, as the hot-key road sees it.
  bool IsIconic() const;
  // The program's form that is active, or was last.
  QWidget* ActiveForm() const;
  bool IsApplicationActive() const;
  void MinimizeApplication();
  void RestoreApplication();
  // The application's title (the icon's caption).
  const std::string& ApplicationTitle() const { return application_title_; }
  void SetApplicationTitle(const std::string& title);

  // ---- Pages, files and history

  void OpenDictionaryPage(std::string name);
  void OpenDictionary(std::string name);
  void CloseDictionary();
  // False when the user chose not to write over a damaged file (nothing was written).
  bool SaveDictionary(const std::string& name);
  void SetDictionaryFileName(const std::string& name);
  void SetModified(bool modified);
  void UpdateCaption();
  void BuildHistoryMenu();
  void GetDictionaryLines(std::string& line1, std::string& line2, std::string& line3) const;
  void New1Click();
  void AddFile1Click(const QObject* sender);
  void Save1Click(const QObject* sender);
  void SaveAs1Click();
  void CloseFile1Click();
  void Exit1Click();
  void File1Click();
  void HistoryItemClick(int line);
  bool TabSet1Change(int new_index);
  void TabSet1Click();

  // ---- Keyword box and grid

  void FillGrid(int index);
  void BuildKeyList();
  void SetGridTopRow(int row);
  void IncrementalSearch();
  void ShowEntryAtRow(int row);
  void ShowEntryOfKeyword();
  void GridSelectCell(int row);
  void GridMouseUp();
  void KeywordEditChange(const QObject* sender);
  // True when the key is consumed.
  bool KeywordEditKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void ShowShortcuts1Click();
  void Dictionary1Click();
  void SetBackgroundColor(TColor color);
  TColor GetBackgroundColor() const;
  void InputPnlResize();
  void DictionaryPnlResize();
  // The entry of a grid row, or none.
  engine::TDictionaryItem* EntryAtRow(int row) const;

  // ---- Entry commands (main_form_entries.cc)

  void Add1Click();
  void Modify1Click();
  void Remove1Click();
  // False when the entry could not be put on the clipboard.
  bool Copy1Click();
  void Paste1Click();
  void Find1Click(const QObject* sender);
  void FindNext1Click(const QObject* sender);
  void PrinttoFile1Click();
  // True, after its message, when another entry has the keyword (own index -1: a new entry).
  bool CheckKeywordConflict(int own_index, const std::string& keyword);
  // True, after its message, when the shortcut is the hot key or another entry's.
  bool CheckShortcutConflict(const std::string& keyword, engine::KeyCode shortcut);

  TMessageDialog KeywordExistsMsg{this};
  TMessageDialog ShortCutExistsMsg{this};
  TMessageDialog RemoveMsg{this};
  TMessageDialog TextNotFoundMsg{this};
  // An entry on the clipboard that cannot be read.
  TMessageDialog PasteErrorMsg{this};
  TXFindDialog* XFindDialog1 = nullptr;

  // ---- AutoReplace

  void AutoReplaceChkClick();
  void AutoReplaceLblClick();
  // A link library could not be loaded: "Error opening %s", except for the default library
  // while it is not installed, which the status line names while AutoReplace is on.
  void LinkLibraryFailed(const std::string& path);

  // ---- What the dependent windows ask (main_form_dependents.cc)

  platform::HWND TypingTarget() const override;
  bool IsInInputFieldMode() const override;
  const engine::TDictionaryList& LoadedDictionary() const override;
  const std::string& LoadedDictionaryFileName() const override;
  WindowPresence TextToTypeDialogPresence() const override;
  WindowPresence InputFieldFormPresence() const override;

  // ---- What link libraries' messages need (main_form_link.cc)

  InputFieldWindows InputFields() const;
  engine::ProgramKey ClassifyProgramKey(engine::KeyCode code) const;
  void BringUpForAddEntry();
  void RunAddCommand();
  void ShowError(const std::string& text);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // Closing was accepted: the program ends.
  void FormClosed();

 private:
  // The layout of the window: panels, controls, menus (main_form_layout.cc, main_form_menus.cc).
  void CreateControls();
  void CreateMenus();
  void CreateMessageComponents();
  void CreateEntryCommands();
  void ConnectHandlers();

  // Start-up steps (main_form_startup.cc).
  void CreateWnd();
  void FormCreate();
  void OpenFirstDictionary();
  void FormShow();
  void FormHide();
  // Settings steps (main_form_settings.cc).
  void ReadPreferences(const platform::TIniFile& ini);
  void ReadStatistics(const platform::TIniFile& ini);
  void ReadFileShortcuts(const platform::TIniFile& ini);
  void WriteFileShortcuts(platform::TIniFile& ini);
  // Every page of PAGES.CFG but the one opened_later (made, not read) is opened.
  void ReopenPages(const std::string& opened_later);
  void ReadHistory(std::optional<std::vector<std::string>> lines);
  // A line of the list files as a full path: trimmed, a bare name in the program folder.
  static std::string ListedFile(const std::string& line);
  static std::string FirstListedFile(const std::vector<std::string>& lines);
  // The tab texts, with the lines of pages whose files were missing at start.
  std::vector<std::string> PageListLines() const;
  int ClientWidth();
  int ClientHeight();
  // File shortcuts (main_form_file_shortcuts.cc).
  const TCodedString* FindFileShortcut(engine::KeyCode code) const;
  bool Launch(const std::string& file, const std::string& parameters);
  // The hot-key road's own steps (main_form_hotkey.cc).
  platform::LRESULT HandleHookKey(engine::KeyCode code, unsigned kind, platform::LPARAM lparam);
  void TriggerReleased(engine::KeyCode code, std::int16_t link_answer, bool file_shortcut,
                       engine::TDictionaryItem* entry, int key_index,
                       platform::HWND calling_window);
  void ShowKeywordBox();
  int IndexOfKeyList(engine::KeyCode code) const;
  // The entry of KeyList's line, when the loaded dictionary still has it with that shortcut.
  engine::TDictionaryItem* KeyListEntry(int index) const;
  // Type It's own steps (main_form_typing.cc): the question before a text is typed cut (true
  // to type it), the end of a transfer that types nothing, the text put on the clipboard for
  // its paste, the user's clipboard given back at once when the transfer pastes nothing.
  bool ConfirmTextCut();
  void EndTransferUntyped();
  void PutTextForPaste(const std::string& text);
  void GiveBackUsersClipboard();
  // Pasting the clipboard into the memo, as the link library's answers ask.
  void PasteClipboardIntoMemo();
  bool IsMainWindowHandle(platform::HWND window) const;
  // Runs a handler of the window; an error is shown as unhandled errors are.
  void Guarded(const std::function<void()>& handler);
  // Pages (main_form_pages.cc).
  int IndexOfPage(const std::string& name) const;
  void RemoveDuplicatePages();
  std::optional<std::string> ChooseDictionaryToOpen();
  void SaveCommand();
  bool AgreeToSaveOverDamagedFile(const std::string& name);
  void InsertHistory(const std::string& name);
  void RemoveHistoryLine(const std::string& name);
  void WriteListFile(std::string_view file_name, const std::vector<std::string>& lines);
  std::vector<std::string> ReadListFile(std::string_view file_name);
  std::optional<std::string> ChooseFile(const FileDialogSpec& spec);
  // The grid and keyword box's helpers (main_form_grid.cc).
  bool KeywordEditHasFocus() const;
  std::string CurrentRowKeywordPrefix(std::size_t length) const;
  void ApplyGridColumns();

  // A scope in which the main window is hidden (while a dialog of its own is open); it shows
  // again when the scope ends, whatever happened.
  class HiddenWhileDialog {
   public:
    explicit HiddenWhileDialog(TMainForm& form);
    ~HiddenWhileDialog();
    HiddenWhileDialog(const HiddenWhileDialog&) = delete;
    HiddenWhileDialog& operator=(const HiddenWhileDialog&) = delete;

   private:
    TMainForm& form_;
    bool was_visible_;
  };

  std::unique_ptr<DependentWindows> own_windows_;
  DependentWindows& windows_;
  std::unique_ptr<platform::OwnWindow> own_window_;
  std::unique_ptr<WidgetWindow> keyword_edit_window_;
  std::unique_ptr<WidgetWindow> hide_btn_window_;
  std::unique_ptr<WidgetWindow> auto_replace_chk_window_;
  std::unique_ptr<QtEditControl> memo1_control_;
  std::unique_ptr<QtLineEditControl> keyword_edit_control_;
  // Holds Dictionary's object: the address of this variable is what UM_GETDICTIONARY answers.
  engine::TDictionaryList* dictionary_pointer_ = nullptr;
  std::unique_ptr<LinkMessageContext> link_context_;
  engine::HookLibrary hook_;
  TLinkLibraryHost link_;
  std::string application_title_;
  std::string open_dialog_file_name_;
  // The file of the loaded dictionary when it could not be read to its end, and the entries
  // read from it; its bytes are not written over unless the user agrees.
  struct DamagedFile {
    std::string path;
    int entries = 0;
  };
  std::optional<DamagedFile> damaged_file_;
  QPointer<QWidget> last_active_form_;
  // Lines of PAGES.CFG whose files were missing at start, each with the number of pages
  // before it; written back with the pages.
  struct MissingPage {
    std::size_t pages_before = 0;
    std::string line;
  };
  std::vector<MissingPage> missing_pages_;
  std::vector<QAction*> history_items_;
  std::vector<QAction*> shortcut_items_;
  bool first_show_done_ = false;
  // The status line says that the default link library is missing.
  bool missing_link_library_shown_ = false;
  bool grid_select_running_ = false;
  bool keyword_auto_select_ = true;
  // The Text To Type was cut to what the memo holds, from this many characters.
  bool memo_text_cut_ = false;
  bool cutting_memo_ = false;
  std::size_t memo_whole_length_ = 0;
  bool minimize_notified_ = false;
  bool topmost_ = false;
  bool deactivate_handler_on_ = false;
  // The desktop told of another program's activation (WM_ACTIVATEAPP) before Qt did: Qt's
  // report of it is the same deactivation.
  bool early_deactivation_ = false;
  // Key downs the program took as triggers, and their count when the typing timer started.
  std::uint32_t trigger_count_ = 0;
  std::uint32_t typing_trigger_ = 0;
  // What the user had on the clipboard before a link library put its replacement there: it
  // comes back after the paste of that replacement, or at once when the transfer that follows
  // pastes nothing (the replacement is typed by keys, or nothing is typed).
  std::unique_ptr<platform::ClipboardContents> users_clipboard_;
  // Dialogs of the program open over the hidden main window (HiddenWhileDialog).
  int program_dialogs_open_ = 0;
  // Another program got the focus while a dialog of the program was open, which kept the
  // hook quiet: once the dialogs have closed, the hook listens unless the program has the
  // focus again (SettleDeferredDeactivation).
  bool deactivation_deferred_ = false;
  void SettleDeferredDeactivation();
  // The entry commands come with the entry editor.
  bool entry_commands_available_ = true;
};

}  // namespace app
