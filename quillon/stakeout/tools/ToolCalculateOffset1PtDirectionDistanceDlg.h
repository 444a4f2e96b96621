// One point, direction and distance (dialog 30262): the point at a
// horizontal distance from A along an azimuth (d.mmss). While open it is the
// frame's range finder data window: a horizontal-vector reading fills both.
#pragma once

#include "common/EditInput_Number.h"
#include "stakeout/tools/ToolOffsetDlg.h"

class CToolCalculateOffset1PtDirectionDistanceDlg : public CToolOffsetDlg {
 public:
  explicit CToolCalculateOffset1PtDirectionDistanceDlg(CWnd* parent = nullptr);
  ~CToolCalculateOffset1PtDirectionDistanceDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPointA();
  void OnLaserSetting();
  void OnDestroy();
  // wParam: the reading, valid only during the call; lParam: its kind.
  LRESULT OnLaserData(WPARAM wParam, LPARAM lParam);

  CString m_strAngle, m_strDistance;
  CColorButton m_btnPointA;
  BOOL m_bPointASet = FALSE;
  SurveyCoord m_PointA;
  CString m_strLaserStatus;
  CEditInput_Number m_editAngle, m_editDistance;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ColorButtons(CColorButton** buttons, int& count) override;
  void ShowLaserStatus();
  // Hands the data window back to whoever had it before this tool opened.
  void ReleaseLaserWindow();

  HWND m_hPreviousLaserWindow = nullptr;
  BOOL m_bLaserWindowTaken = FALSE;
  DECLARE_MESSAGE_MAP()
};
