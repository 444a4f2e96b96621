// Spatial distance between two geodetic points, or (plane mode) the slope
// between two plane points (dialog 30143).
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/SurveyCoord.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolCalculateInterSpaceDistanceDlg : public CDialog {
 public:
  explicit CToolCalculateInterSpaceDistanceDlg(CWnd* parent = nullptr);

  // Sets both how Pick fills points and which result OnOK computes, so it must be set before any
  // point is picked.
  void SetPlaneMode(BOOL plane) { m_bPlaneMode = plane; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnStartPoint();
  void OnEndPoint();

  // Pick enables OK only when both flags are TRUE.
  BOOL m_bStartSet = FALSE, m_bEndSet = FALSE;
  SurveyCoord m_StartPoint, m_EndPoint;
  // These are filled only in geodetic mode and hold degrees, which OnOK scales to radians.
  BLHCoord m_StartBLH, m_EndBLH;
  BOOL m_bPlaneMode = FALSE;
  CIconButton m_btnOK, m_btnCancel, m_btnStart, m_btnEnd;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Pick(SurveyCoord& point, BLHCoord& blh, BOOL& set, CIconButton& button);
};
