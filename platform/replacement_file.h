// Writing a file safely: the new contents go to a new file beside the old one, which is
// flushed to the disk and then renamed over it, so a crash or a full disk never leaves a
// half-written file under the old name.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/streams.h"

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

  // Takes all count bytes, through a buffer: the new file is written a block at a time. A
  // write that fails raises EWriteError, naming the target and why ("Stream write error on
  // %s: %s"), here or at the Commit that writes the buffer's last block.
  void Write(const void* buffer, std::size_t count);
  // Writes what the buffer holds, flushes the new file to the disk (EWriteError) and renames
  // it over the target (EFCreateError "Cannot create file %s"). Until then the target stays
  // as it was.
  void Commit();

  // The folder entry that Commit replaces.
  const std::string& target() const { return target_; }

 private:
  std::string message_name_;
  std::string target_;
  std::string temporary_;
  void WriteThrough(const char* bytes, std::size_t count);

  int fd_ = -1;
  std::vector<char> buffer_;
  // The reason of a write that failed; the Commit then fails too.
  int write_error_ = 0;
  bool created_ = false;
  bool committed_ = false;
};

// A replacement file as a stream, for writers that write through a stream (a dictionary):
// written from its start to its end, nothing read. Its writes raise as ReplacementFile's.
class ReplacementFileStream : public TStream {
 public:
  explicit ReplacementFileStream(const std::string& target) : file_(target) {}

  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  // Only where the stream is: any other place answers -1.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;

  void Commit() { file_.Commit(); }

 private:
  ReplacementFile file_;
  std::int64_t position_ = 0;
};

}  // namespace platform
