#include "app/main_form/file_names.h"

#include <sys/stat.h>

#include <QFile>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/adapters/qt_text.h"
#include "engine/utilities.h"

namespace app {
namespace {

std::filesystem::path CanonicalPath(const std::string& name) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::weakly_canonical(ExpandFileName(name), error);
  if (error) return std::filesystem::path(ExpandFileName(name)).lexically_normal();
  return path;
}

}  // namespace

QString PathText(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathOfText(const QString& text) { return QFile::encodeName(text).toStdString(); }

std::string PathForDisplay(std::string_view path) { return AnsiFromQString(PathText(path)); }

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

bool HasFolderPart(std::string_view path) { return path.find('/') != std::string_view::npos; }

std::string ExpandFileName(std::string_view name) {
  const std::string trimmed = engine::TrimBlanks(name);
  if (trimmed.empty()) return trimmed;
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(trimmed, error);
  if (error) return trimmed;
  return engine::TrimBlanks(full.lexically_normal().string());
}

bool SameFileName(std::string_view a, std::string_view b) {
  const std::string first = engine::TrimBlanks(a);
  const std::string second = engine::TrimBlanks(b);
  if (first == second) return true;
  if (first.empty() || second.empty()) return false;
  struct stat first_info {};
  struct stat second_info {};
  if (::stat(first.c_str(), &first_info) == 0 && ::stat(second.c_str(), &second_info) == 0) {
    return first_info.st_dev == second_info.st_dev && first_info.st_ino == second_info.st_ino;
  }
  return CanonicalPath(first) == CanonicalPath(second);
}

std::string FreshSiblingName(std::string_view path, std::string_view what) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = std::string(path) + "." + std::string(what) + "-" + stamp;
  std::string name = base;
  for (int number = 2;; ++number) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) return name;
    name = base + "-" + std::to_string(number);
  }
}

}  // namespace app
