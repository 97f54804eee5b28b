// A program that holds the X11 desktop's keyboard grab, for the tests of what becomes of
// the keyboard when such a program is stopped or killed. It writes "R" once its grab is in
// place, then the virtual key of every key press its keyboard hook sees. Given "type", it
// types capitals (Shift held for each) into the focused window until it is ended.
#include <unistd.h>

#include <string_view>

#include "platform/desktop.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "platform/x11/x11_desktop.h"
#include "tests/x11/engine_like_typing.h"

namespace {

platform::LRESULT ReportPress(int code, platform::WPARAM vk, platform::LPARAM data) {
  if ((data & platform::kKeyDataRelease) == 0) {
    const char key = static_cast<char>(vk);
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, &key, 1);
  }
  return platform::CallNextHookEx(0, code, vk, data);
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<platform::x11::X11Desktop> desktop = platform::x11::X11Desktop::Open();
  if (!desktop) return 2;
  platform::InstallDesktop(std::move(desktop));
  platform::SetWindowsHookEx(platform::WH_KEYBOARD, ReportPress);
  [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, "R", 1);
  if (argc > 1 && std::string_view(argv[1]) == "type") {
    for (;;) {
      platform::x11::testing::TypeLikeTheEngine("QUILLMARK TYPES CAPITALS ");
      platform::DispatchPostedMessages();
    }
  }
  for (;;) pause();
}
