// The main program as far as the keyboard road needs it, for the end-to-end tests, their
// helper program and the benchmark: a main window of our own that answers the hook library's
// reports, the binding of the hook library loaded on one road of the system, and the typing
// timer that follows a text until the hook library reports it typed.
//
// The caller's loop delivers the main window's messages (platform::DispatchPostedMessages):
// the reports the desktop's key watcher sends from its thread, the trigger's posted release,
// QM32DLL's UM_STARTPLAYBACK and the journal of QM16DLL all arrive that way.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hook_library.h"
#include "platform/messages.h"
#include "platform/modules.h"
#include "platform/win_types.h"

namespace e2e {

using namespace std::chrono_literals;

// A road of the system: the system variant the program runs on decides the build it loads.
struct Road {
  const char* name;
  platform::SystemVariant variant;
  engine::HookLibrary::Build build;
};

// Windows 3.1 and 95 load QM16DLL (3.1 without the thunk, 95 with it); NT loads QM32DLL.
std::span<const Road> AllRoads();
// The road of that name; nullptr when there is none.
const Road* FindRoad(std::string_view name);

// The typing timer of the main window: after the text is handed over, each tick looks at the
// hook's key state until typing has ended (QM32DLL starts typing in one of these ticks once
// the target has the focus), then puts the key state back to listening.
class TypingTimer {
 public:
  explicit TypingTimer(engine::HookLibrary& library) : library_(library) {}
  void Start() { step_ = Step::kWaiting; }
  // One tick; true once typing has ended and the timer has stopped.
  bool Tick();
  bool running() const { return step_ != Step::kStopped; }

 private:
  enum class Step { kWaiting, kEnded, kListen, kStopped };
  engine::HookLibrary& library_;
  Step step_ = Step::kStopped;
};

class MainProgram : public platform::WindowProcedure {
 public:
  // The hook library is loaded from that program folder (the one the build puts it in).
  MainProgram(const Road& road, const std::string& program_folder);
  ~MainProgram() override;
  MainProgram(const MainProgram&) = delete;
  MainProgram& operator=(const MainProgram&) = delete;

  // The program's start: the thunk, the hook library, the keyboard filter, the quiet key
  // state. Answers what loading answered: 0, or -1 when another copy holds the library.
  std::int16_t Start();
  // The program's end: thunk released, filter off, library unloaded.
  void Stop();

  engine::HookLibrary& library() { return library_; }
  platform::HWND window() const { return window_.handle(); }
  const Road& road() const { return road_; }

  void Listen() { library_.HookSetFSMState(kListen); }
  // The key the main window takes as its hot key (answers 1 to its key-down); 0 for none.
  void SetHotKey(std::uint8_t vk) { hot_key_ = vk; }
  // How long the main window takes to answer each key report (a busy program).
  void SetAnswerDelay(std::chrono::milliseconds delay) { answer_delay_ = delay; }

  // Type It: hands the text over (the after-typing state is listening) and starts the typing
  // timer. The caller's loop calls TypingTick until it answers true.
  void TypeIt(std::string_view text, platform::HWND target, std::uint32_t delay = 0);
  bool TypingTick() { return typing_timer_.Tick(); }
  bool typing() const { return typing_timer_.running(); }

  // Delivers the main window's messages and ticks the typing timer until typing has ended
  // or the time is up; answers whether it ended.
  bool WaitForTheEndOfTyping(std::chrono::milliseconds limit = 30s);

  // What the main window has seen.
  const std::vector<std::uint16_t>& reported_downs() const { return reported_downs_; }
  // The window the trigger was last released in, and how often it was.
  platform::HWND released_in() const { return released_in_; }
  int trigger_releases() const { return trigger_releases_; }
  int playback_starts() const { return playback_starts_; }

  // Runs in the thread that delivers our windows' messages (the caller's loop).
  platform::LRESULT HandleMessage(platform::UINT message, platform::WPARAM wparam,
                                  platform::LPARAM lparam) override;

 private:
  static constexpr std::int16_t kListen = 1;
  static constexpr std::int16_t kQuiet = 3;

  const Road& road_;
  engine::HookLibrary library_;
  platform::OwnWindow window_{*this};
  TypingTimer typing_timer_{library_};
  bool started_ = false;
  std::uint8_t hot_key_ = 0;
  std::chrono::milliseconds answer_delay_{0};
  std::vector<std::uint16_t> reported_downs_;
  platform::HWND released_in_ = platform::kNoWindow;
  int trigger_releases_ = 0;
  int playback_starts_ = 0;
};

}  // namespace e2e
