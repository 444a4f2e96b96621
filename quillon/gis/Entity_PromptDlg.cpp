/*
 * Lists the texts the caller placed in m_arrText, one line each, under a continue button and a
 * later button.
 */
#include "gis/Entity_PromptDlg.h"

#include "res/EntityDialogs.h"
#include "shell/FrameServices.h"

CEntity_PromptDlg::CEntity_PromptDlg(CWnd* parent) : CDialog(IDD_ENTITY_PROMPT, parent) { RegisterEntityDialogs(); }

void CEntity_PromptDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1032, m_listText);
  DDX_Control(dx, IDOK, m_btnContinue);
  DDX_Control(dx, IDCANCEL, m_btnLater);
}

BOOL CEntity_PromptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (INT_PTR i = 0; i < m_arrText.GetSize(); ++i) m_listText.AddString(m_arrText[i]);
  // With nothing to list, the dialog cancels itself. The caller gets IDCANCEL and stores the
  // feature without any prompt appearing.
  if (m_arrText.GetSize() == 0) {
    OnCancel();
    return TRUE;
  }
  m_btnContinue.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnLater.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}
