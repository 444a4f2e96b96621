// The file service's upload dialog (30388): lists what the service already
// stores, takes the file to send by the caller's type (a share file made by
// the data share dialog, or one chosen with the file chooser) and uploads it.
#pragma once

#include "datalink/DeviceNetFileDlg.h"

class CDeviceNetFileUploadDlg : public CDeviceNetFileDlg {
 public:
  explicit CDeviceNetFileUploadDlg(CWnd* parent = nullptr);
  CDeviceNetFileUploadDlg(const ShareContext& context, CWnd* parent);

  void OnUpload();
  // The upload request, once the stored-files list is complete.
  void UploadRequest();

  // The file to send for type 1, given by the caller.
  CString m_strSourceFile;
  BOOL m_bUploadPending = FALSE;

 protected:
  void AfterEvent(int kind) override;
  void ListComplete(const CStringArray& names) override;
  void UploadEnded(bool complete) override;
  // The file to send and the name it is stored under; FALSE when none.
  BOOL ChooseFile(CString& path, CString& nameSent);
  DECLARE_MESSAGE_MAP()
};
