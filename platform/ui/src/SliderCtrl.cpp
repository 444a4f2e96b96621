/*
 * CSliderCtrl over the QSlider its window holds; each call does nothing, or returns 0, without
 * one. Range and position changes run under a platform::Silence of the bridge. SetPageSize and
 * SetLineSize return the previous step.
 */
#include <QSlider>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

namespace {
QSlider* S(const CWnd* w) { return qobject_cast<QSlider*>(w->GetWidget()); }
}  // namespace

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"msctls_trackbar32", nullptr, style, rect, parent, id);
}

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL) {
  if (QSlider* s = S(this)) {
    platform::Silence quiet(bridge_);
    // An upper below the lower gives an empty range at the lower, and Qt pulls the value into the
    // new range.
    s->setRange(minPos, std::max(minPos, maxPos));
  }
}
// The other end is kept from the current range: SetRangeMin(50) on 0..20 gives 50..50.
void CSliderCtrl::SetRangeMin(int minPos, BOOL r) { SetRange(minPos, GetRangeMax(), r); }
void CSliderCtrl::SetRangeMax(int maxPos, BOOL r) { SetRange(GetRangeMin(), maxPos, r); }
void CSliderCtrl::GetRange(int& minPos, int& maxPos) const {
  minPos = GetRangeMin();
  maxPos = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const {
  QSlider* s = S(this);
  return s ? s->minimum() : 0;
}
int CSliderCtrl::GetRangeMax() const {
  QSlider* s = S(this);
  return s ? s->maximum() : 0;
}
int CSliderCtrl::GetPos() const {
  QSlider* s = S(this);
  return s ? s->value() : 0;
}
void CSliderCtrl::SetPos(int pos) {
  if (QSlider* s = S(this)) {
    platform::Silence quiet(bridge_);
    s->setValue(pos);
  }
}
void CSliderCtrl::SetTicFreq(int freq) {
  if (QSlider* s = S(this)) s->setTickInterval(freq);
}
int CSliderCtrl::SetPageSize(int size) {
  QSlider* s = S(this);
  if (!s) return 0;
  int old = s->pageStep();
  s->setPageStep(size);
  return old;
}
int CSliderCtrl::SetLineSize(int size) {
  QSlider* s = S(this);
  if (!s) return 0;
  int old = s->singleStep();
  s->setSingleStep(size);
  return old;
}
