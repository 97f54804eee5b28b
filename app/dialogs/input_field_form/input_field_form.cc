#include "app/dialogs/input_field_form/input_field_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "app/adapters/no_redraw.h"
#include "app/adapters/qt_placed_form.h"
#include "app/adapters/qt_text.h"
#include "app/controls/date_edit.h"
#include "app/controls/date_keys.h"
#include "app/controls/pick_list.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/help_viewer.h"
#include "app/input_fields/input_answer.h"
#include "app/input_fields/pick_list_items.h"
#include "engine/utilities.h"
#include "platform/ansi_text.h"
#include "platform/clipboard.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/format_date_time.h"

namespace app {
namespace {

constexpr std::string_view kSection = "InputFieldFrm";
constexpr int kFsmListen = 1;
constexpr int kFsmQuiet = 3;
constexpr int kMinColumns = 1;
constexpr int kMaxColumns = 10;
// The help topics of the three pages.
constexpr int kHelpFreeForm = 39;
constexpr int kHelpPickList = 34;
constexpr int kHelpDate = 35;

TInputFieldForm* g_instance = nullptr;

QPushButton* Button(const char* caption, const char* hint, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setToolTip(QString::fromLatin1(hint));
  button->setAutoDefault(false);
  return button;
}

QLabel* Label(const char* text, QWidget* parent) {
  return new QLabel(QString::fromLatin1(text), parent);
}

std::string TextBeforeZero(const platform::TMemoryStream& stream) {
  const std::string bytes = stream.Bytes();
  return bytes.substr(0, bytes.find('\0'));
}

// The date as the chosen style writes it; the short style keeps a four-digit year.
std::string DateStyleText(platform::TDateTime date, bool long_style) {
  const platform::FormatSettings& settings = platform::CurrentFormatSettings();
  return platform::FormatDateTime(long_style
                                      ? settings.long_date_format
                                      : platform::WithFourDigitYear(settings.short_date_format),
                                  date);
}

// Holds the main window's Type It off while a question waits, and gives it back however the
// wait ends.
class TypeItHold {
 public:
  TypeItHold(InputFieldFormHost& host, bool hold) : host_(host), hold_(hold) { Again(); }
  ~TypeItHold() {
    if (hold_) host_.SetTypeItEnabled(true);
  }
  TypeItHold(const TypeItHold&) = delete;
  TypeItHold& operator=(const TypeItHold&) = delete;
  void Again() const {
    if (hold_) host_.SetTypeItEnabled(false);
  }

 private:
  InputFieldFormHost& host_;
  bool hold_;
};

}  // namespace

TInputFieldForm* TInputFieldForm::Instance() { return g_instance; }

TInputFieldForm::TInputFieldForm(InputFieldFormHost& host)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint),
      AbortMsg(this),
      host_(host) {
  setMinimumSize(325, 230);

  TitleLbl = new QLabel(this);
  TitleLbl->setWordWrap(true);
  Notebook1 = new QStackedWidget(this);

  // The free-form page.
  auto* free_form = new QWidget(Notebook1);
  Memo1 = new QPlainTextEdit(free_form);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1UndoBtn = Button("&Undo", "Undo last edit action", free_form);
  Memo1CutBtn = Button("Cu&t", "Cut selected text to the clipboard", free_form);
  Memo1CopyBtn = Button("Cop&y", "Copy selected text to the clipboard", free_form);
  Memo1PasteBtn = Button("&Paste", "Paste clipboard text", free_form);
  Memo1SelectAllBtn = Button("Select &All", "Select all text", free_form);
  {
    auto* layout = new QVBoxLayout(free_form);
    layout->addWidget(Memo1);
    layout->addWidget(Label("Ctrl+Enter = new line; Ctrl+Tab = tab", free_form));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b :
         {Memo1UndoBtn, Memo1CutBtn, Memo1CopyBtn, Memo1PasteBtn, Memo1SelectAllBtn}) {
      buttons->addWidget(b);
    }
    layout->addLayout(buttons);
  }

  // The pick-list page.
  auto* pick = new QWidget(Notebook1);
  SearchEdit = new QLineEdit(pick);
  SearchEdit->setToolTip(
      QStringLiteral("Incremental search box; use SPACE to select/unselect current picklist item"));
  auto* columns_label = Label("Colu&mns:", pick);
  ColumnsEdit = new QSpinBox(pick);
  ColumnsEdit->setRange(kMinColumns, kMaxColumns);
  ColumnsEdit->setValue(1);
  ColumnsEdit->setToolTip(QStringLiteral("Sets number of columns in the picklist"));
  columns_label->setBuddy(ColumnsEdit);
  PickList1 = new TPickList(pick);
  PickList1->SetHideSelection(false);
  PickList1->SetHeaderStyle({.bold = true, .italic = true});
  PickList1->viewport()->setMouseTracking(true);
  PickListStatusPnl = new QLabel(pick);
  PickListStatusPnl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PickListSelectAllBtn =
      Button("Select &All",
             "Select all items (use the Space Bar to select/unselect individual items)", pick);
  PickListClearBtn = Button("&Clear", "Clear selections", pick);
  {
    auto* layout = new QVBoxLayout(pick);
    auto* top = new QHBoxLayout;
    top->addWidget(SearchEdit, 1);
    top->addWidget(columns_label);
    top->addWidget(ColumnsEdit);
    layout->addLayout(top);
    layout->addWidget(PickList1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PickListSelectAllBtn);
    bottom->addWidget(PickListClearBtn);
    bottom->addWidget(PickListStatusPnl, 1);
    layout->addLayout(bottom);
  }

  // The date page.
  auto* date = new QWidget(Notebook1);
  DateEdit = new TDateEdit(date);
  CalendarBtn = new QToolButton(date);
  CalendarBtn->setText(QStringLiteral("..."));
  CalendarBtn->setToolTip(QStringLiteral("Display calendar"));
  auto* style_label = Label("Select Date Style", date);
  QFont underlined = style_label->font();
  underlined.setUnderline(true);
  style_label->setFont(underlined);
  LongDateOpt = new QRadioButton(QStringLiteral("&1. Long Date"), date);
  ShortDateOpt = new QRadioButton(QStringLiteral("&2. Short Date"), date);
  ShortDateOpt->setChecked(true);
  {
    auto* layout = new QVBoxLayout(date);
    auto* top = new QHBoxLayout;
    top->addWidget(DateEdit);
    top->addWidget(CalendarBtn);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(Label("+,--  change day;  T  Today", date));
    layout->addWidget(Label("M,H  first, end of MontH", date));
    layout->addWidget(Label("Y,R  first, end of YeaR", date));
    layout->addWidget(style_label);
    layout->addWidget(LongDateOpt);
    layout->addWidget(ShortDateOpt);
    layout->addStretch();
  }
  Notebook1->addWidget(free_form);
  Notebook1->addWidget(pick);
  Notebook1->addWidget(date);

  // The button panel.
  NextBtn = Button("&Next", "Go to next input field", this);
  NextBtn->setDefault(true);
  BackBtn = Button("&Back", "Back up to previous input field", this);
  RestartBtn = Button("&Restart", "Start over from the beginning", this);
  PreviewBtn = Button("Pre&view", "Preview the text output", this);
  CancelBtn = Button("Cancel", "Stop asking for input and return to the word processor", this);
  HelpBtn = Button("Help", "", this);
  {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(TitleLbl);
    left->addWidget(Notebook1, 1);
    layout->addLayout(left, 1);
    auto* panel = new QVBoxLayout;
    for (QPushButton* b : {NextBtn, BackBtn, RestartBtn, PreviewBtn, CancelBtn, HelpBtn}) {
      panel->addWidget(b);
    }
    panel->addStretch();
    layout->addLayout(panel);
  }

  AbortMsg.SetText("Abort input and return to your word processor.\\nAre you sure?");
  AbortMsg.SetMsgType(mtConfirmation);
  AbortMsg.SetButtons({mbYes, mbNo, mbCancel});
  AbortMsg.SetDefaultButton(mbNo);
  AbortMsg.SetMsgBeep(mbQuestion);
  AbortMsg.SetStayOnTop(stAlways);

  connect(NextBtn, &QPushButton::clicked, this, [this] { result_code_ = ifNext; });
  connect(BackBtn, &QPushButton::clicked, this, [this] { result_code_ = ifBack; });
  connect(RestartBtn, &QPushButton::clicked, this, [this] { result_code_ = ifRestart; });
  connect(PreviewBtn, &QPushButton::clicked, this, [this] { result_code_ = ifPreview; });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(this, help_context_); });

  const auto memo_action = [this](auto action) {
    return [this, action] {
      action();
      UpdateMemoButtons();
      Memo1->setFocus();
    };
  };
  connect(Memo1UndoBtn, &QPushButton::clicked, this, memo_action([this] { Memo1->undo(); }));
  connect(Memo1CutBtn, &QPushButton::clicked, this, memo_action([this] { Memo1->cut(); }));
  connect(Memo1CopyBtn, &QPushButton::clicked, this, memo_action([this] { Memo1->copy(); }));
  connect(Memo1PasteBtn, &QPushButton::clicked, this, memo_action([this] { Memo1->paste(); }));
  connect(Memo1SelectAllBtn, &QPushButton::clicked, this,
          memo_action([this] { Memo1->selectAll(); }));

  // The edit buttons follow the memo as it changes, besides after every message of a wait.
  connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { UpdateMemoButtons(); });
  connect(Memo1, &QPlainTextEdit::selectionChanged, this, [this] { UpdateMemoButtons(); });

  PickList1->SetOnClick([this](TPickList&) { UpdatePickListStatus(); });
  connect(PickListSelectAllBtn, &QPushButton::clicked, this, [this] {
    if (PickList1->MultiSelect()) {
      for (int i = 0; i < PickList1->count(); ++i) PickList1->SetSelected(i, true);
    }
    UpdatePickListStatus();
  });
  connect(PickListClearBtn, &QPushButton::clicked, this, [this] {
    for (int i = 0; i < PickList1->count(); ++i) PickList1->SetSelected(i, false);
    UpdatePickListStatus();
  });
  connect(ColumnsEdit, &QSpinBox::valueChanged, this,
          [this](int value) { PickList1->SetColumns(value); });
  connect(SearchEdit, &QLineEdit::textChanged, this, [this] { SearchEditChange(); });
  connect(DateEdit, &QLineEdit::textChanged, this, [this] {
    UpdateDateStyleCaptions();
    NextBtn->setEnabled(DateEdit->CheckDate());
  });
  connect(CalendarBtn, &QToolButton::clicked, this, [this] { DateEdit->ShowCalendar(); });

  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  // As the form is created: the editor's font, the list's item height, the placement and
  // the columns kept in the settings.
  Memo1->setFont(host_.EditorFont());
  PickList1->setFont(host_.EditorFont());
  const int h = QFontMetrics(host_.EditorFont()).height();
  PickList1->SetItemHeight(h + h / 4);
  try {
    if (const std::unique_ptr<platform::TIniFile> ini = host_.OpenIni()) {
      QtPlacedForm placement(*this);
      engine::RestoreFormPlacement(*ini, kSection, placement);
      const int columns = ini->ReadInteger(kSection, "Columns", 1);
      if (columns >= kMinColumns && columns <= kMaxColumns) ColumnsEdit->setValue(columns);
    }
  } catch (const std::exception&) {
    // Settings that cannot be read leave the form as it was designed.
  }
  g_instance = this;
}

TInputFieldForm::~TInputFieldForm() {
  if (g_instance == this) g_instance = nullptr;
  try {
    if (const std::unique_ptr<platform::TIniFile> ini = host_.OpenIni()) {
      const QtPlacedForm placement(*this);
      engine::SaveFormPlacement(*ini, kSection, placement);
      ini->WriteInteger(kSection, "Columns", ColumnsEdit->value());
    }
  } catch (const std::exception&) {
    // A settings file that cannot be written loses only the placement.
  }
}

void TInputFieldForm::Prepare(int field_number, const std::string& caption,
                              const std::string& prompt) {
  field_number_ = field_number;
  BackBtn->setEnabled(field_number > 1);
  RestartBtn->setEnabled(field_number > 1);
  setWindowTitle(QStringFromAnsi(caption));
  TitleLbl->setText(QStringFromAnsi(engine::TrimBlanks(prompt)));
  result_code_ = 0;
}

std::uint8_t TInputFieldForm::Wait(bool hold_type_it) {
  const TypeItHold hold(host_, hold_type_it);
  while (result_code_ == 0 && !host_.Terminating()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (hold_type_it) {
      hold.Again();
    } else {
      UpdateMemoButtons();
    }
  }
  return result_code_;
}

std::uint8_t TInputFieldForm::AskFreeFormField(const std::string& caption,
                                               const std::string& prompt,
                                               platform::TMemoryStream& answer, int field_number) {
  // The hidden-tag list serves the free-form memo only while its question waits.
  const ClearHiddenTagsOnExit clear(host_.HiddenTags());
  Prepare(field_number, caption, prompt);
  host_.SetInputFieldMode(true);
  Notebook1->setCurrentIndex(kPageFreeForm);
  help_context_ = kHelpFreeForm;
  QtEditControl memo(*Memo1);
  if (answer.Length() > 1) {
    const NoRedraw quiet(*Memo1);
    memo.SetText(TextBeforeZero(answer));
    HideInputTags(memo, field_number_ + 1, host_.HiddenTags());
  } else {
    Memo1->clear();
  }
  UpdateMemoButtons();
  ShowFocused(*Memo1);
  const std::uint8_t code = Wait(false);
  {
    const NoRedraw quiet(*Memo1);
    RestoreInputTags(memo, host_.HiddenTags());
  }
  WriteFreeFormAnswer(answer, memo.Text());
  return code;
}

void TInputFieldForm::ShowFocused(QWidget& control) {
  // The form takes the focus from whatever window had it, as the user goes on typing there.
  show();
  raise();
  activateWindow();
  control.setFocus();
}

void TInputFieldForm::UpdateMemoButtons() {
  try {
    NextBtn->setEnabled(!Memo1->document()->isEmpty());
    Memo1UndoBtn->setEnabled(Memo1->document()->isUndoAvailable());
    const bool selection = Memo1->textCursor().hasSelection();
    Memo1CutBtn->setEnabled(selection);
    Memo1CopyBtn->setEnabled(selection);
    Memo1PasteBtn->setEnabled(platform::TheClipboard().HasFormat(platform::CF_TEXT));
  } catch (const std::exception&) {
    // The buttons stay as they were.
  }
}

std::uint8_t TInputFieldForm::AskPickListField(const std::string& caption,
                                               const std::string& prompt, std::string_view tag_text,
                                               platform::TMemoryStream& answer, int field_number) {
  const PickListOptions options = ParsePickListOptions(prompt);
  Prepare(field_number, caption, options.prompt);
  host_.SetInputFieldMode(true);
  host_.SetHookState(kFsmQuiet);
  const std::vector<PickListItem> items = PickListItemsFromTag(tag_text, options);

  Notebook1->setCurrentIndex(kPagePickList);
  help_context_ = kHelpPickList;
  PickList1->setToolTip(QString());
  PickList1->SetMultiSelect(!options.single);
  PickList1->SetUseItemStyles(options.group);
  PickListSelectAllBtn->setEnabled(!options.single);
  PickListClearBtn->setEnabled(!options.single);
  PickList1->clear();
  typed_texts_.clear();
  for (const PickListItem& item : items) {
    PickList1->addItem(QStringFromAnsi(item.shown));
    if (options.group && item.header) PickList1->SetItemHeader(PickList1->count() - 1, true);
    typed_texts_.push_back(item.typed);
  }
  if (answer.Length() > 1) {
    for (const std::uint16_t position : ReadPickListPositions(answer)) {
      if (position >= PickList1->count()) continue;
      if (options.single) {
        PickList1->SetItemIndex(position);
        break;
      }
      PickList1->SetSelected(position, true);
    }
  }
  if (options.single && PickList1->count() > 0 && PickList1->ItemIndex() < 0) {
    for (int i = 0; i < PickList1->count(); ++i) {
      if (!PickList1->IsItemHeader(i)) {
        PickList1->SetItemIndex(i);
        break;
      }
    }
  }
  UpdatePickListStatus();
  SearchEdit->clear();
  ShowFocused(*SearchEdit);
  const std::uint8_t code = Wait(true);

  std::vector<std::string> texts;
  std::vector<std::uint16_t> positions;
  for (int i = 0; i < PickList1->count(); ++i) {
    const bool chosen = options.single ? i == PickList1->ItemIndex() : PickList1->Selected(i);
    if (!chosen) continue;
    texts.push_back(typed_texts_.at(static_cast<std::size_t>(i)));
    if (!PickList1->IsItemHeader(i)) positions.push_back(static_cast<std::uint16_t>(i));
  }
  WritePickListAnswer(answer, texts, positions);
  return code;
}

void TInputFieldForm::UpdatePickListStatus() {
  if (PickList1->MultiSelect()) {
    const int chosen = PickList1->SelCount();
    NextBtn->setEnabled(chosen >= 1);
    PickListStatusPnl->setText(
        QStringLiteral("%1 %2 selected  ").arg(chosen).arg(chosen == 1 ? "item" : "items"));
  } else {
    const int current = PickList1->ItemIndex();
    NextBtn->setEnabled(current >= 0 && !PickList1->IsItemHeader(current));
    PickListStatusPnl->clear();
  }
}

void TInputFieldForm::SearchEditChange() {
  const std::string search = platform::AnsiUpperCase(AnsiFromQString(SearchEdit->text()));
  if (search.empty()) return;
  for (int i = 0; i < PickList1->count(); ++i) {
    const std::string shown = platform::AnsiUpperCase(AnsiFromQString(PickList1->item(i)->text()));
    if (shown.compare(0, search.size(), search) != 0) continue;
    if (PickList1->MultiSelect()) {
      PickList1->SetCaretIndex(i);
    } else {
      PickList1->SetItemIndex(i);
      UpdatePickListStatus();
    }
    PickList1->scrollToItem(PickList1->item(i));
    break;
  }
  PickList1->viewport()->update();
}

bool TInputFieldForm::SearchEditKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  PickList1->setToolTip(QString());
  if (key == Qt::Key_Up || key == Qt::Key_Down) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(PickList1, &press);
    QApplication::sendEvent(PickList1, &release);
    PickList1->viewport()->update();
    SearchEdit->clear();
    return true;
  }
  if (key == Qt::Key_Space &&
      (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
    const int caret = PickList1->CaretIndex();
    if (caret >= 0 && !PickList1->IsItemHeader(caret)) {
      if (PickList1->MultiSelect()) {
        PickList1->SetSelected(caret, !PickList1->Selected(caret));
      } else {
        PickList1->SetItemIndex(PickList1->ItemIndex() == caret ? -1 : caret);
      }
      UpdatePickListStatus();
    }
    QCoreApplication::processEvents();
    SearchEdit->clear();
    return true;
  }
  return false;
}

std::uint8_t TInputFieldForm::AskDateField(const std::string& caption, const std::string& prompt,
                                           platform::TMemoryStream& answer, int field_number) {
  Prepare(field_number, caption, prompt);
  host_.SetInputFieldMode(true);
  host_.SetHookState(kFsmQuiet);
  Notebook1->setCurrentIndex(kPageDate);
  help_context_ = kHelpDate;
  platform::TDateTime date = Today();
  if (const auto previous = ReadDateAnswer(answer)) {
    (previous->long_style ? LongDateOpt : ShortDateOpt)->setChecked(true);
    date = previous->date;
  }
  DateEdit->SetDate(date);
  UpdateDateStyleCaptions();
  NextBtn->setEnabled(true);
  ShowFocused(*DateEdit);
  const std::uint8_t code = Wait(true);
  const platform::TDateTime chosen = DateEdit->GetDate();
  const bool long_style = LongDateOpt->isChecked();
  WriteDateAnswer(answer, DateStyleText(chosen, long_style), long_style, chosen);
  return code;
}

void TInputFieldForm::UpdateDateStyleCaptions() {
  if (!DateEdit->CheckDate()) return;
  const platform::TDateTime date = DateEdit->GetDate();
  LongDateOpt->setText(QStringFromAnsi("&1. " + DateStyleText(date, true)));
  ShortDateOpt->setText(QStringFromAnsi("&2. " + DateStyleText(date, false)));
}

void TInputFieldForm::CancelBtnClick() {
  if (AbortMsg.Execute() == mrYes) result_code_ = ifCancel;
}

void TInputFieldForm::FollowHookState() {
  host_.SetHookState(Memo1->isVisible() ? kFsmListen : kFsmQuiet);
}

void TInputFieldForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FollowHookState();
}

bool TInputFieldForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // A button's Alt key clicks it at once, as a mouse click does: Qt would first show it
    // pressed for a tenth of a second, and the user waits that long for the next field.
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button != nullptr && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
      if (button->isEnabled()) button->click();
      return true;
    }
  } else if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    FollowHookState();
    if (watched == Memo1 && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      if ((key->modifiers() & Qt::ControlModifier) != 0) {
        Memo1->insertPlainText(QStringLiteral("\n"));
      } else if (NextBtn->isEnabled()) {
        NextBtn->click();
      }
      return true;
    }
    if (watched == Memo1 && key->key() == Qt::Key_Tab &&
        (key->modifiers() & Qt::ControlModifier) != 0) {
      Memo1->insertPlainText(QStringLiteral("\t"));
      return true;
    }
    if (watched == SearchEdit) return SearchEditKeyDown(key->key(), key->modifiers());
    if (watched == PickList1) PickList1->setToolTip(QString());
  } else if (event->type() == QEvent::MouseMove && watched == PickList1->viewport()) {
    const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (point != LastMousePoint) {
      LastMousePoint = point;
      const QListWidgetItem* item = PickList1->itemAt(point);
      const QString hint = item != nullptr ? item->text() : QString();
      if (hint != PickList1->toolTip()) {
        QToolTip::hideText();
        PickList1->setToolTip(hint);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

InputFieldForms::~InputFieldForms() = default;

TInputFieldForm& InputFieldForms::Form() {
  if (!form_) form_ = std::make_unique<TInputFieldForm>(host_);
  return *form_;
}

std::uint8_t InputFieldForms::AskFreeFormField(const std::string& caption,
                                               const std::string& prompt,
                                               platform::TMemoryStream& answer, int n) {
  return Form().AskFreeFormField(caption, prompt, answer, n);
}

std::uint8_t InputFieldForms::AskPickListField(const std::string& caption,
                                               const std::string& prompt, std::string_view tag_text,
                                               platform::TMemoryStream& answer, int n) {
  return Form().AskPickListField(caption, prompt, tag_text, answer, n);
}

std::uint8_t InputFieldForms::AskDateField(const std::string& caption, const std::string& prompt,
                                           platform::TMemoryStream& answer, int n) {
  return Form().AskDateField(caption, prompt, answer, n);
}

void InputFieldForms::ShowPreview(platform::EditControl& edit, int caret, int field_number) {
  if (preview_) preview_(edit, caret, field_number);
}

void InputFieldForms::FreeInputFieldForm() { form_.reset(); }

}  // namespace app
