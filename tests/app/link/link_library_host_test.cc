// The link-library host against real plug-ins: which library is loaded and when, the
// callbacks bound by name and called with their arguments, and the roads that load libraries.
#include "app/link/link_library_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/link/link_messages.h"
#include "engine/main_window_messages.h"
#include "fake_link_context.h"
#include "link_call_log.h"
#include "platform/desktop.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"
#include "tests/temporary_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using engine::kAltBit;
using engine::kCtrlBit;
using engine::kShiftBit;
using engine::LinkCallback;

const std::string kProgramFolder = QM_TEST_LINK_PROGRAM_DIR;
const std::string kTestLink = kProgramFolder + "/TESTLINK.so";
const std::string kTestPart = kProgramFolder + "/TESTPART.so";
const std::string kQm5Link = kProgramFolder + "/QM5LINK.so";

// A handle whose upper bits are set: cutting it to 16 or 32 bits would name another window.
constexpr platform::HWND kWindow = platform::sim::SimDesktop::kFirstForeignWindow + 7;

test_link::LinkLog& Log() { return test_link::TheLinkLog(); }

class LinkLibraryHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    saved_program_ = platform::ProgramFileName();
    // The program folder is the plug-ins' folder, as bin/ is for the real program.
    platform::SetProgramFileName(kProgramFolder + "/QUILLMRK");
    Log().Reset();
  }
  void TearDown() override {
    host_.Unload();
    platform::SetProgramFileName(saved_program_);
  }

  std::vector<std::string> CallNames() const { return Log().CallNames(); }

  platform::sim::SimDesktop* desktop_ = nullptr;
  std::string saved_program_;
  std::vector<std::string> errors_;
  app::TLinkLibraryHost host_{[this](const std::string& path) { errors_.push_back(path); }};
};

// ---- Loading and unloading

TEST_F(LinkLibraryHostTest, LoadsByFullPathAndBindsEveryCallback) {
  host_.LoadLinkLibrary(kTestLink, "HEADER.QMD");

  EXPECT_TRUE(host_.Loaded());
  EXPECT_TRUE(static_cast<bool>(host_.LinkLibraryHandle()));
  EXPECT_EQ(host_.LinkLibraryName(), kTestLink);
  EXPECT_EQ(host_.CloseFileName(), "HEADER.QMD");
  EXPECT_THAT(Log().lifetime(), ElementsAre("load TESTLINK"));
  EXPECT_THAT(errors_, IsEmpty());
  for (std::size_t i = 0; i < engine::kLinkCallbackCount; ++i) {
    EXPECT_TRUE(host_.HasCallback(static_cast<LinkCallback>(i))) << engine::kLinkCallbackNames[i];
  }
}

TEST_F(LinkLibraryHostTest, TheSamePathKeepsTheLibraryAndItsCloseFileName) {
  host_.LoadLinkLibrary(kTestLink, "FIRST.QMD");
  host_.LoadLinkLibrary(kTestLink, "SECOND.QMD");

  EXPECT_TRUE(host_.Loaded());
  EXPECT_THAT(Log().lifetime(), ElementsAre("load TESTLINK"));
  EXPECT_EQ(host_.CloseFileName(), "FIRST.QMD");
}

TEST_F(LinkLibraryHostTest, AnEmptyPathUnloadsAndEveryCallbackIsSkipped) {
  host_.LoadLinkLibrary(kTestLink, "HEADER.QMD");
  host_.LoadLinkLibrary("", "");

  EXPECT_FALSE(host_.Loaded());
  EXPECT_EQ(host_.LinkLibraryName(), "");
  EXPECT_THAT(Log().lifetime(), ElementsAre("load TESTLINK", "unload TESTLINK"));
  for (std::size_t i = 0; i < engine::kLinkCallbackCount; ++i) {
    EXPECT_FALSE(host_.HasCallback(static_cast<LinkCallback>(i)));
  }
  Log().SetAnswer("QM_ONKEYDOWN", 1);
  EXPECT_EQ(host_.OnKeyDown('A'), 0);
  host_.OnTransferDone();
  EXPECT_THAT(CallNames(), IsEmpty());
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(LinkLibraryHostTest, AnotherPathUnloadsTheOldLibraryBeforeLoadingTheNew) {
  host_.LoadLinkLibrary(kTestLink, "HEADER.QMD");
  host_.LoadLinkLibrary(kTestPart, "OTHER.QMD");

  EXPECT_THAT(Log().lifetime(), ElementsAre("load TESTLINK", "unload TESTLINK", "load TESTPART"));
  EXPECT_EQ(host_.LinkLibraryName(), kTestPart);
  EXPECT_EQ(host_.CloseFileName(), "OTHER.QMD");
}

TEST_F(LinkLibraryHostTest, AMissingFileShowsOneMessageWithItsFullPathAndLoadsNothing) {
  host_.LoadLinkLibrary(kTestLink, "HEADER.QMD");
  const std::string missing = kProgramFolder + "/MISSING.so";

  host_.LoadLinkLibrary(missing, "HEADER.QMD");

  EXPECT_THAT(errors_, ElementsAre(missing));
  EXPECT_FALSE(host_.Loaded());
  // The name is kept though the load failed, and the old library is gone.
  EXPECT_EQ(host_.LinkLibraryName(), missing);
  EXPECT_THAT(Log().lifetime(), ElementsAre("load TESTLINK", "unload TESTLINK"));
  EXPECT_EQ(host_.OnHotKeyUp(kWindow, platform::VK_F10), 0);
}

TEST_F(LinkLibraryHostTest, AFailedPathIsTriedAgainAndShownAgain) {
  const std::string missing = kProgramFolder + "/MISSING.so";
  host_.LoadLinkLibrary(missing, "");
  host_.LoadLinkLibrary(missing, "");

  EXPECT_THAT(errors_, ElementsAre(missing, missing));
}

TEST_F(LinkLibraryHostTest, AFileThatIsNoLibraryShowsTheMessageAndLoadsNothing) {
  testing_support::TemporaryFolder folder;
  folder.Write("NOTALIB.so", "This is a text, not a shared object.\r\n");

  host_.LoadLinkLibrary(folder.File("NOTALIB.so"), "HEADER.QMD");

  EXPECT_THAT(errors_, ElementsAre(folder.File("NOTALIB.so")));
  EXPECT_FALSE(host_.Loaded());
  EXPECT_FALSE(host_.HasCallback(LinkCallback::kOnKeyDown));
}

TEST_F(LinkLibraryHostTest, APathThatIsNotAFullOneIsRefused) {
  // Not looked up on a search path, nor relative to the working folder.
  for (const std::string path : {"TESTLINK.so", "./TESTLINK.so", "KERNEL"}) {
    errors_.clear();
    host_.LoadLinkLibrary(path, "");
    EXPECT_THAT(errors_, ElementsAre(path));
    EXPECT_FALSE(host_.Loaded()) << path;
  }
}

TEST_F(LinkLibraryHostTest, ALibraryWithSomeCallbacksBindsOnlyThoseNamedExactly) {
  host_.LoadLinkLibrary(kTestPart, "HEADER.QMD");
  Log().SetAnswer("QM_ONKEYDOWN", 1);

  EXPECT_TRUE(host_.HasCallback(LinkCallback::kOnKeyDown));
  EXPECT_TRUE(host_.HasCallback(LinkCallback::kOnHotKeyUp));
  EXPECT_TRUE(host_.HasCallback(LinkCallback::kOnOpenDictionary));
  EXPECT_TRUE(host_.HasCallback(LinkCallback::kSetAutoReplaceOptions));
  // Exported as "qm_onkeyup" and "QM_OnTransferDone": other names.
  EXPECT_FALSE(host_.HasCallback(LinkCallback::kOnKeyUp));
  EXPECT_FALSE(host_.HasCallback(LinkCallback::kOnTransferDone));
  EXPECT_FALSE(host_.HasCallback(LinkCallback::kOnTransferText));

  EXPECT_EQ(host_.OnKeyDown('A'), 1);
  host_.OnKeyUp('A');
  host_.OnTransferDone();
  EXPECT_EQ(host_.OnTransferText(kWindow, "kw", "text"), 0);
  EXPECT_EQ(host_.OnKeywordChange(kWindow, "kw"), 0);
  EXPECT_EQ(host_.OnJammedKeyDown('B'), 0);

  EXPECT_THAT(CallNames(), ElementsAre("QM_ONKEYDOWN"));
  EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(LinkLibraryHostTest, TheDefaultMessageBeepsAndShowsThePlatformsBox) {
  struct Box {
    std::string text, caption;
    platform::UINT type;
  };
  std::vector<Box> boxes;
  platform::UserInterfaceHooks hooks;
  hooks.message_box = [&boxes](std::string_view text, std::string_view caption,
                               platform::UINT type) {
    boxes.push_back({std::string(text), std::string(caption), type});
    return 1;
  };
  platform::SetUserInterfaceHooks(std::move(hooks));
  app::TLinkLibraryHost host;
  const std::string missing = kProgramFolder + "/MISSING.so";

  host.LoadLinkLibrary(missing, "");
  platform::SetUserInterfaceHooks({});

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Error opening " + missing);
  EXPECT_EQ(boxes[0].caption, "Quillmark");
  EXPECT_EQ(boxes[0].type & 0xF0, platform::MB_ICONEXCLAMATION);
  EXPECT_THAT(desktop_->beeps(), ElementsAre(platform::MB_ICONEXCLAMATION));
}

// ---- The callbacks

struct CallbackCase {
  const char* name;
  std::function<void(app::TLinkLibraryHost&)> call;
  std::vector<std::uint64_t> arguments;
  std::vector<std::string> texts;
};

TEST_F(LinkLibraryHostTest, EachCallbackReachesItsExportWithItsArguments) {
  const CallbackCase cases[] = {
      {"QM_ONKEYWORDCHANGE",
       [](auto& h) { h.OnKeywordChange(kWindow, "keyword"); },
       {kWindow},
       {"keyword"}},
      {"QM_ONKEYDOWN", [](auto& h) { h.OnKeyDown(kShiftBit | 'A'); }, {'A', 1, 0, 0}, {}},
      {"QM_ONKEYUP", [](auto& h) { h.OnKeyUp(kCtrlBit | platform::VK_F10); }, {0x79, 0, 1, 0}, {}},
      {"QM_ONHOTKEYUP",
       [](auto& h) { h.OnHotKeyUp(kWindow, kShiftBit | kCtrlBit | kAltBit | platform::VK_F10); },
       {kWindow, 0x79, 1, 1, 1},
       {}},
      {"QM_ONOPENDICTIONARY",
       [](auto& h) { h.OnOpenDictionary("/home/u/WORK.QMD", kWindow); },
       {kWindow},
       {"/home/u/WORK.QMD"}},
      {"QM_ONCLOSEDICTIONARY",
       [](auto& h) { h.OnCloseDictionary(kWindow); },
       {kWindow},
       {"HEADER.QMD"}},
      {"QM_ONTRANSFERTEXT",
       [](auto& h) { h.OnTransferText(kWindow, "sig", "Regards {@DATE}"); },
       {kWindow},
       {"sig", "Regards {@DATE}"}},
      {"QM_ONJAMMEDKEYDOWN", [](auto& h) { h.OnJammedKeyDown('B'); }, {'B', 0, 0, 0}, {}},
      {"QM_ONJAMMEDKEYUP", [](auto& h) { h.OnJammedKeyUp(kAltBit | 'C'); }, {'C', 0, 0, 1}, {}},
      {"QM_ONMOUSECLICKED", [](auto& h) { h.OnMouseClicked(0x204); }, {0x204}, {}},
      {"QM_ONTRANSFERDONE", [](auto& h) { h.OnTransferDone(); }, {}, {}},
      {"QM_SETAUTOREPLACEOPTIONS", [](auto& h) { h.SetAutoReplaceOptions(0x1F); }, {0x1F}, {}},
  };
  host_.LoadLinkLibrary(kTestLink, "HEADER.QMD");

  for (const CallbackCase& c : cases) {
    Log().Reset();
    c.call(host_);
    EXPECT_THAT(Log().calls(),
                ElementsAre(test_link::Call{"TESTLINK", c.name, c.arguments, c.texts}))
        << c.name;
  }
}

TEST_F(LinkLibraryHostTest, AnswersAreTheLibrarysSixteenBitResults) {
  host_.LoadLinkLibrary(kTestLink, "");
  Log().SetAnswer("QM_ONKEYWORDCHANGE", 2);
  Log().SetAnswer("QM_ONKEYDOWN", 1);
  Log().SetAnswer("QM_ONHOTKEYUP", 3);
  Log().SetAnswer("QM_ONTRANSFERTEXT", 1);
  // The hook gets this answer sign-extended.
  Log().SetAnswer("QM_ONJAMMEDKEYDOWN", -1);

  EXPECT_EQ(host_.OnKeywordChange(kWindow, "k"), 2);
  EXPECT_EQ(host_.OnKeyDown('K'), 1);
  EXPECT_EQ(host_.OnHotKeyUp(kWindow, platform::VK_F10), 3);
  EXPECT_EQ(host_.OnTransferText(kWindow, "k", "t"), 1);
  EXPECT_EQ(static_cast<platform::LRESULT>(host_.OnJammedKeyDown('J')), -1);
}

TEST_F(LinkLibraryHostTest, ACallbackThatFailsAnswersZeroAndNothingEscapes) {
  host_.LoadLinkLibrary(kTestLink, "");
  Log().SetAnswer("QM_ONKEYDOWN", 1);
  Log().SetThrowing("QM_ONKEYDOWN");

  EXPECT_EQ(host_.OnKeyDown('A'), 0);
  EXPECT_THAT(CallNames(), ElementsAre("QM_ONKEYDOWN"));
  EXPECT_TRUE(host_.Loaded());
}

TEST_F(LinkLibraryHostTest, ALibraryChangedFromInsideItsOwnCallbackIsUnloadedWhenItReturns) {
  // The library makes the main window drop it while its callback still runs.
  link_test::FakeLinkContext main_window;
  constexpr platform::UINT kDropLibrary = platform::WM_USER + 50;
  main_window.on_other_message = [this](platform::UINT message) {
    if (message == kDropLibrary) host_.Unload();
  };
  host_.LoadLinkLibrary(kTestLink, "");
  host_.OnOpenDictionary("/d/A.QMD", main_window.window());
  Log().Script("QM_ONKEYDOWN", {{kDropLibrary, 0, std::nullopt, 0, false}});

  host_.OnKeyDown('A');

  EXPECT_FALSE(host_.Loaded());
  EXPECT_THAT(Log().lifetime(), ElementsAre("load TESTLINK", "unload TESTLINK"));
  EXPECT_THAT(CallNames(), ElementsAre("QM_ONOPENDICTIONARY", "QM_ONKEYDOWN"));
}

// ---- Header names and the program folder

struct HeaderNameCase {
  std::string name;
  std::optional<std::string> file;  // in the program folder; nullopt: refused
};

TEST(LinkLibraryPathForHeaderName, MapsABareNameToItsSharedObjectAndRefusesTheRest) {
  const HeaderNameCase cases[] = {
      {"QM5LINK.DLL", "QM5LINK.so"},
      {"qm5link.dll", "qm5link.so"},
      {"  MYLINK.DLL\t", "MYLINK.so"},
      {"MY.LINK.DLL", "MY.LINK.so"},
      {"NOEXT", "NOEXT.so"},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"../QM5LINK.DLL", std::nullopt},
      {"..", std::nullopt},
      {"A..DLL", std::nullopt},
      {"SUB/QM5LINK.DLL", std::nullopt},
      {"/usr/lib/QM5LINK.DLL", std::nullopt},
      {"SUB\\QM5LINK.DLL", std::nullopt},
      {"C:\\QM\\QM5LINK.DLL", std::nullopt},
      {std::string("EVIL\0.DLL", 9), std::nullopt},
      {"QM5\tLINK.DLL", std::nullopt},
      {"QM5\nLINK.DLL", std::nullopt},
  };
  for (const HeaderNameCase& c : cases) {
    const std::optional<std::string> expected =
        c.file ? std::optional<std::string>("/opt/qm/" + *c.file) : std::nullopt;
    EXPECT_EQ(app::LinkLibraryPathForHeaderName(c.name, "/opt/qm/"), expected) << c.name;
  }
}

TEST(SplitKeyCode, GivesTheKeyAndEachFlagAsOneOrZero) {
  struct Case {
    engine::KeyCode code;
    app::LinkKeyArguments expected;
  };
  const Case cases[] = {
      {'A', {'A', 0, 0, 0}},
      {static_cast<engine::KeyCode>(kShiftBit | 'A'), {'A', 1, 0, 0}},
      {static_cast<engine::KeyCode>(kCtrlBit | platform::VK_F10), {0x79, 0, 1, 0}},
      {static_cast<engine::KeyCode>(kAltBit | platform::VK_SPACE), {0x20, 0, 0, 1}},
      {static_cast<engine::KeyCode>(kShiftBit | kCtrlBit | kAltBit | 0xFF), {0xFF, 1, 1, 1}},
      // Bits that are no modifier do not leak into the key.
      {static_cast<engine::KeyCode>(0x1F00 | 'Z'), {'Z', 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(app::SplitKeyCode(c.code), c.expected) << c.code;
}

// ---- The roads

class LinkLibraryRoadTest : public LinkLibraryHostTest {
 protected:
  static app::OpenedDictionary Dictionary(std::string link_library,
                                          std::string header_name = "WORK.QMD") {
    return {"/home/u/" + header_name, std::move(header_name), std::move(link_library)};
  }
};

TEST_F(LinkLibraryRoadTest, OpeningADictionaryLoadsItsLibraryThenSetsOptionsThenOpens) {
  host_.DictionaryOpened(Dictionary("TESTLINK.DLL"), /*auto_replace=*/false, 0x0D, kWindow);

  EXPECT_EQ(host_.LinkLibraryName(), kTestLink);
  EXPECT_EQ(host_.CloseFileName(), "WORK.QMD");
  EXPECT_THAT(Log().calls(),
              ElementsAre(test_link::Call{"TESTLINK", "QM_SETAUTOREPLACEOPTIONS", {0x0D}, {}},
                          test_link::Call{
                              "TESTLINK", "QM_ONOPENDICTIONARY", {kWindow}, {"/home/u/WORK.QMD"}}));
}

TEST_F(LinkLibraryRoadTest, TheNextOpeningClosesWithTheHeaderNameTheLibraryWasLoadedFor) {
  host_.DictionaryOpened(Dictionary("TESTLINK.DLL", "FIRST.QMD"), false, 0, kWindow);
  host_.OpeningDictionary(kWindow);
  // The same library for the next dictionary: kept, and so is its close file name.
  host_.DictionaryOpened(Dictionary("TESTLINK.DLL", "SECOND.QMD"), false, 0, kWindow);
  Log().Reset();

  host_.OpeningDictionary(kWindow);

  EXPECT_THAT(Log().calls(), ElementsAre(test_link::Call{
                                 "TESTLINK", "QM_ONCLOSEDICTIONARY", {kWindow}, {"FIRST.QMD"}}));
}

TEST_F(LinkLibraryRoadTest, ADictionaryNamingNoneLoadsQm5LinkOnlyWithAutoReplace) {
  host_.DictionaryOpened(Dictionary(""), /*auto_replace=*/false, 0, kWindow);
  EXPECT_FALSE(host_.Loaded());

  host_.DictionaryOpened(Dictionary(""), /*auto_replace=*/true, 1, kWindow);
  EXPECT_EQ(host_.LinkLibraryName(), kQm5Link);
  EXPECT_THAT(Log().calls(),
              ElementsAre(test_link::Call{"QM5LINK", "QM_SETAUTOREPLACEOPTIONS", {1}, {}},
                          test_link::Call{
                              "QM5LINK", "QM_ONOPENDICTIONARY", {kWindow}, {"/home/u/WORK.QMD"}}));
}

TEST_F(LinkLibraryRoadTest, ADictionaryNamingNoneKeepsTheLibraryLoadedWithoutAutoReplace) {
  host_.DictionaryOpened(Dictionary("TESTLINK.DLL"), false, 0, kWindow);
  Log().Reset();

  host_.DictionaryOpened(Dictionary("", "OTHER.QMD"), false, 0, kWindow);

  EXPECT_EQ(host_.LinkLibraryName(), kTestLink);
  EXPECT_THAT(CallNames(), ElementsAre("QM_SETAUTOREPLACEOPTIONS", "QM_ONOPENDICTIONARY"));
}

TEST_F(LinkLibraryRoadTest, AutoReplaceOffUnloadsTheDictionarysLibraryAndOnLoadsQm5Link) {
  const app::OpenedDictionary dictionary = Dictionary("TESTLINK.DLL");
  host_.DictionaryOpened(dictionary, false, 0, kWindow);

  host_.AutoReplaceSwitched(false, dictionary, 0, kWindow);
  EXPECT_FALSE(host_.Loaded());
  EXPECT_EQ(host_.LinkLibraryName(), "");

  Log().Reset();
  host_.AutoReplaceSwitched(true, dictionary, 0x03, kWindow);
  EXPECT_EQ(host_.LinkLibraryName(), kQm5Link);
  EXPECT_THAT(Log().calls(),
              ElementsAre(test_link::Call{"QM5LINK", "QM_SETAUTOREPLACEOPTIONS", {0x03}, {}},
                          test_link::Call{
                              "QM5LINK", "QM_ONOPENDICTIONARY", {kWindow}, {"/home/u/WORK.QMD"}}));
}

TEST_F(LinkLibraryRoadTest, AutoReplaceOnReplacesTheDictionarysOwnLibrary) {
  const app::OpenedDictionary dictionary = Dictionary("TESTLINK.DLL");
  host_.DictionaryOpened(dictionary, false, 0, kWindow);

  host_.AutoReplaceSwitched(true, dictionary, 1, kWindow);

  EXPECT_EQ(host_.LinkLibraryName(), kQm5Link);
  EXPECT_THAT(Log().lifetime(), ElementsAre("load TESTLINK", "unload TESTLINK", "load QM5LINK"));
}

TEST_F(LinkLibraryRoadTest, AHeaderNameLeadingOutOfTheProgramFolderIsRefused) {
  host_.DictionaryOpened(Dictionary("TESTLINK.DLL"), false, 0, kWindow);
  Log().Reset();

  host_.DictionaryOpened(Dictionary("../TESTLINK.DLL"), false, 0, kWindow);

  EXPECT_THAT(errors_, ElementsAre(kProgramFolder + "/../TESTLINK.DLL"));
  EXPECT_FALSE(host_.Loaded());
  // The program goes on without a library: the calls are skipped.
  EXPECT_THAT(CallNames(), IsEmpty());
  EXPECT_THAT(Log().lifetime(), ElementsAre("unload TESTLINK"));
}

TEST_F(LinkLibraryRoadTest, AMissingDefaultLibraryShowsItsSharedObjectsPath) {
  platform::SetProgramFileName("/nonexistent/folder/QUILLMRK");

  host_.AutoReplaceSwitched(true, Dictionary(""), 1, kWindow);

  EXPECT_THAT(errors_, ElementsAre("/nonexistent/folder/QM5LINK.so"));
  EXPECT_FALSE(host_.Loaded());
}

}  // namespace
