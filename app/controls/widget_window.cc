#include "app/controls/widget_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "app/adapters/qt_text.h"
#include "platform/clipboard.h"

namespace app {

platform::LRESULT WidgetWindow::HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                              platform::LPARAM lparam) {
  // Messages come from the desktop's message functions: nothing may escape into them.
  try {
    return handler_ ? handler_(message, wparam, lparam) : 0;
  } catch (...) {
    return 0;
  }
}

WidgetWindow::Handler ButtonClickHandler(QAbstractButton& button) {
  QPointer<QAbstractButton> target(&button);
  auto pressed = std::make_shared<bool>(false);
  return [target, pressed](platform::UINT message, platform::WPARAM,
                           platform::LPARAM) -> platform::LRESULT {
    if (target == nullptr || !target->isEnabled()) {
      *pressed = false;
      return 0;
    }
    if (message == platform::WM_LBUTTONDOWN) {
      *pressed = true;
    } else if (message == platform::WM_LBUTTONUP && *pressed) {
      *pressed = false;
      target->click();
    }
    return 0;
  };
}

WidgetWindow::Handler EditPasteHandler(QLineEdit& edit) {
  QPointer<QLineEdit> target(&edit);
  return [target](platform::UINT message, platform::WPARAM, platform::LPARAM) -> platform::LRESULT {
    if (target == nullptr || message != WM_PASTE) return 0;
    const std::optional<std::string> block = platform::TheClipboard().GetData(platform::CF_TEXT);
    if (!block) return 0;
    // CF_TEXT ends with its zero byte; a one-line box takes the first line only.
    std::string text = block->substr(0, block->find('\0'));
    text = text.substr(0, text.find_first_of("\r\n"));
    target->insert(QStringFromAnsi(text));
    return 0;
  };
}

}  // namespace app
