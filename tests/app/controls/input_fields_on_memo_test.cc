// The sequencer and the hidden input tags over a real memo, whose widget keeps one character
// per line end: the completed texts are those of the edit buffer.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "app/adapters/qt_text.h"
#include "app/controls/qt_edit_control.h"
#include "app/input_fields/hidden_tags.h"
#include "app/input_fields/input_list.h"
#include "tests/app/input_fields/scripted_asker.h"

namespace app {
namespace {

TEST(InputFieldsOnMemo, TagsAfterLineEndsAreFoundAndReplacedInPlace) {
  const std::string text =
      "Dear {@INPUT(N) name},\r\n\r\n{@INPUT(C) pick\r\nRed\r\nBlue\r\n} for {N}\r\nBye {N}";
  QPlainTextEdit memo;
  QtEditControl edit(memo);
  edit.SetText(text);
  testing::ScriptedAsker asker;
  asker.script = {{"Jo"}, {"Blue"}};
  TQMInputList list(asker);
  EXPECT_EQ(list.Execute(edit), ifDone);
  EXPECT_EQ(edit.Text(), "Dear Jo,\r\n\r\nBlue for Jo\r\nBye Jo");
  ASSERT_EQ(asker.questions.size(), 2u);
  EXPECT_EQ(asker.questions[1].kind, testing::FieldKind::kPickList);
  EXPECT_EQ(asker.questions[1].tag_text, "{@INPUT(C) pick\r\nRed\r\nBlue\r\n}");
}

TEST(InputFieldsOnMemo, APasteBetweenLinesKeepsEveryTag) {
  QPlainTextEdit memo;
  QtEditControl edit(memo);
  edit.SetText("a\r\n{@INPUT one}\r\nb");
  HiddenTagList tags;
  HideInputTags(edit, 1, tags);
  ASSERT_EQ(edit.Text(), "a\r\n{@INPUT FIELD #1}\r\nb");
  edit.SetSelection(3, 0);  // at the start of the second line
  EXPECT_TRUE(InsertIntoInputText(edit, 1, tags, "{@INPUT two}\r\n"));
  EXPECT_EQ(edit.Text(), "a\r\n{@INPUT FIELD #1}\r\n{@INPUT FIELD #2}\r\nb");
  edit.SetSelection(8, 0);  // inside "{@INPUT FIELD #1}"
  EXPECT_FALSE(InsertIntoInputText(edit, 1, tags, "x"));
  RestoreInputTags(edit, tags);
  EXPECT_EQ(edit.Text(), "a\r\n{@INPUT two}\r\n{@INPUT one}\r\nb");
}

}  // namespace
}  // namespace app
