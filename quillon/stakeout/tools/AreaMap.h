// The small map of the perimeter-and-area tool: the imported points over a
// map manager of its own, pen zoom and pan, and a polygon tapped point by
// point (or all points), drawn with its edge and running lengths.
#pragma once

#include "cartwell/MapManage.h"
#include "common/MapPointItem.h"
#include "platform/ui.h"

class CPointMapLayer;

class CAreaMap : public CWnd {
 public:
  CAreaMap();
  ~CAreaMap() override;

  BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, void* context = nullptr) override;
  void ZoomIn();
  void ZoomOut();
  void ZoomToExtent();
  void SetDefaultMouseListener();
  // -1 taps do nothing, 0 a tap removes a vertex, 1 a tap adds one.
  void SetSelectMode(int mode) { m_nSelectMode = mode; }
  void SetSelectTool();
  void SelectAll();
  void SelectNone();
  void AddPoint(MapPointItem item);
  void ClearAll();
  // FALSE (results untouched) with fewer than two vertices.
  BOOL CalcAreaPerimeter(double& area, double& perimeter);

  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

  CMapManage m_MapManage;
  CArray<MapPointItem, const MapPointItem&> m_arrPoint;
  CArray<MapPointItem, const MapPointItem&> m_arrPolygon;
  int m_nSelectMode = -1;

 protected:
  void SelectAt(int px, int py);
  void DeselectAt(int px, int py);
  // The first candidate shown in the client area within 8 x f pixels of
  // the tap; -1 for none.
  int CandidateAt(int px, int py);
  void UpdateClientPosition(MapPointItem& item);
  CPointMapLayer* PointLayer();
  DECLARE_MESSAGE_MAP()
};
