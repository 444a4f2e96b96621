// Entry of a circular curve by its start point, end point and radius
// (dialog 30378).
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/CurveData.h"
#include "platform/ui.h"

class CInputCircleMode1Dlg : public CDialog {
 public:
  explicit CInputCircleMode1Dlg(CWnd* parent = nullptr);

  void SetCurve(CurveData curve);
  CurveData GetCurve() { return m_Curve; }
  // The centre of the circle of radius R through both points on the chosen
  // side of the chord (centreSide 1 right, 0 left); FALSE when there is none.
  static BOOL CalculateCenter(double x1, double y1, double x2, double y2, double R, int centreSide, double& cx,
                              double& cy);
  // The turn angle and start azimuth (degrees) of the arc from the start to
  // the end point about the centre, turning right (1) or left (0).
  static void CalculateTurn(double x1, double y1, double x2, double y2, double cx, double cy, int turnDirection,
                            double& turnAngle, double& startAzimuth);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSetStart();
  void OnSetEnd();

  CurveData m_Curve;
  BOOL m_bStartSet = FALSE;
  BOOL m_bEndSet = FALSE;
  CString m_strName, m_strRadius, m_strMileage;
  int m_nTurnDirection = 0;
  int m_nCentreSide = 0;
  CEditInput_Char m_editName;
  CEditInput_Number m_editRadius, m_editMileage;
  CIconButton m_btnStart, m_btnEnd, m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};
