// The main window's start-up and settings: the defaults, the rules of each INI key, settings
// errors that end the program, the file shortcuts, what is written back and when, a second
// copy of the program, and closing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <filesystem>

#include "app/adapters/qt_placed_form.h"
#include "app/adapters/qt_text.h"
#include "app/controls/grab_bar.h"
#include "app/controls/page_tab_bar.h"
#include "engine/link_library_api.h"
#include "main_form_fixture.h"
#include "platform/ini_file.h"

namespace main_form_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr engine::KeyCode kF6 = 0x75;
constexpr engine::KeyCode kF10 = 0x79;
constexpr engine::KeyCode kShiftIns = engine::kShiftBit | 0x2D;

std::vector<std::string> ActionTexts(const QMenu& menu) {
  std::vector<std::string> texts;
  for (const QAction* action : menu.actions())
    texts.push_back(app::AnsiFromQString(action->text()));
  return texts;
}

using StartupTest = MainFormTest;

TEST_F(StartupTest, WithoutAnyFileTheDefaultsHoldAndTheOpenDialogAsksForADictionary) {
  app::TMainForm& form = Start();
  EXPECT_TRUE(form.Started);
  EXPECT_TRUE(form.SettingsLoaded);
  EXPECT_FALSE(form.AlreadyRunning);
  EXPECT_EQ(HookState(), hook_library::FSM_QUIET);

  ASSERT_EQ(file_dialogs_.size(), 1u);
  EXPECT_EQ(file_dialogs_[0].title, "Quillmark - Open Dictionary");
  EXPECT_EQ(file_dialogs_[0].default_extension, "QMD");
  EXPECT_EQ(file_dialogs_[0].filter, "Dictionaries (*.qmd)|*.QMD");
  EXPECT_TRUE(file_dialogs_[0].file_must_exist);
  EXPECT_EQ(file_dialogs_[0].initial_folder, ProgramFolder());

  EXPECT_EQ(form.HotKeyCode, kF10);
  ASSERT_FALSE(form.KeyList.empty());
  EXPECT_EQ(form.KeyList[0].text, "121");
  EXPECT_EQ(form.PasteKeyCode, kShiftIns);
  EXPECT_EQ(form.PasteEscape, KeyEscape(kShiftIns));
  EXPECT_TRUE(form.AutoReplaceChk->isChecked());
  EXPECT_EQ(form.AutoReplaceOptions,
            engine::kAutoReplace | engine::kAutoReplaceHint | engine::kAutoComplete);
  EXPECT_TRUE(form.UseClipboard);
  EXPECT_TRUE(form.BeepOnEmptyText);
  EXPECT_TRUE(form.DisplayShortCuts);
  EXPECT_FALSE(form.RemainIconized || form.BeepOnHotKey || form.QuickKeywordInput ||
               form.RunMinimized || form.NoConfirmExit || form.AutoSave || form.BeepAfterInsert);
  EXPECT_EQ(form.TypingDelay, 0);
  EXPECT_EQ(form.GetBackgroundColor(), 16777088);

  // Centred on the screen (the frame that comes with the first show aside).
  const app::QtPlacedForm placement(form);
  const platform::ScreenSize screen = desktop_->Screen();
  constexpr int kFrame = 4;
  EXPECT_NEAR(placement.Left(), (screen.width - placement.Width()) / 2, kFrame);
  EXPECT_NEAR(placement.Top(), (screen.height - placement.Height()) / 2, kFrame);

  EXPECT_EQ(app::AnsiFromQString(form.windowTitle()), "Quillmark 5 - [None]");
  EXPECT_EQ(form.ApplicationTitle(), "Quillmark 5 [None]");
  EXPECT_TRUE(form.DictionaryFileName.empty());
}

struct IniRule {
  const char* name;
  const char* preferences;  // lines of [Preferences]
  std::function<void(app::TMainForm&)> check;
};

class IniRuleTest : public MainFormTest, public ::testing::WithParamInterface<IniRule> {};

// The window is 500 wide; its client area is as wide.
const IniRule kIniRules[] = {
    {"KeyColBelowEight", "KeyCol=7", [](app::TMainForm& f) { EXPECT_EQ(f.KeyColWidth, 64); }},
    {"KeyColEight", "KeyCol=8", [](app::TMainForm& f) { EXPECT_EQ(f.KeyColWidth, 8); }},
    {"KeyColTooCloseToTheRightEdge", "KeyCol=493",
     [](app::TMainForm& f) { EXPECT_EQ(f.KeyColWidth, 64); }},
    {"KeyColEightFromTheRightEdge", "KeyCol=492",
     [](app::TMainForm& f) { EXPECT_EQ(f.KeyColWidth, 492); }},
    {"ShortCutColFollowsTheSameRule", "ShortCutCol=7\nKeyCol=100",
     [](app::TMainForm& f) {
       EXPECT_EQ(f.ShortCutColWidth, 64);
       EXPECT_EQ(f.KeyColWidth, 100);
     }},
    {"GrabbarEightIsIgnored", "Grabbar=8",
     [](app::TMainForm& f) { EXPECT_EQ(f.GrabBar->y(), 124); }},
    {"GrabbarNineMovesTheBar", "Grabbar=9",
     [](app::TMainForm& f) { EXPECT_EQ(f.GrabBar->y(), 9); }},
    {"GrabbarBelowTheClientIsIgnored", "Grabbar=5000",
     [](app::TMainForm& f) { EXPECT_EQ(f.GrabBar->y(), 124); }},
    {"ClipboardCommandThatIsNoKey", "ClipboardCommand=Nonsense",
     [](app::TMainForm& f) { EXPECT_EQ(f.PasteKeyCode, kShiftIns); }},
    {"ClipboardCommandCtrlV", "ClipboardCommand=Ctrl+V",
     [](app::TMainForm& f) {
       EXPECT_EQ(f.PasteKeyCode, engine::kCtrlBit | 'V');
       EXPECT_EQ(f.PasteEscape, KeyEscape(engine::kCtrlBit | 'V'));
     }},
    {"NegativeDelay", "Delay=-5", [](app::TMainForm& f) { EXPECT_EQ(f.TypingDelay, 0); }},
    {"Delay", "Delay=20", [](app::TMainForm& f) { EXPECT_EQ(f.TypingDelay, 20); }},
    {"HotKey", "HotKey=117",
     [](app::TMainForm& f) {
       EXPECT_EQ(f.HotKeyCode, kF6);
       EXPECT_EQ(f.KeyList.at(0).text, "117");
     }},
    {"BooleansAreIntegersNonZeroTrue",
     "RemainIconized=1\nUseClipboard=0\nBeepOnEmptyText=0\nQuickKeywordInput=2\nAutoSave=1\n"
     "NoConfirmExit=1\nBeepOnHotKey=1\nBeepAfterInsert=1\nRunMinimized=0\nDisplayShortCuts=0",
     [](app::TMainForm& f) {
       EXPECT_TRUE(f.RemainIconized);
       EXPECT_FALSE(f.UseClipboard);
       EXPECT_FALSE(f.BeepOnEmptyText);
       EXPECT_TRUE(f.QuickKeywordInput);
       EXPECT_TRUE(f.AutoSave && f.NoConfirmExit && f.BeepOnHotKey && f.BeepAfterInsert);
       EXPECT_FALSE(f.RunMinimized);
       EXPECT_FALSE(f.DisplayShortCuts);
     }},
    {"AutoReplaceOptionBits",
     "AutoReplace=0\nAutoComplete=0\nAutoReplaceBeep=1\nAutoReplaceHint=0\nAutoReplaceAlwaysShow=1",
     [](app::TMainForm& f) {
       EXPECT_FALSE(f.AutoReplaceChk->isChecked());
       EXPECT_EQ(f.AutoReplaceOptions, engine::kAutoReplaceBeep | engine::kAutoReplaceAlwaysShow);
     }},
    {"BackgroundColor", "BackgroundColor=255",
     [](app::TMainForm& f) { EXPECT_EQ(f.GetBackgroundColor(), 255); }},
    {"SystemBackgroundColor", "BackgroundColor=-16",
     [](app::TMainForm& f) { EXPECT_EQ(f.GetBackgroundColor(), -16); }},
    {"Fonts", "EditorFontSize=14\nEditorFontBold=0\nGridFontSize=12\nGridFontBold=1",
     [](app::TMainForm& f) {
       EXPECT_EQ(f.EditorFont.pointSize(), 14);
       EXPECT_FALSE(f.EditorFont.bold());
       EXPECT_EQ(f.GetGridFont().pointSize(), 12);
       EXPECT_TRUE(f.GetGridFont().bold());
     }},
};

TEST_P(IniRuleTest, TheKeyIsTakenByItsRule) {
  WriteIni("[MainForm]\nTop=10\nLeft=10\nWidth=500\nHeight=400\n[Preferences]\n" +
           std::string(GetParam().preferences) + "\n");
  GetParam().check(Start());
}

INSTANTIATE_TEST_SUITE_P(Keys, IniRuleTest, ::testing::ValuesIn(kIniRules),
                         [](const auto& info) { return std::string(info.param.name); });

struct SettingsError {
  const char* lines;
  // The line as the message quotes it, and the range it names.
  const char* quoted;
  const char* range;
};

void PrintTo(const SettingsError& error, std::ostream* out) { *out << error.lines; }

class SettingsErrorTest : public MainFormTest,
                          public ::testing::WithParamInterface<SettingsError> {};

TEST_P(SettingsErrorTest, AValueThatDoesNotFitEndsTheProgramNamingItsFileKeyAndRange) {
  const std::string ini = std::string(GetParam().lines) + "\n[Other]\nkept=1\n";
  WriteIni(ini);
  EXPECT_FALSE(CreateOnly());
  EXPECT_FALSE(form_->Started);
  const std::string message = "Range check error in " + File("QUILLMRK.INI") + ":\n" +
                              GetParam().quoted + " is not in the range " + GetParam().range +
                              ".\nCorrect or remove the line and start again.";
  EXPECT_THAT(standard_boxes_, ElementsAre(ShownBox{"Quillmark 5 [None]", message}));
  StopForm();
  EXPECT_EQ(ReadIni(), ini);
  EXPECT_FALSE(Exists("PAGES.CFG"));
  EXPECT_FALSE(Exists("HISTORY.CFG"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, SettingsErrorTest,
    ::testing::Values(
        SettingsError{"[Preferences]\nHotKey=99999999", "[Preferences] HotKey=99999999",
                      "0 to 65535"},
        SettingsError{"[Preferences]\nHotKey=-1", "[Preferences] HotKey=-1", "0 to 65535"},
        SettingsError{"[Preferences]\nKeyCol=40000", "[Preferences] KeyCol=40000",
                      "-32768 to 32767"},
        SettingsError{"[Preferences]\nDelay=-40000", "[Preferences] Delay=-40000",
                      "-32768 to 32767"},
        SettingsError{"[Preferences]\nBackgroundColor=-22", "[Preferences] BackgroundColor=-22",
                      "-21 to 50331647"},
        SettingsError{"[Preferences]\nBackgroundColor=50331648",
                      "[Preferences] BackgroundColor=50331648", "-21 to 50331647"},
        SettingsError{"[Preferences]\nEditorFontSize=-2147483648",
                      "[Preferences] EditorFontSize=-2147483648", "-32768 to 32767"},
        SettingsError{"[MainForm]\nTop=-99999", "[MainForm] Top=-99999", "-32768 to 32767"}));

TEST_F(StartupTest, AStatisticsDateThatCannotBeReadStartsTheStatisticsAnew) {
  WriteIni("[MainForm]\nAutoKeys=500\nUserKeys=700\nStatDate=garbage\n");
  app::TMainForm& form = Start();
  EXPECT_EQ(form.AutoKeys, 0);
  EXPECT_EQ(form.UserKeys, 0);
  EXPECT_DOUBLE_EQ(form.StatDate, desktop_->Now());
}

TEST_F(StartupTest, TheStatisticsOfEarlierRunsAreRead) {
  WriteIni("[MainForm]\nAutoKeys=500\nUserKeys=700\nStatDate=19991231120000\n");
  app::TMainForm& form = Start();
  EXPECT_EQ(form.AutoKeys, 500);
  EXPECT_EQ(form.UserKeys, 700);
  EXPECT_EQ(engine::DateTimeToCompact(form.StatDate), "19991231120000");
}

TEST_F(StartupTest, FileShortcutsTakeAnyKeyTextAndTheirMenuItemsTheirCaptions) {
  WriteIni(
      "[FileShortcuts]\n"
      "/apps/EDIT.EXE NOTES.TXT=1234\n"
      "/home/user/work.qmd=117,Work\n"
      "notes.txt=abc,Editor\n"
      "/bin/tool= 8246 , Tool box \n");
  app::TMainForm& form = Start();
  EXPECT_THAT(form.FileShortcutList,
              ElementsAre(app::TCodedString{"/apps/EDIT.EXE NOTES.TXT", 1234},
                          app::TCodedString{"/home/user/work.qmd", kF6},
                          app::TCodedString{"notes.txt", 0}, app::TCodedString{"/bin/tool", 8246}));
  EXPECT_THAT(form.DisplayNameList,
              ElementsAre(app::TCodedString{"", 1234}, app::TCodedString{"Work", kF6},
                          app::TCodedString{"", 0}, app::TCodedString{"Tool box", 8246}));
  EXPECT_THAT(ActionTexts(*form.Shortcuts1),
              ElementsAre("Edit...", "", "EDIT.EXENOTES.TXT", "Work", "notes.txt", "Tool box"));
  EXPECT_EQ(form.Shortcuts1->actions().at(3)->shortcut(), QKeySequence(Qt::Key_F6));
}

TEST_F(StartupTest, SaveSettingsWritesItsKeysAndKeepsEveryOtherLine) {
  WriteIni(
      "; kept as written\n"
      "[Preferences]\nHotKey=117\nKeyCol=100\n"
      "[FileShortcuts]\n/home/user/work.qmd=117,Work\nold=1\n"
      "[Other]\nkept=1\n");
  app::TMainForm& form = Start();
  form.FileShortcutList = {{"/home/user/new.qmd", 8246}};
  form.DisplayNameList = {{"New", 8246}};
  form.HotKeyCode = 0x76;  // a preference: not written by SaveSettings
  form.SaveSettings();

  const platform::TIniFile ini(File("QUILLMRK.INI"));
  const std::string text = ReadIni();
  EXPECT_THAT(text, HasSubstr("; kept as written"));
  EXPECT_EQ(ini.ReadString("Other", "kept", ""), "1");
  EXPECT_EQ(ini.ReadInteger("Preferences", "HotKey", 0), 117);
  EXPECT_EQ(ini.ReadInteger("Preferences", "KeyCol", 0), 100);
  EXPECT_EQ(ini.ReadInteger("Preferences", "ShortCutCol", 0), 64);
  EXPECT_EQ(ini.ReadString("Preferences", "DisplayShortCuts", ""), "1");
  EXPECT_EQ(ini.ReadInteger("Preferences", "Grabbar", 0), 124);
  EXPECT_EQ(ini.ReadString("Preferences", "AutoReplace", ""), "1");
  for (const char* key : {"Top", "Left", "Height", "Width", "UserKeys", "AutoKeys", "StatDate"}) {
    EXPECT_TRUE(ini.ReadString("MainForm", key, "").size() > 0) << key;
  }
  EXPECT_THAT(ini.ReadSection("FileShortcuts"), ElementsAre("/home/user/new.qmd"));
  EXPECT_EQ(ini.ReadString("FileShortcuts", "/home/user/new.qmd", ""), "8246,New");
  for (const char* key : {"UseClipboard", "Delay", "ClipboardCommand", "EditorFontName"}) {
    EXPECT_EQ(ini.ReadString("Preferences", key, "(none)"), "(none)") << key;
  }
}

TEST_F(StartupTest, ThePreferencesKeysAreWrittenOnlyAfterThePreferencesDialog) {
  bool opened = false;
  int start_page = -1;
  windows_.execute_preferences = [&](app::TMainForm& form, int page) {
    opened = true;
    start_page = page;
    form.HotKeyCode = kF6;
    form.UseClipboard = false;
    form.TypingDelay = 15;
    form.SetClipboardCommand(engine::kCtrlBit | 'V');
    return true;
  };
  app::TMainForm& form = Start();
  EXPECT_TRUE(form.Preferences1->isEnabled());
  form.EditShortcuts1->trigger();
  EXPECT_TRUE(opened);
  EXPECT_EQ(start_page, 2);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.KeyList.at(0).text, "117");

  const platform::TIniFile ini(File("QUILLMRK.INI"));
  EXPECT_EQ(ini.ReadInteger("Preferences", "HotKey", 0), 117);
  EXPECT_EQ(ini.ReadString("Preferences", "UseClipboard", ""), "0");
  EXPECT_EQ(ini.ReadString("Preferences", "ClipboardCommand", ""), "Ctrl+V");
  EXPECT_EQ(ini.ReadInteger("Preferences", "Delay", 0), 15);
  EXPECT_EQ(ini.ReadString("Preferences", "AutoComplete", ""), "1");
  EXPECT_EQ(ini.ReadString("Preferences", "BeepOnEmptyText", ""), "1");
  EXPECT_EQ(ini.ReadInteger("Preferences", "BackgroundColor", 0), 16777088);
  // SaveSettings ran as well.
  EXPECT_EQ(ini.ReadInteger("Preferences", "Grabbar", 0), 124);
}

TEST_F(StartupTest, ThePreferencesCommandsWaitForTheirDialog) {
  app::TMainForm& form = Start();
  EXPECT_FALSE(form.Preferences1->isEnabled());
  EXPECT_FALSE(form.EditShortcuts1->isEnabled());
  // Every other command has its window.
  for (QAction* command : {form.Info1, form.Stats1, form.PrinttoFile1, form.Add1, form.Find1,
                           form.FindNext1, form.Add2}) {
    EXPECT_TRUE(command->isEnabled()) << app::AnsiFromQString(command->text());
  }
  EXPECT_EQ(form.Find1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  EXPECT_EQ(form.FindNext1->shortcut(), QKeySequence(Qt::Key_F3));
  EXPECT_EQ(form.Open1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
  EXPECT_EQ(form.Save1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST_F(StartupTest, ASecondCopyShowsItsMessageAndEndsWithoutTouchingTheSettings) {
  WriteIni("[Other]\nkept=1\n");
  Start();
  auto second = std::make_unique<app::TMainForm>(&windows_);
  ASSERT_TRUE(second->Create());
  EXPECT_TRUE(second->AlreadyRunning);
  EXPECT_FALSE(second->Started);
  second->show();
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Quillmark",
                                   "Quillmark (or another version of it) is already "
                                   "running!"}));
  RunDesktop();  // the posted WM_CLOSE
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(answers_->shown().size(), 1u) << "no exit question";
  second.reset();
  EXPECT_EQ(ReadIni(), "[Other]\nkept=1\n");
  EXPECT_FALSE(Exists("PAGES.CFG"));
  EXPECT_FALSE(Exists("HISTORY.CFG"));

  // The first copy still holds the keyboard hook.
  EXPECT_EQ(HookState(), hook_library::FSM_QUIET);
  form_->Hook().HookSetFSMState(hook_library::FSM_LISTEN);
  PressHotKey();
  EXPECT_TRUE(form_->TypeItBtn->isEnabled());
}

TEST_F(StartupTest, ClosingAsksToSaveAModifiedDictionaryAndCancelKeepsTheProgram) {
  const std::string work = WriteDictionary("WORK.QMD", {{"a", "", "A"}});
  QueueFileAnswer(work);
  app::TMainForm& form = Start();
  form.SetModified(true);
  answers_->Queue(app::mrCancel);
  EXPECT_FALSE(CloseForm());
  EXPECT_TRUE(form.Modified);
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Quillmark",
                                   "The dictionary 'WORK.QMD' has been modified.\r\nDo you wish "
                                   "to save changes to disk?"}));
  // The settings were saved before the question.
  EXPECT_THAT(ReadIni(), HasSubstr("Grabbar=124"));

  // No: closes without saving, after the exit question.
  answers_->Queue(app::mrNo);
  answers_->Queue(app::mrOk);
  EXPECT_TRUE(CloseForm());
  ASSERT_EQ(answers_->shown().size(), 3u);
  EXPECT_EQ(answers_->shown()[2].text, "The Quillmark application is about to close.");
  EXPECT_FALSE(Exists("WORK.~QM"));
}

TEST_F(StartupTest, TheExitQuestionCanKeepTheProgramAndNoConfirmExitSkipsIt) {
  Start();
  answers_->Queue(app::mrCancel);
  EXPECT_FALSE(CloseForm());
  EXPECT_EQ(answers_->shown().size(), 1u);
  form_->NoConfirmExit = true;
  EXPECT_TRUE(CloseForm());
  EXPECT_EQ(answers_->shown().size(), 1u);
}

TEST_F(StartupTest, TheSessionEndingAsksNoExitQuestionButStillTheSaveQuestion) {
  QueueFileAnswer(WriteDictionary("WORK.QMD", {{"a", "", "A"}}));
  app::TMainForm& form = Start();
  EXPECT_TRUE(form.WMQueryEndSession());
  EXPECT_TRUE(answers_->shown().empty());
  form.SetModified(true);
  answers_->Queue(app::mrYes);
  EXPECT_TRUE(form.WMQueryEndSession());
  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_THAT(answers_->shown()[0].text, HasSubstr("has been modified"));
  EXPECT_FALSE(form.Modified);
  EXPECT_FALSE(form.WindowsEnding);
}

TEST_F(StartupTest, RunMinimizedHidesTheWindowOnceRightAfterItsFirstShow) {
  WriteIni("[Preferences]\nRunMinimized=1\n");
  app::TMainForm& form = Start();
  EXPECT_TRUE(form.RunMinimizedDone);
  EXPECT_TRUE(form.isMinimized());
  EXPECT_EQ(HookState(), hook_library::FSM_LISTEN);
  form.showNormal();
  RunDesktop();
  EXPECT_FALSE(form.isMinimized());
}

TEST_F(StartupTest, ShutdownTurnsTheFilterOffAndLetsTheHookLibraryGo) {
  Start();
  EXPECT_TRUE(form_->FilterInstalled);
  form_->NoConfirmExit = true;
  EXPECT_TRUE(CloseForm());
  EXPECT_FALSE(form_->FilterInstalled);
  EXPECT_FALSE(form_->ThunksLoaded);
  EXPECT_EQ(form_->Hook().LoadedBuild(), engine::HookLibrary::Build::kNone);
  // A new copy finds the library free.
  StopForm();
  Start();
  EXPECT_FALSE(form_->AlreadyRunning);
}

}  // namespace
}  // namespace main_form_test

namespace main_form_test {
namespace {

TEST_F(StartupTest, AHookLibraryThatCannotBeLoadedIsReportedAndTheProgramCloses) {
  std::filesystem::remove(File("QM32DLL.so"));
  ASSERT_TRUE(CreateOnly());
  EXPECT_TRUE(form_->AlreadyRunning);
  EXPECT_THAT(standard_boxes_,
              ElementsAre(ShownBox{"Error", "Error loading " + ProgramFolder() + "QM32DLL.so"}));
  form_->show();
  EXPECT_EQ(answers_->shown().size(), 1u);
  RunDesktop();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_FALSE(Exists("QUILLMRK.INI"));
}

}  // namespace
}  // namespace main_form_test

namespace main_form_test {
namespace {

// Counts the times a file is opened while the counter lives.
class OpenCounter {
 public:
  explicit OpenCounter(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Closes too: two opens in a row would be reported as one.
    EXPECT_GE(::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE), 0) << path;
  }
  ~OpenCounter() { ::close(fd_); }
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;

  int Opens() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & IN_OPEN) != 0) ++opens_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opens_;
  }

 private:
  int fd_;
  int opens_ = 0;
};

struct FirstDictionaryCase {
  const char* name;
  std::vector<std::string> pages;  // file names in the program folder
  std::string history;
};

void PrintTo(const FirstDictionaryCase& c, std::ostream* out) { *out << c.name; }

class FirstDictionaryTest : public MainFormTest,
                            public ::testing::WithParamInterface<FirstDictionaryCase> {};

TEST_P(FirstDictionaryTest, ADictionaryNamedAsPageAndInTheHistoryIsReadOnceAtStart) {
  std::string pages;
  for (const std::string& page : GetParam().pages) {
    pages += WriteDictionary(page, {{"a", "", "x"}}) + "\r\n";
  }
  folder_.Write("PAGES.CFG", pages);
  folder_.Write("HISTORY.CFG", File(GetParam().history) + "\r\n");
  std::vector<std::unique_ptr<OpenCounter>> counters;
  for (const std::string& page : GetParam().pages) {
    counters.push_back(std::make_unique<OpenCounter>(File(page)));
  }
  app::TMainForm& form = Start();
  EXPECT_EQ(form.DictionaryFileName, File(GetParam().history));
  EXPECT_EQ(form.TabSet1->PageStrings().size(), GetParam().pages.size());
  for (std::size_t i = 0; i < counters.size(); ++i) {
    EXPECT_EQ(counters[i]->Opens(), 1) << GetParam().pages[i];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, FirstDictionaryTest,
    ::testing::Values(FirstDictionaryCase{"OnePage", {"WORK.QMD"}, "WORK.QMD"},
                      FirstDictionaryCase{"TheFirstOfTwo", {"WORK.QMD", "OTHER.QMD"}, "WORK.QMD"},
                      FirstDictionaryCase{"TheLastOfTwo", {"WORK.QMD", "OTHER.QMD"}, "OTHER.QMD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, APageWhoseFileIsMissingKeepsItsLineForTheNextStart) {
  WriteIni("[Preferences]\nNoConfirmExit=1\n");
  const std::string work = WriteDictionary("WORK.QMD", {{"a", "", "x"}});
  const std::string other = WriteDictionary("OTHER.QMD", {{"b", "", "y"}});
  const std::string away = "/quillmark-drive-not-mounted/AWAY.QMD";
  folder_.Write("PAGES.CFG", away + "\r\n" + work + "\r\nGONE.QMD\r\n" + other + "\r\n");
  app::TMainForm& form = Start();
  EXPECT_THAT(form.TabSet1->PageStrings(), ElementsAre(work, other));
  ASSERT_TRUE(CloseForm());
  EXPECT_EQ(folder_.Read("PAGES.CFG"), away + "\r\n" + work + "\r\nGONE.QMD\r\n" + other + "\r\n");
}

TEST_F(StartupTest, AMissingPagesLineGoesOnceItsFileIsAPageAgain) {
  WriteIni("[Preferences]\nNoConfirmExit=1\n");
  const std::string work = WriteDictionary("WORK.QMD", {{"a", "", "x"}});
  folder_.Write("PAGES.CFG", work + "\r\nLATER.QMD\r\n");
  Start();
  // The file comes back and is opened again during the run.
  const std::string later = WriteDictionary("LATER.QMD", {{"c", "", "z"}});
  form_->OpenDictionaryPage(later);
  ASSERT_TRUE(CloseForm());
  EXPECT_EQ(folder_.Read("PAGES.CFG"), work + "\r\n" + later + "\r\n");
}

}  // namespace
}  // namespace main_form_test

namespace main_form_test {
namespace {

// The text Qt draws for a menu item or a tab: "&&" draws an '&', a single '&' marks the next
// character as the mnemonic and is not drawn.
QString DrawnText(const QString& text) {
  QString drawn;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    drawn += text[i];
  }
  return drawn;
}

TEST_F(StartupTest, NamesWithAnAmpersandShowAsTheyAreInTheTabsAndMenus) {
  WriteIni("[Preferences]\nAutoReplace=0\n[FileShortcuts]\n/apps/Tom&Jerry=117\n");
  const std::string dictionary = WriteDictionary("W\xC3\xB6rter & Co.QMD", {{"a", "", "x"}});
  folder_.Write("PAGES.CFG", dictionary + "\r\n");
  // The open dictionary leaves the history menu while it is open.
  const std::string earlier = "/dictionaries/A & B.QMD";
  folder_.Write("HISTORY.CFG", dictionary + "\r\n" + earlier + "\r\n");
  app::TMainForm& form = Start();
  ASSERT_EQ(form.TabSet1->count(), 1);
  EXPECT_EQ(DrawnText(form.TabSet1->tabText(0)), QString::fromUtf8("W\xC3\xB6rter & Co"));
  EXPECT_TRUE(QKeySequence::mnemonic(form.TabSet1->tabText(0)).isEmpty());

  const QList<QAction*> file_items = form.File1->actions();
  ASSERT_EQ(form.HistoryList, std::vector<std::string>{earlier});
  const QAction* history = file_items.at(file_items.indexOf(form.FileHistory1) + 1);
  EXPECT_EQ(DrawnText(history->text()), "1 " + QString::fromStdString(earlier));
  EXPECT_EQ(QKeySequence::mnemonic(history->text()), QKeySequence(Qt::ALT | Qt::Key_1));

  ASSERT_EQ(form.Shortcuts1->actions().size(), 3);
  const QAction* shortcut = form.Shortcuts1->actions().at(2);
  EXPECT_EQ(DrawnText(shortcut->text()), "Tom&Jerry");
  EXPECT_TRUE(QKeySequence::mnemonic(shortcut->text()).isEmpty());
}

}  // namespace
}  // namespace main_form_test

namespace main_form_test {
namespace {

TEST_F(StartupTest, TheSavedPlacementIsTheOneRestored) {
  WriteIni("[MainForm]\nTop=100\nLeft=120\nHeight=400\nWidth=500\n");
  app::TMainForm& form = Start();
  // Framed once shown: the window's size is the one restored.
  EXPECT_EQ(form.size(), QSize(500, 400));
  for (int restart = 0; restart < 2; ++restart) {
    form_->SaveSettings();
    const platform::TIniFile ini(File("QUILLMRK.INI"));
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 0), 100) << restart;
    EXPECT_EQ(ini.ReadInteger("MainForm", "Left", 0), 120) << restart;
    EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 0), 400) << restart;
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 500) << restart;
    StopForm();
    Start();
  }
}

}  // namespace
}  // namespace main_form_test
