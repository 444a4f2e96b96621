// The preview of a computed road (dialog 30205).
#pragma once

#include "design/DesignMapDlg.h"
#include "design/RoadMap.h"

// Implements the base dialog's map hooks on m_RoadMap. Fitting zooms to the whole road, and
// panning restores the map's default mouse listener.
class CInputRoadMapDlg : public CDesignMapDlg {
 public:
  explicit CInputRoadMapDlg(CWnd* parent = nullptr);

  // Returns whatever CRoadMap::Load reports for the path.
  int LoadRoad(CString path) { return m_RoadMap.Load(path); }

  CRoadMap m_RoadMap;

 protected:
  CWnd* MapWindow() override { return &m_RoadMap; }
  void FitMap() override { m_RoadMap.ZoomToRoad(); }
  void ZoomInMap() override;
  void ZoomOutMap() override;
  void PanMap() override { m_RoadMap.SetDefaultMouseListener(); }
};
