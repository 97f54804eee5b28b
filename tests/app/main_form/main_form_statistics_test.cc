// Dictionary > Info and Help > Statistics from the main window: the dialogs show the loaded
// dictionary and the keys counted on the desktop, with the main window out of the way; the
// keystroke totals run in 64 bits through the INI file.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "app/adapters/qt_text.h"
#include "app/dialogs/dicinfo_dlg.h"
#include "app/dialogs/stat_dlg.h"
#include "main_form_fixture.h"
#include "platform/ini_file.h"
#include "tests/app/dialogs/modal_box_script.h"

namespace main_form_test {
namespace {

using app::test_support::ModalBoxScript;

class StatisticsCommandsTest : public MainFormTest {
 protected:
  std::string IniValue(const std::string& key) {
    return platform::TIniFile(File("QUILLMRK.INI")).ReadString("MainForm", key, "");
  }
  static std::string Text(const QLabel* label) { return app::AnsiFromQString(label->text()); }
};

TEST_F(StatisticsCommandsTest, InfoShowsTheLoadedDictionaryWithTheMainWindowOutOfTheWay) {
  const std::string path = WriteDictionary("WORK.QMD", {{"a", "", "x"}, {"b", "", "y"}});
  folder_.Write("HISTORY.CFG", path + "\r\n");
  app::TMainForm& form = Start();
  form.Dictionary->SetLines("  Letters of 2026\t", "\tfor the office ", "third");
  ASSERT_TRUE(form.Info1->isEnabled());
  bool main_window_hidden = false;
  {
    const ModalBoxScript script({[&](QDialog& box) {
      auto* info = qobject_cast<app::TDictionaryInfoDlg*>(&box);
      ASSERT_NE(info, nullptr);
      main_window_hidden = !form.isVisible();
      EXPECT_EQ(info->windowTitle(), "Dictionary Info");
      EXPECT_EQ(Text(info->DictionaryLbl), path);
      EXPECT_EQ(Text(info->CountLbl), "Dictionary Entries = 2");
      EXPECT_EQ(Text(info->Line1Lbl), "Letters of 2026");
      EXPECT_EQ(Text(info->Line2Lbl), "for the office");
      EXPECT_EQ(Text(info->Line3Lbl), "third");
      EXPECT_TRUE(info->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      info->OKBtn->click();
    }});
    form.Info1->trigger();
  }
  EXPECT_TRUE(main_window_hidden);
  EXPECT_TRUE(form.isVisible());
}

TEST_F(StatisticsCommandsTest, InfoOnAnEmptyDictionaryCountsNone) {
  folder_.Write("HISTORY.CFG", WriteDictionary("EMPTY.QMD", {}) + "\r\n");
  app::TMainForm& form = Start();
  const ModalBoxScript script({[&](QDialog& box) {
    auto& info = static_cast<app::TDictionaryInfoDlg&>(box);
    EXPECT_EQ(Text(info.CountLbl), "Dictionary Entries = 0");
    box.accept();
  }});
  form.Info1->trigger();
}

// Keys the user types in another program count as theirs from the last reset on; a text the
// program pastes counts as its own.
TEST_F(StatisticsCommandsTest, StatisticsShowTheKeysTypedInAnotherProgramSinceTheReset) {
  WriteIni("[MainForm]\nAutoKeys=40\nUserKeys=60\nStatDate=20240302140509\n");
  app::TMainForm& form = Start();
  ASSERT_TRUE(form.Stats1->isEnabled());
  for (std::uint8_t vk : {'Q', 'U', 'I', 'L', 'L'}) PressKey(vk);
  ASSERT_EQ(TargetText(), "quill");
  bool main_window_hidden = false;
  {
    const ModalBoxScript script({
        [&](QDialog& box) {
          auto* statistics = qobject_cast<app::TStatisticsDlg*>(&box);
          ASSERT_NE(statistics, nullptr);
          main_window_hidden = !form.isVisible();
          EXPECT_EQ(Text(statistics->TotalLbl), "You typed 65 characters.");
          EXPECT_EQ(Text(statistics->AutoLbl), "Quillmark typed 40 characters (38% of the total).");
          statistics->ResetBtn->click();
          EXPECT_EQ(Text(statistics->TotalLbl), "You typed 0 characters.");
          box.accept();
        },
    });
    form.Stats1->trigger();
  }
  EXPECT_TRUE(main_window_hidden);
  EXPECT_TRUE(form.isVisible());
  EXPECT_DOUBLE_EQ(form.StatDate, desktop_->Now());
  for (std::uint8_t vk : {'M', 'A', 'R', 'K'}) PressKey(vk);
  const ModalBoxScript script({[&](QDialog& box) {
    auto& statistics = static_cast<app::TStatisticsDlg&>(box);
    EXPECT_EQ(Text(statistics.TotalLbl), "You typed 4 characters.");
    EXPECT_EQ(Text(statistics.AutoLbl), "Quillmark typed 0 characters (0% of the total).");
    box.accept();
  }});
  form.Stats1->trigger();
}

// Totals of years of typing pass the 32-bit range: they are kept, added and written whole.
TEST_F(StatisticsCommandsTest, TotalsBeyondThirtyTwoBitsAreKeptWhole) {
  WriteIni("[MainForm]\nAutoKeys=2147483000\nUserKeys=6000000000\nStatDate=20240302140509\n");
  app::TMainForm& form = Start();
  form.ClipboardCharCount = 1000;
  PressKey('A');
  std::int64_t program_count = 0;
  std::int64_t user_count = 0;
  form.GetKeystrokeCounts(program_count, user_count);
  EXPECT_EQ(program_count, 2147484000);
  EXPECT_EQ(user_count, 6000000001);
  form.SaveSettings();
  EXPECT_EQ(IniValue("AutoKeys"), "2147484000");
  EXPECT_EQ(IniValue("UserKeys"), "6000000001");
}

}  // namespace
}  // namespace main_form_test
