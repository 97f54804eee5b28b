// TXFindDialog bound to a memo: Find Next selects matches downward and upward, reports a
// failed search by its event and message, and a missing memo by its error.
#include "app/dialogs/xfind_dlg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/controls/qt_edit_control.h"
#include "modal_box_script.h"

namespace app {
namespace {

using test_support::CaptureMessageBoxes;
using test_support::ShownMessage;
using ::testing::ElementsAre;

class FindDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memo_control_.SetText("one two\r\nthree Two\r\ntwofold");
    dialog_.setObjectName("FindDialog1");
    dialog_.SetMemoControl(&memo_control_);
    dialog_.SetOnFind([this](TXFindDialog& sender) {
      EXPECT_EQ(&sender, &dialog_);
      events_.push_back("find");
    });
    dialog_.SetOnWordFound([this](TXFindDialog&) { events_.push_back("found"); });
    dialog_.SetOnWordNotFound([this](TXFindDialog&) { events_.push_back("not found"); });
    dialog_.Execute();
  }

  // Presses Find Next and answers the messages it shows.
  std::vector<ShownMessage> FindNext(const char* text) {
    dialog_.SetFindText(text);
    return CaptureMessageBoxes([this] { dialog_.FindNextButton()->click(); });
  }
  std::pair<int, int> Selection() const {
    return {memo_control_.SelStart(), memo_control_.SelLength()};
  }

  QPlainTextEdit memo_;
  QtEditControl memo_control_{memo_};
  TXFindDialog dialog_;
  std::vector<std::string> events_;
};

TEST_F(FindDialogTest, TheDialogsControlsAndDefaults) {
  EXPECT_EQ(dialog_.windowTitle(), "Find");
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_FALSE(dialog_.isModal());
  EXPECT_EQ(dialog_.NotFoundMsg(), "Search string \"%s\" not found");
  EXPECT_EQ(dialog_.Options(), engine::frDown);
  EXPECT_EQ(dialog_.FindNextButton()->text(), "&Find Next");
  EXPECT_EQ(dialog_.CancelButton()->text(), "Cancel");
  EXPECT_FALSE(dialog_.FindNextButton()->isEnabled()) << "nothing to find yet";
  dialog_.SetFindText("two");
  EXPECT_TRUE(dialog_.FindNextButton()->isEnabled());
  EXPECT_EQ(dialog_.FindText(), "two");
}

TEST_F(FindDialogTest, OptionsAreTheDialogsChecks) {
  dialog_.SetOptions(engine::frMatchCase | engine::frWholeWord);
  EXPECT_TRUE(dialog_.UpButton()->isChecked());
  EXPECT_TRUE(dialog_.MatchCaseBox()->isChecked());
  EXPECT_TRUE(dialog_.WholeWordBox()->isChecked());
  EXPECT_EQ(dialog_.Options(), engine::frMatchCase | engine::frWholeWord);
  dialog_.DownButton()->setChecked(true);
  dialog_.MatchCaseBox()->setChecked(false);
  EXPECT_EQ(dialog_.Options(), engine::frDown | engine::frWholeWord);
}

TEST_F(FindDialogTest, EachFindNextSelectsTheNextMatchAcrossLineEnds) {
  memo_control_.SetSelection(0, 0);
  EXPECT_TRUE(FindNext("two").empty());
  EXPECT_EQ(Selection(), std::make_pair(4, 3));
  EXPECT_TRUE(FindNext("two").empty());
  EXPECT_EQ(Selection(), std::make_pair(15, 3)) << "case ignored, after the CR LF";
  EXPECT_TRUE(FindNext("two").empty());
  EXPECT_EQ(Selection(), std::make_pair(20, 3));
  EXPECT_EQ(memo_.textCursor().selectedText(), "two");
  EXPECT_THAT(events_, ElementsAre("find", "found", "find", "found", "find", "found"));
}

TEST_F(FindDialogTest, UpwardAndWithCaseAndWholeWords) {
  memo_control_.SetSelection(20, 3);
  dialog_.SetOptions(0);  // up
  EXPECT_TRUE(FindNext("two").empty());
  EXPECT_EQ(Selection(), std::make_pair(15, 3));
  dialog_.SetOptions(engine::frMatchCase);
  EXPECT_TRUE(FindNext("two").empty());
  EXPECT_EQ(Selection(), std::make_pair(4, 3)) << "upward with case skips \"Two\"";
  dialog_.SetOptions(engine::frDown | engine::frMatchCase | engine::frWholeWord);
  memo_control_.SetSelection(5, 0);
  EXPECT_EQ(FindNext("two").size(), 1u) << "\"Two\" differs in case, \"twofold\" is no whole word";
  EXPECT_THAT(events_, ElementsAre("find", "found", "find", "found", "find", "not found"));
}

TEST_F(FindDialogTest, NotFoundFiresTheEventThenShowsTheMessage) {
  memo_control_.SetSelection(3, 2);
  const auto shown = FindNext("abc");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Search string \"abc\" not found");
  EXPECT_EQ(shown[0].title, "Find");
  EXPECT_EQ(shown[0].icon, MessageIcon::kInformation);
  EXPECT_THAT(events_, ElementsAre("find", "not found"));
  EXPECT_EQ(Selection(), std::make_pair(3, 2)) << "the selection stays";
}

TEST_F(FindDialogTest, TheSearchedTextIsNeverReadAsAFormat) {
  const auto shown = FindNext("50% %d %s");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Search string \"50% %d %s\" not found");
}

TEST_F(FindDialogTest, AnEmptyNotFoundMsgShowsNoBox) {
  dialog_.SetNotFoundMsg("");
  EXPECT_TRUE(FindNext("abc").empty());
  EXPECT_THAT(events_, ElementsAre("find", "not found"));
}

TEST_F(FindDialogTest, ACustomNotFoundMsgWithWindows1252Text) {
  dialog_.SetNotFoundMsg("\xAB%s\xBB fehlt");
  const auto shown = FindNext(
      "Gr\xFC\xDF"
      "e");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "\xABGr\xFC\xDF"
            "e\xBB fehlt");
}

TEST_F(FindDialogTest, ANotFoundMsgWithABadPlaceholderIsReportedAsAnError) {
  dialog_.SetNotFoundMsg("Nothing at %d");
  const auto shown = FindNext("abc");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, MessageIcon::kError);
  EXPECT_EQ(shown[0].text, "Format 'Nothing at %d' invalid or incompatible with argument");
}

TEST_F(FindDialogTest, AMissingMemoControlIsReportedAndNothingElseHappens) {
  dialog_.SetMemoControl(nullptr);
  const auto shown = FindNext("two");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "FindDialog1: MemoControl property has no value");
  EXPECT_EQ(shown[0].title, "Find");
  EXPECT_EQ(shown[0].icon, MessageIcon::kError);
  EXPECT_THAT(events_, ElementsAre("find"));
}

TEST_F(FindDialogTest, ExecuteOnTopKeepsTheDialogAboveTopmostWindows) {
  EXPECT_FALSE(dialog_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(dialog_.ExecuteOnTop());
  EXPECT_TRUE(dialog_.isVisible());
  EXPECT_TRUE(dialog_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(FindDialogTest, CancelClosesTheDialog) {
  dialog_.CancelButton()->click();
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_TRUE(dialog_.Execute());
  EXPECT_TRUE(dialog_.isVisible());
}

TEST(FindDialog, FindNextWorksOnAnyEditControl) {
  platform::MemoryEditControl memo("alpha beta\r\nBETA");
  EXPECT_TRUE(TXFindDialog::FindNext(memo, "beta", engine::frDown));
  EXPECT_EQ(memo.SelStart(), 6);
  EXPECT_TRUE(TXFindDialog::FindNext(memo, "beta", engine::frDown));
  EXPECT_EQ(memo.SelStart(), 12);
  EXPECT_FALSE(TXFindDialog::FindNext(memo, "beta", engine::frDown | engine::frMatchCase));
  EXPECT_EQ(memo.SelStart(), 12);
}

}  // namespace
}  // namespace app
