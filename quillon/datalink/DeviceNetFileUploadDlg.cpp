/*
 * Uploads one file to the service. OnUpload asks for the stored-files list and marks the upload
 * pending. ListComplete then fills the combo and runs UploadRequest, which picks the file by
 * m_nFileType, asks before overwriting a matching name and starts the session's upload.
 * UploadEnded and AfterEvent clear the pending flag and gate the upload button.
 */
#include "datalink/DeviceNetFileUploadDlg.h"

#include "common/SelectFileDlg.h"
#include "datalink/DeviceNetDataShareDlg.h"
#include "res/ShareDialogs.h"

namespace {

// Takes the text after the last slash of either kind, e.g. "D:\\Share\\a.pnt" gives "a.pnt"; with
// no slash, the whole path is returned.
CString FileNameOf(const CString& path) {
  const int slash = std::max(path.ReverseFind(_T('\\')), path.ReverseFind(_T('/')));
  return path.Mid(slash + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceNetFileUploadDlg, CDeviceNetFileDlg)
ON_BN_CLICKED(1209, OnUpload)
END_MESSAGE_MAP()

CDeviceNetFileUploadDlg::CDeviceNetFileUploadDlg(CWnd* parent) : CDeviceNetFileUploadDlg(FrameShareContext(), parent) {}

CDeviceNetFileUploadDlg::CDeviceNetFileUploadDlg(const ShareContext& context, CWnd* parent)
    : CDeviceNetFileDlg(IDD_NETFILE_UPLOAD, CNetFileSession::Upload, context, parent) {}

void CDeviceNetFileUploadDlg::OnUpload() {
  // The flag is set only when the request went out, so ListComplete knows to continue into
  // UploadRequest.
  if (ConnectAndRequest(_T("GET,NETAPP.UPLOAD.LIST\r\n"))) m_bUploadPending = TRUE;
}

void CDeviceNetFileUploadDlg::ListComplete(const CStringArray& names) {
  FillFileCombo(names);
  if (m_bUploadPending) UploadRequest();
}

BOOL CDeviceNetFileUploadDlg::ChooseFile(CString& path, CString& nameSent) {
  if (m_nFileType == 1) {
    CDeviceNetDataShareDlg share(m_Context, this);
    share.m_nShareKind = 1;
    if (share.DoModal() != IDOK) return FALSE;
    path = m_strSourceFile;
    // Type 1 sends the caller's m_strSourceFile under the typed name plus ".CP"; types 3 and 5
    // send the file the share dialog has just written.
    nameSent = share.m_strSharePath + _T(".CP");
  } else if (m_nFileType == 3 || m_nFileType == 5) {
    CDeviceNetDataShareDlg share(m_Context, this);
    share.m_nShareKind = m_nFileType;
    if (share.DoModal() != IDOK) return FALSE;
    path = share.m_strSharePath;
    nameSent = FileNameOf(path);
  } else {
    CSelectFileDlg chooser(this);
    chooser.SetSaveMode(FALSE);
    chooser.AddFilter(m_nFileType == 7 ? _T("*.SET") : _T("*.*"));
    chooser.SetDefaultExt(m_nFileType == 7 ? _T(".SET") : _T(".*"));
    chooser.SetAllFilesFilter(TRUE);
    if (chooser.DoModal() != IDOK) return FALSE;
    path = chooser.GetFilePath();
    nameSent = FileNameOf(path);
  }
  return !path.IsEmpty() && !nameSent.IsEmpty();
}

void CDeviceNetFileUploadDlg::UploadRequest() {
  CString path, nameSent;
  if (!ChooseFile(path, nameSent)) {
    m_bUploadPending = FALSE;
    return;
  }
  for (int i = 0; i < m_comboFile.GetCount(); ++i) {
    CString stored;
    m_comboFile.GetLBText(i, stored);
    // Matches case-insensitively on the start of each entry, e.g. stored "a.par" matches nameSent
    // "A.PAR"; the first match asks once, and No cancels.
    if (stored.Left(nameSent.GetLength()).CompareNoCase(nameSent) != 0) continue;
    if (MessageBox(u"上传文件重名，是否覆盖同名文件?", u"警告", MB_YESNO | MB_ICONQUESTION) == IDNO) {
      m_bUploadPending = FALSE;
      return;
    }
    break;
  }
  // Started and not-connected leave the upload pending; an empty or unopenable file ends it.
  switch (m_Session.BeginUpload(path, nameSent, IsConnected())) {
    case CNetFileSession::UploadStarted:
    case CNetFileSession::UploadNotConnected:
      break;
    case CNetFileSession::UploadEmptyFile:
      // A file of no blocks cannot be told from a failed read at the service.
      m_bUploadPending = FALSE;
      MessageBox(u"文件为空，不能上传！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
      break;
    case CNetFileSession::UploadCannotOpen:
      m_bUploadPending = FALSE;
      break;
  }
}

void CDeviceNetFileUploadDlg::UploadEnded(bool complete) {
  m_bUploadPending = FALSE;
  // Only a complete upload clears the caller's source file.
  if (complete) m_strSourceFile.Empty();
}

void CDeviceNetFileUploadDlg::AfterEvent(int kind) {
  if (kind != 3) return;
  // Reacts only to data events and disables upload while the session's state is 2 or 4.
  if (CWnd* upload = GetDlgItem(1209)) upload->EnableWindow(State() != 2 && State() != 4);
}
