/*
 * Checks the INI file object by the bytes it leaves on disk as well as by the values it gives
 * back. An object reads its file once, at first use, and answers from what it holds; a write goes
 * to the file at once unless BeginUpdate holds it back for UpdateFile. The cases therefore make a
 * new object whenever the file has to be read afresh. Later cases cover refused entries, failed
 * writes, permissions and links, where the old file must survive unharmed.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "tests/temporary_folder.h"

namespace platform {
namespace {

using testing_support::TemporaryFolder;

class IniFileTest : public ::testing::Test {
 protected:
  std::string Path() const { return folder_.File("QUILLMRK.INI"); }
  void WriteFile(const std::string& bytes) const { folder_.Write("QUILLMRK.INI", bytes); }
  std::string FileBytes() const { return folder_.Read("QUILLMRK.INI"); }

  TemporaryFolder folder_;
  // Declared after folder_, because members are built in that order and this one needs the
  // folder's path. It exists before a test writes the file, which works because the file is read
  // only at first use.
  TIniFile ini_{folder_.File("QUILLMRK.INI")};
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByReading) {
  EXPECT_EQ(ini_.ReadString("Settings", "HotKey", "F10"), "F10");
  EXPECT_EQ(ini_.ReadInteger("Settings", "TypingDelay", 7), 7);
  EXPECT_TRUE(ini_.ReadBool("Settings", "Beep", true));
  EXPECT_FALSE(ini_.SectionExists("Settings"));
  EXPECT_TRUE(ini_.ReadSection("Settings").empty());
  EXPECT_TRUE(ini_.ReadSectionValues("Settings").empty());
  // Erasing from a file that does not exist does nothing, and must not create the file either.
  ini_.EraseSection("Settings");
  ini_.DeleteKey("Settings", "HotKey");
  EXPECT_FALSE(std::filesystem::exists(Path()));
}

// A new file gets plain "\n" line ends; an existing one keeps its own.
TEST_F(IniFileTest, FirstWriteCreatesTheFile) {
  ini_.WriteString("Settings", "HotKey", "F10");
  EXPECT_EQ(FileBytes(), "[Settings]\nHotKey=F10\n");
  EXPECT_EQ(ini_.ReadString("Settings", "HotKey", ""), "F10");
}

TEST_F(IniFileTest, SectionsAndKeysMatchWithoutRegardToCase) {
  // Windows-1252: e and E with circumflex, e and E with acute.
  WriteFile("[Settings]\r\nHotKey=F10\r\n[Fen\xEAtre]\r\n\xC9tat=1\r\n");
  EXPECT_EQ(ini_.ReadString("SETTINGS", "hotkey", ""), "F10");
  EXPECT_EQ(ini_.ReadString("FEN\xCATRE", "\xE9TAT", ""), "1");
  EXPECT_TRUE(ini_.SectionExists("settings"));
  // The key is found without regard to case and its line is written anew in the caller's spelling,
  // while the section header keeps the spelling of the file.
  ini_.WriteString("settings", "HOTKEY", "F11");
  EXPECT_EQ(FileBytes(), "[Settings]\r\nHOTKEY=F11\r\n[Fen\xEAtre]\r\n\xC9tat=1\r\n");
}

TEST_F(IniFileTest, KeysMayBePathsWithEitherSlash) {
  const std::vector<std::string> keys = {"/home/user/dicts/MAIN.QMD", "C:\\QM\\MAIN.QMD",
                                         "a/b\\c d"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ini_.WriteInteger("Files", keys[i], static_cast<std::int32_t>(i + 1));
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(ini_.ReadInteger("Files", keys[i], 0), static_cast<std::int32_t>(i + 1)) << keys[i];
  }
  // The names come back in file order and unchanged, with no escaping of slashes, colons or
  // blanks.
  EXPECT_EQ(ini_.ReadSection("Files"), keys);
}

// Blanks around the value go first, then one pair of equal quotes. Blanks inside the quotes stay,
// a second pair stays, and a lone quote stays since it cannot be both ends. The key ends at the
// first "=", so "K=a=b" holds "a=b". A key with nothing after it gives the empty text, not the
// default.
TEST_F(IniFileTest, ValuesAreTrimmedAndLoseOnePairOfQuotes) {
  struct Case {
    const char* line;
    const char* value;
  };
  const Case cases[] = {
      {"K=plain", "plain"},
      {"K = \t spaced out \t", "spaced out"},
      {"K=\"quoted\"", "quoted"},
      {"K='single'", "single"},
      {"K=  \" kept inside \"  ", " kept inside "},
      {"K=\"\"", ""},
      {"K=\"\"twice\"\"", "\"twice\""},
      {"K=\"mixed'", "\"mixed'"},
      {"K=\"", "\""},
      {"K=", ""},
      {"K=a=b", "a=b"},
  };
  for (const Case& c : cases) {
    WriteFile(std::string("[S]\n") + c.line + "\n");
    // A new object for each row, as ini_ would go on answering from its first read.
    EXPECT_EQ(TIniFile(Path()).ReadString("S", "K", "default"), c.value) << c.line;
  }
}

TEST_F(IniFileTest, LineEndsOfEitherKindAreRead) {
  for (const std::string end : {"\n", "\r\n"}) {
    // The last line has no line end and must still be read.
    WriteFile("[A]" + end + "X=1" + end + "[B]" + end + "X=2");
    const TIniFile ini(Path());
    EXPECT_EQ(ini.ReadInteger("A", "X", 0), 1);
    EXPECT_EQ(ini.ReadInteger("B", "X", 0), 2);
  }
}

// A changed key stays on its line. A new key goes right after the last key of its section, here
// ahead of the line that is no key, and a new section goes to the end after a blank line. New
// lines take the "\r\n" of the file.
TEST_F(IniFileTest, WriteKeepsEveryOtherLineAndTheFilesLineEnds) {
  WriteFile(
      "; settings of the program\r\n"
      "[Settings]\r\n"
      "HotKey=F10\r\n"
      "; the delay in ms\r\n"
      "TypingDelay=5\r\n"
      "some line that is no key\r\n"
      "\r\n"
      "[Other]\r\n"
      "Key=Value\r\n");
  ini_.WriteInteger("Settings", "TypingDelay", 20);
  ini_.WriteString("Settings", "NewKey", "new");
  ini_.WriteString("Added", "Top", "1");
  EXPECT_EQ(FileBytes(),
            "; settings of the program\r\n"
            "[Settings]\r\n"
            "HotKey=F10\r\n"
            "; the delay in ms\r\n"
            "TypingDelay=20\r\n"
            "NewKey=new\r\n"
            "some line that is no key\r\n"
            "\r\n"
            "[Other]\r\n"
            "Key=Value\r\n"
            "\r\n"
            "[Added]\r\n"
            "Top=1\r\n");
}

// With no key to follow, the new line goes directly under the header, ahead of the blank line that
// parts the sections.
TEST_F(IniFileTest, NewKeyOfAnEmptySectionFollowsItsHeader) {
  WriteFile("[Empty]\n\n[Next]\nA=1\n");
  ini_.WriteString("Empty", "K", "v");
  EXPECT_EQ(FileBytes(), "[Empty]\nK=v\n\n[Next]\nA=1\n");
}

// The first match wins at both levels. A second [S] is not searched at all, so L is missing
// although it stands there, and an empty section name does not reach the keys above the first
// header.
TEST_F(IniFileTest, CommentsKeysOutsideSectionsAndRepeatsDoNotCount) {
  WriteFile(
      "Loose=outside\n"
      "[S]\n"
      ";K=commented\n"
      "K=first\n"
      "K=second\n"
      "[S]\n"
      "K=other copy\n"
      "L=only here\n");
  EXPECT_EQ(ini_.ReadString("S", "K", ""), "first");
  EXPECT_EQ(ini_.ReadString("S", "L", "missing"), "missing");
  EXPECT_EQ(ini_.ReadString("", "Loose", "missing"), "missing");
  EXPECT_EQ(ini_.ReadSection("S"), (std::vector<std::string>{"K"}));
}

TEST_F(IniFileTest, ReadSectionValuesGivesKeyEqualsValueInFileOrder) {
  WriteFile("[Pages]\nB = \"two\" \nA=1\n;C=3\nb=again\n");
  // The values are trimmed and unquoted as in ReadString. The comment is left out, and so is "b",
  // which repeats "B" in another case.
  EXPECT_EQ(ini_.ReadSectionValues("PAGES"), (std::vector<std::string>{"B=two", "A=1"}));
}

TEST_F(IniFileTest, ReadIntegerTakesDecimalOrDollarHexWithSign) {
  struct Case {
    const char* text;
    std::int32_t value;  // -999 stands for the default
  };
  // Decimal numbers must fit 32 signed bits, so 2147483648 is refused. Hexadecimal ones may fill
  // all 32 bits and are taken as a bit pattern, so $FFFFFFFF is -1, and a ninth digit is refused.
  // A sign may stand before the "$". Anything left over after the number gives the default.
  const Case cases[] = {
      {"12", 12},
      {"-7", -7},
      {"+5", 5},
      {" 42 ", 42},
      {"\"8\"", 8},
      {"$1F", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"$FFFFFFFF", -1},
      {"$7FFFFFFF", 2147483647},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", -999},
      {"-2147483649", -999},
      {"$100000000", -999},
      {"99999999999999999999", -999},
      {"12a", -999},
      {"1 2", -999},
      {"0x10", -999},
      {"$", -999},
      {"-", -999},
      {"", -999},
      {"--1", -999},
  };
  for (const Case& c : cases) {
    WriteFile(std::string("[S]\nN=") + c.text + "\n");
    EXPECT_EQ(TIniFile(Path()).ReadInteger("S", "N", -999), c.value) << c.text;
  }
}

TEST_F(IniFileTest, BooleansAreIntegersNonZeroIsTrue) {
  struct Case {
    const char* text;
    bool value;
  };
  // "yes" is no integer, so that row gets its true from the default passed below.
  const Case cases[] = {{"0", false}, {"1", true}, {"-1", true}, {"2", true}, {"yes", true}};
  for (const Case& c : cases) {
    WriteFile(std::string("[S]\nB=") + c.text + "\n");
    EXPECT_EQ(TIniFile(Path()).ReadBool("S", "B", true), c.value) << c.text;
  }
  // This is the first use of ini_, so it reads the file as the last row left it and replaces "yes"
  // by 0.
  ini_.WriteBool("S", "B", false);
  ini_.WriteBool("S", "C", true);
  EXPECT_EQ(FileBytes(), "[S]\nB=0\nC=1\n");
}

TEST_F(IniFileTest, AnObjectReadsItsFileOnceAndKeepsItsOwnWrites) {
  WriteFile("[S]\nA=1\nB=2\n");
  EXPECT_EQ(ini_.ReadInteger("S", "A", 0), 1);
  // Another program changes the file: this object keeps what it read.
  WriteFile("[S]\nA=10\nB=20\n");
  // B was not asked for before the change and still gives 2, not 20: the first read took in the
  // whole file.
  EXPECT_EQ(ini_.ReadInteger("S", "B", 0), 2);
  ini_.WriteInteger("S", "C", 3);
  EXPECT_EQ(ini_.ReadInteger("S", "C", 0), 3);
  EXPECT_EQ(ini_.ReadSection("S"), (std::vector<std::string>{"A", "B", "C"}));
  // The next object reads the file as it is now.
  const TIniFile next(Path());
  EXPECT_EQ(next.ReadInteger("S", "C", 0), 3);
}

// Both ends of the range belong to it, as the range from -5 to -5 shows. A missing key gives the
// default, and a value outside the range raises an error instead of being clipped or replaced.
TEST_F(IniFileTest, AValueOutsideItsFieldNamesTheFileSectionKeyAndRange) {
  WriteFile("[Preferences]\nHotKey = 99999999\nDelay=-5\n");
  EXPECT_EQ(ini_.ReadIntegerInRange("Preferences", "Delay", 0, -32768, 32767), -5);
  EXPECT_EQ(ini_.ReadIntegerInRange("Preferences", "Missing", 7, 0, 10), 7);
  EXPECT_EQ(ini_.ReadIntegerInRange("Preferences", "Delay", 0, -5, -5), -5);
  try {
    // The message repeats the section as the caller spelled it, in lower case here, and the value
    // as it stands in the file.
    ini_.ReadIntegerInRange("preferences", "HotKey", 121, 0, 65535);
    FAIL() << "no range error";
  } catch (const ERangeError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Range check error in " + Path() +
                  ":\n[preferences] HotKey=99999999 is not in the range 0 to 65535.\nCorrect "
                  "or remove the line and start again.");
  }
}

TEST_F(IniFileTest, ManySectionsAndKeysAreFoundAsInASmallFile) {
  std::string bytes;
  for (int s = 0; s < 50; ++s) {
    bytes += "[Section" + std::to_string(s) + "]\n";
    for (int k = 0; k < 200; ++k)
      bytes += "Key" + std::to_string(k) + "=" + std::to_string(s * k) + "\n";
  }
  // A second copy in another spelling, far from the first: Section7 must still answer from its
  // first copy, where Key1 is 7 * 1.
  bytes += "[section7]\nKey1=second copy\n";
  WriteFile(bytes);
  EXPECT_EQ(ini_.ReadInteger("SECTION49", "key199", -1), 49 * 199);
  EXPECT_EQ(ini_.ReadString("Section7", "Key1", ""), "7");
  EXPECT_EQ(ini_.ReadSection("Section3").size(), 200u);
  ini_.WriteString("Section10", "Key5", "changed");
  // Takes out 201 lines at the top of the file, so whatever is remembered about the places of
  // later lines has to follow. Key5 of Section11 must still be 11 * 5 = 55.
  ini_.EraseSection("Section0");
  EXPECT_EQ(ini_.ReadString("Section10", "Key5", ""), "changed");
  EXPECT_EQ(ini_.ReadInteger("Section11", "Key5", -1), 55);
  EXPECT_FALSE(ini_.SectionExists("Section0"));
  const TIniFile next(Path());
  EXPECT_EQ(next.ReadString("Section10", "Key5", ""), "changed");
  EXPECT_FALSE(next.SectionExists("Section0"));
}

// Reading uses only the first copy of a section, but erasing takes all of them. Otherwise the copy
// [a] would come to light as the section once the first was gone. The comment between the lines of
// the section goes with it.
TEST_F(IniFileTest, EraseSectionRemovesEveryCopyAndItsLines) {
  WriteFile("[A]\nX=1\n; about A\n[B]\nY=2\n[a]\nZ=3\n");
  ini_.EraseSection("A");
  EXPECT_EQ(FileBytes(), "[B]\nY=2\n");
  EXPECT_FALSE(ini_.SectionExists("A"));
}

// The repeated "x" goes as well, since it would otherwise become the first match and give the key
// a value again. The X of the other section stays.
TEST_F(IniFileTest, DeleteKeyRemovesOnlyThatKey) {
  WriteFile("[A]\nX=1\nY=2\nx=again\n[B]\nX=3\n");
  ini_.DeleteKey("A", "X");
  EXPECT_EQ(FileBytes(), "[A]\nY=2\n[B]\nX=3\n");
  EXPECT_EQ(ini_.ReadString("A", "X", "gone"), "gone");
}

TEST_F(IniFileTest, EntriesTheLineFormatCannotHoldAreRefusedAndChangeNothing) {
  WriteFile("[S]\nK=old\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // Each of these would read back as something else: a line break starts a new line, "a=b" would
  // be the key "a", ";K" a comment and "[K]" a header, and "S]" would close its header too early.
  const Case cases[] = {
      {"S", "K", "two\r\nInjected=1"},
      {"S", "K", "line\nbreak"},
      {"S", "a=b", "v"},
      {"S", "", "v"},
      {"S", " ", "v"},
      {"S", ";K", "v"},
      {"S", "[K]", "v"},
      {"S]", "K", "v"},
      {"S\n[T", "K", "v"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(ini_.WriteString(c.section, c.key, c.value), Exception) << c.key << c.value;
  }
  EXPECT_EQ(FileBytes(), "[S]\nK=old\n");
}

// Only the file is created when missing, never the folder it belongs in.
TEST_F(IniFileTest, WriteIntoAMissingFolderRaisesCreateError) {
  TIniFile ini(folder_.File("no such folder/X.INI"));
  try {
    ini.WriteString("S", "K", "v");
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file " + folder_.File("no such folder/X.INI"));
  }
}

// Files of this process may not grow beyond a few bytes while it lives, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // By default SIGXFSZ ends the process. While it is ignored, a write past the limit fails with
    // an error that the code can report.
    saved_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without special rights.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal's handling, so no write can meet the low limit while the
  // signal is deadly again.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_signal_);
  }
  // A copy would put the saved limit and handling back a second time, perhaps while another limit
  // is in force.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*saved_signal_)(int) = SIG_DFL;
};

TEST_F(IniFileTest, AWriteThatDoesNotFitNamesTheFileAndLeavesItAsItWas) {
  // 47 bytes, well over the limit of 16 set below, so writing the file anew is bound to fail.
  const std::string old = "[S]\nK=" + std::string(40, 'x') + "\n";
  WriteFile(old);
  std::string message;
  {
    // The limit holds for the whole process, so it lives only in this block; the message is kept
    // and checked after it has gone.
    const FileSizeLimit full(16);
    try {
      ini_.WriteString("S", "L", "more");
    } catch (const EFCreateError& error) {
      message = error.what();
    }
  }
  EXPECT_EQ(message, "Stream write error on " + Path() + ": File too large");
  EXPECT_EQ(FileBytes(), old);
  // No half-written helper file may be left beside the old one.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"QUILLMRK.INI"}));
  // What the object holds is what the file holds.
  EXPECT_EQ(ini_.ReadString("S", "L", "none"), "none");
}

TEST_F(IniFileTest, WritesLeaveOnlyTheFileAndKeepItsPermissions) {
  WriteFile("[S]\nK=1\n");
  // A mode that a newly created file would not usually get, so a write that lost the old
  // permissions would show.
  ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
  for (int i = 0; i < 5; ++i) ini_.WriteInteger("S", "K", i);
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"QUILLMRK.INI"}));
  struct stat info {};
  ASSERT_EQ(::stat(Path().c_str(), &info), 0);
  // The mask drops the bits for the kind of file and keeps only the permissions.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Putting a new file in place under the link's own name would replace the link, so the write has
// to reach the file it points to.
TEST_F(IniFileTest, ALinkToTheFileStaysALink) {
  folder_.Write("real.ini", "[S]\nK=1\n");
  const std::string link = folder_.File("link.ini");
  ASSERT_EQ(::symlink(folder_.File("real.ini").c_str(), link.c_str()), 0);
  TIniFile ini(link);
  ini.WriteInteger("S", "K", 2);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(folder_.Read("real.ini"), "[S]\nK=2\n");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A run of writes held for one update: the file holds the old lines until it is updated, all
// of them after, and none when the object went without updating (as after a crash).
TEST_F(IniFileTest, HeldWritesReachTheFileTogetherOrNotAtAll) {
  WriteFile("[Preferences]\nHotKey=121\nBeepOnHotKey=0\n");
  {
    // This object goes out of scope without UpdateFile. Its destructor must drop the held writes,
    // not save them.
    TIniFile ini(Path());
    ini.BeginUpdate();
    ini.WriteInteger("Preferences", "HotKey", 117);
    ini.WriteBool("Preferences", "BeepOnHotKey", true);
    ini.EraseSection("FileShortcuts");
    // The object answers from its own lines, so held writes can be read back at once although the
    // file still has the old value.
    EXPECT_EQ(ini.ReadInteger("Preferences", "HotKey", 0), 117) << "read back before the update";
    EXPECT_EQ(FileBytes(), "[Preferences]\nHotKey=121\nBeepOnHotKey=0\n");
  }
  EXPECT_EQ(FileBytes(), "[Preferences]\nHotKey=121\nBeepOnHotKey=0\n");

  TIniFile ini(Path());
  ini.BeginUpdate();
  ini.WriteInteger("Preferences", "HotKey", 117);
  ini.WriteBool("Preferences", "BeepOnHotKey", true);
  // Writes all held changes in one go and ends the holding, so a later write needs no further
  // call.
  ini.UpdateFile();
  EXPECT_EQ(FileBytes(), "[Preferences]\nHotKey=117\nBeepOnHotKey=1\n");
  // Writes after the update go to the file at once again.
  ini.WriteString("Preferences", "Delay", "5");
  EXPECT_EQ(FileBytes(), "[Preferences]\nHotKey=117\nBeepOnHotKey=1\nDelay=5\n");
}

}  // namespace
}  // namespace platform
