// The simulated desktop's journal playback: while a journal-playback hook is installed, the
// system asks it for one event at a time (HC_GETNEXT), waits the delay it answers on the
// virtual clock, plays the event and moves it on (HC_SKIP). The desktop steps it; nothing
// sleeps.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/hooks.h"

namespace platform::sim {

class SimJournalDriver {
 public:
  void SetInstalled(bool installed, std::uint32_t now) {
    installed_ = installed;
    due_ = now;
  }
  bool installed() const { return installed_; }
  // The tick at which the next request is to be made.
  std::uint32_t due() const { return due_; }

  // One request at tick now: the hook supplies an event, or a delay to wait before asking
  // again, or ends the playback.
  void Step(std::uint32_t now, const std::function<void(const EVENTMSG&)>& play);

 private:
  bool installed_ = false;
  std::uint32_t due_ = 0;
};

// Whether tick a comes at or after tick b on the wrapping millisecond clock.
inline bool TickReached(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b) >= 0;
}

}  // namespace platform::sim
