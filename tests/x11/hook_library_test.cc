// The road of one expansion on a real X server, with each build of the hook library: the
// hot key pressed in a terminal (xdotool stands for the user's hands) is swallowed and taken
// as the trigger, Type It hands the text over, and every printable character, CR LF line
// ends and a key escape arrive in the terminal byte for byte; the key state goes back to
// listening and no key is left down.
#include <gtest/gtest.h>

#include "dll32/hook_messages.h"
#include "platform/messages.h"
#include "tests/dll32/hook_library_under_test.h"
#include "tests/x11/x11_test_support.h"

namespace platform::x11::testing {
namespace {

using hook_library_test::Build;
using hook_library_test::HookLibraryUnderTest;
using namespace hook_library;

// The main window, as far as this road needs it: F10 is the hot key.
class MainWindow : public WindowProcedure {
 public:
  explicit MainWindow(HookLibraryUnderTest& library) : library_(library) {}

  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == UM_HOOKKEY && HookKeyKind(lparam) == kHookKeyDown) {
      return (wparam & 0xFFFF) == VK_F10 ? 1 : 0;
    }
    if (message == UM_HOOKKEY && HookKeyKind(lparam) == kHookKeyTriggerReleased) {
      released_in_ = TriggerReleaseWindow(lparam);
      library_.SetFSMState(FSM_QUIET);
    } else if (message == UM_STARTPLAYBACK) {
      library_.InstallPlayBackFunc(true);
    }
    return 0;
  }

  HWND released_in() const { return released_in_; }

 private:
  HookLibraryUnderTest& library_;
  HWND released_in_ = kNoWindow;
};

class X11HookLibrary : public X11DesktopTest, public ::testing::WithParamInterface<Build> {
 protected:
  // The program's start and the hot key in the terminal: answers where it was released.
  HWND PressTheHotKeyIn(HookLibraryUnderTest& library, MainWindow& procedure, HWND main,
                        const Terminal& terminal) {
    EXPECT_EQ(library.InitHooksDll(main), 0);
    EXPECT_EQ(library.InstallKeyboardFilter(true), 0);
    library.SetFSMState(FSM_LISTEN);
    EXPECT_TRUE(FocusOn(terminal.window()));
    Program user({"xdotool", "key", "F10"});
    EXPECT_TRUE(PumpUntil([&] { return procedure.released_in() != kNoWindow; }));
    EXPECT_EQ(library.GetFSMState(), FSM_QUIET);
    return procedure.released_in();
  }

  // The typing timer: until typing has drained.
  static void WaitForTheEndOfTyping(HookLibraryUnderTest& library) {
    EXPECT_TRUE(PumpUntil([&] {
      const int state = library.GetFSMState();
      if (state == FSM_TYPING || state == FSM_ENDTYPING) {
        library.WaitingForInsertDone();
        return false;
      }
      return true;
    }));
    EXPECT_EQ(library.GetFSMState(), FSM_LISTEN);
  }

  static void End(HookLibraryUnderTest& library, HWND main) {
    library.InstallKeyboardFilter(false);
    library.UninstallHooksDll(main);
  }
};

TEST_P(X11HookLibrary, TheTextArrivesByteExactAfterTheHotKey) {
  HookLibraryUnderTest library(GetParam());
  MainWindow procedure(library);
  const OwnWindow main_window(procedure);
  Terminal terminal;
  const HWND target = PressTheHotKeyIn(library, procedure, main_window.handle(), terminal);
  EXPECT_EQ(target, terminal.window());

  // {@KEY TAB} as the tag expansion leaves it: 1, then the key code's bytes plus one.
  const std::string tab_escape = "\x01\x01\x0A";
  const std::string text = EveryPrintableCharacter() + "tab" + tab_escape + "end\r\n";
  library.DisplayText(text, target, FSM_LISTEN, 0);
  WaitForTheEndOfTyping(library);
  const std::string expected = AsTerminalReceivesIt(EveryPrintableCharacter()) + "tab\tend\r";
  EXPECT_EQ(terminal.WaitFor(expected), expected) << "nothing of the hot key, then the text";
  End(library, main_window.handle());
}

TEST_P(X11HookLibrary, ThePasteRoadPastesAnotherClientsClipboard) {
  HookLibraryUnderTest library(GetParam());
  MainWindow procedure(library);
  const OwnWindow main_window(procedure);
  Terminal terminal;
  Program xclip({"xclip", "-quiet", "-selection", "clipboard", "-i"}, "from the clipboard");
  PumpUntil([] { return !RunProgram({"xclip", "-o", "-selection", "clipboard"}).empty(); });
  const HWND target = PressTheHotKeyIn(library, procedure, main_window.handle(), terminal);
  library.DisplayText("", target, FSM_LISTEN, 0);
  WaitForTheEndOfTyping(library);
  EXPECT_EQ(terminal.WaitFor("from the clipboard"), "from the clipboard");
  End(library, main_window.handle());
}

INSTANTIATE_TEST_SUITE_P(Builds, X11HookLibrary, ::testing::Values(Build::k16, Build::k32),
                         [](const ::testing::TestParamInfo<Build>& info) {
                           return hook_library_test::BuildName(info.param);
                         });

}  // namespace
}  // namespace platform::x11::testing
