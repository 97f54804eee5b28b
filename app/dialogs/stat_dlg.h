// The keystroke statistics: how many characters the user typed and how many the program typed
// for the user since a date, and how much typing time that saved at the user's speed (kept in
// the INI section StatDlg, key UserCPM). The counters can be reset and the speed measured.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/dialogs/modal_dialog.h"
#include "app/main_form/main_window_queries.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace app {

constexpr std::int32_t kDefaultUserCPM = 180;

// The program's share of all characters, in percent, truncated; 0 when nothing was counted.
std::int64_t PercentOfTotal(std::int64_t program_count, std::int64_t user_count);
// The typing time that program_count characters saved at that speed: whole minutes from one
// minute on, else whole seconds ("1 minute", "3 minutes", "30 seconds", "0 seconds").
std::string SavedTimeText(std::int64_t program_count, std::int32_t user_cpm);

class TStatisticsDlg : public TModalDialog {
  Q_OBJECT

 public:
  explicit TStatisticsDlg(KeystrokeStatistics& statistics, QWidget* owner = nullptr);

  // The typing speed back into the INI file, as the speed box holds it.
  void SaveUserCPM();
  void UpdateLabels();
  std::int32_t UserCPM() const { return user_cpm_; }

  QLabel* DateLbl = nullptr;
  QLabel* TotalLbl = nullptr;
  QLabel* AutoLbl = nullptr;
  QLabel* Label1 = nullptr;
  QSpinBox* SpeedEdit = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* TimeSavedLbl = nullptr;
  QPushButton* ResetBtn = nullptr;
  QPushButton* SpeedTestBtn = nullptr;
  QPushButton* OKBtn = nullptr;

 private:
  void SpeedEditChange();
  void ResetBtnClick();
  void SpeedTestBtnClick();
  void UpdateTimeSaved(std::int64_t program_count);

  KeystrokeStatistics& statistics_;
  std::int32_t user_cpm_ = kDefaultUserCPM;
  std::int64_t program_count_ = 0;
  std::int64_t user_count_ = 0;
  // The labels' design texts, their format templates, taken at the first refresh.
  std::string date_template_;
  std::string total_template_;
  std::string auto_template_;
  std::string time_saved_template_;
};

// Help > Statistics: the dialog, modal; the speed is written back however it was closed.
void ShowStatistics(KeystrokeStatistics& statistics, QWidget* owner = nullptr);

}  // namespace app
