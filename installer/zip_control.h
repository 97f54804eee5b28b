// The ZIP control of the setup program, over libzip: SETUP writes a command text into QUnZip,
// which extracts the archive before it returns, answers the control's prompts, and reads the
// outcome from Status.
//
// The command text is: switches, the archive's path, a file pattern, the target folder, e.g.
// "-d -o /setup/QM.ZIP *.* /home/u/qm". Switches: -d restores the archive's folders (without
// it every file goes straight into the target folder), -o overwrites existing files without
// asking. The archive's path and the target folder may hold blanks: the pattern (the first
// word with '*' or '?') separates them.
//
// An archive whose entries would land outside the target folder (absolute paths, "..",
// drive letters, backslashes, symbolic links) is refused as damaged before anything of it is
// written. Files keep their modification time and permission bits (the executable bit above
// all); each one is written beside its final name and renamed over it when complete.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace installer {

// Status codes of the control.
enum ZipStatus : int {
  kZipNoError = 0,
  kZipFileNotFound = 102,
  kZipPathNotFound = 103,
  kZipAccessDenied = 105,
  kZipInvalidHandle = 106,
  kZipInsufficientMemory = 108,
  kZipRemovableDiskRequired = -28,
  kZipCannotContinue = -27,
  kZipFunctionNotSupported = -26,
  kZipBadCrc = -25,
  kZipIncorrectPassword = -24,
  kZipInvalidFileMode = -23,
  kZipInvalidDate = -22,
  kZipTooManyFiles = -21,
  kZipSwitchConflict = -20,
  kZipNothingToDo = -19,
  kZipOverflow = -18,
  kZipInvalidStartingOffset = -12,
  kZipReadError = -11,
  kZipWriteError = -10,
  kZipInvalidSwitch = -9,
  kZipUnableToComplete = -8,
  kZipNoMatchingFiles = -7,
  kZipUserAborted = -4,
  kZipUnknownCompression = -3,
  kZipBadDirectory = -2,
  kZipNotAZipFile = -1,
};

// The text of a status code; codes of no text give "Error code: " and the number.
std::string ZipStatusText(int code);

// Overwrite modes.
constexpr int kOverwriteAsk = 0;
constexpr int kOverwriteAlways = 1;
constexpr int kOverwriteNever = 2;

// The prompt's message type for a file to extract that exists already, and the answers.
constexpr int kPromptFileExists = 2;
constexpr int kReplyYes = 6;     // overwrite
constexpr int kReplyNo = 7;      // keep the existing file
constexpr int kReplyCancel = 2;  // stop: the extraction ends with kZipUserAborted

class TMhZip {
 public:
  // Every argument by reference, as the control hands them; file_name is the full path of
  // the existing file.
  using TPromptEvent =
      std::function<void(int& operation, int& msg_type, int& disk_num, std::string& zip_file,
                         std::string& file_name, int& reply)>;

  int Overwrite() const { return overwrite_; }
  void SetOverwrite(int mode) { overwrite_ = mode; }
  // Runs the command; the extraction is complete when this returns.
  void SetQUnZip(std::string_view command);
  int Status() const { return status_; }
  void SetOnPrompt(TPromptEvent handler) { on_prompt_ = std::move(handler); }

  // Design settings that the setup program states. Folders are always created as needed,
  // permission bits always kept, and an archive is always one volume.
  bool CreateDirs() const { return create_dirs_; }
  void SetCreateDirs(bool on) { create_dirs_ = on; }
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool on) { read_only_ = on; }
  int MultiVolumeType() const { return multi_volume_type_; }
  void SetMultiVolumeType(int type) { multi_volume_type_ = type; }

 private:
  int overwrite_ = kOverwriteAlways;
  int status_ = kZipNoError;
  bool create_dirs_ = true;
  bool read_only_ = true;
  int multi_volume_type_ = 1;
  TPromptEvent on_prompt_;
};

}  // namespace installer
