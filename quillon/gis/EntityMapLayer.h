// The stored GIS features of the open feature data file on the map: one
// styled group per feature type, areas under lines under points. Loaded
// once from the file, then kept in step as features are stored, changed
// and deleted; attributes are reloaded from the file when needed.
//
// Threading: DrawAll runs on the map manager's drawing thread under
// g_csMapDraw. LoadData, AddEntity, UpdateEntity, RemoveEntity, Clear and
// Close take the same lock, so they may be called while the thread draws.
#pragma once

#include <memory>

#include "cartwell/MapLayer.h"
#include "gis/EntityMapGroup.h"

class CEntity;
class CPointManage;

class CEntityMapLayer : public CMapLayer {
 public:
  CEntityMapLayer();
  ~CEntityMapLayer() override;

  // The features of the file named by FullPathName, through the given
  // manager (left open whatever happens) or one the layer opens itself.
  BOOL LoadData(CPointManage* manage);
  // A newly stored feature into the first group of its type name.
  BOOL AddEntity(CEntity* feature);
  BOOL UpdateEntity(CEntity* feature);
  BOOL RemoveEntity(long entityID);
  CPointManage* GetPointManage() { return m_pPointManage; }

  void Clear() override;
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) override;
  void DrawAll(CDC* dc, int overlay) override;
  int GetType() override { return 9; }
  void Close() override;
  int SelectEntity(CPoint first, CPoint second) override;
  void DrawSelectEntity(CDC* dc) override;
  int IsSelected() override { return m_arSelectFID.GetSize() > 0; }
  // EntityIDs.
  CArray<long, long>* GetSelectFIDArray() override { return &m_arSelectFID; }
  // The last feature with a stored vertex within 5 pixels wins.
  int GetCatchCoordinate(CPoint point, SurveyCoord& result) override;

  CPointManage* m_pPointManage = nullptr;  // not owned unless m_pOwnedManage holds it
  // Owned, in drawing order.
  CArray<CEntityMapGroup*, CEntityMapGroup*> m_arGroup;
  std::unique_ptr<CPointManage> m_pOwnedManage;

 private:
  void DeleteGroups();
  // The first group of that type name, or null.
  CEntityMapGroup* FindGroup(const CString& name) const;
};
