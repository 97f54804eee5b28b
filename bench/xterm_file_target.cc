#include "bench/xterm_file_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "bench/poll_until.h"
#include "platform/exceptions.h"

namespace app_bench {

using platform::x11::testing::Program;
using platform::x11::testing::StartFileTerminal;

XtermFileTarget::XtermFileTarget(const std::string& folder, const std::string& name)
    : path_(folder + "/" + name + ".txt") {
  const std::string title = "quillmark-bench-" + name + "-" + std::to_string(getpid());
  // Not timed.
  platform::HWND window = platform::kNoWindow;
  xterm_ = StartFileTerminal(path_, title, window);
  if (window == platform::kNoWindow) throw platform::Exception("xterm did not come on the screen");
  window_ = window;
  // The shell opens the file once stty has put the terminal in raw mode.
  struct stat status {};
  if (!PollUntil([this, &status] { return stat(path_.c_str(), &status) == 0; }, 10s, 1ms)) {
    throw platform::Exception("xterm's shell did not start");
  }
}

std::size_t XtermFileTarget::Size() const {
  struct stat status {};
  return stat(path_.c_str(), &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
}

std::string XtermFileTarget::Contents() const {
  std::ifstream file(path_, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace app_bench
