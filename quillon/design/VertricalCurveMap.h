// The profile preview window: design elevation against station (stations
// shrunk 20 times) over its own map manager.
#pragma once

#include "platform/ui.h"
#include "project/PointData.h"

class CMapManage;

class CVertricalCurveMap : public CWnd {
 public:
  CVertricalCurveMap();
  ~CVertricalCurveMap() override;

  BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, void* context) override;
  BOOL LoadFile(CString path);
  void ZoomToProfile();
  void ZoomIn();
  void ZoomOut();
  void SetPanMode();

  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

  CMapManage* m_pMapManage = nullptr;
  CArray<PointData, PointData> ProfilePoints;
  double MinNorth = 0.0, MaxNorth = 0.0, MinEast = 0.0, MaxEast = 0.0;

 protected:
  CPoint ClientCentre();
  DECLARE_MESSAGE_MAP()
};
