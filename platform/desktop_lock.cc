#include "platform/desktop_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/exceptions.h"

namespace platform {
namespace {

constexpr std::size_t kMaxNameLength = 100;

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// A desktop name such as ":0" or "localhost:10.0" becomes a file name: characters other than
// letters, digits and ".:-" become '_'.
std::string LockFileName(std::string_view desktop_name) {
  std::string name = "hooks-";
  for (const char c : desktop_name.substr(0, kMaxNameLength)) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == ':' || c == '-';
    name += plain ? c : '_';
  }
  if (desktop_name.empty()) name += "default";
  return name + ".lock";
}

// $XDG_RUNTIME_DIR belongs to the user alone. /tmp is shared, so the folder made there must
// be the user's own private folder and not a link someone else left in its place.
std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    struct stat info {};
    if (::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) return std::string(runtime) + "/";
  }
  const uid_t uid = ::getuid();
  const std::string folder = "/tmp/quillmark-" + std::to_string(uid);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw Exception(SystemError("Cannot create the folder", folder));
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) throw Exception(SystemError("Cannot read", folder));
  if (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 077) != 0) {
    throw Exception("The folder " + folder + " is not private to this user");
  }
  return folder + "/";
}

}  // namespace

std::string DesktopLockPath(std::string_view desktop_name) {
  return RuntimeFolder() + LockFileName(desktop_name);
}

std::optional<DesktopLock> DesktopLock::TryAcquire(std::string_view desktop_name) {
  std::string path = DesktopLockPath(desktop_name);
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) throw Exception(SystemError("Cannot open the lock file", path));
  if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK) return std::nullopt;
    errno = error;
    throw Exception(SystemError("Cannot lock", path));
  }
  return DesktopLock(descriptor, std::move(path));
}

DesktopLock::DesktopLock(int descriptor, std::string path)
    : descriptor_(descriptor), path_(std::move(path)) {}

DesktopLock::DesktopLock(DesktopLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

DesktopLock& DesktopLock::operator=(DesktopLock&& other) noexcept {
  if (this != &other) {
    Release();
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

DesktopLock::~DesktopLock() { Release(); }

// Closing the descriptor drops the lock; the file stays, so that the next holder locks the
// same file rather than racing to remove and recreate it.
void DesktopLock::Release() noexcept {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace platform
