/*
 * Follows a receiver command sequence in a modal dialog. OnInitDialog registers the window with
 * the frame's GPS manager as the target of progress messages. OnCommandProgress copies each record
 * and updates the bar, the step list and the buttons. Unregister, run from both OnDestroy and the
 * destructor, withdraws the target; registered_ makes it act only once, and only if registration
 * happened.
 */
#include "common/ProgressDlg.h"

#include "common/FrameLink.h"
#include "platform/Numbers.h"
#include "res/CommonDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
ON_MESSAGE(WM_COMMAND_PROGRESS, OnCommandProgress)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CProgressDlg::CProgressDlg(CWnd* parent) : CDialog(IDD_PROGRESS, parent) { RegisterCommonDialogs(); }

CProgressDlg::~CProgressDlg() { Unregister(); }

void CProgressDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1072, m_progressBar);
  DDX_Control(dx, 1015, m_list);
  DDX_Control(dx, IDOK, m_ok);
  DDX_Control(dx, IDCANCEL, m_cancel);
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_ok.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_cancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_list.SetExtendedStyle(0x10031);
  m_list.InsertColumn(0, u"状态", LVCFMT_LEFT, 210 * g_ScreenMetrics[1]);
  // OK stays hidden until the sequence ends without a failure.
  m_ok.ShowWindow(SW_HIDE);
  if (CGPSManage* manage = TheFrameLink().gpsManage) {
    manage->Cmd_SetMessagepar(m_hWnd, WM_COMMAND_PROGRESS);
    registered_ = true;
  }
  return TRUE;
}

// Later reports must not go to a window that is gone.
void CProgressDlg::Unregister() {
  if (!registered_) return;
  registered_ = false;
  if (CGPSManage* manage = TheFrameLink().gpsManage) manage->Cmd_SetMessagepar(nullptr, 0);
}

void CProgressDlg::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

LRESULT CProgressDlg::OnCommandProgress(WPARAM wParam, LPARAM) {
  const auto* record = reinterpret_cast<const GPSCommandProgress*>(wParam);
  if (!record) return 0;
  // The sender's record changes after the call: keep a copy.
  m_progress = *record;
  // A record with no total carries no progress and is dropped, though m_progress already holds it.
  if (m_progress.Total <= 0) return 0;
  if (m_progress.Failed) m_bFailedSeen = TRUE;
  m_progressBar.SetRange32(0, m_progress.Total);
  m_progressBar.SetPos(m_progress.Done);
  CString text = m_progress.Text;
  text.Trim();
  if (!text.IsEmpty()) {
    int rows = m_list.GetItemCount();
    if (rows > 0) {
      CString last = m_list.GetItemText(rows - 1, 0);
      int at = last.Find(text);
      if (at >= 0) {
        // The same message again: one row with a repeat count.
        int count = _ttoi(last.Mid(at + text.GetLength()));
        m_list.DeleteItem(rows - 1);
        CString repeated;
        repeated.Format(u"%s%d", text, count + 1);
        text = repeated;
      }
    }
    int row = m_list.InsertItem(m_list.GetItemCount(), text);
    // Rows holding any of the three listed words get a red background. Each new row is selected
    // and scrolled into view.
    if (text.Find(u"超时") >= 0 || text.Find(u"失败") >= 0 || text.Find(u"错误") >= 0)
      m_list.SetItemBkColor(row, RGB(255, 0, 0));
    m_list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    m_list.SetSelectionMark(row);
    m_list.EnsureVisible(row, FALSE);
  }
  // This runs once: m_bRunning drops on the first record whose Done equals Total.
  if (m_bRunning && m_progress.Done == m_progress.Total) {
    m_bRunning = FALSE;
    // A step that failed earlier fails the sequence, whatever the last one said.
    if (m_bFailedSeen) {
      m_ok.ShowWindow(SW_HIDE);
      m_cancel.ShowWindow(SW_SHOW);
    } else {
      m_ok.ShowWindow(SW_SHOW);
      m_cancel.ShowWindow(SW_HIDE);
      if (m_bCloseWhenDone) EndDialog(IDOK);
    }
  }
  return 0;
}
