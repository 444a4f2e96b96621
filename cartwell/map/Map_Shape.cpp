#include "cartwell/Map_Shape.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "cartwell/MapDefine.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Gdi.h"
#include "platform/Numbers.h"

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
constexpr int kSelectLimit = 20;  // the selection stops once it holds more
constexpr int kLabelLimit = 50;

void RegisterDrivers() {
  static std::once_flag once;
  std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's own messages stay quiet on this thread while the object lives.
class QuietGdal {
 public:
  QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

std::filesystem::path HostPath(const CString& path) { return platform::MapDevicePath(path); }

struct FeatureDeleter {
  void operator()(OGRFeature* f) const { OGRFeature::DestroyFeature(f); }
};
using FeaturePtr = std::unique_ptr<OGRFeature, FeatureDeleter>;

int StyleOf(const OGRGeometry* g) {
  if (!g) return 1;
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPolygon:
    case wkbMultiPolygon:
      return 3;
    case wkbLineString:
    case wkbMultiLineString:
      return 2;
    default:
      return 1;
  }
}

// Field text: UTF-8 when the layer says so, else the device's code page.
CString FieldText(OGRLayer* layer, OGRFeature* f, int field) {
  const char* raw = f->GetFieldAsString(field);
  if (!raw) return CString();
  const bool utf8 = layer->TestCapability(OLCStringsAsUTF8);
  return CString(platform::FromMultiByte(raw, utf8 ? CP_UTF8 : CP_ACP));
}

}  // namespace

CMap_Shape::CMap_Shape() {
  RegisterDrivers();
  CMapDefine palette;
  m_MapItem.Format = 2;
  m_MapItem.Style = 1;
  m_MapItem.Size = 1;
  m_MapItem.clrOutLine = static_cast<int32_t>(palette.GetRandColor());
  m_MapItem.clrFill = static_cast<int32_t>(palette.GetRandColor());
  m_MapItem.clrText = static_cast<int32_t>(palette.GetRandColor());
  m_MapItem.DisplayField = -1;
  m_MapItem.Visible = 1;
  m_MapItem.Search = 1;
  m_MapItem.Select = 1;
  m_MapItem.SemiTransparence = 1;
  m_MapItem.Reload = 0;
}

CMap_Shape::~CMap_Shape() {
  Clear();
  ClearSelectEntity();
  CloseDataSource();
  delete m_pSpatialRef;
  m_pSpatialRef = nullptr;
  m_bOpen = 0;
}

void CMap_Shape::CloseDataSource() {
  if (m_pDataSource) {
    GDALClose(m_pDataSource);
    m_pDataSource = nullptr;
  }
}

void CMap_Shape::Clear() {}

int CMap_Shape::Open() {
  m_bOpen = 0;
  if (m_MapItem.FullPathName.IsEmpty()) return 0;
  CloseDataSource();
  const std::string path = HostPath(m_MapItem.FullPathName).string();
  static const char* const kDrivers[] = {"ESRI Shapefile", "MapInfo File", nullptr};
  {
    QuietGdal quiet;
    m_pDataSource = static_cast<GDALDataset*>(
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, kDrivers, nullptr, nullptr));
  }
  if (!m_pDataSource) {
    m_ShapeConfigFillColor.LoadShapeConfig(CString(), nullptr, nullptr);
    return 0;
  }
  ReadPROJParameter();
  OGRLayer* layer = m_pDataSource->GetLayerCount() > 0 ? m_pDataSource->GetLayer(0) : nullptr;
  if (!layer) {
    CloseDataSource();
    return 0;
  }
  QuietGdal quiet;
  OGREnvelope e;
  if (layer->GetExtent(&e, TRUE) == OGRERR_NONE) {
    m_dMinX = e.MinY;
    m_dMinY = e.MinX;
    m_dMaxX = e.MaxY;
    m_dMaxY = e.MaxX;
  } else {
    m_dMinX = m_dMinY = m_dMaxX = m_dMaxY = 0.0;
  }
  m_ShapeConvert.SetShapeRange(RangeData{m_dMinX, m_dMaxX, m_dMinY, m_dMaxY});
  const GIntBig count = layer->GetFeatureCount(TRUE);
  if (count < 0 || count > 2147483647LL) {  // the table counts in int
    CloseDataSource();
    return 0;
  }
  m_nEntityCount = static_cast<int>(count);
  layer->ResetReading();
  if (FeaturePtr f{layer->GetNextFeature()}) m_MapItem.Style = StyleOf(f->GetGeometryRef());
  layer->ResetReading();
  if (m_MapItem.Style == 1 && m_MapItem.Size < 2) m_MapItem.Size = 2;
  // Colours by attribute exist for areas only.
  m_ShapeConfigFillColor.LoadShapeConfig(m_MapItem.Style == 3 ? m_MapItem.FullPathName : CString(), nullptr, nullptr);
  m_bOpen = 1;
  return 1;
}

void CMap_Shape::ReadPROJParameter() {
  ShapePrjParameter& r = m_ShapeConvert.m_ShapePrjParameter;
  const double keepLongitude = r.Projection.ReferenceLongitude;
  r = ShapePrjParameter();
  r.Projection.ReferenceLongitude = keepLongitude;
  OGRLayer* layer =
      (m_pDataSource && m_pDataSource->GetLayerCount() > 0) ? m_pDataSource->GetLayer(0) : nullptr;
  if (!layer) return;
  QuietGdal quiet;
  const OGRSpatialReference* srs = layer->GetSpatialRef();
  if (srs) {
    const char* spheroid = srs->GetAttrValue("SPHEROID");
    r.Ellipsoid.Name = spheroid ? CString(platform::FromUtf8(spheroid)) : CString();
    OGRErr err = OGRERR_NONE;
    r.Ellipsoid.Axis = srs->GetSemiMajor(&err);
    r.Ellipsoid.ReciprocalofFlatRate = srs->GetInvFlattening(&err);
    r.PrimeMeridian = srs->GetPrimeMeridian();
    r.AngularUnits = srs->GetAngularUnits();
    r.LinearUnits = srs->GetLinearUnits();
    const OGR_SRSNode* projcs = srs->GetAttrNode("PROJCS");
    if (projcs) {
      r.Name = CString(platform::FromUtf8(projcs->GetChildCount() > 0 ? projcs->GetChild(0)->GetValue() : ""));
      const char* name = srs->GetAttrValue("PROJECTION");
      if (!name) {
        r.Projection.Type = -1;
      } else {
        const std::string p = name;
        // The names GDAL gives back for the projections this library writes.
        if (p == "Lambert_Conformal_Conic_1SP")
          r.Projection.Type = 6;
        else if (p == "Lambert_Conformal_Conic_2SP")
          r.Projection.Type = 7;
        else if (p == "Transverse_Mercator")
          r.Projection.Type = 2;
        else if (p == "Oblique_Stereographic")
          r.Projection.Type = 3;
        else if (p == "Stereographic")
          r.Projection.Type = 4;
        else if (p == "Mercator_1SP" || p == "Mercator_2SP")
          r.Projection.Type = 5;
        else
          r.Projection.Type = 0;
      }
      double standardParallel = 0.0;
      bool haveStandardParallel = false;
      // Angles stand in the geographic system's unit (grads in some French
      // systems), not always degrees.
      const double angle = r.AngularUnits > 0 ? r.AngularUnits : kDegToRad;
      for (int i = 0; i < projcs->GetChildCount(); ++i) {
        const OGR_SRSNode* child = projcs->GetChild(i);
        if (std::string(child->GetValue()) != "PARAMETER" || child->GetChildCount() < 2) continue;
        const std::string key = child->GetChild(0)->GetValue();
        const double v = _tstof(CString(platform::FromUtf8(child->GetChild(1)->GetValue())));
        CoordinateSystem_ProjectParameter& q = r.Projection;
        if (key == "false_easting") q.Ty = v;
        else if (key == "false_northing") q.Tx = v;
        else if (key == "latitude_of_origin") q.ReferenceLatitude = v * angle;
        else if (key == "central_meridian") q.CentralMeridian = v * angle;
        else if (key == "standard_parallel_1") {
          q.Parallel1 = v * angle;
          standardParallel = v * angle;
          haveStandardParallel = true;
        } else if (key == "standard_parallel_2") q.Parallel2 = v * angle;
        else if (key == "scale_factor") q.TK = v;
        else if (key == "satellite_height") q.ProjectionHeight = v;
      }
      // A Mercator saved with its scale comes back with a standard parallel
      // instead: the scale on the equator that gives the same map.
      if (r.Projection.Type == 5 && haveStandardParallel && r.Projection.TK == 0.0) {
        const double f = r.Ellipsoid.ReciprocalofFlatRate > 0 ? 1.0 / r.Ellipsoid.ReciprocalofFlatRate : 0.0;
        const double e2 = 2 * f - f * f;
        const double s = std::sin(standardParallel);
        r.Projection.TK = std::cos(standardParallel) / std::sqrt(1 - e2 * s * s);
      }
    } else {
      r.Projection.Type = -1;
    }
  } else {
    r.Ellipsoid.Name = u"WGS84";
    r.Ellipsoid.Axis = 6378137.0;
    r.Ellipsoid.ReciprocalofFlatRate = 298.257223563;
    r.Projection.Type = -1;
  }
  m_ShapeConvert.SetShapeDestinationEllipsoid(r.Ellipsoid);
  m_ShapeConvert.SetShapeProjection(r.Projection);
}

void CMap_Shape::UpdateParameter() {
  if (!m_pSpatialRef) m_pSpatialRef = new OGRSpatialReference();
  m_pSpatialRef->Clear();
  m_pSpatialRef->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  const ShapePrjParameter& r = m_ShapeConvert.m_ShapePrjParameter;
  const CoordinateSystem_ProjectParameter& p = r.Projection;
  QuietGdal quiet;
  if (!r.Name.IsEmpty() && p.Type != -1) m_pSpatialRef->SetProjCS(platform::ToUtf8(r.Name.GetString()).c_str());
  const std::string ellipsoid = platform::ToUtf8(r.Ellipsoid.Name.GetString());
  m_pSpatialRef->SetGeogCS(ellipsoid.c_str(), ellipsoid.c_str(), ellipsoid.c_str(), r.Ellipsoid.Axis,
                           r.Ellipsoid.ReciprocalofFlatRate, "Greenwich", r.PrimeMeridian, nullptr,
                           r.AngularUnits > 0 ? r.AngularUnits : 0.0174532925199433);
  const double lat0 = p.ReferenceLatitude * kRadToDeg, lon0 = p.CentralMeridian * kRadToDeg;
  switch (p.Type) {
    case 0:
    case 1:
    case 2:
      // Gauss-Krueger and UTM are transverse Mercator with their constants.
      m_pSpatialRef->SetTM(lat0, lon0, p.TK, p.Ty, p.Tx);
      m_pSpatialRef->SetLinearUnits("Meter", r.LinearUnits);
      break;
    case 3:
      m_pSpatialRef->SetOS(lat0, lon0, p.TK, p.Ty, p.Tx);
      break;
    case 4:
      m_pSpatialRef->SetStereographic(lat0, lon0, p.TK, p.Ty, p.Tx);
      break;
    case 5:
      m_pSpatialRef->SetMercator(lat0, lon0, p.TK, p.Ty, p.Tx);
      break;
    case 6:
      m_pSpatialRef->SetLCC1SP(lat0, lon0, p.TK, p.Ty, p.Tx);
      m_pSpatialRef->SetLinearUnits("Meter", r.LinearUnits);
      break;
    case 7:
      m_pSpatialRef->SetLCC(p.Parallel1 * kRadToDeg, p.Parallel2 * kRadToDeg, lat0, lon0, p.Ty, p.Tx);
      m_pSpatialRef->SetLinearUnits("Meter", r.LinearUnits);
      break;
    default:
      break;
  }
}

OGRSpatialReference* CMap_Shape::GetSpatialRef() {
  UpdateParameter();
  return m_pSpatialRef;
}

int CMap_Shape::SavePROJParameter() {
  UpdateParameter();
  const std::filesystem::path data = HostPath(m_MapItem.FullPathName);
  std::string ext = data.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".shp") return 0;  // a TAB file keeps its system in the ".tab"
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT1_ESRI", nullptr};
  OGRErr err;
  {
    QuietGdal quiet;
    err = m_pSpatialRef->exportToWkt(&wkt, options);
  }
  if (err != OGRERR_NONE || !wkt || !*wkt) {
    CPLFree(wkt);
    return 0;  // the old file stays: the system is not lost
  }
  std::filesystem::path prj = data;
  prj.replace_extension(".prj");
  // A companion that exists in another letter case is the one replaced.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data.parent_path(), ec)) {
    std::string a = entry.path().filename().string(), b = prj.filename().string();
    if (a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); }))
      prj = entry.path();
  }
  std::filesystem::path tmp = prj;
  tmp += ".saving";
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << wkt;
    ok = static_cast<bool>(out);
  }
  CPLFree(wkt);
  if (ok) std::filesystem::rename(tmp, prj, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return 0;
  }
  return 1;
}

int CMap_Shape::GetRange_Shape(double& minX, double& maxX, double& minY, double& maxY) {
  minX = m_dMinX;
  maxX = m_dMaxX;
  minY = m_dMinY;
  maxY = m_dMaxY;
  return 1;
}

int CMap_Shape::GetRange_Survey(double& minX, double& maxX, double& minY, double& maxY) {
  m_ShapeConvert.ShapeToSurvey(m_dMinX, m_dMinY, minX, minY);
  m_ShapeConvert.ShapeToSurvey(m_dMaxX, m_dMaxY, maxX, maxY);
  return 1;
}

int CMap_Shape::GetRangeShapeByID(long fid, double& minX, double& maxX, double& minY, double& maxY) {
  OGRLayer* layer =
      (m_pDataSource && m_pDataSource->GetLayerCount() > 0) ? m_pDataSource->GetLayer(0) : nullptr;
  if (!layer) return 0;
  QuietGdal quiet;
  FeaturePtr f{layer->GetFeature(fid)};
  if (!f || !f->GetGeometryRef()) return 0;
  OGREnvelope e;
  f->GetGeometryRef()->getEnvelope(&e);
  if (e.MinX == 0 && e.MaxX == 0 && e.MinY == 0 && e.MaxY == 0) return 0;
  minX = e.MinY;
  maxX = e.MaxY;
  minY = e.MinX;
  maxY = e.MaxX;
  return 1;
}

int CMap_Shape::GetRangeSurveyByID(long fid, double& minX, double& maxX, double& minY, double& maxY) {
  double a, b, c, d;
  if (!GetRangeShapeByID(fid, a, b, c, d)) return 0;
  m_ShapeConvert.ShapeToSurvey(a, c, minX, minY);
  m_ShapeConvert.ShapeToSurvey(b, d, maxX, maxY);
  return 1;
}

void CMap_Shape::SetMapItem(MapConfigItem item) {
  if (item.Select != m_MapItem.Select) ClearSelectEntity();
  const int style = m_MapItem.Style;
  m_MapItem = item;
  m_MapItem.Style = style;
}

void CMap_Shape::AddSelectFID(long fid) {
  if (fid < 0 || fid > m_nEntityCount) return;
  for (INT_PTR i = 0; i < m_arSelectFID.GetSize(); ++i)
    if (m_arSelectFID[i] == fid) return;
  m_arSelectFID.Add(fid);
}

namespace {

// Screen points of one ring or line in file coordinates.
std::vector<POINT> ToScreen(const CMap_ShapeConvert& c, const OGRSimpleCurve* curve) {
  std::vector<POINT> out;
  out.reserve(static_cast<size_t>(curve->getNumPoints()));
  for (int i = 0; i < curve->getNumPoints(); ++i) {
    long px = 0, py = 0;
    c.ShapeToClient(curve->getY(i), curve->getX(i), px, py);
    out.push_back(POINT{static_cast<LONG>(px), static_cast<LONG>(py)});
  }
  return out;
}

void DrawGeometry(CDC* dc, const CMap_ShapeConvert& c, const OGRGeometry* g, int size) {
  if (!g) return;
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint: {
      const auto* p = g->toPoint();
      long px = 0, py = 0;
      c.ShapeToClient(p->getY(), p->getX(), px, py);
      const int x = static_cast<int>(px), y = static_cast<int>(py);
      const POINT square[4] = {{x - size, y - size}, {x + size, y - size}, {x + size, y + size}, {x - size, y + size}};
      dc->Polygon(square, 4);
      break;
    }
    case wkbLineString: {
      const auto pts = ToScreen(c, g->toLineString());
      if (pts.size() > 1) dc->Polyline(pts.data(), static_cast<int>(pts.size()));
      break;
    }
    case wkbPolygon: {
      const auto* poly = g->toPolygon();
      std::vector<POINT> all;
      std::vector<int> counts;
      for (int r = -1; r < poly->getNumInteriorRings(); ++r) {
        const OGRLinearRing* ring = r < 0 ? poly->getExteriorRing() : poly->getInteriorRing(r);
        if (!ring) continue;
        const auto pts = ToScreen(c, ring);
        if (pts.size() < 3) continue;
        all.insert(all.end(), pts.begin(), pts.end());
        counts.push_back(static_cast<int>(pts.size()));
      }
      if (!counts.empty()) dc->PolyPolygon(all.data(), counts.data(), static_cast<int>(counts.size()));
      break;
    }
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
      const auto* collection = g->toGeometryCollection();
      for (int i = 0; i < collection->getNumGeometries(); ++i) DrawGeometry(dc, c, collection->getGeometryRef(i), size);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void CMap_Shape::DrawFeatures(CDC* dc, const CArray<long, long>* only, int sizeExtra, bool highlight) {
  if (!dc || !m_MapItem.Visible || !m_ShapeConvert.ResetConvert()) return;
  OGRLayer* layer =
      (m_pDataSource && m_pDataSource->GetLayerCount() > 0) ? m_pDataSource->GetLayer(0) : nullptr;
  if (!layer) return;
  const int style = m_MapItem.Style;
  CPen pen;
  CBrush brush;
  if (highlight) {
    pen.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    brush.CreateSolidBrush(RGB(202, 142, 194));
  } else if (style == 1) {
    pen.CreatePen(PS_NULL, 0, 0);
    brush.CreateSolidBrush(static_cast<COLORREF>(m_MapItem.clrOutLine));
  } else {
    pen.CreatePen(style == 3 && m_MapItem.Size == 0 ? PS_NULL : PS_SOLID, m_MapItem.Size,
                  static_cast<COLORREF>(m_MapItem.clrOutLine));
    if (style == 3) brush.CreateSolidBrush(static_cast<COLORREF>(m_MapItem.clrFill));
  }
  CPen* oldPen = dc->SelectObject(&pen);
  CGdiObject* oldBrush = brush.GetSafeHandle() ? dc->SelectObject(&brush) : dc->SelectStockObject(NULL_BRUSH);
  const RangeData view = m_ShapeConvert.GetShapeRangeofClientRect();
  QuietGdal quiet;
  const bool utf8 = layer->TestCapability(OLCStringsAsUTF8);
  auto draw = [&](OGRFeature* f) {
    const long own = (style == 3 && !highlight) ? m_ShapeConfigFillColor.GetFillColor(f, utf8) : -1;
    if (own == -1) {
      DrawGeometry(dc, m_ShapeConvert, f->GetGeometryRef(), m_MapItem.Size + sizeExtra);
      return;
    }
    CBrush fill(static_cast<COLORREF>(own));
    CBrush* previous = dc->SelectObject(&fill);
    DrawGeometry(dc, m_ShapeConvert, f->GetGeometryRef(), m_MapItem.Size + sizeExtra);
    dc->SelectObject(previous);
  };
  if (only) {
    for (INT_PTR i = 0; i < only->GetSize(); ++i)
      if (FeaturePtr f{layer->GetFeature((*only)[i])}) draw(f.get());
  } else {
    layer->SetSpatialFilterRect(view.MinY, view.MinX, view.MaxY, view.MaxX);
    layer->ResetReading();
    while (FeaturePtr f{layer->GetNextFeature()}) draw(f.get());
    layer->SetSpatialFilter(nullptr);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

void CMap_Shape::Draw(CDC* dc) { DrawFeatures(dc, nullptr, 0, false); }

void CMap_Shape::DrawSelectEntity(CDC* dc) {
  if (m_arSelectFID.IsEmpty()) return;
  DrawFeatures(dc, &m_arSelectFID, 1, true);
}

void CMap_Shape::DrawTextW(CDC* dc) {
  if (!dc || !m_MapItem.Visible || m_MapItem.DisplayField < 0 || !m_ShapeConvert.ResetConvert()) return;
  OGRLayer* layer =
      (m_pDataSource && m_pDataSource->GetLayerCount() > 0) ? m_pDataSource->GetLayer(0) : nullptr;
  if (!layer || m_MapItem.DisplayField >= layer->GetLayerDefn()->GetFieldCount()) return;
  const RangeData view = m_ShapeConvert.GetShapeRangeofClientRect();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(static_cast<COLORREF>(m_MapItem.clrText));
  CFont font;
  font.CreateFont(13, 0, 0, 0, 300, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, nullptr);
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetTextAlign(TA_CENTER);
  QuietGdal quiet;
  layer->SetSpatialFilterRect(view.MinY, view.MinX, view.MaxY, view.MaxX);
  layer->ResetReading();
  int placed = 0;
  while (placed < kLabelLimit) {
    FeaturePtr f{layer->GetNextFeature()};
    if (!f) break;
    const OGRGeometry* g = f->GetGeometryRef();
    if (!g) continue;
    OGRPoint at;
    if (g->Centroid(&at) != OGRERR_NONE) continue;
    long px = 0, py = 0;
    m_ShapeConvert.ShapeToClient(at.getY(), at.getX(), px, py);
    dc->TextOut(static_cast<int>(px), static_cast<int>(py), FieldText(layer, f.get(), m_MapItem.DisplayField));
    ++placed;
  }
  layer->SetSpatialFilter(nullptr);
  dc->SetTextAlign(0);
  dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
}

int CMap_Shape::SelectEntity(CPoint p1, CPoint p2) {
  if (!m_ShapeConvert.ResetConvert() || !m_MapItem.Visible || !m_MapItem.Select) return 0;
  ClearSelectEntity();
  OGRLayer* layer =
      (m_pDataSource && m_pDataSource->GetLayerCount() > 0) ? m_pDataSource->GetLayer(0) : nullptr;
  if (!layer) return 0;
  if (p1.x == p2.x) p2.x = p1.x + 1;
  if (p1.y == p2.y) p2.y = p1.y + 1;
  double topN = 0, leftE = 0, bottomN = 0, rightE = 0;
  m_ShapeConvert.ClientToShape(std::min(p1.x, p2.x), std::min(p1.y, p2.y), topN, leftE);
  m_ShapeConvert.ClientToShape(std::max(p1.x, p2.x), std::max(p1.y, p2.y), bottomN, rightE);
  OGRLinearRing ring;
  ring.addPoint(leftE, bottomN);
  ring.addPoint(leftE, topN);
  ring.addPoint(rightE, topN);
  ring.addPoint(rightE, bottomN);
  ring.closeRings();
  OGRPolygon box;
  box.addRing(&ring);
  QuietGdal quiet;
  layer->SetSpatialFilterRect(leftE, bottomN, rightE, topN);
  layer->ResetReading();
  while (m_arSelectFID.GetSize() <= kSelectLimit) {
    FeaturePtr f{layer->GetNextFeature()};
    if (!f) break;
    const OGRGeometry* g = f->GetGeometryRef();
    if (!g) continue;
    if (m_MapItem.Style == 1 || g->Intersects(&box)) AddSelectFID(static_cast<long>(f->GetFID()));
  }
  layer->SetSpatialFilter(nullptr);
  return m_arSelectFID.IsEmpty() ? 0 : 1;
}

namespace {

// The first vertex of g inside the box, with the code naming it.
bool CatchVertex(const OGRGeometry* g, double minN, double maxN, double minE, double maxE, OGRPoint& hit,
                 CString& code) {
  auto inside = [&](double e, double n) { return n >= minN && n <= maxN && e >= minE && e <= maxE; };
  auto curve = [&](const OGRSimpleCurve* c, int& vertex) {
    for (int v = 0; v < c->getNumPoints(); ++v)
      if (inside(c->getX(v), c->getY(v))) {
        vertex = v;
        hit = OGRPoint(c->getX(v), c->getY(v), c->getZ(v));
        return true;
      }
    return false;
  };
  int v = 0;
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint: {
      const auto* p = g->toPoint();
      if (!inside(p->getX(), p->getY())) return false;
      hit = OGRPoint(p->getX(), p->getY(), p->getZ());
      code = u"Point";
      return true;
    }
    case wkbLineString:
      if (!curve(g->toLineString(), v)) return false;
      code.Format(u"Line_%d", v);
      return true;
    case wkbPolygon: {
      const OGRLinearRing* ring = g->toPolygon()->getExteriorRing();
      if (!ring || !curve(ring, v)) return false;
      code.Format(u"Polygon_%d", v);
      return true;
    }
    case wkbMultiPoint: {
      const auto* m = g->toMultiPoint();
      for (int i = 0; i < m->getNumGeometries(); ++i) {
        const OGRPoint* p = m->getGeometryRef(i);
        if (!inside(p->getX(), p->getY())) continue;
        hit = OGRPoint(p->getX(), p->getY(), p->getZ());
        code.Format(u"MultiPoint_%d", i);
        return true;
      }
      return false;
    }
    case wkbMultiLineString: {
      const auto* m = g->toMultiLineString();
      for (int l = 0; l < m->getNumGeometries(); ++l)
        if (curve(m->getGeometryRef(l), v)) {
          code.Format(u"MultiLine_%d_%d", l, v);
          return true;
        }
      return false;
    }
    case wkbMultiPolygon: {
      const auto* m = g->toMultiPolygon();
      for (int p = 0; p < m->getNumGeometries(); ++p) {
        const OGRLinearRing* ring = m->getGeometryRef(p)->getExteriorRing();
        if (ring && curve(ring, v)) {
          code.Format(u"MultiPolygon_%d", p);
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace

int CMap_Shape::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  if (!m_ShapeConvert.ResetConvert() || !m_MapItem.Visible || !m_MapItem.Select) return 0;
  ClearSelectEntity();
  OGRLayer* layer =
      (m_pDataSource && m_pDataSource->GetLayerCount() > 0) ? m_pDataSource->GetLayer(0) : nullptr;
  if (!layer) return 0;
  double topN = 0, leftE = 0, bottomN = 0, rightE = 0;
  m_ShapeConvert.ClientToShape(point.x - 5, point.y - 5, topN, leftE);
  m_ShapeConvert.ClientToShape(point.x + 5, point.y + 5, bottomN, rightE);
  QuietGdal quiet;
  layer->SetSpatialFilterRect(leftE, bottomN, rightE, topN);
  layer->ResetReading();
  int found = 0;
  while (FeaturePtr f{layer->GetNextFeature()}) {
    const OGRGeometry* g = f->GetGeometryRef();
    if (!g) continue;
    OGRPoint hit;
    CString code;
    if (!CatchVertex(g, bottomN, topN, leftE, rightE, hit, code)) continue;
    result.Name.Format(u"%ld", static_cast<long>(f->GetFID()));
    result.Code = code;
    result.Coord = xyhCoord{hit.getY(), hit.getX(), hit.getZ()};
    found = 1;
    break;
  }
  layer->SetSpatialFilter(nullptr);
  return found;
}
