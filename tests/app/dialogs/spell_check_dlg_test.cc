// The spell-check dialog over the kit and a tiny dictionary in the program folder: the
// completion message, Cancel, Change restarting behind the correction, Ignore All, and an Add
// that the kit refuses.
#include "app/dialogs/spell_check_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "app/adapters/qt_text.h"
#include "modal_box_script.h"
#include "platform/exceptions.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"
#include "tests/temporary_folder.h"

namespace app {
namespace {

using test_support::ModalBoxScript;

// Runs SpellCheck on texts held in memory and answers its dialogs from scripts, one step for each
// dialog in the order they open. The fixture points the program's file name into a temporary
// folder and writes a four-word dictionary under that name, so words outside those four stop the
// check. The message step records what a message box says, and the tests compare those messages
// with the text, the selection and the return value.
TSpellCheckDlg& AsSpell(QDialog& box) { return static_cast<TSpellCheckDlg&>(box); }

class SpellCheckDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::sim::InstallSimDesktop();
    // The name is process-wide, so the old one must be saved before it is replaced; TearDown puts
    // it back.
    saved_program_ = platform::ProgramFileName();
    platform::SetProgramFileName(folder_.File("QUILLMRK"));
    folder_.Write("QUILLMRK.aff", "SET UTF-8\nTRY oelrdwhcu\n");
    // The first line of a .dic file gives the number of words, so it should change along with the
    // list.
    folder_.Write("QUILLMRK.dic", "4\nhello\nworld\ncolour\ngreen\n");
  }
  void TearDown() override { platform::SetProgramFileName(saved_program_); }

  // A step that records the message box's text and closes it.
  ModalBoxScript::Step Message() {
    return [this](QDialog& box) {
      // The cast tells a message box from a spelling dialog, so a check that stops at an
      // unexpected word fails here and names that word.
      auto* message = qobject_cast<MessageForm*>(&box);
      ASSERT_NE(message, nullptr) << "a message box, not " << box.metaObject()->className() << " "
                                  << AnsiFromQString(AsSpell(box).BadWordLbl->text());
      messages_.push_back(AnsiFromQString(message->text()));
      box.done(mrOk);
    };
  }

  testing_support::TemporaryFolder folder_;
  std::string saved_program_;
  std::vector<std::string> messages_;
};

TEST_F(SpellCheckDialogTest, ATextWithoutUnknownWordsIsCompleteAtOnce) {
  platform::MemoryEditControl edit("hello\r\nworld");
  ModalBoxScript script({Message()});
  EXPECT_TRUE(SpellCheck(&edit, true));
  EXPECT_EQ(messages_, std::vector<std::string>{"The spelling check is complete."});
  // A null control is accepted and counts as a completed check.
  EXPECT_TRUE(SpellCheck(nullptr, true));
}

TEST_F(SpellCheckDialogTest, CancelInTheFirstPassLeavesTheTextWithTheWordSelected) {
  platform::MemoryEditControl edit("hello\r\nwrold");
  ModalBoxScript script({[](QDialog& box) {
    EXPECT_EQ(box.windowTitle(), "Spelling Check");
    EXPECT_EQ(AsSpell(box).BadWordLbl->text(), "wrold");
    EXPECT_FALSE(AsSpell(box).ChangeBtn->isEnabled());
    AsSpell(box).CancelBtn->click();
  }});
  EXPECT_FALSE(SpellCheck(&edit, true));
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(edit.Text(), "hello\r\nwrold");
  // The word starts at 7 because the line break counts as two characters after the five of hello.
  EXPECT_EQ(edit.SelStart(), 7);
  EXPECT_EQ(edit.SelLength(), 5);
}

TEST_F(SpellCheckDialogTest, ChangeRestartsBehindTheCorrection) {
  platform::MemoryEditControl edit("wrold grene, wrold");
  std::vector<int> offsets;
  ModalBoxScript script({
      [](QDialog& box) {
        AsSpell(box).SuggestBtn->click();
        EXPECT_EQ(AsSpell(box).ChangeToEdit->text(), "world") << "the first suggestion";
        AsSpell(box).ChangeBtn->click();
      },
      [&edit, &offsets](QDialog& box) {
        offsets.push_back(edit.SelStart());
        EXPECT_TRUE(AsSpell(box).SuggestionsLst->isHidden());
        // An empty correction is allowed and deletes the word, leaving the blank and the comma
        // around it.
        AsSpell(box).ChangeToEdit->setText("");
        AsSpell(box).ChangeBtn->click();
      },
      [&edit, &offsets](QDialog& box) {
        offsets.push_back(edit.SelStart());
        AsSpell(box).IgnoreBtn->click();
      },
      Message(),
  });
  EXPECT_TRUE(SpellCheck(&edit, true));
  EXPECT_EQ(edit.Text(), "world , wrold");
  // The first correction ends at 5, so grene is found at 6. Deleting it leaves "world , wrold",
  // where the next unknown word starts at 8. That stop also shows that Change corrected just one
  // of the two places.
  EXPECT_EQ(offsets, (std::vector<int>{6, 8}));
}

TEST_F(SpellCheckDialogTest, IgnoreAllStopsOnceForAWordThatOccursThreeTimes) {
  platform::MemoryEditControl edit("wrold hello wrold wrold");
  // A single step for three occurrences: the later two must not open the dialog again. With false
  // as the second argument no completion message is scripted either.
  ModalBoxScript script({[](QDialog& box) { AsSpell(box).IgnoreAllBtn->click(); }});
  EXPECT_TRUE(SpellCheck(&edit, false));
}

TEST_F(SpellCheckDialogTest, AnAddTheKitRefusesIsShownAndTheCheckGoesOn) {
  // The file is 65534 bytes long, two short of 64K, so adding the five letters of wrold would take
  // it over the limit.
  folder_.Write("ADDWORDS.DCT", std::string(64 * 1024 - 4, 'a') + "\r\n");
  platform::MemoryEditControl edit("wrold grene");
  ModalBoxScript script({
      [](QDialog& box) { QTimer::singleShot(0, AsSpell(box).AddBtn, &QPushButton::click); },
      Message(),
      [](QDialog& box) {
        EXPECT_EQ(AsSpell(box).BadWordLbl->text(), "grene");
        AsSpell(box).CancelBtn->click();
      },
  });
  EXPECT_FALSE(SpellCheck(&edit, true));
  // The refusal is the only message: the check went on to grene and was cancelled there, so no
  // completion message follows.
  EXPECT_EQ(messages_, std::vector<std::string>{"The custom dictionary is too large.\r\nThe file "
                                                "ADDWORDS.DCT must be less than 64K in size."});
}

}  // namespace
}  // namespace app
