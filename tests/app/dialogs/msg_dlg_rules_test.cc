// The rules of the message and input dialogs that need no open box: line separators,
// placement, the owner form, stay-on-top and the Format routine.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <string>

#include "app/dialogs/format_text.h"
#include "app/dialogs/msg_dlg.h"
#include "platform/exceptions.h"

namespace app {
namespace {

// Checks the helpers behind the dialogs by calling them directly, without running a box. Line
// breaks and placement go through tables of named rows, and SCOPED_TRACE adds the row's name to a
// failure. Placement takes the owner's frame and the screen as plain values, so that table needs
// no windows, while the owner and stay-on-top tests build real widgets. The remaining tests pin
// the button numbers, the set's bit layout and the text of format errors.
struct SeparatorCase {
  const char* name;
  std::string text;
  std::string separator;
  std::string expected;
};

// In these literals "\\n" is two characters, a backslash and an n, and each occurrence becomes CR
// LF. The separator loses its outer blanks and tabs first, so " - " searches for "-" and the
// blanks beside it in the text stay. A separator that is empty, or empty after trimming, changes
// nothing. In "aaa" the match "aa" is consumed whole and only the last "a" is left.
TEST(ExpandLineSeparators, Table) {
  const SeparatorCase cases[] = {
      {"the forms' separator", "Abandon changes.\\nAre you sure?", "\\n",
       "Abandon changes.\r\nAre you sure?"},
      {"no separator in the text", "Nothing to split", "\\n", "Nothing to split"},
      {"two in a row give an empty line", "a\\n\\nb", "\\n", "a\r\n\r\nb"},
      {"at both ends", "\\nx\\n", "\\n", "\r\nx\r\n"},
      {"blanks only change nothing", "a  b", "  ", "a  b"},
      {"tabs and blanks only change nothing", "a\t b", " \t ", "a\t b"},
      {"an empty separator changes nothing", "a\\nb", "", "a\\nb"},
      {"the separator is trimmed", "one|two", " \t|\t ", "one\r\ntwo"},
      {"the search resumes behind the line break", "aaa", "aa", "\r\na"},
      {"the text's own blanks stay", "a - b-c", " - ", "a \r\n b\r\nc"},
  };
  for (const SeparatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpandLineSeparators(c.text, c.separator), c.expected);
  }
}

TEST(ExpandLineSeparators, ResultIsCutAt255Characters) {
  const std::string text(200, '|');
  // 200 bars would expand to 400 characters. 127 whole line breaks fill 254 of the 255, so the
  // last character is a CR whose LF is cut off.
  const std::string expanded = ExpandLineSeparators(text, "|");
  ASSERT_EQ(expanded.size(), 255u);
  EXPECT_EQ(expanded.substr(0, 4), "\r\n\r\n");
  EXPECT_EQ(expanded.back(), '\r');  // the cut falls inside the 128th line break
}

// An empty shown_owner means there is no owner to centre on. An edge left empty in expected means
// that the rule sets no value for it, which is different from 0. For poDesigned a position of -1
// means "not given", while other negative values such as -30 are taken as they are.
struct PlacementCase {
  const char* name;
  TMsgDlgPosition position;
  int position_left;
  int position_top;
  std::optional<QRect> shown_owner;
  QSize box;
  DialogPlacement expected;
};

TEST(ComputeDialogPlacement, Table) {
  const QSize screen(1024, 768);
  // Centring halves each length separately: 100 + 400/2 - 200/2 = 200, and 51/2 - 25/2 = 25 - 12 =
  // 13. The result is then raised to 0 and afterwards pulled back from the right and bottom edges,
  // and that order matters: the box 1100 wide starts at 200 - 550 = -350, goes to 0, then to 1024
  // - 1100 = -76. With the steps swapped it would end at 0.
  const PlacementCase cases[] = {
      {"designed: only the left edge", poDesigned, 40, -1, std::nullopt, {200, 100}, {40, {}}},
      {"designed: only the top edge",
       poDesigned,
       -1,
       25,
       QRect(0, 0, 50, 50),
       {200, 100},
       {{}, 25}},
      {"designed: neither", poDesigned, -1, -1, std::nullopt, {200, 100}, {}},
      {"designed: no clamping", poDesigned, -30, 5000, std::nullopt, {200, 100}, {-30, 5000}},
      {"centred over the owner",
       poParentCenter,
       -1,
       -1,
       QRect(100, 80, 400, 300),
       {200, 100},
       {200, 180}},
      {"div truncates", poParentCenter, -1, -1, QRect(0, 0, 101, 51), {50, 25}, {25, 13}},
      {"near the right and bottom edges: pushed back onto the screen",
       poParentCenter,
       -1,
       -1,
       QRect(900, 700, 300, 200),
       {200, 100},
       {824, 668}},
      {"owner off the top left: kept at 0",
       poParentCenter,
       -1,
       -1,
       QRect(-300, -200, 200, 100),
       {200, 100},
       {0, 0}},
      {"box wider than the screen: its right edge meets the screen's",
       poParentCenter,
       -1,
       -1,
       QRect(0, 0, 400, 300),
       {1100, 100},
       {-76, 100}},
      {"no shown owner: where the box was created",
       poParentCenter,
       40,
       40,
       std::nullopt,
       {200, 100},
       {}},
      {"screen centre ignores the owner",
       poScreenCenter,
       40,
       40,
       QRect(100, 80, 400, 300),
       {200, 100},
       {}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DialogPlacement placement = ComputeDialogPlacement(
        c.position, c.position_left, c.position_top, c.shown_owner, c.box, screen);
    // The edges are compared as optionals, so an unset edge does not match a computed 0.
    EXPECT_EQ(placement.left, c.expected.left);
    EXPECT_EQ(placement.top, c.expected.top);
  }
}

TEST(ShownOwnerFrame, OnlyAVisibleOwnerThatIsNotMinimised) {
  QWidget owner;
  owner.setGeometry(120, 90, 300, 200);
  EXPECT_EQ(ShownOwnerFrame(&owner), std::nullopt) << "never shown";
  owner.show();
  // A fatal check, because the next line dereferences the optional.
  ASSERT_TRUE(ShownOwnerFrame(&owner).has_value());
  EXPECT_EQ(ShownOwnerFrame(&owner)->topLeft(), owner.frameGeometry().topLeft());
  owner.showMinimized();
  EXPECT_EQ(ShownOwnerFrame(&owner), std::nullopt) << "minimised";
  // Leaving the minimised state first makes hiding the sole reason for the empty result below.
  owner.showNormal();
  owner.hide();
  EXPECT_EQ(ShownOwnerFrame(&owner), std::nullopt) << "hidden";
  EXPECT_EQ(ShownOwnerFrame(nullptr), std::nullopt);
}

TEST(FindOwnerForm, TheWindowOfTheFirstWidgetInTheOwnerChain) {
  QWidget form;
  auto* panel = new QWidget(&form);
  auto* button = new QPushButton(panel);
  // Declared after the form, so it is destroyed first and detaches from the button. Otherwise the
  // button would delete an object that lives on the stack.
  QObject helper(button);  // a non-visual owner placed on the form
  EXPECT_EQ(FindOwnerForm(&form), &form);
  EXPECT_EQ(FindOwnerForm(button), &form);
  EXPECT_EQ(FindOwnerForm(&helper), &form);
  QObject alone;
  EXPECT_EQ(FindOwnerForm(&alone), nullptr);
  EXPECT_EQ(FindOwnerForm(nullptr), nullptr);
}

// stAlways needs no owner. stAuto copies the flag of the owner form and gives false when there is
// none.
TEST(DialogStaysOnTop, AlwaysOrFollowingTheOwnerForm) {
  QWidget topmost;
  topmost.setWindowFlag(Qt::WindowStaysOnTopHint);
  QWidget normal;
  EXPECT_TRUE(DialogStaysOnTop(stAlways, nullptr));
  EXPECT_TRUE(DialogStaysOnTop(stAlways, &normal));
  EXPECT_TRUE(DialogStaysOnTop(stAuto, &topmost));
  EXPECT_FALSE(DialogStaysOnTop(stAuto, &normal));
  EXPECT_FALSE(DialogStaysOnTop(stAuto, nullptr));
}

// The results are written as numbers so that a change to the constants themselves is noticed. Help
// maps to 0, the value that leaves a modal box open.
TEST(ModalResultOf, ThePlatformsModalResults) {
  const std::pair<TMsgDlgBtn, TModalResult> cases[] = {
      {mbYes, 6},   {mbNo, 7},     {mbOK, 1},  {mbCancel, 2}, {mbAbort, 3},
      {mbRetry, 4}, {mbIgnore, 5}, {mbAll, 8}, {mbHelp, 0},
  };
  for (const auto& [button, result] : cases) EXPECT_EQ(ModalResultOf(button), result) << button;
}

// The bit number is the button's own value: mbHelp is 8 and mbCancel is 3, so the set is 0x0100 +
// 0x0008 = 0x0108, whatever the order in the list.
TEST(TMsgDlgButtons, BitNForTheButtonOfValueN) {
  EXPECT_EQ(TMsgDlgButtons({mbYes, mbNo}).Mask(), 0x0003);
  EXPECT_EQ(TMsgDlgButtons({mbOK}).Mask(), 0x0004);
  EXPECT_EQ(TMsgDlgButtons({mbHelp, mbCancel}).Mask(), 0x0108);
  EXPECT_TRUE(TMsgDlgButtons::FromMask(0x0108).Contains(mbHelp));
  EXPECT_FALSE(TMsgDlgButtons::FromMask(0x0108).Contains(mbOK));
}

TEST(FormatText, StringsIntegersAndPercentSigns) {
  EXPECT_EQ(FormatText("Search string \"%s\" not found", {"abc"}),
            "Search string \"abc\" not found");
  EXPECT_EQ(FormatText("%d of %d", {3, -12}), "3 of -12");
  EXPECT_EQ(FormatText("100%% sure, %s", {"Bob"}), "100% sure, Bob");
  EXPECT_EQ(FormatText("no placeholders", {}), "no placeholders");
  // An argument is never read as a format.
  EXPECT_EQ(FormatText("[%s]", {"50%d %s"}), "[50%d %s]");
  EXPECT_EQ(FormatText("extra arguments are ignored", {"x", 1}), "extra arguments are ignored");
}

// The single string argument makes each format fail in its own way: too few arguments, a percent
// sign with nothing behind it, an unknown letter, and a number wanted where a string is given. The
// message quotes the whole format, not just the bad placeholder.
TEST(FormatText, BadPlaceholdersRaiseTheFormatError) {
  const char* const formats[] = {"%s and %s", "trailing %", "%x", "%d"};
  for (const char* format : formats) {
    SCOPED_TRACE(format);
    try {
      FormatText(format, {"only a string"});
      ADD_FAILURE() << "no exception";
    } catch (const platform::Exception& failure) {
      EXPECT_EQ(std::string(failure.what()),
                "Format '" + std::string(format) + "' invalid or incompatible with argument");
    }
  }
}

}  // namespace
}  // namespace app
