// The electronic bubble: how far and which way the pole leans, live from
// the receiver's "$SENSOR" sentences. In auto-accept mode it takes the
// current fix as soon as the pole stands level and closes with IDOK.
#pragma once

#include "common/GraphBlister.h"
#include "common/IconButton.h"
#include "platform/afx.h"
#include "receiver/SensorSentenceReader.h"
#include "satwire/GPSPositionData.h"

class CDeviceBlisterDlg : public CDialog {
 public:
  // A pole leaning less than this (degrees) stands level.
  static constexpr double kLevelTilt = 0.3;

  explicit CDeviceBlisterDlg(CWnd* parent = nullptr);
  ~CDeviceBlisterDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnCalibrateLevel();
  void OnClose2();
  LRESULT OnReceiverData(WPARAM wParam, LPARAM lParam);
  // After each stored sample: the gauge, the two texts and, in auto-accept
  // mode, the level test; false once the dialog has ended.
  bool ProcessSentence();

  // The pole's direction for a projection azimuth: turned by 180 degrees,
  // an exact 0 shown as 360.
  static double PoleDirection(double projection);

  CGraphBlister m_Blister;
  CSensorSentenceReader m_Reader;
  CIconButton m_btnCalibrate;
  CIconButton m_btnClose;
  CIconButton m_btnCancel;
  CString m_strTilt;
  CString m_strDirection;
  CGPSPositionData m_AcceptedPosition;
  int m_bAutoAccept = 0;

 protected:
  void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
