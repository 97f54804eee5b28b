#include "app/dialogs/msg_dlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "app/adapters/qt_screen.h"
#include "app/adapters/qt_text.h"
#include "engine/utilities.h"
#include "platform/program_path.h"

namespace app {
namespace {

std::string CutToCapacity(std::string_view text) {
  return std::string(text.substr(0, engine::kMaxStringLength));
}

constexpr std::array<const char*, kMsgDlgBtnCount> kButtonCaptions = {
    "&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "&Help"};

struct MsgTypeEntry {
  MessageIcon icon;
  const char* title;  // nullptr: the program file's name
};

constexpr std::array<MsgTypeEntry, 5> kMsgTypes = {{
    {MessageIcon::kWarning, "Warning"},
    {MessageIcon::kError, "Error"},
    {MessageIcon::kInformation, "Information"},
    {MessageIcon::kQuestion, "Confirm"},
    {MessageIcon::kNone, nullptr},
}};

const MsgTypeEntry& MsgTypeOf(TMsgDlgType type) {
  return kMsgTypes[type < kMsgTypes.size() ? type : mtCustom];
}

QString ProgramFileTitle() {
  const std::string path = platform::ProgramFileName();
  const std::size_t slash = path.rfind('/');
  // File names on Linux are UTF-8.
  return QString::fromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The first of the candidates that is on the box.
QPushButton* FirstButtonOf(const MessageForm& box, std::initializer_list<TMsgDlgBtn> candidates) {
  for (TMsgDlgBtn candidate : candidates) {
    if (QPushButton* button = box.ButtonWithResult(ModalResultOf(candidate))) return button;
  }
  return nullptr;
}

}  // namespace

// ---- TDialogComponent ----

void TDialogComponent::SetLineSeparator(std::string_view separator) {
  line_separator_ = CutToCapacity(separator);
}

void TDialogComponent::SetWaveFile(std::string_view file) { wave_file_ = CutToCapacity(file); }

void TDialogComponent::PlaceBox(QWidget& box) const {
  const QWidget* owner_form = FindOwnerForm(owner_);
  if (DialogStaysOnTop(stay_on_top_, owner_form)) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  const DialogPlacement placement =
      ComputeDialogPlacement(position_, position_left_, position_top_, ShownOwnerFrame(owner_form),
                             box.frameGeometry().size(), ScreenSize());
  box.move(placement.left.value_or(box.x()), placement.top.value_or(box.y()));
}

TModalResult TDialogComponent::RunBox(QDialog& box,
                                      const std::function<void(TModalResult)>& take_result) {
  PlayDialogBeep(msg_beep_, wave_file_);
  const auto finish = [this] {
    StopDialogSound(msg_beep_);
    if (on_close_) on_close_(*this);
  };
  TModalResult result = mrNone;
  try {
    if (on_show_) on_show_(*this);
    result = box.exec();
    if (take_result) take_result(result);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return result;
}

// ---- TMessageDialog ----

void TMessageDialog::SetText(std::string_view text) { text_ = CutToCapacity(text); }

void TMessageDialog::SetCaption(std::string_view caption) { caption_ = CutToCapacity(caption); }

TModalResult TMessageDialog::Execute() { return ShowText(text_); }

TModalResult TMessageDialog::ExecuteFmt(std::initializer_list<FormatArg> args) {
  return ShowText(CutToCapacity(FormatText(text_, args)));
}

std::unique_ptr<MessageForm> TMessageDialog::CreateBox(std::string_view text) const {
  const MsgTypeEntry& type = MsgTypeOf(msg_type_);
  std::vector<MessageFormButton> buttons;
  for (int value = 0; value < kMsgDlgBtnCount; ++value) {
    const auto button = static_cast<TMsgDlgBtn>(value);
    if (buttons_.Contains(button)) {
      buttons.push_back({kButtonCaptions[button], ModalResultOf(button)});
    }
  }
  auto box = std::make_unique<MessageForm>(
      type.icon, QStringFromAnsi(ExpandLineSeparators(text, LineSeparator())), buttons);
  box->setWindowTitle(type.title ? QString(type.title) : ProgramFileTitle());
  if (QPushButton* main_default = FirstButtonOf(*box, {mbOK, mbYes})) {
    main_default->setDefault(true);
  }
  box->SetEscapeButton(FirstButtonOf(*box, {mbCancel, mbNo, mbOK}));
  box->SetCloseResult(mrCancel);
  if (buttons_.Contains(default_button_)) {
    if (QPushButton* button = box->ButtonWithResult(ModalResultOf(default_button_))) {
      button->setFocus();
    }
  }
  // The standard message form opens centred on the screen.
  CenterOnScreen(*box);
  if (!caption_.empty()) box->setWindowTitle(QStringFromAnsi(caption_));
  box->SetHelpContext(HelpContext());
  // No scaling for the screen's resolution here: Qt scales every window by the screen's
  // device pixel ratio itself.
  PlaceBox(*box);
  return box;
}

TModalResult TMessageDialog::ShowText(std::string_view text) {
  const std::unique_ptr<MessageForm> box = CreateBox(text);
  const ScopedScreenCursor cursor(Cursor());
  return RunBox(*box, nullptr);
}

// ---- TInputDialog ----

void TInputDialog::SetCaption(std::string_view caption) { caption_ = CutToCapacity(caption); }

void TInputDialog::SetPrompt(std::string_view prompt) { prompt_ = CutToCapacity(prompt); }

void TInputDialog::SetText(std::string_view text) { text_ = CutToCapacity(text); }

bool TInputDialog::Execute() { return ShowPrompt(prompt_); }

bool TInputDialog::ExecuteFmt(std::initializer_list<FormatArg> args) {
  return ShowPrompt(CutToCapacity(FormatText(prompt_, args)));
}

std::unique_ptr<TInputDialogBox> TInputDialog::CreateBox(std::string_view prompt) const {
  auto box = CreateInputBox(QStringFromAnsi(caption_),
                            QStringFromAnsi(ExpandLineSeparators(prompt, LineSeparator())),
                            QStringFromAnsi(text_));
  PlaceBox(*box);
  box->SetHelpContext(HelpContext());
  return box;
}

bool TInputDialog::ShowPrompt(std::string_view prompt) {
  const ScopedScreenCursor cursor(Cursor());
  const std::unique_ptr<TInputDialogBox> box = CreateBox(prompt);
  const TModalResult result = RunBox(*box, [this, &box](TModalResult answer) {
    if (answer == mrOk) text_ = CutToCapacity(AnsiFromQString(box->Edit1()->text()));
  });
  return result == mrOk;
}

}  // namespace app
