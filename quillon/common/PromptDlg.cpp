/*
 * The frame's prompt window. OnSetText replaces the text with a string passed by pointer in
 * wParam, AppendText adds to it, and OnOK tears down whichever prompt the frame holds.
 * PostNcDestroy does nothing, so the object outlives its window and OnOK deletes it explicitly.
 */
#include "common/PromptDlg.h"

#include "common/FrameLink.h"
#include "res/CommonDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CPromptDlg, CDialog)
ON_MESSAGE(WM_PROMPT_SETTEXT, OnSetText)
END_MESSAGE_MAP()

CPromptDlg::CPromptDlg(CWnd* parent) : CDialog(IDD_PROMPT, parent) { RegisterCommonDialogs(); }

void CPromptDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_ok);
  DDX_Text(dx, 1035, m_strText);
}

BOOL CPromptDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_ok.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CPromptDlg::AppendText(const CString& text) {
  UpdateData(TRUE);
  m_strText += text;
  UpdateData(FALSE);
}

LRESULT CPromptDlg::OnSetText(WPARAM wParam, LPARAM) {
  // A null wParam keeps the current text but still refreshes the window.
  if (const auto* text = reinterpret_cast<const char16_t*>(wParam)) m_strText = text;
  UpdateData(FALSE);
  return 0;
}

// The frame's prompt goes; closing the central-meridian warning asks the
// frame for the projection settings.
void CPromptDlg::OnOK() {
  FrameLink& frame = TheFrameLink();
  CPromptDlg* open = frame.promptDlg;
  if (!open) return;
  frame.promptDlg = nullptr;
  open->DestroyWindow();
  // The flag is cleared whether or not the message is posted, so each warning asks for the
  // settings at most once.
  const bool pending = frame.projectionPromptPending;
  frame.projectionPromptPending = FALSE;
  const HWND target = frame.frame;
  delete open;  // may be this object: nothing of it is used below
  if (pending && target) ::PostMessage(target, WM_PROJECTION_SETTING, 0, 0);
}
