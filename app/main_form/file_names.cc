#include "app/main_form/file_names.h"

#include <QFile>
#include <filesystem>
#include <system_error>

#include "app/adapters/qt_text.h"
#include "engine/utilities.h"

namespace app {
namespace {

char LowerAsciiLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAsciiLetter(a[i]) != LowerAsciiLetter(b[i])) return false;
  }
  return true;
}

}  // namespace app
