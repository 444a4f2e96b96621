// The map's pen listener: rubber-band rectangles for zoom and selection, the
// panned preview, the zoom/pan/select calls on the map manager, and the
// interactive distance and area measurement.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/MouseEvent.h"
#include "platform/Collections.h"
#include "platform/Geometry.h"

class CDC;

class CMouseListenerView {
 public:
  CMouseListenerView();

  void OnLButtonDown(CMouseEvent* event);
  void OnMouseMove(CMouseEvent* event, CDC* dc);
  void OnLButtonUp(CMouseEvent* event);
  void OnLButtonDBLClick(CMouseEvent*) {}
  void OnRButtonDown(CMouseEvent*) {}
  void OnRButtonUp(CMouseEvent*) {}
  void OnMouseDrag(CMouseEvent*) {}
  void OnCancel();

  CPoint m_ptDown;
  CArray<CPoint, CPoint> m_arRubberPoint;
  CArray<xyhCoord, xyhCoord> m_arMeasurePoint;

 private:
  void MeasureStep(void* source, CPoint p);
  void DrawRubberOutline(CDC* dc, CPoint corner);
};
