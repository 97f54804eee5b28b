// The library's hook procedures may run on a thread of the desktop's own (the X11 key
// watcher), which can be inside one, waiting up to a report's time limit for the main
// window, while the main program turns the filter off and unloads the library. Each hook
// procedure notes its thread while it runs, and the filter's removal and the library's unload
// wait until no call is left on another thread, so that no thread returns into code that is
// gone.
#pragma once

#include <cstddef>

namespace hook_library {

// Held by a hook procedure for as long as it runs.
class RunningHookCall {
 public:
  RunningHookCall();
  ~RunningHookCall();
  RunningHookCall(const RunningHookCall&) = delete;
  RunningHookCall& operator=(const RunningHookCall&) = delete;

 private:
  std::size_t slot_;
};

// Waits until no hook procedure of the library runs on another thread than this one, for a
// little longer than a report may wait at most. Call it after the hooks are removed.
void AwaitHookCallsElsewhere();

}  // namespace hook_library
