#include "platform/program_path.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <array>

namespace platform {
namespace {

std::string& OverriddenProgramFile() {
  static std::string path;
  return path;
}

std::string ReadProgramLink() {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string ProgramFileName() {
  if (!OverriddenProgramFile().empty()) return OverriddenProgramFile();
  static const std::string path = ReadProgramLink();
  return path;
}

std::string ProgramFolderPath() {
  const std::string file = ProgramFileName();
  const auto slash = file.rfind('/');
  return slash == std::string::npos ? std::string("./") : file.substr(0, slash + 1);
}

std::string ModuleFileName(const void* address) {
  Dl_info info{};
  if (address == nullptr || ::dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    return ProgramFileName();
  }
  std::array<char, PATH_MAX> resolved{};
  if (::realpath(info.dli_fname, resolved.data()) == nullptr) return info.dli_fname;
  const std::string path = resolved.data();
  // The program itself: honour a test's override.
  if (path == ReadProgramLink()) return ProgramFileName();
  return path;
}

void SetProgramFileName(const std::string& path) { OverriddenProgramFile() = path; }

}  // namespace platform
