#include "app/controls/widget_window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <memory>

#include "app/adapters/qt_text.h"
#include "app/controls/qt_edit_control.h"
#include "platform/clipboard.h"
#include "platform/hooks.h"
#include "platform/keyboard_layout.h"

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

namespace {

// The keys that type no character, as the toolkit names them.
int QtKeyOfVirtualKey(platform::WPARAM vk) {
  struct KeyName {
    int vk;
    int key;
  };
  static constexpr KeyName kKeys[] = {
      {platform::VK_RETURN, Qt::Key_Return},
      {platform::VK_ESCAPE, Qt::Key_Escape},
      {platform::VK_BACK, Qt::Key_Backspace},
      {platform::VK_DELETE, Qt::Key_Delete},
      {0x23, Qt::Key_End},
      {0x24, Qt::Key_Home},
      {0x25, Qt::Key_Left},
      {0x26, Qt::Key_Up},
      {0x27, Qt::Key_Right},
      {0x28, Qt::Key_Down},
  };
  for (const KeyName& name : kKeys) {
    if (static_cast<platform::WPARAM>(name.vk) == vk) return name.key;
  }
  return 0;
}

void PressKey(QWidget& edit, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&edit, &press);
}

// WM_KEYDOWN of a key that types no character, pressed in the widget; false for any other
// message.
bool PressVirtualKey(QWidget& widget, platform::UINT message, platform::WPARAM wparam) {
  if (message != platform::WM_KEYDOWN) return false;
  if (const int key = QtKeyOfVirtualKey(wparam)) PressKey(widget, key, {});
  return true;
}

// WM_KEYDOWN in a memo: a key that types no character is pressed; any other key types its
// character without Shift, as the desktop translates a key-down for a focused box. So the key
// that ended a word, which a link library posts after its replacement without the word's
// modifiers, lands in the field as the user typed it.
void PressMemoKey(QPlainTextEdit& memo, platform::WPARAM vk) {
  if (const int key = QtKeyOfVirtualKey(vk)) {
    PressKey(memo, key, {});
    return;
  }
  platform::UINT character =
      platform::MapVirtualKey(static_cast<platform::UINT>(vk & 0xFF), platform::MAPVK_VK_TO_CHAR);
  // The layout names a letter key by its capital; without Shift it types the small letter.
  if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  if (character == '\t') {
    PressKey(memo, Qt::Key_Tab, QStringLiteral("\t"));
  } else if (character == ' ') {
    PressKey(memo, Qt::Key_Space, QStringLiteral(" "));
  } else if (character > ' ' && character < 256) {
    PressKey(memo, 0, QStringFromAnsi(std::string(1, static_cast<char>(character))));
  }
}

}  // namespace

WidgetWindow::Handler EditPasteHandler(QLineEdit& edit) {
  QPointer<QLineEdit> target(&edit);
  return [target](platform::UINT message, platform::WPARAM wparam,
                  platform::LPARAM) -> platform::LRESULT {
    if (target == nullptr) return 0;
    if (PressVirtualKey(*target, message, wparam)) return 0;
    if (message == platform::WM_CHAR) {
      const auto character = static_cast<char>(wparam & 0xFF);
      if (static_cast<unsigned char>(character) >= 32) {
        PressKey(*target, 0, QStringFromAnsi(std::string(1, character)));
      }
      return 0;
    }
    if (message != WM_PASTE) return 0;
    const std::optional<std::string> block = platform::TheClipboard().GetData(platform::CF_TEXT);
    if (!block) return 0;
    // CF_TEXT ends with its zero byte; a one-line box takes the first line only.
    std::string text = block->substr(0, block->find('\0'));
    text = text.substr(0, text.find_first_of("\r\n"));
    target->insert(QStringFromAnsi(text));
    return 0;
  };
}

WidgetWindow::Handler MemoPasteHandler(QPlainTextEdit& memo) {
  QPointer<QPlainTextEdit> target(&memo);
  return [target](platform::UINT message, platform::WPARAM wparam,
                  platform::LPARAM) -> platform::LRESULT {
    if (target == nullptr) return 0;
    if (message == platform::WM_KEYDOWN) {
      PressMemoKey(*target, wparam);
      return 0;
    }
    if (message == platform::WM_CHAR) {
      const auto character = static_cast<unsigned char>(wparam & 0xFF);
      if (character == platform::VK_BACK) {
        PressKey(*target, Qt::Key_Backspace, {});
      } else if (character >= 32) {
        PressKey(*target, 0, QStringFromAnsi(std::string(1, static_cast<char>(character))));
      }
      return 0;
    }
    if (message != WM_PASTE) return 0;
    const std::optional<std::string> block = platform::TheClipboard().GetData(platform::CF_TEXT);
    if (!block) return 0;
    QtEditControl(*target).ReplaceSelection(block->substr(0, block->find('\0')));
    return 0;
  };
}

}  // namespace app
