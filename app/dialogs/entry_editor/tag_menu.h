// The tag menu of a text box: inserts the brace tags that the typing expands (dates and times,
// keystrokes, remarks, braces, line deletion, input fields and the variables they define).
// Every insertion empties the box's undo buffer and passes its pieces through the clipboard, so
// that one Undo removes the whole tag and the clipboard holds the last piece afterwards.
#pragma once

#include <QObject>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace app {

class QtEditControl;

// What the input-tag dialog was given for one input field.
struct InputTagAnswer {
  std::string var_name;
  std::string prompt_text;
  bool multiple_selections = true;
  // The pick list's lines, an empty last line not counted.
  std::vector<std::string> pick_lines;
};

// Asks for the parts of an input field (a date field when date_field is set); nothing on
// Cancel.
using InputTagAsker = std::function<std::optional<InputTagAnswer>(QWidget& owner, bool date_field)>;

// The pieces an input field's tag is inserted in, in their order.
std::vector<std::string> InputTagPieces(const InputTagAnswer& answer, bool date_field);
// The variables that the input fields of a text define, in the order of the text ("{@INPUT(X)"
// and "{@INPUTDATE(X)", letters in any case), a name defined twice named twice.
std::vector<std::string> InputVariableNames(std::string_view text);

class TTagMenu : public QObject {
  Q_OBJECT

 public:
  // owner: the dialog of the text box, parent of the dialogs the menu opens. Without an asker
  // the input-field items cannot be chosen.
  TTagMenu(QPlainTextEdit& memo, QtEditControl& control, QWidget& owner, InputTagAsker asker);
  ~TTagMenu() override;

  QMenu* TagsPopup() const { return popup_; }
  // The menu at the tag button's place: right of the box, near its top.
  void PopupBesideMemo();
  // Runs while a dialog of an input field is open: false before it opens, true after.
  void SetNestedDialogHandler(std::function<void(bool running)> handler) {
    nested_dialog_ = std::move(handler);
  }

  void EmptyUndoBuffer();
  void InsertViaClipboard(std::string_view text);
  void InsertTag(std::string_view word);
  // The variable items, made anew from the box's text.
  void TagsPopupPopup();

  QAction* None1 = nullptr;
  QAction* Input1 = nullptr;
  QAction* InputDateField1 = nullptr;
  QMenu* InsertVariable1 = nullptr;
  QAction* DefineNewVariable1 = nullptr;
  QAction* Tab1 = nullptr;
  QAction* Keystroke1 = nullptr;
  QAction* LongDate1 = nullptr;
  QAction* ShortDates1 = nullptr;
  QAction* LongTime1 = nullptr;
  QAction* ShortTimes1 = nullptr;
  QAction* Remark1 = nullptr;
  QAction* DeleteLine1 = nullptr;
  QAction* LeftBrace1 = nullptr;
  QAction* RightBrace1 = nullptr;

  void InputFieldClick(bool date_field);
  void Keystroke1Click();
  void Remark1Click();

 protected:
  // The menu's key shortcuts work while the text box has the focus, before the box's own keys.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The pieces, one after the other at the caret, as one step of the box's undo.
  void InsertPieces(const std::vector<std::string>& pieces);
  QAction* ActionOfKey(int key_with_modifiers) const;

  QPlainTextEdit& memo_;
  QtEditControl& control_;
  QWidget& owner_;
  InputTagAsker asker_;
  QMenu* popup_;
  std::vector<QAction*> variable_items_;
  std::function<void(bool)> nested_dialog_;
};

}  // namespace app
