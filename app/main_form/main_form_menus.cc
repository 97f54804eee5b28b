// The main window's menus and the grid's popup menu: every command with its caption, shortcut
// and handler.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "app/adapters/qt_key_codes.h"
#include "app/adapters/qt_text.h"
#include "app/controls/dictionary_grid.h"
#include "app/dialogs/help_viewer.h"
#include "app/main_form/main_form.h"
#include "engine/utilities.h"

namespace app {
namespace {

QAction* AddItem(QMenu* menu, const char* caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

}  // namespace

void TMainForm::CreateMenus() {
  QMenuBar* bar = menuBar();

  File1 = bar->addMenu(QStringLiteral("&File"));
  New1 = AddItem(File1, "&New");
  Open1 = AddItem(File1, "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
  Save1 = AddItem(File1, "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  SaveAs1 = AddItem(File1, "Save &As...");
  CloseFile1 = AddItem(File1, "&Close");
  File1->addSeparator();
  Preferences1 = AddItem(File1, "&Preferences...");
  PrinttoFile1 = AddItem(File1, "Print to &File...");
  File1->addSeparator();
  Exit1 = AddItem(File1, "E&xit");
  // The history follows its heading (the menu's second column, below a separator here).
  File1->addSeparator();
  FileHistory1 = AddItem(File1, "File History:");
  FileHistory1->setEnabled(false);

  Dictionary1 = bar->addMenu(QStringLiteral("&Dictionary"));
  Add1 = AddItem(Dictionary1, "&Add...");
  Modify1 = AddItem(Dictionary1, "&Modify...");
  Remove1 = AddItem(Dictionary1, "&Remove");
  Dictionary1->addSeparator();
  Copy1 = AddItem(Dictionary1, "&Copy");
  Paste1 = AddItem(Dictionary1, "&Paste");
  Dictionary1->addSeparator();
  Find1 = AddItem(Dictionary1, "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F));
  FindNext1 = AddItem(Dictionary1, "Search Agai&n", QKeySequence(Qt::Key_F3));
  Dictionary1->addSeparator();
  ShowShortcuts1 = AddItem(Dictionary1, "Show &Shortcuts");
  ShowShortcuts1->setCheckable(true);
  Info1 = AddItem(Dictionary1, "&Info...");

  Shortcuts1 = bar->addMenu(QStringLiteral("&Shortcuts"));
  EditShortcuts1 = AddItem(Shortcuts1, "Edit...");
  Shortcuts1->addSeparator();

  Help1 = bar->addMenu(QStringLiteral("&Help"));
  Contents1 = AddItem(Help1, "&Contents");
  Help1->addSeparator();
  Stats1 = AddItem(Help1, "&Statistics...");
  Warranty1 = AddItem(Help1, "&Warranty");

  DictionaryPopup = new QMenu(this);
  OpenFile1 = AddItem(DictionaryPopup, "&Open File...");
  CloseFile2 = AddItem(DictionaryPopup, "&Close File");
  SaveFile1 = AddItem(DictionaryPopup, "Save File...");
  DictionaryPopup->addSeparator();
  Add2 = AddItem(DictionaryPopup, "&Add...");
  Modify2 = AddItem(DictionaryPopup, "&Modify...");
  Remove2 = AddItem(DictionaryPopup, "&Remove");
  Copy2 = AddItem(DictionaryPopup, "Copy");
  Paste2 = AddItem(DictionaryPopup, "&Paste");
  DictionaryPopup->addSeparator();
  ShowShortcuts2 = AddItem(DictionaryPopup, "Show &Shortcuts");
  ShowShortcuts2->setCheckable(true);

  const bool preferences = windows_.HasPreferences();
  Preferences1->setEnabled(preferences);
  EditShortcuts1->setEnabled(preferences);

  const auto on = [this](QAction* action, const std::function<void()>& handler) {
    connect(action, &QAction::triggered, this, [this, handler] { Guarded(handler); });
  };
  on(New1, [this] { New1Click(); });
  on(Open1, [this] { AddFile1Click(Open1); });
  on(Save1, [this] { Save1Click(Save1); });
  on(SaveAs1, [this] { SaveAs1Click(); });
  on(CloseFile1, [this] { CloseFile1Click(); });
  on(Preferences1, [this] { Preferences1Click(false); });
  on(Exit1, [this] { Exit1Click(); });
  on(ShowShortcuts1, [this] { ShowShortcuts1Click(); });
  on(EditShortcuts1, [this] { Preferences1Click(true); });
  on(Info1, [this] { Info1Click(); });
  on(Contents1, [this] { ShowHelp(kHelpContents); });
  on(Stats1, [this] { Stats1Click(); });
  on(Warranty1, [this] { ShowHelp(kHelpWarranty); });
  on(OpenFile1, [this] { AddFile1Click(OpenFile1); });
  on(CloseFile2, [this] { CloseFile1Click(); });
  on(SaveFile1, [this] { Save1Click(SaveFile1); });
  on(ShowShortcuts2, [this] { ShowShortcuts1Click(); });
  on(PrinttoFile1, [this] { PrinttoFile1Click(); });
  for (QAction* add : {Add1, Add2}) on(add, [this] { Add1Click(); });
  for (QAction* modify : {Modify1, Modify2}) on(modify, [this] { Modify1Click(); });
  for (QAction* remove : {Remove1, Remove2}) on(remove, [this] { Remove1Click(); });
  for (QAction* copy : {Copy1, Copy2}) on(copy, [this] { Copy1Click(); });
  for (QAction* paste : {Paste1, Paste2}) on(paste, [this] { Paste1Click(); });
  on(Find1, [this] { Find1Click(Find1); });
  on(FindNext1, [this] { FindNext1Click(FindNext1); });
  connect(File1, &QMenu::aboutToShow, this, [this] { Guarded([this] { File1Click(); }); });
  connect(Dictionary1, &QMenu::aboutToShow, this,
          [this] { Guarded([this] { Dictionary1Click(); }); });
  connect(DictionaryPopup, &QMenu::aboutToShow, this,
          [this] { Guarded([this] { Dictionary1Click(); }); });
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { DictionaryPopup->popup(Grid->viewport()->mapToGlobal(at)); });
}

std::string TMainForm::ShortcutMenuCaption(const std::string& line,
                                           const std::string& display_name) {
  const std::string name = engine::TrimBlanks(display_name);
  if (!name.empty()) return name;
  const std::string trimmed = engine::TrimBlanks(line);
  const auto file_name = [](std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  };
  const std::size_t blank = trimmed.find(' ');
  if (blank == std::string::npos) return file_name(trimmed);
  // The program's name directly followed by its parameters.
  return file_name(std::string_view(trimmed).substr(0, blank)) + trimmed.substr(blank + 1);
}

void TMainForm::BuildShortcutsMenu() {
  for (QAction* item : shortcut_items_) {
    Shortcuts1->removeAction(item);
    delete item;
  }
  shortcut_items_.clear();
  for (std::size_t i = 0; i < FileShortcutList.size(); ++i) {
    const TCodedString& shortcut = FileShortcutList[i];
    const std::string display_name = i < DisplayNameList.size() ? DisplayNameList[i].text : "";
    // A caption made from the line is a file name, shown as it is; a display name is the
    // user's own menu text.
    const std::string caption = ShortcutMenuCaption(shortcut.text, display_name);
    const bool named = !engine::TrimBlanks(display_name).empty();
    auto* item = new QAction(
        named ? QStringFromAnsi(caption) : WithoutMnemonics(QStringFromAnsi(caption)), Shortcuts1);
    item->setShortcut(KeySequenceOfCode(shortcut.object));
    const engine::KeyCode code = shortcut.object;
    connect(item, &QAction::triggered, this,
            [this, code] { Guarded([this, code] { ShortcutMenuItemClick(code); }); });
    Shortcuts1->addAction(item);
    shortcut_items_.push_back(item);
  }
  Shortcuts1->setEnabled(!Shortcuts1->actions().isEmpty());
}

void TMainForm::ShowHelp(int context) { windows_.ShowHelp(*this, context); }

}  // namespace app
