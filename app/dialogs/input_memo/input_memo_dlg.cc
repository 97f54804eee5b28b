#include "app/dialogs/input_memo/input_memo_dlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/adapters/no_redraw.h"
#include "app/adapters/qt_placed_form.h"
#include "app/controls/qt_edit_control.h"
#include "app/dialogs/input_memo/preview_dlg.h"
#include "app/input_fields/input_tag.h"
#include "engine/tag_expansion.h"
#include "platform/exceptions.h"

namespace app {
namespace {

constexpr std::string_view kSection = "InputMemoDlg";
constexpr int kHelpContext = 25;
constexpr int kFsmListen = 1;
constexpr int kTimerInterval = 500;
// A printed line holds at most this many characters; a longer one goes on in the next.
constexpr std::size_t kPrintLineLength = 255;

TInputMemoDlg* g_instance = nullptr;

QPushButton* Button(const char* caption, const char* hint, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setToolTip(QString::fromLatin1(hint));
  button->setAutoDefault(false);
  return button;
}

void SetZeroTerminated(platform::TMemoryStream& stream, const std::string& text) {
  stream.Clear();
  stream.Write(text.data(), static_cast<std::int64_t>(text.size()));
  stream.Write("", 1);
}

std::string TextBeforeZero(const platform::TMemoryStream& stream) {
  const std::string bytes = stream.Bytes();
  return bytes.substr(0, bytes.find('\0'));
}

// The lines of a text as the printer gets them.
std::vector<std::string> PrintedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    do {
      lines.push_back(line.substr(0, kPrintLineLength));
      line.erase(0, std::min(line.size(), kPrintLineLength));
    } while (!line.empty());
    start = end + 1;
  }
  return lines;
}

}  // namespace

TInputMemoDlg* TInputMemoDlg::Instance() { return g_instance; }

TInputMemoDlg::TInputMemoDlg(TextToTypeHost& host)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowStaysOnTopHint),
      AbortMsg(this),
      RestartMsg(this),
      PasteMemoTagErrorMsg(this),
      host_(host),
      forms_(*this, [this](platform::EditControl& edit, int caret,
                           int field) { ShowPreview(host_, edit, caret, field); }),
      InputList(forms_) {
  setWindowTitle(QStringLiteral("Quillmark  Text To Type"));
  setMinimumSize(325, 237);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setTabChangesFocus(true);
  Memo1->setFont(host_.EditorFont());
  Memo1->installEventFilter(this);
  memo_control_ = std::make_unique<QtEditControl>(*Memo1);

  OKBtn = Button("&Type It", "Type the text", this);
  OKBtn->setDefault(true);
  PrintBtn = Button("&Print", "Send the text to the printer", this);
  UndoBtn = Button("&Undo", "Undo last edit action", this);
  RestartBtn =
      Button("&Restart", "Discard all modifications and start over from the beginning", this);
  SpellCheckBtn = new QToolButton(this);
  SpellCheckBtn->setText(QStringLiteral("ABC"));
  SpellCheckBtn->setToolTip(QStringLiteral("Spell Check"));
  // The picture buttons carry no caption.
  CancelBtn = Button("", "Cancel operation and hide Quillmark", this);
  CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  HelpBtn = Button("", "Display Help", this);
  HelpBtn->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  FreeFormStatusPnl =
      new QLabel(QStringLiteral("Use Ctrl+Enter to create a new line; Ctrl+Tab to enter Tabs"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(PrintBtn);
  buttons->addWidget(UndoBtn);
  buttons->addWidget(RestartBtn);
  buttons->addWidget(SpellCheckBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  buttons->addStretch();
  auto* button_panel = new QVBoxLayout;
  button_panel->addLayout(buttons);
  button_panel->addWidget(FreeFormStatusPnl);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1, 1);
  layout->addLayout(button_panel);

  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { Guarded([this] { PrintBtnClick(); }); });
  connect(UndoBtn, &QPushButton::clicked, this, [this] { Guarded([this] { UndoBtnClick(); }); });
  connect(RestartBtn, &QPushButton::clicked, this,
          [this] { Guarded([this] { RestartBtnClick(true); }); });
  connect(SpellCheckBtn, &QToolButton::clicked, this,
          [this] { Guarded([this] { SpellCheckBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this,
          [this] { Guarded([this] { CancelBtnClick(); }); });
  connect(HelpBtn, &QPushButton::clicked, this, [this] { host_.ShowHelp(kHelpContext); });

  AbortMsg.SetText("Abort input.\\nAre you sure?");
  AbortMsg.SetMsgType(mtConfirmation);
  AbortMsg.SetButtons({mbYes, mbNo, mbCancel});
  AbortMsg.SetDefaultButton(mbNo);
  AbortMsg.SetMsgBeep(mbQuestion);
  AbortMsg.SetStayOnTop(stAlways);
  RestartMsg.SetText("Undo all modifications and restart from the beginning?");
  RestartMsg.SetMsgType(mtConfirmation);
  RestartMsg.SetButtons({mbYes, mbNo, mbCancel});
  RestartMsg.SetDefaultButton(mbNo);
  RestartMsg.SetMsgBeep(mbQuestion);
  RestartMsg.SetStayOnTop(stAlways);
  PasteMemoTagErrorMsg.SetText(
      "Do not  insert text inside a \"{@INPUT FIELD #n}\" string.\\nUnpredictable results could "
      "occur if you modify or delete\\nthe \"{@INPUT FIELD #n}\" strings.");
  PasteMemoTagErrorMsg.SetMsgType(mtWarning);
  PasteMemoTagErrorMsg.SetButtons({mbOK});
  PasteMemoTagErrorMsg.SetDefaultButton(mbOK);
  PasteMemoTagErrorMsg.SetMsgBeep(mbExclamation);
  PasteMemoTagErrorMsg.SetPosition(poScreenCenter);
  PasteMemoTagErrorMsg.SetStayOnTop(stAlways);

  // Undo is the dialog's cancel button: Esc outside the memo undoes the last edit.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] {
    if (UndoBtn->isEnabled()) Guarded([this] { UndoBtnClick(); });
  });

  Timer1.setInterval(kTimerInterval);
  connect(&Timer1, &QTimer::timeout, this, [this] { UpdateButtons(); });

  resize(460, 300);
  try {
    if (const std::unique_ptr<platform::TIniFile> ini = host_.OpenIni()) {
      QtPlacedForm placement(*this, true);
      engine::RestoreFormPlacement(*ini, kSection, placement);
    }
  } catch (const std::exception&) {
    // A placement that cannot be read leaves the dialog as designed.
  }
  g_instance = this;
}

TInputMemoDlg::~TInputMemoDlg() {
  if (g_instance == this) g_instance = nullptr;
}

void TInputMemoDlg::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const platform::EAbort&) {
    // Silent: whatever was to be said has been.
  } catch (const std::exception& error) {
    host_.ReportError(error);
  }
}

void TInputMemoDlg::Start() {
  SetZeroTerminated(InitialText, host_.TextToType());
  Memo1->clear();
  RestartBtnClick(false);
}

bool TInputMemoDlg::RunInputFields() {
  QtEditControl& memo = MemoControl();
  {
    const NoRedraw quiet(*Memo1);
    RestoreInputTags(memo, HiddenTags_);
  }
  Memo1->document()->setModified(false);
  memo.ClearUndo();
  setEnabled(false);
  // With no input tag left nothing is asked, and the dialog stays where it is: hidden and
  // shown again, it would have given up the activation, and the typing that follows at once
  // would find the program inactive and start wherever the focus fell, not in the target.
  const bool asks = FindInputTag(InputTagSearchCopy(memo.Text()), 0).has_value();
  std::uint8_t code = ifDone;
  {
    // However the run ends, the fields left are hidden again and the dialog comes back.
    struct AfterRun {
      TInputMemoDlg& dialog;
      bool hidden;
      ~AfterRun() {
        try {
          const NoRedraw quiet(*dialog.Memo1);
          HideInputTags(dialog.MemoControl(), 1, dialog.HiddenTags_);
        } catch (const std::exception&) {
          // The text stays as the run left it.
        }
        if (dialog.closed_ || dialog.host_.Terminating()) return;
        if (hidden) dialog.show();
        dialog.setEnabled(true);
        dialog.Timer1.start();
        dialog.UpdateButtons();
        if (hidden) {
          dialog.raise();
          dialog.activateWindow();
        }
        dialog.Memo1->setFocus();
      }
    } after_run{*this, asks};
    if (asks) hide();
    Timer1.stop();
    UpdateButtons();
    InputList.Reset();
    code = InputList.Execute(memo);
    answered_ = Memo1->document()->isModified();
  }
  if (code == ifCancel) {
    AbandonText();
    return true;
  }
  if (code == ifTerminating) {
    // The program is ending while a field was asked: the text is not complete and is never
    // typed.
    StartTypingOnClose = false;
    CloseDialog();
    return true;
  }
  OKBtn->setFocus();
  return false;
}

void TInputMemoDlg::OKBtnClick() {
  if (RunInputFields()) return;
  // The run has just put answers into the text: it is shown for review first.
  if (answered_) return;
  host_.SetMainText(MemoControl().Text());
  host_.SetInputFieldMode(false);
  StartTypingOnClose = true;
  CloseDialog();
}

void TInputMemoDlg::PrintBtnClick() {
  if (!RunInputFields() && !answered_) PrintText();
}

void TInputMemoDlg::PrintText() {
  const std::string text = MemoControl().Text();
  if (text.empty()) return;
  host_.HideMainWindow();
  hide();
  struct ShowAgain {
    TInputMemoDlg& dialog;
    ~ShowAgain() {
      if (!dialog.closed_) dialog.show();
    }
  } show_again{*this};
  platform::TMemoryStream expanded;
  SetZeroTerminated(expanded, text);
  engine::ExpandTags(expanded);
  host_.PrintLines(*this, PrintedLines(TextBeforeZero(expanded)));
}

void TInputMemoDlg::CancelBtnClick() {
  if (AbortMsg.Execute() == mrYes) {
    AbandonText();
  } else {
    Memo1->setFocus();
  }
}

void TInputMemoDlg::AbandonText() {
  host_.SetMainText("");
  host_.SetInputFieldMode(false);
  host_.StartTyping();
  CloseDialog();
}

void TInputMemoDlg::RestartBtnClick(bool ask) {
  if (ask && RestartMsg.Execute() != mrYes) {
    Memo1->setFocus();
    return;
  }
  InputList.Reset();
  host_.SetInputFieldMode(true);
  HiddenTags_.clear();
  MemoControl().SetText(TextBeforeZero(InitialText));
  MemoControl().ClearUndo();
  // Type It runs again once the current command is done, and asks from the first field on
  // with the answers given before.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!closed_ && OKBtn->isEnabled()) Guarded([this] { OKBtnClick(); });
      },
      Qt::QueuedConnection);
}

void TInputMemoDlg::UndoBtnClick() {
  Memo1->undo();
  UpdateButtons();
  Memo1->setFocus();
}

void TInputMemoDlg::SpellCheckBtnClick() { host_.SpellCheck(*this, MemoControl()); }

void TInputMemoDlg::UpdateButtons() {
  const bool enabled = isEnabled();
  UndoBtn->setEnabled(enabled && Memo1->document()->isUndoAvailable());
  for (QWidget* button : {static_cast<QWidget*>(OKBtn), static_cast<QWidget*>(PrintBtn),
                          static_cast<QWidget*>(RestartBtn), static_cast<QWidget*>(CancelBtn),
                          static_cast<QWidget*>(HelpBtn)}) {
    button->setEnabled(enabled);
  }
}

bool TInputMemoDlg::InsertText(const std::string& text, bool has_input_fields) {
  QPlainTextEdit* target = Memo1;
  QWidget* window = this;
  int first_number = 1;
  if (TInputFieldForm* form = InputFieldForm()) {
    if (!form->isVisible() || form->Notebook1->currentIndex() != TInputFieldForm::kPageFreeForm) {
      return false;
    }
    target = form->Memo1;
    window = form;
    first_number = form->FieldNumber() + 1;
  }
  QtEditControl edit(*target);
  if (has_input_fields) {
    const NoRedraw quiet(*target);
    if (!InsertIntoInputText(edit, first_number, HiddenTags_, text)) {
      PasteMemoTagErrorMsg.Execute();
    }
  } else {
    edit.ClearUndo();
    edit.ReplaceSelection(text);
  }
  window->raise();
  window->activateWindow();
  target->setFocus();
  return true;
}

void TInputMemoDlg::CloseDialog() {
  if (closed_) return;
  closed_ = true;
  if (g_instance == this) g_instance = nullptr;
  Timer1.stop();
  try {
    if (const std::unique_ptr<platform::TIniFile> ini = host_.OpenIni()) {
      const QtPlacedForm placement(*this, true);
      engine::SaveFormPlacement(*ini, kSection, placement);
    }
  } catch (const std::exception&) {
    // A settings file that cannot be written loses only the placement.
  }
  HiddenTags_.clear();
  host_.SetInputFieldMode(false);
  // Typing starts while the dialog still holds the activation, so that the text waits for
  // the target's focus instead of going wherever the focus falls once the dialog is gone.
  if (StartTypingOnClose) host_.StartTyping();
  hide();
  deleteLater();
}

bool TInputMemoDlg::eventFilter(QObject* watched, QEvent* event) {
  // Esc in the memo is the memo's own key (Cancel), not the dialog's Undo.
  if (watched == Memo1 && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  if (watched == Memo1 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool control = (key->modifiers() & Qt::ControlModifier) != 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (control) {
        Memo1->insertPlainText(QStringLiteral("\n"));
      } else if (OKBtn->isEnabled()) {
        OKBtn->click();
      }
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      Guarded([this] { CancelBtnClick(); });
      return true;
    }
    if (key->key() == Qt::Key_Tab && control) {
      Memo1->insertPlainText(QStringLiteral("\t"));
      return true;
    }
    // The memo holds at most so many characters; typing stops there.
    if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
        !Memo1->textCursor().hasSelection() && MemoControl().TextLength() >= kMaxTextLength) {
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TInputMemoDlg::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The hot key works while the dialog is active.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    host_.SetHookState(kFsmListen);
  }
}

void TInputMemoDlg::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  // Closed by the window manager: as Cancel.
  event->ignore();
  Guarded([this] { CancelBtnClick(); });
}

}  // namespace app
