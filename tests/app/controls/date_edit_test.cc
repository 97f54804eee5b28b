// The date edit: its keys, its texts under any short date format, the focus kept on a text
// that is not a date; the calendar it opens.
#include "app/controls/date_edit.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "app/adapters/qt_text.h"
#include "app/controls/calendar_form.h"
#include "app/controls/date_keys.h"
#include "platform/clipboard.h"
#include "platform/format_settings.h"
#include "platform/sim/sim_desktop.h"

namespace app {
namespace {

platform::TDateTime D(int year, int month, int day) {
  return *platform::EncodeDate(year, month, day);
}

TEST(DateAfterKey, StepsStayOnDatesThatExist) {
  const platform::TDateTime today = D(2026, 12, 26);
  struct Case {
    char key;
    platform::TDateTime from;
    std::optional<platform::TDateTime> to;
  };
  const Case cases[] = {
      {'+', D(2023, 2, 28), D(2023, 3, 1)},
      {'=', D(1997, 12, 31), D(1998, 1, 1)},
      {'-', D(2024, 3, 1), D(2024, 2, 29)},
      {'t', D(1990, 5, 5), today},
      {'T', D(1990, 5, 5), today},
      {'m', D(1998, 1, 1), D(1997, 12, 1)},
      {'M', D(2026, 3, 15), D(2026, 3, 1)},
      {'m', D(2026, 3, 1), D(2026, 2, 1)},
      {'h', D(2024, 1, 31), D(2024, 2, 29)},
      {'H', D(2023, 1, 31), D(2023, 2, 28)},
      {'h', D(1997, 12, 31), D(1998, 1, 31)},
      {'h', D(2024, 2, 10), D(2024, 2, 29)},
      {'h', D(2024, 3, 30), D(2024, 3, 31)},
      {'y', D(2000, 1, 1), D(1999, 1, 1)},
      {'Y', D(2000, 5, 5), D(2000, 1, 1)},
      {'r', D(2000, 12, 31), D(2001, 12, 31)},
      {'R', D(2000, 2, 29), D(2000, 12, 31)},
      {'r', D(9999, 12, 31), std::nullopt},
      {'h', D(9999, 12, 31), std::nullopt},
      {'+', D(9999, 12, 31), std::nullopt},
      {'y', D(1, 1, 1), std::nullopt},
      {'x', D(2000, 1, 1), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " from " + std::to_string(c.from));
    EXPECT_EQ(DateAfterKey(c.key, c.from, today), c.to);
  }
}

// Each case runs on a desktop whose clock shows 26 December 2026, under a short date format of
// its own, and gets the clock and the US settings back.
class DateEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_now_ = platform::Now();
    Desktop().SetNow(D(2026, 12, 26) + 0.5);
  }
  void TearDown() override {
    Desktop().SetNow(saved_now_);
    platform::SetFormatSettings(platform::FormatSettings());
  }
  static platform::sim::SimDesktop& Desktop() {
    return dynamic_cast<platform::sim::SimDesktop&>(platform::CurrentDesktop());
  }
  void UseShortFormat(const char* format, char separator) {
    platform::FormatSettings settings;
    settings.short_date_format = format;
    settings.date_separator = separator;
    platform::SetFormatSettings(settings);
  }
  std::string Text(const QLineEdit& edit) { return AnsiFromQString(edit.text()); }

  platform::TDateTime saved_now_ = 0;
};

TEST_F(DateEditTest, DatesKeepFourDigitYearsWhateverTheShortFormat) {
  struct Case {
    const char* format;
    char separator;
    const char* text;
  };
  const Case cases[] = {{"M/d/yy", '/', "12/26/2026"},
                        {"dd.MM.yy", '.', "26.12.2026"},
                        {"yy-MM-dd", '-', "2026-12-26"},
                        {"d/M/yyyy", '/', "26/12/2026"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    UseShortFormat(c.format, c.separator);
    TDateEdit edit;
    edit.show();
    edit.SetDate(D(2026, 12, 26));
    EXPECT_EQ(Text(edit), c.text);
    EXPECT_TRUE(edit.CheckDate());
    EXPECT_EQ(edit.GetDate(), D(2026, 12, 26)) << "the text reads back as the same date";
    // A date before 2000 too, which a two-digit year would turn into another century's.
    edit.SetDate(D(1999, 1, 2));
    EXPECT_TRUE(edit.CheckDate());
    EXPECT_EQ(edit.GetDate(), D(1999, 1, 2));
  }
}

TEST_F(DateEditTest, KeysMoveTheDateFromTheLastValidOne) {
  TDateEdit edit;
  edit.show();
  edit.SetDate(D(2024, 1, 31));
  QTest::keyClick(&edit, 'h');
  EXPECT_EQ(Text(edit), "02/29/2024");
  EXPECT_EQ(edit.GetDate(), D(2024, 2, 29));

  // Typed into something that is not a date: the last valid date stays, "+" moves from it.
  edit.selectAll();
  QTest::keyClicks(&edit, "13452024");
  EXPECT_EQ(Text(edit), "13/45/2024");
  EXPECT_EQ(edit.GetDate(), D(2024, 2, 29));
  QTest::keyClick(&edit, '+');
  EXPECT_EQ(Text(edit), "03/01/2024");

  // Typing a date is followed.
  edit.selectAll();
  QTest::keyClicks(&edit, "07042025");
  EXPECT_EQ(edit.GetDate(), D(2025, 7, 4));
  QTest::keyClick(&edit, 't');
  EXPECT_EQ(edit.GetDate(), D(2026, 12, 26));
}

TEST_F(DateEditTest, EscapePutsTheLastValidDateBackOnlyOverAnInvalidText) {
  QWidget form;
  auto* edit = new TDateEdit(&form);
  form.show();
  edit->SetDate(D(2024, 5, 6));
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(Text(*edit), "05/06/2024");
  edit->selectAll();
  QTest::keyClicks(edit, "99");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(Text(*edit), "05/06/2024");
}

TEST_F(DateEditTest, AnInvalidTextIsReportedOnEnterAndKeepsTheFocus) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* edit = new TDateEdit(&form);
  auto* other = new QLineEdit(&form);
  layout->addWidget(edit);
  layout->addWidget(other);
  std::vector<std::string> reports;
  edit->SetOnInvalidDate([&](const std::string& message) { reports.push_back(message); });
  form.show();
  QApplication::setActiveWindow(&form);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "02302024");
  QTest::keyClick(edit, Qt::Key_Return);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "''02/30/2024'' is not a valid date");

  other->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(edit->hasFocus());
  EXPECT_EQ(reports.size(), 2u);

  edit->SetDate(D(2024, 2, 29));
  other->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(other->hasFocus()) << "a date lets the focus go";
  EXPECT_EQ(reports.size(), 2u);
}

// Runs check on the calendar once it shows, then closes it with OK or Cancel.
void WhenCalendarShows(std::function<void(TMyCalendar&)> check, bool ok) {
  QTimer::singleShot(0, [check, ok] {
    auto* calendar = qobject_cast<TMyCalendar*>(QApplication::activeModalWidget());
    ASSERT_NE(calendar, nullptr);
    check(*calendar);
    if (ok) {
      calendar->OKButton()->click();
    } else {
      calendar->reject();
    }
  });
}

TEST_F(DateEditTest, TheCalendarsYearListReachesBeyondTheCurrentYear) {
  TMyCalendar calendar;
  calendar.SelectedDate = D(1998, 3, 4);
  calendar.FormActivate();
  EXPECT_GE(calendar.YearCombo()->findText(QStringLiteral("2026")), 0) << "the current year";
  EXPECT_GE(calendar.YearCombo()->findText(QStringLiteral("2027")), 0) << "and beyond";
  EXPECT_GE(calendar.YearCombo()->findText(QStringLiteral("1900")), 0);
  EXPECT_EQ(calendar.YearCombo()->currentText(), QStringLiteral("1998"));
  EXPECT_EQ(calendar.MonthCombo()->currentText(), QStringLiteral("March"));
  EXPECT_EQ(calendar.SelectedDate, D(1998, 3, 4));
}

TEST_F(DateEditTest, EnteringTheMonthListDropsItDown) {
  TMyCalendar calendar;
  calendar.SelectedDate = D(2024, 1, 31);
  calendar.FormActivate();
  calendar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&calendar));
  QApplication::setActiveWindow(&calendar);
  calendar.MonthCombo()->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(calendar.MonthCombo()->view()->isVisible());
  calendar.MonthCombo()->hidePopup();
}

TEST_F(DateEditTest, AnotherMonthOrYearInTheCalendarKeepsADateThatExists) {
  TMyCalendar calendar;
  calendar.SelectedDate = D(2024, 1, 31);
  calendar.FormActivate();
  calendar.MonthCombo()->setCurrentIndex(1);
  EXPECT_EQ(calendar.SelectedDate, D(2024, 2, 29));
  calendar.YearCombo()->setEditText(QStringLiteral("2023"));
  EXPECT_EQ(calendar.SelectedDate, D(2023, 2, 28));
  calendar.YearCombo()->setEditText(QStringLiteral("20x3"));
  EXPECT_EQ(calendar.SelectedDate, D(2023, 2, 28)) << "a year that is not a number is ignored";
  calendar.MonthCombo()->setCurrentIndex(11);
  EXPECT_EQ(calendar.SelectedDate, D(2023, 12, 28));
}

TEST_F(DateEditTest, OkInTheCalendarPastesTheDateSoThatUndoBringsTheOldTextBack) {
  TDateEdit edit;
  edit.show();
  edit.SetDate(D(2024, 5, 6));
  WhenCalendarShows(
      [](TMyCalendar& calendar) {
        EXPECT_EQ(calendar.SelectedDate, D(2024, 5, 6)) << "opens on the edit's date";
        calendar.Calendar1()->setSelectedDate(QDate(2024, 5, 20));
      },
      true);
  EXPECT_TRUE(edit.ShowCalendar());
  EXPECT_EQ(Text(edit), "05/20/2024");
  EXPECT_EQ(edit.GetDate(), D(2024, 5, 20));
  EXPECT_EQ(platform::TheClipboard().GetData(platform::CF_TEXT), std::string("05/20/2024\0", 11));
  edit.undo();
  EXPECT_EQ(Text(edit), "05/06/2024");

  WhenCalendarShows(
      [](TMyCalendar& calendar) { calendar.Calendar1()->setSelectedDate(QDate(2020, 1, 1)); },
      false);
  EXPECT_FALSE(edit.ShowCalendar());
  EXPECT_EQ(Text(edit), "05/06/2024") << "Cancel leaves the edit alone";
}

TEST_F(DateEditTest, TheCalendarStaysOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QWidget form(nullptr, Qt::FramelessWindowHint);
  auto* edit = new TDateEdit(&form);
  edit->setGeometry(0, 0, 120, 24);
  form.setGeometry(screen.width() - 130, screen.height() - 30, 120, 24);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const QPoint top_left = edit->mapToGlobal(QPoint(0, 0));
  WhenCalendarShows(
      [&](TMyCalendar& calendar) {
        const QRect frame = calendar.frameGeometry();
        EXPECT_EQ(frame.left() + frame.width(), screen.width() - 1) << "pulled left";
        EXPECT_EQ(frame.top() + frame.height(), top_left.y()) << "above the edit";
      },
      false);
  edit->ShowCalendar();
}

}  // namespace
}  // namespace app
