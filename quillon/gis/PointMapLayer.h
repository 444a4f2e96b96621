// The survey-point overlay of the main program: small squares with the name
// or code beside them, at most one point per 8 x 8 pixel cell. The main view
// loads it from the open point data file and adds each newly stored point;
// the preview and tool maps fill their own instances with AddPoint only.
//
// Threading: DrawAll runs on the map manager's drawing thread under
// g_csMapDraw and writes the client positions back into the list. Every
// operation here that changes the list takes the same lock itself.
#pragma once

#include <memory>

#include "cartwell/MapLayer.h"
#include "common/MapPointItem.h"
#include "common/ViewSettingParameter.h"

class CPointManage;

class CPointMapLayer : public CMapLayer {
 public:
  CPointMapLayer();
  ~CPointMapLayer() override;

  // The survey points (type 1) of the file named by FullPathName, through
  // the given manager or one the layer opens itself. FALSE for an empty
  // path, a file that cannot be read, or one without survey points.
  BOOL LoadData(CPointManage* manage);
  // Appends a point (its client position computed) and, given a DC, draws
  // it at once with its name whatever the display option says.
  void AddPoint(MapPointItem item, CDC* dc);
  // One square and its label at the point's stored client position.
  void DrawPoint(MapPointItem item, CDC* dc, BOOL ownPens, BOOL labelIsCode);
  // Takes effect at the next drawing pass.
  void SetDisplayOption(ViewSettingParameter option);
  CPointManage* GetPointManage() { return m_pPointManage; }

  void Clear() override;
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) override;
  void DrawAll(CDC* dc, int recompute) override;
  int GetType() override { return 8; }
  void Close() override;
  int SelectEntity(CPoint first, CPoint second) override;
  void DrawSelectEntity(CDC* dc) override;
  int IsSelected() override { return m_arSelectFID.GetSize() > 0; }
  // Point identifiers.
  CArray<long, long>* GetSelectFIDArray() override { return &m_arSelectFID; }
  int GetCatchCoordinate(CPoint point, SurveyCoord& result) override;

  // Selection stops once it holds more than this many identifiers.
  static constexpr int kSelectLimit = 200;

  CPointManage* m_pPointManage = nullptr;  // not owned unless m_pOwnedManage holds it
  CArray<MapPointItem, const MapPointItem&> m_arrPoint;
  std::unique_ptr<CPointManage> m_pOwnedManage;
  ViewSettingParameter m_DisplayOption;

 private:
  void UpdateClientPosition(MapPointItem& item) const;
  // The world rectangle of a client rectangle, corners in any order.
  void ClientRectToWorld(CRect r, double& minX, double& maxX, double& minY, double& maxY) const;
};
