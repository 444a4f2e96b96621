/*
 * Puts a Qt date-time editor behind the Windows date-time picker calls. Create makes the window
 * through the generic creation path with the picker class name, and every other method reaches the
 * editor widget behind the window, failing when there is none. GetTime copies the editor's value
 * into a SYSTEMTIME. SetTime writes one, or the current time for a null pointer, with the bridge
 * silenced. SetFormat hands a picture string on as the display format.
 */
#include <QDateTimeEdit>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

namespace {
QDateTimeEdit* D(const CWnd* w) { return qobject_cast<QDateTimeEdit*>(w->GetWidget()); }
}  // namespace

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"SysDateTimePick32", nullptr, style, rect, parent, id);
}

DWORD CDateTimeCtrl::GetTime(SYSTEMTIME* time) const {
  QDateTimeEdit* d = D(this);
  if (!d || !time) return static_cast<DWORD>(GDT_ERROR);
  QDateTime t = d->dateTime();
  time->wYear = static_cast<WORD>(t.date().year());
  time->wMonth = static_cast<WORD>(t.date().month());
  // Qt counts Monday 1 to Sunday 7 and SYSTEMTIME counts Sunday 0 to Saturday 6, so Sunday 7
  // becomes 0 and Monday 1 stays 1.
  time->wDayOfWeek = static_cast<WORD>(t.date().dayOfWeek() % 7);
  time->wDay = static_cast<WORD>(t.date().day());
  time->wHour = static_cast<WORD>(t.time().hour());
  time->wMinute = static_cast<WORD>(t.time().minute());
  time->wSecond = static_cast<WORD>(t.time().second());
  time->wMilliseconds = 0;
  return GDT_VALID;
}

BOOL CDateTimeCtrl::SetTime(const SYSTEMTIME* time) {
  QDateTimeEdit* d = D(this);
  if (!d) return FALSE;
  platform::Silence quiet(bridge_);
  if (!time) {
    d->setDateTime(QDateTime::currentDateTime());
    return TRUE;
  }
  QDate date(time->wYear, time->wMonth, time->wDay);
  QTime clock(time->wHour, time->wMinute, time->wSecond);
  // A date such as 30 February or month 13 is refused, and the editor keeps its old value.
  if (!date.isValid() || !clock.isValid()) return FALSE;
  d->setDateTime(QDateTime(date, clock));
  return TRUE;
}

// Windows picture letters (yyyy, MM, dd, HH, mm, ss) read the same in Qt.
BOOL CDateTimeCtrl::SetFormat(const char16_t* format) {
  QDateTimeEdit* d = D(this);
  if (!d || !format) return FALSE;
  QString f = platform::QStringOf(format);
  f.replace(QLatin1Char('\''), QLatin1Char('"'));
  d->setDisplayFormat(f);
  return TRUE;
}
