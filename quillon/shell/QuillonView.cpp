#include "shell/QuillonView.h"

#include "shell/MainFrame.h"

IMPLEMENT_DYNCREATE(CQuillonView, CView)

BEGIN_MESSAGE_MAP(CQuillonView, CView)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_MESSAGE(WM_VIEW_COMMAND, OnViewCommand)
END_MESSAGE_MAP()

void CQuillonView::OnDraw(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillSolidRect(&r, RGB(255, 255, 255));
}

void CQuillonView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (g_pMainFrame) g_pMainFrame->m_hWndView = GetSafeHwnd();
}

LRESULT CQuillonView::OnPositionUpdate(WPARAM, LPARAM) { return 0; }

LRESULT CQuillonView::OnViewCommand(WPARAM, LPARAM) { return 0; }
