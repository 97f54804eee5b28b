#include "app/dialogs/entry_editor/tag_menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "app/adapters/qt_text.h"
#include "app/adapters/screen_cursor.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/msg_dlg.h"
#include "app/dialogs/shortcut_dlg.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/date_time.h"
#include "platform/format_date_time.h"

namespace app {
namespace {

constexpr std::string_view kInputTagStart = "{@INPUT";
// How much of the text after "{@INPUT" is looked at for a variable's name.
constexpr std::size_t kVariableLookahead = 100;

QString DateCaption(const char* caption, std::string platform::FormatSettings::*format) {
  const platform::FormatSettings& settings = platform::CurrentFormatSettings();
  const std::string now = platform::FormatDateTime(settings.*format, platform::Now(), settings);
  return QString::fromLatin1(caption).arg(QStringFromAnsi(now));
}

}  // namespace

std::vector<std::string> InputTagPieces(const InputTagAnswer& answer, bool date_field) {
  std::vector<std::string> pieces = {date_field ? "{@INPUTDATE" : "{@INPUT"};
  if (!answer.var_name.empty()) pieces.push_back("(" + answer.var_name + ")");
  if (!answer.prompt_text.empty()) pieces.push_back(" " + answer.prompt_text);
  if (!date_field && !answer.pick_lines.empty()) {
    if (!answer.multiple_selections) pieces.push_back(" @SINGLE");
    pieces.push_back("\r\n");
    for (const std::string& line : answer.pick_lines) {
      pieces.push_back(line);
      pieces.push_back("\r\n");
    }
  }
  pieces.push_back("}");
  return pieces;
}

std::vector<std::string> InputVariableNames(std::string_view text) {
  std::vector<std::string> names;
  const std::string upper = platform::AnsiUpperCase(text);
  std::size_t match = upper.find(kInputTagStart);
  while (match != std::string::npos) {
    const std::size_t after = match + kInputTagStart.size();
    const std::string_view read = text.substr(after, kVariableLookahead);
    std::size_t name_start = std::string_view::npos;
    if (!read.empty() && read[0] == '(') {
      name_start = 1;
    } else if (read.size() >= 5 && platform::AnsiSameText(read.substr(0, 5), "DATE(")) {
      name_start = 5;
    }
    if (name_start != std::string_view::npos) {
      std::string_view name = read.substr(name_start);
      name = name.substr(0, name.find_first_of("\r)}"));
      const std::string trimmed = engine::TrimBlanks(name);
      if (!trimmed.empty()) names.push_back(trimmed);
    }
    match = upper.find(kInputTagStart, after);
  }
  return names;
}

TTagMenu::TTagMenu(QPlainTextEdit& memo, QtEditControl& control, QWidget& owner,
                   InputTagAsker asker)
    : QObject(&owner),
      memo_(memo),
      control_(control),
      owner_(owner),
      asker_(std::move(asker)),
      popup_(new QMenu(&owner)) {
  popup_->setObjectName("TagsPopup");
  const auto item = [this](QMenu* menu, const QString& caption, QKeySequence key,
                           std::function<void()> action) {
    QAction* added = menu->addAction(caption);
    if (!key.isEmpty()) added->setShortcut(key);
    // The key works through the box's key filter, not as a window shortcut.
    added->setShortcutContext(Qt::WidgetShortcut);
    connect(added, &QAction::triggered, this, [action = std::move(action)] {
      try {
        action();
      } catch (const std::exception& error) {
        engine::ShowErrorBox(error.what());
      }
    });
    return added;
  };
  const auto tag = [this](const char* word) { return [this, word] { InsertTag(word); }; };
  using K = QKeySequence;
  None1 = item(popup_, "(None)", {}, [] {});
  popup_->addSeparator();
  Input1 =
      item(popup_, "&Input Field", K(Qt::CTRL | Qt::Key_I), [this] { InputFieldClick(false); });
  InputDateField1 =
      item(popup_, "Input &Date Field", K(Qt::CTRL | Qt::Key_D), [this] { InputFieldClick(true); });
  popup_->addSeparator();
  InsertVariable1 = popup_->addMenu("Insert Variable");
  DefineNewVariable1 =
      item(InsertVariable1, "Define New Variable", {}, [this] { InputFieldClick(false); });
  InsertVariable1->addSeparator();
  popup_->addSeparator();
  Tab1 = item(popup_, "&Tab", K(Qt::CTRL | Qt::Key_Tab), [this] {
    EmptyUndoBuffer();
    InsertPieces({"\t"});
  });
  Keystroke1 =
      item(popup_, "&Keystroke...", K(Qt::CTRL | Qt::Key_K), [this] { Keystroke1Click(); });
  popup_->addSeparator();
  LongDate1 =
      item(popup_, DateCaption("&Long Date '%1'", &platform::FormatSettings::long_date_format),
           K(Qt::CTRL | Qt::Key_L), tag("LONGDATE"));
  ShortDates1 =
      item(popup_, DateCaption("&Short Date '%1'", &platform::FormatSettings::short_date_format),
           K(Qt::CTRL | Qt::Key_S), tag("SHORTDATE"));
  LongTime1 =
      item(popup_, DateCaption("L&ong Time '%1'", &platform::FormatSettings::long_time_format),
           K(Qt::CTRL | Qt::Key_O), tag("LONGTIME"));
  ShortTimes1 =
      item(popup_, DateCaption("Short &Time '%1'", &platform::FormatSettings::short_time_format),
           K(Qt::CTRL | Qt::Key_T), tag("SHORTTIME"));
  popup_->addSeparator();
  Remark1 = item(popup_, "&Remark", K(Qt::CTRL | Qt::Key_R), [this] { Remark1Click(); });
  DeleteLine1 = item(popup_, "D&elete Line", K(Qt::CTRL | Qt::ALT | Qt::Key_R), tag("DELETELINE"));
  popup_->addSeparator();
  LeftBrace1 = item(popup_, "Left &Brace '{'", K(Qt::CTRL | Qt::Key_B), tag("LEFTBRACE"));
  RightBrace1 =
      item(popup_, "Right Br&ace '}'", K(Qt::CTRL | Qt::ALT | Qt::Key_B), tag("RIGHTBRACE"));
  const bool can_ask = static_cast<bool>(asker_);
  Input1->setEnabled(can_ask);
  InputDateField1->setEnabled(can_ask);
  DefineNewVariable1->setEnabled(can_ask);

  connect(popup_, &QMenu::aboutToShow, this, [this] { TagsPopupPopup(); });
  memo_.setContextMenuPolicy(Qt::CustomContextMenu);
  connect(&memo_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(memo_.viewport()->mapToGlobal(at)); });
  memo_.installEventFilter(this);
}

TTagMenu::~TTagMenu() = default;

void TTagMenu::PopupBesideMemo() { popup_->popup(memo_.mapToGlobal(QPoint(memo_.width() + 8, 8))); }

QAction* TTagMenu::ActionOfKey(int key_with_modifiers) const {
  const QKeySequence pressed(key_with_modifiers);
  for (QAction* action : popup_->actions()) {
    if (!action->shortcut().isEmpty() && action->shortcut() == pressed) return action;
  }
  return nullptr;
}

bool TTagMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &memo_ &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    QAction* action = ActionOfKey(key->key() | static_cast<int>(modifiers));
    if (action != nullptr && action->isEnabled()) {
      event->accept();
      // The override asks for the key; the press that follows is the menu's.
      if (event->type() == QEvent::KeyPress) action->trigger();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void TTagMenu::EmptyUndoBuffer() { control_.ClearUndo(); }

void TTagMenu::InsertViaClipboard(std::string_view text) {
  platform::Clipboard& clipboard = platform::TheClipboard();
  clipboard.Empty();
  std::string block(text);
  block.push_back('\0');
  clipboard.SetData(platform::CF_TEXT, std::move(block));
  // The paste: the clipboard's text at the caret, in place of the selection.
  const std::optional<std::string> pasted = clipboard.GetData(platform::CF_TEXT);
  if (!pasted) return;
  control_.ReplaceSelection(std::string_view(*pasted).substr(0, pasted->find('\0')));
}

void TTagMenu::InsertPieces(const std::vector<std::string>& pieces) {
  QTextCursor block(memo_.document());
  block.beginEditBlock();
  try {
    for (const std::string& piece : pieces) InsertViaClipboard(piece);
  } catch (...) {
    block.endEditBlock();
    throw;
  }
  block.endEditBlock();
}

void TTagMenu::InsertTag(std::string_view word) {
  EmptyUndoBuffer();
  InsertPieces({"{@" + engine::TrimBlanks(word) + "}"});
}

void TTagMenu::InputFieldClick(bool date_field) {
  if (!asker_) return;
  struct NestedDialog {
    const std::function<void(bool)>& handler;
    explicit NestedDialog(const std::function<void(bool)>& h) : handler(h) {
      if (handler) handler(false);
    }
    ~NestedDialog() {
      if (handler) handler(true);
    }
  } nested(nested_dialog_);
  const std::optional<InputTagAnswer> answer = asker_(owner_, date_field);
  if (!answer) return;
  EmptyUndoBuffer();
  InsertPieces(InputTagPieces(*answer, date_field));
}

void TTagMenu::Keystroke1Click() {
  engine::KeyCode code = 0;
  if (!ChooseShortcutKey(code, &owner_) || code == 0) return;
  const std::string text = engine::KeyCodeToText(code);
  if (text.empty()) return;
  InsertTag("KEY " + text);
}

void TTagMenu::Remark1Click() {
  TInputDialog remark(&owner_);
  remark.SetCaption("Enter Remark");
  remark.SetPrompt("Enter the remark or comment:");
  remark.SetText("");
  if (!remark.Execute()) return;
  // The remark as typed: only the blanks at the end of the whole tag word are trimmed.
  InsertTag("REM " + remark.Text());
}

void TTagMenu::TagsPopupPopup() {
  memo_.setFocus();
  const ScopedScreenCursor hourglass(crHourGlass);
  for (QAction* item : variable_items_) {
    InsertVariable1->removeAction(item);
    delete item;
  }
  variable_items_.clear();
  for (const std::string& name : InputVariableNames(control_.Text())) {
    const std::string caption = "{" + name + "}";
    QAction* item = InsertVariable1->addAction(WithoutMnemonics(QStringFromAnsi(caption)));
    connect(item, &QAction::triggered, this, [this, caption] {
      EmptyUndoBuffer();
      InsertPieces({caption});
    });
    variable_items_.push_back(item);
  }
}

}  // namespace app
