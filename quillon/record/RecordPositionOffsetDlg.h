// Offset points that cannot be occupied (dialogs 30274 and 30359): a point
// on a line at a distance before or after one of its ends, or a point at a
// distance and azimuth from a start point. Neither stores anything; the
// opener reads m_Point after IDOK.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"
#include "satwire/GPSPositionData.h"

class CRecordPositionOffsetDlg : public CDialog {
 public:
  explicit CRecordPositionOffsetDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // Out after IDOK.
  PointData m_Point;

  CString m_strStartX, m_strStartY, m_strStartH;
  CString m_strEndX, m_strEndY, m_strEndH;
  double m_dOffset = 0.0;
  double m_dHeightDifference = 0.0;
  int m_nDirection = 0;  // 终点前, 终点后, 起点前, 起点后

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnStartFromLibrary();
  afx_msg void OnEndFromLibrary();
  afx_msg void OnLineLibrary();
  // A point of the coordinate point library into three edits.
  void PickPoint(CString& x, CString& y, CString& h);

  CEditInput_Number m_edit[8];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

class CRecordPositionLineOffsetDlg : public CDialog {
 public:
  explicit CRecordPositionLineOffsetDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // In before DoModal: the start point and its name as shown.
  SurveyCoord m_StartPoint;
  CString m_strStartName;
  // Out after IDOK.
  PointData m_Point;

  double m_dDistance = 0.0;
  double m_dAzimuth = 0.0;  // d.mmss
  double m_dHeightDifference = 0.0;
  double m_dLastAzimuth = 0.0;  // radians
  CGPSPositionData m_CurrentPosition;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnAzimuthFromReceiver();

  CEditInput_Number m_editDistance, m_editHeight, m_editAzimuth;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

// The grid point with its latitude, longitude (degrees) and height from the
// frame's project converter.
PointData OffsetResultPoint(double north, double east, double height);
