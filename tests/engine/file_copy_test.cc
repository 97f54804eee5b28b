#include "engine/file_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/win_types.h"
#include "tests/temporary_folder.h"

namespace engine {
namespace {

using testing_support::PatternBytes;
using testing_support::TemporaryFolder;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class FileCopyTest : public ::testing::Test {
 protected:
  TemporaryFolder folder_;
};

TEST_F(FileCopyTest, CopiesFilesAroundTheBlockSizeExactly) {
  for (const std::size_t size : {0, 1, 8191, 8192, 8193, 3 * 8192 + 5}) {
    const std::string bytes = PatternBytes(size);
    folder_.Write("SOURCE.QMD", bytes);
    CopyFileChunked(folder_.File("SOURCE.QMD"), folder_.File("COPY.~QM"));
    EXPECT_EQ(folder_.Read("COPY.~QM"), bytes) << size;
  }
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"COPY.~QM", "SOURCE.QMD"}));
}

TEST_F(FileCopyTest, ReplacesALongerExistingDestinationKeepingItsPermissions) {
  folder_.Write("SOURCE.QMD", "new");
  folder_.Write("COPY.~QM", "old and much longer contents");
  ASSERT_EQ(::chmod(folder_.File("COPY.~QM").c_str(), 0640), 0);
  CopyFileChunked(folder_.File("SOURCE.QMD"), folder_.File("COPY.~QM"));
  EXPECT_EQ(folder_.Read("COPY.~QM"), "new");
  EXPECT_EQ(ModeOf(folder_.File("COPY.~QM")), 0640u);
}

TEST_F(FileCopyTest, ANewCopyOfAProgramStaysExecutable) {
  folder_.Write("QUILLMRK", "program");
  ASSERT_EQ(::chmod(folder_.File("QUILLMRK").c_str(), 0755), 0);
  std::filesystem::create_directory(folder_.File("target"));
  CopyFileChunked(folder_.File("QUILLMRK"), folder_.File("target"));
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(ModeOf(folder_.File("target/QUILLMRK")), 0755u & ~mask);
}

TEST_F(FileCopyTest, AFolderAsDestinationReceivesTheSourcesName) {
  folder_.Write("SOURCE.QMD", "text");
  std::filesystem::create_directory(folder_.File("backup"));
  for (const std::string destination : {"backup", "backup/", "backup/./"}) {
    std::filesystem::remove(folder_.File("backup/SOURCE.QMD"));
    CopyFileChunked(folder_.File("SOURCE.QMD"), folder_.File(destination));
    EXPECT_EQ(folder_.Read("backup/SOURCE.QMD"), "text") << destination;
  }
}

TEST_F(FileCopyTest, MissingOrUnreadableSourceRaisesOpenErrorWithItsPath) {
  std::filesystem::create_directory(folder_.File("a folder"));
  for (const std::string source : {"MISSING.QMD", "a folder"}) {
    try {
      CopyFileChunked(folder_.File(source), folder_.File("COPY.~QM"));
      FAIL() << source;
    } catch (const platform::EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Cannot open file " + folder_.File(source));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.File("COPY.~QM")));
}

TEST_F(FileCopyTest, DestinationInAMissingFolderRaisesCreateErrorWithTheFullPath) {
  folder_.Write("SOURCE.QMD", "text");
  try {
    CopyFileChunked(folder_.File("SOURCE.QMD"), folder_.File("missing/../missing/COPY.~QM"));
    FAIL();
  } catch (const platform::EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + folder_.File("missing/COPY.~QM"));
  }
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"SOURCE.QMD"}));
}

TEST_F(FileCopyTest, CopyOntoItselfIsRefusedAndLeavesTheFile) {
  const std::string bytes = PatternBytes(20000);
  folder_.Write("SOURCE.QMD", bytes);
  ASSERT_EQ(::link(folder_.File("SOURCE.QMD").c_str(), folder_.File("HARD.QMD").c_str()), 0);
  ASSERT_EQ(::symlink(folder_.File("SOURCE.QMD").c_str(), folder_.File("SOFT.QMD").c_str()), 0);
  for (const std::string destination :
       {"SOURCE.QMD", "./SOURCE.QMD", "x/../SOURCE.QMD", "HARD.QMD", "SOFT.QMD", "."}) {
    EXPECT_THROW(CopyFileChunked(folder_.File("SOURCE.QMD"), folder_.File(destination)),
                 platform::Exception)
        << destination;
    EXPECT_EQ(folder_.Read("SOURCE.QMD"), bytes) << destination;
  }
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"HARD.QMD", "SOFT.QMD", "SOURCE.QMD"}));
}

TEST_F(FileCopyTest, PathsLongerThanTheOldLimitWork) {
  std::string folder = folder_.path();
  for (int i = 0; i < 4; ++i) {
    folder += "/" + std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directory(folder);
  }
  folder_.Write("SOURCE.QMD", "text");
  CopyFileChunked(folder_.File("SOURCE.QMD"), folder + "/COPY.~QM");
  EXPECT_EQ(TemporaryFolder::ReadFile(folder + "/COPY.~QM"), "text");
}

TEST(FileHasAttributes, AnswersForEveryGivenBit) {
  TemporaryFolder folder;
  folder.Write("FILE", "x");
  folder.Write("READONLY", "x");
  ASSERT_EQ(::chmod(folder.File("READONLY").c_str(), 0444), 0);
  using platform::FILE_ATTRIBUTE_DIRECTORY;
  using platform::FILE_ATTRIBUTE_READONLY;
  struct Case {
    std::string path;
    std::uint32_t bits;
    bool result;
  };
  const Case cases[] = {
      {folder.File("MISSING"), 0, false},
      {folder.File("MISSING"), FILE_ATTRIBUTE_DIRECTORY, false},
      {folder.path(), FILE_ATTRIBUTE_DIRECTORY, true},
      {folder.File("FILE"), FILE_ATTRIBUTE_DIRECTORY, false},
      {folder.File("FILE"), 0, true},
      {folder.File("FILE"), FILE_ATTRIBUTE_READONLY, false},
      {folder.File("READONLY"), FILE_ATTRIBUTE_READONLY, true},
      {folder.File("READONLY"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileHasAttributes(c.path, c.bits), c.result) << c.path;
}

}  // namespace
}  // namespace engine
