#include "app/dialogs/xfind_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/adapters/qt_text.h"
#include "app/dialogs/format_text.h"
#include "app/dialogs/qt_message_box.h"
#include "engine/utilities.h"
#include "platform/exceptions.h"

namespace app {
namespace {

constexpr engine::FindOptions kDialogOptions =
    engine::frDown | engine::frMatchCase | engine::frWholeWord;

std::string CutToCapacity(std::string text) {
  if (text.size() > engine::kMaxStringLength) text.resize(engine::kMaxStringLength);
  return text;
}

}  // namespace

TXFindDialog::TXFindDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      find_edit_(new QLineEdit(this)),
      whole_word_box_(new QCheckBox("Match &whole word only", this)),
      match_case_box_(new QCheckBox("Match &case", this)),
      up_button_(new QRadioButton("&Up", this)),
      down_button_(new QRadioButton("&Down", this)),
      find_next_button_(new QPushButton("&Find Next", this)),
      cancel_button_(new QPushButton("Cancel", this)) {
  setWindowTitle("Find");
  setModal(false);
  find_edit_->setMaxLength(static_cast<int>(engine::kMaxStringLength));

  auto* label = new QLabel("Fi&nd what:", this);
  label->setBuddy(find_edit_);
  auto* direction = new QGroupBox("Direction", this);
  auto* direction_row = new QHBoxLayout(direction);
  direction_row->addWidget(up_button_);
  direction_row->addWidget(down_button_);
  down_button_->setChecked(true);

  auto* options = new QVBoxLayout;
  options->addStretch();
  options->addWidget(whole_word_box_);
  options->addWidget(match_case_box_);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label, 0, 0);
  grid->addWidget(find_edit_, 0, 1, 1, 2);
  grid->addLayout(options, 1, 0, 1, 2);
  grid->addWidget(direction, 1, 2);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(find_next_button_);
  buttons->addWidget(cancel_button_);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 3, 2, 1);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  find_next_button_->setDefault(true);
  find_next_button_->setEnabled(false);
  connect(find_edit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { find_next_button_->setEnabled(!text.isEmpty()); });
  connect(find_next_button_, &QPushButton::clicked, this, [this] {
    // Nothing may unwind through Qt's event loop: a failure is reported here, as the
    // program's exception handler would, and the silent abort shows nothing.
    try {
      Find();
    } catch (const platform::EAbort&) {
    } catch (const platform::Exception& failure) {
      ShowMessage(failure.what(), MB_ICONERROR);
    }
  });
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
  find_edit_->setFocus();
}

std::string TXFindDialog::FindText() const { return AnsiFromQString(find_edit_->text()); }

void TXFindDialog::SetFindText(std::string_view text) {
  find_edit_->setText(QStringFromAnsi(text.substr(0, engine::kMaxStringLength)));
}

engine::FindOptions TXFindDialog::Options() const {
  engine::FindOptions options = other_options_;
  if (down_button_->isChecked()) options |= engine::frDown;
  if (match_case_box_->isChecked()) options |= engine::frMatchCase;
  if (whole_word_box_->isChecked()) options |= engine::frWholeWord;
  return options;
}

void TXFindDialog::SetOptions(engine::FindOptions options) {
  other_options_ = options & ~kDialogOptions;
  (options & engine::frDown ? down_button_ : up_button_)->setChecked(true);
  match_case_box_->setChecked((options & engine::frMatchCase) != 0);
  whole_word_box_->setChecked((options & engine::frWholeWord) != 0);
}

void TXFindDialog::SetNotFoundMsg(std::string_view message) {
  not_found_msg_ = CutToCapacity(std::string(message));
}

bool TXFindDialog::FindNext(platform::EditControl& edit, std::string_view text,
                            engine::FindOptions options) {
  return engine::FindInMemo(edit, text, options);
}

bool TXFindDialog::Execute() {
  show();
  raise();
  activateWindow();
  return true;
}

bool TXFindDialog::ExecuteOnTop() {
  // The flag is set before the window is shown, so it appears topmost at once.
  if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  return Execute();
}

void TXFindDialog::Find() {
  if (on_find_) on_find_(*this);
  if (memo_control_ == nullptr) {
    ShowMessage(AnsiFromQString(objectName()) + ": MemoControl property has no value",
                MB_ICONERROR);
    platform::Abort();
  }
  const std::string text = FindText();
  if (FindNext(*memo_control_, text, Options())) {
    if (on_word_found_) on_word_found_(*this);
    return;
  }
  if (on_word_not_found_) on_word_not_found_(*this);
  if (!not_found_msg_.empty()) {
    ShowMessage(CutToCapacity(FormatText(not_found_msg_, {text})), MB_ICONINFORMATION);
  }
}

void TXFindDialog::ShowMessage(const std::string& text, unsigned type) {
  ShowQtMessageBox(this, text, AnsiFromQString(windowTitle()), type);
}

}  // namespace app
