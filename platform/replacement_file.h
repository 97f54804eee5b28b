// Writing a file safely: the new contents go to a new file beside the old one, which is
// flushed to the disk and then renamed over it, so a crash or a full disk never leaves a
// half-written file under the old name.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace platform {

// Removes the temporary files that writers of target left beside it when they were killed
// before they finished: only names this class makes for target, only regular files of this
// user, and only those of processes that no longer run. Failures are ignored.
void RemoveStaleTemporaries(const std::string& target);

class ReplacementFile {
 public:
  // Creates the new file in target's folder, after removing what killed writers left there
  // (RemoveStaleTemporaries). It gets the permissions of an existing target,
  // else new_mode less the umask. A symbolic link as target keeps pointing at the file: the
  // file it names is replaced. Raises EFCreateError "Cannot create file %s" (target), also
  // for an existing target that may not be written.
  explicit ReplacementFile(const std::string& target, mode_t new_mode = 0666);
  // Removes the new file unless Commit went through.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Writes all count bytes; raises EWriteError when that fails, naming the target and why
  // ("Stream write error on %s: %s").
  void Write(const void* buffer, std::size_t count);
  // Flushes the new file to the disk (EWriteError) and renames it over the target
  // (EFCreateError "Cannot create file %s").
  void Commit();

  // The folder entry that Commit replaces.
  const std::string& target() const { return target_; }

 private:
  std::string message_name_;
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  bool created_ = false;
  bool committed_ = false;
};

}  // namespace platform
