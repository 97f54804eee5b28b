// The folders of an installation: the target folder made whole, and where a backup goes.
#pragma once

#include <string>

namespace installer {

// The path made absolute against the current folder, without "." and ".." steps.
std::string FullPath(const std::string& path);

// Creates the folder and every missing folder above it, then makes it the current folder.
// Nothing for an empty path. Raises platform::Exception "Unable to create directory " +
// the full path when it cannot be entered.
void CreateDirectoryPath(const std::string& path);

// Where the backup copy of existing_file goes in backup_folder: its path below target_folder
// kept (so that two files of one name in two folders never meet), and when that name is
// taken already (an earlier backup, or the file itself when the backup folder is the target
// folder), ".1", ".2", ... appended, so that no backup is ever written over another file.
std::string BackupPath(const std::string& backup_folder, const std::string& target_folder,
                       const std::string& existing_file);

}  // namespace installer
