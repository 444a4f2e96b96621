// The base station's start page (30176, "启动参数"): start on the receiver's
// own position or on given coordinates, the base ID, PDOP limit, start delay
// and automatic start, and the base antenna. The start page of the built-in
// board's base (30386) is this page without PDOP, delay and automatic start.
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/GPSConfig.h"

class CDeviceModeBaseParDlg : public CDialog {
 public:
  explicit CDeviceModeBaseParDlg(CWnd* parent = nullptr, UINT templateId = 0);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnStartType();
  void OnBaseCoordinate();
  void OnBaseAntenna();

  // The page's check: PDOP within 1.0..99.9 (FALSE and the message
  // otherwise); a base ID outside its format's range is told and kept.
  virtual BOOL SaveToConfig();
  // The base ID's range for a correction format; FALSE when it has none.
  static BOOL BaseIdRange(int differentialType, int& low, int& high);

  // Set by the owner before the page is created.
  Config_WorkingMode_Base m_Base;
  AntennaData m_AntennaModel;
  Config_Antenna m_BaseAntenna;
  // The options in force, for the base ID's range.
  Config_WorkingMode_Option m_Option;

  int m_nStartType = 0;
  CString m_strBaseId;
  CString m_strPDOP;
  CString m_strDelay;
  int m_nAutoStart = 0;
  CEditInput_Char m_editBaseId;
  CEditInput_Number m_editPDOP;
  CEditInput_Number m_editDelay;

 protected:
  BOOL HasStartOptions() const { return GetDlgItem(1039) != nullptr; }
  void EnableCoordinateButtons();
  DECLARE_MESSAGE_MAP()
};

class CDeviceModeHandBaseParDlg : public CDeviceModeBaseParDlg {
 public:
  explicit CDeviceModeHandBaseParDlg(CWnd* parent = nullptr);
  // Start type and base ID ("0" when empty); refuses nothing.
  BOOL SaveToConfig() override;
};
