// A lock that one process at a time holds per user and desktop: the keyboard hook library's
// state is one per desktop, so a second running copy of the program must find it taken.
//
// It is an flock on a file in the user's runtime folder ($XDG_RUNTIME_DIR, else a private
// /tmp/quillmark-<uid>/), named after the desktop. The kernel drops the lock when the process
// ends, also when it crashes; programs the holder starts do not inherit it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class DesktopLock {
 public:
  // Takes the lock of the named desktop. Nothing when another holder has it (another process,
  // or another holder in this one). Raises platform::Exception when the lock file cannot be
  // made or locked for another reason.
  static std::optional<DesktopLock> TryAcquire(std::string_view desktop_name);

  DesktopLock(DesktopLock&& other) noexcept;
  DesktopLock& operator=(DesktopLock&& other) noexcept;
  DesktopLock(const DesktopLock&) = delete;
  DesktopLock& operator=(const DesktopLock&) = delete;
  ~DesktopLock();

  const std::string& path() const { return path_; }

 private:
  DesktopLock(int descriptor, std::string path);
  void Release() noexcept;

  int descriptor_ = -1;
  std::string path_;
};

// The lock file of a desktop (the folder is made when missing).
std::string DesktopLockPath(std::string_view desktop_name);

}  // namespace platform
