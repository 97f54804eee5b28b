// SETUP's window on Qt's offscreen platform: a setup folder of its own with SETUP.CFG and
// archives, the user's keys and clicks on the window and its dialogs, the results on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/adapters/qt_text.h"
#include "installer/overwrite_dlg.h"
#include "installer/readme_dlg.h"
#include "installer/setup_main_form.h"
#include "platform/desktop.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"
#include "tests/app/dialogs/modal_box_script.h"
#include "tests/installer/file_size_limit.h"
#include "tests/installer/test_archive.h"
#include "tests/temporary_folder.h"

namespace installer {
namespace {

using app::test_support::ModalBoxScript;
using test_support::ArchiveEntry;
using test_support::WriteArchive;
using testing_support::TemporaryFolder;

struct ShownBox {
  std::string caption;
  std::string text;
  bool operator==(const ShownBox&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it to print the boxes when
// a comparison fails.
void PrintTo(const ShownBox& box, std::ostream* out) {
  *out << "{\"" << box.caption << "\", \"" << box.text << "\"}";
}

// On its round indicator: a click right of the label's text does not count.
void ClickRadioButton(QRadioButton* button) {
  // The point lies 8 pixels from the left edge at half the height: a button 20 pixels high is
  // clicked at (8, 10).
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

std::string Read(const std::string& path) { return TemporaryFolder::ReadFile(path); }
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// With false the folders are left out of the list: the user's files count as 4, although the docs
// folder lies among them.
std::vector<std::string> FilesBelow(const std::string& folder) {
  return TemporaryFolder::PathsBelow(folder, false);
}

// Puts the setup folder, the target, the current folder and the XDG folders below one temporary
// folder, so that programs and menu entries land where a test can look at them. A test first
// writes its product, then calls Start, then PressOk. Where modal dialogs will come, a
// ModalBoxScript has to exist before PressOk.
class SetupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    saved_program_ = platform::ProgramFileName();
    saved_folder_ = std::filesystem::current_path();
    std::filesystem::create_directories(setup_);
    std::filesystem::create_directories(folder_.File("work"));
    std::filesystem::current_path(folder_.File("work"));
    // SETUP.CFG and the archives are looked for beside the program. The current folder is a
    // different one, so a lookup there by mistake would find nothing.
    platform::SetProgramFileName(setup_ + "/SETUP");
    for (const auto& [name, value] :
         {std::pair{"XDG_DATA_HOME", data_}, {"XDG_CONFIG_HOME", config_}}) {
      // A variable that was not set is not recorded, so TearDown leaves it unset instead of giving
      // it an empty value.
      if (const char* old = std::getenv(name)) saved_variables_.emplace_back(name, old);
      ::setenv(name, value.c_str(), 1);
    }
    platform::UserInterfaceHooks hooks;
    hooks.message_box = [this](std::string_view text, std::string_view caption, platform::UINT) {
      boxes_.push_back({std::string(caption), std::string(text)});
      return 1;
    };
    platform::SetUserInterfaceHooks(std::move(hooks));
  }

  void TearDown() override {
    // The form goes first, while the hooks, the program name and the folders it worked with are
    // still in place.
    form_.reset();
    platform::SetUserInterfaceHooks({});
    platform::SetProgramFileName(saved_program_);
    // Leaves the temporary folder before folder_ is destroyed; a later test would otherwise start
    // in a folder that is gone.
    std::filesystem::current_path(saved_folder_);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    // Both variables were unset just above, so this brings back exactly those that had a value
    // before SetUp.
    for (const auto& [name, value] : saved_variables_) ::setenv(name.c_str(), value.c_str(), 1);
  }

  // SETUP.CFG as a packager on the other system writes it: CR LF line ends.
  void WriteConfig(const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    folder_.Write("setup/SETUP.CFG", bytes);
  }

  // A setup folder with all three archives, a copy file, a read-me and two icons.
  void WriteProduct() const {
    // Two lines are there to be passed over without an error: ICONFILE2 has no caption, and
    // COPYFILE2 names a file that is not written below.
    WriteConfig({
        "PROGMANGROUP=Quillmark",
        "TITLE=Quillmark 5 Setup",
        "ZIPFILE=QM.ZIP",
        "OVERWRITE_NEVER_ZIPFILE=NEVER.ZIP",
        "OVERWRITE_PROMPT_ZIPFILE=PROMPT.ZIP",
        "READMEFILE=README.TXT",
        "DIRECTORY=" + target_,
        "ICONFILE1=QUILLMRK,Quillmark 5",
        "ICONFILE2=README.TXT",
        "ICONFILE3=README.TXT, Read Me",
        "COPYFILE1=SAMPLE.QMD",
        "COPYFILE2=NOT_THERE.QMD",
    });
    WriteArchive(setup_ + "/QM.ZIP", {{"QUILLMRK", "program", S_IFREG | 0755},
                                      {"QM32DLL.so", "library", S_IFREG | 0755}});
    WriteArchive(setup_ + "/NEVER.ZIP", {{"QUILLMRK.INI", "[Preferences]\r\n"}});
    // README comes twice, at the top and in docs, so that two backups of one name can meet in the
    // backup folder.
    WriteArchive(setup_ + "/PROMPT.ZIP",
                 {{"README", "new top"}, {"docs/README", "new docs"}, {"NEWFILE", "n"}});
    folder_.Write("setup/SAMPLE.QMD", "sample dictionary");
    folder_.Write("setup/README.TXT", "Read me first.\r\nSecond line.\r\n");
  }

  // Old files of the user's in the target folder, which the archives meet.
  void WriteUsersFiles() const {
    std::filesystem::create_directories(target_ + "/docs");
    folder_.Write("target/QUILLMRK", "old program");
    folder_.Write("target/QUILLMRK.INI", "the user's settings");
    folder_.Write("target/README", "old top");
    folder_.Write("target/docs/README", "old docs");
  }

  // Gives back what FormCreate says, and a form that refused is not shown. A second call replaces
  // the form of the first, which lets one test go through several configurations.
  bool Start() {
    form_ = std::make_unique<TMainForm>();
    if (!form_->FormCreate()) return false;
    form_->resize(800, 600);
    form_->show();
    return true;
  }

  // Replaces the target folder's text the way a user does: select all, then type.
  void TypeDirectory(const std::string& text) {
    // The text goes in as key events, not through setText, so that the form reacts as it does to a
    // user; the tests read the state of OkBtn right afterwards.
    form_->DirEdit->setFocus();
    QTest::keyClick(form_->DirEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form_->DirEdit, Qt::Key_Delete);
    QTest::keyClicks(form_->DirEdit, QString::fromStdString(text));
  }

  // The click is delivered before mouseClick returns, and the installation runs inside it with all
  // its dialogs. When this comes back the installation has ended, so the results can be checked at
  // once.
  void PressOk() { QTest::mouseClick(form_->OkBtn, Qt::LeftButton); }

  // Steps for the modal boxes of an installation.
  static ModalBoxScript::Step AnswerOverwrite(std::string expected_file,
                                              std::optional<std::string> backup_folder,
                                              bool overwrite_instead = false) {
    // Captured by value: the step runs later, when the parameters of this function are gone.
    return [expected_file, backup_folder, overwrite_instead](QDialog& box) {
      auto* dialog = qobject_cast<TOverwriteDlg*>(&box);
      // A failed ASSERT leaves this step alone, not the test, which is enough to keep the null
      // pointer from being used below.
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(app::AnsiFromQString(dialog->Label1->text()),
                "The file " + expected_file + " already exists.");
      // Backup is selected at each new question, even when the one before was answered with
      // Overwrite.
      EXPECT_TRUE(dialog->BackupOpt->isChecked());
      if (backup_folder) {
        dialog->BackupEdit->setFocus();
        QTest::keyClick(dialog->BackupEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog->BackupEdit, Qt::Key_Delete);
        QTest::keyClicks(dialog->BackupEdit, QString::fromStdString(*backup_folder));
      }
      if (overwrite_instead) ClickRadioButton(dialog->OverwriteOpt);
      QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    };
  }
  static ModalBoxScript::Step CancelOverwrite() {
    return [](QDialog& box) {
      auto* dialog = qobject_cast<TOverwriteDlg*>(&box);
      ASSERT_NE(dialog, nullptr);
      QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    };
  }
  static ModalBoxScript::Step CloseReadme(std::string expected_text) {
    return [expected_text](QDialog& box) {
      auto* dialog = qobject_cast<TReadmeDlg*>(&box);
      ASSERT_NE(dialog, nullptr);
      // The memo gives line ends as a single LF, so the file's "Read me first.\r\n" is expected as
      // "Read me first.\n".
      EXPECT_EQ(dialog->Memo1->toPlainText().toStdString(), expected_text);
      QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
    };
  }
  // Not static like the other steps, because it records the text in messages_ for the test to
  // compare later.
  ModalBoxScript::Step CloseMessage() {
    return [this](QDialog& box) {
      auto* message = qobject_cast<app::MessageForm*>(&box);
      ASSERT_NE(message, nullptr);
      messages_.push_back(app::AnsiFromQString(message->text()));
      // Ends the box with the OK result directly, without looking for its button.
      box.done(app::mrOk);
    };
  }

  // Both names go through MenuFileStem, the platform's own function, so the path has the form
  // applications/quillmark-<group stem>-<caption stem>.desktop below the data folder.
  std::string ItemFile(const std::string& group, const std::string& caption) const {
    return data_ + "/applications/quillmark-" + platform::MenuFileStem(group) + "-" +
           platform::MenuFileStem(caption) + ".desktop";
  }

  // Stays the first member: the four paths below are initialised from it in the order of
  // declaration, and it is destroyed after them.
  TemporaryFolder folder_;
  std::string setup_ = folder_.File("setup");
  std::string target_ = folder_.File("target");
  std::string data_ = folder_.File("xdg-data");
  std::string config_ = folder_.File("xdg-config");
  platform::sim::SimDesktop* desktop_ = nullptr;
  std::unique_ptr<TMainForm> form_;
  // Two separate records: boxes_ takes what passes through the message_box hook, messages_ the
  // text of the MessageForm dialogs that CloseMessage ends. Errors are expected in the first, the
  // closing message in the second.
  std::vector<ShownBox> boxes_;
  std::vector<std::string> messages_;

 private:
  std::string saved_program_;
  std::filesystem::path saved_folder_;
  std::vector<std::pair<std::string, std::string>> saved_variables_;
};

TEST_F(SetupWindowTest, StartShowsTheTitleAndTheDirectoryAndOkNeedsAFolder) {
  WriteProduct();
  ASSERT_TRUE(Start());
  EXPECT_EQ(form_->TitleLbl->text().toStdString(), "Quillmark 5 Setup");
  EXPECT_EQ(form_->DirEdit->text().toStdString(), target_);
  EXPECT_TRUE(form_->OkBtn->isEnabled());
  EXPECT_TRUE(form_->DirPnl->isVisible());
  EXPECT_FALSE(form_->CopyPnl->isVisible());
  // Blank text counts as no folder, although the field is not empty.
  TypeDirectory(" \t ");
  EXPECT_FALSE(form_->OkBtn->isEnabled());
  // Text is enough to enable the button; whether the folder can be made is found out after OK.
  TypeDirectory("/x");
  EXPECT_TRUE(form_->OkBtn->isEnabled());
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(SetupWindowTest, StartFailsWithTheMessageOfWhatIsMissing) {
  const struct {
    const char* name;
    std::vector<std::string> config;  // none: no SETUP.CFG
    bool write;
    std::vector<ShownBox> boxes;
    bool starts;
  } cases[] = {
      {"no SETUP.CFG", {}, false, {{"Setup", "Cannot open file " + setup_ + "/SETUP.CFG"}}, false},
      {"no ZIPFILE",
       {"PROGMANGROUP=Q"},
       true,
       {{"Setup", "Internal Error: ZIPFILE not found"}},
       false},
      {"missing archive",
       {"PROGMANGROUP=Q", "ZIPFILE=GONE.ZIP"},
       true,
       {{"Setup", "Internal Error: ZIPFILE not found"}},
       false},
      {"no PROGMANGROUP",
       {"ZIPFILE=QM.ZIP"},
       true,
       {{"Error", "Internal Error: PROGMANGROUP not defined"}},
       true},
      {"copy file outside",
       {"PROGMANGROUP=Q", "ZIPFILE=QM.ZIP", "COPYFILE1=A", "COPYFILE2=../../etc/passwd"},
       true,
       {{"Setup", "Internal Error: COPYFILE2 names a file outside the setup folder"}},
       false},
  };
  // Stands for all the cases, so a start fails because of the configuration and not because QM.ZIP
  // is missing.
  WriteArchive(setup_ + "/QM.ZIP", {{"F", "f"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the configuration of the case before would still be there for a case that
    // writes none.
    std::filesystem::remove(setup_ + "/SETUP.CFG");
    if (c.write) WriteConfig(c.config);
    boxes_.clear();
    // Box and result are checked separately, since a box does not always mean a refusal: without
    // PROGMANGROUP the message is shown and the form still starts.
    EXPECT_EQ(Start(), c.starts);
    EXPECT_EQ(boxes_, c.boxes);
  }
}

// The whole installation: the three overwrite modes, the question with its backup (two files
// of one name in two folders), the copies, the menu entries, the read-me and the closing
// message, then the window closes.
TEST_F(SetupWindowTest, InstallsTheProduct) {
  WriteProduct();
  WriteUsersFiles();
  ASSERT_TRUE(Start());
  bool closed = false;
  // Connected before OK is pressed, because the form closes during that click and the signal would
  // otherwise be missed.
  QObject::connect(form_.get(), &TMainForm::FormClosed, [&closed] { closed = true; });
  {
    // The steps stand in the order of the boxes: the two files of PROMPT.ZIP that already exist,
    // the read-me, and the closing message at the very end. NEWFILE meets no old file and so needs
    // no step.
    ModalBoxScript script({
        AnswerOverwrite(target_ + "/README", std::nullopt),
        AnswerOverwrite(target_ + "/docs/README", std::nullopt),
        CloseReadme("Read me first.\nSecond line.\n"),
        CloseMessage(),
    });
    PressOk();
    EXPECT_EQ(script.steps_run(), 4u);
  }
  // The text after << is evaluated only when the check fails, and then boxes_ has a first element.
  EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;
  EXPECT_EQ(messages_,
            (std::vector<std::string>{
                "Setup has placed the icons in the Quillmark program group or folder."}));
  EXPECT_TRUE(closed);
  // Each question is announced by the question sound.
  EXPECT_EQ(desktop_->beeps(),
            (std::vector<platform::UINT>{platform::MB_ICONQUESTION, platform::MB_ICONQUESTION}));

  EXPECT_EQ(Read(target_ + "/QUILLMRK"), "program");                  // overwritten
  EXPECT_EQ(Read(target_ + "/QUILLMRK.INI"), "the user's settings");  // never overwritten
  EXPECT_EQ(Read(target_ + "/README"), "new top");                    // asked, backed up
  EXPECT_EQ(Read(target_ + "/docs/README"), "new docs");
  // A backup keeps its path below the target folder, so the two README files do not meet in
  // BACKUP.
  EXPECT_EQ(Read(target_ + "/BACKUP/README"), "old top");
  EXPECT_EQ(Read(target_ + "/BACKUP/docs/README"), "old docs");
  EXPECT_EQ(Read(target_ + "/NEWFILE"), "n");
  EXPECT_EQ(Read(target_ + "/SAMPLE.QMD"), "sample dictionary");
  EXPECT_FALSE(Exists(target_ + "/NOT_THERE.QMD"));

  const std::string item = Read(ItemFile("Quillmark", "Quillmark 5"));
  // The line feeds at both ends make the search match a whole line, quotes included, and not a
  // part of a longer path.
  EXPECT_NE(item.find("\nExec=\"" + target_ + "/QUILLMRK\"\n"), std::string::npos) << item;
  EXPECT_NE(item.find("\nPath=" + target_ + "\n"), std::string::npos) << item;
  EXPECT_TRUE(Exists(ItemFile("Quillmark", "Read Me")));
  EXPECT_EQ(FilesBelow(data_ + "/applications").size(), 2u);  // the item without caption skipped
  EXPECT_EQ(FilesBelow(config_).size(), 1u);
}

// Backups into one folder twice, and into the folder of the file itself: an earlier backup
// and the file are never written over (the file keeps its bytes until it is replaced).
TEST_F(SetupWindowTest, ABackupNeverOverwritesAnotherFileNorTheFileItself) {
  WriteProduct();
  WriteUsersFiles();
  // Takes the name that the first backup would get, so that backup has to move on to README.1.
  std::filesystem::create_directories(target_ + "/BACKUP");
  folder_.Write("target/BACKUP/README", "the backup of an earlier attempt");
  ASSERT_TRUE(Start());
  {
    // With target_ as the backup folder, docs/README would be backed up as target/docs/README,
    // which is the file itself. The backup therefore becomes docs/README.1, and only then is the
    // file replaced.
    ModalBoxScript script({
        AnswerOverwrite(target_ + "/README", std::nullopt),
        AnswerOverwrite(target_ + "/docs/README", target_),
        CloseReadme("Read me first.\nSecond line.\n"),
        CloseMessage(),
    });
    PressOk();
  }
  EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;
  EXPECT_EQ(Read(target_ + "/BACKUP/README"), "the backup of an earlier attempt");
  EXPECT_EQ(Read(target_ + "/BACKUP/README.1"), "old top");
  EXPECT_EQ(Read(target_ + "/docs/README.1"), "old docs");
  EXPECT_EQ(Read(target_ + "/docs/README"), "new docs");
}

TEST_F(SetupWindowTest, TheOverwriteQuestionNeedsABackupFolderOrOverwrite) {
  WriteProduct();
  WriteUsersFiles();
  ASSERT_TRUE(Start());
  {
    ModalBoxScript script({
        // An emptied backup folder: the message, and the question stays.
        AnswerOverwrite(target_ + "/README", " "),
        [this](QDialog& box) {
          // The error box came and went through the hook between the two steps, so it is already
          // recorded when the same question is answered again.
          EXPECT_EQ(boxes_, (std::vector<ShownBox>{{"Error", "Please specify a Backup path!"}}));
          auto* dialog = qobject_cast<TOverwriteDlg*>(&box);
          ASSERT_NE(dialog, nullptr);
          ClickRadioButton(dialog->OverwriteOpt);
          QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
        },
        // The next question selects Backup again, with the folder emptied before.
        AnswerOverwrite(target_ + "/docs/README", std::nullopt, true),
        CloseReadme("Read me first.\nSecond line.\n"),
        CloseMessage(),
    });
    PressOk();
  }
  EXPECT_EQ(Read(target_ + "/README"), "new top");
  // Both files were overwritten in the end, and the refused attempt made no backup folder either.
  EXPECT_FALSE(Exists(target_ + "/BACKUP"));
}

// Cancel at a question stops the installation silently: the directory panel is back and
// nothing after that archive is done.
TEST_F(SetupWindowTest, CancelAtTheQuestionStopsTheInstallation) {
  WriteProduct();
  WriteUsersFiles();
  ASSERT_TRUE(Start());
  {
    // One step is enough: Cancel at the first README ends the run, so neither the question for
    // docs/README nor the read-me comes.
    ModalBoxScript script({CancelOverwrite()});
    PressOk();
  }
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(form_->DirPnl->isVisible());
  EXPECT_FALSE(form_->CopyPnl->isVisible());
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(Read(target_ + "/README"), "old top");
  // Copies and menu entries follow the archives, so neither SAMPLE.QMD nor the data folder may
  // exist after a cancel in PROMPT.ZIP.
  EXPECT_FALSE(Exists(target_ + "/SAMPLE.QMD"));
  EXPECT_FALSE(Exists(data_));
}

TEST_F(SetupWindowTest, AnExtractionErrorIsShownAndTheDirectoryPanelIsBack) {
  WriteProduct();
  // Replaces the archive of WriteProduct with one whose second entry points out of the target
  // folder.
  WriteArchive(setup_ + "/NEVER.ZIP", {{"GOOD", "g"}, {"../ESCAPED", "x"}});
  ASSERT_TRUE(Start());
  // No script is needed: the target holds no old files, and the run ends before the read-me.
  PressOk();
  EXPECT_EQ(boxes_, (std::vector<ShownBox>{{"Error", "NEVER.ZIP: Error in archive directory"}}));
  EXPECT_TRUE(form_->DirPnl->isVisible());
  // GOOD stands before the bad entry and is still not written, since the archive is refused as a
  // whole.
  EXPECT_FALSE(Exists(target_ + "/GOOD"));
  // From the target folder "../ESCAPED" leads to this path, one level up.
  EXPECT_FALSE(Exists(folder_.File("ESCAPED")));
  EXPECT_FALSE(Exists(target_ + "/SAMPLE.QMD"));
}

// A disk that fills during the installation: the error is shown, the installation stops,
// and the user's file keeps what it held.
TEST_F(SetupWindowTest, AFullDiskIsReportedAndTheUsersFileIsKept) {
  WriteProduct();
  WriteUsersFiles();
  // 300,000 bytes against a limit of 100,000, so writing QUILLMRK has to fail. The archive stores
  // them uncompressed and is itself over the limit, so it is written before the limit begins.
  WriteArchive(setup_ + "/QM.ZIP",
               {{"QUILLMRK", std::string(300'000, 'p'), S_IFREG | 0755, 1'000'000'000, false}});
  ASSERT_TRUE(Start());
  {
    // Holds for this block only: the installation meets the limit, the checks after it do not.
    const test_support::FileSizeLimit full_disk(100'000);
    PressOk();
  }
  EXPECT_EQ(boxes_, (std::vector<ShownBox>{{"Error", "QM.ZIP: Write error (disk full?)"}}));
  EXPECT_EQ(Read(target_ + "/QUILLMRK"), "old program");
  EXPECT_EQ(FilesBelow(target_).size(), 4u);  // the user's four files, nothing half-written
  EXPECT_TRUE(form_->DirPnl->isVisible());
}

// A relative target folder means the folder below the current one, once: entering the
// target folder must not move where the files and the backup folder go.
TEST_F(SetupWindowTest, ARelativeTargetFolderIsMadeWholeOnce) {
  WriteProduct();
  ASSERT_TRUE(Start());
  const std::string work = folder_.File("work");
  std::filesystem::create_directories(work + "/inst/sub");
  // An old file in the target brings up the question, whose text shows the whole path made from
  // "inst/sub".
  std::ofstream(work + "/inst/sub/README") << "old top";
  TypeDirectory("inst/sub");
  {
    ModalBoxScript script({
        AnswerOverwrite(work + "/inst/sub/README", std::nullopt),
        CloseReadme("Read me first.\nSecond line.\n"),
        CloseMessage(),
    });
    PressOk();
  }
  EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;
  EXPECT_EQ(Read(work + "/inst/sub/QUILLMRK"), "program");
  EXPECT_EQ(Read(work + "/inst/sub/SAMPLE.QMD"), "sample dictionary");
  EXPECT_EQ(Read(work + "/inst/sub/BACKUP/README"), "old top");
  // If the relative name were applied again inside the target folder, files would go to
  // work/inst/sub/inst/sub.
  EXPECT_FALSE(Exists(work + "/inst/sub/inst"));
  const std::string item = Read(ItemFile("Quillmark", "Quillmark 5"));
  EXPECT_NE(item.find("\nExec=\"" + work + "/inst/sub/QUILLMRK\"\n"), std::string::npos) << item;
}

TEST_F(SetupWindowTest, WithoutAProgramGroupTheRestIsInstalledWithoutClosingMessage) {
  WriteProduct();
  // Writes over the configuration of WriteProduct. ICONFILE1 stays in it, to show that icons
  // without a group make no menu entry.
  WriteConfig({"ZIPFILE=QM.ZIP", "READMEFILE=README.TXT", "DIRECTORY=" + target_,
               "ICONFILE1=QUILLMRK,Quillmark 5"});
  ASSERT_TRUE(Start());
  // Starting without PROGMANGROUP has already shown its message; it is dropped so that the check
  // below sees the installation alone.
  boxes_.clear();
  {
    ModalBoxScript script({CloseReadme("Read me first.\nSecond line.\n")});
    PressOk();
  }
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Read(target_ + "/QUILLMRK"), "program");
  EXPECT_FALSE(Exists(data_));
}

TEST_F(SetupWindowTest, AProgramGroupThatCannotBeMadeStopsTheInstallation) {
  WriteProduct();
  // A plain file where a folder is needed: nothing can be created below it, whatever rights the
  // process has.
  folder_.Write("not-a-folder", "");
  ::setenv("XDG_DATA_HOME", folder_.File("not-a-folder/data").c_str(), 1);
  ASSERT_TRUE(Start());
  {
    // The read-me has no step here, because the failed group ends the installation before it would
    // be shown.
    ModalBoxScript script({AnswerOverwrite(target_ + "/README", std::nullopt)});
    std::filesystem::create_directories(target_);
    folder_.Write("target/README", "old top");
    PressOk();
  }
  EXPECT_EQ(boxes_, (std::vector<ShownBox>{{"Setup", "Unable to create Program Manager Group"}}));
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(form_->DirPnl->isVisible());
  // The copy files come before the program group, so this one is already in place when the group
  // fails.
  EXPECT_EQ(Read(target_ + "/SAMPLE.QMD"), "sample dictionary");
}

TEST_F(SetupWindowTest, AnEmptyOrUncreatableDirectoryIsRefused) {
  WriteProduct();
  ASSERT_TRUE(Start());
  form_->DirEdit->setFocus();
  QTest::keyClick(form_->DirEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(form_->DirEdit, Qt::Key_Delete);
  form_->OkBtn->setEnabled(true);  // as if the text were emptied without the button noticing
  PressOk();
  // "file" is a plain file, so the folder file/sub cannot be made.
  folder_.Write("file", "");
  TypeDirectory(folder_.File("file/sub"));
  PressOk();
  // Both refusals are in one list: after the first one the form stays usable for the second
  // attempt.
  EXPECT_EQ(boxes_, (std::vector<ShownBox>{
                        {"Setup", "Please specify a directory!"},
                        {"Setup", "Unable to create directory " + folder_.File("file/sub")}}));
  EXPECT_TRUE(form_->DirPnl->isVisible());
}

}  // namespace
}  // namespace installer
