#include "ControlWidgets.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {
platform::SpinWidget* S(const CWnd* w) { return dynamic_cast<platform::SpinWidget*>(w->GetWidget()); }
}  // namespace

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"msctls_updown32", nullptr, style, rect, parent, id);
}

void CSpinButtonCtrl::SetRange(short lower, short upper) { SetRange32(lower, upper); }

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  platform::SpinWidget* s = S(this);
  if (!s) return;
  s->lower = lower;
  s->upper = upper;
  s->wrap = GetStyle() & UDS_WRAP;
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  platform::SpinWidget* s = S(this);
  lower = s ? s->lower : 0;
  upper = s ? s->upper : 0;
}

int CSpinButtonCtrl::GetPos() const {
  platform::SpinWidget* s = S(this);
  return s ? s->pos : 0;
}

int CSpinButtonCtrl::GetPos32(BOOL* error) const {
  if (error) *error = S(this) == nullptr;
  return GetPos();
}

int CSpinButtonCtrl::SetPos(int pos) {
  platform::SpinWidget* s = S(this);
  if (!s) return 0;
  int old = s->pos;
  s->pos = std::clamp(pos, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
  if ((GetStyle() & UDS_SETBUDDYINT) && s->buddy) {
    CString t;
    t.Format(u"%d", s->pos);
    if (CWnd* b = CWnd::FromHandle(s->buddy)) b->SetWindowText(t);
  }
  return old;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  platform::SpinWidget* s = S(this);
  if (!s) return nullptr;
  CWnd* old = CWnd::FromHandle(s->buddy);
  s->buddy = buddy ? buddy->m_hWnd : nullptr;
  return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  platform::SpinWidget* s = S(this);
  return s ? CWnd::FromHandle(s->buddy) : nullptr;
}
