// The controller's window on its NTRIP correction source (30292): caster
// settings, the source table fetched from the caster and kept in the cache
// "\sourcetable.dat" beside the program, the mount point, start and stop,
// the bytes received and the source's states. The source belongs to the
// receiver manager and keeps running after the dialog closes.
#pragma once

#include <string>

#include "common/IconButton.h"
#include "datalink/ExtendSourceContext.h"
#include "platform/afx.h"
#include "satwire/SourceTable.h"

class CDeviceDataLinkExtendSourceNtripDlg : public CDialog {
 public:
  explicit CDeviceDataLinkExtendSourceNtripDlg(CWnd* parent = nullptr);
  CDeviceDataLinkExtendSourceNtripDlg(const ExtendSourceContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  void OnStart();
  void OnStop();
  void OnSetting();
  void OnDetail();
  void OnClose();
  void OnTimer(UINT_PTR id);
  LRESULT OnSourceEvent(WPARAM wParam, LPARAM lParam);

  static constexpr UINT_PTR kTimerId = 1001;
  static constexpr int kProgressRange = 2000;
  static constexpr int kMaxLinesPerEvent = 1000;
  // Source-table text that never ends a line is dropped past this size.
  static constexpr int kMaxPendingText = 8 * 1024;
  static constexpr const char16_t* kRefreshEntry = u"更新接入点";

  // The cache file: the program folder followed by "\sourcetable.dat".
  CString CacheFile() const;

  ExtendSourceContext m_Context;
  NtripParameter m_NtripPar;
  CString m_strMountPoint;
  int m_nReceived = 0;
  CSourceTable m_SourceTable;
  std::string m_strPending;  // source-table bytes not yet split into lines
  CComboBox m_comboMountPoint;
  CProgressCtrl m_progress;
  CListBox m_listStatus;
  CIconButton m_btnClose;

 protected:
  void AddStatus(const CString& text);
  void EnableByState(BOOL started);
  void FillMountPoints();
  // The mount point text up to its first "/".
  CString MountPointName() const;
  // Stores the dialog's caster settings into the running source, unrestarted.
  void UpdateSourceParameters();
  void LeaveSourceWindow();
  void ProcessTableBytes(const char* data, int length);
  DECLARE_MESSAGE_MAP()
};
