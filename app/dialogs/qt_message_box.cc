#include "app/dialogs/qt_message_box.h"

#include <QPushButton>

#include "app/adapters/qt_text.h"

namespace app {
namespace {

const MessageFormButton kOk{"OK", mrOk};
const MessageFormButton kCancel{"Cancel", mrCancel};
const MessageFormButton kAbort{"&Abort", mrAbort};
const MessageFormButton kRetry{"&Retry", mrRetry};
const MessageFormButton kIgnore{"&Ignore", mrIgnore};
const MessageFormButton kYes{"&Yes", mrYes};
const MessageFormButton kNo{"&No", mrNo};

std::vector<MessageFormButton> ButtonsOfType(platform::UINT type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL:
      return {kOk, kCancel};
    case MB_ABORTRETRYIGNORE:
      return {kAbort, kRetry, kIgnore};
    case MB_YESNOCANCEL:
      return {kYes, kNo, kCancel};
    case MB_YESNO:
      return {kYes, kNo};
    case MB_RETRYCANCEL:
      return {kRetry, kCancel};
    default:
      return {kOk};
  }
}

MessageIcon IconOfType(platform::UINT type) {
  switch (type & 0xF0) {
    case platform::MB_ICONHAND:
      return MessageIcon::kError;
    case platform::MB_ICONQUESTION:
      return MessageIcon::kQuestion;
    case platform::MB_ICONEXCLAMATION:
      return MessageIcon::kWarning;
    case platform::MB_ICONASTERISK:
      return MessageIcon::kInformation;
    default:
      return MessageIcon::kNone;
  }
}

}  // namespace

std::unique_ptr<MessageForm> CreateQtMessageBox(QWidget* owner, std::string_view text,
                                                std::string_view caption, platform::UINT type) {
  auto box = std::make_unique<MessageForm>(IconOfType(type), QStringFromAnsi(text),
                                           ButtonsOfType(type), owner);
  box->setWindowTitle(QStringFromAnsi(caption));

  const auto& buttons = box->buttons();
  const std::size_t default_index = (type & 0xF00) >> 8;
  if (default_index < buttons.size()) buttons[default_index]->setFocus();

  QPushButton* escape = box->ButtonWithResult(mrCancel);
  std::optional<TModalResult> close_result;
  if (escape != nullptr) {
    close_result = mrCancel;
  } else if (buttons.size() == 1) {
    escape = buttons.front();
    close_result = mrOk;
  }
  box->SetEscapeButton(escape);
  box->SetCloseResult(close_result);
  return box;
}

int ShowQtMessageBox(QWidget* owner, std::string_view text, std::string_view caption,
                     platform::UINT type) {
  auto box = CreateQtMessageBox(owner, text, caption, type);
  return box->exec();
}

}  // namespace app
