/*
 * CScrollBar over the QScrollBar its window holds; each call returns 0 or FALSE when there is
 * none. Setters run under a platform::Silence of the bridge for their scope, and getters don't.
 * Windows ranges count the page, while Qt's maximum is the last position, so the page is taken off
 * on the way in and added back on the way out.
 */
#include <QScrollBar>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {
QScrollBar* S(const CWnd* w) { return qobject_cast<QScrollBar*>(w->GetWidget()); }
}  // namespace

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"SCROLLBAR", nullptr, style, rect, parent, id);
}

int CScrollBar::GetScrollPos() const {
  QScrollBar* s = S(this);
  return s ? s->value() : 0;
}

int CScrollBar::SetScrollPos(int pos, BOOL) {
  QScrollBar* s = S(this);
  if (!s) return 0;
  platform::Silence quiet(bridge_);
  int old = s->value();
  s->setValue(pos);
  return old;
}

void CScrollBar::GetScrollRange(LPINT minPos, LPINT maxPos) const {
  QScrollBar* s = S(this);
  if (minPos) *minPos = s ? s->minimum() : 0;
  // With page 10 and a Qt maximum of 90, this reports 99.
  if (maxPos) *maxPos = s ? s->maximum() + (s->pageStep() > 1 ? s->pageStep() - 1 : 0) : 0;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL) {
  QScrollBar* s = S(this);
  if (!s) return;
  platform::Silence quiet(bridge_);
  s->setRange(minPos, std::max(minPos, maxPos));
}

// Windows counts the page in the range; Qt's maximum is the last position.
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL) {
  QScrollBar* s = S(this);
  if (!s || !info) return FALSE;
  platform::Silence quiet(bridge_);
  int page = (info->fMask & SIF_PAGE) ? static_cast<int>(info->nPage) : s->pageStep();
  // The page is applied before the range so that the range uses it: nMin 0, nMax 99, nPage 10 give
  // a Qt range of 0..90. Without SIF_PAGE, the current page step is used.
  if (info->fMask & SIF_PAGE) s->setPageStep(std::max(page, 1));
  if (info->fMask & SIF_RANGE) {
    int maxPos = info->nMax - std::max(page - 1, 0);
    s->setRange(info->nMin, std::max(info->nMin, maxPos));
  }
  if (info->fMask & SIF_POS) s->setValue(info->nPos);
  return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) {
  QScrollBar* s = S(this);
  if (!s || !info) return FALSE;
  info->fMask = mask;
  info->nMin = s->minimum();
  info->nPage = static_cast<UINT>(s->pageStep());
  info->nMax = s->maximum() + std::max(s->pageStep() - 1, 0);
  info->nPos = s->value();
  info->nTrackPos = s->sliderPosition();
  return TRUE;
}

int CScrollBar::GetScrollLimit() {
  QScrollBar* s = S(this);
  return s ? s->maximum() : 0;
}

void CScrollBar::ShowScrollBar(BOOL show) { ShowWindow(show ? SW_SHOW : SW_HIDE); }

BOOL CScrollBar::EnableScrollBar(UINT arrows) {
  // Only the value 3 disables the bar; any other value enables it.
  EnableWindow(arrows != 3);
  return TRUE;
}
