// The hidden input tags: placeholders in place of the tags while a text is edited, the tags
// put back, and pasting between them.
#include "app/input_fields/hidden_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/edit_control.h"

namespace app {
namespace {

std::vector<std::string> TagTexts(const HiddenTagList& tags) {
  std::vector<std::string> texts;
  for (const HiddenTag& tag : tags) texts.push_back(tag.number + "=" + tag.text.value_or("-"));
  return texts;
}

TEST(HiddenTags, HidingAndRestoringGivesTheTextBack) {
  const std::string text =
      "Dear {@INPUT(N) name},\r\n{@INPUT(C) pick\r\nA\r\nB\r\n} {@INPUT never closed";
  platform::MemoryEditControl edit(text);
  HiddenTagList tags;
  HideInputTags(edit, 4, tags);
  EXPECT_EQ(edit.Text(), "Dear {@INPUT FIELD #4},\r\n{@INPUT FIELD #5} {@INPUT never closed");
  EXPECT_EQ(TagTexts(tags),
            (std::vector<std::string>{"4={@INPUT(N) name}", "5={@INPUT(C) pick\r\nA\r\nB\r\n}"}));
  RestoreInputTags(edit, tags);
  EXPECT_EQ(edit.Text(), text);
  EXPECT_TRUE(tags.empty());
}

TEST(HiddenTags, APlaceholderDeletedOrMovedBeforeAnEarlierOneLosesItsTag) {
  platform::MemoryEditControl edit("{@INPUT a} {@INPUT b} {@INPUT c}");
  HiddenTagList tags;
  HideInputTags(edit, 1, tags);
  // #2 deleted, #3 moved before #1.
  edit.SetText("{@INPUT FIELD #3} {@INPUT FIELD #1}");
  RestoreInputTags(edit, tags);
  EXPECT_EQ(edit.Text(), "{@INPUT FIELD #3} {@INPUT a}");
  EXPECT_TRUE(tags.empty());
}

TEST(HiddenTags, ThePreviewShowsTheFieldsNotAskedAsPlaceholders) {
  EXPECT_EQ(WithInputTagsAsPlaceholders("x {@INPUT a} {@INPUTDATE d} {@INPUT", 3),
            "x {@INPUT FIELD #3} {@INPUT FIELD #4} {@INPUT");
}

struct PasteCase {
  const char* name;
  int caret;
  std::string pasted;
  std::string shown;  // the control's text afterwards
  std::vector<std::string> tags;
  int caret_after;
};

TEST(InsertIntoInputText, PastedTagsAndOldOnesAreNumberedInTextOrder) {
  // "ab" then placeholder #1 (offsets 2 to 18) then "cd".
  const std::string before = "ab{@INPUT FIELD #1}cd";
  const PasteCase cases[] = {
      {"two tags before the old one",
       1,
       "{@INPUT x}{@INPUT y}",
       "a{@INPUT FIELD #1}{@INPUT FIELD #2}b{@INPUT FIELD #3}cd",
       {"1={@INPUT x}", "2={@INPUT y}", "3={@INPUT old}"},
       35},
      {"two tags after the old one",
       20,
       "{@INPUT x}-{@INPUT y}",
       "ab{@INPUT FIELD #1}c{@INPUT FIELD #2}-{@INPUT FIELD #3}d",
       {"1={@INPUT old}", "2={@INPUT x}", "3={@INPUT y}"},
       55},
      {"right before the placeholder",
       2,
       "{@INPUT x}",
       "ab{@INPUT FIELD #1}{@INPUT FIELD #2}cd",
       {"1={@INPUT x}", "2={@INPUT old}"},
       19},
      {"right behind the placeholder",
       19,
       "text",
       "ab{@INPUT FIELD #1}textcd",
       {"1={@INPUT old}"},
       23},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryEditControl edit("ab{@INPUT old}cd");
    HiddenTagList tags;
    HideInputTags(edit, 1, tags);
    ASSERT_EQ(edit.Text(), before);
    edit.SetSelection(c.caret, 0);
    EXPECT_TRUE(InsertIntoInputText(edit, 1, tags, c.pasted));
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(TagTexts(tags), c.tags);
    EXPECT_EQ(edit.SelStart(), c.caret_after) << "the caret after the pasted text";
    EXPECT_EQ(edit.SelLength(), 0);
  }
}

TEST(InsertIntoInputText, WithoutHiddenTagsTheFirstNumberIsTheGivenOne) {
  platform::MemoryEditControl edit("line\r\n");
  edit.SetSelection(6, 0);
  HiddenTagList tags;
  EXPECT_TRUE(InsertIntoInputText(edit, 5, tags, "{@INPUT a}\r\nz"));
  EXPECT_EQ(edit.Text(), "line\r\n{@INPUT FIELD #5}\r\nz");
  EXPECT_EQ(edit.SelStart(), static_cast<int>(edit.Text().size())) << "the caret after the paste";
  EXPECT_EQ(TagTexts(tags), (std::vector<std::string>{"5={@INPUT a}"}));
}

TEST(InsertIntoInputText, APasteThatWouldBreakAPlaceholderChangesNothingAndLosesNoTag) {
  const std::string before = "ab{@INPUT FIELD #1}cd{@INPUT FIELD #2}";
  struct Selection {
    int start, length;
  };
  // Inside "{@IN", inside the number, just before its closing brace, and a selection that
  // ends or starts inside the second placeholder.
  const Selection selections[] = {{6, 0}, {17, 0}, {18, 0}, {3, 0}, {20, 5}, {25, 10}};
  for (const Selection& s : selections) {
    SCOPED_TRACE(s.start);
    platform::MemoryEditControl edit("ab{@INPUT one}cd{@INPUT two}");
    HiddenTagList tags;
    HideInputTags(edit, 1, tags);
    ASSERT_EQ(edit.Text(), before);
    edit.SetSelection(s.start, s.length);
    EXPECT_FALSE(InsertIntoInputText(edit, 1, tags, "pasted"));
    EXPECT_EQ(edit.Text(), before);
    EXPECT_EQ(edit.SelStart(), s.start);
    EXPECT_EQ(edit.SelLength(), s.length);
    EXPECT_EQ(TagTexts(tags), (std::vector<std::string>{"1={@INPUT one}", "2={@INPUT two}"}));
    RestoreInputTags(edit, tags);
    EXPECT_EQ(edit.Text(), "ab{@INPUT one}cd{@INPUT two}") << "both tags come back";
  }
}

TEST(InsertIntoInputText, APasteWhoseTagSwallowsWhatFollowsIsRefused) {
  platform::MemoryEditControl edit("ab{@INPUT old}cd}");
  HiddenTagList tags;
  HideInputTags(edit, 1, tags);
  edit.SetSelection(1, 0);
  // The pasted "{" is balanced only by the text's last "}", so the text behind the paste
  // would vanish into one tag.
  EXPECT_FALSE(InsertIntoInputText(edit, 1, tags, "{@INPUT open"));
  EXPECT_EQ(edit.Text(), "ab{@INPUT FIELD #1}cd}");
  EXPECT_EQ(TagTexts(tags), (std::vector<std::string>{"1={@INPUT old}"}));
}

}  // namespace
}  // namespace app
