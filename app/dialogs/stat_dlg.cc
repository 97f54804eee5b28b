#include "app/dialogs/stat_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "app/adapters/qt_text.h"
#include "app/dialogs/format_text.h"
#include "app/dialogs/speed_dlg.h"
#include "engine/utilities.h"
#include "platform/format_date_time.h"
#include "platform/ini_file.h"

namespace app {
namespace {

constexpr std::string_view kSection = "StatDlg";
constexpr std::string_view kUserCPMKey = "UserCPM";
constexpr int kSpeedStep = 10;
constexpr int kLowestSpeed = 1;
constexpr int kHighestSpeed = 9999;
constexpr int kSecondsPerMinute = 60;

QLabel* Bullet(QWidget* parent) { return new QLabel(QString(QChar(0x2022)), parent); }

// A label's text as its template, the first time.
const std::string& TemplateOf(std::string& kept, const QLabel& label) {
  if (kept.empty()) kept = AnsiFromQString(label.text());
  return kept;
}

}  // namespace

std::int64_t PercentOfTotal(std::int64_t program_count, std::int64_t user_count) {
  const std::int64_t total = program_count + user_count;
  return total != 0 ? program_count * 100 / total : 0;
}

std::string SavedTimeText(std::int64_t program_count, std::int32_t user_cpm) {
  const double minutes =
      user_cpm > 0 ? static_cast<double>(program_count) / static_cast<double>(user_cpm) : 0;
  if (minutes <= 0) return "0 seconds";
  double whole_minutes = 0;
  const double fraction = std::modf(minutes, &whole_minutes);
  const bool in_minutes = minutes >= 1;
  const auto shown = static_cast<std::int64_t>(
      in_minutes ? whole_minutes : std::trunc(fraction * kSecondsPerMinute));
  std::string text = std::to_string(shown) + (in_minutes ? " minute" : " second");
  if (shown != 1) text += 's';
  return text;
}

TStatisticsDlg::TStatisticsDlg(KeystrokeStatistics& statistics, QWidget* owner)
    : TModalDialog(owner),
      DateLbl(new QLabel("The statistics are based on the number of keystrokes counted since %s.",
                         this)),
      TotalLbl(new QLabel("You typed %d characters.", this)),
      AutoLbl(new QLabel("Quillmark typed %d characters (%d%% of the total).", this)),
      Label1(new QLabel("Based on a typing speed of", this)),
      SpeedEdit(new QSpinBox(this)),
      Label2(new QLabel("characters per minute,", this)),
      TimeSavedLbl(new QLabel("Quillmark saved you %s of work.", this)),
      ResetBtn(new QPushButton("&Reset", this)),
      SpeedTestBtn(new QPushButton("Speed Test", this)),
      OKBtn(new QPushButton("OK", this)),
      statistics_(statistics) {
  setWindowTitle("Quillmark Statistics");
  setFixedSize(451, 199);
  DateLbl->setWordWrap(true);
  SpeedEdit->setRange(kLowestSpeed, kHighestSpeed);
  SpeedEdit->setSingleStep(kSpeedStep);
  SpeedEdit->setToolTip(
      "Enter your typing speed here or click the Speed Test button to determine your speed.");
  ResetBtn->setToolTip("Reset keystroke counters");
  SpeedTestBtn->setToolTip("Click here to determine your typing speed");
  OKBtn->setDefault(true);

  auto* lines = new QGridLayout;
  lines->addWidget(DateLbl, 0, 0, 1, 2);
  lines->addWidget(Bullet(this), 1, 0, Qt::AlignTop);
  lines->addWidget(TotalLbl, 1, 1);
  lines->addWidget(Bullet(this), 2, 0, Qt::AlignTop);
  lines->addWidget(AutoLbl, 2, 1);
  lines->addWidget(Bullet(this), 3, 0, Qt::AlignTop);
  auto* speed = new QHBoxLayout;
  speed->addWidget(Label1);
  speed->addWidget(SpeedEdit);
  speed->addWidget(Label2);
  speed->addStretch();
  auto* saved = new QVBoxLayout;
  saved->addLayout(speed);
  saved->addWidget(TimeSavedLbl);
  lines->addLayout(saved, 3, 1);
  lines->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ResetBtn);
  buttons->addWidget(SpeedTestBtn);
  buttons->addWidget(OKBtn);
  auto* column = new QVBoxLayout(this);
  column->addLayout(lines);
  column->addStretch();
  column->addLayout(buttons);

  // FormCreate: the speed from the INI file (a missing, unreadable or non-positive one is the
  // default), then the labels.
  const std::int32_t stored =
      engine::OpenProgramIni()->ReadInteger(kSection, kUserCPMKey, kDefaultUserCPM);
  user_cpm_ = stored > 0 ? stored : kDefaultUserCPM;
  SpeedEdit->setValue(user_cpm_);
  UpdateLabels();

  connect(SpeedEdit, &QSpinBox::valueChanged, this,
          [this] { Guarded([this] { SpeedEditChange(); }); });
  connect(ResetBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ResetBtnClick(); }); });
  connect(SpeedTestBtn, &QPushButton::clicked, this,
          [this] { Guarded([this] { SpeedTestBtnClick(); }); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void TStatisticsDlg::SaveUserCPM() {
  engine::OpenProgramIni()->WriteInteger(kSection, kUserCPMKey, user_cpm_);
}

void TStatisticsDlg::UpdateLabels() {
  DateLbl->setText(
      QStringFromAnsi(FormatText(TemplateOf(date_template_, *DateLbl),
                                 {platform::FormatDateTime("c", statistics_.StatisticsDate())})));
  statistics_.GetKeystrokeCounts(program_count_, user_count_);
  TotalLbl->setText(
      QStringFromAnsi(FormatText(TemplateOf(total_template_, *TotalLbl), {user_count_})));
  AutoLbl->setText(
      QStringFromAnsi(FormatText(TemplateOf(auto_template_, *AutoLbl),
                                 {program_count_, PercentOfTotal(program_count_, user_count_)})));
  UpdateTimeSaved(program_count_);
}

void TStatisticsDlg::UpdateTimeSaved(std::int64_t program_count) {
  user_cpm_ = SpeedEdit->value();
  TimeSavedLbl->setText(QStringFromAnsi(FormatText(TemplateOf(time_saved_template_, *TimeSavedLbl),
                                                   {SavedTimeText(program_count, user_cpm_)})));
}

void TStatisticsDlg::SpeedEditChange() { UpdateTimeSaved(program_count_); }

void TStatisticsDlg::ResetBtnClick() {
  statistics_.ResetStatistics();
  UpdateLabels();
}

void TStatisticsDlg::SpeedTestBtnClick() {
  {
    const HiddenWhileChildDialog hidden(*this);
    RunSpeedTest(user_cpm_);
  }
  SpeedEdit->setValue(user_cpm_);
  UpdateLabels();
}

void ShowStatistics(KeystrokeStatistics& statistics, QWidget* owner) {
  TStatisticsDlg dialog(statistics, owner);
  // The speed goes back into the INI file also when the dialog ended by an error.
  try {
    dialog.Execute();
  } catch (...) {
    dialog.SaveUserCPM();
    throw;
  }
  dialog.SaveUserCPM();
}

}  // namespace app
