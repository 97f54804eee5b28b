// Where an archive entry may land: only inside the folder it is extracted into.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace installer {

// The entry's path below the target folder, '/'-separated, without a trailing '/', or nothing
// when the name would land outside it or cannot be told apart from such a name: an empty
// name, an absolute path, a ".." step, a drive letter ("C:"), a backslash or a NUL byte.
// "." steps and doubled slashes are dropped.
std::optional<std::string> SafeEntryPath(std::string_view name);

}  // namespace installer
