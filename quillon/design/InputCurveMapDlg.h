// The preview of one curve over the project's survey points (dialog 30221).
#pragma once

#include "design/CurveData.h"
#include "design/DesignMapDlg.h"

class CCurveMap;

class CInputCurveMapDlg : public CDesignMapDlg {
 public:
  explicit CInputCurveMapDlg(CWnd* parent = nullptr);
  ~CInputCurveMapDlg() override;

  void SetCurve(CurveData curve);

  CCurveMap* m_pCurveMap = nullptr;
  CurveData m_Curve;

 protected:
  CWnd* MapWindow() override;
  void FitMap() override;
  void ZoomInMap() override;
  void ZoomOutMap() override;
  void PanMap() override;
};
