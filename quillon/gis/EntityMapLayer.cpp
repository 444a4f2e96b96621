/*
 * Builds the layer's drawing objects from a feature data file and keeps them matched to later
 * edits. LoadData makes one CEntityMapGroup per dictionary feature type. It then turns each
 * EntityIndex row into a point symbol, polyline or polygon through AddFeatureObject, after reading
 * all vertices once and grouping them by EntityID. AddEntity and UpdateEntity find the group by
 * type name, RemoveEntity asks each group in turn, and each of these takes the drawing lock.
 * Selection and coordinate catching run each group's screen-rectangle selection and read the
 * chosen EntityIDs back; the catch also reloads each candidate feature from the file.
 */
#include "gis/EntityMapLayer.h"

#include <unordered_map>
#include <vector>

#include "cartwell/MapManage.h"
#include "gis/Entity.h"
#include "gis/EntityDictionary.h"
#include "gis/LayerFile.h"
#include "gis/MapRange.h"
#include "project/PointManage.h"

namespace {

// The drawing object of one feature from its vertices (null ones skipped):
// a point takes the first. 1 when added, 0 when it could not be, -1 for a
// kind the layer does not show.
template <class VertexAt>
int AddFeatureObject(CEntityMapGroup& group, int kind, long id, INT_PTR count, VertexAt vertexAt) {
  // Point kind: the symbol is added even when every vertex is null, and then it has no point set.
  if (kind == 0) {
    auto* symbol = new CMapPointSymbol;
    symbol->EntityID = id;
    for (INT_PTR i = 0; i < count; ++i) {
      const PointData* v = vertexAt(i);
      if (!v) continue;
      symbol->SetPoint(v->North, v->East, v->Height);
      break;
    }
    return group.AddPointSymbol(symbol) ? 1 : 0;
  }
  if (kind != 1 && kind != 2) return -1;
  // Both shapes are filled through the CMapPolyline base so that one loop serves them; the cast
  // back on the polygon path relies on kind 2 having built a CMapPolygon.
  CMapPolyline* shape = kind == 1 ? new CMapPolyline : new CMapPolygon;
  shape->EntityID = id;
  for (INT_PTR i = 0; i < count; ++i)
    if (const PointData* v = vertexAt(i)) shape->AddPoint(v->North, v->East, v->Height);
  if (kind == 1) return group.AddPolyline(shape) ? 1 : 0;
  return group.AddPolygon(static_cast<CMapPolygon*>(shape)) ? 1 : 0;
}

}  // namespace

// The 9 here is the same value GetType returns.
CEntityMapLayer::CEntityMapLayer() { ResetItem(9, 1); }

CEntityMapLayer::~CEntityMapLayer() { Close(); }

// Each group owns its drawing objects, so deleting a group frees them too; both callers hold the
// drawing lock.
void CEntityMapLayer::DeleteGroups() {
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i) delete m_arGroup[i];
  m_arGroup.RemoveAll();
}

void CEntityMapLayer::Clear() {
  auto guard = CMapManage::LockDrawing();
  DeleteGroups();
}

// An owned manager is closed and its pointer dropped; a manager the caller lent stays open, and
// m_pPointManage keeps pointing at it.
void CEntityMapLayer::Close() {
  auto guard = CMapManage::LockDrawing();
  m_bLoad = 0;
  if (m_pOwnedManage) {
    gis::CloseOwnedFile(m_pOwnedManage);
    m_pPointManage = nullptr;
  }
  DeleteGroups();
}

CEntityMapGroup* CEntityMapLayer::FindGroup(const CString& name) const {
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i)
    if (m_arGroup[i]->m_strEntityName == name) return m_arGroup[i];
  return nullptr;
}

// Steps in order: check the path, drop the previous load, open the file and its EntityIndex, build
// the groups from the dictionary, then build the drawing objects. m_bLoad becomes 1 only at the
// end, so any early FALSE leaves the layer unloaded.
BOOL CEntityMapLayer::LoadData(CPointManage* manage) {
  CString path = m_MapItem.FullPathName;
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  auto guard = CMapManage::LockDrawing();
  m_bLoad = 0;
  Close();
  m_pPointManage = gis::UseLayerFile(manage, m_pOwnedManage);
  CMapProgress progress(m_hProgressWnd, path);
  if (!gis::OpenLayerFile(*m_pPointManage, path) || !m_pPointManage->LoadEntityIndex()) return FALSE;
  CEntityDictionary* dictionary = m_pPointManage->GetDictionary();
  if (!dictionary) {
    // The caller's manager stays open: the frame goes on storing into it.
    if (m_pOwnedManage) m_pOwnedManage->Close();
    return FALSE;
  }
  m_MapItem.LayerName = gis::LayerFileName(m_pPointManage->GetFilePath());
  // One group is made per non-null dictionary entry; a repeated type name makes a second group
  // that FindGroup never returns.
  for (INT_PTR i = 0; i < dictionary->m_Entities.GetSize(); ++i) {
    const CEntity* type = dictionary->m_Entities[i];
    if (!type) continue;
    auto* group = new CEntityMapGroup(type->m_Head.Type);
    group->m_strEntityName = type->m_Head.EntityName;
    group->m_strFontName = type->StylePoint.strFontName;
    group->m_nSymbolIndex = type->StylePoint.nIndex;
    group->m_clrSymbol = type->StylePoint.clrPoint;
    group->m_nSymbolSize = type->StylePoint.nSize;
    group->m_nLineStyle = type->StyleLine.nStyle;
    group->m_clrLine = type->StyleLine.clrLine;
    group->m_nLineWidth = type->StyleLine.nWidth;
    group->m_nOutlineStyle = type->StylePlane.nOutlineStyle;
    group->m_clrOutline = type->StylePlane.clrOutline;
    group->m_nOutlineWidth = type->StylePlane.nOutlineWidth;
    group->m_nFillStyle = type->StylePlane.nFillStyle;
    group->m_clrFill = type->StylePlane.clrFill;
    // Areas first, so that lines and points are drawn over them.
    if (group->m_nGeometryType == 2)
      m_arGroup.InsertAt(0, group);
    else
      m_arGroup.Add(group);
  }
  // Every feature's vertices in one read, by identifier: a query per
  // feature scans the whole Point table each time.
  const BOOL vertexRead = m_pPointManage->LoadEntityPoints(0);
  const auto& allVertices = m_pPointManage->m_EntityPointList;
  // Maps each EntityID to the positions of its vertices in allVertices, in the order read, so each
  // shape keeps the file's vertex order.
  std::unordered_map<long, std::vector<INT_PTR>> byFeature;
  if (vertexRead)
    for (INT_PTR v = 0; v < allVertices.GetSize(); ++v) byFeature[allVertices[v].EntityID].push_back(v);
  // A feature with no vertex rows gets this empty list: a point then adds a symbol with no
  // position, and a line or area adds an empty shape.
  const std::vector<INT_PTR> none;
  const INT_PTR rows = m_pPointManage->m_EntityIndexList.GetSize();
  long long counter = 0;
  for (INT_PTR r = 0; r < rows; ++r) {
    const EntityIndexData row = m_pPointManage->m_EntityIndexList[r];
    CString name = row.EntityName;
    name.Trim();
    // Rows with a blank type name or a negative EntityID are skipped, as are rows whose type has
    // no group; when the vertex read failed, no object is built, yet the load still returns TRUE.
    if (name.IsEmpty() || row.EntityID < 0) continue;
    CEntityMapGroup* group = FindGroup(name);
    if (!group || !vertexRead) continue;
    const auto found = byFeature.find(row.EntityID);
    const std::vector<INT_PTR>& vertices = found == byFeature.end() ? none : found->second;
    const int added = AddFeatureObject(*group, row.Type, row.EntityID, static_cast<INT_PTR>(vertices.size()),
                                       [&](INT_PTR v) -> const PointData* { return &allVertices[vertices[v]]; });
    if (added != 1) continue;
    // Progress counts only the objects added: with 200 rows and 50 added it reaches 5000 / 200 =
    // 25, so skipped rows keep the bar below 100.
    counter += 100;
    progress.Report(static_cast<int>(counter / rows));
  }
  m_bLoad = 1;
  return TRUE;
}

BOOL CEntityMapLayer::AddEntity(CEntity* feature) {
  auto guard = CMapManage::LockDrawing();
  // With no groups the layer is not loaded, so nothing can take the feature.
  if (!feature || m_arGroup.GetSize() == 0) return FALSE;
  CEntityMapGroup* group = FindGroup(feature->m_Head.EntityName);
  if (!group) return FALSE;
  const CArray<PointGPSData*, PointGPSData*>& vertices = feature->m_Vertices;
  // Returns TRUE when an object was added or when the kind is not shown (-1), and FALSE only when
  // the group refused it.
  const int added = AddFeatureObject(*group, feature->m_Head.Type, feature->m_Head.EntityID, vertices.GetSize(),
                                     [&](INT_PTR v) -> const PointData* { return vertices[v]; });
  // A feature of another kind has nothing to show: not a failure.
  return added != 0;
}

BOOL CEntityMapLayer::UpdateEntity(CEntity* feature) {
  auto guard = CMapManage::LockDrawing();
  if (!feature || m_arGroup.GetSize() == 0) return FALSE;
  CEntityMapGroup* group = FindGroup(feature->m_Head.EntityName);
  if (!group) return FALSE;
  return group->UpdateEntity(feature);
}

// The first group that holds the identifier handles it; later groups are not asked.
BOOL CEntityMapLayer::RemoveEntity(long entityID) {
  auto guard = CMapManage::LockDrawing();
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i)
    if (m_arGroup[i]->RemoveEntity(entityID)) return TRUE;
  return FALSE;
}

// any also serves as the merge flag: the first group with an extent writes x0..y1 and later groups
// widen it. Groups are asked without recompute, so their stored ranges are used. The total then
// goes through gis::PutRange with the caller's merge.
int CEntityMapLayer::GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) {
  if (!m_MapItem.Visible || m_arGroup.GetSize() == 0) return FALSE;
  BOOL any = FALSE;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i) {
    if (!m_arGroup[i]->GetRange(x0, x1, y0, y1, any, FALSE)) continue;
    any = TRUE;
  }
  if (!any) return FALSE;
  gis::PutRange(x0, x1, y0, y1, minX, maxX, minY, maxY, merge);
  return TRUE;
}

// Group order is drawing order, so the area groups, inserted at the front on load, are drawn first
// and lie under the rest; labels are off (-1).
void CEntityMapLayer::DrawAll(CDC* dc, int) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  // Areas are tinted, not painted over: the map under them stays readable.
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i) m_arGroup[i]->DrawAll(dc, m_pMapConvert, TRUE, -1);
}

// The previous selection is dropped first, even when the layer cannot select. Returns TRUE
// whenever selection ran, with or without hits; IsSelected reports the hits.
int CEntityMapLayer::SelectEntity(CPoint first, CPoint second) {
  m_arSelectFID.RemoveAll();
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert) return FALSE;
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i) {
    CEntityMapGroup* group = m_arGroup[i];
    group->SelectEntity(first.x, first.y, second.x, second.y, m_pMapConvert);
    for (INT_PTR k = 0; k < group->m_arSelect.GetSize(); ++k) m_arSelectFID.Add(group->EntityIdAt(group->m_arSelect[k]));
  }
  return TRUE;
}

void CEntityMapLayer::DrawSelectEntity(CDC* dc) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  // One 2-pixel red pen and one brush serve every group's highlight; both are restored afterwards
  // so the caller's DC is left as it was.
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CBrush brush(static_cast<COLORREF>(12750538));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i) m_arGroup[i]->DrawSelectEntity(dc, m_pMapConvert);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

int CEntityMapLayer::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert || !m_pPointManage) return FALSE;
  // A 10 by 10 pixel box centred on the tap.
  const int x1 = point.x - 5, y1 = point.y - 5, x2 = point.x + 5, y2 = point.y + 5;
  double maxX = 0, minY = 0, minX = 0, maxY = 0;
  // The top-left corner yields the largest X and smallest Y, and the bottom-right the reverse,
  // because the box test below compares North with X and East with Y.
  m_pMapConvert->ClientToWorld(x1, y1, maxX, minY);
  m_pMapConvert->ClientToWorld(x2, y2, minX, maxY);
  CArray<long, long> candidates;
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i) {
    CEntityMapGroup* group = m_arGroup[i];
    group->SelectEntity(x1, y1, x2, y2, m_pMapConvert);
    for (INT_PTR k = 0; k < group->m_arSelect.GetSize(); ++k) candidates.Add(group->EntityIdAt(group->m_arSelect[k]));
  }
  BOOL found = FALSE;
  for (INT_PTR c = 0; c < candidates.GetSize(); ++c) {
    // Each candidate is reloaded from the file for its stored vertices and freed after its pass; a
    // feature the file no longer returns is skipped.
    std::unique_ptr<CEntity> feature(m_pPointManage->LoadEntity(candidates[c]));
    if (!feature) continue;
    for (INT_PTR v = 0; v < feature->m_Vertices.GetSize(); ++v) {
      const PointGPSData* p = feature->m_Vertices[v];
      // Each feature contributes its first vertex inside the box; a later candidate overwrites the
      // result, so the last one found wins.
      if (!p || p->North < minX || p->North > maxX || p->East < minY || p->East > maxY) continue;
      result.Name = p->NAME;
      result.Code = p->CODE;
      result.Coord = xyhCoord{p->North, p->East, p->Height};
      found = TRUE;
      break;
    }
  }
  // Catching reuses the groups' selection lists, so they are emptied here; this also clears any
  // earlier SelectEntity highlight in the groups, while m_arSelectFID is left as it was.
  for (INT_PTR i = 0; i < m_arGroup.GetSize(); ++i) m_arGroup[i]->ClearSelectEntity();
  return found;
}
