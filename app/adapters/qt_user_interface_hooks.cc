/*
 * Fills the platform layer's hooks with callbacks into Qt and hands them over in one call. The
 * cursor callbacks translate between the two cursor types and leave the state to the screen cursor
 * module.
 */
#include "app/adapters/qt_user_interface_hooks.h"

#include <QApplication>

#include "app/adapters/screen_cursor.h"
#include "app/dialogs/qt_message_box.h"
#include "platform/desktop.h"

namespace app {
namespace {

// The platform knows three cursors; any other screen cursor reads as the arrow.
platform::CursorShape PlatformCursor(TCursor cursor) {
  switch (cursor) {
    case crDefault:
      return platform::CursorShape::kDefault;
    case crHourGlass:
      return platform::CursorShape::kHourGlass;
    default:
      return platform::CursorShape::kArrow;
  }
}

// Not a full inverse of PlatformCursor: crIBeam reads as kArrow, and kArrow comes back as crArrow.
TCursor CursorOfPlatform(platform::CursorShape shape) {
  switch (shape) {
    case platform::CursorShape::kArrow:
      return crArrow;
    case platform::CursorShape::kHourGlass:
      return crHourGlass;
    case platform::CursorShape::kDefault:
      break;
  }
  return crDefault;
}

}  // namespace

void InstallQtUserInterfaceHooks() {
  platform::UserInterfaceHooks hooks;
  hooks.message_box = [](std::string_view text, std::string_view caption, platform::UINT type) {
    // The active window is looked up at each call, so the owner is whichever window is active when
    // the box opens.
    return ShowQtMessageBox(QApplication::activeWindow(), text, caption, type);
  };
  hooks.get_cursor = [] { return PlatformCursor(ScreenCursor()); };
  hooks.set_cursor = [](platform::CursorShape shape) { SetScreenCursor(CursorOfPlatform(shape)); };
  platform::SetUserInterfaceHooks(std::move(hooks));
}

}  // namespace app
