/*
 * Runs TMhZip on small archives and compares its status, the files on disk with their modes and
 * times, and the recorded prompts with what is expected. One command text carries the switches,
 * the archive, the file pattern and the target folder; setting it performs the extraction, and
 * Status then tells the result. The overwrite mode and the prompt handler therefore have to be set
 * before the command. The fixture keeps a target folder and a neighbour named outside, where an
 * escaping entry would show up.
 */
#include "installer/zip_control.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "tests/installer/file_size_limit.h"
#include "tests/installer/test_archive.h"
#include "tests/temporary_folder.h"

namespace installer {
namespace {

using test_support::ArchiveEntry;
using test_support::WriteArchive;
using testing_support::TemporaryFolder;

// Every file and folder below a folder, as relative paths, sorted.
std::vector<std::string> FilesBelow(const std::string& folder) {
  return TemporaryFolder::PathsBelow(folder, true);
}

// The mask removes the file type and keeps the permission bits: 0100755 gives 0755. When stat
// fails the test fails too, and the zeroed struct gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

std::time_t TimeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mtime;
}

// One question as the handler received it, copied so that it can be checked after the extraction
// is over.
struct Prompt {
  int msg_type;
  std::string zip_file;
  std::string file_name;
};

class ZipControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::create_directory(target_));
    ASSERT_TRUE(std::filesystem::create_directory(outside_));
  }

  // Extracts the archive into the target folder with the switches and mode; the prompts
  // are recorded and answered in turn.
  int Unzip(const std::string& switches, int overwrite, std::vector<int> replies = {}) {
    TMhZip zip;
    zip.SetOverwrite(overwrite);
    // The counter lives in the lambda, so each Unzip starts with its first reply. When the replies
    // run out the answer is No: an unexpected question keeps the old file and still shows in
    // prompts_.
    zip.SetOnPrompt(
        [this, replies, next = std::size_t{0}](int&, int& msg_type, int&, std::string& zip_file,
                                               std::string& file_name, int& reply) mutable {
          prompts_.push_back({msg_type, zip_file, file_name});
          reply = next < replies.size() ? replies[next++] : kReplyNo;
        });
    // With "-d -o" the text reads: -d -o .../PRODUCT.ZIP *.* .../target. The extraction happens in
    // this call.
    zip.SetQUnZip(switches + " " + archive_ + " *.* " + target_);
    return zip.Status();
  }

  TemporaryFolder folder_;
  std::string archive_ = folder_.File("PRODUCT.ZIP");
  std::string target_ = folder_.File("target");
  std::string outside_ = folder_.File("outside");
  std::vector<Prompt> prompts_;
};

TEST(ZipStatusTextTest, GivesTheControlsTextsAndTheCodeOfAnyOther) {
  // The texts are compared to the letter, the spelling "Invalide" included. -5 and 104 are codes
  // without a text of their own, for which the number is shown.
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0, "No error"},
      {102, "Zip file not found"},
      {105, "Access denied"},
      {-2, "Error in archive directory"},
      {-10, "Write error (disk full?)"},
      {-22, "Invalide date"},
      {-23, "Invalide file mode"},
      {-28, "Removable disk required"},
      {-5, "Error code: -5"},
      {104, "Error code: 104"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZipStatusText(c.code), c.text) << c.code;
}

TEST_F(ZipControlTest, RestoresFoldersContentsTimesAndTheExecutableBit) {
  // lib/deep has no entry of its own, so its folders must be made on the way to the file. The
  // program's text is split after \x7f because the E that follows is a hex digit and would be read
  // as part of the escape.
  ASSERT_TRUE(
      WriteArchive(archive_, {
                                 {"QUILLMRK",
                                  "\x7f"
                                  "ELF program",
                                  S_IFREG | 0755, 1'200'000'000},
                                 {"docs/", "", S_IFDIR | 0755},
                                 {"docs/README.TXT", "read me\r\n", S_IFREG | 0644, 1'100'000'000},
                                 {"lib/deep/QM32DLL.so", std::string(100'000, 'x'), S_IFREG | 0755},
                                 {"EMPTY", "", S_IFREG | 0600, 1'000'000'000, false},
                             }));
  ASSERT_EQ(Unzip("-d -o", kOverwriteAlways), kZipNoError);
  EXPECT_EQ(FilesBelow(target_),
            (std::vector<std::string>{"EMPTY", "QUILLMRK", "docs", "docs/README.TXT", "lib",
                                      "lib/deep", "lib/deep/QM32DLL.so"}));
  EXPECT_EQ(TemporaryFolder::ReadFile(target_ + "/docs/README.TXT"), "read me\r\n");
  EXPECT_EQ(TemporaryFolder::ReadFile(target_ + "/lib/deep/QM32DLL.so"), std::string(100'000, 'x'));
  EXPECT_EQ(TemporaryFolder::ReadFile(target_ + "/EMPTY"), "");
  EXPECT_EQ(ModeOf(target_ + "/QUILLMRK"), 0755u);
  EXPECT_EQ(ModeOf(target_ + "/docs/README.TXT"), 0644u);
  EXPECT_EQ(ModeOf(target_ + "/EMPTY"), 0600u);
  EXPECT_EQ(TimeOf(target_ + "/QUILLMRK"), 1'200'000'000);
  EXPECT_EQ(TimeOf(target_ + "/docs/README.TXT"), 1'100'000'000);
  EXPECT_TRUE(prompts_.empty());
}

TEST_F(ZipControlTest, WithoutFolderSwitchEveryFileGoesIntoTheTargetFolder) {
  ASSERT_TRUE(
      WriteArchive(archive_, {{"a/ONE", "1"}, {"b/c/TWO", "2"}, {"b/", "", S_IFDIR | 0755}}));
  ASSERT_EQ(Unzip("-o", kOverwriteAlways), kZipNoError);
  // a/ONE becomes ONE and b/c/TWO becomes TWO; the folder entry b/ leaves nothing behind.
  EXPECT_EQ(FilesBelow(target_), (std::vector<std::string>{"ONE", "TWO"}));
}

TEST_F(ZipControlTest, ThePatternChoosesTheFiles) {
  ASSERT_TRUE(WriteArchive(archive_, {{"A.TXT", "a"}, {"B.DAT", "b"}, {"sub/C.TXT", "c"}}));
  TMhZip zip;
  zip.SetQUnZip("-d " + archive_ + " *.TXT " + target_);
  EXPECT_EQ(zip.Status(), kZipNoError);
  // The pattern is held against the file's name and not its whole path, so sub/C.TXT matches *.TXT
  // as well.
  EXPECT_EQ(FilesBelow(target_), (std::vector<std::string>{"A.TXT", "sub", "sub/C.TXT"}));
  // The same control takes a second command, and its status replaces the first one.
  zip.SetQUnZip("-d " + archive_ + " *.EXE " + target_);
  EXPECT_EQ(zip.Status(), kZipNoMatchingFiles);
}

TEST_F(ZipControlTest, FoldersWithBlanksInTheCommandText) {
  const std::string spaced_archive = folder_.File("my setup/PRODUCT.ZIP");
  const std::string spaced_target = folder_.File("Program Files/Quill mark");
  std::filesystem::create_directories(folder_.File("my setup"));
  std::filesystem::create_directories(spaced_target);
  ASSERT_TRUE(WriteArchive(spaced_archive, {{"F", "f"}}));
  TMhZip zip;
  // Both paths contain a blank and stand without quotes. Cutting the text at every blank would end
  // the archive's name after "my".
  zip.SetQUnZip("-d -o " + spaced_archive + " *.* " + spaced_target);
  EXPECT_EQ(zip.Status(), kZipNoError);
  EXPECT_EQ(TemporaryFolder::ReadFile(spaced_target + "/F"), "f");
}

// The three overwrite modes and the prompt's answers, over one existing file and one new one.
TEST_F(ZipControlTest, OverwriteModesAndPromptAnswers) {
  const struct {
    const char* name;
    std::string switches;
    int overwrite;
    std::vector<int> replies;
    int status;
    std::size_t prompts;
    const char* existing_after;
    bool new_file_written;
  } cases[] = {
      {"-o overwrites", "-d -o", kOverwriteAlways, {}, kZipNoError, 0, "new", true},
      {"always overwrites", "-d", kOverwriteAlways, {}, kZipNoError, 0, "new", true},
      {"never keeps", "-d", kOverwriteNever, {}, kZipNoError, 0, "old", true},
      {"ask, yes", "-d", kOverwriteAsk, {kReplyYes}, kZipNoError, 1, "new", true},
      {"ask, no", "-d", kOverwriteAsk, {kReplyNo}, kZipNoError, 1, "old", true},
      {"ask, cancel", "-d", kOverwriteAsk, {kReplyCancel}, kZipUserAborted, 1, "old", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The target is built anew for each case, since the case before may have replaced EXISTS or
    // written NEW.
    std::filesystem::remove_all(target_);
    std::filesystem::create_directories(target_ + "/sub");
    std::ofstream(target_ + "/sub/EXISTS") << "old";
    prompts_.clear();
    ASSERT_TRUE(WriteArchive(archive_, {{"sub/EXISTS", "new"}, {"sub/NEW", "n"}}));
    EXPECT_EQ(Unzip(c.switches, c.overwrite, c.replies), c.status);
    EXPECT_EQ(TemporaryFolder::ReadFile(target_ + "/sub/EXISTS"), c.existing_after);
    // No and Cancel differ here: No passes over EXISTS and goes on to NEW, while Cancel ends the
    // extraction before it.
    EXPECT_EQ(std::filesystem::exists(target_ + "/sub/NEW"), c.new_file_written);
    ASSERT_EQ(prompts_.size(), c.prompts);
    // Runs zero times for the cases without a question; the size check above has already settled
    // how many there are.
    for (const Prompt& prompt : prompts_) {
      EXPECT_EQ(prompt.msg_type, kPromptFileExists);
      EXPECT_EQ(prompt.file_name, target_ + "/sub/EXISTS");
      EXPECT_EQ(prompt.zip_file, archive_);
    }
  }
}

// Entries that would land outside the target folder make the archive damaged: nothing of it
// is written, neither inside nor outside.
TEST_F(ZipControlTest, RefusesEntriesThatWouldLandOutsideTheTargetFolder) {
  // The target and outside folders lie side by side, so from the target this names outside/EVIL.
  // That folder exists, so a write that got through would succeed and be found.
  const std::string escape = "../outside/EVIL";
  // A backslash is an ordinary character in a Linux file name and "C:" is no drive there, yet such
  // names are refused as well. The link entry holds the outside folder as its bytes, which is how
  // an archive stores a link's destination.
  const struct {
    const char* name;
    ArchiveEntry entry;
  } cases[] = {
      {"parent step", {escape, "x"}},
      {"parent step inside", {"sub/../../outside/EVIL", "x"}},
      {"absolute", {outside_ + "/EVIL", "x"}},
      {"drive letter", {"C:EVIL", "x"}},
      {"backslash", {"..\\outside\\EVIL", "x"}},
      {"backslash inside", {"sub\\EVIL", "x"}},
      {"symbolic link", {"LINK", outside_, S_IFLNK | 0777}},
      {"parent folder entry", {"../outside/", "", S_IFDIR | 0755}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Good entries stand before and after the bad one. The empty target then shows that the names
    // are examined before the first file is written, not one by one during the extraction.
    ASSERT_TRUE(WriteArchive(archive_, {{"GOOD", "good"}, c.entry, {"LATER", "later"}}));
    EXPECT_EQ(Unzip("-d -o", kOverwriteAlways), kZipBadDirectory);
    EXPECT_TRUE(FilesBelow(target_).empty());
    EXPECT_TRUE(FilesBelow(outside_).empty());
    EXPECT_FALSE(std::filesystem::exists(folder_.File("EVIL")));
  }
}

TEST_F(ZipControlTest, ReportsWhatCannotBeExtracted) {
  ASSERT_TRUE(WriteArchive(archive_, {{"F", "f"}}));
  folder_.Write("NOTAZIP.ZIP", "this is no archive at all, only text");
  // Each command departs from a working one in a single part, so the status can be traced to that
  // part.
  const struct {
    const char* name;
    std::string command;
    int status;
  } cases[] = {
      {"missing archive", "-d " + folder_.File("MISSING.ZIP") + " *.* " + target_,
       kZipFileNotFound},
      {"not an archive", "-d " + folder_.File("NOTAZIP.ZIP") + " *.* " + target_, kZipNotAZipFile},
      {"missing folder", "-d " + archive_ + " *.* " + folder_.File("nowhere"), kZipPathNotFound},
      {"unknown switch", "-d -x " + archive_ + " *.* " + target_, kZipInvalidSwitch},
      {"no pattern", "-d " + archive_, kZipNothingToDo},
  };
  for (const auto& c : cases) {
    TMhZip zip;
    zip.SetQUnZip(c.command);
    EXPECT_EQ(zip.Status(), c.status) << c.name;
  }
  // None of the refused commands may have written F, not even the one that stops at its unknown
  // switch.
  EXPECT_TRUE(FilesBelow(target_).empty());
}

TEST_F(ZipControlTest, ABadChecksumLeavesNoFileUnderItsName) {
  const std::string bytes(5000, 'q');
  // Stored without compression, so that the bytes can be found and changed in the archive file
  // itself.
  ASSERT_TRUE(WriteArchive(archive_, {{"DAMAGED", bytes, S_IFREG | 0644, 1'000'000'000, false}}));
  // Flip one byte of the stored data (it follows the 30-byte local header and the name).
  std::string archive = TemporaryFolder::ReadFile(archive_);
  const auto at = archive.find(bytes.substr(0, 100));
  ASSERT_NE(at, std::string::npos);
  // A q becomes Q. The length stays at 5000 and the recorded checksum is the old one, so the
  // checksum is what gives the damage away.
  archive[at + 10] = 'Q';
  std::ofstream(archive_, std::ios::binary | std::ios::trunc) << archive;
  EXPECT_EQ(Unzip("-d -o", kOverwriteAlways), kZipBadCrc);
  // The list takes in every name in the folder, so a partial file under another name would be
  // noticed too.
  EXPECT_TRUE(FilesBelow(target_).empty());
}

// A disk that fills while a file is written: the write error is reported, the file under its
// final name keeps what it held, and no partial file is left beside it.
TEST_F(ZipControlTest, AFullDiskIsReportedAndLeavesNoHalfWrittenFile) {
  // The fixed seed gives the same bytes in each run. Random bytes hardly compress, so BIG stays
  // large in the archive as well as on disk.
  std::mt19937 random(7);
  std::string big(600'000, '\0');
  for (char& c : big) c = static_cast<char>(random());
  ASSERT_TRUE(WriteArchive(archive_, {{"SMALL", "small"}, {"BIG", big}}));
  std::ofstream(target_ + "/BIG") << "the user's own";

  int status = kZipNoError;
  {
    // BIG needs 600,000 bytes and fails, while SMALL with its 5 bytes fits. The limit ends with
    // the block, before the checks.
    const test_support::FileSizeLimit full_disk(100'000);
    status = Unzip("-d -o", kOverwriteAlways);
  }

  EXPECT_EQ(status, kZipWriteError);
  EXPECT_EQ(ZipStatusText(status), "Write error (disk full?)");
  EXPECT_EQ(TemporaryFolder::ReadFile(target_ + "/BIG"), "the user's own");
  // SMALL was finished before the error and stays; a partial file of BIG would be a third name
  // here.
  EXPECT_EQ(FilesBelow(target_), (std::vector<std::string>{"BIG", "SMALL"}));
}

// Makes a folder read-only for this process while it lives: its write permission taken away,
// or, for the superuser (whom permissions do not stop), the immutable flag set.
class ReadOnlyFolder {
 public:
  // Tries one of the two ways and records in made_ whether it worked. Where neither is possible,
  // as on a file system without these flags, made() is false and the test has to skip.
  explicit ReadOnlyFolder(const std::string& path) : path_(path) {
    if (::geteuid() != 0) {
      made_ = ::chmod(path_.c_str(), 0555) == 0;
      return;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    // The present flags are read first and one bit is added, so the folder's other flags are kept.
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      made_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
  }
  // Undoes only what the constructor managed to do, by the same choice of user. Without this the
  // temporary folder could not be emptied afterwards.
  ~ReadOnlyFolder() {
    if (!made_) return;
    if (::geteuid() != 0) {
      ::chmod(path_.c_str(), 0755);
      return;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  }
  // A copy would lift the protection at its own end, while the first object still counts on it.
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  bool made() const { return made_; }

 private:
  std::string path_;
  bool made_ = false;
};

// A folder that becomes read-only in the middle of an installation: the failure is reported,
// and the file already there keeps its bytes.
TEST_F(ZipControlTest, AReadOnlyTargetIsReportedAsAccessDenied) {
  // A can be written, while F meets an old file in the locked folder and G would be new there.
  ASSERT_TRUE(WriteArchive(archive_, {{"A", "a"}, {"locked/F", "new"}, {"locked/G", "g"}}));
  std::filesystem::create_directories(target_ + "/locked");
  std::ofstream(target_ + "/locked/F") << "old";
  int status = kZipNoError;
  {
    // The block ends the protection before the checks and before the fixture removes its folders.
    const ReadOnlyFolder read_only(target_ + "/locked");
    if (!read_only.made()) GTEST_SKIP() << "the folder cannot be made read-only here";
    status = Unzip("-d -o", kOverwriteAlways);
  }
  EXPECT_EQ(status, kZipAccessDenied);
  EXPECT_EQ(ZipStatusText(status), "Access denied");
  EXPECT_EQ(TemporaryFolder::ReadFile(target_ + "/locked/F"), "old");
  // The old F is still there, G was not made, and no partial file lies beside them.
  EXPECT_EQ(FilesBelow(target_), (std::vector<std::string>{"A", "locked", "locked/F"}));
}

// Debian's zip stores each file's time in the extended-timestamp field (in UTC) besides
// the two-second local time of the archive directory; the exact second is kept.
TEST_F(ZipControlTest, KeepsTheTimesAndModesOfAnArchiveMadeByZip) {
  if (::access("/usr/bin/zip", X_OK) != 0) GTEST_SKIP() << "zip is not installed";
  const std::string source = folder_.File("source");
  std::filesystem::create_directories(source + "/bin");
  std::ofstream(source + "/bin/PROGRAM") << "#!/bin/sh\necho hi\n";
  std::ofstream(source + "/NOTES") << "notes";
  // 0750 differs from the usual 0644 and 0755, so it can only have come from the archive.
  ASSERT_EQ(::chmod((source + "/bin/PROGRAM").c_str(), 0750), 0);
  // An odd number of seconds, which a two-second time cannot hold: it would come back as an even
  // number such as 1,234,567,890.
  const struct timespec odd_second[2] = {{1'234'567'891, 0}, {1'234'567'891, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (source + "/NOTES").c_str(), odd_second, 0), 0);
  // zip runs inside the source folder, so the entries are named bin/PROGRAM and NOTES without the
  // path before them. The && keeps zip from running elsewhere if cd fails.
  const std::string command = "cd '" + source + "' && zip -q -r '" + archive_ + "' bin NOTES";
  ASSERT_EQ(std::system(command.c_str()), 0);

  ASSERT_EQ(Unzip("-d -o", kOverwriteAlways), kZipNoError);
  EXPECT_EQ(ModeOf(target_ + "/bin/PROGRAM"), 0750u);
  EXPECT_EQ(TimeOf(target_ + "/NOTES"), 1'234'567'891);
  EXPECT_EQ(TemporaryFolder::ReadFile(target_ + "/bin/PROGRAM"), "#!/bin/sh\necho hi\n");
}

}  // namespace
}  // namespace installer
