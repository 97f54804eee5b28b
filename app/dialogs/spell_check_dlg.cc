#include "app/dialogs/spell_check_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/adapters/qt_placed_form.h"
#include "app/adapters/qt_text.h"
#include "app/adapters/screen_cursor.h"
#include "engine/utilities.h"
#include "platform/exceptions.h"
#include "platform/ini_file.h"

namespace app {
namespace {

constexpr std::string_view kPlacementSection = "SpellChk";

QPushButton* MakeButton(QWidget* parent, const char* caption, const char* hint, int top) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setToolTip(QString::fromLatin1(hint));
  button->setGeometry(256, top, 80, 25);
  button->setAutoDefault(false);
  return button;
}

void MakeError(TMessageDialog& message, const char* text) {
  message.SetText(text);
  message.SetMsgType(mtError);
  message.SetMsgBeep(mbCriticalStop);
  message.SetLineSeparator("\\n");
  message.SetStayOnTop(stAlways);
}

}  // namespace

TSpellCheckDlg::TSpellCheckDlg(platform::EditControl& edit, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      CustomDictTooLargeMsg(this),
      CustomDictErrorMsg(this),
      MainDictErrorMsg(this),
      ErrorMsg(this),
      SpellChkCompleteMsg(this),
      edit_(edit) {
  setWindowTitle("Spelling Check");
  setFixedSize(kClientWidth, kClientHeight);
  Label1 = new QLabel("Not in Dictionary:", this);
  Label1->setGeometry(8, 10, 100, 16);
  BadWordLbl = new QLabel(this);
  BadWordLbl->setObjectName("BadWordLbl");
  BadWordLbl->setTextFormat(Qt::PlainText);
  BadWordLbl->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
  BadWordLbl->setGeometry(110, 10, 140, 16);
  ChangeToEdit = new QLineEdit(this);
  ChangeToEdit->setObjectName("ChangeToEdit");
  ChangeToEdit->setGeometry(80, 34, 168, 22);
  Label2 = new QLabel("Change &To:", this);
  Label2->setBuddy(ChangeToEdit);
  Label2->setGeometry(8, 37, 70, 16);
  SuggestionLbl = new QLabel("&Suggestions:", this);
  SuggestionLbl->setGeometry(8, 62, 100, 16);
  SuggestionsLst = new QListWidget(this);
  SuggestionsLst->setObjectName("SuggestionsLst");
  SuggestionsLst->setGeometry(8, 80, 240, 50);
  SuggestionLbl->setBuddy(SuggestionsLst);
  SuggestionLbl->hide();
  SuggestionsLst->hide();
  IgnoreBtn = MakeButton(this, "&Ignore", "Ignore word and continue spell check", 6);
  IgnoreAllBtn = MakeButton(this, "I&gnore All", "Ignore all occurrences of the word", 37);
  ChangeBtn = MakeButton(this, "&Change", "Change the word with the supplied word", 68);
  AddBtn = MakeButton(this, "&Add", "Add the word to the dictionary", 99);
  CancelBtn = MakeButton(this, "Cancel", "Cancels the spell check", 134);
  SuggestBtn = new QPushButton("Generate S&uggestions", this);
  SuggestBtn->setToolTip("Generate suggestions for the word");
  SuggestBtn->setGeometry(8, 134, 150, 25);
  SuggestBtn->setAutoDefault(false);

  MakeError(CustomDictTooLargeMsg,
            "The custom dictionary is too large.\\nThe file %s must be less than 64K in size.");
  MakeError(CustomDictErrorMsg, "Cannot open/create file %s ");
  MakeError(MainDictErrorMsg, "Cannot open %s");
  MakeError(ErrorMsg, "Internal Error in Spell Checker Library  (Code: %d) ");
  SpellChkCompleteMsg.SetText("The spelling check is complete.");
  SpellChkCompleteMsg.SetMsgType(mtInformation);
  SpellChkCompleteMsg.SetMsgBeep(mbInformation);
  SpellChkCompleteMsg.SetStayOnTop(stAlways);

  connect(IgnoreBtn, &QPushButton::clicked, this, [this] { IgnoreBtnClick(); });
  connect(IgnoreAllBtn, &QPushButton::clicked, this, [this] { IgnoreAllBtnClick(); });
  connect(ChangeBtn, &QPushButton::clicked, this, [this] { ChangeBtnClick(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { EndPass(mrCancel); });
  connect(SuggestBtn, &QPushButton::clicked, this, [this] { SuggestBtnClick(); });
  connect(ChangeToEdit, &QLineEdit::textChanged, this, [this] {
    ChangeBtn->setEnabled(true);
    SetChangeDefault(true);
  });
  connect(SuggestionsLst, &QListWidget::itemClicked, this, [this] { SuggestionsLstClick(); });
  connect(SuggestionsLst, &QListWidget::itemDoubleClicked, this, [this] {
    SuggestionsLstClick();
    ChangeBtnClick();
  });

  if (parent != nullptr) move(parent->window()->pos() + QPoint(40, 40));
  try {
    const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni();
    QtPlacedForm placement(*this);
    engine::RestoreFormPlacement(*ini, kPlacementSection, placement);
  } catch (const std::exception&) {
  }
  const std::string folder = engine::ProgramFolder();
  spelling::DictionaryFolders folders = spelling::DefaultDictionaryFolders();
  folders.program_folder = folder;
  kit_ = spelling::SpellKit::Create(kMainSpellDictionary, folders);
  if (kit_) kit_->SetCustomDict(engine::JoinPath(folder, kUserSpellDictionary));
}

TSpellCheckDlg::~TSpellCheckDlg() {
  try {
    const std::unique_ptr<platform::TIniFile> ini = engine::OpenProgramIni();
    engine::SaveFormPlacement(*ini, kPlacementSection, QtPlacedForm(*this));
  } catch (const std::exception&) {
  }
}

void TSpellCheckDlg::ShowSpellError(int code) {
  switch (code) {
    case 0:
      return;
    case spelling::kCustomDictionaryTooLarge:
      CustomDictTooLargeMsg.ExecuteFmt({std::string(kUserSpellDictionary)});
      return;
    case spelling::kCustomDictionaryError:
      CustomDictErrorMsg.ExecuteFmt({std::string(kUserSpellDictionary)});
      return;
    case spelling::kMainDictionaryMissing:
    case spelling::kMainDictionaryUnreadable:
      MainDictErrorMsg.ExecuteFmt({std::string(kMainSpellDictionary)});
      return;
    default:
      ErrorMsg.ExecuteFmt({code});
  }
}

void TSpellCheckDlg::Fail() {
  ShowSpellError(last_code_);
  throw platform::EAbort();
}

bool TSpellCheckDlg::RunCheck() {
  last_code_ = 0;
  if (!kit_) {
    last_code_ = spelling::kNoInstance;
    Fail();
  }
  start_offset_ = 0;
  last_code_ = kit_->Start(0, edit_.Text());
  while (last_code_ != spelling::kCheckComplete) {
    if (last_code_ != spelling::kWordFound || !FormShow()) Fail();
    last_modal_result_ = exec();
    kit_->SetSuggest(false);
    SuggestionLbl->hide();
    SuggestionsLst->hide();
    SuggestBtn->show();
    if (last_modal_result_ == mrCancel) return false;
    if (last_modal_result_ == mrRetry) {
      last_code_ = kit_->Start(start_offset_, edit_.Text());
    } else {
      last_code_ = kit_->Continue();
    }
  }
  return true;
}

bool TSpellCheckDlg::FormShow() {
  const std::string& text = kit_->Text();
  const int start = kit_->SelStart();
  const int count = std::min(kit_->SelLength(), static_cast<int>(text.size()) - start);
  const std::string word =
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(std::max(0, count)));
  BadWordLbl->setText(QStringFromAnsi(word));
  ChangeToEdit->setText(QStringFromAnsi(word));
  edit_.SetSelection(start, count);
  SetChangeDefault(false);
  ChangeBtn->setEnabled(false);
  return true;
}

void TSpellCheckDlg::SetChangeDefault(bool change) {
  ChangeBtn->setDefault(change);
  IgnoreBtn->setDefault(!change);
}

void TSpellCheckDlg::EndPass(TModalResult result) { done(result); }

void TSpellCheckDlg::reject() { EndPass(mrCancel); }

void TSpellCheckDlg::IgnoreBtnClick() {
  kit_->IgnoreWord();
  EndPass(mrIgnore);
}

void TSpellCheckDlg::IgnoreAllBtnClick() {
  kit_->IgnoreAll();
  EndPass(mrIgnore);
}

void TSpellCheckDlg::AddBtnClick() {
  const std::string word = AnsiFromQString(BadWordLbl->text());
  if (!word.empty()) {
    const int answer = kit_->AddCustomWord(word);
    if (answer != 0) {
      last_code_ = answer;
      ShowSpellError(answer);
    }
  }
  kit_->IgnoreWord();
  EndPass(mrIgnore);
}

void TSpellCheckDlg::ChangeBtnClick() {
  const int start = kit_->SelStart();
  const int count = kit_->SelLength();
  if (start < 0 || count < 0) return;
  const std::string replacement = AnsiFromQString(ChangeToEdit->text());
  edit_.SetSelection(start, count);
  edit_.ReplaceSelection(replacement);
  start_offset_ = start + static_cast<int>(replacement.size());
  EndPass(mrRetry);
}

void TSpellCheckDlg::SuggestBtnClick() {
  kit_->SetSuggest(true);
  const ScopedScreenCursor hourglass(crHourGlass);
  SuggestBtn->hide();
  SuggestionLbl->show();
  SuggestionsLst->show();
  kit_->Continue();
  SuggestionsLst->clear();
  for (const std::string& suggestion : kit_->Suggestions()) {
    SuggestionsLst->addItem(QStringFromAnsi(suggestion));
  }
  SuggestionsLst->setFocus();
  if (SuggestionsLst->count() > 0) {
    SuggestionsLst->setCurrentRow(0);
    SuggestionsLstClick();
  }
}

void TSpellCheckDlg::SuggestionsLstClick() {
  QListWidgetItem* item = SuggestionsLst->currentItem();
  if (item == nullptr) return;
  ChangeToEdit->setText(item->text());
  ChangeBtn->setEnabled(true);
  SetChangeDefault(true);
}

bool SpellCheck(platform::EditControl* edit, bool show_completion, QWidget* parent) {
  if (edit == nullptr) return true;
  TSpellCheckDlg dialog(*edit, parent);
  const bool result = dialog.RunCheck();
  if (show_completion && dialog.LastModalResult() != mrCancel) dialog.SpellChkCompleteMsg.Execute();
  return result;
}

}  // namespace app
