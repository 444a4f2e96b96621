// The controller's window on its NTRIP correction source (30292): caster
// settings, the source table fetched from the caster and kept in the cache
// "\sourcetable.dat" beside the program, the mount point, start and stop,
// the bytes received and the source's states. The source belongs to the
// receiver manager and keeps running after the dialog closes.
#pragma once

#include <string>

#include "common/ComboBoxInput_Char.h"
#include "datalink/DeviceDataLinkExtendSourceDlg.h"
#include "platform/afx.h"
#include "satwire/SourceTable.h"

class CDeviceDataLinkExtendSourceNtripDlg : public CDeviceDataLinkExtendSourceDlg {
 public:
  explicit CDeviceDataLinkExtendSourceNtripDlg(CWnd* parent = nullptr);
  CDeviceDataLinkExtendSourceNtripDlg(const ExtendSourceContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  void OnStart();
  void OnSetting();
  void OnDetail();
  LRESULT OnSourceEvent(WPARAM wParam, LPARAM lParam);

  static constexpr int kMaxLinesPerEvent = 1000;
  // Source-table text that never ends a line is dropped past this size.
  static constexpr int kMaxPendingText = 8 * 1024;
  static constexpr const char16_t* kRefreshEntry = u"更新接入点";

  // The cache file: the program folder followed by "\sourcetable.dat".
  CString CacheFile() const;

  NtripParameter m_NtripPar;
  CString m_strMountPoint;
  CSourceTable m_SourceTable;
  std::string m_strPending;  // source-table bytes not yet split into lines
  // A typed mount point is the user's (no row chosen): its edit part opens
  // the keyboard, its arrow the list.
  CComboBoxInput_Char m_comboMountPoint;
  CListBox m_listStatus;

 protected:
  void ApplyPart(GPS_Difference_ExtendSource& settings) const override { settings.NtripPar = m_NtripPar; }
  void PrepareOpening() override;
  // The status list: trimmed, repeats dropped.
  void SetStatus(CString text) override;
  void EnableByState(BOOL started) override;
  void FillMountPoints();
  // The mount point text up to its first "/".
  CString MountPointName() const;
  void ProcessTableBytes(const char* data, int length);
  DECLARE_MESSAGE_MAP()
};
