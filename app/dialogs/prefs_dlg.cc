/*
 * Lets the user edit the program's settings on four tabbed pages and hands them to the main form
 * only after OK. ExecutePreferences copies the form's settings into the dialog, runs it and writes
 * everything back in one go, so Cancel has nothing to undo. Keys, colours, fonts and file
 * shortcuts are picked through the PreferencesChoosers functions, and the buttons of a missing key
 * or shortcut chooser are disabled. The shortcut list has no store besides the grid: rows are
 * written and read back as FileShortcutRow values, and one row without a file stands for an empty
 * list.
 */
#include "app/dialogs/prefs_dlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "app/adapters/qt_screen.h"
#include "app/adapters/qt_text.h"
#include "app/dialogs/file_shortcut_dlg.h"
#include "app/dialogs/help_viewer.h"
#include "app/main_form/main_form.h"
#include "engine/link_library_api.h"
#include "platform/ansi_text.h"
#include "platform/desktop.h"

namespace app {
namespace {

constexpr int kHelpContext = 21;
constexpr int kShortcutColumnWidth = 89;
// The delay a ticked delay box gives when there was none.
constexpr std::uint16_t kDefaultTypingDelay = 100;

QCheckBox* Check(const char* caption, const char* hint, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  if (hint != nullptr) box->setToolTip(QString::fromLatin1(hint));
  return box;
}

QRadioButton* Option(const char* caption, const char* hint, QWidget* parent) {
  auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
  if (hint != nullptr) option->setToolTip(QString::fromLatin1(hint));
  return option;
}

// The read-only grey box beside a key button that shows the key's text.
QLineEdit* KeyTextBox(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  edit->setPalette(palette);
  return edit;
}

// addWidget moves each member from the page into the group box. Qt makes option buttons with the
// same parent exclude each other, so the options of one group do not clear those of another group
// on the page.
QGroupBox* Group(const char* caption, std::initializer_list<QWidget*> members, QWidget* parent) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  auto* column = new QVBoxLayout(group);
  for (QWidget* member : members) column->addWidget(member);
  return group;
}

QWidget* Row(std::initializer_list<QWidget*> members, QWidget* parent) {
  auto* row_widget = new QWidget(parent);
  auto* row = new QHBoxLayout(row_widget);
  row->setContentsMargins(0, 0, 0, 0);
  for (QWidget* member : members) row->addWidget(member);
  return row_widget;
}

QString FontText(const QFont& font) {
  // pointSize is -1 for a font whose size was set in pixels; the pixel size then stands in.
  const int size = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
  return font.family() + u' ' + QString::number(size) + QStringLiteral(" pts");
}

TColor TColorFromQColor(const QColor& color) {
  // Red goes into the lowest byte and blue into the third, so red 0x11, green 0x22 and blue 0x33
  // give 0x332211.
  return static_cast<TColor>(static_cast<std::uint32_t>(color.red()) |
                             static_cast<std::uint32_t>(color.green()) << 8 |
                             static_cast<std::uint32_t>(color.blue()) << 16);
}

constexpr int kKeyColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kFileColumn = 2;
// The file name a dropped path keeps at most.
constexpr int kMaxDroppedPath = 255;
// The key code of a row, beside its key text.
constexpr int kKeyCodeRole = Qt::UserRole;

// A key another program holds reaches that program too, whatever the hooks answer.
bool HeldElsewhere(engine::KeyCode code) {
  // A key code carries the virtual key in its low byte and the modifiers as single bits outside
  // it, so the two parts are taken apart for the platform call.
  const platform::KeyModifiers modifiers{.shift = (code & engine::kShiftBit) != 0,
                                         .ctrl = (code & engine::kCtrlBit) != 0,
                                         .alt = (code & engine::kAltBit) != 0};
  return platform::KeyHeldElsewhere(static_cast<std::uint8_t>(code & 0xFF), modifiers);
}

void SetOption(std::uint8_t& options, std::uint8_t bit, bool on) {
  // Only the given bit changes: with options 5 and bit 4, on leaves 5 and off gives 1. The cast is
  // needed because the bit operators work in int.
  options = static_cast<std::uint8_t>(on ? options | bit : options & ~bit);
}

}  // namespace

// choose_key is not set here, so a dialog built from these choosers alone has its two key buttons
// disabled until the caller supplies one. The colour and font functions answer nullopt when the
// user cancels, and the dialog then keeps the old value.
PreferencesChoosers StandardPreferencesChoosers() {
  PreferencesChoosers choosers;
  choosers.choose_color = [](TColor current) -> std::optional<TColor> {
    const QColor color = QColorDialog::getColor(QColorFromTColor(current));
    if (!color.isValid()) return std::nullopt;
    return TColorFromQColor(color);
  };
  choosers.choose_font = [](const QFont& current) -> std::optional<QFont> {
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, current);
    if (!chosen) return std::nullopt;
    return font;
  };
  choosers.edit_file_shortcut = [](std::string& file, engine::KeyCode& code,
                                   std::string& display_name) {
    return EditFileShortcut(file, code, display_name);
  };
  return choosers;
}

TPreferencesDlg::TPreferencesDlg(PreferencesChoosers choosers, QWidget* owner)
    : TModalDialog(owner), choosers_(std::move(choosers)) {
  setWindowTitle("Quillmark Preferences");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(502, 300);

  // The tabs must be added in this order, since pages are addressed by index: kFileShortcutsPage
  // is compared with the current index, and HotKeyConfirmed turns to page 0. The Create functions
  // also make the buttons that are enabled and connected further down, so they have to run first.
  TabbedNotebook1 = new QTabWidget(this);
  TabbedNotebook1->addTab(CreateOperationPage(), "&1. Operation");
  TabbedNotebook1->addTab(CreateDisplayPage(), "&2. Display");
  TabbedNotebook1->addTab(CreateFileShortcutsPage(), "&3. File Shortcuts");
  TabbedNotebook1->addTab(CreateAutoReplacePage(), "&4. AutoReplace");
  OKBtn = new QPushButton("OK", this);
  CancelBtn = new QPushButton("Cancel", this);
  HelpBtn = new QPushButton("&Help", this);
  OKBtn->setDefault(true);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(TabbedNotebook1, 1);
  layout->addLayout(buttons);
  CenterOnScreen(*this);

  SetUpMessages();

  // The click handlers call their chooser without testing it, so a disabled button is what keeps
  // an unset function from being called.
  const bool keys = static_cast<bool>(choosers_.choose_key);
  HotKeyBtn->setEnabled(keys);
  PasteKeyBtn->setEnabled(keys);
  const bool shortcuts = static_cast<bool>(choosers_.edit_file_shortcut);
  for (QPushButton* button : {AddFileBtn, EditBtn, RemoveFileBtn}) button->setEnabled(shortcuts);
  // Binds a button to a member function and runs every click through Guarded, so a handler added
  // here needs no wrapper of its own.
  const auto on = [this](QPushButton* button, void (TPreferencesDlg::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  on(HotKeyBtn, &TPreferencesDlg::HotKeyBtnClick);
  on(PasteKeyBtn, &TPreferencesDlg::PasteKeyBtnClick);
  on(BackgroundColorBtn, &TPreferencesDlg::BackgroundColorBtnClick);
  on(AddFileBtn, &TPreferencesDlg::AddFileBtnClick);
  on(EditBtn, &TPreferencesDlg::EditBtnClick);
  on(RemoveFileBtn, &TPreferencesDlg::RemoveFileBtnClick);
  // The list's popup menu does what its buttons do.
  const auto item = [this](const char* caption, QPushButton* button) {
    auto* action = new QAction(QString::fromLatin1(caption), FileGrid);
    // The state is copied once, so the buttons must be enabled or disabled before the menu is
    // built. A later change to a button would not show in its menu item, though click() on a
    // disabled button still does nothing.
    action->setEnabled(button->isEnabled());
    connect(action, &QAction::triggered, button, &QPushButton::click);
    FileGrid->addAction(action);
  };
  item("Add", AddFileBtn);
  item("Edit", EditBtn);
  auto* separator = new QAction(FileGrid);
  separator->setSeparator(true);
  FileGrid->addAction(separator);
  item("Remove", RemoveFileBtn);
  FileGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(FileGrid, &QTableWidget::cellDoubleClicked, this, [this] {
    if (EditBtn->isEnabled()) Guarded([this] { EditBtnClick(); });
  });
  // Dropped files are taken while the file-shortcut page shows.
  connect(TabbedNotebook1, &QTabWidget::currentChanged, this,
          [this](int page) { setAcceptDrops(page == kFileShortcutsPage); });
  connect(EditorFontBtn, &QPushButton::clicked, this, [this] {
    Guarded([this] { ChooseFont(NewEditorFont, &TPreferencesDlg::SetNewEditorFont); });
  });
  connect(GridFontBtn, &QPushButton::clicked, this, [this] {
    Guarded([this] { ChooseFont(NewGridFont, &TPreferencesDlg::SetNewGridFont); });
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    Guarded([this] {
      // When the user declines a hot key that another program holds, done is not called and the
      // dialog stays open with all its entries.
      if (HotKeyConfirmed()) done(mrOk);
    });
  });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(HelpBtn, &QPushButton::clicked, this,
          [this] { Guarded([this] { ShowHelpContext(this, kHelpContext); }); });
}

QWidget* TPreferencesDlg::CreateOperationPage() {
  auto* page = new QWidget;
  HotKeyBtn = new QPushButton("H&ot Key", page);
  HotKeyEdit = KeyTextBox(page);
  QuickKeywordChk = Check("Enable &Quick Keyword Input ",
                          "If checked, the text will be transferred when a unique keyword is "
                          "entered in the Keyword Box",
                          page);
  RemainIconizedChk = Check(
      "Remain Iconi&zed", "If checked, Quillmark does not popup when the hot key is pressed", page);
  BeepHotKeyChk = Check("Beep When Hot &Key Pressed", nullptr, page);
  BeepEmptyChk = Check("Beep When Typing &Empty Text String", nullptr, page);
  BeepAfterTransferChk = Check("Beep &After Text Transferred", nullptr, page);
  ClipboardOpt = Option("Simulate &Clipboard Paste  if Text Only", nullptr, page);
  SimulateOpt = Option("&Simulate Keystrokes", nullptr, page);
  PasteKeyBtn = new QPushButton("&Paste Key", page);
  PasteKeyBtn->setToolTip("Change the clipboard paste keystroke");
  PasteKeyEdit = KeyTextBox(page);
  AddDelayChk =
      Check("Add &Delay Between Keystrokes", "Check this box to slow down Quillmark", page);

  // The left column uses rows 0 to 3 one by one. The two transfer groups on the right span two
  // rows each, 0 to 1 and 2 to 3.
  auto* grid = new QGridLayout(page);
  grid->addWidget(Row({HotKeyBtn, HotKeyEdit}, page), 0, 0);
  grid->addWidget(QuickKeywordChk, 1, 0);
  grid->addWidget(RemainIconizedChk, 2, 0);
  grid->addWidget(Group("Sound Options", {BeepHotKeyChk, BeepEmptyChk, BeepAfterTransferChk}, page),
                  3, 0);
  grid->addWidget(Group("Text Transfer Method", {ClipboardOpt, SimulateOpt}, page), 0, 1, 2, 1);
  grid->addWidget(
      Group("Text Transfer Options", {Row({PasteKeyBtn, PasteKeyEdit}, page), AddDelayChk}, page),
      2, 1, 2, 1);
  return page;
}

QWidget* TPreferencesDlg::CreateDisplayPage() {
  auto* page = new QWidget;
  RunMinimizedChk =
      Check("Run &Minimized", "If checked, Quillmark is automatically minimized when first started",
            page);
  BackgroundColorBtn = new QPushButton("&Background Color", page);
  EditorFontBtn = new QPushButton("&Editor Font", page);
  EditorFontLbl = new QLabel(page);
  GridFontBtn = new QPushButton("Dictionary &List Font", page);
  GridFontLbl = new QLabel(page);
  AutoSaveChk =
      Check("&AutoSave",
            "If checked, changes are automatically saved when the dictionary is closed.", page);
  DoNotConfirmExitChk =
      Check("&Do Not Confirm Exit",
            "If checked, Quillmark will not ask for confirmation before exiting", page);

  auto* column = new QVBoxLayout(page);
  column->addWidget(Group("Startup Options", {RunMinimizedChk}, page));
  column->addWidget(Group("Display",
                          {BackgroundColorBtn, Row({EditorFontBtn, EditorFontLbl}, page),
                           Row({GridFontBtn, GridFontLbl}, page)},
                          page));
  column->addWidget(Group("Close Options", {AutoSaveChk, DoNotConfirmExitChk}, page));
  return page;
}

QWidget* TPreferencesDlg::CreateFileShortcutsPage() {
  auto* page = new QWidget;
  auto* label =
      new QLabel("&Use this list to define a shortcut to open a dictionary or program", page);
  FileGrid = new QTableWidget(0, 3, page);
  label->setBuddy(FileGrid);
  FileGrid->setHorizontalHeaderLabels({"Shortcut", "Dictionary or Program", "Path"});
  FileGrid->verticalHeader()->hide();
  FileGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FileGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FileGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FileGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FileGrid->setColumnWidth(0, kShortcutColumnWidth);
  // The path lies beyond the right edge: the name column is as wide as the grid.
  FileGrid->setColumnWidth(1, FileGrid->width());
  // A table gets its mouse events on the viewport, not on itself, so the filter that reorders rows
  // by dragging has to sit there.
  FileGrid->viewport()->installEventFilter(this);
  AddFileBtn = new QPushButton("&Add", page);
  AddFileBtn->setToolTip("Create a new file shortcut");
  EditBtn = new QPushButton("&Edit", page);
  EditBtn->setToolTip("Edit selected file shortcut");
  RemoveFileBtn = new QPushButton("&Remove", page);
  RemoveFileBtn->setToolTip("Remove selected file shortcut");
  auto* column = new QVBoxLayout(page);
  column->addWidget(label);
  column->addWidget(FileGrid, 1);
  column->addWidget(Row({AddFileBtn, EditBtn, RemoveFileBtn}, page));
  column->addWidget(new QLabel(
      "Use the Windows Program Manager or Explorer to drag and drop files to the list.", page));
  column->addWidget(new QLabel(
      "Reorder the list items by dragging a list item with the left mouse button.", page));
  // Gives the new grid its one empty row, which the add, edit and remove code counts on.
  SetFileShortcuts({});
  return page;
}

void TPreferencesDlg::SetUpMessages() {
  const auto error = [](TMessageDialog& message, const char* text) {
    message.SetText(text);
    message.SetMsgType(mtError);
    message.SetButtons({mbOK});
    message.SetMsgBeep(mbCriticalStop);
    message.SetStayOnTop(stAlways);
  };
  // The %s is filled in by ExecuteFmt when the message is shown. In these texts "\\n" is a
  // backslash followed by an n, not a line feed character.
  error(InvalidFileNameMsg, "The filename cannot contain the '%s' character.");
  error(IsHotKeyMsg, "'%s' is defined as the hot key.\\nPlease specify another shortcut");
  error(InListMsg, "'%s' is already in the list.");
  FontMsg.SetText("The font style can only be Regular or Bold.");
  FontMsg.SetMsgType(mtWarning);
  FontMsg.SetButtons({mbOK});
  FontMsg.SetMsgBeep(mbExclamation);
  FontMsg.SetStayOnTop(stAlways);
  RemoveMsg.SetText("Remove the item\\n\"%s\" ?");
  RemoveMsg.SetMsgType(mtConfirmation);
  RemoveMsg.SetButtons({mbYes, mbNo});
  // No is the default, so pressing Enter without reading does not remove the item.
  RemoveMsg.SetDefaultButton(mbNo);
  RemoveMsg.SetMsgBeep(mbQuestion);
  RemoveMsg.SetStayOnTop(stAlways);
  HotKeyHeldMsg.SetText(
      "'%s' is taken by another program (often the window manager): that program gets the "
      "key too whenever you press it.\\nUse it as the hot key anyway?");
  HotKeyHeldMsg.SetMsgType(mtWarning);
  HotKeyHeldMsg.SetButtons({mbYes, mbNo});
  HotKeyHeldMsg.SetDefaultButton(mbNo);
  HotKeyHeldMsg.SetMsgBeep(mbExclamation);
  HotKeyHeldMsg.SetStayOnTop(stAlways);
}

QWidget* TPreferencesDlg::CreateAutoReplacePage() {
  auto* page = new QWidget;
  AutoReplaceBeepChk =
      Check("Beep on &Keyword", "If checked, a beep will sound when a keyword is recognized", page);
  AutoCompleteChk = Check("Enable Automatic Keyword &Completion",
                          "If checked, typing two or more commas after a word will match the "
                          "nearest keyword",
                          page);
  AutoHintHideOpt = Option("Do Not Show Window",
                           "Choose this option to disable showing the AutoReplace Window", page);
  AutoHintNormalOpt = Option(
      "Show Window Only If Keyword Detected",
      "Choose this option to show the AutoReplace Window only if a keyword is detected", page);
  AutoHintShowOpt =
      Option("Always Show Window",
             "Choose this option to make the AutoReplace Window always visible", page);
  auto* column = new QVBoxLayout(page);
  column->addWidget(Group("AutoReplace Options", {AutoReplaceBeepChk, AutoCompleteChk}, page));
  column->addWidget(
      Group("AutoReplace Window", {AutoHintHideOpt, AutoHintNormalOpt, AutoHintShowOpt}, page));
  column->addStretch();
  return page;
}

// The code and the text in the box change together here. Assigning NewHotKey directly would leave
// the old key on show while the new one is stored on OK.
void TPreferencesDlg::SetNewHotKey(engine::KeyCode code) {
  NewHotKey = code;
  HotKeyEdit->setText(QStringFromAnsi(engine::KeyCodeToText(code)));
}

void TPreferencesDlg::SetNewPasteKey(engine::KeyCode code) {
  NewPasteKey = code;
  PasteKeyEdit->setText(QStringFromAnsi(engine::KeyCodeToText(code)));
}

void TPreferencesDlg::SetNewEditorFont(const QFont& font) {
  NewEditorFont = font;
  EditorFontLbl->setText(FontText(font));
}

void TPreferencesDlg::SetNewGridFont(const QFont& font) {
  NewGridFont = font;
  GridFontLbl->setText(FontText(font));
  FileGrid->setFont(font);
  const int size = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
  // Row height follows the font with 8 added for spacing, so size 10 gives rows of 18.
  FileGrid->verticalHeader()->setDefaultSectionSize(size + 8);
}

void TPreferencesDlg::SetFileShortcutRow(int row, const FileShortcutRow& shortcut) {
  auto* key = new QTableWidgetItem(QStringFromAnsi(engine::KeyCodeToText(shortcut.code)));
  // The code travels as item data, so FileShortcutAt reads it back exactly and never has to parse
  // the key text. setItem hands the items to the grid, which deletes the ones they replace; item
  // pointers must not be kept across this call.
  key->setData(kKeyCodeRole, shortcut.code);
  FileGrid->setItem(row, kKeyColumn, key);
  FileGrid->setItem(row, kNameColumn, new QTableWidgetItem(QStringFromAnsi(shortcut.display_name)));
  FileGrid->setItem(row, kFileColumn, new QTableWidgetItem(QStringFromAnsi(shortcut.file)));
}

FileShortcutRow TPreferencesDlg::FileShortcutAt(int row) const {
  FileShortcutRow shortcut;
  const auto text = [this, row](int column) {
    // A cell that was never filled has no item and reads as empty text, so a row just added by
    // setRowCount can be read too.
    const QTableWidgetItem* item = FileGrid->item(row, column);
    return item != nullptr ? AnsiFromQString(item->text()) : std::string();
  };
  shortcut.file = text(kFileColumn);
  shortcut.display_name = text(kNameColumn);
  if (const QTableWidgetItem* key = FileGrid->item(row, kKeyColumn)) {
    shortcut.code = static_cast<engine::KeyCode>(key->data(kKeyCodeRole).toUInt());
  }
  return shortcut;
}

void TPreferencesDlg::SetFileShortcuts(const std::vector<FileShortcutRow>& rows) {
  // The grid never falls below one row. An empty list sets the count to 1 and blanks row 0; three
  // shortcuts set it to 3 and the loop then overwrites the blank row 0 as well.
  FileGrid->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
  SetFileShortcutRow(0, {});
  for (std::size_t i = 0; i < rows.size(); ++i) SetFileShortcutRow(static_cast<int>(i), rows[i]);
}

std::vector<FileShortcutRow> TPreferencesDlg::FileShortcuts() const {
  std::vector<FileShortcutRow> rows;
  for (int row = 0; row < FileGrid->rowCount(); ++row) {
    FileShortcutRow shortcut = FileShortcutAt(row);
    // The file decides whether a row counts, which keeps the empty row out of the saved list. Grid
    // order becomes the order of the result.
    if (!shortcut.file.empty()) rows.push_back(std::move(shortcut));
  }
  return rows;
}

bool TPreferencesDlg::HoldsOnlyTheEmptyRow() const {
  return FileGrid->rowCount() <= 1 && FileShortcutAt(0).file.empty();
}

void TPreferencesDlg::AddFileShortcutRow(const std::string& file) {
  // The empty row is reused for the first shortcut; otherwise a row is appended. With three
  // shortcuts the count goes to 4 and the new row is 3. It must become the current row before
  // editing starts, because EditFileShortcutRow leaves the current row out of its search for
  // duplicates.
  if (!HoldsOnlyTheEmptyRow()) FileGrid->setRowCount(FileGrid->rowCount() + 1);
  const int row = FileGrid->rowCount() - 1;
  SetFileShortcutRow(row, {});
  FileGrid->setCurrentCell(row, 0);
  FileShortcutRow shortcut{file, 0, {}};
  if (EditFileShortcutRow(shortcut.file, shortcut.code, shortcut.display_name)) {
    SetFileShortcutRow(row, shortcut);
  } else if (FileGrid->rowCount() > 1) {
    // The edit was cancelled, so the appended row, which is the last one, is cut off again: with
    // row 3 the count returns to 3. If it is the only row, it was blanked above and stays as the
    // empty row.
    FileGrid->setRowCount(row);
  }
}

bool TPreferencesDlg::EditFileShortcutRow(std::string& file, engine::KeyCode& code,
                                          std::string& display_name) {
  // Read once before the loop: this is the row being edited, and its old key must not count as a
  // duplicate of itself. Callers therefore set the current cell first.
  const int current = FileGrid->currentRow();
  for (;;) {
    {
      // The inner block ends the life of hidden before any of the messages below comes up. After a
      // rejected entry the loop opens the editor again with what the user typed, since the
      // arguments are passed by reference. On cancel they may hold changed values, so callers use
      // them only when the answer is true.
      const HiddenWhileChildDialog hidden(*this);
      if (!choosers_.edit_file_shortcut(file, code, display_name)) return false;
    }
    const std::string key_text = engine::KeyCodeToText(code);
    if (file.find('=') != std::string::npos) {
      // The line is a key of the settings file, where "=" ends the key.
      InvalidFileNameMsg.ExecuteFmt({std::string_view("=")});
      continue;
    }
    // The comparison is with the hot key chosen in this dialog, which may not have reached the
    // main form yet. Code 0, no key, is exempt, or it would clash whenever no hot key is set.
    if (code != 0 && code == NewHotKey) {
      IsHotKeyMsg.ExecuteFmt({key_text});
      continue;
    }
    bool in_list = false;
    for (int row = 0; row < FileGrid->rowCount() && !in_list; ++row) {
      if (row == current) continue;
      const FileShortcutRow other = FileShortcutAt(row);
      if (other.file.empty()) continue;
      const std::string other_text = engine::KeyCodeToText(other.code);
      // Two different codes that show the same text also count as one key, since the user could
      // not tell them apart in the list. The texts are compared without regard to case, and an
      // empty text matches nothing.
      in_list = other.code == code || (!key_text.empty() && platform::AnsiUpperCase(other_text) ==
                                                                platform::AnsiUpperCase(key_text));
    }
    if (in_list) {
      InListMsg.ExecuteFmt({key_text});
      continue;
    }
    return true;
  }
}

void TPreferencesDlg::AddFileBtnClick() { AddFileShortcutRow({}); }

void TPreferencesDlg::EditBtnClick() {
  if (HoldsOnlyTheEmptyRow()) return;
  // currentRow is -1 when nothing is selected, and the first row is then taken. The cell is made
  // current so that the duplicate search skips the row being edited.
  const int row = std::max(0, FileGrid->currentRow());
  FileGrid->setCurrentCell(row, 0);
  FileShortcutRow shortcut = FileShortcutAt(row);
  if (EditFileShortcutRow(shortcut.file, shortcut.code, shortcut.display_name)) {
    SetFileShortcutRow(row, shortcut);
  }
}

void TPreferencesDlg::RemoveFileBtnClick() {
  if (HoldsOnlyTheEmptyRow()) return;
  const int row = std::max(0, FileGrid->currentRow());
  if (RemoveMsg.ExecuteFmt({FileShortcutAt(row).file}) != mrYes) return;
  // The last remaining row is blanked instead of removed, which brings back the empty row that
  // stands for an empty list.
  if (FileGrid->rowCount() > 1) {
    FileGrid->removeRow(row);
  } else {
    SetFileShortcutRow(row, {});
  }
}

void TPreferencesDlg::MoveFileShortcutRow(int from, int to) {
  const int rows = FileGrid->rowCount();
  if (from == to || from < 0 || to < 0 || from >= rows || to >= rows) return;
  if (HoldsOnlyTheEmptyRow()) return;
  const FileShortcutRow moved = FileShortcutAt(from);
  const int step = to < from ? -1 : 1;
  // The moved row is held in a copy because its place is the first to be overwritten; each row
  // between then shifts one step towards it. Moving A from 0 to 2 in A B C D copies B to 0 and C
  // to 1, then puts A at 2: B C A D. Moving up runs the same way with step -1.
  for (int row = from; row != to; row += step) SetFileShortcutRow(row, FileShortcutAt(row + step));
  SetFileShortcutRow(to, moved);
  // The selection stays where it was: on the row that moved into the old place.
  FileGrid->setCurrentCell(from, 0);
}

void TPreferencesDlg::FilesDropped(const QStringList& paths) {
  if (paths.isEmpty() || TabbedNotebook1->currentIndex() != kFileShortcutsPage) return;
  // A drop does not pass through the Add button, so its disabled state gives no protection here
  // and the chooser has to be tested. Of several dropped files only the first is used.
  if (!choosers_.edit_file_shortcut) return;
  AddFileShortcutRow(QFile::encodeName(paths.front().left(kMaxDroppedPath)).toStdString());
}

void TPreferencesDlg::dragEnterEvent(QDragEnterEvent* event) {
  if (TabbedNotebook1->currentIndex() == kFileShortcutsPage && event->mimeData()->hasUrls()) {
    event->acceptProposedAction();
  }
}

void TPreferencesDlg::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    // Links to remote addresses are left out. If nothing local remains, FilesDropped gets an empty
    // list and returns without opening the editor.
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  event->acceptProposedAction();
  Guarded([this, &paths] { FilesDropped(paths); });
}

// Reorders rows by a left-button drag in three steps: the press notes the row and the point, a
// long enough move turns it into a drag, and the release moves the row. The press is passed on, so
// the grid still selects the row; moves and the release of a drag are swallowed.
bool TPreferencesDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FileGrid->viewport()) return TModalDialog::eventFilter(watched, event);
  const auto row_at = [this](const QMouseEvent& mouse) {
    const int row = FileGrid->rowAt(mouse.position().toPoint().y());
    // rowAt gives -1 below the last row. Both that and a row without a file answer nullopt, so
    // neither can be dragged or dropped on.
    return row >= 0 && !FileShortcutAt(row).file.empty() ? std::optional<int>(row) : std::nullopt;
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto& mouse = static_cast<const QMouseEvent&>(*event);
      // Any press clears the old state first, so pressing another button in the middle of a drag
      // abandons it.
      drag_from_.reset();
      dragging_ = false;
      if (mouse.button() == Qt::LeftButton) {
        drag_from_ = row_at(mouse);
        drag_start_ = mouse.position().toPoint();
      }
      break;
    }
    case QEvent::MouseMove: {
      const auto& mouse = static_cast<const QMouseEvent&>(*event);
      // Small movements during a click must not start a drag. The distance is the sum of both
      // axes: with a start distance of 10, a move of 6 across and 5 down makes 11 and starts it.
      if (drag_from_ && (mouse.position().toPoint() - drag_start_).manhattanLength() >=
                            QApplication::startDragDistance()) {
        dragging_ = true;
      }
      // While dragging, the selection stays on the row being moved.
      if (dragging_) return true;
      break;
    }
    case QEvent::MouseButtonRelease: {
      const auto& mouse = static_cast<const QMouseEvent&>(*event);
      // The start row is copied out because the drag state is cleared before the row is moved.
      const std::optional<int> from = drag_from_;
      const bool dropped = dragging_ && mouse.button() == Qt::LeftButton;
      drag_from_.reset();
      dragging_ = false;
      if (dropped) {
        if (const std::optional<int> to = row_at(mouse); from && to && *to != *from) {
          MoveFileShortcutRow(*from, *to);
        }
        return true;
      }
      break;
    }
    default:
      break;
  }
  return TModalDialog::eventFilter(watched, event);
}

bool TPreferencesDlg::HotKeyConfirmed() {
  // There is nothing to ask when no key is set, when the key is the one already in use, or when no
  // other program holds it. The order matters: the platform is asked only about a key that is new.
  if (NewHotKey == 0 || NewHotKey == CurrentHotKey || !HeldElsewhere(NewHotKey)) return true;
  if (HotKeyHeldMsg.ExecuteFmt({engine::KeyCodeToText(NewHotKey)}) == mrYes) return true;
  // Turns to the Operation page, where the hot key can be changed; the false answer keeps the
  // dialog open.
  TabbedNotebook1->setCurrentIndex(0);
  return false;
}

void TPreferencesDlg::HotKeyBtnClick() {
  // The chooser works on a copy, so a cancelled choice cannot touch the stored key or the text in
  // its box.
  engine::KeyCode code = NewHotKey;
  if (choosers_.choose_key(code)) SetNewHotKey(code);
}

void TPreferencesDlg::PasteKeyBtnClick() {
  engine::KeyCode code = NewPasteKey;
  if (choosers_.choose_key(code)) SetNewPasteKey(code);
}

void TPreferencesDlg::BackgroundColorBtnClick() {
  const HiddenWhileChildDialog hidden(*this);
  if (const std::optional<TColor> color = choosers_.choose_color(NewBackgroundColor)) {
    NewBackgroundColor = *color;
  }
}

// Serves both fonts: current seeds the chooser, and set names the setter that stores the result
// and refreshes its label. A cancelled choice returns before the setter is called.
void TPreferencesDlg::ChooseFont(const QFont& current, void (TPreferencesDlg::*set)(const QFont&)) {
  const HiddenWhileChildDialog hidden(*this);
  std::optional<QFont> font = choosers_.choose_font(current);
  if (!font) return;
  if (font->italic() || font->underline() || font->strikeOut()) {
    // The message only informs. The choice is not refused: family, size and weight are kept and
    // just the three styles are taken off.
    FontMsg.Execute();
    font->setItalic(false);
    font->setUnderline(false);
    font->setStrikeOut(false);
  }
  (this->*set)(*font);
}

// Settings pass from the form to the dialog and back in matching steps, so a new setting needs a
// line in both halves. The form is written only after mrOk; any other result returns false with
// the form as it was. True means that the values were handed over.
bool ExecutePreferences(TMainForm& form, int start_page, const PreferencesChoosers& choosers) {
  // 1. The dialog on its page.
  TPreferencesDlg dialog(choosers);
  dialog.TabbedNotebook1->setCurrentIndex(
      start_page >= 0 && start_page < TPreferencesDlg::kPageCount ? start_page : 0);
  // 2. The keys.
  dialog.CurrentHotKey = form.HotKeyCode;
  // CurrentHotKey keeps the key in use while NewHotKey may change, which is how HotKeyConfirmed
  // recognises an unchanged key. The setters are used so that the boxes show their text from the
  // start.
  dialog.SetNewHotKey(form.HotKeyCode);
  dialog.SetNewPasteKey(form.PasteKeyCode);
  // 3. The delay, where the typing engine honours one.
  const bool delay_shown = !form.Hook().IsWindowsNT();
  dialog.AddDelayChk->setVisible(delay_shown);
  // The box shows only whether there is a delay, not how long it is.
  dialog.AddDelayChk->setChecked(delay_shown && form.TypingDelay > 0);
  // 4. The options.
  dialog.BeepHotKeyChk->setChecked(form.BeepOnHotKey);
  dialog.BeepEmptyChk->setChecked(form.BeepOnEmptyText);
  dialog.BeepAfterTransferChk->setChecked(form.BeepAfterInsert);
  dialog.QuickKeywordChk->setChecked(form.QuickKeywordInput);
  dialog.RemainIconizedChk->setChecked(form.RemainIconized);
  (form.UseClipboard ? dialog.ClipboardOpt : dialog.SimulateOpt)->setChecked(true);
  dialog.RunMinimizedChk->setChecked(form.RunMinimized);
  dialog.AutoSaveChk->setChecked(form.AutoSave);
  dialog.DoNotConfirmExitChk->setChecked(form.NoConfirmExit);
  // 5. Colour and fonts.
  dialog.NewBackgroundColor = form.GetBackgroundColor();
  dialog.SetNewEditorFont(form.EditorFont);
  dialog.SetNewGridFont(form.GetGridFont());
  // 6. The file shortcuts, each shown under its name or the file name of its program.
  std::vector<FileShortcutRow> shortcuts;
  for (std::size_t i = 0; i < form.FileShortcutList.size(); ++i) {
    const TCodedString& shortcut = form.FileShortcutList[i];
    // Names and shortcuts are matched by index, and the name list may be the shorter one. A
    // missing or empty name is replaced by one derived from the shortcut's text.
    std::string name = i < form.DisplayNameList.size() ? form.DisplayNameList[i].text : "";
    if (name.empty()) name = FileShortcutDisplayName(shortcut.text);
    shortcuts.push_back({shortcut.text, shortcut.object, name});
  }
  dialog.SetFileShortcuts(shortcuts);
  // currentChanged is not sent when the start page is already the current one, so the drop state
  // is set here once for the page the dialog opens on.
  dialog.setAcceptDrops(dialog.TabbedNotebook1->currentIndex() ==
                        TPreferencesDlg::kFileShortcutsPage);
  // 7. The AutoReplace page.
  const std::uint8_t options = form.AutoReplaceOptions;
  dialog.AutoReplaceBeepChk->setChecked((options & engine::kAutoReplaceBeep) != 0);
  dialog.AutoCompleteChk->setChecked((options & engine::kAutoComplete) != 0);
  // The always-show bit has to be tested first, because "Always Show Window" is stored with the
  // hint bit set as well. Testing the hint bit first would show it as "Show Window Only If Keyword
  // Detected".
  if ((options & engine::kAutoReplaceAlwaysShow) != 0) {
    dialog.AutoHintShowOpt->setChecked(true);
  } else if ((options & engine::kAutoReplaceHint) != 0) {
    dialog.AutoHintNormalOpt->setChecked(true);
  } else {
    dialog.AutoHintHideOpt->setChecked(true);
  }

  // 8. Shown; on OK everything at once, in this order.
  if (dialog.Execute() != mrOk) return false;
  form.SetHotKeyShortCut(dialog.NewHotKey);
  form.SetClipboardCommand(dialog.NewPasteKey);
  if (delay_shown) {
    // A tick must not overwrite a delay that already has a length: 40 stays 40, and only 0 becomes
    // 100. Without the tick the delay is 0. Where the box was hidden, the stored delay is left
    // alone.
    if (!dialog.AddDelayChk->isChecked()) {
      form.TypingDelay = 0;
    } else if (form.TypingDelay == 0) {
      form.TypingDelay = kDefaultTypingDelay;
    }
  }
  form.BeepOnHotKey = dialog.BeepHotKeyChk->isChecked();
  form.BeepOnEmptyText = dialog.BeepEmptyChk->isChecked();
  form.BeepAfterInsert = dialog.BeepAfterTransferChk->isChecked();
  form.QuickKeywordInput = dialog.QuickKeywordChk->isChecked();
  form.RemainIconized = dialog.RemainIconizedChk->isChecked();
  form.UseClipboard = dialog.ClipboardOpt->isChecked();
  form.RunMinimized = dialog.RunMinimizedChk->isChecked();
  form.AutoSave = dialog.AutoSaveChk->isChecked();
  form.NoConfirmExit = dialog.DoNotConfirmExitChk->isChecked();
  form.SetBackgroundColor(dialog.NewBackgroundColor);
  form.SetEditorFont(dialog.NewEditorFont);
  form.SetGridFont(dialog.NewGridFont);
  // The shortcuts with their codes; a name that is the whole line is left to the menu.
  form.FileShortcutList.clear();
  form.DisplayNameList.clear();
  // Both lists are filled in the same pass, one entry each per shortcut, so equal indexes keep
  // belonging together. An empty name still gets its entry for that reason.
  for (const FileShortcutRow& shortcut : dialog.FileShortcuts()) {
    form.FileShortcutList.push_back({shortcut.file, shortcut.code});
    form.DisplayNameList.push_back(
        {shortcut.display_name == shortcut.file ? std::string() : shortcut.display_name,
         shortcut.code});
  }
  // Comes after the loop, so that the form's lists are complete by then.
  form.BuildShortcutsMenu();
  // Starts from the form's present value, so bits that this dialog does not offer survive.
  std::uint8_t new_options = form.AutoReplaceOptions;
  SetOption(new_options, engine::kAutoReplaceBeep, dialog.AutoReplaceBeepChk->isChecked());
  SetOption(new_options, engine::kAutoComplete, dialog.AutoCompleteChk->isChecked());
  // The three options become two bits: hidden clears both, showing on a keyword sets the hint bit
  // alone, and always showing sets both. The tests that choose the option when the dialog opens
  // rely on this.
  SetOption(new_options, engine::kAutoReplaceHint, !dialog.AutoHintHideOpt->isChecked());
  SetOption(new_options, engine::kAutoReplaceAlwaysShow, dialog.AutoHintShowOpt->isChecked());
  form.AutoReplaceOptions = new_options;
  return true;
}

}  // namespace app
