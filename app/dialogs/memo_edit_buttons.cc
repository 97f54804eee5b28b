#include "app/dialogs/memo_edit_buttons.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>
#include <string>

#include "app/controls/qt_edit_control.h"
#include "platform/clipboard.h"

namespace app {

MemoEditButtons::MemoEditButtons(QPlainTextEdit& memo, QtEditControl& control, Buttons buttons)
    : QObject(&memo), memo_(memo), control_(control), buttons_(buttons) {
  const auto wire = [this](QPushButton* button, void (MemoEditButtons::*action)()) {
    if (button != nullptr) connect(button, &QPushButton::clicked, this, action);
  };
  wire(buttons_.undo, &MemoEditButtons::Undo);
  wire(buttons_.cut, &MemoEditButtons::Cut);
  wire(buttons_.copy, &MemoEditButtons::Copy);
  wire(buttons_.paste, &MemoEditButtons::Paste);
  wire(buttons_.select_all, &MemoEditButtons::SelectAll);
}

void MemoEditButtons::Update() {
  try {
    const auto enable = [](QPushButton* button, bool enabled) {
      if (button != nullptr) button->setEnabled(enabled);
    };
    enable(buttons_.undo, memo_.document()->isUndoAvailable());
    const bool selected = memo_.textCursor().hasSelection();
    enable(buttons_.cut, selected);
    enable(buttons_.copy, selected);
    enable(buttons_.paste, platform::TheClipboard().HasFormat(platform::CF_TEXT));
  } catch (...) {
    // The buttons stay as they were until the next update.
  }
}

void MemoEditButtons::AfterAction() {
  Update();
  memo_.setFocus();
}

void MemoEditButtons::Undo() {
  memo_.undo();
  AfterAction();
}

void MemoEditButtons::Copy() {
  if (control_.SelLength() > 0) {
    std::string block = control_.Text().substr(static_cast<std::size_t>(control_.SelStart()),
                                               static_cast<std::size_t>(control_.SelLength()));
    block.push_back('\0');
    platform::Clipboard& clipboard = platform::TheClipboard();
    clipboard.Empty();
    clipboard.SetData(platform::CF_TEXT, std::move(block));
  }
  AfterAction();
}

void MemoEditButtons::Cut() {
  if (control_.SelLength() > 0 && !memo_.isReadOnly()) {
    Copy();
    control_.ReplaceSelection("");
  }
  AfterAction();
}

void MemoEditButtons::Paste() {
  const std::optional<std::string> block = platform::TheClipboard().GetData(platform::CF_TEXT);
  if (block && !memo_.isReadOnly()) {
    control_.ReplaceSelection(std::string_view(*block).substr(0, block->find('\0')));
  }
  AfterAction();
}

void MemoEditButtons::SelectAll() {
  memo_.selectAll();
  AfterAction();
}

}  // namespace app
