#include "installer/zip_control.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "installer/archive_entry_name.h"
#include "installer/extracted_file.h"

namespace installer {
namespace {

struct StatusTextEntry {
  int code;
  const char* text;
};

// The texts as the control has always shown them, spelling included.
constexpr StatusTextEntry kStatusTexts[] = {
    {kZipNoError, "No error"},
    {kZipFileNotFound, "Zip file not found"},
    {kZipPathNotFound, "Zip Path not found"},
    {kZipAccessDenied, "Access denied"},
    {kZipInvalidHandle, "Invalid Zip file handle"},
    {kZipInsufficientMemory, "Insufficient Memory"},
    {kZipRemovableDiskRequired, "Removable disk required"},
    {kZipCannotContinue, "Cannot continue"},
    {kZipFunctionNotSupported, "Function not supported"},
    {kZipBadCrc, "Bad CRC"},
    {kZipIncorrectPassword, "Incorrect password"},
    {kZipInvalidFileMode, "Invalide file mode"},
    {kZipInvalidDate, "Invalide date"},
    {kZipTooManyFiles, "Too many files"},
    {kZipSwitchConflict, "Switch conflict"},
    {kZipNothingToDo, "Nothing to do"},
    {kZipOverflow, "Integer overflow or string too long"},
    {kZipInvalidStartingOffset, "Invalid starting offset"},
    {kZipReadError, "Read error"},
    {kZipWriteError, "Write error (disk full?)"},
    {kZipInvalidSwitch, "Invalid switch option"},
    {kZipUnableToComplete, "Unable to complete request"},
    {kZipNoMatchingFiles, "No matching files"},
    {kZipUserAborted, "User aborted"},
    {kZipUnknownCompression, "Unknown compression method"},
    {kZipBadDirectory, "Error in archive directory"},
    {kZipNotAZipFile, "Not a Zip file"},
};

// An extraction ends at its first failure, with the status that says why.
struct ExtractionFailure {
  int status;
};

struct UnzipCommand {
  bool restore_folders = false;
  bool overwrite_without_asking = false;
  std::string archive;
  std::string pattern;
  std::string folder;
};

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

UnzipCommand ParseCommand(std::string_view text) {
  UnzipCommand command;
  text = Trimmed(text);
  while (!text.empty() && text.front() == '-') {
    const auto end = text.find_first_of(" \t");
    const std::string_view word = text.substr(0, end);
    if (word == "-d") {
      command.restore_folders = true;
    } else if (word == "-o") {
      command.overwrite_without_asking = true;
    } else {
      throw ExtractionFailure{kZipInvalidSwitch};
    }
    text = end == std::string_view::npos ? std::string_view{} : Trimmed(text.substr(end));
  }
  // The pattern is the first word with a wildcard after the archive's name.
  std::size_t start = text.find_first_of(" \t");
  while (start != std::string_view::npos) {
    const std::size_t word_start = text.find_first_not_of(" \t", start);
    if (word_start == std::string_view::npos) break;
    std::size_t word_end = text.find_first_of(" \t", word_start);
    if (word_end == std::string_view::npos) word_end = text.size();
    const std::string_view word = text.substr(word_start, word_end - word_start);
    if (word.find_first_of("*?") != std::string_view::npos) {
      command.archive = std::string(Trimmed(text.substr(0, start)));
      command.pattern = std::string(word);
      command.folder = std::string(Trimmed(text.substr(word_end)));
      break;
    }
    start = word_end;
  }
  if (command.archive.empty() || command.folder.empty()) throw ExtractionFailure{kZipNothingToDo};
  return command;
}

int StatusOfOpenError(int error) {
  switch (error) {
    case ZIP_ER_NOENT:
      return kZipFileNotFound;
    case ZIP_ER_NOZIP:
      return kZipNotAZipFile;
    case ZIP_ER_INCONS:
      return kZipBadDirectory;
    case ZIP_ER_MEMORY:
      return kZipInsufficientMemory;
    case ZIP_ER_OPEN:
      return kZipAccessDenied;
    default:
      return kZipReadError;
  }
}

int StatusOfReadError(int error) {
  switch (error) {
    case ZIP_ER_CRC:
      return kZipBadCrc;
    case ZIP_ER_MEMORY:
      return kZipInsufficientMemory;
    case ZIP_ER_COMPNOTSUPP:
      return kZipUnknownCompression;
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return kZipIncorrectPassword;
    default:
      return kZipReadError;
  }
}

int StatusOfWriteError(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return kZipAccessDenied;
    case ENOENT:
    case ENOTDIR:
      return kZipPathNotFound;
    case ENOMEM:
      return kZipInsufficientMemory;
    default:
      return kZipWriteError;
  }
}

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

// One entry to extract, checked before anything is written.
struct Entry {
  zip_uint64_t index = 0;
  std::string path;  // below the target folder
  bool folder = false;
  mode_t mode = 0644;
  std::time_t modified = 0;
};

// The modification time of the entry's extended-timestamp field (UTC, as unzip reads it),
// else the archive directory's local time.
std::time_t EntryTime(zip_t* archive, zip_uint64_t index, std::time_t directory_time) {
  constexpr zip_uint16_t kExtendedTimestamp = 0x5455;
  for (const zip_flags_t where : {ZIP_FL_CENTRAL, ZIP_FL_LOCAL}) {
    zip_uint16_t length = 0;
    const zip_uint8_t* field =
        zip_file_extra_field_get_by_id(archive, index, kExtendedTimestamp, 0, &length, where);
    if (field != nullptr && length >= 5 && (field[0] & 1) != 0) {
      const std::uint32_t seconds =
          static_cast<std::uint32_t>(field[1]) | static_cast<std::uint32_t>(field[2]) << 8 |
          static_cast<std::uint32_t>(field[3]) << 16 | static_cast<std::uint32_t>(field[4]) << 24;
      return static_cast<std::time_t>(static_cast<std::int32_t>(seconds));
    }
  }
  return directory_time;
}

bool MatchesPattern(const std::string& pattern, const std::string& path) {
  // "*.*" is every file, also one without an extension.
  if (pattern == "*.*" || pattern == "*") return true;
  const auto slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

std::vector<Entry> CheckedEntries(zip_t* archive, const UnzipCommand& command) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) throw ExtractionFailure{kZipBadDirectory};
  std::vector<Entry> entries;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &stat) != 0 ||
        (stat.valid & ZIP_STAT_NAME) == 0) {
      throw ExtractionFailure{kZipBadDirectory};
    }
    const std::string_view name = stat.name;
    const std::optional<std::string> path = SafeEntryPath(name);
    if (!path) throw ExtractionFailure{kZipBadDirectory};

    zip_uint8_t system = ZIP_OPSYS_DOS;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
      throw ExtractionFailure{kZipBadDirectory};
    }
    Entry entry;
    entry.index = index;
    entry.path = *path;
    entry.folder = name.back() == '/';
    if (system == ZIP_OPSYS_UNIX) {
      const mode_t unix_mode = static_cast<mode_t>(attributes >> 16);
      // A link could point anywhere; what it would let later entries write is not ours.
      if (S_ISLNK(unix_mode)) throw ExtractionFailure{kZipBadDirectory};
      if (S_ISDIR(unix_mode)) entry.folder = true;
      if ((unix_mode & 0777) != 0) entry.mode = unix_mode & 0777;
    } else if ((attributes & 1) != 0) {
      entry.mode = 0444;  // the read-only attribute
    }
    if (entry.folder) {
      if (!command.restore_folders) continue;
    } else {
      if (!MatchesPattern(command.pattern, entry.path)) continue;
      if (stat.encryption_method != ZIP_EM_NONE) throw ExtractionFailure{kZipIncorrectPassword};
      if (zip_compression_method_supported(static_cast<zip_int32_t>(stat.comp_method), 0) == 0) {
        throw ExtractionFailure{kZipUnknownCompression};
      }
      if (!command.restore_folders) {
        const auto slash = entry.path.rfind('/');
        if (slash != std::string::npos) entry.path.erase(0, slash + 1);
      }
    }
    entry.modified = EntryTime(archive, index, (stat.valid & ZIP_STAT_MTIME) ? stat.mtime : 0);
    entries.push_back(std::move(entry));
  }
  return entries;
}

class Extraction {
 public:
  Extraction(zip_t* archive, const UnzipCommand& command, int overwrite,
             const TMhZip::TPromptEvent& on_prompt)
      : archive_(archive), command_(command), overwrite_(overwrite), on_prompt_(on_prompt) {}

  void Run(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
      const std::string target = command_.folder + "/" + entry.path;
      if (entry.folder) {
        MakeFolders(entry.path, true);
        continue;
      }
      MakeFolders(entry.path, false);
      struct stat existing {};
      if (::lstat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) throw ExtractionFailure{kZipUnableToComplete};
        if (!MayOverwrite(target)) continue;
      }
      Extract(entry, target);
    }
  }

 private:
  // Creates the folders of a path below the target folder (the path itself too when it is
  // a folder).
  void MakeFolders(const std::string& path, bool including_last) {
    std::size_t slash = path.find('/');
    while (true) {
      const bool last = slash == std::string::npos;
      if (last && !including_last) return;
      const std::string folder = last ? path : path.substr(0, slash);
      if (made_.insert(folder).second) {
        const std::string full = command_.folder + "/" + folder;
        if (::mkdir(full.c_str(), 0777) != 0) {
          const int error = errno;
          struct stat info {};
          if (error != EEXIST || ::stat(full.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            throw ExtractionFailure{error == EEXIST ? kZipUnableToComplete
                                                    : StatusOfWriteError(error)};
          }
        }
      }
      if (last) return;
      slash = path.find('/', slash + 1);
    }
  }

  bool MayOverwrite(const std::string& target) {
    if (command_.overwrite_without_asking || overwrite_ == kOverwriteAlways) return true;
    if (overwrite_ == kOverwriteNever) return false;
    int operation = 0;
    int msg_type = kPromptFileExists;
    int disk_num = 0;
    std::string zip_file = command_.archive;
    std::string file_name = target;
    int reply = kReplyNo;
    if (on_prompt_) on_prompt_(operation, msg_type, disk_num, zip_file, file_name, reply);
    if (reply == kReplyCancel) throw ExtractionFailure{kZipUserAborted};
    return reply == kReplyYes;
  }

  void Extract(const Entry& entry, const std::string& target) {
    const EntryFile input(zip_fopen_index(archive_, entry.index, 0));
    if (!input)
      throw ExtractionFailure{StatusOfReadError(zip_error_code_zip(zip_get_error(archive_)))};
    try {
      ExtractedFile output(target, entry.mode);
      while (true) {
        const zip_int64_t n = zip_fread(input.get(), buffer_.data(), buffer_.size());
        if (n < 0) {
          throw ExtractionFailure{
              StatusOfReadError(zip_error_code_zip(zip_file_get_error(input.get())))};
        }
        if (n == 0) break;
        output.Write(buffer_.data(), static_cast<std::size_t>(n));
      }
      output.Commit(entry.modified);
    } catch (const FileWriteFailure& failure) {
      throw ExtractionFailure{StatusOfWriteError(failure.error)};
    }
  }

  zip_t* archive_;
  const UnzipCommand& command_;
  int overwrite_;
  const TMhZip::TPromptEvent& on_prompt_;
  std::set<std::string> made_;
  std::vector<char> buffer_ = std::vector<char>(1 << 16);
};

int Unzip(std::string_view text, int overwrite, const TMhZip::TPromptEvent& on_prompt) {
  const UnzipCommand command = ParseCommand(text);
  struct stat folder {};
  if (::stat(command.folder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    return kZipPathNotFound;
  }
  struct stat file {};
  if (::stat(command.archive.c_str(), &file) != 0) return kZipFileNotFound;
  if (!S_ISREG(file.st_mode)) return kZipNotAZipFile;
  int error = 0;
  const Archive archive(zip_open(command.archive.c_str(), ZIP_RDONLY, &error));
  if (!archive) return StatusOfOpenError(error);
  const std::vector<Entry> entries = CheckedEntries(archive.get(), command);
  bool any_file = false;
  for (const Entry& entry : entries) any_file = any_file || !entry.folder;
  if (!any_file) return kZipNoMatchingFiles;
  Extraction(archive.get(), command, overwrite, on_prompt).Run(entries);
  return kZipNoError;
}

}  // namespace

std::string ZipStatusText(int code) {
  for (const StatusTextEntry& entry : kStatusTexts) {
    if (entry.code == code) return entry.text;
  }
  return "Error code: " + std::to_string(code);
}

void TMhZip::SetQUnZip(std::string_view command) {
  try {
    status_ = Unzip(command, overwrite_, on_prompt_);
  } catch (const ExtractionFailure& failure) {
    status_ = failure.status;
  } catch (const std::bad_alloc&) {
    status_ = kZipInsufficientMemory;
  }
}

}  // namespace installer
