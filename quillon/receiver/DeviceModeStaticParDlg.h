// The static logger's parameter page (30332, "静态参数"): point name, PDOP
// limit, cut-off angle, logging interval, automatic recording and the
// antenna height by the static measure modes.
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/GPSConfig.h"

class CDeviceModeStaticParDlg : public CDialog {
 public:
  explicit CDeviceModeStaticParDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnModeChanged();
  void OnMeasuredHeightChanged();

  // The page's check: PDOP within 1.0..99.9, FALSE and the message otherwise.
  BOOL SaveToConfig();

  // The logging interval's text: "%ds" above 1000 ms, "%dHz" from 50 to
  // 1000 ms, "NO" for 0, empty otherwise.
  static CString IntervalText(int milliseconds);
  // Four characters: cut, or filled on the left with "_".
  static CString FourCharacterName(const CString& name);
  static const int kIntervals[9];

  // Set by the owner before the page is created.
  Config_WorkingMode_Static m_Static;
  AntennaData m_AntennaModel;

  CString m_strPointName;
  CString m_strPDOP;
  CString m_strCutoff;
  int m_nInterval = -1;
  int m_nAutoRecord = 0;
  int m_nMeasureMode = 0;
  CString m_strMeasureHeight;
  double m_dAntennaHeight = 0.0;
  CComboBox m_comboInterval;
  CEditInput_Char m_editPointName;
  CEditInput_Number m_editPDOP;
  CEditInput_Number m_editCutoff;
  CEditInput_Number m_editMeasureHeight;

 protected:
  bool m_bFilling = false;
  DECLARE_MESSAGE_MAP()
};
