// The entry editor: the modal dialog in which the user edits one dictionary entry, its keyword,
// description, shortcut key and Text To Type, with the tag menu for the text. It checks that
// the keyword is not empty and that every left brace of the text is closed; whether the
// keyword or the shortcut is free in the dictionary is for its callers.
#pragma once

#include <QDialog>
#include <QFont>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/dialogs/entry_editor/tag_menu.h"
#include "app/dialogs/msg_dlg.h"
#include "engine/dictionary_item.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class MemoEditButtons;
class QtEditControl;
class TPanel;

// Which fields of the entry the editor lets the user change.
constexpr std::uint16_t kEditAllFields = 0x01;
constexpr std::uint16_t kEditKeyword = 0x02;
constexpr std::uint16_t kEditShortcut = 0x04;
constexpr std::uint16_t kEditDescription = 0x08;
constexpr std::uint16_t kEditText = 0x10;
// OK can be pressed at once (the entry arrives filled in).
constexpr std::uint16_t kEditOkEnabled = 0x40;

// What the editor takes from the main window.
struct EntryEditorSettings {
  QFont editor_font;
  // The input-tag dialog of the tag menu; none disables the input-field items.
  InputTagAsker ask_input_tag;
  // Checks the spelling of the text box; none hides the Spell Check button.
  std::function<void(QWidget& owner, QtEditControl& text)> spell_check;
};

// The offset (CR LF counted as two) of the first "{" of text that no "}" closes; nothing when
// every one is closed.
std::optional<int> UnclosedBraceOffset(std::string_view text);

class TDictionaryEditDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDesignedWidth = 470;
  static constexpr int kDesignedHeight = 329;
  static constexpr int kMinHeight = 290;
  static constexpr int kHelpContext = 19;
  static constexpr int kMaxKeyword = 32;

  explicit TDictionaryEditDlg(const EntryEditorSettings& settings, QWidget* parent = nullptr);
  ~TDictionaryEditDlg() override;

  // Fills the dialog from entry and applies the field permissions.
  void Prepare(const engine::TDictionaryItem& entry, std::uint16_t flags, std::string_view mode);
  // Writes the permitted fields back into entry.
  void WriteBack(engine::TDictionaryItem& entry) const;

  engine::KeyCode SelectedShortCut() const { return selected_shortcut_; }
  void SetSelectedShortCut(engine::KeyCode code);
  void UpdateEditButtons();
  TTagMenu& TagMenu() { return *tag_menu_; }
  QtEditControl& TextMemoControl() { return *text_memo_control_; }

  void OKBtnClick();
  void CancelBtnClick();
  void ShortcutBtnClick();
  void WordWrapChkClick();

  TPanel* MainPnl = nullptr;
  QLabel* KeywordLbl = nullptr;
  QLineEdit* KeywordEdit = nullptr;
  QPushButton* ShortcutBtn = nullptr;
  QLineEdit* ShortcutEdit = nullptr;
  QLabel* DescLbl = nullptr;
  QLineEdit* DescEdit = nullptr;
  QFrame* Bevel1 = nullptr;
  QLabel* TextLbl = nullptr;
  QPlainTextEdit* TextMemo = nullptr;
  QCheckBox* WordWrapChk = nullptr;
  QPushButton* SpellCheckBtn = nullptr;
  TPanel* ButtonPnl = nullptr;
  QPushButton* TagsBtn = nullptr;
  QPushButton* UndoBtn = nullptr;
  QPushButton* CutBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* PasteBtn = nullptr;
  QPushButton* SelectAllBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
  QTimer Timer1;

  TMessageDialog NoKeywordMsg;
  TMessageDialog UnbalancedBraceMsg;
  TMessageDialog ExitMsg;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // Escape presses Cancel.
  void reject() override;

 private:
  void FormResize();
  void MainPnlResize();
  void EnableOK();
  // Keeps the text within the Text To Type's limit.
  void LimitText(int position, int added);
  void ShowKeywordInLowerCase();

  EntryEditorSettings settings_;
  std::unique_ptr<QtEditControl> text_memo_control_;
  std::unique_ptr<TTagMenu> tag_menu_;
  MemoEditButtons* edit_buttons_ = nullptr;
  std::uint16_t flags_ = kEditAllFields;
  engine::KeyCode selected_shortcut_ = 0;
  bool limiting_ = false;
};

// Shows the editor for entry; true when the user closed it with OK (the permitted fields of
// entry then hold what was edited), false after Cancel (entry unchanged).
bool EditDictionaryEntry(engine::TDictionaryItem& entry, std::uint16_t flags, std::string_view mode,
                         const EntryEditorSettings& settings, QWidget* parent = nullptr);

}  // namespace app
