/*
 * Maps the spin button's range, position and buddy calls onto the UpDownWidget behind the window.
 * Each method finds the widget through S and gives back 0, null or a zero range when the window
 * has none. The range is stored as given, and position changes go through the widget's SetPos,
 * which clamps and rewrites the buddy's text.
 */
#include "UiInternal.h"
#include "UpDownWidget.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {
// The dynamic_cast yields null when the window's widget is not an UpDownWidget, and every method
// below checks for that.
platform::UpDownWidget* S(const CWnd* w) { return dynamic_cast<platform::UpDownWidget*>(w->GetWidget()); }
}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"msctls_updown32", nullptr, style, rect, parent, id);
}

void CSpinButtonCtrl::SetRange(short lower, short upper) { SetRange32(lower, upper); }

// The position stays where it is, as the controller's up-down keeps it.
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  platform::UpDownWidget* s = S(this);
  if (!s) return;
  // Bounds are kept unordered: lower 10, upper 0 is allowed, and the widget clamps between min and
  // max, so positions run 0 to 10.
  s->lower = lower;
  s->upper = upper;
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  platform::UpDownWidget* s = S(this);
  lower = s ? s->lower : 0;
  upper = s ? s->upper : 0;
}

int CSpinButtonCtrl::GetPos() const { return GetPos32(nullptr); }

// With a buddy that shows the position, the position is what it shows.
int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  platform::UpDownWidget* s = S(this);
  bool bad = s == nullptr;
  // ReadBuddy changes pos only for whole-number text inside the range. Text such as "abc" or "99"
  // with range 0..10 sets the error and returns the previous position.
  if (s && (GetStyle() & UDS_SETBUDDYINT) && s->Buddy()) bad = !s->ReadBuddy();
  if (error) *error = bad;
  return s ? s->pos : 0;
}

int CSpinButtonCtrl::SetPos(int pos) {
  platform::UpDownWidget* s = S(this);
  if (!s) return 0;
  // Read before SetPos, because SetPos clamps: SetPos(50) on range 0..10 stores 10 and returns the
  // old value.
  const int old = s->pos;
  s->SetPos(pos);
  return old;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  platform::UpDownWidget* s = S(this);
  if (!s) return nullptr;
  // The old buddy is looked up before it is replaced, so it can be returned.
  CWnd* old = CWnd::FromHandle(s->Buddy());
  s->SetBuddy(buddy ? buddy->m_hWnd : nullptr);
  return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  platform::UpDownWidget* s = S(this);
  return s ? CWnd::FromHandle(s->Buddy()) : nullptr;
}
