/*
 * Lets the user list the service's files and download the chosen one into the Share folder.
 * OnGetList connects or sends the list command, and ListComplete fills the combo. OnDownload hands
 * the choice to the session, and AfterEvent keeps the saved file's path and refreshes the buttons.
 */
#include "datalink/DeviceNetFileDownloadDlg.h"

#include "res/ShareDialogs.h"

BEGIN_MESSAGE_MAP(CDeviceNetFileDownloadDlg, CDeviceNetFileDlg)
ON_BN_CLICKED(1006, OnGetList)
ON_BN_CLICKED(1210, OnDownload)
END_MESSAGE_MAP()

CDeviceNetFileDownloadDlg::CDeviceNetFileDownloadDlg(CWnd* parent)
    : CDeviceNetFileDownloadDlg(FrameShareContext(), parent) {}

CDeviceNetFileDownloadDlg::CDeviceNetFileDownloadDlg(const ShareContext& context, CWnd* parent)
    : CDeviceNetFileDlg(IDD_NETFILE_DOWNLOAD, CNetFileSession::Download, context, parent) {}

BOOL CDeviceNetFileDownloadDlg::OnInitDialog() {
  CDeviceNetFileDlg::OnInitDialog();
  m_comboFile.ResetContent();
  m_comboFile.AddString(_T("更新文件列表"));
  m_comboFile.SetCurSel(0);
  UpdateButtons();
  return TRUE;
}

void CDeviceNetFileDownloadDlg::OnGetList() { ConnectAndRequest(_T("GET,NETAPP.DOWNLOAD.LIST\r\n")); }

void CDeviceNetFileDownloadDlg::OnDownload() {
  const int selected = m_comboFile.GetCurSel();
  // Index 0 is the refresh line, so it never becomes the file name.
  if (selected > 0) m_comboFile.GetLBText(selected, m_strFileName);
  if (m_strFileName.IsEmpty()) {
    MessageBox(u"未选择要下载的文件！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!IsConnected()) return;
  m_strLocalFile.Empty();
  m_Session.BeginDownload(ShareFolder(m_Context), m_strFileName);
  UpdateButtons();
}

void CDeviceNetFileDownloadDlg::ListComplete(const CStringArray& names) { FillFileCombo(names); }

void CDeviceNetFileDownloadDlg::AfterEvent(int) {
  // Copied only when non-empty, so a later event does not clear a finished download's path;
  // OnDownload clears it when a new download starts.
  if (!m_Session.m_strLocalFile.IsEmpty()) m_strLocalFile = m_Session.m_strLocalFile;
  UpdateButtons();
}

void CDeviceNetFileDownloadDlg::UpdateButtons() {
  CWnd* list = GetDlgItem(1006);
  CWnd* download = GetDlgItem(1210);
  if (!list || !download) return;
  const int state = State();
  if (IsConnected()) {
    // While the session's state is 4 or 5, both buttons are disabled; without a connection only
    // listing, which connects first, is allowed.
    const BOOL busy = state == 4 || state == 5;
    list->EnableWindow(!busy);
    download->EnableWindow(!busy);
  } else {
    list->EnableWindow(TRUE);
    download->EnableWindow(FALSE);
  }
}
