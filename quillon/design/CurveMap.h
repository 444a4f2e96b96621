// The curve preview window: its own map manager showing the project's
// survey points, and the curve drawn over them.
#pragma once

#include "design/CurveDesign.h"
#include "platform/ui.h"

class CMapManage;
class CPointMapLayer;

class CCurveMap : public CWnd {
 public:
  CCurveMap();
  ~CCurveMap() override;

  BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, void* context) override;
  int SetCurve(CurveData curve);
  void ZoomToCurve();
  void SetZoomInTool();
  void SetZoomOutTool();
  void SetPanTool();

  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

  CMapManage* m_pMapManage = nullptr;
  CCurveDesign Curve;
  CPointMapLayer* m_pPointLayer = nullptr;  // owned: appended to the manager's overlays

 protected:
  DECLARE_MESSAGE_MAP()
};
