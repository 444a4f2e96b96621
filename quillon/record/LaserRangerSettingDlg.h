// The laser range finder's connection dialog (30309): use box, instrument
// type, cable or Bluetooth link, connect and the port test. It works on the
// frame's device object at once; the caller stores the settings on IDOK.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "record/LaserRangerConfig.h"

class CLaserRanger;

class CLaserRangerSettingDlg : public CDialog {
 public:
  // ranger: the device the connect button drives; null takes the frame's.
  explicit CLaserRangerSettingDlg(CWnd* parent = nullptr, CLaserRanger* ranger = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCable();
  void OnBluetooth();
  void OnConnect();
  void OnPortTest();

  LaserRangerPar m_LaserRangerPar;
  int m_bUse = 0;
  int m_nType = 0;

  CComboBox m_comboType;
  CIconButton m_btnCable;
  CIconButton m_btnBluetooth;
  CIconButton m_btnTest;
  CIconButton m_btnConnect;
  CIconButton m_btnClose;

 protected:
  // The dialog's use box and type into the settings.
  void ReadControls();
  void UpdateLinkButtons();
  // openText: the connect button's text while the port is open.
  void UpdateConnectState(const CString& openText);

  CLaserRanger* m_pRanger;
  DECLARE_MESSAGE_MAP()
};
