// The X server's own pace at key events into xterm, with no program of ours in the way: a
// text sent as the fewest XTest key events that type it, on a connection of its own, the
// server held, into a terminal that has read a key before, from the first event until the
// terminal holds the last byte. What the keystroke road can reach at best on that server.
#pragma once

#include <chrono>
#include <string>

namespace x11_bench {

// The median time of runs of the text (printable ASCII and CR) into a fresh xterm each;
// zero when a run's bytes did not all arrive.
std::chrono::duration<double, std::milli> ServerPace(const std::string& text, int runs);

}  // namespace x11_bench
