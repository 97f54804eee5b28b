#include "platform/sim/sim_journal.h"

#include <algorithm>

namespace platform::sim {

void SimJournalDriver::Step(std::uint32_t now, const std::function<void(const EVENTMSG&)>& play) {
  EVENTMSG event{};
  const LRESULT wait = RunJournalGetNext(event);
  // The hook ended the playback inside the request: there is nothing to play.
  if (!installed_) return;
  if (wait > 0) {
    // Waits longer than the clock's half range would read as the past.
    const LRESULT longest = 0x7FFFFFFF;
    due_ = now + static_cast<std::uint32_t>(std::min(wait, longest));
    return;
  }
  play(event);
  RunJournalSkip();
  due_ = now;
}

}  // namespace platform::sim
