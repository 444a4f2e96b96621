/*
 * Keeps parallel arrays of titles, dialog pointers and template ids for up to kMaxPages pages.
 * AddPage fills the arrays, and CreatePages then creates the dialogs as children and adds their
 * tabs. SelectPage or a pen-up on a tab then swaps which single page is visible, tracked by
 * m_nSelected.
 */
#include "common/TabPageCtrl.h"

BEGIN_MESSAGE_MAP(CTabPageCtrl, CTabCtrl)
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CTabPageCtrl::CTabPageCtrl() {
  for (int i = 0; i < kMaxPages; ++i) {
    m_titles[i] = nullptr;
    m_templateIds[i] = 0;
    m_pages[i] = nullptr;
  }
}

BOOL CTabPageCtrl::AddPage(const char16_t* title, CDialog* page, UINT templateId) {
  // Beyond kMaxPages the page is refused and nothing is stored.
  if (m_nPages >= kMaxPages) return FALSE;
  m_titles[m_nPages] = title;
  m_pages[m_nPages] = page;
  m_templateIds[m_nPages] = templateId;
  ++m_nPages;
  return TRUE;
}

void CTabPageCtrl::CreatePages() {
  for (int i = 0; i < m_nPages; ++i) {
    if (m_pages[i] && !m_pages[i]->GetSafeHwnd()) m_pages[i]->Create(m_templateIds[i], this);
    // Tabs are inserted in AddPage order, so tab index equals page index; a null title gives an
    // empty tab.
    InsertItem(i, m_titles[i] ? m_titles[i] : u"");
  }
  for (int i = 0; i < m_nPages; ++i)
    if (m_pages[i]) m_pages[i]->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
  ResizePages();
}

void CTabPageCtrl::ResizePages() {
  CRect client, tab0;
  GetClientRect(&client);
  GetItemRect(0, &tab0);
  for (int i = 0; i < m_nPages; ++i) {
    if (!m_pages[i] || !m_pages[i]->GetSafeHwnd()) continue;
    // Each page fills the client area below the first tab's bottom edge; only page 0 is shown, so
    // resizing also makes the first page the visible one.
    m_pages[i]->SetWindowPos(nullptr, tab0.left, tab0.bottom + 1, client.right - tab0.left - 2,
                             client.bottom - tab0.bottom - 3, i == 0 ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  }
}

int CTabPageCtrl::SelectPage(int index) {
  if (index < 0 || index >= m_nPages) return -1;
  int old = m_nSelected;
  // Hides the page tracked in m_nSelected, which is the one this class last showed.
  if (m_pages[old] && m_pages[old]->GetSafeHwnd()) m_pages[old]->ShowWindow(SW_HIDE);
  m_nSelected = index;
  if (m_pages[index] && m_pages[index]->GetSafeHwnd()) m_pages[index]->ShowWindow(SW_SHOW);
  SetCurSel(index);
  return old;
}

// The pen going up over the tabs switches the page, then the tab control's
// own handling runs.
void CTabPageCtrl::OnLButtonUp(UINT flags, CPoint point) {
  // Only a focused tab inside the page range and different from the shown page swaps pages; the
  // base handler runs in every case.
  int focus = GetCurFocus();
  if (focus >= 0 && focus < m_nPages && focus != m_nSelected) {
    if (m_pages[m_nSelected] && m_pages[m_nSelected]->GetSafeHwnd()) m_pages[m_nSelected]->ShowWindow(SW_HIDE);
    m_nSelected = focus;
    if (m_pages[m_nSelected] && m_pages[m_nSelected]->GetSafeHwnd()) m_pages[m_nSelected]->ShowWindow(SW_SHOW);
  }
  CTabCtrl::OnLButtonUp(flags, point);
}

void CTabPageCtrl::OnLButtonDown(UINT flags, CPoint point) { CTabCtrl::OnLButtonDown(flags, point); }
