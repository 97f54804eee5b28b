// The program's target: an xterm whose input goes byte for byte into a file (the terminal in
// raw mode: Enter arrives as CR, a pasted line end as CR). Its size is read with stat(), cheap
// enough to ask again every fraction of a millisecond.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <memory>
#include <string>

#include "tests/x11/x11_programs.h"

namespace app_bench {

class XtermFileTarget {
 public:
  // Starts the terminal with its file in the folder, and waits until it is on the screen and
  // writes its file. Raises platform::Exception when it does not come up.
  XtermFileTarget(const std::string& folder, const std::string& name);

  Window window() const { return window_; }
  std::size_t Size() const;
  std::string Contents() const;

 private:
  std::string path_;
  std::unique_ptr<platform::x11::testing::Program> xterm_;
  Window window_ = None;
};

}  // namespace app_bench
