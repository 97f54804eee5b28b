// TInputDialog and its box: the layout for short and long prompts, the answers of OK, Cancel,
// Escape and closing, and what Text holds afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <string>

#include "app/dialogs/msg_dlg.h"
#include "modal_box_script.h"
#include "platform/sim/sim_desktop.h"

namespace app {
namespace {

using test_support::ModalBoxScript;
using test_support::PressKey;

TInputDialogBox& AsInputBox(QDialog& box) { return static_cast<TInputDialogBox&>(box); }

class InputDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    dialog_.SetCaption("New Page");
    dialog_.SetPrompt("Name of the page:");
    dialog_.SetText("old name");
  }

  platform::sim::SimDesktop* desktop_ = nullptr;
  TInputDialog dialog_;
};

TEST_F(InputDialogTest, TheFormAsDesigned) {
  const TInputDialogBox box;
  EXPECT_EQ(box.windowTitle(), "Input");
  EXPECT_EQ(box.size(), QSize(272, 96));
  EXPECT_TRUE(box.font().bold());
  EXPECT_EQ(box.Label1()->geometry(), QRect(10, 12, 251, 11));
  EXPECT_TRUE(box.Label1()->wordWrap());
  EXPECT_EQ(box.Edit1()->geometry(), QRect(8, 32, 257, 20));
  EXPECT_EQ(box.OKBtn()->geometry(), QRect(56, 60, 77, 27));
  EXPECT_EQ(box.CancelBtn()->geometry(), QRect(140, 60, 77, 27));
  EXPECT_EQ(box.OKBtn()->text(), "OK");
  EXPECT_EQ(box.CancelBtn()->text(), "Cancel");
  EXPECT_EQ(box.focusWidget(), box.Edit1());
}

TEST_F(InputDialogTest, AOneLinePromptLaysOutFromTheLabelDown) {
  const auto box = dialog_.CreateBox(dialog_.Prompt());
  const int line = QFontMetrics(box->Label1()->font()).height();
  EXPECT_EQ(box->windowTitle(), "New Page");
  EXPECT_EQ(box->Label1()->text(), "Name of the page:");
  EXPECT_EQ(box->Label1()->geometry(), QRect(10, 12, 251, line));
  EXPECT_EQ(box->Edit1()->geometry(), QRect(8, 12 + line + 7, 257, 20));
  EXPECT_EQ(box->Edit1()->text(), "old name");
  EXPECT_EQ(box->OKBtn()->y(), box->Edit1()->y() + 20 + 8);
  EXPECT_EQ(box->CancelBtn()->y(), box->OKBtn()->y());
  EXPECT_EQ(box->size(), QSize(272, box->OKBtn()->y() + 27 + 8));
}

TEST_F(InputDialogTest, ALongPromptWrapsAndTheBoxGrowsBelowIt) {
  const std::string prompt =
      "The keyword you typed is already used by another entry of this dictionary. Type a new "
      "keyword for the copy of the entry, or leave the field empty to cancel the copy.";
  const auto short_box = dialog_.CreateBox("Short:");
  const auto box = dialog_.CreateBox(prompt);
  const int line = QFontMetrics(box->Label1()->font()).height();
  EXPECT_GE(box->Label1()->height(), 3 * line);
  EXPECT_EQ(box->Label1()->width(), 251);
  EXPECT_EQ(box->Edit1()->y(), 12 + box->Label1()->height() + 7);
  EXPECT_EQ(box->OKBtn()->y(), box->Edit1()->y() + 20 + 8);
  EXPECT_EQ(box->height(), box->OKBtn()->y() + 27 + 8) << "8 pixels remain below the buttons";
  EXPECT_GT(box->height(), short_box->height());
  EXPECT_EQ(box->width(), 272);
}

TEST_F(InputDialogTest, AnEmptyCaptionGivesAnEmptyTitle) {
  dialog_.SetCaption("");
  EXPECT_EQ(dialog_.CreateBox("Prompt")->windowTitle(), "");
}

TEST_F(InputDialogTest, CentredOnTheScreenWithoutAShownOwnerAndPlacedWhenDesigned) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  auto box = dialog_.CreateBox("Prompt");
  EXPECT_EQ(box->pos(),
            QPoint(screen.width() / 2 - box->width() / 2, screen.height() / 2 - box->height() / 2));
  dialog_.SetPosition(poDesigned);
  dialog_.SetPositionLeft(15);
  dialog_.SetPositionTop(30);
  box = dialog_.CreateBox("Prompt");
  EXPECT_EQ(box->pos(), QPoint(15, 30));
}

TEST_F(InputDialogTest, ConfirmedWithEnterTakesTheFieldsText) {
  const ModalBoxScript script({[](QDialog& box) {
    QLineEdit* edit = AsInputBox(box).Edit1();
    ASSERT_EQ(box.focusWidget(), edit);
    edit->clear();
    QTest::keyClicks(edit, "Letters");
    PressKey(box, Qt::Key_Return);
  }});
  EXPECT_TRUE(dialog_.Execute());
  EXPECT_EQ(dialog_.Text(), "Letters");
}

struct CloseCase {
  const char* name;
  std::function<void(TInputDialogBox&)> close;
  bool expected;
  std::string expected_text;
};

TEST_F(InputDialogTest, OnlyOkTakesTheText) {
  const CloseCase cases[] = {
      {"Escape", [](TInputDialogBox& box) { PressKey(box, Qt::Key_Escape); }, false, "old name"},
      {"Cancel", [](TInputDialogBox& box) { box.CancelBtn()->click(); }, false, "old name"},
      {"closed", [](TInputDialogBox& box) { box.close(); }, false, "old name"},
      {"OK with an emptied field",
       [](TInputDialogBox& box) {
         box.Edit1()->clear();
         box.OKBtn()->click();
       },
       true, ""},
      {"OK with Windows-1252 characters",
       [](TInputDialogBox& box) {
         box.Edit1()->setText(QString::fromUtf8("Grüße € – ok"));
         box.OKBtn()->click();
       },
       true,
       "Gr\xFC\xDF"
       "e \x80 \x96 ok"},
      {"OK with characters the code page lacks",
       [](TInputDialogBox& box) {
         box.Edit1()->setText(QString::fromUtf8("日本"));
         box.OKBtn()->click();
       },
       true, "??"},
      {"OK with more than 255 characters",
       [](TInputDialogBox& box) {
         box.Edit1()->setText(QString(300, 'k'));
         box.OKBtn()->click();
       },
       true, std::string(255, 'k')},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialog_.SetText("old name");
    const auto close = c.close;
    const ModalBoxScript script({[close](QDialog& box) {
      // The field starts with Text.
      EXPECT_EQ(AsInputBox(box).Edit1()->text(), "old name");
      close(AsInputBox(box));
    }});
    EXPECT_EQ(dialog_.Execute(), c.expected);
    EXPECT_EQ(dialog_.Text(), c.expected_text);
  }
}

TEST_F(InputDialogTest, TextIsTakenBeforeOnCloseAndTheSoundsFollowMsgBeep) {
  std::string text_in_on_close;
  dialog_.SetMsgBeep(mbQuestion);
  dialog_.SetOnClose([&text_in_on_close](TDialogComponent& sender) {
    text_in_on_close = static_cast<TInputDialog&>(sender).Text();
  });
  const ModalBoxScript script({[](QDialog& box) {
    AsInputBox(box).Edit1()->setText("new name");
    AsInputBox(box).OKBtn()->click();
  }});
  EXPECT_TRUE(dialog_.Execute());
  EXPECT_EQ(text_in_on_close, "new name");
  EXPECT_THAT(desktop_->beeps(), ::testing::ElementsAre(platform::MB_ICONQUESTION));
}

TEST_F(InputDialogTest, ExecuteFmtFormatsThePromptAndLeavesItUnchanged) {
  dialog_.SetPrompt("New name for \"%s\" (%d entries):\\nLetters only");
  QString shown;
  const ModalBoxScript script({[&shown](QDialog& box) {
    shown = AsInputBox(box).Label1()->text();
    box.close();
  }});
  EXPECT_FALSE(
      dialog_.ExecuteFmt({"Gr\xFC\xDF"
                          "e",
                          3}));
  EXPECT_EQ(shown, QString::fromUtf8("New name for \"Grüße\" (3 entries):\r\nLetters only"));
  EXPECT_EQ(dialog_.Prompt(), "New name for \"%s\" (%d entries):\\nLetters only");
}

TEST_F(InputDialogTest, TheScreenCursorIsRestoredAfterTheBox) {
  dialog_.SetCursor(crIBeam);
  std::optional<Qt::CursorShape> during;
  const ModalBoxScript script({[&during](QDialog& box) {
    if (const QCursor* cursor = QGuiApplication::overrideCursor()) during = cursor->shape();
    box.close();
  }});
  dialog_.Execute();
  EXPECT_EQ(during, Qt::IBeamCursor);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace app
