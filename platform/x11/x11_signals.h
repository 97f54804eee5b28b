// Signals that would otherwise leave the desktop without a keyboard. A passive synchronous
// grab freezes the keyboard at every press until we answer, so a stopped program would
// freeze it: Ctrl+Z in the terminal that started us (SIGTSTP) first lets the key watcher
// give up its grabs, then stops; SIGCONT grabs again. A crash closes our X connections at
// once, so that the server ends our grabs before a core dump is written.
#pragma once

namespace platform::x11 {

class SignalGuard {
 public:
  static constexpr char kStopRequested = 'T';
  static constexpr char kContinued = 'C';

  // Installs the handlers (one guard at a time); the previous ones come back with its end.
  SignalGuard();
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // Readable with kStopRequested or kContinued when those signals arrive.
  int fd() const;
  // The key watcher stops the program once its grabs are gone.
  static void StopNow();
  // A connection to close when the program crashes; -1 forgets it.
  static void CutOnCrash(int slot, int connection_fd);
  static constexpr int kConnectionSlots = 4;
};

}  // namespace platform::x11
