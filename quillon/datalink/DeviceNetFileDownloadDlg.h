// The file service's download dialog (30387): lists what the service offers
// for the caller's file type and downloads the chosen file into the
// project's Share folder; m_strLocalFile names it afterwards.
#pragma once

#include "datalink/DeviceNetFileDlg.h"

class CDeviceNetFileDownloadDlg : public CDeviceNetFileDlg {
 public:
  explicit CDeviceNetFileDownloadDlg(CWnd* parent = nullptr);
  CDeviceNetFileDownloadDlg(const ShareContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnGetList();
  void OnDownload();

  CString m_strFileName;
  CString m_strLocalFile;

 protected:
  void AfterEvent(int kind) override;
  void ListComplete(const CStringArray& names) override;
  void UpdateButtons();
  DECLARE_MESSAGE_MAP()
};
