// How corrections travel between base and rover (209, the "数据链" page of
// the base and rover set-up): the link list and the settings of the chosen
// link. CDeviceDataLink2Dlg is the same as a modal dialog with OK and Cancel.
#pragma once

#include "common/IconButton.h"
#include "datalink/ReceiverLinkContext.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkDlg : public CDialog {
 public:
  explicit CDeviceDataLinkDlg(CWnd* parent = nullptr);
  CDeviceDataLinkDlg(const ReceiverLinkContext& context, CWnd* parent, UINT templateId = 0);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnLinkChanged();
  void OnSettings();
  void OnExternal();
  void OnRadio();

  // Reads the controls and stores the type of the chosen entry; always TRUE.
  BOOL SaveToConfig();

  // Entry ↔ stored type: entry 4 is the dual link (5) for a base, the
  // controller's own corrections (4) otherwise.
  static int EntryOfType(int type);
  static int TypeOfEntry(int entry, int workingMode);

  ReceiverLinkContext m_Context;
  Config_DataLink m_DataLink;
  int m_nWorkingMode = 0;  // 1 base, 2 rover, 0 other
  BOOL m_bTestAllowed = FALSE;
  int m_nLink = 0;
  CComboBox m_comboLink;

 protected:
  void ShowLink();
  BOOL IsBase() const { return m_nWorkingMode == 1; }
  DECLARE_MESSAGE_MAP()
};

class CDeviceDataLink2Dlg : public CDeviceDataLinkDlg {
 public:
  explicit CDeviceDataLink2Dlg(CWnd* parent = nullptr);
  CDeviceDataLink2Dlg(const ReceiverLinkContext& context, CWnd* parent);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};
