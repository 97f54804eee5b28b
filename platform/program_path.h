// The running program's own file, and the folder it lies in.
#pragma once

#include <string>

namespace platform {

// Full path of the running program (or of the plug-in whose code calls ModuleFileName).
std::string ProgramFileName();
// The folder of ProgramFileName, ending with '/'.
std::string ProgramFolderPath();
// Full path of the shared object or program that holds address.
std::string ModuleFileName(const void* address);
// Tests put the program elsewhere.
void SetProgramFileName(const std::string& path);

}  // namespace platform
