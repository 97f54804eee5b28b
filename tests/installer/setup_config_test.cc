#include "installer/setup_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "installer/setup_folders.h"
#include "platform/exceptions.h"
#include "tests/temporary_folder.h"

namespace installer {
namespace {

using testing_support::TemporaryFolder;

std::vector<std::string> Lines(const TemporaryFolder& folder, const std::string& bytes) {
  folder.Write("SETUP.CFG", bytes);
  return LoadConfigLines(folder.File("SETUP.CFG"));
}

// Files written on the other system end their lines with CR LF; the values must not keep
// the CR (an archive named "QM.ZIP\r" is never found).
TEST(SetupConfigTest, LinesEndWithLfCrLfOrCr) {
  TemporaryFolder folder;
  for (const std::string& end : {"\n", "\r\n", "\r"}) {
    const auto lines = Lines(folder, "ZIPFILE=QM.ZIP" + end + "TITLE=Quillmark" + end +
                                         "ICONFILE1=QUILLMRK,Quillmark" + end);
    EXPECT_EQ(ConfigValue(lines, "ZIPFILE"), "QM.ZIP");
    EXPECT_EQ(ConfigValue(lines, "TITLE"), "Quillmark");
    EXPECT_EQ(ReadSetupConfig(lines).IconList, (std::vector<std::string>{"QUILLMRK,Quillmark"}));
  }
  // A last line without a line end, and an empty line between.
  EXPECT_EQ(Lines(folder, "A=1\r\n\r\nB=2"), (std::vector<std::string>{"A=1", "", "B=2"}));
}

TEST(SetupConfigTest, FindsTheFirstLineWhoseNameMatchesWithoutRegardToCase) {
  const std::vector<std::string> lines = {
      "# a remark without an equals sign",
      "zipfile=data.zip",
      "ZIPFILE=second.zip",
      "TITLE = spaced name",
      "DIRECTORY=\t /home/u/qm \t",
      "README=a=b",
      "PROGMANGROUP=" + std::string(300, 'g'),
  };
  EXPECT_EQ(ConfigValue(lines, "ZIPFILE"), "data.zip");
  EXPECT_EQ(ConfigValue(lines, "TITLE"), "");  // the name holds the blank
  EXPECT_EQ(ConfigValue(lines, "DIRECTORY"), "/home/u/qm");
  EXPECT_EQ(ConfigValue(lines, "README"), "a=b");
  EXPECT_EQ(ConfigValue(lines, "PROGMANGROUP"), std::string(255, 'g'));
  EXPECT_EQ(ConfigValue(lines, "MISSING"), "");
}

TEST(SetupConfigTest, ReadsEveryKeyAndTheNumberedListsUpToTheFirstGap) {
  const SetupConfig config = ReadSetupConfig({
      "PROGMANGROUP=Quillmark",
      "TITLE=Quillmark 5 Setup",
      "ZIPFILE=QM.ZIP",
      "OVERWRITE_NEVER_ZIPFILE=NEVER.ZIP",
      "OVERWRITE_PROMPT_ZIPFILE=PROMPT.ZIP",
      "READMEFILE=README.TXT",
      "DIRECTORY=/opt/qm",
      "ICONFILE1=QUILLMRK,Quillmark",
      "ICONFILE3=NOTES,Notes",
      "COPYFILE1=SAMPLE.QMD",
      "COPYFILE2=QUILLMRK.DCT",
      "COPYFILE02=NOT.ME",
  });
  EXPECT_EQ(config.ProgManGroup, "Quillmark");
  EXPECT_EQ(config.TitleText, "Quillmark 5 Setup");
  EXPECT_EQ(config.ZipFileName, "QM.ZIP");
  EXPECT_EQ(config.NeverZipFileName, "NEVER.ZIP");
  EXPECT_EQ(config.PromptZipFileName, "PROMPT.ZIP");
  EXPECT_EQ(config.ReadmeFile, "README.TXT");
  EXPECT_EQ(config.Directory, "/opt/qm");
  EXPECT_EQ(config.IconList, (std::vector<std::string>{"QUILLMRK,Quillmark"}));
  EXPECT_EQ(config.CopyList, (std::vector<std::string>{"SAMPLE.QMD", "QUILLMRK.DCT"}));
}

TEST(SetupConfigTest, AMissingFileCannotBeOpened) {
  TemporaryFolder folder;
  try {
    LoadConfigLines(folder.File("SETUP.CFG"));
    FAIL() << "no exception";
  } catch (const platform::EFOpenError& error) {
    EXPECT_EQ(std::string(error.what()), "Cannot open file " + folder.File("SETUP.CFG"));
  }
}

TEST(SetupConfigTest, CopyFileNamesStayInsideTheirFolders) {
  const struct {
    const char* name;
    bool inside;
  } cases[] = {
      {"SAMPLE.QMD", true},
      {"sub/SAMPLE.QMD", true},
      {"./SAMPLE.QMD", true},
      {"../SAMPLE.QMD", false},
      {"/etc/passwd", false},
      {"sub/../../x", false},
      {"..\\x", false},
      {"C:x", false},
      {"z:/x", false},
      {"1:x", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(StaysInsideFolder(c.name), c.inside) << c.name;
}

class CurrentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = std::filesystem::current_path(); }
  void TearDown() override { std::filesystem::current_path(saved_); }
  TemporaryFolder folder_;
  std::filesystem::path saved_;
};

TEST_F(CurrentFolderTest, CreateDirectoryPathMakesEveryLevelAndEntersIt) {
  const std::string deep = folder_.File("a/b c/d");
  CreateDirectoryPath(deep + "/");
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_EQ(std::filesystem::current_path().string(), deep);
  // A relative path is completed with the current folder.
  CreateDirectoryPath("e/../f");
  EXPECT_EQ(std::filesystem::current_path().string(), deep + "/f");
  EXPECT_FALSE(std::filesystem::exists(deep + "/e"));
}

TEST_F(CurrentFolderTest, CreateDirectoryPathReportsAFolderThatCannotBeMade) {
  folder_.Write("FILE", "a file, not a folder");
  std::filesystem::current_path(folder_.path());
  try {
    CreateDirectoryPath(folder_.File("FILE/sub"));
    FAIL() << "no exception";
  } catch (const platform::Exception& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to create directory " + folder_.File("FILE/sub"));
  }
  EXPECT_EQ(std::filesystem::current_path().string(), folder_.path());
}

// Backups of two files of one name, of one file twice, and into the folder that holds the
// file itself: each gets a name of its own and nothing is written over another file.
TEST_F(CurrentFolderTest, BackupPathsNeverMeetAnotherFile) {
  const std::string target = folder_.File("qm");
  const std::string backup = folder_.File("qm/BACKUP");
  std::filesystem::create_directories(target + "/docs");
  std::filesystem::create_directories(backup);
  folder_.Write("qm/README", "top");
  folder_.Write("qm/docs/README", "docs");

  EXPECT_EQ(BackupPath(backup, target, target + "/README"), backup + "/README");
  EXPECT_EQ(BackupPath(backup, target, target + "/docs/README"), backup + "/docs/README");
  folder_.Write("qm/BACKUP/README", "an earlier backup");
  folder_.Write("qm/BACKUP/README.1", "and another");
  EXPECT_EQ(BackupPath(backup, target, target + "/README"), backup + "/README.2");
  // The backup folder is the target folder: the file itself is never the backup.
  EXPECT_EQ(BackupPath(target, target, target + "/docs/README"), target + "/docs/README.1");
  EXPECT_EQ(BackupPath(target + "/", target + "/", target + "/README"), target + "/README.1");
  // A file outside the target folder keeps only its name.
  EXPECT_EQ(BackupPath(backup, target + "/docs", folder_.File("OTHER")), backup + "/OTHER");
}

}  // namespace
}  // namespace installer
