// What the dialogs built around one text box share (the entry editor, the input-tag dialog):
// their buttons and labels, the OK, Cancel and Help buttons down the right edge beside the main
// panel, the row of the tag button and the edit buttons below the box, the placement the INI
// file keeps, and the timer that rests while a dialog of the tag menu is open.
#pragma once

#include <array>
#include <string_view>

class QDialog;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace app {

class TMessageDialog;
class TTagMenu;

// A button that Enter does not press unless it has the focus.
QPushButton* MakeDialogButton(QWidget* parent, const char* name, const char* caption,
                              const char* hint = nullptr);
// A label whose mnemonic gives the focus to its buddy.
QLabel* MakeBuddyLabel(QWidget* parent, const char* caption, QWidget* buddy, int left, int top);

struct SideButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* help = nullptr;
};
// OK (the default button), Cancel and Help.
SideButtons MakeSideButtons(QDialog& dialog, const char* ok_caption);
// The buttons one above the other at the dialog's right edge, the main panel filling the rest.
void PlaceBesideSideButtons(const QDialog& dialog, const SideButtons& buttons, QWidget& main_panel);

struct EditButtonRow {
  QPushButton* tags = nullptr;
  QPushButton* undo = nullptr;
  QPushButton* cut = nullptr;
  QPushButton* copy = nullptr;
  QPushButton* paste = nullptr;
  QPushButton* select_all = nullptr;
};
// The hints of the row's buttons, in its order.
using EditButtonHints = std::array<const char*, 6>;
// The row at top on the panel, each button width wide.
EditButtonRow MakeEditButtonRow(QWidget& panel, const EditButtonHints& hints, int top, int width);

// The dialog's place and size from its section of the program's INI file, and back; without
// the file the dialog keeps its designed place.
void RestoreDialogPlacement(QWidget& dialog, std::string_view section);
void SaveDialogPlacement(QWidget& dialog, std::string_view section);

// The question before unsaved changes are thrown away: "Abandon changes. Are you sure?" with
// Yes and No, No the default.
void MakeAbandonChangesQuestion(TMessageDialog& question);

// The timer stops while an input field's dialog of the menu is open and runs again after it.
void RestWhileTagDialogOpen(TTagMenu& menu, QTimer& timer);

}  // namespace app
