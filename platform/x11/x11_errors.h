// X errors. Xlib's default handler ends the program on any error, so a window of another
// program that vanishes between a lookup and a request would end ours. The handler
// installed here returns; it reports what failed (stderr), except the errors of windows that
// went away, which are expected and said only when the debug reports are asked for. Code
// that expects an error (a grab another client holds, a window that may be gone) sets a trap
// around its requests and answers the failure where it happens.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace platform::x11 {

// Installs the handler once for the process; errors of displays the backend did not open
// go on to the handler that was there before.
void InstallErrorHandler();
// Whether the environment asks for the backend's debug reports (QM_X11_DEBUG=1): every X
// error, and the keys other clients hold.
bool DebugReportsWanted();
void RegisterOwnDisplay(Display* display);
void UnregisterOwnDisplay(Display* display);

struct TrappedError {
  unsigned long serial = 0;
  unsigned char error_code = 0;
  unsigned char request_code = 0;
  unsigned char minor_code = 0;
  XID resource = 0;
};

// Catches the errors of the requests this thread makes on one display while the trap is
// set. Quiet traps only record; the others report too.
class ErrorTrap {
 public:
  enum class Reporting { kReport, kQuiet };
  explicit ErrorTrap(Display* display, Reporting reporting = Reporting::kReport);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  // Waits until the server has handled every request made so far; answers whether any of
  // those made since the trap was set failed.
  bool Failed();
  // The errors caught so far (complete after Failed()).
  const std::vector<TrappedError>& errors() const { return errors_; }

  // For the handler: whether this trap takes an error of that display.
  bool Takes(Display* display, unsigned long serial) const;
  void Record(const TrappedError& error) { errors_.push_back(error); }
  bool quiet() const { return reporting_ == Reporting::kQuiet; }

 private:
  Display* display_;
  Reporting reporting_;
  unsigned long first_serial_;
  ErrorTrap* outer_;
  std::vector<TrappedError> errors_;
};

}  // namespace platform::x11
