/*
 * A small progress window, shown modeless through Create and destroying itself on OK or Cancel.
 * SetStatusText and OnCommandProgress first read the controls into the members, then change one
 * member, then write all members back. This way the write-back keeps what the other fields show.
 */
#include "common/Progress_SimpleDlg.h"

#include "res/CommonDialogs.h"

BEGIN_MESSAGE_MAP(CProgress_SimpleDlg, CDialog)
ON_MESSAGE(WM_COMMAND_PROGRESS, OnCommandProgress)
END_MESSAGE_MAP()

CProgress_SimpleDlg::CProgress_SimpleDlg(CWnd* parent) : CDialog(IDD_PROGRESS_SIMPLE, parent) {
  RegisterCommonDialogs();
}

BOOL CProgress_SimpleDlg::Create(CWnd* parent) { return CDialog::Create(IDD_PROGRESS_SIMPLE, parent); }

void CProgress_SimpleDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1072, m_progressBar);
  DDX_Text(dx, 1080, m_strStatus);
  DDX_Text(dx, 1081, m_strCount);
}

// Keeps its small size and its caption, centred on the screen.
BOOL CProgress_SimpleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  m_progressBar.SetRange32(0, 100);
  UpdateData(FALSE);
  return TRUE;
}

void CProgress_SimpleDlg::SetStatusText(const CString& text) {
  UpdateData(TRUE);
  m_strStatus = text;
  UpdateData(FALSE);
}

LRESULT CProgress_SimpleDlg::OnCommandProgress(WPARAM wParam, LPARAM) {
  const auto* record = reinterpret_cast<const GPSCommandProgress*>(wParam);
  if (!record) return 0;
  m_progress = *record;
  // Records without a total are ignored. Otherwise the bar takes Total as its range and Done as
  // its position, and the record's text becomes the count line.
  if (m_progress.Total <= 0) return 0;
  UpdateData(TRUE);
  m_progressBar.SetRange32(0, m_progress.Total);
  m_progressBar.SetPos(m_progress.Done);
  m_strCount = m_progress.Text;
  UpdateData(FALSE);
  return 0;
}

void CProgress_SimpleDlg::OnOK() { DestroyWindow(); }
void CProgress_SimpleDlg::OnCancel() { DestroyWindow(); }
