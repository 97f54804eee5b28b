// The program's edit for one date: a masked edit that always knows the last date its text
// held, moves the date with single keys (see DateAfterKey), opens the calendar on a double
// click, and does not let the focus go while its text is not a date.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

#include "platform/date_time.h"

namespace app {

class TDateEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TDateEdit(QWidget* parent = nullptr);

  // The last date the text was read as (today at first); not read again from the text.
  platform::TDateTime GetDate() const { return LastValidDate; }
  void SetDate(platform::TDateTime date);
  // Reads the text: a date becomes the last valid date and answers true; otherwise nothing
  // changes.
  bool CheckDate();
  // The calendar under this edit; true when a date was chosen with OK.
  bool ShowCalendar();

  // How a text that is not a date is reported when the focus would leave or Enter is pressed
  // (the program's error box unless replaced).
  void SetOnInvalidDate(std::function<void(const std::string& message)> report) {
    report_invalid_ = std::move(report);
  }
  // "''31/31/2026'' is not a valid date"
  static std::string InvalidDateMessage(const std::string& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::string AnsiText() const;
  void ReportInvalidDate();

  platform::TDateTime LastValidDate = 0;
  std::function<void(const std::string&)> report_invalid_;
  bool reporting_ = false;
};

// Whether the whole text is a date the edit would read.
bool IsValidDateText(const std::string& text);

}  // namespace app
