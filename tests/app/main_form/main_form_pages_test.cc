// The dictionary pages: opening, the failed open, saving with its backup, New, Save As, Close,
// the page change, duplicate pages, the history, and what survives a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <filesystem>

#include "app/adapters/qt_text.h"
#include "app/controls/page_tab_bar.h"
#include "engine/link_library_api.h"
#include "link_call_log.h"
#include "main_form_fixture.h"
#include "tests/installer/file_size_limit.h"

namespace main_form_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

std::vector<std::string> Pages(const app::TMainForm& form) { return form.TabSet1->PageStrings(); }

std::string CurrentPage(const app::TMainForm& form) {
  const int current = form.TabSet1->TabIndex();
  return current < 0 ? "(none)" : form.TabSet1->PageString(current);
}

std::vector<std::string> HistoryItems(const app::TMainForm& form) {
  std::vector<std::string> items;
  bool after_heading = false;
  for (const QAction* action : form.File1->actions()) {
    if (after_heading) items.push_back(app::AnsiFromQString(action->text()));
    if (action == form.FileHistory1) after_heading = true;
  }
  return items;
}

void AddEntry(app::TMainForm& form, const std::string& keyword) {
  auto entry = std::make_unique<engine::TDictionaryItem>();
  entry->SetKeyword(keyword);
  form.Dictionary->AddItem(std::move(entry));
  form.SetModified(true);
}

class PagesTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    work_ = WriteDictionary("WORK.QMD", {{"apple", "", "An apple"}, {"banana", "", "A banana"}});
    other_ = WriteDictionary("OTHER.QMD", {{"cherry", "", "A cherry"}});
  }
  // Starts with WORK.QMD open from the Open dialog.
  app::TMainForm& StartWithWork() {
    QueueFileAnswer(work_);
    return Start();
  }
  void Open(const std::string& path) {
    QueueFileAnswer(path);
    form_->AddFile1Click(nullptr);
  }

  std::string work_;
  std::string other_;
};

TEST_F(PagesTest, ADictionaryChosenInTheOpenDialogGetsAPageAndNamesTheWindow) {
  app::TMainForm& form = StartWithWork();
  EXPECT_EQ(form.DictionaryFileName, work_);
  EXPECT_THAT(Pages(form), ElementsAre(work_));
  EXPECT_EQ(CurrentPage(form), work_);
  EXPECT_EQ(form.Dictionary->Count(), 2);
  EXPECT_EQ(app::AnsiFromQString(form.windowTitle()), "Quillmark 5 - WORK.QMD");
  EXPECT_EQ(form.ApplicationTitle(), "Quillmark 5 WORK.QMD");
  EXPECT_EQ(app::AnsiFromQString(form.DictionaryFileLbl->text()), "WORK.QMD");
  EXPECT_EQ(app::AnsiFromQString(form.DictionaryFileLbl->toolTip()), work_);
  EXPECT_EQ(app::AnsiFromQString(form.TabSet1->tabText(0)), "WORK");
  EXPECT_EQ(app::AnsiFromQString(form.TabSet1->tabToolTip(0)), work_);

  form.SetModified(true);
  EXPECT_EQ(app::AnsiFromQString(form.DictionaryFileLbl->text()), "WORK.QMD (modified)");
}

TEST_F(PagesTest, OpeningLoadsTheDefaultLinkLibraryThenSetsItsOptionsThenTellsIt) {
  app::TMainForm& form = StartWithWork();
  EXPECT_TRUE(form.LinkLibrary().Loaded());
  EXPECT_THAT(test_link::TheLinkLog().CallNames(),
              ElementsAre("QM_SETAUTOREPLACEOPTIONS", "QM_ONOPENDICTIONARY"));
  const test_link::Call& opened = test_link::TheLinkLog().calls().back();
  EXPECT_EQ(opened.texts, std::vector<std::string>{work_});
  EXPECT_EQ(opened.arguments, std::vector<std::uint64_t>{form.Handle()});

  test_link::TheLinkLog().Reset();
  Open(other_);
  EXPECT_THAT(
      test_link::TheLinkLog().CallNames(),
      ElementsAre("QM_ONCLOSEDICTIONARY", "QM_SETAUTOREPLACEOPTIONS", "QM_ONOPENDICTIONARY"));
}

TEST_F(PagesTest, ADictionaryThatCannotBeReadIsReportedAndNothingChangesOnDisk) {
  app::TMainForm& form = StartWithWork();
  const std::string bad = File("NOTES.QMD");
  folder_.Write("NOTES.QMD", "not a dictionary at all\r\n");
  Open(bad);

  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_EQ(answers_->shown()[0],
            (ShownBox{"Quillmark", bad + " could not be opened\r\nor is not a recognized "
                                         "dictionary file."}));
  // Then the error itself.
  ASSERT_EQ(standard_boxes_.size(), 1u);
  EXPECT_THAT(standard_boxes_[0].text, HasSubstr("Unrecognized file header"));
  // The previous page is current again, with its dictionary; the bad file has no page.
  EXPECT_THAT(Pages(form), ElementsAre(work_));
  EXPECT_EQ(form.DictionaryFileName, work_);
  EXPECT_EQ(form.Dictionary->Count(), 2);
  EXPECT_EQ(folder_.Read("NOTES.QMD"), "not a dictionary at all\r\n");
  EXPECT_FALSE(Exists("NOTES.~QM"));
}

// A dictionary whose entries end before its file does: the user is told how much was read,
// and its bytes are written over only when the user agrees, a copy of them kept beside it.
TEST_F(PagesTest, ADamagedDictionaryIsReportedAndNotSavedOverUnlessTheUserAgrees) {
  app::TMainForm& form = StartWithWork();
  std::vector<TestEntry> entries;
  for (int i = 0; i < 20; ++i) entries.push_back({"entry" + std::to_string(10 + i), "", "Text"});
  WriteDictionary("NOTES.QMD", entries);
  const std::string notes = File("NOTES.QMD");
  std::string damaged = folder_.Read("NOTES.QMD");
  damaged.resize(damaged.size() / 2);
  folder_.Write("NOTES.QMD", damaged);
  Open(notes);
  const int read = form.Dictionary->Count();
  ASSERT_GT(read, 0);
  ASSERT_LT(read, 20);
  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_EQ(answers_->shown()[0].text,
            "NOTES.QMD could not be read to its end.\r\nOnly " + std::to_string(read) +
                " entries were read; the rest of the file is damaged.\r\nIt will not be saved "
                "over unless you agree.");
  EXPECT_EQ(form.DictionaryFileName, notes);
  EXPECT_THAT(Pages(form), ElementsAre(work_, notes));

  const auto copies = [this] {
    std::vector<std::string> names;
    for (const std::string& name : folder_.Names()) {
      if (name.starts_with("NOTES.QMD.damaged-")) names.push_back(name);
    }
    return names;
  };
  AddEntry(form, "added");
  // No, and Cancel: nothing is written.
  for (const app::TModalResult answer : {app::mrNo, app::mrCancel}) {
    answers_->Clear();
    answers_->Queue(answer);
    form.Save1->trigger();
    ASSERT_EQ(answers_->shown().size(), 1u) << answer;
    EXPECT_THAT(answers_->shown()[0].text,
                HasSubstr("NOTES.QMD could not be read to its end (" + std::to_string(read) +
                          " entries were read).\r\nSaving writes these entries over it; the "
                          "damaged file is kept as NOTES.QMD.damaged-"));
    EXPECT_EQ(folder_.Read("NOTES.QMD"), damaged) << answer;
    EXPECT_TRUE(form.Modified) << answer;
    EXPECT_THAT(copies(), IsEmpty()) << answer;
    EXPECT_TRUE(standard_boxes_.empty()) << answer;
  }
  // Yes: the damaged bytes are kept under a name of their own, then the file is written.
  answers_->Clear();
  answers_->Queue(app::mrYes);
  form.Save1->trigger();
  EXPECT_FALSE(form.Modified);
  ASSERT_EQ(copies().size(), 1u);
  const std::string copy = copies()[0];
  EXPECT_THAT(answers_->shown()[0].text, HasSubstr("kept as " + copy + ".\r\n"));
  EXPECT_EQ(folder_.Read(copy), damaged);
  EXPECT_EQ(KeywordsOf(notes).size(), static_cast<std::size_t>(read + 1));
  // Later saves write as usual and leave the copy alone.
  answers_->Clear();
  AddEntry(form, "more");
  form.Save1->trigger();
  EXPECT_TRUE(answers_->shown().empty());
  EXPECT_EQ(KeywordsOf(notes).size(), static_cast<std::size_t>(read + 2));
  EXPECT_EQ(copies(), std::vector<std::string>{copy});
  EXPECT_EQ(folder_.Read(copy), damaged);
}

// With AutoSave, leaving a damaged dictionary asks too; No leaves the file as it was.
TEST_F(PagesTest, LeavingAChangedDamagedDictionaryAsksBeforeItsFileIsWritten) {
  app::TMainForm& form = StartWithWork();
  std::string damaged = folder_.Read("WORK.QMD") + std::string(100, '\0');
  folder_.Write("OTHER.QMD", damaged);
  Open(other_);
  ASSERT_EQ(form.DictionaryFileName, other_);
  AddEntry(form, "added");
  answers_->Clear();
  answers_->Queue(app::mrNo);
  EXPECT_TRUE(form.TabSet1->SetTabIndex(0));
  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_THAT(answers_->shown()[0].text, HasSubstr("Do you wish to save anyway?"));
  EXPECT_EQ(folder_.Read("OTHER.QMD"), damaged);
  EXPECT_EQ(form.DictionaryFileName, work_);
}

// What a save killed half-way left beside the file goes when the file is opened next.
TEST_F(PagesTest, OpeningADictionaryRemovesWhatAKilledSaveOfItLeft) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string left = "WORK.QMD.~" + std::to_string(child) + "-0-0";
  folder_.Write(left, "half a dictionary");
  folder_.Write("OTHER.QMD.~" + std::to_string(child) + "-0-0", "another file's");
  StartWithWork();
  EXPECT_FALSE(Exists(left));
  EXPECT_TRUE(Exists("OTHER.QMD.~" + std::to_string(child) + "-0-0"));
}

TEST_F(PagesTest, AFailedFirstOpenLeavesNoPageAndNoDictionary) {
  folder_.Write("NOTES.QMD", "");
  QueueFileAnswer(File("NOTES.QMD"));
  app::TMainForm& form = Start();
  EXPECT_THAT(Pages(form), IsEmpty());
  EXPECT_TRUE(form.DictionaryFileName.empty());
  EXPECT_EQ(app::AnsiFromQString(form.DictionaryFileLbl->text()), "[None]");
}

TEST_F(PagesTest, SavingKeepsTheOldFileAsTheBackupAndWritesTheNewOneWhole) {
  app::TMainForm& form = StartWithWork();
  const std::string before = folder_.Read("WORK.QMD");
  AddEntry(form, "date");
  form.Save1Click(nullptr);
  EXPECT_FALSE(form.Modified);
  EXPECT_EQ(folder_.Read("WORK.~QM"), before);
  EXPECT_THAT(KeywordsOf(work_), ElementsAre("apple", "banana", "date"));
  EXPECT_EQ(app::AnsiFromQString(form.DictionaryFileLbl->text()), "WORK.QMD");
  // No temporary file is left beside it.
  for (const std::string& name : folder_.Names()) {
    EXPECT_TRUE(name.find(".QMD") != std::string::npos || name.find(".~QM") != std::string::npos ||
                name.find(".so") != std::string::npos || name.find(".CFG") != std::string::npos ||
                name == "QUILLMRK.INI")
        << name;
  }
}

TEST_F(PagesTest, AFailedSaveLeavesTheDictionaryModifiedAndTheOldFileInPlace) {
  app::TMainForm& form = StartWithWork();
  AddEntry(form, "date");
  // The file's name now names a folder: the new file cannot take its place.
  std::filesystem::remove(work_);
  std::filesystem::create_directory(work_);
  form.Save1->trigger();
  EXPECT_TRUE(form.Modified);
  EXPECT_EQ(app::AnsiFromQString(form.DictionaryFileLbl->text()), "WORK.QMD (modified)");
  ASSERT_EQ(standard_boxes_.size(), 1u);
  EXPECT_THAT(standard_boxes_[0].text, HasSubstr("Cannot create file"));
  EXPECT_TRUE(std::filesystem::is_directory(work_));
}

// The new file is written through a buffer, so a full disk may refuse its bytes only when the
// last block is written, after the whole dictionary went into the buffer: the save still
// fails with the system's reason, and the old file stays as it was.
TEST_F(PagesTest, ASaveThatTheDiskRefusesAtTheLastBlockFailsAndKeepsTheOldFile) {
  app::TMainForm& form = StartWithWork();
  AddEntry(form, "date");
  const std::string before = folder_.Read("WORK.QMD");
  {
    const installer::test_support::FileSizeLimit full(before.size());
    form.Save1->trigger();
  }
  EXPECT_TRUE(form.Modified);
  ASSERT_EQ(standard_boxes_.size(), 1u);
  EXPECT_EQ(standard_boxes_[0].text, "Stream write error on " + work_ + ": File too large");
  EXPECT_EQ(folder_.Read("WORK.QMD"), before);
  EXPECT_THAT(KeywordsOf(work_), ElementsAre("apple", "banana"));
  for (const std::string& name : folder_.Names()) {
    EXPECT_EQ(name.find(".QMD.~"), std::string::npos) << name;
  }
}

TEST_F(PagesTest, NewWritesTheEmptyDictionaryAtOnceAndOpensItAsAPage) {
  app::TMainForm& form = StartWithWork();
  const std::string fresh = File("FRESH.QMD");
  QueueFileAnswer(fresh);
  form.New1->trigger();
  ASSERT_GE(file_dialogs_.size(), 2u);
  EXPECT_EQ(file_dialogs_.back().title, "Quillmark - New Dictionary");
  EXPECT_TRUE(file_dialogs_.back().overwrite_prompt);
  EXPECT_EQ(std::filesystem::file_size(fresh), 212u);
  EXPECT_FALSE(Exists("FRESH.~QM"));
  EXPECT_THAT(Pages(form), ElementsAre(work_, fresh));
  EXPECT_EQ(form.DictionaryFileName, fresh);
  EXPECT_EQ(form.Dictionary->Count(), 0);
}

TEST_F(PagesTest, SaveAsWritesTheNewFileOnItsOwnPageAndLeavesTheOldOne) {
  app::TMainForm& form = StartWithWork();
  const std::string before = folder_.Read("WORK.QMD");
  AddEntry(form, "date");
  const std::string copy = File("COPY.QMD");
  QueueFileAnswer(copy);
  form.SaveAs1->trigger();
  EXPECT_EQ(file_dialogs_.back().title, "Quillmark - Save Dictionary");
  EXPECT_EQ(file_dialogs_.back().file_name, "WORK.QMD");
  EXPECT_EQ(folder_.Read("WORK.QMD"), before);
  EXPECT_THAT(KeywordsOf(copy), ElementsAre("apple", "banana", "date"));
  EXPECT_THAT(Pages(form), ElementsAre(work_, copy));
  EXPECT_EQ(CurrentPage(form), copy);
  EXPECT_FALSE(form.Modified);
}

// A Save As that cannot write its file names nothing: not the dictionary, not a page, not
// the history.
TEST_F(PagesTest, AFailedSaveAsChangesNoName) {
  app::TMainForm& form = StartWithWork();
  AddEntry(form, "date");
  const std::string unwritable = File("MISSING/NEW.QMD");
  QueueFileAnswer(unwritable);
  form.SaveAs1->trigger();
  ASSERT_EQ(standard_boxes_.size(), 1u);
  EXPECT_THAT(standard_boxes_[0].text, HasSubstr("Cannot create file"));
  EXPECT_EQ(form.DictionaryFileName, work_);
  EXPECT_EQ(app::AnsiFromQString(form.DictionaryFileLbl->text()), "WORK.QMD (modified)");
  EXPECT_TRUE(form.Modified);
  EXPECT_THAT(Pages(form), ElementsAre(work_));
  EXPECT_THAT(form.HistoryList, ::testing::Not(::testing::Contains(unwritable)));
  // The next Save goes to the dictionary's own file.
  form.Save1Click(nullptr);
  EXPECT_THAT(KeywordsOf(work_), ElementsAre("apple", "banana", "date"));
}

TEST_F(PagesTest, ChangingThePageSavesTheChangesWithoutAQuestion) {
  app::TMainForm& form = StartWithWork();
  Open(other_);
  EXPECT_EQ(form.DictionaryFileName, other_);
  AddEntry(form, "damson");
  EXPECT_TRUE(form.TabSet1->SetTabIndex(0));
  EXPECT_TRUE(answers_->shown().empty());
  EXPECT_THAT(KeywordsOf(other_), ElementsAre("cherry", "damson"));
  EXPECT_EQ(form.DictionaryFileName, work_);
  EXPECT_FALSE(form.Modified);
}

TEST_F(PagesTest, ASaveThatFailsRefusesThePageChange) {
  app::TMainForm& form = StartWithWork();
  Open(other_);
  AddEntry(form, "damson");
  std::filesystem::remove(other_);
  std::filesystem::create_directory(other_);
  EXPECT_FALSE(form.TabSet1->SetTabIndex(0));
  EXPECT_EQ(CurrentPage(form), other_);
  EXPECT_TRUE(form.Modified);
}

TEST_F(PagesTest, OpenAndCloseAskTheSaveQuestionAndCancelLeavesEverything) {
  app::TMainForm& form = StartWithWork();
  AddEntry(form, "date");
  answers_->Queue(app::mrCancel);
  form.Open1->trigger();
  answers_->Queue(app::mrCancel);
  form.CloseFile1->trigger();
  EXPECT_EQ(answers_->shown().size(), 2u);
  EXPECT_EQ(file_dialogs_.size(), 1u) << "no Open dialog after Cancel";
  EXPECT_THAT(Pages(form), ElementsAre(work_));
  EXPECT_TRUE(form.Modified);
  EXPECT_EQ(form.Dictionary->Count(), 3);
}

TEST_F(PagesTest, ClosingTheLastPageLeavesNoPageAndNoDictionary) {
  app::TMainForm& form = StartWithWork();
  Open(other_);
  form.CloseFile1->trigger();
  // The page in its place is opened.
  EXPECT_THAT(Pages(form), ElementsAre(work_));
  EXPECT_EQ(form.DictionaryFileName, work_);
  form.CloseFile1->trigger();
  EXPECT_THAT(Pages(form), IsEmpty());
  EXPECT_EQ(app::AnsiFromQString(form.windowTitle()), "Quillmark 5 - [None]");
  form.File1Click();
  EXPECT_FALSE(form.CloseFile1->isEnabled());
}

TEST_F(PagesTest, ADictionaryOfTheSameNameAndIdReplacesItsOtherPage) {
  std::filesystem::create_directory(File("a"));
  std::filesystem::create_directory(File("b"));
  const std::string first = WriteDictionary(File("b/WORK.QMD"), {{"b", "", "B"}});
  const std::string second = WriteDictionary(File("a/WORK.QMD"), {{"a", "", "A"}});
  QueueFileAnswer(first);
  app::TMainForm& form = Start();
  Open(second);
  EXPECT_THAT(Pages(form), ElementsAre(second));
  EXPECT_EQ(CurrentPage(form), second);
}

// A page is the file it names, whatever name reaches it; names that differ in case are other
// files on this file system.
TEST_F(PagesTest, TheFileOfAPageIsSelectedWhateverItsNameAndAnotherCaseIsAnotherFile) {
  app::TMainForm& form = StartWithWork();
  Open(other_);
  const std::string another_way = ProgramFolder() + "./WORK.QMD";
  form.HistoryList = {another_way};
  form.BuildHistoryMenu();
  form.HistoryItemClick(0);
  EXPECT_THAT(Pages(form), ElementsAre(work_, other_));
  EXPECT_EQ(CurrentPage(form), work_);
  EXPECT_EQ(form.DictionaryFileName, work_);

  const std::string lower = WriteDictionary("work.qmd", {{"lower", "", "Lower case"}});
  form.HistoryList = {lower};
  form.BuildHistoryMenu();
  form.HistoryItemClick(0);
  EXPECT_THAT(Pages(form), ElementsAre(work_, other_, lower));
  EXPECT_EQ(CurrentPage(form), lower);
  EXPECT_EQ(form.DictionaryFileName, lower);
  ASSERT_EQ(form.Dictionary->Count(), 1);
  EXPECT_EQ(form.Dictionary->Items(0).Keyword(), "lower");
  // Its changes go to its own file.
  AddEntry(form, "added");
  form.Save1Click(nullptr);
  EXPECT_EQ(KeywordsOf(lower), (std::vector<std::string>{"added", "lower"}));
  EXPECT_EQ(KeywordsOf(work_), (std::vector<std::string>{"apple", "banana"}));
}

TEST_F(PagesTest, TheHistoryKeepsEachNameOnceWithItsFolderAndEightAtMost) {
  app::TMainForm& form = StartWithWork();
  // WORK.QMD twice (by two names of the one file) and work.qmd, another file.
  form.HistoryList = {" work.qmd", File("WORK.QMD"), ProgramFolder() + "./WORK.QMD"};
  for (int i = 0; i < 8; ++i)
    form.HistoryList.push_back("/dictionaries/D" + std::to_string(i) + ".QMD");
  form.BuildHistoryMenu();
  ASSERT_EQ(form.HistoryList.size(), 8u);
  EXPECT_EQ(form.HistoryList[0], ProgramFolder() + "work.qmd");
  EXPECT_EQ(form.HistoryList[1], File("WORK.QMD"));
  EXPECT_EQ(form.HistoryList[2], "/dictionaries/D0.QMD");
  const std::vector<std::string> items = HistoryItems(form);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[0], "&1 " + ProgramFolder() + "work.qmd");
  EXPECT_EQ(items[7], "&8 /dictionaries/D5.QMD");

  // The third item opens the third line.
  form.HistoryList = {work_, other_, File("THIRD.QMD")};
  WriteDictionary("THIRD.QMD", {{"t", "", "T"}});
  form.BuildHistoryMenu();
  const QList<QAction*> actions = form.File1->actions();
  actions.at(actions.indexOf(form.FileHistory1) + 3)->trigger();
  EXPECT_EQ(form.DictionaryFileName, File("THIRD.QMD"));
}

TEST_F(PagesTest, PagesAndHistorySurviveARestart) {
  WriteIni("[Preferences]\nNoConfirmExit=1\n");
  app::TMainForm& form = StartWithWork();
  Open(other_);
  ASSERT_TRUE(CloseForm());
  EXPECT_EQ(folder_.Read("PAGES.CFG"), work_ + "\r\n" + other_ + "\r\n");
  EXPECT_THAT(folder_.Read("HISTORY.CFG"), HasSubstr(other_ + "\r\n" + work_ + "\r\n"));
  StopForm();

  const std::size_t dialogs = file_dialogs_.size();
  Start();
  EXPECT_THAT(Pages(*form_), ElementsAre(work_, other_));
  // The most recently used dictionary is opened.
  EXPECT_EQ(form_->DictionaryFileName, other_);
  EXPECT_EQ(CurrentPage(*form_), other_);
  EXPECT_EQ(file_dialogs_.size(), dialogs) << "no Open dialog at the second start";
  (void)form;
}

TEST_F(PagesTest, APageListWithoutHistoryOpensTheFirstPage) {
  folder_.Write("PAGES.CFG", "WORK.QMD\r\n  \r\n" + other_ + "\r\n" + File("MISSING.QMD") + "\r\n");
  app::TMainForm& form = Start();
  EXPECT_THAT(Pages(form), ElementsAre(work_, other_));
  EXPECT_EQ(CurrentPage(form), work_);
  EXPECT_EQ(form.DictionaryFileName, work_);
}

TEST_F(PagesTest, DraggingAPageMovesItWithoutReloadingTheDictionary) {
  app::TMainForm& form = StartWithWork();
  Open(other_);
  AddEntry(form, "damson");
  form.TabSet1->moveTab(1, 0);
  EXPECT_THAT(Pages(form), ElementsAre(other_, work_));
  EXPECT_EQ(form.TabSet1->TabIndex(), 0);
  EXPECT_EQ(CurrentPage(form), other_);
  EXPECT_TRUE(form.Modified) << "neither saved nor reloaded";
  EXPECT_EQ(form.Dictionary->Count(), 2);
}

TEST(PageCaption, IsTheBaseNameOrNone) {
  EXPECT_EQ(app::TPageTabBar::CaptionOf("/x/MY.FILE.QMD"), "MY");
  EXPECT_EQ(app::TPageTabBar::CaptionOf("  /x/WORK.QMD "), "WORK");
  EXPECT_EQ(app::TPageTabBar::CaptionOf(""), "[NONE]");
  EXPECT_EQ(app::TPageTabBar::CaptionOf(" \t"), "[NONE]");
}

}  // namespace
}  // namespace main_form_test

namespace main_form_test {
namespace {

TEST_F(PagesTest, ASaveKeepsEachHistoryItemOnItsOwnLine) {
  app::TMainForm& form = StartWithWork();
  Open(other_);
  // The history menu: &1 WORK.QMD.
  ASSERT_EQ(form.HistoryList, std::vector<std::string>{work_});
  form.Save1Click(nullptr);
  EXPECT_EQ(form.HistoryList, std::vector<std::string>{work_});
  EXPECT_EQ(folder_.Read("HISTORY.CFG"), other_ + "\r\n" + work_ + "\r\n");
  form.HistoryItemClick(0);
  EXPECT_EQ(form.DictionaryFileName, work_);
}

TEST_F(PagesTest, ALinkLibraryNameThatLeadsOutOfTheProgramFolderIsRefused) {
  const std::string evil = WriteDictionary("EVIL.QMD", {{"e", "", "E"}}, "../EVIL.DLL");
  QueueFileAnswer(evil);
  app::TMainForm& form = Start();
  EXPECT_EQ(form.DictionaryFileName, evil);
  EXPECT_FALSE(form.LinkLibrary().Loaded());
  ASSERT_EQ(answers_->shown().size(), 1u);
  EXPECT_EQ(answers_->shown()[0].title, "Quillmark");
  EXPECT_EQ(answers_->shown()[0].text, "Error opening " + ProgramFolder() + "../EVIL.DLL");
}

TEST_F(PagesTest, TheLinkLibraryTheHeaderNamesIsLoadedFromTheProgramFolder) {
  std::filesystem::create_symlink(std::string(QM_TEST_LINK_PROGRAM_DIR) + "/TESTLINK.so",
                                  File("TESTLINK.so"));
  QueueFileAnswer(WriteDictionary("OWN.QMD", {{"o", "", "O"}}, "TESTLINK.DLL"));
  app::TMainForm& form = Start();
  EXPECT_EQ(form.LinkLibrary().LinkLibraryName(), File("TESTLINK.so"));
  EXPECT_TRUE(answers_->shown().empty());
  // Switching AutoReplace off unloads it too; on loads QM5LINK in its place.
  form.AutoReplaceChk->click();
  EXPECT_FALSE(form.LinkLibrary().Loaded());
  EXPECT_EQ(form.AutoReplaceOptions & engine::kAutoReplace, 0);
  form.AutoReplaceChk->click();
  EXPECT_EQ(form.LinkLibrary().LinkLibraryName(), File("QM5LINK.so"));
}

}  // namespace
}  // namespace main_form_test
