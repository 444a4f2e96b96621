/*
 * A view paints by letting OnPrepareDC set up a paint device context and then drawing into it
 * through OnDraw. It leaves its document when destroyed.
 */
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const {
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (auto* f = dynamic_cast<CFrameWnd*>(w)) return f;
  return nullptr;
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return TRUE;
}

// Ending the window deletes the view, so a view must be allocated with new.
void CView::PostNcDestroy() { delete this; }
