/*
 * CProgressCtrl over the QProgressBar its window holds: each call finds the bar through P and does
 * nothing, returning 0, when the window has none. The position is kept clamped into the range. The
 * step lives as a "platform.step" property on the bar and is 10 until SetStep is called.
 */
#include <QProgressBar>

#include "UiInternal.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace {
QProgressBar* P(const CWnd* w) { return qobject_cast<QProgressBar*>(w->GetWidget()); }
}  // namespace

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"msctls_progress32", nullptr, style, rect, parent, id);
}

void CProgressCtrl::SetRange(short lower, short upper) { SetRange32(lower, upper); }

// Qt resets a bar whose value falls outside a new range, so the position is read first and put
// back clamped: at 50, a new range of 0..20 leaves it at 20. An upper below the lower gives an
// empty range at the lower.
void CProgressCtrl::SetRange32(int lower, int upper) {
  QProgressBar* p = P(this);
  if (!p) return;
  int pos = p->value();
  p->setRange(lower, std::max(lower, upper));
  p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
}

void CProgressCtrl::GetRange(int& lower, int& upper) const {
  QProgressBar* p = P(this);
  lower = p ? p->minimum() : 0;
  upper = p ? p->maximum() : 0;
}

int CProgressCtrl::GetPos() const {
  QProgressBar* p = P(this);
  // A bar showing no progress reports a value below its minimum; this reads such a value as the
  // minimum.
  return p ? std::max(p->value(), p->minimum()) : 0;
}

int CProgressCtrl::SetPos(int pos) {
  QProgressBar* p = P(this);
  if (!p) return 0;
  int old = GetPos();
  p->setValue(std::clamp(pos, p->minimum(), p->maximum()));
  return old;
}

int CProgressCtrl::OffsetPos(int delta) { return SetPos(GetPos() + delta); }

int CProgressCtrl::SetStep(int step) {
  QProgressBar* p = P(this);
  if (!p) return 0;
  int old = p->property("platform.step").isValid() ? p->property("platform.step").toInt() : 10;
  p->setProperty("platform.step", step);
  return old;
}

int CProgressCtrl::StepIt() {
  QProgressBar* p = P(this);
  if (!p) return 0;
  int step = p->property("platform.step").isValid() ? p->property("platform.step").toInt() : 10;
  int old = GetPos();
  // With range 0..100 at 95 and step 10, next is 105, which wraps to 0 + 5 = 5. A step that
  // overshoots by more than the whole range is caught by the clamp below.
  int next = old + step;
  // Stepping past the end starts again from the beginning, as Windows does.
  if (next > p->maximum()) next = p->minimum() + (next - p->maximum());
  p->setValue(std::clamp(next, p->minimum(), p->maximum()));
  return old;
}

COLORREF CProgressCtrl::SetBarColor(COLORREF c) {
  QProgressBar* p = P(this);
  if (p) {
    QPalette pal = p->palette();
    pal.setColor(QPalette::Highlight, QColor::fromRgb(platform::ColorToQRgb(c)));
    p->setPalette(pal);
  }
  return CLR_DEFAULT;
}

COLORREF CProgressCtrl::SetBkColor(COLORREF c) {
  QProgressBar* p = P(this);
  if (p) {
    QPalette pal = p->palette();
    pal.setColor(QPalette::Base, QColor::fromRgb(platform::ColorToQRgb(c)));
    p->setPalette(pal);
  }
  return CLR_DEFAULT;
}
