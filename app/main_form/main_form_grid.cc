// The keyword box and the dictionary grid: the grid's contents and the key list, the
// incremental search that follows the typing in the keyword box, the box's navigation keys,
// Quick Keyword Input, and the enabling of the Dictionary menu.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include "app/adapters/qt_text.h"
#include "app/adapters/screen_cursor.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/page_tab_bar.h"
#include "app/controls/qt_edit_control.h"
#include "app/main_form/main_form.h"
#include "engine/link_library_api.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/hooks.h"
#include "platform/messages.h"

namespace app {
namespace {

// A step of the grid that may fail is left out; the rest goes on.
template <typename Action>
void IgnoringErrors(Action&& action) {
  try {
    action();
  } catch (...) {
  }
}

bool ExactlyCtrl(Qt::KeyboardModifiers modifiers) {
  return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
         Qt::ControlModifier;
}

}  // namespace

engine::TDictionaryItem* TMainForm::EntryAtRow(int row) const {
  const int index = row - 1;
  if (index < 0 || index >= Dictionary->Count()) return nullptr;
  return &Dictionary->Items(index);
}

void TMainForm::BuildKeyList() {
  KeyList.clear();
  KeyList.push_back({std::to_string(HotKeyCode), {}});
  for (int i = 0; i < Dictionary->Count(); ++i) {
    const engine::TDictionaryItem& entry = Dictionary->Items(i);
    if (entry.ShortCut() != 0)
      KeyList.push_back({std::to_string(entry.ShortCut()), entry.Keyword()});
  }
}

engine::TDictionaryItem* TMainForm::KeyListEntry(int index) const {
  if (index <= 0 || static_cast<std::size_t>(index) >= KeyList.size()) return nullptr;
  const TKeyListItem& line = KeyList[static_cast<std::size_t>(index)];
  const int found = Dictionary->IndexOfKeyword(line.keyword);
  if (found < 0) return nullptr;
  engine::TDictionaryItem& entry = Dictionary->Items(found);
  // The dictionary may have changed since the list was built (another one loaded, or the
  // entry's shortcut changed): a line only stands for an entry that still has its key.
  return entry.Keyword() == line.keyword && std::to_string(entry.ShortCut()) == line.text ? &entry
                                                                                          : nullptr;
}

void TMainForm::ApplyGridColumns() {
  if (DisplayShortCuts) Grid->SetColWidth(1, ShortCutColWidth);
  Grid->SetColWidth(0, KeyColWidth);
  // The description reaches the right edge and beyond.
  Grid->SetColWidth(Grid->ColCount() - 1, Grid->width());
}

void TMainForm::FillGrid(int index) {
  const ScopedScreenCursor hourglass(crHourGlass);
  BuildKeyList();
  const int top = Grid->TopRow();
  Grid->Model().SetDictionary(Dictionary.get());
  Grid->Model().Refill(DisplayShortCuts);
  ApplyGridColumns();
  if (top >= 0 && top < Grid->RowCount()) IgnoringErrors([&] { SetGridTopRow(top); });
  const int count = Dictionary->Count();
  int row = Grid->RowCount() - 1;
  if (index < 0) {
    row = 1;
  } else if (index < count) {
    row = index + 1;
  }
  Grid->SetRow(row);
  if (row - Grid->TopRow() >= Grid->VisibleRowCount()) IgnoringErrors([&] { SetGridTopRow(row); });
  Grid->viewport()->update();
}

void TMainForm::SetGridTopRow(int row) {
  Grid->SetTopRow(std::min(row, Grid->RowCount() - Grid->VisibleRowCount()));
}

bool TMainForm::KeywordEditHasFocus() const {
  // The desktop's focus counts as well: the keyword box of a window kept iconic takes the
  // keys while the window is not active.
  return KeywordEdit->hasFocus() || platform::GetFocus() == KeywordEditWindow();
}

void TMainForm::IncrementalSearch() {
  Grid->SetRowSelect(false);
  Memo1->clear();
  const std::string typed = engine::TrimBlanks(AnsiFromQString(KeywordEdit->text()));
  if (!typed.empty() && KeywordEditHasFocus()) {
    const int index = Dictionary->NearestKeyword(typed);
    if (index >= 0) {
      IgnoringErrors([&] { Grid->SetRow(index + 1); });
      IgnoringErrors([&] { SetGridTopRow(index + 1); });
      engine::TDictionaryItem& entry = Dictionary->Items(index);
      const std::string prefix = entry.Keyword().substr(0, typed.size());
      if (platform::AnsiUpperCase(typed) == platform::AnsiUpperCase(prefix)) {
        Grid->SetRowSelect(true);
        entry.TextToControl(Memo1Control());
      }
    }
  }
  Grid->viewport()->update();
}

void TMainForm::ShowEntryAtRow(int row) {
  engine::TDictionaryItem* entry = EntryAtRow(row);
  if (entry == nullptr) return;
  SkipKeywordChange = true;
  try {
    KeywordEdit->setText(QStringFromAnsi(entry->Keyword()));
  } catch (...) {
    SkipKeywordChange = false;
    throw;
  }
  SkipKeywordChange = false;
  Grid->SetRowSelect(true);
  entry->TextToControl(Memo1Control());
}

void TMainForm::ShowEntryOfKeyword() {
  Memo1->clear();
  const std::string typed = AnsiFromQString(KeywordEdit->text());
  if (typed.empty()) return;
  const int index = Dictionary->IndexOfKeyword(typed);
  if (index < 0) return;
  Grid->SetRow(index + 1);
  Dictionary->Items(index).TextToControl(Memo1Control());
}

void TMainForm::GridSelectCell(int row) {
  if (grid_select_running_) return;
  grid_select_running_ = true;
  try {
    if (Grid->hasFocus()) ShowEntryAtRow(row);
  } catch (...) {
    grid_select_running_ = false;
    throw;
  }
  grid_select_running_ = false;
}

void TMainForm::GridMouseUp() {
  KeyColWidth = Grid->ColWidth(0);
  if (DisplayShortCuts) ShortCutColWidth = Grid->ColWidth(1);
}

void TMainForm::PasteClipboardIntoMemo() {
  Memo1->clear();
  const std::optional<std::string> block = platform::TheClipboard().GetData(platform::CF_TEXT);
  if (block) Memo1Control().ReplaceSelection(block->substr(0, block->find('\0')));
}

void TMainForm::KeywordEditChange(const QObject* sender) {
  const std::string text = AnsiFromQString(KeywordEdit->text());
  // The icon's title shows what is typed while the window is kept iconic.
  if (IsIconic()) SetApplicationTitle(text);
  if (SkipKeywordChange) {
    SkipKeywordChange = false;
    return;
  }
  IncrementalSearch();
  const std::string keyword = engine::TrimBlanks(text);
  if (keyword.empty() || !KeywordEditHasFocus()) return;
  const bool typed_here = sender == KeywordEdit;
  const std::int16_t answer = link_.OnKeywordChange(Handle(), keyword);
  if (answer == engine::kUseClipboardText || answer == engine::kUseClipboardTextAndTypeIt) {
    PasteClipboardIntoMemo();
    if (answer == engine::kUseClipboardTextAndTypeIt && QuickKeywordInput && typed_here) {
      TypeItBtnClick();
    }
    return;
  }
  // Only the user's typing types at once, never a page being opened.
  if (!QuickKeywordInput || !typed_here) return;
  const int index = Dictionary->IndexOfKeyword(keyword);
  if (index < 0) return;
  const std::string& whole = Dictionary->Items(index).Keyword();
  const std::string next = index + 1 < Dictionary->Count()
                               ? Dictionary->Items(index + 1).Keyword().substr(0, whole.size())
                               : std::string();
  // The typed keyword can only mean this entry when the next one does not begin with it.
  if (next != whole) TypeItBtnClick();
}

std::string TMainForm::CurrentRowKeywordPrefix(std::size_t length) const {
  const engine::TDictionaryItem* entry = EntryAtRow(Grid->Row());
  if (entry == nullptr) return {};
  return platform::AnsiUpperCase(entry->Keyword().substr(0, length));
}

bool TMainForm::KeywordEditKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const std::string typed =
      platform::AnsiUpperCase(engine::TrimBlanks(AnsiFromQString(KeywordEdit->text())));
  const auto step_row = [&](int direction) {
    const int row = Grid->Row();
    const bool can_move = direction > 0 ? row < Grid->RowCount() - 1 : row > 1;
    // A text that is no prefix of the current entry shows that entry without moving.
    if (typed.empty() || typed != CurrentRowKeywordPrefix(typed.size())) {
      ShowEntryAtRow(row);
    } else if (can_move) {
      Grid->SetRow(row + direction);
      ShowEntryAtRow(Grid->Row());
    }
    KeywordEdit->selectAll();
  };
  const auto change_page = [&](int direction) {
    const int count = TabSet1->Count();
    if (count > 0) {
      int page = TabSet1->TabIndex() + direction;
      if (page < 0) page = count - 1;
      if (page >= count) page = 0;
      TabSet1->SetTabIndex(page);
    }
    KeywordEdit->selectAll();
  };
  switch (key) {
    case Qt::Key_Down:
      step_row(+1);
      return true;
    case Qt::Key_Up:
      step_row(-1);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (!ExactlyCtrl(modifiers)) return false;
      change_page(key == Qt::Key_Left ? -1 : +1);
      return true;
    case Qt::Key_PageDown: {
      const int top = Grid->TopRow();
      Grid->PageDown();
      // At the end already: the last row.
      Grid->SetRow(Grid->TopRow() == top ? Grid->RowCount() - 1 : Grid->TopRow());
      KeywordEdit->setFocus();
      return true;
    }
    case Qt::Key_PageUp:
      Grid->PageUp();
      Grid->SetRow(Grid->TopRow());
      KeywordEdit->setFocus();
      return true;
    case Qt::Key_Home:
    case Qt::Key_End:
      if (!ExactlyCtrl(modifiers)) return false;
      Grid->SetRow(key == Qt::Key_Home ? 1 : Grid->RowCount() - 1);
      KeywordEdit->setFocus();
      return true;
    default:
      return false;
  }
}

void TMainForm::ShowShortcuts1Click() {
  DisplayShortCuts = !DisplayShortCuts;
  FillGrid(-1);
}

void TMainForm::Dictionary1Click() {
  // Messages already waiting first: a change they make shows in the menu.
  platform::DispatchPostedMessages();
  ShowShortcuts1->setChecked(DisplayShortCuts);
  ShowShortcuts2->setChecked(DisplayShortCuts);
  const bool has_entry = EntryAtRow(Grid->Row()) != nullptr;
  const bool has_page = TabSet1->Count() > 0;
  const bool entry_on_clipboard =
      EntryClipboardFormat != 0 && platform::TheClipboard().HasFormat(EntryClipboardFormat);
  // The entry commands come with the entry editor: until then none of them can be chosen.
  for (QAction* command : {Modify1, Modify2, Remove1, Remove2, Copy1, Copy2}) {
    command->setEnabled(entry_commands_available_ && has_entry);
  }
  for (QAction* command : {Paste1, Paste2}) {
    command->setEnabled(entry_commands_available_ && entry_on_clipboard);
  }
  for (QAction* command : {Add1, Add2}) command->setEnabled(entry_commands_available_ && has_page);
  CloseFile2->setEnabled(has_page);
}

}  // namespace app
