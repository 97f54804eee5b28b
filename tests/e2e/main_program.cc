#include "tests/e2e/main_program.h"

#include <algorithm>
#include <array>
#include <thread>

#include "dll32/hook_messages.h"
#include "platform/program_path.h"

namespace e2e {
namespace {

using engine::HookLibrary;
using platform::SystemVariant;

constexpr std::array<Road, 3> kRoads = {{
    {"Windows31", SystemVariant::kWindows31, HookLibrary::Build::kQM16DLL},
    {"Windows95", SystemVariant::kWindows95, HookLibrary::Build::kQM16DLL},
    {"WindowsNT", SystemVariant::kWindowsNT, HookLibrary::Build::kQM32DLL},
}};

// The virtual key of a KeyCode.
constexpr std::uint16_t kVirtualKeyBits = 0x1FFF;

}  // namespace

std::span<const Road> AllRoads() { return kRoads; }

const Road* FindRoad(std::string_view name) {
  const auto it = std::find_if(kRoads.begin(), kRoads.end(),
                               [name](const Road& road) { return name == road.name; });
  return it != kRoads.end() ? &*it : nullptr;
}

bool TypingTimer::Tick() {
  using namespace hook_library;
  switch (step_) {
    case Step::kWaiting: {
      const std::int16_t state = library_.HookGetFSMState();
      if (state != FSM_TYPING && state != FSM_ENDTYPING) step_ = Step::kEnded;
      // QM32DLL starts typing here once the target has the focus.
      library_.HookWaitingForInsertDone();
      return false;
    }
    case Step::kEnded: {
      // Typing started again, or typed whole since the last look and still draining.
      const std::int16_t state = library_.HookGetFSMState();
      step_ = state == FSM_TYPING || state == FSM_ENDTYPING ? Step::kWaiting : Step::kListen;
      return false;
    }
    case Step::kListen:
      library_.HookSetFSMState(FSM_LISTEN);
      step_ = Step::kStopped;
      return true;
    case Step::kStopped:
      return true;
  }
  return true;
}

MainProgram::MainProgram(const Road& road, const std::string& program_folder) : road_(road) {
  platform::SetSystemVariant(road.variant);
  platform::SetProgramFileName(program_folder + "/QUILLMRK");
}

MainProgram::~MainProgram() {
  Stop();
  platform::SetSystemVariant(std::nullopt);
}

std::int16_t MainProgram::Start() {
  // Windows 3.1 has no thunk: loading takes QM16DLL then.
  library_.InitWin32Thunks();
  const std::int16_t answer = library_.LoadHookLibrary(window());
  started_ = true;
  if (answer != 0) return answer;
  library_.HookInstallKeyboardFilter(true);
  library_.HookSetFSMState(kQuiet);
  return 0;
}

void MainProgram::Stop() {
  if (!started_) return;
  started_ = false;
  // The order of the program's shutdown: the thunk goes before the filter and the library.
  if (library_.IsThunkReady()) library_.DoneWin32Thunks();
  library_.HookInstallKeyboardFilter(false);
  library_.UnloadHookLibrary(window());
}

void MainProgram::TypeIt(std::string_view text, platform::HWND target, std::uint32_t delay) {
  library_.HookDisplayText(text, target, hook_library::FSM_LISTEN, delay);
  typing_timer_.Start();
}

bool MainProgram::WaitForTheEndOfTyping(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    platform::DispatchPostedMessages();
    if (typing_timer_.Tick()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    // The main window's timer ticks every millisecond.
    std::this_thread::sleep_for(1ms);
  }
}

platform::LRESULT MainProgram::HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                             platform::LPARAM lparam) {
  using namespace hook_library;
  const auto code = static_cast<std::uint16_t>(wparam & 0xFFFF);
  switch (message) {
    case UM_HOOKKEY:
      switch (HookKeyKind(lparam)) {
        case kHookKeyDown:
          if (answer_delay_.count() > 0) std::this_thread::sleep_for(answer_delay_);
          reported_downs_.push_back(code);
          return hot_key_ != 0 && (code & kVirtualKeyBits) == hot_key_ ? 1 : 0;
        case kHookKeyUp:
          if (answer_delay_.count() > 0) std::this_thread::sleep_for(answer_delay_);
          return 0;
        case kHookKeyTriggerReleased:
          // The keyword box would come up now: the program's own window is active.
          released_in_ = TriggerReleaseWindow(lparam);
          ++trigger_releases_;
          library_.HookSetFSMState(kQuiet);
          return 0;
        default:
          return 0;
      }
    case UM_STARTPLAYBACK:
      ++playback_starts_;
      library_.HookInstallPlayBackFunc();
      return 0;
    default:
      // A jammed key is not taken; a key to retype and mouse clicks need no answer.
      return 0;
  }
}

}  // namespace e2e
