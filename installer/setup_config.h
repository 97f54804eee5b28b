// SETUP.CFG, the packager's description of an installation: NAME=VALUE lines without
// sections in the setup folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace installer {

// The file's lines; LF, CR LF and CR all end a line (a file written on either system reads
// the same). Raises EFOpenError "Cannot open file %s" when it cannot be read.
std::vector<std::string> LoadConfigLines(const std::string& path);

// The value of the first line whose name (the text before its first '=', not trimmed)
// equals key without regard to case: the rest of the line, cut at 255 characters and
// trimmed of blanks and tabs. A missing key gives the empty text.
std::string ConfigValue(const std::vector<std::string>& lines, std::string_view key);

struct SetupConfig {
  std::string ProgManGroup;           // PROGMANGROUP
  std::string TitleText;              // TITLE
  std::string ZipFileName;            // ZIPFILE
  std::string NeverZipFileName;       // OVERWRITE_NEVER_ZIPFILE
  std::string PromptZipFileName;      // OVERWRITE_PROMPT_ZIPFILE
  std::string ReadmeFile;             // READMEFILE
  std::string Directory;              // DIRECTORY
  std::vector<std::string> IconList;  // ICONFILE1, ICONFILE2, ... up to the first empty one
  std::vector<std::string> CopyList;  // COPYFILE1, COPYFILE2, ... up to the first empty one
};

// The keys in the order of the file's description.
SetupConfig ReadSetupConfig(const std::vector<std::string>& lines);

// A name that stays inside the folder it is taken from: relative, without ".." steps and
// without backslashes (a folder separator to the system the files were packed on).
bool StaysInsideFolder(std::string_view name);

}  // namespace installer
