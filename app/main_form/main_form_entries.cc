// The entry commands of the Dictionary menu and the grid's popup: Add, Modify, Remove, Copy,
// Paste, Find and Search Again, and Print to File of the File menu. Each change marks the
// dictionary modified and refills the grid; nothing is written to disk here.
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>

#include "app/adapters/screen_cursor.h"
#include "app/controls/dictionary_grid.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/entry_editor/dictionary_edit_dlg.h"
#include "app/dialogs/xfind_dlg.h"
#include "app/main_form/dictionary_listing.h"
#include "app/main_form/main_form.h"
#include "engine/utilities.h"
#include "platform/clipboard.h"
#include "platform/date_time.h"
#include "platform/edit_control.h"
#include "platform/format_date_time.h"
#include "platform/replacement_file.h"

namespace app {
namespace {

constexpr std::string_view kAddMode = "Add";
constexpr std::string_view kModifyMode = "Modify";

char LowerAz(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameTextAz(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAz(a[i]) != LowerAz(b[i])) return false;
  }
  return true;
}

// Search Again's next row from from_row on whose text holds the find text; the last row when
// none does.
int NextRowHoldingText(const TMainForm& form, int from_row, std::string_view text,
                       engine::FindOptions options) {
  const int last_row = form.Grid->RowCount() - 1;
  platform::MemoryEditControl entry_text;
  for (int row = from_row; row < last_row; ++row) {
    const engine::TDictionaryItem* entry = form.EntryAtRow(row);
    if (entry == nullptr) return row;
    entry->TextToControl(entry_text);
    entry_text.SetSelection(0, 0);
    if (TXFindDialog::FindNext(entry_text, text, options)) return row;
  }
  return last_row;
}

}  // namespace

void TMainForm::CreateEntryCommands() {
  XFindDialog1 = new TXFindDialog(this);
  XFindDialog1->SetMemoControl(memo1_control_.get());
  XFindDialog1->SetOptions(engine::frDown);
  XFindDialog1->SetOnFind([](TXFindDialog& dialog) { dialog.close(); });
  XFindDialog1->SetOnWordFound([this](TXFindDialog&) { Memo1->setFocus(); });
  // The search goes on in the following entries once the dialog has closed.
  XFindDialog1->SetOnWordNotFound([this](TXFindDialog&) {
    QTimer::singleShot(0, this, [this] { Guarded([this] { FindNext1Click(nullptr); }); });
  });
}

bool TMainForm::CheckKeywordConflict(int own_index, const std::string& keyword) {
  const std::string trimmed = engine::TrimBlanks(keyword);
  const int found = Dictionary->IndexOfKeyword(trimmed);
  if (found < 0 || found == own_index) return false;
  KeywordExistsMsg.ExecuteFmt({trimmed});
  return true;
}

bool TMainForm::CheckShortcutConflict(const std::string& keyword, engine::KeyCode shortcut) {
  if (shortcut == 0) return false;
  const std::string code = std::to_string(shortcut);
  const auto line = std::find_if(KeyList.begin(), KeyList.end(),
                                 [&code](const TKeyListItem& item) { return item.text == code; });
  if (line == KeyList.end()) return false;
  std::string holder;
  if (line == KeyList.begin()) {
    holder = "the hot key";
  } else if (!SameTextAz(line->keyword, engine::TrimBlanks(keyword))) {
    holder = "another keyword";
  } else {
    return false;
  }
  ShortCutExistsMsg.ExecuteFmt({engine::KeyCodeToText(shortcut), holder});
  return true;
}

void TMainForm::Add1Click() {
  auto entry = std::make_unique<engine::TDictionaryItem>();
  for (;;) {
    std::uint16_t flags = kEditAllFields;
    if (!AddEntryKeyword.empty()) {
      // A proposal of a link library, used on the first pass only.
      entry->SetKeyword(AddEntryKeyword);
      if (AddEntryText.Size() > 0) entry->TextFromStream(AddEntryText);
      AddEntryKeyword.clear();
      AddEntryText.Clear();
      flags |= kEditOkEnabled;
    }
    bool ok = false;
    {
      const HiddenWhileDialog hidden(*this);
      ok = windows_.EditEntry(*this, *entry, flags, kAddMode);
    }
    if (!IsIconic()) {
      raise();
      activateWindow();
    }
    // An entry added while a text's input fields are being filled in: the user goes on
    // filling them in where the editor interrupted, in the input-field form while it asks a
    // field, else in the Text To Type dialog.
    if (windows_.TextToTypeDialog().open) {
      windows_.FocusInputFieldWindow(windows_.InputFieldForm().open
                                         ? InputFieldWindow::kInputFieldForm
                                         : InputFieldWindow::kTextToTypeDialog);
    }
    if (!ok) return;
    if (!CheckKeywordConflict(-1, entry->Keyword()) &&
        !CheckShortcutConflict(entry->Keyword(), entry->ShortCut())) {
      break;
    }
  }
  const int index = Dictionary->AddItem(std::move(entry));
  SetModified(true);
  FillGrid(index);
  ShowEntryOfKeyword();
}

void TMainForm::Modify1Click() {
  const int index = Grid->Row() - 1;
  engine::TDictionaryItem* old = EntryAtRow(Grid->Row());
  if (old == nullptr) return;
  auto copy = std::make_unique<engine::TDictionaryItem>();
  copy->Assign(*old);
  for (;;) {
    bool ok = false;
    {
      const HiddenWhileDialog hidden(*this);
      ok = windows_.EditEntry(*this, *copy, kEditAllFields, kModifyMode);
    }
    if (!ok) return;
    // The entry's own shortcut is no conflict: KeyList holds it under the old keyword.
    if (!CheckKeywordConflict(index, copy->Keyword()) &&
        !CheckShortcutConflict(old->Keyword(), copy->ShortCut())) {
      break;
    }
  }
  SetModified(true);
  // The old entry stays alive until the changed one is in and the grid and KeyList show it.
  std::unique_ptr<engine::TDictionaryItem> replaced = Dictionary->RemoveItem(*old);
  int new_index = 0;
  try {
    new_index = Dictionary->AddItem(std::move(copy));
  } catch (...) {
    if (replaced) Dictionary->AddItem(std::move(replaced));
    FillGrid(index);
    throw;
  }
  FillGrid(new_index);
  ShowEntryOfKeyword();
}

void TMainForm::Remove1Click() {
  const int index = Grid->Row() - 1;
  engine::TDictionaryItem* entry = EntryAtRow(Grid->Row());
  if (entry == nullptr) return;
  if (RemoveMsg.ExecuteFmt({entry->Keyword()}) != mrYes) return;
  // The entry goes to the clipboard so that it can be pasted back; one that could not be put
  // there stays in the dictionary.
  if (!Copy1Click()) return;
  SetModified(true);
  std::unique_ptr<engine::TDictionaryItem> removed = Dictionary->RemoveItem(*entry);
  FillGrid(index);
  ShowEntryOfKeyword();
}

bool TMainForm::Copy1Click() {
  platform::Clipboard& clipboard = platform::TheClipboard();
  clipboard.Empty();
  const engine::TDictionaryItem* entry = EntryAtRow(Grid->Row());
  if (entry == nullptr || EntryClipboardFormat == 0) return false;
  platform::TMemoryStream record;
  if (!entry->WriteToStream(record)) return false;
  clipboard.SetData(EntryClipboardFormat,
                    std::string(reinterpret_cast<const char*>(record.Memory()),
                                static_cast<std::size_t>(record.Size())));
  return clipboard.HasFormat(EntryClipboardFormat);
}

void TMainForm::Paste1Click() {
  if (EntryClipboardFormat == 0) return;
  const std::optional<std::string> block = platform::TheClipboard().GetData(EntryClipboardFormat);
  if (!block) return;
  platform::TMemoryStream record;
  record.WriteString(*block);
  record.SetPosition(0);
  auto entry = std::make_unique<engine::TDictionaryItem>();
  // The block may come from another program: the record's sizes are checked as it is read.
  if (!entry->ReadFromStream(record)) {
    PasteErrorMsg.Execute();
    return;
  }
  while (CheckKeywordConflict(-1, entry->Keyword()) ||
         CheckShortcutConflict(entry->Keyword(), entry->ShortCut())) {
    if (!windows_.EditEntry(*this, *entry, kEditAllFields, kAddMode)) return;
  }
  const int index = Dictionary->AddItem(std::move(entry));
  SetModified(true);
  FillGrid(index);
}

void TMainForm::Find1Click(const QObject* sender) {
  if (!IsMenuCommandAllowed(sender)) return;
  // The dialog never reports a miss itself: Search Again goes on in the next entries.
  XFindDialog1->SetNotFoundMsg("");
  XFindDialog1->ExecuteOnTop();
}

void TMainForm::FindNext1Click(const QObject* sender) {
  if (!IsMenuCommandAllowed(sender)) return;
  const std::string text = XFindDialog1->FindText();
  if (text.empty()) {
    QTimer::singleShot(0, this, [this] { Guarded([this] { Find1Click(nullptr); }); });
    return;
  }
  const engine::FindOptions options = XFindDialog1->Options();
  for (;;) {
    if (TXFindDialog::FindNext(Memo1Control(), text, options)) {
      Memo1->setFocus();
      return;
    }
    const int row = Grid->Row();
    if (row < Grid->RowCount() - 1) {
      // The rows that follow are searched in their texts alone; the grid, the keyword box and
      // the memo move only to the row that holds the text (or to the last row), as they would
      // after showing each row in turn.
      const int next = NextRowHoldingText(*this, row + 1, text, options);
      Grid->SetRow(next);
      ShowEntryAtRow(next);
    } else {
      if (TextNotFoundMsg.Execute() != mrYes) return;
      Grid->SetRow(1);
      ShowEntryAtRow(1);
    }
    Memo1Control().SetSelection(0, 0);
  }
}

void TMainForm::PrinttoFile1Click() {
  const HiddenWhileDialog hidden(*this);
  FileDialogSpec spec;
  spec.kind = FileDialogSpec::Kind::kSave;
  spec.default_extension = "TXT";
  spec.filter = "Text File (*.txt)|*.TXT|All Files|*.*";
  spec.overwrite_prompt = true;
  const std::optional<std::string> chosen = ChooseFile(spec);
  if (!chosen) return;
  const ScopedScreenCursor hourglass(crHourGlass);
  const std::string listing = DictionaryListing(*Dictionary, DictionaryFileName,
                                                platform::FormatDateTime("c", platform::Now()));
  // Written beside the old file and renamed over it: a full disk keeps what the file held.
  platform::ReplacementFile file(*chosen);
  file.Write(listing.data(), listing.size());
  file.Commit();
}

}  // namespace app
