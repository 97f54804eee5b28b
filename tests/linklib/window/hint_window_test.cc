// The hint window on Qt's offscreen platform: it never takes the focus, shows its texts as
// plain text, lays itself out for the options, keeps its place in its INI file, and goes
// where the rules of its placement put it.
#include "linklib/hint_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "engine/link_library_api.h"
#include "engine/utilities.h"
#include "linklib/hint_placement.h"

namespace {

using linklib::HintPoint;
using linklib::PlaceHint;

// The INI file the window keeps its place in: beside the module that holds its code.
std::string HintIniPath() {
  return engine::OpenProgramIni(reinterpret_cast<const void*>(&HintIniPath))->FileName();
}

class HintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove(HintIniPath()); }
  void TearDown() override { std::filesystem::remove(HintIniPath()); }
};

TEST_F(HintWindowTest, NeverTakesTheFocusAndStaysOnTop) {
  linklib::HintWindow hint;
  const Qt::WindowFlags flags = hint.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(hint.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(hint.focusPolicy(), Qt::NoFocus);
  // The offscreen platform activates every window it shows, so that the terminal keeps the
  // focus is seen on a real X server (tests/linklib_e2e), with and without a window manager.
  hint.SetPreviewText("By the way");
  hint.Show(platform::kNoWindow, engine::kAutoReplaceHint);
  EXPECT_TRUE(hint.IsVisible());
  hint.Hide();
  EXPECT_FALSE(hint.IsVisible());
}

TEST_F(HintWindowTest, ShowsItsTextsAsPlainText) {
  linklib::HintWindow hint;
  hint.SetKeywordText("<b>&btw</b>");
  hint.SetPreviewText("<i>&Tag</i> \x80");
  QStringList texts;
  for (const QLabel* label : hint.findChildren<QLabel*>()) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    texts << label->text();
  }
  EXPECT_TRUE(texts.contains(QStringLiteral("<b>&btw</b>")));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("<i>&Tag</i> \u20AC")));
}

TEST_F(HintWindowTest, AOneLetterWordWithAShortPreviewIsFiftyWide) {
  linklib::HintWindow hint;
  hint.SetKeywordText("a");
  hint.SetPreviewText("A");
  hint.Show(platform::kNoWindow, engine::kAutoReplaceHint);
  EXPECT_EQ(hint.contentsRect().width(), 50);
}

TEST_F(HintWindowTest, AlwaysShownItIsWideEnoughForTheDictionaryName) {
  linklib::HintWindow hint;
  hint.SetKeywordText("a");
  hint.Show(platform::kNoWindow, engine::kAutoReplaceAlwaysShow);
  EXPECT_EQ(hint.contentsRect().width(), 176 + 16);
  EXPECT_EQ(hint.contentsRect().height(), 31 + 13);
}

TEST_F(HintWindowTest, ItsPlaceIsWrittenAtTheEndAndReadBackAtTheStart) {
  {
    linklib::HintWindow hint;
    hint.move(123, 77);
  }
  const std::unique_ptr<platform::TIniFile> ini =
      engine::OpenProgramIni(reinterpret_cast<const void*>(&HintIniPath));
  EXPECT_EQ(ini->ReadInteger("HintWindow", "Left", -1), 123);
  EXPECT_EQ(ini->ReadInteger("HintWindow", "Top", -1), 77);
  EXPECT_GT(ini->ReadInteger("HintWindow", "Width", -1), 0);
  EXPECT_GT(ini->ReadInteger("HintWindow", "Height", -1), 0);
  linklib::HintWindow again;
  EXPECT_EQ(again.x(), 123);
  EXPECT_EQ(again.y(), 77);
}

struct PlacementCase {
  const char* name;
  std::optional<platform::RECT> focus;
  HintPoint own;
  HintPoint expected;
};

constexpr platform::ScreenSize kScreen{1280, 1024};
constexpr int kWidth = 100;
constexpr int kHeight = 40;

const PlacementCase kPlacementCases[] = {
    {"JustBelowTheFocusWindow", platform::RECT{20, 20, 500, 400}, {}, {22, 402}},
    {"AboveAFocusWindowNearTheBottom", platform::RECT{20, 600, 500, 1000}, {}, {22, 558}},
    {"RightEdgeTwoPixelsInside", platform::RECT{1250, 20, 1279, 400}, {}, {1178, 402}},
    {"NeverLeftOfTheFirstPixel", platform::RECT{-300, -50, 200, -10}, {}, {1, 1}},
    {"OwnPlaceKept", std::nullopt, {300, 200}, {300, 200}},
    {"OwnPlaceWholeOnTheScreen", std::nullopt, {1250, 1010}, {1178, 982}},
};

class HintPlacementTable : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(HintPlacementTable, PutsTheWindowWhereTheRulesSay) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceHint(c.focus, c.own, kWidth, kHeight, kScreen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, HintPlacementTable, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
