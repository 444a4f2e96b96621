/*
 * Shows a point file as a map layer. LoadData reads the file through a CPointManage into
 * m_arrPoint, with the deleted rows left out. Each MapPointItem keeps world coordinates and a
 * cached client position, which UpdateClientPosition refreshes through m_pMapConvert. DrawAll
 * draws at most one point per 8-pixel cell, filtered by the display option, and then labels each
 * drawn point. Selection and catching turn a client rectangle into a world box and test each point
 * against it. The methods that change the array or the option take CMapManage::LockDrawing, since
 * a drawing pass reads them.
 */
#include "gis/PointMapLayer.h"

#include <map>

#include "cartwell/MapManage.h"
#include "gis/LayerFile.h"
#include "gis/MapRange.h"
#include "project/PointManage.h"
#include "shell/FrameServices.h"

CPointMapLayer::CPointMapLayer() {
  ResetItem(5, 1);
  m_MapItem.Style = 1;
  m_MapItem.Size = 2;
  m_MapItem.clrOutLine = 0;
  m_MapItem.clrFill = 0;
  // All three colours start at 0, and no label field is set (-1).
  m_MapItem.clrText = 0;
  m_MapItem.DisplayField = -1;
}

CPointMapLayer::~CPointMapLayer() { Clear(); }

void CPointMapLayer::Clear() {
  auto guard = CMapManage::LockDrawing();
  m_arrPoint.RemoveAll();
  // Only a manager the layer opened itself is closed. A caller's manager is just dropped with
  // m_pPointManage.
  if (m_pOwnedManage) {
    gis::CloseOwnedFile(m_pOwnedManage);
    m_pPointManage = nullptr;
  }
}

void CPointMapLayer::Close() { Clear(); }

void CPointMapLayer::SetDisplayOption(ViewSettingParameter option) {
  auto guard = CMapManage::LockDrawing();
  m_DisplayOption = option;
}

void CPointMapLayer::UpdateClientPosition(MapPointItem& item) const {
  // Without a converter, the cached client position is left as it was.
  if (!m_pMapConvert) return;
  long px = 0, py = 0;
  m_pMapConvert->WorldToClient(item.x, item.y, px, py);
  item.ClientX = static_cast<int>(px);
  item.ClientY = static_cast<int>(py);
}

BOOL CPointMapLayer::LoadData(CPointManage* manage) {
  CString path = m_MapItem.FullPathName;
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  auto guard = CMapManage::LockDrawing();
  // m_bLoad stays 0 on every failure path below and becomes 1 only once all points are in.
  m_bLoad = 0;
  Close();
  m_pPointManage = gis::UseLayerFile(manage, m_pOwnedManage);
  CMapProgress progress(m_hProgressWnd, path);
  // A file that opens but has no rows fails too. A file whose rows are all deleted still succeeds,
  // with an empty layer.
  if (!gis::OpenLayerFile(*m_pPointManage, path) || !m_pPointManage->LoadPoints(1) || m_pPointManage->m_PointList.GetSize() == 0)
    return FALSE;
  m_MapItem.LayerName = gis::LayerFileName(m_pPointManage->GetFilePath());
  m_arrPoint.RemoveAll();
  const INT_PTR rows = m_pPointManage->m_PointList.GetSize();
  for (INT_PTR i = 0; i < rows; ++i) {
    // Percentage after row i. For example, with 4 rows it reports 25, 50, 75 and 100.
    progress.Report(static_cast<int>((100 * i + 100) / rows));
    const PointData& row = m_pPointManage->m_PointList[i];
    if (row.DeleteSign != 0) continue;
    MapPointItem item;
    item.ID = row.ID;
    item.Name = row.NAME;
    item.Code = row.CODE;
    item.x = row.North;
    item.y = row.East;
    item.h = row.Height;
    UpdateClientPosition(item);
    m_arrPoint.Add(item);
  }
  m_bLoad = 1;
  return TRUE;
}

void CPointMapLayer::AddPoint(MapPointItem item, CDC* dc) {
  auto guard = CMapManage::LockDrawing();
  // The first point sets the extent outright; later points only widen it.
  if (m_arrPoint.GetSize() == 0) {
    m_MinX = m_MaxX = item.x;
    m_MinY = m_MaxY = item.y;
  } else {
    if (item.x < m_MinX) m_MinX = item.x;
    if (item.x > m_MaxX) m_MaxX = item.x;
    if (item.y < m_MinY) m_MinY = item.y;
    if (item.y > m_MaxY) m_MaxY = item.y;
  }
  UpdateClientPosition(item);
  m_arrPoint.Add(item);
  // TRUE for its own pens, because no DrawAll has selected them into dc.
  if (dc) DrawPoint(item, dc, TRUE, FALSE);
}

void CPointMapLayer::DrawPoint(MapPointItem item, CDC* dc, BOOL ownPens, BOOL labelIsCode) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  // Points outside the client area are skipped using the cached position, which must be current.
  if (!m_pMapConvert->GetClientRect().PtInRect(CPoint(item.ClientX, item.ClientY))) return;
  CPen pen;
  CBrush brush;
  CPen* oldPen = nullptr;
  CBrush* oldBrush = nullptr;
  int oldMode = 0;
  COLORREF oldText = 0;
  // With FALSE the caller must already have selected pen, brush, text colour and background mode,
  // as DrawAll does.
  if (ownPens) {
    pen.CreatePen(PS_SOLID, 1, RGB(136, 0, 0));
    brush.CreateSolidBrush(static_cast<COLORREF>(m_MapItem.clrOutLine));
    oldPen = dc->SelectObject(&pen);
    oldBrush = dc->SelectObject(&brush);
    oldMode = dc->SetBkMode(TRANSPARENT);
    oldText = dc->SetTextColor(static_cast<COLORREF>(m_MapItem.clrText));
  }
  const LONG px = item.ClientX, py = item.ClientY;
  // A 5 by 5 pixel square centred on the point.
  const POINT square[4] = {{px - 2, py - 2}, {px + 2, py - 2}, {px + 2, py + 2}, {px - 2, py + 2}};
  dc->Polygon(square, 4);
  const int s = g_ScreenMetrics[2];
  // The label box starts 8 units right of the point and is 100 units wide and 16 tall, each unit
  // scaled by s.
  CRect box(px + 8 * s, py - 8 * s, px + 108 * s, py + 8 * s);
  dc->DrawText(labelIsCode ? item.Code : item.Name, &box, DT_LEFT | DT_TOP);
  if (ownPens) {
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
  }
}

void CPointMapLayer::DrawAll(CDC* dc, int recompute) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  CPen pen(PS_SOLID, 1, RGB(136, 255, 0));
  CBrush brush(static_cast<COLORREF>(m_MapItem.clrOutLine));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(static_cast<COLORREF>(m_MapItem.clrText));
  const CRect client = m_pMapConvert->GetClientRect();
  // Walking from the end lets the earliest point of a cell win.
  std::map<long, INT_PTR> cells;
  for (INT_PTR i = m_arrPoint.GetSize() - 1; i >= 0; --i) {
    MapPointItem& p = m_arrPoint[i];
    if (recompute) UpdateClientPosition(p);
    if (!client.PtInRect(CPoint(p.ClientX, p.ClientY))) continue;
    // Key = column * 65536 + row of 8-pixel cells. For example, (20, 35) is cell (2, 4), key
    // 131076. Later writes come from lower indices, so the lowest index in a cell is kept.
    cells[static_cast<long>(p.ClientX / 8) * 65536L + p.ClientY / 8] = i;
  }
  const ViewSettingParameter& option = m_DisplayOption;
  const BOOL labelIsCode = option.Content == 1;
  int drawn = 0;
  // Cells are visited in key order, so the count limit below keeps the points of the lowest
  // columns, not the newest points.
  for (const auto& cell : cells) {
    const MapPointItem& p = m_arrPoint[cell.second];
    // Type 1 keeps only points whose code contains the option's code. An empty code keeps all
    // points.
    if (option.Type == 1 && !option.Code.IsEmpty() && p.Code.Find(option.Code) < 0) continue;
    if (option.Type == 2 && drawn >= option.LastPtCount) break;
    DrawPoint(p, dc, FALSE, labelIsCode);
    ++drawn;
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}

int CPointMapLayer::GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) {
  // An invisible or empty layer reports no extent and leaves the outputs untouched.
  if (!m_MapItem.Visible || m_arrPoint.GetSize() == 0) return FALSE;
  double x0 = m_arrPoint[0].x, x1 = x0, y0 = m_arrPoint[0].y, y1 = y0;
  for (INT_PTR i = 1; i < m_arrPoint.GetSize(); ++i) {
    const MapPointItem& p = m_arrPoint[i];
    if (p.x < x0) x0 = p.x;
    if (p.x > x1) x1 = p.x;
    if (p.y < y0) y0 = p.y;
    if (p.y > y1) y1 = p.y;
  }
  // The cached extent is rebuilt from all points, undoing any widening done by AddPoint.
  m_MinX = x0;
  m_MaxX = x1;
  m_MinY = y0;
  m_MaxY = y1;
  gis::PutRange(x0, x1, y0, y1, minX, maxX, minY, maxY, merge);
  return TRUE;
}

void CPointMapLayer::ClientRectToWorld(CRect r, double& minX, double& maxX, double& minY, double& maxY) const {
  double xa = 0, ya = 0, xb = 0, yb = 0;
  m_pMapConvert->ClientToWorld(r.left, r.top, xa, ya);
  m_pMapConvert->ClientToWorld(r.right, r.bottom, xb, yb);
  // Each axis is sorted, so the box holds however the conversion orients client y against world y.
  minX = xa < xb ? xa : xb;
  maxX = xa < xb ? xb : xa;
  minY = ya < yb ? ya : yb;
  maxY = ya < yb ? yb : ya;
}

int CPointMapLayer::SelectEntity(CPoint first, CPoint second) {
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert) return FALSE;
  m_arSelectFID.RemoveAll();
  // A click without a drag gets a one-pixel box, so it still selects.
  if (first.x == second.x) second.x = first.x + 1;
  if (first.y == second.y) second.y = first.y + 1;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  ClientRectToWorld(CRect(first.x, first.y, second.x, second.y), minX, maxX, minY, maxY);
  for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) {
    const MapPointItem& p = m_arrPoint[i];
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) continue;
    m_arSelectFID.Add(p.ID);
    // The loop stops once the count passes kSelectLimit, so at most kSelectLimit + 1 IDs are kept.
    if (m_arSelectFID.GetSize() > kSelectLimit) break;
  }
  return m_arSelectFID.GetSize() > 0;
}

void CPointMapLayer::DrawSelectEntity(CDC* dc) {
  if (m_arSelectFID.GetSize() == 0 || !m_MapItem.Visible || !dc || !m_pMapConvert) return;
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CBrush brush(static_cast<COLORREF>(12750538));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  for (INT_PTR k = 0; k < m_arSelectFID.GetSize(); ++k) {
    for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) {
      // A copy, so the client position recomputed for the current view does not change the stored
      // item.
      MapPointItem p = m_arrPoint[i];
      if (p.ID != m_arSelectFID[k]) continue;
      UpdateClientPosition(p);
      const LONG px = p.ClientX, py = p.ClientY;
      const POINT square[4] = {{px - 3, py - 3}, {px + 3, py - 3}, {px + 3, py + 3}, {px - 3, py + 3}};
      dc->Polygon(square, 4);
      break;
    }
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

int CPointMapLayer::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert) return FALSE;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  // A 10 by 10 pixel box around the tap. The first point in array order inside it wins.
  ClientRectToWorld(CRect(point.x - 5, point.y - 5, point.x + 5, point.y + 5), minX, maxX, minY, maxY);
  for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) {
    const MapPointItem& p = m_arrPoint[i];
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) continue;
    result.Name = p.Name;
    result.Code = p.Code;
    result.Coord = xyhCoord{p.x, p.y, p.h};
    return TRUE;
  }
  return FALSE;
}
