// Keys the program pressed are let go even when it is killed: XTest's keys stay down when
// the client that pressed them dies, unlike its grabs. A small process started with the
// desktop waits for the program's end; when the program ends without saying goodbye (killed,
// crashed), the guard lets go of every key still down. A key the user holds is not let go
// by that: the server ignores XTest's release of a key XTest did not press.
#pragma once

#include <sys/types.h>

namespace platform::x11 {

class LeftKeysGuard {
 public:
  // Starts the guard before the desktop opens a connection of its own (the guard keeps no
  // descriptor of the program but its pipe).
  explicit LeftKeysGuard(const char* display_name);
  // The program ends cleanly: the guard goes without doing anything.
  ~LeftKeysGuard();
  LeftKeysGuard(const LeftKeysGuard&) = delete;
  LeftKeysGuard& operator=(const LeftKeysGuard&) = delete;

 private:
  pid_t pid_ = -1;
  int goodbye_fd_ = -1;
};

}  // namespace platform::x11
