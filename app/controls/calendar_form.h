// "Select a Date": a month calendar with a month list and a year box, opened under a date
// edit. Choosing a date with OK pastes its text into the edit through the clipboard, so that
// the edit's own undo can take the change back.
#pragma once

#include <QDialog>

#include "platform/date_time.h"

class QCalendarWidget;
class QComboBox;
class QPushButton;

namespace app {

class TDateEdit;

class TMyCalendar : public QDialog {
  Q_OBJECT

 public:
  explicit TMyCalendar(QWidget* parent = nullptr);

  platform::TDateTime SelectedDate = 0;

  QComboBox* MonthCombo() const { return month_combo_; }
  QComboBox* YearCombo() const { return year_combo_; }
  QCalendarWidget* Calendar1() const { return calendar_; }
  QPushButton* OKButton() const { return ok_button_; }

  // Shows SelectedDate and fills the year list: from some years after the current year (or
  // the shown year, whichever is later) down to 1900.
  void FormActivate();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Calendar1Change();
  void MonthComboChange(int index);
  void YearComboChange(const QString& text);
  // Moves the calendar to another month or year, the day kept where that month has it.
  void ShowMonth(int year, int month);

  QComboBox* month_combo_ = nullptr;
  QComboBox* year_combo_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
  QPushButton* ok_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  bool filling_ = false;
};

// Opens the calendar for the edit, placed under it (above it, or pulled left, where the screen
// ends); true when the user chose a date with OK.
bool ShowCalendar(TDateEdit& edit);

}  // namespace app
