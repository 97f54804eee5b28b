// The road of one expansion, as the main program takes it with each build: the hot key in
// the target program, the keyword box, Type It, the focus back to the target, the typing
// timer; the text arrives there exactly and the keyboard is left as it was.
#include "tests/dll32/hook_test_fixture.h"

namespace hook_library_test {
namespace {

using namespace hook_library;  // the states and messages
using platform::HWND;
using platform::LPARAM;
using platform::LRESULT;
using platform::UINT;
using platform::WPARAM;

class ExpansionRoadTest : public HookLibraryTest {
 protected:
  void SetUp() override {
    HookLibraryTest::SetUp();
    StartLikeTheProgram();
    main_stub_.answer = [this](UINT message, WPARAM wparam, LPARAM lparam) {
      return MainProgram(message, wparam, lparam);
    };
  }

  // The main window's handlers, as far as this road needs them.
  LRESULT MainProgram(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == UM_HOOKKEY && HookKeyKind(lparam) != kHookKeyTriggerReleased) {
      return (wparam & 0xFFFF) == platform::VK_F10 ? 1 : 0;  // the hot key is the program's
    }
    if (message == UM_HOOKKEY) {  // the trigger's release: the keyword box comes up
      released_in_ = TriggerReleaseWindow(lparam);
      library().SetFSMState(FSM_QUIET);
      desktop().SetFocus(main());
    } else if (message == UM_STARTPLAYBACK) {
      library().InstallPlayBackFunc(true);
    } else if (message == UM_RETYPEKEY && wparam != 0) {
      const auto vk = static_cast<std::uint8_t>(wparam);
      const auto scan = static_cast<std::uint8_t>(platform::MapVirtualKey(vk, 0));
      platform::keybd_event(vk, scan, 0, 0);
      platform::keybd_event(vk, scan, platform::KEYEVENTF_KEYUP, 0);
    }
    return 0;
  }

  // Type It: the text goes to the library, the focus back to the target; the typing timer
  // then waits for the end.
  void TypeIt(const std::string& text) {
    // QM16DLL is told the target; QM32DLL has recorded it and is only told "a target".
    library().DisplayText(text, released_in_, FSM_LISTEN, 0);
    desktop().SetFocus(released_in_);
    if (library().GetFSMState() == FSM_QUIET) library().SetFSMState(FSM_LISTEN);
    ASSERT_TRUE(desktop().RunUntilIdle());
    // The typing timer's ticks, each followed by the messages posted meanwhile: it waits
    // (and lets QM32DLL start) while typing or draining, and ends after two looks that find
    // neither.
    int idle_looks = 0;
    for (int tick = 0; tick < 20 && idle_looks < 2; ++tick) {
      const bool waiting = idle_looks == 0;
      const int state = library().GetFSMState();
      idle_looks = state == FSM_TYPING || state == FSM_ENDTYPING ? 0 : idle_looks + 1;
      if (waiting) library().WaitingForInsertDone();
      ASSERT_TRUE(desktop().RunUntilIdle());
    }
    EXPECT_EQ(idle_looks, 2) << "the typing timer never ended";
    library().SetFSMState(FSM_LISTEN);
  }

  HWND released_in_ = platform::kNoWindow;
};

TEST_P(ExpansionRoadTest, TheEntrysTextArrivesInTheProgramThatHadTheFocus) {
  library().SetFSMState(FSM_LISTEN);
  desktop().UserPress('H');
  desktop().UserPress(platform::VK_F10);
  ASSERT_TRUE(desktop().RunUntilIdle());
  EXPECT_EQ(released_in_, target_);
  EXPECT_EQ(platform::GetFocus(), main());
  EXPECT_EQ(library().GetFSMState(), FSM_QUIET);

  const std::string text =
      "Gr\xFC\xDF"
      "e aus K\xF6ln \x80 5!\r\n\tDear Sir," +
      KeyEscape(platform::VK_TAB) + "~\r\n";
  TypeIt(text);
  EXPECT_EQ(desktop().window(target_).text(),
            "h"
            "Gr\xFC\xDF"
            "e aus K\xF6ln \x80 5!\r\n\tDear Sir,\t~\r\n");
  EXPECT_EQ(main_stub_.Of(UM_STARTPLAYBACK).size(), is16() ? 0u : 1u);
  EXPECT_EQ(library().GetFSMState(), FSM_LISTEN);
  for (const auto& message : desktop().window(target_).key_messages()) {
    EXPECT_NE(message.vk, platform::VK_F10) << "the hot key never reached the target";
  }
  ExpectNoKeyDown();

  // And once more: the library is ready for the next expansion.
  desktop().UserPress(platform::VK_F10);
  ASSERT_TRUE(desktop().RunUntilIdle());
  TypeIt("again");
  EXPECT_TRUE(desktop().window(target_).text().ends_with("\r\nagain"));
  ExpectNoKeyDown();
}

TEST_P(ExpansionRoadTest, TheClipboardRoadTypesThePasteKeystrokeOnly) {
  desktop().clipboard().SetData(platform::CF_TEXT, std::string("from the clipboard\0", 19));
  library().SetFSMState(FSM_LISTEN);
  desktop().UserPress(platform::VK_F10);
  ASSERT_TRUE(desktop().RunUntilIdle());
  TypeIt(KeyEscape(0x202D));  // the paste keystroke Shift+Ins as the main program writes it
  EXPECT_EQ(desktop().window(target_).text(), "from the clipboard");
  ExpectNoKeyDown();
}

QM_FOR_BOTH_BUILDS(ExpansionRoadTest);

}  // namespace
}  // namespace hook_library_test
