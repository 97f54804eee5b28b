// Copying a file in 8192-byte blocks through one buffer (the dictionary backup and the
// installer's copies), and the attribute test.
//
// On Linux the copy differs from a 16-bit file system in three ways. Paths may be as long as
// the system allows (PATH_MAX), not 79 characters. There is no share mode that keeps other
// programs from writing the source while it is read (Linux locks are advisory only), so the
// source is simply opened for reading. And the destination is written safely: the copy goes
// to a new file beside it, reaches the disk, and only then replaces the destination, so a
// failed copy leaves no partial file and an existing destination intact.
#include "engine/file_copy.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "platform/exceptions.h"
#include "platform/replacement_file.h"
#include "platform/win_types.h"

namespace engine {
namespace {

constexpr std::size_t kCopyBlockSize = 8192;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The destination as a full path, without "." and ".." steps; a folder receives the source's
// file name.
std::string DestinationPath(const std::string& source, const std::string& destination) {
  std::error_code error;
  std::filesystem::path d = std::filesystem::absolute(destination, error).lexically_normal();
  if (error) throw platform::EFCreateError("Cannot create file " + destination);
  if (std::filesystem::is_directory(d, error)) {
    d /= std::filesystem::path(source).filename();
  }
  std::string path = d.string();
  if (path.size() >= PATH_MAX) throw platform::EFCreateError("Cannot create file " + path);
  return path;
}

std::size_t ReadBlock(int fd, char* buffer, std::size_t size) {
  while (true) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) throw platform::EReadError();
  }
}

}  // namespace

void CopyFileChunked(const std::string& source, const std::string& destination) {
  const std::string d = DestinationPath(source, destination);

  const FileDescriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat source_info {};
  if (input.get() < 0 || ::fstat(input.get(), &source_info) != 0 || !S_ISREG(source_info.st_mode)) {
    throw platform::EFOpenError("Cannot open file " + source);
  }
  // Copying a file onto itself (the same name, another name through a link, or a hard link)
  // would replace it by itself at best; it is refused so that nothing is touched.
  struct stat destination_info {};
  if (::stat(d.c_str(), &destination_info) == 0 && destination_info.st_dev == source_info.st_dev &&
      destination_info.st_ino == source_info.st_ino) {
    throw platform::Exception("Cannot copy file " + source + " onto itself");
  }

  // A new file gets the source's permissions less the umask, so a copied program stays
  // executable.
  platform::ReplacementFile output(d, source_info.st_mode & 0777);
  std::array<char, kCopyBlockSize> buffer;
  std::int64_t copied = 0;
  while (true) {
    const std::size_t n = ReadBlock(input.get(), buffer.data(), buffer.size());
    if (n == 0) break;
    output.Write(buffer.data(), n);
    copied += static_cast<std::int64_t>(n);
  }
  // A source that shrank while it was read gave a short copy.
  if (copied < source_info.st_size) throw platform::EReadError();
  output.Commit();
}

bool FileHasAttributes(const std::string& path, std::uint32_t bits) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  std::uint32_t attributes = 0;
  if (S_ISDIR(info.st_mode)) attributes |= platform::FILE_ATTRIBUTE_DIRECTORY;
  // Read-only: the owner may not write it.
  if ((info.st_mode & S_IWUSR) == 0) attributes |= platform::FILE_ATTRIBUTE_READONLY;
  return (attributes & bits) == bits;
}

}  // namespace engine
