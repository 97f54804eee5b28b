// The input-tag dialog: asks for the parts of an input field's tag (the prompt of its input box,
// an optional variable name and an optional pick list, one item per line, with whether several
// items may be chosen). The caller builds the tag from what it answers. In its date form only
// the prompt and the variable name are asked. Its own tag menu on the pick list can put an input
// field of its own into a pick-list line, asked in a second dialog of the date form.
#pragma once

#include <QDialog>
#include <QFont>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/entry_editor/tag_menu.h"
#include "app/dialogs/msg_dlg.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

class MemoEditButtons;
class QtEditControl;
class TPanel;

class TInputTagDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kDesignedWidth = 469;
  static constexpr int kDesignedHeight = 295;
  static constexpr int kMinWidth = 470;
  static constexpr int kMinHeight = 290;
  static constexpr int kHelpContext = 36;
  static constexpr int kMaxPrompt = 100;
  static constexpr int kVariablePositions = 16;
  // Where a dialog opened from this one's tag menu stands, from this one's top-left corner.
  static constexpr int kNestedOffset = 25;

  // editor_font: the font of the main window's text boxes, which the pick list takes.
  explicit TInputTagDlg(const QFont& editor_font, QWidget* parent = nullptr);
  ~TInputTagDlg() override;

  // Switches a freshly made dialog to its date form: the pick list emptied, disabled and in the
  // form's colour under grey labels, without the multiple-selection box and the edit buttons.
  void PrepareDateTagDlg();
  bool IsDateForm() const { return date_form_; }

  // Filled when the dialog closes with OK.
  const std::string& VarName() const { return var_name_; }
  const std::string& PromptText() const { return prompt_text_; }
  // The pick list's lines, an empty last line not counted.
  std::vector<std::string> PickListLines() const;
  // What the dialog was given, as the tag menu builds the tag from it.
  InputTagAnswer Answer() const;

  void OKBtnClick();
  void CancelBtnClick();
  void UpdateEditButtons();
  TTagMenu& TagMenu() { return *tag_menu_; }
  QtEditControl& PickListControl() { return *pick_list_control_; }

  TPanel* MainPnl = nullptr;
  QLabel* CommentLbl = nullptr;
  QLineEdit* CommentEdit = nullptr;
  QLabel* VarLbl = nullptr;
  QLineEdit* VarEdit = nullptr;
  QLabel* PickListLbl = nullptr;
  QLabel* LinesLbl = nullptr;
  QPlainTextEdit* PickListMemo = nullptr;
  TPanel* ButtonPnl = nullptr;
  QCheckBox* MultiSelectChk = nullptr;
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

  TMessageDialog CancelMsg;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape presses Cancel.
  void reject() override;

 private:
  void FormResize();
  void MainPnlResize();
  void PickListMemoChange();
  // The nested dialog of the pick list's tag menu, for an input field inside one of its lines.
  std::optional<InputTagAnswer> AskNestedInputTag(bool date_field);

  QFont editor_font_;
  std::unique_ptr<QtEditControl> pick_list_control_;
  std::unique_ptr<TTagMenu> tag_menu_;
  MemoEditButtons* edit_buttons_ = nullptr;
  bool date_form_ = false;
  std::string var_name_;
  std::string prompt_text_;
};

// The captions the dialog shows in its four uses.
constexpr const char* kInputTagCaption = "Define @INPUT Tag";
constexpr const char* kInputDateTagCaption = "Define @INPUTDATE Tag";
constexpr const char* kNestedInputTagCaption = "Insert @INPUT Tag Into Pick List";
constexpr const char* kNestedInputDateTagCaption = "Insert @INPUTDATE Tag Into Pick List";

// The entry editor's asker: the input-tag dialog in its full form, or its date form for a date
// field, with the given font on the pick list.
InputTagAsker StandardInputTagAsker(const QFont& editor_font);

}  // namespace app
