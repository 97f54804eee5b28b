// File names as the main window handles them: paths are the file system's bytes (UTF-8 on
// this desktop), shown in the windows as text; the names of pages and of the history are
// compared as the system compares them, ignoring the case of the letters a to z only.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace app {

// The path as Qt shows it, and back.
QString PathText(std::string_view path);
std::string PathOfText(const QString& text);
// The path as a Windows-1252 text for the message components.
std::string PathForDisplay(std::string_view path);

// The file name without its folder.
std::string FileNameOf(std::string_view path);
// The folder, without the last separator; empty for a bare name.
std::string FolderOf(std::string_view path);
// Whether the name has a folder part.
bool HasFolderPart(std::string_view path);
// The full path of a name: expanded against the current folder, blanks and tabs trimmed.
std::string ExpandFileName(std::string_view name);
// Equal when only the case of a to z differs.
bool SameFileName(std::string_view a, std::string_view b);

}  // namespace app
