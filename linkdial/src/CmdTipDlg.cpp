/*
 * Shows a write's status lines in a one-column list. The main dialog sends WM_STATUS_LINE with a
 * CString pointer, and the handler appends it as a row. On init the window publishes its handle to
 * the main dialog, and on destruction it clears that dialog's pointers and deletes itself.
 */
#include "CmdTipDlg.h"

#include "LinkdialDlg.h"
#include "res/LinkdialDialogs.h"

IMPLEMENT_DYNAMIC(CCmdTipDlg, CDialog)

BEGIN_MESSAGE_MAP(CCmdTipDlg, CDialog)
ON_MESSAGE(WM_STATUS_LINE, OnStatusLine)
END_MESSAGE_MAP()

CCmdTipDlg::CCmdTipDlg() : CDialog(IDD_CMDTIP, nullptr) { RegisterLinkdialDialogs(); }

BOOL CCmdTipDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // ShowStatus sends only while this handle names a live window.
  if (g_pLinkdialDlg) g_pLinkdialDlg->m_hCmdTip = GetSafeHwnd();
  m_list.SubclassDlgItem(1020, this);
  m_list.InsertColumn(0, u"状态", LVCFMT_CENTER, 400);
  m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  return TRUE;
}

LRESULT CCmdTipDlg::OnStatusLine(WPARAM wParam, LPARAM) {
  // Because the message is sent rather than posted, the sender's string outlives this insert.
  if (const auto* text = reinterpret_cast<const CString*>(wParam))
    m_list.InsertItem(m_list.GetItemCount(), text->GetString());
  return 0;
}

// Button 2 and the window's own close end the modeless window.
void CCmdTipDlg::OnCancel() { DestroyWindow(); }

void CCmdTipDlg::PostNcDestroy() {
  if (g_pLinkdialDlg && g_pLinkdialDlg->m_pCmdTip == this) {
    g_pLinkdialDlg->m_pCmdTip = nullptr;
    g_pLinkdialDlg->m_hCmdTip = nullptr;
  }
  delete this;
}
