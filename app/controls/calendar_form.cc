/*
 * Runs a modal date picker for a date edit and writes the chosen date back into it. ShowCalendar
 * parses the edit's text into SelectedDate, calls FormActivate to load the controls from it,
 * places the dialog and runs it. While it is open, the calendar's selection is the source of
 * SelectedDate; the month and year boxes act only by moving that selection through ShowMonth. The
 * filling_ flag keeps the boxes silent while FormActivate sets them.
 */
#include "app/controls/calendar_form.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/adapters/qt_text.h"
#include "app/adapters/screen_cursor.h"
#include "app/controls/date_edit.h"
#include "app/controls/date_keys.h"
#include "platform/clipboard.h"
#include "platform/date_text.h"

namespace app {
namespace {

// The year list reaches this far beyond the current year.
constexpr int kYearsAhead = 20;
constexpr int kFirstListedYear = 1900;

constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

QDate ToQDate(platform::TDateTime date) {
  const platform::DateParts d = platform::DecodeDate(date);
  return QDate(d.year, d.month, d.day);
}

// A date that cannot be encoded, such as an invalid QDate, becomes today.
platform::TDateTime FromQDate(QDate date) {
  return platform::EncodeDate(date.year(), date.month(), date.day()).value_or(Today());
}

}  // namespace

TMyCalendar::TMyCalendar(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select a Date"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  month_combo_ = new QComboBox(this);
  for (const char* name : kMonthNames) month_combo_->addItem(QString::fromLatin1(name));
  year_combo_ = new QComboBox(this);
  year_combo_->setEditable(true);
  calendar_ = new QCalendarWidget(this);
  calendar_->setFirstDayOfWeek(Qt::Sunday);
  calendar_->setNavigationBarVisible(false);
  calendar_->setGridVisible(true);
  calendar_->setToolTip(QString());  // "Click on Date to select" is not shown
  ok_button_ = new QPushButton(QStringLiteral("OK"), this);
  ok_button_->setDefault(true);
  // Click focus only: Tab moves among the lists and the calendar and passes the buttons by, while
  // Enter can still reach OK as the default button.
  ok_button_->setFocusPolicy(Qt::ClickFocus);
  cancel_button_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_button_->setFocusPolicy(Qt::ClickFocus);

  auto* layout = new QGridLayout(this);
  layout->addWidget(month_combo_, 0, 0);
  layout->addWidget(year_combo_, 0, 1);
  layout->addWidget(calendar_, 1, 0, 1, 2);
  layout->addWidget(ok_button_, 2, 0);
  layout->addWidget(cancel_button_, 2, 1);

  connect(ok_button_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_button_, &QPushButton::clicked, this, &QDialog::reject);
  connect(calendar_, &QCalendarWidget::selectionChanged, this, [this] { Calendar1Change(); });
  // Activation (a double click or Enter on a day) stores the date first, so that SelectedDate is
  // current when the dialog closes.
  connect(calendar_, &QCalendarWidget::activated, this, [this] {
    Calendar1Change();
    accept();
  });
  connect(month_combo_, &QComboBox::currentIndexChanged, this,
          [this](int index) { MonthComboChange(index); });
  connect(year_combo_, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { YearComboChange(text); });
  // Entering the month list drops it down, once the focus has settled.
  month_combo_->installEventFilter(this);
  calendar_->setFocus();
}

bool TMyCalendar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == month_combo_ && event->type() == QEvent::FocusIn) {
    // The popup waits for the next turn of the event loop, and the focus is checked again because
    // it may have moved on by then.
    QTimer::singleShot(0, month_combo_, [combo = month_combo_] {
      if (combo->hasFocus()) combo->showPopup();
    });
  }
  return QDialog::eventFilter(watched, event);
}

// SelectedDate must be set before this call. Clearing and refilling the year box changes its text,
// and without filling_ each change would reach YearComboChange and could move the selection to
// another year.
void TMyCalendar::FormActivate() {
  filling_ = true;
  const QDate shown = ToQDate(SelectedDate);
  calendar_->setSelectedDate(shown);
  month_combo_->setCurrentIndex(shown.month() - 1);
  const int this_year = platform::DecodeDate(Today()).year;
  // With 2000 as the current year and 2010 shown, the list starts at 2010 + 20 = 2030; it never
  // goes past 9999.
  const int last = std::min(std::max(this_year, shown.year()) + kYearsAhead, 9999);
  // A shown year before 1900 lengthens the list down to itself, so the shown year is always
  // listed.
  const int first = std::min(kFirstListedYear, shown.year());
  year_combo_->clear();
  for (int year = last; year >= first; --year) year_combo_->addItem(QString::number(year));
  year_combo_->setEditText(QString::number(shown.year()));
  filling_ = false;
  // Called directly because the calendar sends no selectionChanged when the date was already the
  // selected one.
  Calendar1Change();
}

void TMyCalendar::Calendar1Change() { SelectedDate = FromQDate(calendar_->selectedDate()); }

void TMyCalendar::ShowMonth(int year, int month) {
  const auto date = DateInMonth(year, month, calendar_->selectedDate().day());
  // No date for this year and month leaves the calendar as it was.
  if (!date) return;
  calendar_->setSelectedDate(ToQDate(*date));
  // Turns the page even when the selected date did not change.
  calendar_->setCurrentPage(year, month);
}

void TMyCalendar::MonthComboChange(int index) {
  if (filling_ || index < 0) return;
  ShowMonth(calendar_->selectedDate().year(), index + 1);
}

// Runs at each edit of the year box, so half-typed years arrive too; text that is not a number is
// ignored.
void TMyCalendar::YearComboChange(const QString& text) {
  if (filling_) return;
  bool ok = false;
  const int year = text.trimmed().toInt(&ok);
  if (ok) ShowMonth(year, calendar_->selectedDate().month());
}

bool ShowCalendar(TDateEdit& edit) {
  std::unique_ptr<TMyCalendar> calendar;
  {
    const ScopedScreenCursor hourglass(crHourGlass);
    // The inner scope ends the hourglass once the dialog is built, before it is shown.
    calendar = std::make_unique<TMyCalendar>(edit.window());
  }
  const std::string text = AnsiFromQString(edit.text());
  // Empty or half-typed text opens the calendar on today.
  calendar->SelectedDate = platform::StrToDate(text).value_or(Today());
  calendar->FormActivate();

  // The size has to be settled before the placement below, which measures the frame.
  calendar->adjustSize();
  calendar->winId();  // the window's frame is known once it exists
  const QRect screen = edit.screen() != nullptr ? edit.screen()->geometry() : QRect();
  const QPoint top_left = edit.mapToGlobal(edit.rect().topLeft());
  const QPoint bottom_right = edit.mapToGlobal(edit.rect().bottomRight());
  const QSize size = calendar->frameGeometry().size();
  int left = top_left.x() + 1;
  // On a screen 1000 wide, a calendar 300 wide with left at 801 would reach 1101, so left becomes
  // 1000 - 300 - 1 = 699.
  if (left + size.width() > screen.width()) left = screen.width() - size.width() - 1;
  int top = bottom_right.y() + 1;
  // When the space below is too short, the calendar's bottom edge goes to the top of the edit.
  if (top + size.height() > screen.height()) top = top_left.y() - size.height();
  calendar->move(left, top);

  // Cancelling leaves both the edit and the clipboard untouched.
  if (calendar->exec() != QDialog::Accepted) return false;
  const std::string chosen = DateEditText(calendar->SelectedDate);
  platform::Clipboard& clipboard = platform::TheClipboard();
  clipboard.Empty();
  // CF_TEXT data ends with a NUL, which is added here explicitly.
  clipboard.SetData(platform::CF_TEXT, chosen + '\0');
  // As a paste over the whole text, so that the edit's undo brings the old text back.
  edit.selectAll();
  // insert() replaces the selection as an undoable step, whereas setText() would clear the undo
  // history.
  edit.insert(QStringFromAnsi(chosen));
  return true;
}

}  // namespace app
