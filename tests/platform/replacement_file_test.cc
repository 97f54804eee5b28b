#include "platform/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "tests/installer/file_size_limit.h"
#include "tests/temporary_folder.h"

namespace platform {
namespace {

using testing_support::PatternBytes;
using testing_support::TemporaryFolder;

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// What a writer killed in the middle leaves beside the file goes at the next write of that
// file; the files of running writers, of other files and of other programs stay.
TEST(ReplacementFile, TemporariesOfEndedWritersGoAtTheNextWrite) {
  TemporaryFolder folder;
  const std::string ended = std::to_string(EndedProcess());
  const std::string running = std::to_string(::getppid());
  const std::string own = std::to_string(::getpid());
  folder.Write("TEST.QMD", "old");
  const std::vector<std::string> stale = {"TEST.QMD.~" + ended + "-0-0",
                                          "TEST.QMD.~" + ended + "-17-3"};
  const std::vector<std::string> kept = {
      "OTHER.QMD.~" + ended + "-0-0",     // another file's
      "TEST.QMD.~" + running + "-0-0",    // a writer that still runs
      "TEST.QMD.~" + own + "-99-0",       // this process's own
      "TEST.QMD.~" + ended + "-0",        // not a name of ours
      "TEST.QMD.~" + ended + "-0-0.bak",  // nor this
      "TEST.QMD.~x-0-0",
      "TEST.~QM",
      "XTEST.QMD.~" + ended + "-0-0",
  };
  for (const std::string& name : stale) folder.Write(name, "half");
  for (const std::string& name : kept) folder.Write(name, "keep");
  ::mkdir(folder.File("TEST.QMD.~" + ended + "-1-0").c_str(), 0700);  // not a file
  {
    ReplacementFile file(folder.File("TEST.QMD"));
    file.Write("new", 3);
    file.Commit();
  }
  std::vector<std::string> expected = kept;
  expected.push_back("TEST.QMD");
  expected.push_back("TEST.QMD.~" + ended + "-1-0");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);

  // Removing them without writing, as opening the file does.
  folder.Write(stale[0], "half");
  RemoveStaleTemporaries(folder.File("TEST.QMD"));
  EXPECT_EQ(folder.Names(), expected);
}

TEST(ReplacementFile, OldContentsStayUntilCommit) {
  TemporaryFolder folder;
  folder.Write("F", "old");
  {
    ReplacementFile file(folder.File("F"));
    file.Write("new", 3);
    EXPECT_EQ(folder.Read("F"), "old");
    file.Commit();
  }
  EXPECT_EQ(folder.Read("F"), "new");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"F"}));
}

TEST(ReplacementFile, WithoutCommitNothingChangesAndNothingIsLeft) {
  TemporaryFolder folder;
  folder.Write("F", "old");
  {
    ReplacementFile file(folder.File("F"));
    file.Write("half of it", 4);
  }
  EXPECT_EQ(folder.Read("F"), "old");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"F"}));
}

// The new file is written a block at a time, so a disk that fills up may refuse only the last
// block, when the Commit writes it: the Commit then fails, naming the file and why, and the old
// file stays whole. A write that fills a block is refused at once, and a Commit after it is
// refused too: the new file lacks that block.
TEST(ReplacementFile, AWriteRefusedOnlyWhenTheBufferIsWrittenFailsTheCommitAndKeepsTheOldFile) {
  TemporaryFolder folder;
  folder.Write("F", "old");
  const std::string too_large = "Stream write error on " + folder.File("F") + ": File too large";
  const std::string more = PatternBytes(1000);
  const std::string block = PatternBytes(kFileBufferSize + 1);
  for (const std::string* bytes : {&more, &block}) {
    std::string write_message;
    std::string commit_message;
    {
      const installer::test_support::FileSizeLimit full(16);
      ReplacementFile file(folder.File("F"));
      try {
        file.Write(bytes->data(), bytes->size());
      } catch (const EWriteError& error) {
        write_message = error.what();
      }
      try {
        file.Commit();
      } catch (const EWriteError& error) {
        commit_message = error.what();
      }
    }
    EXPECT_EQ(write_message, bytes == &more ? "" : too_large);
    EXPECT_EQ(commit_message, too_large) << bytes->size();
    EXPECT_EQ(folder.Read("F"), "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"F"}));
  }
}

// Pieces of every size reach the new file in their order, across the blocks it is written in.
TEST(ReplacementFile, WritesInPiecesAcrossItsBlocksGiveTheBytesInOrder) {
  TemporaryFolder folder;
  const std::string bytes = PatternBytes(2 * kFileBufferSize + 123);
  for (const std::size_t piece : {std::size_t{7}, std::size_t{4099}, kFileBufferSize - 1,
                                  kFileBufferSize, 2 * kFileBufferSize + 5}) {
    ReplacementFileStream file(folder.File("F"));
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      const std::string_view part = std::string_view(bytes).substr(at, piece);
      ASSERT_EQ(file.Write(part.data(), static_cast<std::int64_t>(part.size())),
                static_cast<std::int64_t>(part.size()));
    }
    EXPECT_EQ(file.Position(), static_cast<std::int64_t>(bytes.size()));
    file.Commit();
    EXPECT_EQ(folder.Read("F"), bytes) << piece;
  }
}

TEST(ReplacementFile, NewFileGetsTheRequestedModeLessTheUmask) {
  TemporaryFolder folder;
  {
    ReplacementFile file(folder.File("RUN"), 0755);
    file.Commit();
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat info {};
  ASSERT_EQ(::stat(folder.File("RUN").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u & ~mask);
}

TEST(ReplacementFile, MissingFolderRaisesCreateError) {
  TemporaryFolder folder;
  const std::string target = folder.File("missing/F");
  try {
    ReplacementFile file(target);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + target);
  }
}

TEST(ReplacementFile, ATargetThatMayNotBeWrittenIsNotReplaced) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write every file";
  TemporaryFolder folder;
  folder.Write("F", "old");
  ASSERT_EQ(::chmod(folder.File("F").c_str(), 0444), 0);
  EXPECT_THROW(ReplacementFile file(folder.File("F")), EFCreateError);
  EXPECT_EQ(folder.Read("F"), "old");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"F"}));
}

}  // namespace
}  // namespace platform
