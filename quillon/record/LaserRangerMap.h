// The small map window of range finder shots around a station: a map
// manager of its own over a survey-point layer, the shots joined in order
// and numbered, and dashed rays from the station labelled with each shot's
// horizontal distance.
#pragma once

#include "cartwell/MapManage.h"
#include "cartwell/SurveyCoord.h"
#include "gis/MultiZenithShot.h"
#include "platform/ui.h"

class CPointMapLayer;

class CLaserRangerMap : public CWnd {
 public:
  CLaserRangerMap();
  ~CLaserRangerMap() override;

  BOOL Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, void* context = nullptr) override;
  // Fits the view to the station and the shots; only centres it when they
  // all lie on one spot; nothing without shots.
  void ZoomToMeasurements();
  // The pan tool.
  void SetDefaultMouseListener();

  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

  CMapManage m_MapManage;
  SurveyCoord m_Station;
  CArray<MultiZenithShot, const MultiZenithShot&> m_arrShot;

 protected:
  // The listener of the current tool, with the event it takes.
  class CMouseListenerView* Listener();
  void DrawShots(CDC& dc, int f);
  void DrawStation(CDC& dc, int f);
  CPoint ToClient(double x, double y) const;
  DECLARE_MESSAGE_MAP()
};
