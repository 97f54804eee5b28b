// One file taken out of an archive: its bytes go to a new file beside the final name, which
// gets the entry's permissions and time and only then replaces that name, so a full disk or
// a failed read never leaves a half-written file under the final name.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>

namespace installer {

class ExtractedFile {
 public:
  // Raises FileWriteFailure when the new file cannot be created.
  ExtractedFile(std::string final_path, mode_t mode);
  // Removes the new file unless Commit went through.
  ~ExtractedFile();
  ExtractedFile(const ExtractedFile&) = delete;
  ExtractedFile& operator=(const ExtractedFile&) = delete;

  // Raise FileWriteFailure with the failing call's errno.
  void Write(const char* bytes, std::size_t count);
  // Sets the modification time, closes the new file and renames it over the final name.
  void Commit(std::time_t modified);

 private:
  std::string final_path_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

// A failed write of an extracted file, with the errno that says why.
struct FileWriteFailure {
  int error;
};

}  // namespace installer
