// File names as the main window handles them: paths are the file system's bytes (UTF-8 on
// this desktop), shown in the windows as text. Two names of pages or of the history are the
// same when they name the same file: the file system tells, and its names are case-sensitive.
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
// Whether the two names (blanks and tabs around them trimmed, relative ones taken from the
// current folder) name the same file: the same device and inode when both exist, else the
// same canonical path (links followed as far as they exist).
bool SameFileName(std::string_view a, std::string_view b);
// A name beside the file that nothing names yet: path + "." + what + "-" + the local time as
// yyyymmdd-hhmmss, with "-2", "-3" and so on added when that is taken.
std::string FreshSiblingName(std::string_view path, std::string_view what);

}  // namespace app
