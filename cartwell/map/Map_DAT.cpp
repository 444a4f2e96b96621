/*
 * Loads survey points from a text file with one point per line, given as up to five
 * comma-separated fields: name, x, y, height and mark. It keeps the points' bounding box and, once
 * the file is read, decides from that box whether the values are plane coordinates or degrees. In
 * degree mode, m_CoordConvert projects them from the WGS84 ellipsoid set in the constructor; the
 * destination ellipsoid and projection come through the two setters. The points are drawn,
 * selected by a screen rectangle, searched by text and caught near the cursor, and each of these
 * needs m_pMapConvert to be set. Point storage comes from NewPoint blocks or from AddPoint, and
 * Release discards both.
 */
#include "cartwell/Map_DAT.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "cartwell/MapConvert.h"
#include "cartwell/MapLayer.h"
#include "map/MapText.h"
#include "platform/CodePage.h"
#include "platform/Gdi.h"
#include "platform/Numbers.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
// The limit is checked after each add, so a selection can end up holding up to 21 indices.
constexpr int kSelectLimit = 20;  // the selection stops once it holds more

// Comma-separated fields of the raw line, not trimmed; missing ones are
// empty. A CP936 trail byte is never a comma, so splitting the bytes splits
// the converted text at the same places.
struct LineFields {
  std::string_view field[5];
};

// Reads at most five fields, and anything after a fifth comma is dropped. With no comma, field 0
// is the whole line and the other views keep a null data pointer, which FieldNumber reads as 0.
LineFields SplitFields(const char* line) {
  LineFields f;
  const char* start = line;
  for (int i = 0; i < 5; ++i) {
    const char* end = std::strchr(start, ',');
    if (!end) {
      f.field[i] = std::string_view(start);
      break;
    }
    f.field[i] = std::string_view(start, static_cast<size_t>(end - start));
    start = end + 1;
  }
  return f;
}

// Most fields are plain ASCII: they need no trip through the code-page
// converter.
CString FieldText(std::string_view bytes) {
  // Pure ASCII bytes are widened one to one (for example "P12" becomes u"P12"); any byte at 0x80
  // or above sends the whole field through the ANSI code page.
  bool ascii = true;
  for (size_t i = 0; i < bytes.size() && ascii; ++i) ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
  if (!ascii) return CString(platform::FromMultiByte(bytes, CP_ACP));
  std::u16string wide(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  return CString(std::move(wide));
}

// A number field read where it stands: the comma after it stops the
// conversion as the field's end would.
double FieldNumber(std::string_view bytes) { return bytes.data() ? cartwell::ReadDecimal(bytes.data()) : 0.0; }

}  // namespace

// The display defaults are set here, and the source ellipsoid is set to WGS84 so that degree input
// is read as WGS84 latitude and longitude.
CMap_DAT::CMap_DAT() {
  m_MapItem.Format = 5;
  m_MapItem.Style = 1;
  m_MapItem.Size = 2;
  m_MapItem.clrOutLine = 0;
  m_MapItem.clrFill = 0;
  m_MapItem.clrText = 0;
  m_MapItem.DisplayField = -1;
  m_MapItem.Visible = 1;
  m_MapItem.Search = 0;
  m_MapItem.Select = 1;
  m_MapItem.SemiTransparence = 0;
  m_MapItem.Reload = 0;
  CoordinateSystem_EllipsoidParameter wgs84;
  wgs84.Name = u"WGS84";
  wgs84.Axis = 6378137.0;
  wgs84.ReciprocalofFlatRate = 298.257223563;
  m_CoordConvert.SetSouceEllipsoid(wgs84);
}

CMap_DAT::~CMap_DAT() { Release(); }

// Clearing the flag back to plane means an emptied layer is never projected. The bounds keep their
// old values, but GetRange checks for emptiness before it reads them.
void CMap_DAT::Release() {
  m_arSelectFID.RemoveAll();
  m_PointArray.RemoveAll();
  m_AddedPoints.clear();
  m_PointBlocks.clear();
  m_nBlockUsed = m_nBlockSize = 0;
  m_bPlaneCoordinates = 1;
}

// A null pointer is ignored. Otherwise the point is handed to m_AddedPoints, which Release clears,
// and the bounds grow. The plane/degree flag is not recomputed here.
void CMap_DAT::AddPoint(CMap_DATPoint* point) {
  if (!point) return;
  m_AddedPoints.emplace_back(point);
  AppendPoint(point);
}

CMap_DATPoint* CMap_DAT::NewPoint() {
  // Blocks are never reallocated, so pointers handed out earlier stay valid until Release. Block
  // sizes run 64, 128 and so on up to 4096, so the first seven blocks hold 8128 points and every
  // later block holds 4096.
  if (m_nBlockUsed == m_nBlockSize) {
    // Small lists stay small; long ones get a few large blocks.
    m_nBlockSize = m_PointBlocks.empty() ? 64 : std::min<size_t>(m_nBlockSize * 2, 4096);
    m_PointBlocks.emplace_back(new CMap_DATPoint[m_nBlockSize]);
    m_nBlockUsed = 0;
  }
  return &m_PointBlocks.back()[m_nBlockUsed++];
}

void CMap_DAT::AppendPoint(CMap_DATPoint* point) {
  const double x = point->m_Point.x, y = point->m_Point.y;
  // The first point seeds all four bounds, so the box never starts from stale values.
  if (m_PointArray.IsEmpty()) {
    m_MinX = m_MaxX = x;
    m_MinY = m_MaxY = y;
  } else {
    if (x < m_MinX) m_MinX = x;
    if (x > m_MaxX) m_MaxX = x;
    if (y < m_MinY) m_MinY = y;
    if (y > m_MaxY) m_MaxY = y;
  }
  m_PointArray.Add(point);
}

int CMap_DAT::ImportData(HWND progressWnd) {
  if (m_Reader.IsOpen()) m_Reader.Close();
  // If the file cannot be opened, the method returns 0 and the points already loaded are kept;
  // Release runs only after a successful open.
  if (!m_Reader.Open(m_MapItem.FullPathName)) return 0;
  Release();
  CMapProgress progress(progressWnd, m_MapItem.FullPathName);
  char line[CTextFileReader::kLineLimit + 1];
  while (m_Reader.ReadLine(line, CTextFileReader::kLineLimit)) {
    if (!*line) continue;
    const LineFields f = SplitFields(line);
    const double x = FieldNumber(f.field[1]), y = FieldNumber(f.field[2]);
    // A point with x or y within 0.0001 of zero is dropped, and this also covers a line whose
    // coordinate field is missing or empty.
    if (std::fabs(x) < 0.0001 || std::fabs(y) < 0.0001) continue;
    CMap_DATPoint* point = NewPoint();
    point->m_Name = FieldText(f.field[0]);
    point->m_Point.x = x;
    point->m_Point.y = y;
    point->m_Point.h = FieldNumber(f.field[3]);
    point->m_Mark = FieldText(f.field[4]);
    AppendPoint(point);
    // Progress is reported only after each kept point, not after each line read.
    if (progressWnd) progress.Report(m_Reader.GetProgress());
  }
  // Degree mode needs every x strictly between -90 and 90 and every y strictly between -180 and
  // 180. For example, x 31.2 with y 121.5 counts as degrees, while x 3456789 makes the layer
  // plane.
  if (m_PointArray.IsEmpty())
    m_bPlaneCoordinates = 1;
  else
    m_bPlaneCoordinates = (m_MaxX < 90 && m_MinX > -90 && m_MaxY < 180 && m_MinY > -180) ? 0 : 1;
  if (m_Reader.IsOpen()) m_Reader.Close();
  return 1;
}

int CMap_DAT::GetRange(double& minX, double& maxX, double& minY, double& maxY) {
  if (m_PointArray.IsEmpty()) return 0;
  if (m_bPlaneCoordinates) {
    minX = m_MinX;
    maxX = m_MaxX;
    minY = m_MinY;
    maxY = m_MaxY;
    return 1;
  }
  double h = 0.0;
  // The corner with the largest x and least y gives maxX and minY, and the opposite corner gives
  // minX and maxY, both projected at height 0. Only the two box corners are projected, not each
  // point.
  m_CoordConvert.BLHToxyh(m_MaxX * kDegToRad, m_MinY * kDegToRad, 0.0, maxX, minY, h);
  m_CoordConvert.BLHToxyh(m_MinX * kDegToRad, m_MaxY * kDegToRad, 0.0, minX, maxY, h);
  return 1;
}

xyhCoord CMap_DAT::PlaneOf(const CMap_DATPoint& point) {
  if (m_bPlaneCoordinates) return point.m_Point;
  xyhCoord plane;
  m_CoordConvert.BLHToxyh(point.m_Point.x * kDegToRad, point.m_Point.y * kDegToRad, point.m_Point.h, plane.x,
                          plane.y, plane.h);
  return plane;
}

int CMap_DAT::GetRangeByID(int index, double& minX, double& maxX, double& minY, double& maxY) {
  if (index < 0 || index >= m_PointArray.GetSize()) return 0;
  // A copy with height 0 is projected, so the point itself is never changed, and its range is a
  // single point.
  CMap_DATPoint flat = *m_PointArray[index];
  flat.m_Point.h = 0.0;
  const xyhCoord p = PlaneOf(flat);
  minX = maxX = p.x;
  minY = maxY = p.y;
  return 1;
}

RangeData CMap_DAT::ScreenRange(CPoint a, CPoint b) {
  xyhCoord topLeft, bottomRight;
  // The two client points may come in any order; the min and max put them into top-left and
  // bottom-right order first.
  m_pMapConvert->ClientToWorld(CPoint(std::min(a.x, b.x), std::min(a.y, b.y)), topLeft);
  m_pMapConvert->ClientToWorld(CPoint(std::max(a.x, b.x), std::max(a.y, b.y)), bottomRight);
  RangeData r{bottomRight.x, topLeft.x, topLeft.y, bottomRight.y};
  // In degree mode the world corners are turned back into latitude and longitude in degrees, so
  // the range can be compared directly with the points' stored degree values.
  if (!m_bPlaneCoordinates) {
    double b1 = 0, l1 = 0, b2 = 0, l2 = 0, h = 0;
    m_CoordConvert.xyhToBLH(topLeft.x, topLeft.y, 0.0, b1, l1, h);
    m_CoordConvert.xyhToBLH(bottomRight.x, bottomRight.y, 0.0, b2, l2, h);
    r = RangeData{b2 * kRadToDeg, b1 * kRadToDeg, l1 * kRadToDeg, l2 * kRadToDeg};
  }
  return r;
}

void CMap_DAT::OnDraw(CDC* dc) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  const CRect client = m_pMapConvert->GetClientRect();
  const RangeData view = ScreenRange(CPoint(client.left, client.top), CPoint(client.right, client.bottom));
  // The null pen leaves the squares without an outline, so they show only as a fill in the
  // clrOutLine colour. The labels are drawn with a transparent background.
  CPen pen(PS_NULL, 0, 0);
  CBrush brush(static_cast<COLORREF>(m_MapItem.clrOutLine));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(static_cast<COLORREF>(m_MapItem.clrText));
  // The converter is passed only in degree mode, which tells each point to project itself before
  // drawing.
  CCoordinateConvert* geodetic = m_bPlaneCoordinates ? nullptr : &m_CoordConvert;
  for (INT_PTR i = 0; i < m_PointArray.GetSize(); ++i) {
    const CMap_DATPoint* p = m_PointArray[i];
    if (p->IsPointInRange(view)) p->OnDraw(dc, m_pMapConvert, geodetic, m_MapItem.Size, m_MapItem.DisplayField);
  }
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

int CMap_DAT::SelectEntity(CPoint a, CPoint b) {
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert) return 0;
  m_arSelectFID.RemoveAll();
  // A click with no width or height is widened by one pixel, so a bare click still covers a range.
  if (a.x == b.x) b.x = a.x + 1;
  if (a.y == b.y) b.y = a.y + 1;
  const RangeData range = ScreenRange(a, b);
  for (INT_PTR i = 0; i < m_PointArray.GetSize(); ++i) {
    if (m_PointArray[i]->IsPointInRange(range)) m_arSelectFID.Add(static_cast<long>(i));
    if (m_arSelectFID.GetSize() > kSelectLimit) break;
  }
  return m_arSelectFID.IsEmpty() ? 0 : 1;
}

void CMap_DAT::DrawSelectEntity(CDC* dc) {
  if (m_arSelectFID.IsEmpty() || !m_MapItem.Visible || !dc) return;
  // Selected points are drawn one pixel larger, with a red two-pixel pen, a tinted fill and no
  // label.
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CBrush brush(RGB(202, 142, 194));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CCoordinateConvert* geodetic = m_bPlaneCoordinates ? nullptr : &m_CoordConvert;
  for (INT_PTR i = 0; i < m_arSelectFID.GetSize(); ++i) {
    const long index = m_arSelectFID[i];
    if (index < 0 || index >= m_PointArray.GetSize()) continue;  // a stale index after a re-import
    m_PointArray[index]->OnDraw(dc, m_pMapConvert, geodetic, m_MapItem.Size + 1, -1);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

void CMap_DAT::SetMapItem(MapConfigItem item) {
  // Changing the Select flag throws away the current selection.
  if (item.Select != m_MapItem.Select) m_arSelectFID.RemoveAll();
  m_MapItem = item;
}

void CMap_DAT::SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  m_CoordConvert.SetDestinationEllipsoid(ellipsoid);
}

void CMap_DAT::SetProjection(CoordinateSystem_ProjectParameter projection) { m_CoordConvert.SetProjection(projection); }

// The search starts at index, which is inclusive, and a negative index starts it at 0. A type of 1
// searches only the name, 2 only the mark, and any other value both. An empty text matches the
// first point reached. On a hit, index becomes the point's position, so the caller passes index +
// 1 to continue; with no hit it becomes -1.
CMap_DATPoint* CMap_DAT::FindData(CString text, int& index, int type) {
  if (index < 0) index = 0;
  for (INT_PTR i = index; i < m_PointArray.GetSize(); ++i) {
    CMap_DATPoint* p = m_PointArray[i];
    const bool match = text.IsEmpty() || (type != 2 && p->m_Name.Find(text) >= 0) ||
                       (type != 1 && p->m_Mark.Find(text) >= 0);
    if (match) {
      index = static_cast<int>(i);
      return p;
    }
  }
  index = -1;
  return nullptr;
}

CMap_DATPoint* CMap_DAT::GetPointData(int index) {
  if (index < 0 || index >= m_PointArray.GetSize()) return nullptr;
  return m_PointArray[index];
}

int CMap_DAT::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert) return 0;
  // The box spans 5 pixels on each side of the cursor. The first point in file order inside it
  // wins, not the nearest one, and its coordinates come back projected when the layer is in degree
  // mode.
  const RangeData box = ScreenRange(CPoint(point.x - 5, point.y - 5), CPoint(point.x + 5, point.y + 5));
  for (INT_PTR i = 0; i < m_PointArray.GetSize(); ++i) {
    const CMap_DATPoint* p = m_PointArray[i];
    if (!p->IsPointInRange(box)) continue;
    result.Name = p->m_Name;
    result.Code = p->m_Mark;
    result.Coord = PlaneOf(*p);
    return 1;
  }
  return 0;
}
