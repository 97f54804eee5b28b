// The desktop the system runs on: one backend chosen at start (the real X11 desktop when a
// display is set, the simulated one in tests). Everything that differs between them is
// behind this interface; nothing outside platform/ sees a backend.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/date_time.h"
#include "platform/keyboard_layout.h"
#include "platform/win_types.h"

namespace platform {

struct ScreenSize {
  int width = 0;
  int height = 0;
};

enum class CursorShape { kDefault, kArrow, kHourGlass };

// What the windowing toolkit of a program supplies: message boxes and the screen cursor.
// A program without windows (or a test) leaves the defaults, which write to stderr.
struct UserInterfaceHooks {
  // Answers the modal result (1 OK, ...).
  std::function<int(std::string_view text, std::string_view caption, UINT type)> message_box;
  std::function<CursorShape()> get_cursor;
  std::function<void(CursorShape)> set_cursor;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  virtual std::string_view BackendName() const = 0;
  virtual Clipboard& clipboard() = 0;
  virtual const KeyboardLayout& keyboard_layout() = 0;
  virtual void MessageBeep(UINT type) = 0;
  virtual ScreenSize Screen() = 0;
  virtual TDateTime Now() = 0;
};

// The desktop in use. Before one is installed, the sim backend is created on first use.
Desktop& CurrentDesktop();
// Installs a backend (start-up and tests); answers the previous one.
std::unique_ptr<Desktop> InstallDesktop(std::unique_ptr<Desktop> desktop);

void MessageBeep(UINT type);
int MessageBox(std::string_view text, std::string_view caption, UINT type);
CursorShape GetScreenCursor();
void SetScreenCursor(CursorShape shape);
void SetUserInterfaceHooks(UserInterfaceHooks hooks);

// Sets the screen cursor and puts the previous one back when it goes out of scope.
class ScopedCursor {
 public:
  explicit ScopedCursor(CursorShape shape) : previous_(GetScreenCursor()) {
    SetScreenCursor(shape);
  }
  ~ScopedCursor() { SetScreenCursor(previous_); }
  ScopedCursor(const ScopedCursor&) = delete;
  ScopedCursor& operator=(const ScopedCursor&) = delete;

 private:
  CursorShape previous_;
};

}  // namespace platform
