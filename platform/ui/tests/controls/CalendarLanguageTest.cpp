// The date picker's calendar names months and weekdays in the device's
// language, as the rest of the controller does; the date itself keeps its
// digits.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/Controls.h"
#include "platform/StringTable.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

struct CalendarLanguage {
  UINT language;
  QString month;   // December on the calendar's title
  QString monday;  // Monday's column heading
  QString shown;   // what the picker's box reads
};

TEST(CalendarLanguage, TheCalendarNamesMonthsAndDaysInTheDevicesLanguage) {
  uitest::EnsureApp();
  const CalendarLanguage cases[] = {
      {LANG_ZH_CN, QStringLiteral("十二月"), QStringLiteral("周一"), QStringLiteral("2024-12-02")},
      {LANG_EN_GB, QStringLiteral("December"), QStringLiteral("Mon"), QStringLiteral("2024-12-02")},
  };
  for (const CalendarLanguage& c : cases) {
    SCOPED_TRACE(c.month.toStdString());
    platform::SetResourceLanguage(c.language);
    auto* host = new CFrameWnd;
    ASSERT_TRUE(host->Create(nullptr, u"host"));
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT, RECT{0, 0, 200, 24}, host, 1017));
    SYSTEMTIME day{2024, 12, 1, 2, 9, 0, 0, 0};
    ASSERT_TRUE(picker.SetTime(&day));
    host->ShowWindow(SW_SHOW);
    auto* edit = qobject_cast<QDateTimeEdit*>(picker.GetWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), c.shown);

    // The calendar as the pen opens it, from the box's drop-down arrow.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() - 6, edit->height() / 2));
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(uitest::PumpUntil([&] { return calendar->isVisible(); })) << "the calendar did not open";
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), c.month);
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    QStringList headings;
    for (int col = 0; col < days->model()->columnCount(); ++col)
      headings << days->model()->data(days->model()->index(0, col)).toString();
    EXPECT_TRUE(headings.contains(c.monday)) << headings.join(QLatin1Char(' ')).toStdString();
    uitest::SaveScreenshot(calendar->window(), "calendar_" + std::to_string(c.language));
    calendar->window()->hide();
    picker.DestroyWindow();
    host->DestroyWindow();
  }
  platform::SetResourceLanguage(LANG_ZH_CN);
}

}  // namespace
