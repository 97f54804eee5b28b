// Copying a file in 8192-byte blocks, and the attribute test.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Copies source to destination; a destination that is a folder receives the source's file
// name. Raises EFOpenError "Cannot open file %s" (the source), EFCreateError "Cannot create
// file %s" (the destination), EReadError or EWriteError when the copy is cut short; a failed
// copy leaves no destination behind, and a copy onto the source itself is refused.
void CopyFileChunked(const std::string& source, const std::string& destination);
// True when the file's attributes include every bit (FILE_ATTRIBUTE_*); false when they
// cannot be read.
bool FileHasAttributes(const std::string& path, std::uint32_t bits);

}  // namespace engine
