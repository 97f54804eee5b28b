#include "platform/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "tests/temporary_folder.h"

namespace platform {
namespace {

using testing_support::TemporaryFolder;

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
