/*
 * A masked line edit that holds a date and remembers the last valid one. Text changes, Escape,
 * Enter and loss of focus go through CheckDate, which parses the text and updates LastValidDate
 * only on success. That date is what Escape restores and what the single-letter date keys count
 * from. An invalid text is reported through the owner's handler if there is one, else in an error
 * box, with reporting_ set meanwhile.
 */
#include "app/controls/date_edit.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "app/adapters/qt_text.h"
#include "app/controls/calendar_form.h"
#include "app/controls/date_keys.h"
#include "engine/utilities.h"
#include "platform/date_text.h"

namespace app {

bool IsValidDateText(const std::string& text) { return platform::StrToDate(text).has_value(); }

TDateEdit::TDateEdit(QWidget* parent) : QLineEdit(parent) {
  // The mask comes before the first setText, so the initial date is laid out in it.
  setInputMask(QStringFromAnsi(DateEditMask() + ";_"));
  LastValidDate = Today();
  setToolTip(QStringLiteral("Double click to display calendar"));
  setText(QStringFromAnsi(DateEditText(LastValidDate)));
  // The owner's change handler, connected later, runs after the date is followed.
  connect(this, &QLineEdit::textChanged, this, [this] {
    // While the edit is hidden, a text set from code does not move LastValidDate.
    if (isVisible()) CheckDate();
  });
}

std::string TDateEdit::InvalidDateMessage(const std::string& text) {
  return "''" + text + "'' is not a valid date";
}

std::string TDateEdit::AnsiText() const { return AnsiFromQString(text()); }

void TDateEdit::SetDate(platform::TDateTime date) {
  setText(QStringFromAnsi(DateEditText(date)));
  // Assigned after setText, whose change signal may run CheckDate, so that the exact value given
  // here stands over the one parsed from the text.
  LastValidDate = date;
}

bool TDateEdit::CheckDate() {
  const auto date = platform::StrToDate(AnsiText());
  if (!date) return false;
  LastValidDate = *date;
  return true;
}

bool TDateEdit::ShowCalendar() { return app::ShowCalendar(*this); }

void TDateEdit::ReportInvalidDate() {
  // An error box takes the focus from the edit; the flag stops that from starting a second report.
  if (reporting_) return;
  reporting_ = true;
  const std::string message = InvalidDateMessage(AnsiText());
  if (report_invalid_) {
    report_invalid_(message);
  } else {
    engine::ShowErrorBox(message);
  }
  reporting_ = false;
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (CheckDate()) {
      QLineEdit::keyPressEvent(event);  // on to the form: its Cancel button
      return;
    }
    // The first Escape on an invalid text only restores the date; the next one finds it valid and
    // goes on to the form.
    SetDate(LastValidDate);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!CheckDate()) {
      // Accepting the event keeps Enter from the form, so its default button is not pressed with
      // an invalid date.
      event->accept();
      ReportInvalidDate();
      return;
    }
    setModified(false);
    event->ignore();  // on to the form: its default button
    return;
  }
  const QString typed = event->text();
  // Ctrl and Alt combinations are left to the base class, so shortcuts such as Ctrl+T are not
  // taken for date keys.
  if (typed.size() == 1 && (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0) {
    const char key = AnsiFromQChar(typed.front());
    if (std::string_view("+=-tTmMhHyYrR").find(key) != std::string_view::npos) {
      if (const auto date = DateAfterKey(key, LastValidDate, Today())) SetDate(*date);
      // These keys are consumed even when DateAfterKey gives no date, so they are never typed into
      // the text.
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TDateEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Only the user moving on counts; a window that opens over the edit (the error box, the
  // calendar) does not.
  const Qt::FocusReason reason = event->reason();
  if (reporting_ || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
    return;
  }
  if (CheckDate()) return;
  // Taking the focus back waits until the current focus change is finished; the edit has it again
  // before the error is reported.
  QTimer::singleShot(0, this, [edit = QPointer<TDateEdit>(this)] {
    if (!edit) return;
    edit->setFocus(Qt::OtherFocusReason);
    edit->ReportInvalidDate();
  });
}

void TDateEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  ShowCalendar();
}

}  // namespace app
