#include "platform/program_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/temporary_folder.h"

namespace platform {
namespace {

using testing_support::TemporaryFolder;

// Sets an environment variable for the test's lifetime (unset when value is nullopt).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

std::vector<std::string> FilesBelow(const std::string& folder) {
  return TemporaryFolder::PathsBelow(folder, false);
}

class ProgramManagerTest : public ::testing::Test {
 protected:
  std::string Data() const { return folder_.File("data"); }
  std::string Config() const { return folder_.File("config"); }
  std::string ItemPath(const std::string& group, const std::string& caption) const {
    return Data() + "/applications/quillmark-" + MenuFileStem(group) + "-" + MenuFileStem(caption) +
           ".desktop";
  }

  TemporaryFolder folder_;
  ScopedVariable data_{"XDG_DATA_HOME", folder_.File("data")};
  ScopedVariable config_{"XDG_CONFIG_HOME", folder_.File("config")};
};

TEST_F(ProgramManagerTest, AGroupAndItsItemsBecomeMenuEntries) {
  folder_.Write("QUILLMRK", "#!/bin/sh\n");
  ::chmod(folder_.File("QUILLMRK").c_str(), 0755);
  folder_.Write("README.TXT", "text");
  ProgManConversation conversation;
  ASSERT_TRUE(conversation.Connect());
  EXPECT_TRUE(conversation.ExecuteMacro("[CreateGroup(\"Quillmark 5\")]"));
  EXPECT_TRUE(conversation.ExecuteMacro("[ShowGroup(\"Quillmark 5\",1)]"));
  EXPECT_FALSE(conversation.ExecuteMacro("[DeleteItem(Quillmark)]"));  // none yet
  EXPECT_TRUE(conversation.ExecuteMacro("[AddItem(\"" + folder_.File("QUILLMRK") +
                                        "\",\"Quillmark\",\"\",0)]"));
  EXPECT_TRUE(conversation.ExecuteMacro("[AddItem(\"" + folder_.File("README.TXT") +
                                        "\",\"Read Me\",\"\",0)]"));

  const std::string stem = MenuFileStem("Quillmark 5");
  EXPECT_EQ(FilesBelow(Config()),
            (std::vector<std::string>{"menus/applications-merged/quillmark-" + stem + ".menu"}));
  EXPECT_EQ(
      TemporaryFolder::ReadFile(Data() + "/desktop-directories/quillmark-" + stem + ".directory"),
      "[Desktop Entry]\nType=Directory\nName=Quillmark 5\n");
  const std::string menu = TemporaryFolder::ReadFile(
      Config() + "/menus/applications-merged/quillmark-" + stem + ".menu");
  EXPECT_NE(menu.find("<Name>Quillmark 5</Name>"), std::string::npos) << menu;
  EXPECT_NE(menu.find("<Category>X-Quillmark-" + stem + "</Category>"), std::string::npos);
  EXPECT_NE(menu.find("<Directory>quillmark-" + stem + ".directory</Directory>"),
            std::string::npos);

  EXPECT_EQ(TemporaryFolder::ReadFile(ItemPath("Quillmark 5", "Quillmark")),
            "[Desktop Entry]\nType=Application\nName=Quillmark\nExec=\"" +
                folder_.File("QUILLMRK") + "\"\nPath=" + folder_.path() +
                "\nTerminal=false\nCategories=X-Quillmark-" + stem + ";\n");
  const std::string readme = TemporaryFolder::ReadFile(ItemPath("Quillmark 5", "Read Me"));
  EXPECT_NE(readme.find("\nExec=xdg-open \"" + folder_.File("README.TXT") + "\"\n"),
            std::string::npos)
      << readme;

  // An item of the same caption is replaced.
  EXPECT_TRUE(conversation.ExecuteMacro("[DeleteItem(Read Me)]"));
  EXPECT_FALSE(std::filesystem::exists(ItemPath("Quillmark 5", "Read Me")));
}

TEST_F(ProgramManagerTest, NamesAreEscapedAndFileNamesStayInTheirFolders) {
  ProgManConversation conversation;
  ASSERT_TRUE(conversation.Connect());
  const std::string group = "Tom & Jerry's <Tools>/../x";
  EXPECT_TRUE(conversation.ExecuteMacro("[CreateGroup(\"" + group + "\")]"));
  const std::string odd_path = "/opt/my \"q\" $HOME `x` 100%/a\\b";
  EXPECT_TRUE(
      conversation.ExecuteMacro("[AddItem(\"" + odd_path + "\",\"../../evil\\caption\",\"\",0)]"));
  // Two captions whose plain letters agree still get files of their own.
  EXPECT_TRUE(conversation.ExecuteMacro("[AddItem(\"/bin/true\",\"a b\",\"\",0)]"));
  EXPECT_TRUE(conversation.ExecuteMacro("[AddItem(\"/bin/true\",\"a_b\",\"\",0)]"));

  for (const std::string& file : FilesBelow(Data())) {
    EXPECT_EQ(file.find(".."), std::string::npos) << file;
    EXPECT_EQ(std::count(file.begin(), file.end(), '/'), 1) << file;
  }
  EXPECT_EQ(FilesBelow(Data()).size(), 4u);  // the group's directory file and three items
  EXPECT_TRUE(FilesBelow(folder_.File("evil")).empty());

  const std::string stem = MenuFileStem(group);
  const std::string menu = TemporaryFolder::ReadFile(
      Config() + "/menus/applications-merged/quillmark-" + stem + ".menu");
  EXPECT_NE(menu.find("<Name>Tom &amp; Jerry&apos;s &lt;Tools&gt;/../x</Name>"), std::string::npos)
      << menu;
  const std::string item = TemporaryFolder::ReadFile(ItemPath(group, "../../evil\\caption"));
  EXPECT_NE(item.find("\nName=../../evil\\\\caption\n"), std::string::npos) << item;
  EXPECT_NE(
      item.find(
          "\nExec=xdg-open \"/opt/my \\\\\"q\\\\\" \\\\$HOME \\\\`x\\\\` 100%%/a\\\\\\\\b\"\n"),
      std::string::npos)
      << item;
}

TEST_F(ProgramManagerTest, NamesInTheSystemsCodePageAreWrittenAsUtf8) {
  ProgManConversation conversation;
  ASSERT_TRUE(conversation.Connect());
  EXPECT_TRUE(conversation.ExecuteMacro("[CreateGroup(\"Caf\xe9\")]"));
  EXPECT_EQ(TemporaryFolder::ReadFile(Data() + "/desktop-directories/quillmark-" +
                                      MenuFileStem("Caf\xe9") + ".directory"),
            "[Desktop Entry]\nType=Directory\nName=Caf\xc3\xa9\n");
}

TEST_F(ProgramManagerTest, RefusesWhatProgramManagerWouldRefuse) {
  ProgManConversation conversation;
  EXPECT_FALSE(conversation.ExecuteMacro("[CreateGroup(\"G\")]"));  // not connected
  ASSERT_TRUE(conversation.Connect());
  EXPECT_FALSE(conversation.ExecuteMacro("[AddItem(\"/bin/true\",\"T\",\"\",0)]"));  // no group
  EXPECT_FALSE(conversation.ExecuteMacro("[ShowGroup(\"Unknown\",1)]"));
  EXPECT_FALSE(conversation.ExecuteMacro("[Reload()]"));
  EXPECT_FALSE(conversation.ExecuteMacro("CreateGroup(G)"));
  EXPECT_TRUE(FilesBelow(Data()).empty());
}

TEST(ProgramManagerFoldersTest, FollowTheBaseDirectoryRules) {
  TemporaryFolder home;
  ScopedVariable home_variable("HOME", home.path());
  {
    ScopedVariable data("XDG_DATA_HOME", std::nullopt);
    ScopedVariable config("XDG_CONFIG_HOME", "relative/config");
    const XdgFolders folders = UserXdgFolders();
    EXPECT_EQ(folders.data_home, home.path() + "/.local/share");
    EXPECT_EQ(folders.config_home, home.path() + "/.config");
  }
  {
    ScopedVariable data("XDG_DATA_HOME", "/x/data");
    ScopedVariable config("XDG_CONFIG_HOME", "/x/config");
    const XdgFolders folders = UserXdgFolders();
    EXPECT_EQ(folders.data_home, "/x/data");
    EXPECT_EQ(folders.config_home, "/x/config");
  }
  ScopedVariable no_home("HOME", std::nullopt);
  ScopedVariable data("XDG_DATA_HOME", std::nullopt);
  ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
  ProgManConversation conversation;
  EXPECT_FALSE(conversation.Connect());
}

}  // namespace
}  // namespace platform
