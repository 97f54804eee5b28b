// The main window's side of link libraries: the default library while it is not installed,
// and any other library that cannot be opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QStatusBar>
#include <filesystem>

#include "app/adapters/qt_text.h"
#include "main_form_fixture.h"

namespace main_form_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MissingLinkLibraryTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // A fresh install: no QM5LINK beside the program.
    std::filesystem::remove(File("QM5LINK.so"));
    work_ = WriteDictionary("WORK.QMD", {{"a", "", "x"}});
    other_ = WriteDictionary("OTHER.QMD", {{"b", "", "y"}});
  }
  std::string StatusLine() const {
    const auto* status = form_->findChild<QStatusBar*>();
    return status == nullptr ? std::string() : app::AnsiFromQString(status->currentMessage());
  }

  std::string work_;
  std::string other_;
};

TEST_F(MissingLinkLibraryTest, WithAutoReplaceOnTheStatusLineSaysItOnceAndNoBoxComesUp) {
  QueueFileAnswer(work_);
  app::TMainForm& form = Start();
  const std::string notice =
      "AutoReplace replaces nothing yet: " + File("QM5LINK.so") + " is not installed.";
  EXPECT_EQ(StatusLine(), notice);
  form.OpenDictionaryPage(other_);
  form.OpenDictionaryPage(work_);
  EXPECT_THAT(answers_->shown(), IsEmpty());
  EXPECT_THAT(standard_boxes_, IsEmpty());
  EXPECT_FALSE(form.LinkLibrary().Loaded());

  // Off: the notice goes, and opening says nothing.
  form.AutoReplaceChk->click();
  EXPECT_EQ(StatusLine(), "");
  form.OpenDictionaryPage(other_);
  EXPECT_EQ(StatusLine(), "");
  // On again: the status line says it again, still without a box.
  form.AutoReplaceChk->click();
  EXPECT_EQ(StatusLine(), notice);
  EXPECT_THAT(answers_->shown(), IsEmpty());
}

TEST_F(MissingLinkLibraryTest, WithAutoReplaceOffNothingIsSaid) {
  WriteIni("[Preferences]\nAutoReplace=0\n");
  QueueFileAnswer(work_);
  app::TMainForm& form = Start();
  form.OpenDictionaryPage(other_);
  EXPECT_EQ(StatusLine(), "");
  EXPECT_THAT(answers_->shown(), IsEmpty());
}

TEST_F(MissingLinkLibraryTest, AnotherMissingLibraryIsStillReportedInItsBox) {
  QueueFileAnswer(WriteDictionary("OWN.QMD", {{"o", "", "O"}}, "OWNLINK.DLL"));
  Start();
  EXPECT_THAT(answers_->shown(),
              ElementsAre(ShownBox{"Quillmark", "Error opening " + File("OWNLINK.so")}));
}

}  // namespace
}  // namespace main_form_test
