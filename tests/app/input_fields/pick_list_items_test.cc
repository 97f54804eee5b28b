// The options and items of a pick-list tag.
#include "app/input_fields/pick_list_items.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(PickListOptions, AreFoundAsWrittenAndTakenOutOfThePrompt) {
  const PickListOptions all = ParsePickListOptions("Colour @SINGLE @GROUP @AUTONUMBER");
  EXPECT_TRUE(all.single && all.group && all.autonumber);
  EXPECT_EQ(all.prompt, "Colour");
  const PickListOptions small = ParsePickListOptions("Colour @single @Group");
  EXPECT_FALSE(small.single || small.group || small.autonumber);
  EXPECT_EQ(small.prompt, "Colour @single @Group") << "small letters stay in the prompt";
  const PickListOptions glued = ParsePickListOptions("Colour@SINGLE");
  EXPECT_FALSE(glued.single) << "without a blank before it the option is prompt text";
  EXPECT_EQ(glued.prompt, "Colour@SINGLE");
}

TEST(PickListOptions, RightAfterTheTagWordCountEvenThoughTheTrimTookTheirBlank) {
  struct Case {
    const char* prompt;  // as the tag's first line gives it, trimmed
    bool single, group;
    const char* shown;
  };
  const Case cases[] = {
      {"@SINGLE", true, false, ""},
      {"@SINGLE @GROUP", true, true, ""},
      {"@GROUP", false, true, ""},
      {"@SINGLE rest", true, false, " rest"},
      {"Pick @SINGLE", true, false, "Pick"},
      {"Pick", false, false, "Pick"},
      {"", false, false, ""},
  };
  for (const Case& c : cases) {
    const PickListOptions options = ParsePickListOptions(c.prompt);
    EXPECT_EQ(options.single, c.single) << c.prompt;
    EXPECT_EQ(options.group, c.group) << c.prompt;
    EXPECT_EQ(options.prompt, c.shown) << c.prompt;
  }
}

TEST(PickListItems, AreTheTagsFurtherLinesWithRemarksShownInTheirPlace) {
  PickListOptions options;
  options.group = true;
  options.autonumber = true;
  const auto items = PickListItemsFromTag(
      "{@INPUT(T) Title @GROUP @AUTONUMBER\r\n*People\r\nMr.\r\nDr. {@rem Doctor}med.\r\n}",
      options);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].shown, "1. *People");
  EXPECT_TRUE(items[0].header);
  EXPECT_EQ(items[1].shown, "2. Mr.");
  EXPECT_EQ(items[1].typed, "Mr.");
  EXPECT_FALSE(items[1].header);
  EXPECT_EQ(items[2].shown, "3. Doctor");
  EXPECT_EQ(items[2].typed, "Dr. med.") << "the remark is shown, the rest is typed";

  const auto without_group = PickListItemsFromTag("{@INPUT x\r\n*star\r\n}", PickListOptions());
  ASSERT_EQ(without_group.size(), 1u);
  EXPECT_FALSE(without_group[0].header);
  EXPECT_EQ(without_group[0].shown, "*star");

  const auto one_line = PickListItemsFromTag("{@INPUT x}", PickListOptions());
  ASSERT_EQ(one_line.size(), 1u) << "a pick list has at least one item";
  EXPECT_EQ(one_line[0].typed, "");
}

}  // namespace
}  // namespace app
