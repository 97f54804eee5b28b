#include "app/dialogs/entry_editor/dictionary_edit_dlg.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "app/adapters/qt_text.h"
#include "app/controls/panel.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/help_viewer.h"
#include "app/dialogs/memo_edit_buttons.h"
#include "app/dialogs/shortcut_dlg.h"
#include "app/dialogs/text_box_dialog.h"
#include "engine/tag_expansion.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"

namespace app {
namespace {

constexpr std::string_view kPlacementSection = "DictEdit";
constexpr int kMaxTextToType = 32000;
constexpr int kShortcutEditWidth = 120;
constexpr int kButtonPnlHeight = 33;

// A field the user may not change: read-only, in the panel's colour, without its hint.
void MakeReadOnly(QLineEdit& edit) {
  edit.setReadOnly(true);
  edit.setToolTip({});
  edit.setStyleSheet(QStringLiteral("background: transparent"));
}

void MakeMessage(TMessageDialog& message, TMsgDlgType type, const char* text,
                 TMsgDlgBeepType beep) {
  message.SetMsgType(type);
  message.SetText(text);
  message.SetMsgBeep(beep);
}

}  // namespace

std::optional<int> UnclosedBraceOffset(std::string_view text) {
  const std::string buffer(text.substr(0, text.find('\0')));
  const char* position = buffer.c_str();
  for (;;) {
    const char* open = engine::FindTagStart(position);
    if (open == nullptr) return std::nullopt;
    const char* close = engine::FindTagEnd(open);
    if (close == nullptr) return static_cast<int>(open - buffer.c_str());
    position = close;
  }
}

TDictionaryEditDlg::TDictionaryEditDlg(const EntryEditorSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint),
      NoKeywordMsg(this),
      UnbalancedBraceMsg(this),
      ExitMsg(this),
      settings_(settings) {
  setWindowTitle("Dictionary Text");
  resize(kDesignedWidth, kDesignedHeight);
  setMinimumSize(kDesignedWidth, kMinHeight);

  MainPnl = new TPanel(this);
  MainPnl->setObjectName("MainPnl");
  MainPnl->setFrameShape(QFrame::Panel);
  MainPnl->setFrameShadow(QFrame::Raised);
  MainPnl->move(4, 4);

  KeywordEdit = new QLineEdit(MainPnl);
  KeywordEdit->setObjectName("KeywordEdit");
  KeywordEdit->setToolTip("The keyword can be up to 32 characters long");
  KeywordEdit->setGeometry(8, 24, 200, 22);
  KeywordLbl = MakeBuddyLabel(MainPnl, "&Keyword", KeywordEdit, 8, 6);
  ShortcutBtn = MakeDialogButton(MainPnl, "ShortcutBtn", "&Shortcut", "Select shortcut");
  ShortcutEdit = new QLineEdit(MainPnl);
  ShortcutEdit->setObjectName("ShortcutEdit");
  ShortcutEdit->setReadOnly(true);
  ShortcutEdit->setFocusPolicy(Qt::NoFocus);
  ShortcutEdit->setStyleSheet(QStringLiteral("background-color: #c0c0c0"));
  ShortcutEdit->setToolTip("This is the selected Shortcut command for the text to be typed.");
  DescEdit = new QLineEdit(MainPnl);
  DescEdit->setObjectName("DescEdit");
  DescEdit->setToolTip("A short description of the text that will be typed.");
  DescEdit->setGeometry(8, 70, 200, 22);
  DescLbl = MakeBuddyLabel(MainPnl, "&Description", DescEdit, 8, 52);
  Bevel1 = new QFrame(MainPnl);
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 98, 200, 2);
  TextMemo = new QPlainTextEdit(MainPnl);
  TextMemo->setObjectName("TextMemo");
  TextMemo->setFont(settings_.editor_font);
  TextMemo->setTabChangesFocus(false);
  TextMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TextMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  TextMemo->move(8, 124);
  TextLbl = MakeBuddyLabel(MainPnl, "Te&xt To Type", TextMemo, 8, 106);
  WordWrapChk = new QCheckBox("&Word Wrap", MainPnl);
  WordWrapChk->setObjectName("WordWrapChk");
  WordWrapChk->setChecked(true);
  WordWrapChk->adjustSize();
  SpellCheckBtn = MakeDialogButton(MainPnl, "SpellCheckBtn", "Spel&l Check");
  SpellCheckBtn->setVisible(static_cast<bool>(settings_.spell_check));

  ButtonPnl = new TPanel(MainPnl);
  ButtonPnl->setObjectName("ButtonPnl");
  const EditButtonRow row = MakeEditButtonRow(
      *ButtonPnl,
      {"Insert a tag into the Text To Type box", "Undo last edit action in the Text To Type box",
       "Cut selected text in the Text To Type box to the clipboard",
       "Copy selected text in the Text To Type box to the clipboard",
       "Paste clipboard text to the Text To Type box", "Select all text in the Text ToType box"},
      4, 64);
  TagsBtn = row.tags;
  UndoBtn = row.undo;
  CutBtn = row.cut;
  CopyBtn = row.copy;
  PasteBtn = row.paste;
  SelectAllBtn = row.select_all;

  const SideButtons side = MakeSideButtons(*this, "&OK");
  OKBtn = side.ok;
  CancelBtn = side.cancel;
  HelpBtn = side.help;

  text_memo_control_ = std::make_unique<QtEditControl>(*TextMemo);
  tag_menu_ =
      std::make_unique<TTagMenu>(*TextMemo, *text_memo_control_, *this, settings_.ask_input_tag);
  RestWhileTagDialogOpen(*tag_menu_, Timer1);

  MakeMessage(NoKeywordMsg, mtError, "Please enter a keyword", mbCriticalStop);
  MakeMessage(UnbalancedBraceMsg, mtError,
              "The text contains a left brace '{'  without a matching right brace '}'.\\n\\n"
              "Tip: Use the {@LEFTBRACE} and {@RIGHTBRACE} tags if you need to insert unbalanced "
              "braces in the text.",
              mbCriticalStop);
  UnbalancedBraceMsg.SetCaption("Unbalanced Brace");
  MakeAbandonChangesQuestion(ExitMsg);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(this, kHelpContext); });
  connect(ShortcutBtn, &QPushButton::clicked, this, [this] { ShortcutBtnClick(); });
  connect(WordWrapChk, &QCheckBox::clicked, this, [this] { WordWrapChkClick(); });
  connect(KeywordEdit, &QLineEdit::textChanged, this, [this] { EnableOK(); });
  connect(KeywordEdit, &QLineEdit::textEdited, this, [this] { ShowKeywordInLowerCase(); });
  connect(DescEdit, &QLineEdit::textChanged, this, [this] { EnableOK(); });
  connect(TextMemo, &QPlainTextEdit::textChanged, this, [this] { EnableOK(); });
  connect(TextMemo->document(), &QTextDocument::contentsChange, this,
          [this](int position, int /*removed*/, int added) { LimitText(position, added); });
  connect(TagsBtn, &QPushButton::clicked, this, [this] { tag_menu_->PopupBesideMemo(); });
  edit_buttons_ = new MemoEditButtons(*TextMemo, *text_memo_control_,
                                      {UndoBtn, CutBtn, CopyBtn, PasteBtn, SelectAllBtn});
  connect(SpellCheckBtn, &QPushButton::clicked, this, [this] {
    if (settings_.spell_check) settings_.spell_check(*this, *text_memo_control_);
  });
  Timer1.setInterval(500);
  connect(&Timer1, &QTimer::timeout, this, [this] { UpdateEditButtons(); });
  Timer1.start();

  MainPnl->SetOnResize([this] { MainPnlResize(); });
  FormResize();
  RestoreDialogPlacement(*this, kPlacementSection);
  KeywordEdit->setFocus();
}

TDictionaryEditDlg::~TDictionaryEditDlg() { SaveDialogPlacement(*this, kPlacementSection); }

void TDictionaryEditDlg::Prepare(const engine::TDictionaryItem& entry, std::uint16_t flags,
                                 std::string_view mode) {
  flags_ = flags;
  setWindowTitle(windowTitle() + " [" + QStringFromAnsi(mode) + "]");
  const bool all = (flags & kEditAllFields) != 0;
  if (!all && (flags & kEditKeyword) == 0) MakeReadOnly(*KeywordEdit);
  if (!all && (flags & kEditDescription) == 0) MakeReadOnly(*DescEdit);
  ShortcutBtn->setEnabled(all || (flags & kEditShortcut) != 0);
  if (!all && (flags & kEditText) == 0) {
    TextMemo->setReadOnly(true);
    TextMemo->setToolTip({});
    TextMemo->setContextMenuPolicy(Qt::NoContextMenu);
    TextMemo->setStyleSheet(QStringLiteral("background: transparent"));
    SpellCheckBtn->hide();
    ButtonPnl->hide();
    MainPnlResize();
  }
  KeywordEdit->setMaxLength(kMaxKeyword);
  KeywordEdit->setText(QStringFromAnsi(entry.Keyword()));
  DescEdit->setText(QStringFromAnsi(entry.Description()));
  entry.TextToControl(*text_memo_control_);
  TextMemo->document()->setModified(false);
  TextMemo->document()->clearUndoRedoStacks();
  SetSelectedShortCut(entry.ShortCut());
  UpdateEditButtons();
  // After the filling: its change events do not count.
  if ((flags & kEditOkEnabled) == 0) OKBtn->setEnabled(false);
}

void TDictionaryEditDlg::WriteBack(engine::TDictionaryItem& entry) const {
  const bool all = (flags_ & kEditAllFields) != 0;
  if (all || (flags_ & kEditDescription) != 0) {
    entry.SetDescription(engine::TrimBlanks(AnsiFromQString(DescEdit->text())));
  }
  if (all || (flags_ & kEditKeyword) != 0) entry.SetKeyword(AnsiFromQString(KeywordEdit->text()));
  if (all || (flags_ & kEditText) != 0) entry.TextFromControl(*text_memo_control_);
  if (all || (flags_ & kEditShortcut) != 0) entry.SetShortCut(selected_shortcut_);
}

void TDictionaryEditDlg::SetSelectedShortCut(engine::KeyCode code) {
  selected_shortcut_ = code;
  ShortcutEdit->setText(code == 0 ? QString() : QStringFromAnsi(engine::KeyCodeToText(code)));
}

void TDictionaryEditDlg::EnableOK() { OKBtn->setEnabled(true); }

void TDictionaryEditDlg::LimitText(int position, int added) {
  if (added <= 0 || limiting_) return;
  int excess = text_memo_control_->TextLength() - kMaxTextToType;
  if (excess <= 0) return;
  // What was just typed or pasted is cut from its end until the text fits.
  limiting_ = true;
  QTextCursor cursor(TextMemo->document());
  int end = position + added;
  while (excess > 0 && end > position) {
    cursor.setPosition(end - 1);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    excess -= cursor.selectedText() == QChar(QChar::ParagraphSeparator) ? 2 : 1;
    cursor.removeSelectedText();
    --end;
  }
  limiting_ = false;
}

void TDictionaryEditDlg::ShowKeywordInLowerCase() {
  const QString lower =
      QStringFromAnsi(platform::AnsiLowerCase(AnsiFromQString(KeywordEdit->text())));
  if (lower == KeywordEdit->text()) return;
  const int caret = KeywordEdit->cursorPosition();
  KeywordEdit->setText(lower);
  KeywordEdit->setCursorPosition(caret);
}

void TDictionaryEditDlg::UpdateEditButtons() { edit_buttons_->Update(); }

void TDictionaryEditDlg::OKBtnClick() {
  std::string keyword = engine::TrimBlanks(AnsiFromQString(KeywordEdit->text()));
  platform::AnsiLowerBuff(keyword);
  KeywordEdit->setText(QStringFromAnsi(keyword));
  if (keyword.empty()) {
    NoKeywordMsg.Execute();
    KeywordEdit->setFocus();
    return;
  }
  if (const std::optional<int> brace = UnclosedBraceOffset(text_memo_control_->Text())) {
    text_memo_control_->SetSelection(*brace, 1);
    UnbalancedBraceMsg.Execute();
    TextMemo->setFocus();
    return;
  }
  accept();
}

void TDictionaryEditDlg::CancelBtnClick() {
  if (TextMemo->document()->isModified() && ExitMsg.Execute() != mrYes) return;
  QDialog::reject();
}

void TDictionaryEditDlg::reject() { CancelBtnClick(); }

void TDictionaryEditDlg::ShortcutBtnClick() {
  engine::KeyCode code = selected_shortcut_;
  if (!ChooseShortcutKey(code, this)) return;
  SetSelectedShortCut(code);
  EnableOK();
}

void TDictionaryEditDlg::WordWrapChkClick() {
  const bool wrap = WordWrapChk->isChecked();
  TextMemo->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  TextMemo->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void TDictionaryEditDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TDictionaryEditDlg::FormResize() {
  PlaceBesideSideButtons(*this, {OKBtn, CancelBtn, HelpBtn}, *MainPnl);
  MainPnlResize();
}

void TDictionaryEditDlg::MainPnlResize() {
  const int panel_width = MainPnl->width();
  const int panel_height = MainPnl->height();
  const int inner_width = panel_width - 2 * DescEdit->x();
  DescEdit->resize(inner_width, DescEdit->height());
  Bevel1->resize(width() - 2 * Bevel1->x(), Bevel1->height());
  ButtonPnl->setGeometry(2, panel_height - kButtonPnlHeight - 2, panel_width - 4, kButtonPnlHeight);
  const int memo_bottom = ButtonPnl->isHidden() ? panel_height - 8 : ButtonPnl->y();
  TextMemo->setGeometry(DescEdit->x(), TextMemo->y(), inner_width,
                        std::max(0, memo_bottom - TextMemo->y()));
  WordWrapChk->move(TextMemo->x() + TextMemo->width() - WordWrapChk->width(), TextLbl->y());
  SpellCheckBtn->setGeometry(WordWrapChk->x() - 8 - 90, TextLbl->y() - 4, 90, 22);

  int shortcut_left = panel_width - 8 - kShortcutEditWidth;
  int keyword_width = shortcut_left - 8 - KeywordEdit->x();
  const int widest = 32 * QFontMetrics(font()).horizontalAdvance(QLatin1Char('m'));
  if (keyword_width > widest) {
    keyword_width = widest;
    shortcut_left = KeywordEdit->x() + keyword_width + 8;
  }
  KeywordEdit->resize(keyword_width, KeywordEdit->height());
  ShortcutEdit->setGeometry(shortcut_left, KeywordEdit->y(), kShortcutEditWidth, 22);
  ShortcutBtn->setGeometry(shortcut_left, 2, 80, 21);
}

bool EditDictionaryEntry(engine::TDictionaryItem& entry, std::uint16_t flags, std::string_view mode,
                         const EntryEditorSettings& settings, QWidget* parent) {
  TDictionaryEditDlg dialog(settings, parent);
  dialog.Prepare(entry, flags, mode);
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.WriteBack(entry);
  return true;
}

}  // namespace app
