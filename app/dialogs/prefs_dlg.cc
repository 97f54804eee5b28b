#include "app/dialogs/prefs_dlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

#include "app/adapters/qt_screen.h"
#include "app/adapters/qt_text.h"
#include "app/dialogs/help_viewer.h"
#include "app/main_form/main_form.h"
#include "engine/link_library_api.h"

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
  const int size = font.pointSize() > 0 ? font.pointSize() : font.pixelSize();
  return font.family() + u' ' + QString::number(size) + QStringLiteral(" pts");
}

TColor TColorFromQColor(const QColor& color) {
  return static_cast<TColor>(static_cast<std::uint32_t>(color.red()) |
                             static_cast<std::uint32_t>(color.green()) << 8 |
                             static_cast<std::uint32_t>(color.blue()) << 16);
}

// The file name (folder removed) of a file shortcut's program or document: the part before
// the first blank, or the whole line.
std::string DerivedDisplayName(const std::string& line) {
  const std::string file = line.substr(0, line.find(' '));
  const std::size_t slash = file.find_last_of("/\\");
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

void SetOption(std::uint8_t& options, std::uint8_t bit, bool on) {
  options = static_cast<std::uint8_t>(on ? options | bit : options & ~bit);
}

}  // namespace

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
  return choosers;
}

TPreferencesDlg::TPreferencesDlg(PreferencesChoosers choosers, QWidget* owner)
    : TModalDialog(owner), choosers_(std::move(choosers)) {
  setWindowTitle("Quillmark Preferences");
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(502, 300);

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

  FontMsg.SetText("The font style can only be Regular or Bold.");
  FontMsg.SetMsgType(mtWarning);
  FontMsg.SetButtons({mbOK});
  FontMsg.SetMsgBeep(mbExclamation);
  FontMsg.SetStayOnTop(stAlways);

  const bool keys = static_cast<bool>(choosers_.choose_key);
  HotKeyBtn->setEnabled(keys);
  PasteKeyBtn->setEnabled(keys);
  const auto on = [this](QPushButton* button, void (TPreferencesDlg::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  on(HotKeyBtn, &TPreferencesDlg::HotKeyBtnClick);
  on(PasteKeyBtn, &TPreferencesDlg::PasteKeyBtnClick);
  on(BackgroundColorBtn, &TPreferencesDlg::BackgroundColorBtnClick);
  connect(EditorFontBtn, &QPushButton::clicked, this, [this] {
    Guarded([this] { ChooseFont(NewEditorFont, &TPreferencesDlg::SetNewEditorFont); });
  });
  connect(GridFontBtn, &QPushButton::clicked, this, [this] {
    Guarded([this] { ChooseFont(NewGridFont, &TPreferencesDlg::SetNewGridFont); });
  });
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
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
  auto* column = new QVBoxLayout(page);
  column->addWidget(label);
  column->addWidget(FileGrid, 1);
  return page;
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
  FileGrid->verticalHeader()->setDefaultSectionSize(size + 8);
}

void TPreferencesDlg::HotKeyBtnClick() {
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

void TPreferencesDlg::ChooseFont(const QFont& current, void (TPreferencesDlg::*set)(const QFont&)) {
  const HiddenWhileChildDialog hidden(*this);
  std::optional<QFont> font = choosers_.choose_font(current);
  if (!font) return;
  if (font->italic() || font->underline() || font->strikeOut()) {
    FontMsg.Execute();
    font->setItalic(false);
    font->setUnderline(false);
    font->setStrikeOut(false);
  }
  (this->*set)(*font);
}

bool ExecutePreferences(TMainForm& form, int start_page, const PreferencesChoosers& choosers) {
  // 1. The dialog on its page.
  TPreferencesDlg dialog(choosers);
  dialog.TabbedNotebook1->setCurrentIndex(
      start_page >= 0 && start_page < TPreferencesDlg::kPageCount ? start_page : 0);
  // 2. The keys.
  dialog.SetNewHotKey(form.HotKeyCode);
  dialog.SetNewPasteKey(form.PasteKeyCode);
  // 3. The delay, where the typing engine honours one.
  const bool delay_shown = !form.Hook().IsWindowsNT();
  dialog.AddDelayChk->setVisible(delay_shown);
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
  // 6. The file shortcuts, as they are.
  dialog.FileGrid->setRowCount(static_cast<int>(form.FileShortcutList.size()));
  for (std::size_t i = 0; i < form.FileShortcutList.size(); ++i) {
    const TCodedString& shortcut = form.FileShortcutList[i];
    std::string name = i < form.DisplayNameList.size() ? form.DisplayNameList[i].text : "";
    if (name.empty()) name = DerivedDisplayName(shortcut.text);
    const int row = static_cast<int>(i);
    dialog.FileGrid->setItem(
        row, 0, new QTableWidgetItem(QStringFromAnsi(engine::KeyCodeToText(shortcut.object))));
    dialog.FileGrid->setItem(row, 1, new QTableWidgetItem(QStringFromAnsi(name)));
    dialog.FileGrid->setItem(row, 2, new QTableWidgetItem(QStringFromAnsi(shortcut.text)));
  }
  // 7. The AutoReplace page.
  const std::uint8_t options = form.AutoReplaceOptions;
  dialog.AutoReplaceBeepChk->setChecked((options & engine::kAutoReplaceBeep) != 0);
  dialog.AutoCompleteChk->setChecked((options & engine::kAutoComplete) != 0);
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
  std::uint8_t new_options = form.AutoReplaceOptions;
  SetOption(new_options, engine::kAutoReplaceBeep, dialog.AutoReplaceBeepChk->isChecked());
  SetOption(new_options, engine::kAutoComplete, dialog.AutoCompleteChk->isChecked());
  SetOption(new_options, engine::kAutoReplaceHint, !dialog.AutoHintHideOpt->isChecked());
  SetOption(new_options, engine::kAutoReplaceAlwaysShow, dialog.AutoHintShowOpt->isChecked());
  form.AutoReplaceOptions = new_options;
  return true;
}

}  // namespace app
