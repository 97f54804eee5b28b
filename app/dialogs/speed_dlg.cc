#include "app/dialogs/speed_dlg.h"

#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "app/controls/qt_edit_control.h"
#include "platform/desktop.h"

namespace app {
namespace {

constexpr int kSecondMs = 1000;
// Five seconds of typing, per minute.
constexpr std::int64_t kPerMinute = 60 / TSpeedTestDlg::kTestSeconds;

constexpr const char* kInstructions =
    "Quillmark will measure your typing speed by counting how many characters you can type in "
    "5 seconds.  The timer will begin when you type the first character.  To obtain an "
    "accurate reading, type at your normal speed.";

}  // namespace

bool TTypedOnlyMemo::canInsertFromMimeData(const QMimeData* /*source*/) const { return false; }

void TTypedOnlyMemo::insertFromMimeData(const QMimeData* /*source*/) {}

TSpeedTestDlg::TSpeedTestDlg(std::int32_t speed, QWidget* owner)
    : TModalDialog(owner),
      Notebook1(new QStackedWidget(this)),
      Label1(new QLabel(kInstructions, this)),
      Memo1(new TTypedOnlyMemo(this)),
      Label2(new QLabel(this)),
      Panel1(new QLabel(this)),
      OKBtn(new QPushButton("Close", this)),
      measured_speed_(speed) {
  setWindowTitle("Find Your Typing Speed");
  setFixedSize(388, 173);

  auto* first_page = new QWidget(Notebook1);
  auto* first_column = new QVBoxLayout(first_page);
  first_column->setContentsMargins(0, 0, 0, 0);
  Label1->setWordWrap(true);
  first_column->addWidget(Label1);
  first_column->addWidget(Memo1);
  Notebook1->addWidget(first_page);
  auto* second_page = new QWidget(Notebook1);
  auto* second_column = new QVBoxLayout(second_page);
  second_column->setContentsMargins(0, 0, 0, 0);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  Label2->setStyleSheet("color: blue");
  second_column->addWidget(Label2);
  Notebook1->addWidget(second_page);
  Notebook1->setCurrentIndex(0);

  QFont countdown = Panel1->font();
  countdown.setPointSize(16);
  countdown.setBold(true);
  Panel1->setFont(countdown);
  Panel1->setStyleSheet("color: blue");
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setMinimumWidth(48);
  Panel1->hide();

  // The countdown and the button below the pages, so that the instructions have the width.
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Panel1);
  bottom->addStretch();
  bottom->addWidget(OKBtn);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->addWidget(Notebook1, 1);
  column->addLayout(bottom);

  Timer1.setInterval(kSecondMs);
  connect(&Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  Memo1->installEventFilter(this);
  Memo1->setFocus();
}

bool TSpeedTestDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1 && event->type() == QEvent::KeyPress) {
    Guarded([this] { Memo1KeyDown(); });
  }
  return TModalDialog::eventFilter(watched, event);
}

void TSpeedTestDlg::Memo1KeyDown() {
  if (Timer1.isActive() || Notebook1->currentIndex() != 0) return;
  // The key's own character arrives after this, as the first of the test.
  Memo1->clear();
  seconds_left_ = kTestSeconds;
  Panel1->setText(QString::number(seconds_left_));
  Panel1->show();
  OKBtn->setText("Cancel");
  Timer1.start();
}

void TSpeedTestDlg::Timer1Timer() {
  if (!Timer1.isActive()) return;
  --seconds_left_;
  Panel1->setText(QString::number(seconds_left_));
  if (seconds_left_ > 0) return;
  platform::MessageBeep(platform::MB_ICONEXCLAMATION);
  StopTest();
  // The characters typed (a line break counts two), in a range that no text of the box
  // leaves: the speed never wraps.
  const std::int64_t characters = QtEditControl(*Memo1).TextLength();
  measured_speed_ = static_cast<std::int32_t>(
      std::min<std::int64_t>(characters * kPerMinute, std::numeric_limits<std::int32_t>::max()));
  Label2->setText(
      QStringLiteral("Your typing speed is about %1 characters per minute").arg(measured_speed_));
  Notebook1->setCurrentIndex(1);
}

void TSpeedTestDlg::StopTest() {
  Timer1.stop();
  Panel1->hide();
  OKBtn->setText("Close");
}

void TSpeedTestDlg::OKBtnClick() {
  if (!Timer1.isActive()) {
    done(QDialog::Accepted);
    return;
  }
  // A test under way is called off; the box waits for the next first key.
  StopTest();
  Memo1->clear();
  Memo1->setFocus();
}

void RunSpeedTest(std::int32_t& speed, QWidget* owner) {
  TSpeedTestDlg dialog(speed, owner);
  dialog.Execute();
  if (dialog.MeasuredSpeed() > 0) speed = dialog.MeasuredSpeed();
}

}  // namespace app
