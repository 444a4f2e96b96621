// Crossing angle (dialog 30379): the angle, in decimal degrees in (0, 180],
// at which the line from the caller's base point to a picked point crosses
// the caller's line direction. The caller reads m_dOffsetAngle after IDOK.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/SurveyCoord.h"
#include "common/ColorButton.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolCalculateOffsetAngleDlg : public CDialog {
 public:
  explicit CToolCalculateOffsetAngleDlg(CWnd* parent = nullptr);

  // Degrees: the line azimuth and the azimuth from base to point.
  static double CrossingAngle(double lineAzimuth, double pointAzimuth);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPoint();

  CStatic m_Picture;
  double m_dLineAzimuth = 0.0;
  xyhCoord m_BasePoint;
  CIconButton m_btnOK, m_btnCancel;
  CColorButton m_btnPoint;
  BOOL m_bPointSet = FALSE;
  SurveyCoord m_Point;
  double m_dOffsetAngle = 0.0;
  // The computed angle may be corrected by hand before OK.
  CEditInput_Number m_editOffsetAngle;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CBitmap m_Bitmap;
  DECLARE_MESSAGE_MAP()
};
