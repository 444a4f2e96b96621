/*
 * Opens a vector file through GDAL, limited to the shapefile and MapInfo drivers, as the data
 * source of a map layer. It reads the layer's extent, feature count and geometry style, and
 * translates its spatial reference into the projection parameters held by m_ShapeConvert. Open
 * calls ReadPROJParameter before it reads the extent, so the converter is set up whenever the
 * layer is known. UpdateParameter does the reverse and rebuilds m_pSpatialRef from those
 * parameters; GetSpatialRef and SavePROJParameter both call it first. SavePROJParameter then
 * writes the result to a ".prj" companion through a temporary file. Coordinates are kept with X as
 * northing and Y as easting, which is the reverse of GDAL's order.
 */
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

#include "ShapeSupport.h"
#include "cartwell/MapDefine.h"
#include "platform/CodePage.h"
#include "platform/DevicePath.h"
#include "platform/Gdi.h"
#include "platform/Numbers.h"

using namespace cartwell::shape;

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

void RegisterDrivers() {
  static std::once_flag once;
  // call_once registers the GDAL drivers a single time, however many layers are constructed and
  // from whichever thread.
  std::call_once(once, [] { GDALAllRegister(); });
}

// Areas give 3, lines give 2, and anything else gives 1, including a null geometry, points and
// collections.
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

}  // namespace

namespace cartwell::shape {

std::filesystem::path HostPath(const CString& path) { return platform::MapDevicePath(path); }

CString FieldText(OGRLayer* layer, OGRFeature* feature, int field) {
  const char* raw = feature->GetFieldAsString(field);
  if (!raw) return CString();
  // The layer's own capability decides whether the field bytes are decoded as UTF-8 or in the ANSI
  // code page.
  const bool utf8 = layer->TestCapability(OLCStringsAsUTF8);
  return CString(platform::FromMultiByte(raw, utf8 ? CP_UTF8 : CP_ACP));
}

}  // namespace cartwell::shape

CMap_Shape::CMap_Shape() {
  RegisterDrivers();
  CMapDefine palette;
  m_MapItem.Format = 2;
  m_MapItem.Style = 1;
  m_MapItem.Size = 1;
  m_MapItem.clrOutLine = static_cast<int32_t>(palette.GetRandColor());
  m_MapItem.clrFill = static_cast<int32_t>(palette.GetRandColor());
  m_MapItem.clrText = static_cast<int32_t>(palette.GetRandColor());
  // A DisplayField of -1 means no labels, because DrawTextW returns at once for any negative
  // field.
  m_MapItem.DisplayField = -1;
  m_MapItem.Visible = 1;
  m_MapItem.Search = 1;
  m_MapItem.Select = 1;
  m_MapItem.SemiTransparence = 1;
  m_MapItem.Reload = 0;
}

CMap_Shape::~CMap_Shape() {
  // The loaded entities, table and selection are released before the dataset closes, and the
  // spatial reference is deleted last.
  Clear();
  ReleaseTable();
  ClearSelectEntity();
  CloseDataSource();
  delete m_pSpatialRef;
  m_pSpatialRef = nullptr;
  m_bOpen = 0;
}

void CMap_Shape::CloseDataSource() {
  if (m_pDataSource) {
    GDALClose(m_pDataSource);
    // The pointer is set to null, so a second call does nothing.
    m_pDataSource = nullptr;
  }
}

// The table, its entities and the selection belong to the file open before.
void CMap_Shape::DropTable() {
  Clear();
  ReleaseTable();
  ClearSelectEntity();
  m_nEntityCount = 0;
}

int CMap_Shape::Open() {
  // m_bOpen is cleared first, so every failing return leaves it at 0; only the successful path
  // sets it to 1.
  m_bOpen = 0;
  if (m_MapItem.FullPathName.IsEmpty()) {
    DropTable();
    return 0;
  }
  CloseDataSource();
  const std::string path = HostPath(m_MapItem.FullPathName).string();
  // The null entry ends the driver list that GDALOpenEx expects.
  static const char* const kDrivers[] = {"ESRI Shapefile", "MapInfo File", nullptr};
  {
    QuietGdal quiet;
    m_pDataSource = static_cast<GDALDataset*>(
        GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, kDrivers, nullptr, nullptr));
  }
  if (!m_pDataSource) {
    DropTable();
    // An empty path is given here, just as for layers that are not areas.
    m_ShapeConfigFillColor.LoadShapeConfig(CString(), nullptr, nullptr);
    return 0;
  }
  // This runs before the layer check and handles a missing layer itself, keeping its defaults.
  ReadPROJParameter();
  OGRLayer* layer = m_pDataSource->GetLayerCount() > 0 ? m_pDataSource->GetLayer(0) : nullptr;
  if (!layer) {
    DropTable();
    CloseDataSource();
    return 0;
  }
  QuietGdal quiet;
  OGREnvelope e;
  if (layer->GetExtent(&e, TRUE) == OGRERR_NONE) {
    // GDAL's Y (north) fills the X fields and GDAL's X (east) fills the Y fields; an envelope of X
    // 116..117 and Y 39..40 gives m_dMinX 39, m_dMaxX 40, m_dMinY 116 and m_dMaxY 117.
    m_dMinX = e.MinY;
    m_dMinY = e.MinX;
    m_dMaxX = e.MaxY;
    m_dMaxY = e.MaxX;
  } else {
    m_dMinX = m_dMinY = m_dMaxX = m_dMaxY = 0.0;
  }
  m_ShapeConvert.SetShapeRange(RangeData{m_dMinX, m_dMaxX, m_dMinY, m_dMaxY});
  // Passing TRUE forces a real count; a negative result means the count is unknown.
  const GIntBig count = layer->GetFeatureCount(TRUE);
  if (count < 0 || count > 2147483647LL) {  // the table counts in int
    DropTable();
    CloseDataSource();
    return 0;
  }
  // Reopening the same file (new colours, say) keeps its table.
  if (m_pEntityInfo && (m_strCachePath != m_MapItem.FullPathName + u"inf" || count != m_nEntityCount)) DropTable();
  m_nEntityCount = static_cast<int>(count);
  layer->ResetReading();
  // Only the first feature sets the style. The reads before and after this line restart the layer,
  // so later reading begins at the first feature again.
  if (FeaturePtr f{layer->GetNextFeature()}) m_MapItem.Style = StyleOf(f->GetGeometryRef());
  layer->ResetReading();
  // Points are drawn with Size as their size, so a point layer never goes below 2.
  if (m_MapItem.Style == 1 && m_MapItem.Size < 2) m_MapItem.Size = 2;
  // Colours by attribute exist for areas only.
  m_ShapeConfigFillColor.LoadShapeConfig(m_MapItem.Style == 3 ? m_MapItem.FullPathName : CString(), nullptr, nullptr);
  m_bOpen = 1;
  return 1;
}

void CMap_Shape::ReadPROJParameter() {
  ShapePrjParameter& r = m_ShapeConvert.m_ShapePrjParameter;
  // No parameter read below sets ReferenceLongitude, so the value set earlier is carried across
  // the reset.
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
        // AngularUnits is radians per unit, so angles are stored in radians; 120 degrees becomes
        // 120 × 0.0174533 ≈ 2.0944.
        const double v = _tstof(CString(platform::FromUtf8(child->GetChild(1)->GetValue())));
        CoordinateSystem_ProjectParameter& q = r.Projection;
        // Easting goes to Ty and northing to Tx, following the X-north order used throughout.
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
        // This computes k0 = cos φ1 / √(1 − e² sin² φ1). For WGS84 (e² ≈ 0.0066944) and φ1 = 30°,
        // that is 0.866025 / 0.999163 ≈ 0.86675. An inverse flattening of zero or below gives a
        // sphere, where k0 = cos φ1.
        r.Projection.TK = std::cos(standardParallel) / std::sqrt(1 - e2 * s * s);
      }
    } else {
      r.Projection.Type = -1;
    }
  } else {
    // With no spatial reference, WGS84 with type -1 is assumed, and ShapeToSurvey then reads the
    // coordinates as latitude and longitude in degrees.
    r.Ellipsoid.Name = u"WGS84";
    r.Ellipsoid.Axis = 6378137.0;
    r.Ellipsoid.ReciprocalofFlatRate = 298.257223563;
    r.Projection.Type = -1;
  }
  // Both setters copy the converter's stored values back into r, so r ends up holding exactly what
  // the converter kept.
  m_ShapeConvert.SetShapeDestinationEllipsoid(r.Ellipsoid);
  m_ShapeConvert.SetShapeProjection(r.Projection);
}

void CMap_Shape::UpdateParameter() {
  // The object is created on first use and cleared on each call, so it reflects only the current
  // parameters. The pointer stays the same between calls and the destructor deletes it.
  if (!m_pSpatialRef) m_pSpatialRef = new OGRSpatialReference();
  m_pSpatialRef->Clear();
  // Traditional GIS order puts easting in X and northing in Y, the order in which SelectEntity
  // builds its box.
  m_pSpatialRef->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  const ShapePrjParameter& r = m_ShapeConvert.m_ShapePrjParameter;
  const CoordinateSystem_ProjectParameter& p = r.Projection;
  QuietGdal quiet;
  // A projected name is set only when there is a name and the type is not -1; otherwise only a
  // geographic system results.
  if (!r.Name.IsEmpty() && p.Type != -1) m_pSpatialRef->SetProjCS(platform::ToUtf8(r.Name.GetString()).c_str());
  const std::string ellipsoid = platform::ToUtf8(r.Ellipsoid.Name.GetString());
  // The ellipsoid name also serves as the name of the geographic system and of the datum.
  m_pSpatialRef->SetGeogCS(ellipsoid.c_str(), ellipsoid.c_str(), ellipsoid.c_str(), r.Ellipsoid.Axis,
                           r.Ellipsoid.ReciprocalofFlatRate, "Greenwich", r.PrimeMeridian, nullptr,
                           r.AngularUnits > 0 ? r.AngularUnits : 0.0174532925199433);
  // Angles are stored in radians and handed to OGR in degrees.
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
    // Type -1, and any type not listed, leaves only the geographic system.
    default:
      break;
  }
}

// The returned pointer is owned by this object, and its content changes on the next call.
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
  // The WKT is exported in the ESRI flavour of WKT1.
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
  // If the directory cannot be read, ec is set and the loop runs no times, so the default ".prj"
  // name is kept. A match such as "Roads.PRJ" replaces the default name, so the existing companion
  // is overwritten instead of a second file being created.
  for (const auto& entry : std::filesystem::directory_iterator(data.parent_path(), ec)) {
    std::string a = entry.path().filename().string(), b = prj.filename().string();
    if (a.size() == b.size() &&
        std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); }))
      prj = entry.path();
  }
  // The text goes to "<name>.prj.saving" first, so a failed write never leaves a half-written
  // companion.
  std::filesystem::path tmp = prj;
  tmp += ".saving";
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << wkt;
    ok = static_cast<bool>(out);
  }
  CPLFree(wkt);
  // rename replaces the existing companion, and on success it clears ec, including any error left
  // over from the directory scan.
  if (ok) std::filesystem::rename(tmp, prj, ec);
  if (!ok || ec) {
    std::filesystem::remove(tmp, ec);
    return 0;
  }
  return 1;
}

