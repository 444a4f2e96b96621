// The date picker's calendar names months and weekdays in the device's
// language, as the rest of the controller does, and fits the screen; the
// date itself keeps its digits.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/Controls.h"
#include "platform/Resource.h"
#include "platform/Screen.h"
#include "platform/StringTable.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

struct CalendarCase {
  UINT language;
  QString month;   // December on the calendar's title
  QString monday;  // Monday's column heading
  QString shown;   // what the picker's box reads
};

// A date row as the attribute entry has it: a caption and the picker, in
// the system font of size 10.
constexpr UINT kDateRow = 9430;

void RegisterDateRow() {
  static bool done = [] {
    using namespace platform;
    RegisterDialogTemplate({kDateRow,
                            u"日期",
                            138,
                            153,
                            u"System",
                            10,
                            WS_POPUP | WS_CAPTION,
                            {LText(u"日期:", 1084, 0, 2, 117, 8),
                             {1017, DlgClass::DateTime, u"", 0, 11, 117, 12, DTS_SHORTDATEFORMAT | WS_TABSTOP}}});
    return true;
  }();
  (void)done;
}

class CalendarLanguage : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    RegisterDateRow();
    platform::SetScreenSize(GetParam().first, GetParam().second);
  }
  void TearDown() override {
    platform::SetScreenSize(480, 640);
    platform::SetResourceLanguage(LANG_ZH_CN);
  }
};

TEST_P(CalendarLanguage, TheCalendarNamesMonthsAndDaysInTheDevicesLanguage) {
  const int width = GetParam().first;
  const RECT area = platform::GetWorkArea();
  const CalendarCase cases[] = {
      {LANG_ZH_CN, QStringLiteral("十二月"), QStringLiteral("周一"), QStringLiteral("2024-12-02")},
      {LANG_EN_GB, QStringLiteral("December"), QStringLiteral("Mon"), QStringLiteral("2024-12-02")},
  };
  for (const CalendarCase& c : cases) {
    SCOPED_TRACE(c.month.toStdString());
    platform::SetResourceLanguage(c.language);
    CDialog row;
    ASSERT_TRUE(row.Create(kDateRow));
    row.ShowWindow(SW_SHOW);
    auto* picker = dynamic_cast<CDateTimeCtrl*>(row.GetDlgItem(1017));
    ASSERT_NE(picker, nullptr);
    SYSTEMTIME day{2024, 12, 1, 2, 9, 0, 0, 0};
    ASSERT_TRUE(picker->SetTime(&day));
    auto* edit = qobject_cast<QDateTimeEdit*>(picker->GetWidget());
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
    // The whole month within the screen, for the pen to reach every day.
    EXPECT_LE(calendar->window()->width(), area.right - area.left);
    EXPECT_LE(calendar->window()->height(), area.bottom - area.top);
    uitest::SaveScreenshot(calendar->window(), "calendar_" + std::to_string(c.language) + "_" + std::to_string(width));
    calendar->window()->hide();
    row.DestroyWindow();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, CalendarLanguage, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
