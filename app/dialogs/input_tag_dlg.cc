#include "app/dialogs/input_tag_dlg.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "app/adapters/qt_text.h"
#include "app/adapters/vcl_color.h"
#include "app/controls/one_line_edit.h"
#include "app/controls/panel.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/help_viewer.h"
#include "app/dialogs/memo_edit_buttons.h"
#include "app/dialogs/text_box_dialog.h"
#include "engine/utilities.h"

namespace app {
namespace {

constexpr std::string_view kPlacementSection = "InputTagDlg";
// Sixteen positions, each an optional letter or digit; an empty one shows as "_".
constexpr char kVariableMask[] = "nnnnnnnnnnnnnnnn;_";
constexpr char kEmptyPosition = '_';
constexpr int kEditHeight = 22;
constexpr int kButtonPnlHeight = 56;

void SetColorRole(QWidget& widget, QPalette::ColorRole role, TColor color) {
  QPalette palette = widget.palette();
  palette.setColor(role, QColorFromTColor(color));
  widget.setPalette(palette);
}

bool IsEnterKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

}  // namespace

TInputTagDlg::TInputTagDlg(const QFont& editor_font, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint),
      CancelMsg(this),
      editor_font_(editor_font) {
  setWindowTitle(kInputTagCaption);
  setAutoFillBackground(true);
  SetColorRole(*this, QPalette::Window, clSilver);
  setMinimumSize(kMinWidth, kMinHeight);
  resize(kDesignedWidth, kDesignedHeight);

  MainPnl = new TPanel(this);
  MainPnl->setObjectName("MainPnl");
  MainPnl->SetColor(clSilver);
  MainPnl->setFrameShape(QFrame::Panel);
  MainPnl->setFrameShadow(QFrame::Raised);
  MainPnl->move(4, 4);

  CommentEdit = new QLineEdit(MainPnl);
  CommentEdit->setObjectName("CommentEdit");
  CommentEdit->setMaxLength(kMaxPrompt);
  KeepToOneLine(*CommentEdit);
  CommentEdit->setToolTip("Enter the prompt string that will appear in the input box");
  CommentEdit->setGeometry(8, 22, 200, kEditHeight);
  CommentLbl = MakeBuddyLabel(MainPnl, "&Input Prompt:", CommentEdit, 8, 6);

  VarEdit = new QLineEdit(MainPnl);
  VarEdit->setObjectName("VarEdit");
  VarEdit->setInputMask(kVariableMask);
  VarEdit->setMaxLength(kVariablePositions);
  VarEdit->setToolTip("Specify a name for a replaceable variable");
  VarEdit->setGeometry(8, 66, 200, kEditHeight);
  VarEdit->installEventFilter(this);
  VarLbl = MakeBuddyLabel(MainPnl, "&Variable Name:", VarEdit, 8, 50);

  PickListMemo = new QPlainTextEdit(MainPnl);
  PickListMemo->setObjectName("PickListMemo");
  PickListMemo->setFont(editor_font_);
  PickListMemo->setTabChangesFocus(false);
  PickListMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  PickListMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PickListMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PickListMemo->move(8, 110);
  PickListLbl =
      MakeBuddyLabel(MainPnl, "&Optional Pick List (enter 1 item per line)", PickListMemo, 8, 94);
  LinesLbl = new QLabel(MainPnl);
  LinesLbl->setObjectName("LinesLbl");
  LinesLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LinesLbl->resize(80, PickListLbl->height());

  ButtonPnl = new TPanel(MainPnl);
  ButtonPnl->setObjectName("ButtonPnl");
  ButtonPnl->SetColor(clSilver);
  MultiSelectChk = new QCheckBox("Allow &Multiple Selections", ButtonPnl);
  MultiSelectChk->setObjectName("MultiSelectChk");
  MultiSelectChk->setChecked(true);
  MultiSelectChk->setToolTip("Check this box if more than one item can be selected");
  MultiSelectChk->adjustSize();
  MultiSelectChk->move(4, 2);
  const EditButtonRow row = MakeEditButtonRow(
      *ButtonPnl,
      {"Insert a tag into the Pick List box", "Undo last edit action in the Pick List box",
       "Cut selected text in the Pick List box to the clipboard",
       "Copy selected text in the Pick List box to the clipboard",
       "Paste clipboard text to the Pick List box", "Select all text in the Pick List box"},
      26, 58);
  TagsBtn = row.tags;
  UndoBtn = row.undo;
  CutBtn = row.cut;
  CopyBtn = row.copy;
  PasteBtn = row.paste;
  SelectAllBtn = row.select_all;

  const SideButtons side = MakeSideButtons(*this, "OK");
  OKBtn = side.ok;
  CancelBtn = side.cancel;
  HelpBtn = side.help;

  pick_list_control_ = std::make_unique<QtEditControl>(*PickListMemo);
  tag_menu_ = std::make_unique<TTagMenu>(
      *PickListMemo, *pick_list_control_, *this,
      [this](QWidget& /*owner*/, bool date_field) { return AskNestedInputTag(date_field); });
  RestWhileTagDialogOpen(*tag_menu_, Timer1);
  edit_buttons_ = new MemoEditButtons(*PickListMemo, *pick_list_control_,
                                      {UndoBtn, CutBtn, CopyBtn, PasteBtn, SelectAllBtn});

  MakeAbandonChangesQuestion(CancelMsg);
  CancelMsg.SetStayOnTop(stAlways);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(this, kHelpContext); });
  connect(TagsBtn, &QPushButton::clicked, this, [this] { tag_menu_->PopupBesideMemo(); });
  connect(PickListMemo, &QPlainTextEdit::textChanged, this, [this] { PickListMemoChange(); });
  Timer1.setInterval(500);
  connect(&Timer1, &QTimer::timeout, this, [this] { UpdateEditButtons(); });
  Timer1.start();

  PickListMemoChange();
  MainPnl->SetOnResize([this] { MainPnlResize(); });
  FormResize();
  RestoreDialogPlacement(*this, kPlacementSection);
  UpdateEditButtons();
  CommentEdit->setFocus();
}

TInputTagDlg::~TInputTagDlg() { SaveDialogPlacement(*this, kPlacementSection); }

void TInputTagDlg::PrepareDateTagDlg() {
  date_form_ = true;
  SetColorRole(*PickListLbl, QPalette::WindowText, clGray);
  SetColorRole(*LinesLbl, QPalette::WindowText, clGray);
  PickListMemo->clear();
  PickListMemo->setEnabled(false);
  SetColorRole(*PickListMemo, QPalette::Base, clSilver);
  ButtonPnl->hide();
}

std::vector<std::string> TInputTagDlg::PickListLines() const {
  std::vector<std::string> lines;
  if (date_form_) return lines;
  const QTextDocument& document = *PickListMemo->document();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // An empty last line is what Enter at the end of the last item leaves: no item.
    if (block == document.lastBlock() && block.length() <= 1) break;
    lines.push_back(AnsiFromQString(block.text()));
  }
  return lines;
}

InputTagAnswer TInputTagDlg::Answer() const {
  InputTagAnswer answer;
  answer.var_name = var_name_;
  answer.prompt_text = prompt_text_;
  answer.multiple_selections = date_form_ || MultiSelectChk->isChecked();
  answer.pick_lines = PickListLines();
  return answer;
}

void TInputTagDlg::OKBtnClick() {
  // Empty positions of the mask read as blanks: those inside the name become "_".
  std::string name = AnsiFromQString(VarEdit->displayText());
  std::replace(name.begin(), name.end(), kEmptyPosition, ' ');
  var_name_ = engine::TrimBlanks(name);
  std::replace(var_name_.begin(), var_name_.end(), ' ', '_');
  prompt_text_ = engine::TrimBlanks(AnsiFromQString(CommentEdit->text()));
  accept();
}

void TInputTagDlg::CancelBtnClick() {
  if (CancelMsg.Execute() != mrYes) return;
  QDialog::reject();
}

void TInputTagDlg::reject() { CancelBtnClick(); }

bool TInputTagDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VarEdit && event->type() == QEvent::KeyRelease &&
      IsEnterKey(*static_cast<QKeyEvent*>(event)) && OKBtn->isEnabled() && isVisible()) {
    // Posted, as a click of the button would come.
    QMetaObject::invokeMethod(OKBtn, &QPushButton::click, Qt::QueuedConnection);
  }
  return QDialog::eventFilter(watched, event);
}

void TInputTagDlg::PickListMemoChange() {
  const std::size_t count = PickListLines().size();
  LinesLbl->setText(count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count));
}

void TInputTagDlg::UpdateEditButtons() { edit_buttons_->Update(); }

std::optional<InputTagAnswer> TInputTagDlg::AskNestedInputTag(bool date_field) {
  TInputTagDlg nested(editor_font_, this);
  nested.PrepareDateTagDlg();
  nested.setWindowTitle(date_field ? kNestedInputDateTagCaption : kNestedInputTagCaption);
  nested.move(pos() + QPoint(kNestedOffset, kNestedOffset));
  if (nested.exec() != QDialog::Accepted) return std::nullopt;
  return nested.Answer();
}

void TInputTagDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TInputTagDlg::FormResize() {
  PlaceBesideSideButtons(*this, {OKBtn, CancelBtn, HelpBtn}, *MainPnl);
  MainPnlResize();
}

void TInputTagDlg::MainPnlResize() {
  const int panel_width = MainPnl->width();
  CommentEdit->resize(panel_width - CommentEdit->x() - 8, CommentEdit->height());
  VarEdit->resize(panel_width - VarEdit->x() - 8, VarEdit->height());
  ButtonPnl->setGeometry(2, MainPnl->height() - kButtonPnlHeight - 2, panel_width - 4,
                         kButtonPnlHeight);
  PickListMemo->resize(panel_width - 2 * PickListMemo->x(),
                       std::max(0, ButtonPnl->y() - PickListMemo->y() - 1));
  LinesLbl->move(panel_width - LinesLbl->width() - 8, PickListLbl->y());
}

InputTagAsker StandardInputTagAsker(const QFont& editor_font) {
  return [editor_font](QWidget& owner, bool date_field) -> std::optional<InputTagAnswer> {
    TInputTagDlg dialog(editor_font, &owner);
    if (date_field) {
      dialog.setWindowTitle(kInputDateTagCaption);
      dialog.PrepareDateTagDlg();
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Answer();
  };
}

}  // namespace app
