// The "卫星信息" page of the receiver status dialog: a row per satellite in
// its system's colour, each refresh also appended to the day's satellite
// log "\Application Data\Satellite_YYYYMMDD.txt".
#pragma once

#include "common/ColorListCtrl.h"
#include "platform/afx.h"
#include "satwire/GPSPositionData.h"
#include "satwire/GPSSatelliteData.h"

class CGPSInfoSatDetailDlg : public CDialog {
 public:
  explicit CGPSInfoSatDetailDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void RefreshSatellites();

  CColorListCtrl m_list;
  COLORREF m_clrNotUsed = RGB(128, 128, 128);
  COLORREF m_clrGPS = RGB(0, 0, 255);
  COLORREF m_clrSBAS = RGB(0, 128, 0);
  COLORREF m_clrGLONASS = RGB(255, 0, 0);
  COLORREF m_clrBeiDou = RGB(0, 255, 0);
};

// The log's file name and one record of it, for the satellites of the
// record at the fix's local time.
CString SatelliteLogName(const CGPSPositionData& fix);
CString SatelliteLogRecord(const CGPSPositionData& fix, const CGPSSatelliteData& data);
