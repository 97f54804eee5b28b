// The statistics dialog over counters of the test's own: the labels it fills from the counts
// and the typing speed, the speed kept in the INI file, Reset, and the speed test run from it.
#include "app/dialogs/stat_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/adapters/qt_text.h"
#include "app/dialogs/speed_dlg.h"
#include "modal_box_script.h"
#include "platform/format_settings.h"
#include "platform/ini_file.h"
#include "platform/program_path.h"
#include "platform/sim/sim_desktop.h"
#include "tests/temporary_folder.h"

namespace app {
namespace {

using test_support::ModalBoxScript;

class FakeStatistics : public KeystrokeStatistics {
 public:
  void GetKeystrokeCounts(std::int64_t& program_count, std::int64_t& user_count) override {
    program_count = program;
    user_count = user;
  }
  platform::TDateTime StatisticsDate() const override { return date; }
  void ResetStatistics() override {
    program = user = 0;
    date = reset_date;
    ++resets;
  }
  std::int64_t program = 0;
  std::int64_t user = 0;
  platform::TDateTime date = 0;
  platform::TDateTime reset_date = 0;
  int resets = 0;
};

class StatisticsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = &platform::sim::InstallSimDesktop();
    saved_program_ = platform::ProgramFileName();
    platform::SetProgramFileName(folder_.File("QUILLMRK"));
    platform::SetFormatSettings(platform::FormatSettings{});
    // 2 March 2024, 14:05:09.
    statistics_.date = *platform::EncodeDate(2024, 3, 2) + *platform::EncodeTime(14, 5, 9, 0);
  }
  void TearDown() override { platform::SetProgramFileName(saved_program_); }

  void WriteIni(const std::string& lines) { folder_.Write("QUILLMRK.INI", lines); }
  std::string StoredSpeed() {
    return platform::TIniFile(folder_.File("QUILLMRK.INI")).ReadString("StatDlg", "UserCPM", "");
  }
  static std::string Text(const QLabel* label) { return AnsiFromQString(label->text()); }

  platform::sim::SimDesktop* desktop_ = nullptr;
  testing_support::TemporaryFolder folder_;
  std::string saved_program_;
  FakeStatistics statistics_;
};

TEST_F(StatisticsDialogTest, TheWindowAndItsTexts) {
  TStatisticsDlg dialog(statistics_);
  EXPECT_EQ(dialog.windowTitle(), "Quillmark Statistics");
  EXPECT_EQ(dialog.size(), QSize(451, 199));
  EXPECT_EQ(Text(dialog.Label1), "Based on a typing speed of");
  EXPECT_EQ(Text(dialog.Label2), "characters per minute,");
  EXPECT_EQ(dialog.ResetBtn->text(), "&Reset");
  EXPECT_EQ(dialog.ResetBtn->toolTip(), "Reset keystroke counters");
  EXPECT_EQ(dialog.SpeedTestBtn->text(), "Speed Test");
  EXPECT_EQ(dialog.SpeedTestBtn->toolTip(), "Click here to determine your typing speed");
  EXPECT_EQ(dialog.SpeedEdit->toolTip(),
            "Enter your typing speed here or click the Speed Test button to determine your "
            "speed.");
  EXPECT_EQ(dialog.SpeedEdit->minimum(), 1);
  EXPECT_EQ(dialog.SpeedEdit->maximum(), 9999);
  EXPECT_EQ(dialog.SpeedEdit->singleStep(), 10);
  EXPECT_EQ(Text(dialog.DateLbl),
            "The statistics are based on the number of keystrokes counted since 3/2/24 2:05:09 "
            "PM.");
  EXPECT_EQ(Text(dialog.TotalLbl), "You typed 0 characters.");
  EXPECT_EQ(Text(dialog.AutoLbl), "Quillmark typed 0 characters (0% of the total).");
  EXPECT_EQ(Text(dialog.TimeSavedLbl), "Quillmark saved you 0 seconds of work.");
}

TEST_F(StatisticsDialogTest, ADateAtMidnightShowsNoTime) {
  statistics_.date = *platform::EncodeDate(2024, 3, 2);
  TStatisticsDlg dialog(statistics_);
  EXPECT_EQ(Text(dialog.DateLbl),
            "The statistics are based on the number of keystrokes counted since 3/2/24.");
}

TEST_F(StatisticsDialogTest, TheCountsThePercentAndTheTimeSaved) {
  struct Case {
    std::int64_t program, user;
    int cpm;
    const char* auto_text;
    const char* saved;
  };
  const Case cases[] = {
      {90, 0, 180, "Quillmark typed 90 characters (100% of the total).", "30 seconds"},
      {180, 0, 180, "Quillmark typed 180 characters (100% of the total).", "1 minute"},
      {540, 0, 180, "Quillmark typed 540 characters (100% of the total).", "3 minutes"},
      {3, 0, 120, "Quillmark typed 3 characters (100% of the total).", "1 second"},
      {1, 0, 180, "Quillmark typed 1 characters (100% of the total).", "0 seconds"},
      {30, 70, 180, "Quillmark typed 30 characters (30% of the total).", "10 seconds"},
      {1, 2, 180, "Quillmark typed 1 characters (33% of the total).", "0 seconds"},
      // Only whole minutes from one minute on.
      {270, 0, 180, "Quillmark typed 270 characters (100% of the total).", "1 minute"},
      // Totals of years: the percent and the time are taken in 64 bits.
      {30'000'000, 10'000'000, 180, "Quillmark typed 30000000 characters (75% of the total).",
       "166666 minutes"},
      {5'000'000'000, 5'000'000'000, 100,
       "Quillmark typed 5000000000 characters (50% of the total).", "50000000 minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.auto_text);
    statistics_.program = c.program;
    statistics_.user = c.user;
    WriteIni("[StatDlg]\nUserCPM=" + std::to_string(c.cpm) + "\n");
    TStatisticsDlg dialog(statistics_);
    EXPECT_EQ(Text(dialog.TotalLbl), "You typed " + std::to_string(c.user) + " characters.");
    EXPECT_EQ(Text(dialog.AutoLbl), c.auto_text);
    EXPECT_EQ(Text(dialog.TimeSavedLbl),
              std::string("Quillmark saved you ") + c.saved + " of work.");
  }
}

TEST_F(StatisticsDialogTest, AChangedSpeedRefreshesTheTimeSaved) {
  statistics_.program = 540;
  TStatisticsDlg dialog(statistics_);
  EXPECT_EQ(Text(dialog.TimeSavedLbl), "Quillmark saved you 3 minutes of work.");
  dialog.SpeedEdit->setValue(270);
  EXPECT_EQ(dialog.UserCPM(), 270);
  EXPECT_EQ(Text(dialog.TimeSavedLbl), "Quillmark saved you 2 minutes of work.");
  dialog.SpeedEdit->setValue(1080);
  EXPECT_EQ(Text(dialog.TimeSavedLbl), "Quillmark saved you 30 seconds of work.");
}

TEST_F(StatisticsDialogTest, TheSpeedComesFromTheIniFileAndGoesBackHoweverTheDialogCloses) {
  struct Case {
    const char* ini;
    int shown;
  };
  const Case cases[] = {
      {"", 180},
      {"[StatDlg]\nUserCPM=0\n", 180},
      {"[StatDlg]\nUserCPM=-40\n", 180},
      {"[StatDlg]\nUserCPM=fast\n", 180},
      {"[StatDlg]\nUserCPM=240\n", 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    {
      // Closed by the window's close box, after the speed was changed.
      const ModalBoxScript script({[&c](QDialog& box) {
        auto& dialog = static_cast<TStatisticsDlg&>(box);
        EXPECT_EQ(dialog.SpeedEdit->value(), c.shown);
        dialog.SpeedEdit->setValue(c.shown + 10);
        box.reject();
      }});
      ShowStatistics(statistics_);
    }
    EXPECT_EQ(StoredSpeed(), std::to_string(c.shown + 10));
  }
}

TEST_F(StatisticsDialogTest, ResetZeroesTheCountsAndRefreshesAtOnce) {
  statistics_.program = 30;
  statistics_.user = 70;
  statistics_.reset_date = *platform::EncodeDate(2025, 1, 5) + *platform::EncodeTime(9, 0, 0, 0);
  TStatisticsDlg dialog(statistics_);
  EXPECT_EQ(Text(dialog.TotalLbl), "You typed 70 characters.");
  dialog.ResetBtn->click();
  EXPECT_EQ(statistics_.resets, 1);
  EXPECT_EQ(Text(dialog.TotalLbl), "You typed 0 characters.");
  EXPECT_EQ(Text(dialog.AutoLbl), "Quillmark typed 0 characters (0% of the total).");
  EXPECT_EQ(Text(dialog.DateLbl),
            "The statistics are based on the number of keystrokes counted since 1/5/25 9:00:00 "
            "AM.");
}

// The speed test opened from the statistics: the statistics dialog steps aside while it runs
// and comes back with the measured speed.
TEST_F(StatisticsDialogTest, ASpeedTestSetsTheSpeedAndTheStatisticsComeBack) {
  statistics_.program = 600;
  bool hidden_during_test = false;
  {
    const ModalBoxScript script({
        [](QDialog& box) {
          ASSERT_NE(qobject_cast<TStatisticsDlg*>(&box), nullptr);
          // Clicked from the loop, not from this step: the speed test's own loop then runs
          // the next steps.
          QMetaObject::invokeMethod(static_cast<TStatisticsDlg&>(box).SpeedTestBtn, "click",
                                    Qt::QueuedConnection);
        },
        [&hidden_during_test](QDialog& box) {
          auto* test = qobject_cast<TSpeedTestDlg*>(&box);
          ASSERT_NE(test, nullptr);
          for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<TStatisticsDlg*>(window) != nullptr) {
              hidden_during_test = !window->isVisible();
            }
          }
          QTest::keyClicks(test->Memo1, "twenty five characters!!");
          QTest::keyClick(test->Memo1, Qt::Key_Exclam);
          for (int second = 0; second < TSpeedTestDlg::kTestSeconds; ++second) {
            test->Timer1Timer();
          }
          test->OKBtn->click();
        },
        [](QDialog& box) {
          auto& dialog = static_cast<TStatisticsDlg&>(box);
          EXPECT_TRUE(dialog.isVisible());
          EXPECT_EQ(dialog.SpeedEdit->value(), 300);
          EXPECT_EQ(AnsiFromQString(dialog.TimeSavedLbl->text()),
                    "Quillmark saved you 2 minutes of work.");
          box.accept();
        },
    });
    ShowStatistics(statistics_);
  }
  EXPECT_TRUE(hidden_during_test);
  EXPECT_EQ(StoredSpeed(), "300");
}

}  // namespace
}  // namespace app
