// Collected features as Shapefiles, one per feature type: the attribute
// fields, the perimeter and area fields, 3-D geometries, the projection file
// and the photos of file attributes.
#include <gdal/cpl_string.h>
#include <gdal/ogrsf_frmts.h>

#include <cstdio>
#include <memory>

#include "gis/EntityDictionary.h"
#include "platform/DevicePath.h"
#include "project/PointManage.h"

namespace {

// The device's field names are stored in its code page: the DBF says so
// through the ".cpg" file, and GDAL recodes the UTF-8 we hand it.
constexpr const char* kLayerEncoding = "ENCODING=CP936";

// Maps the feature type to the layer's 3-D geometry: 0 to point, 1 to line string and 2 to
// polygon. Any other type gives wkbUnknown, and FeatureGeometry gives such features no geometry.
OGRwkbGeometryType LayerGeometry(int type) {
  switch (type) {
    case 0:
      return wkbPoint25D;
    case 1:
      return wkbLineString25D;
    case 2:
      return wkbPolygon25D;
    default:
      return wkbUnknown;
  }
}

// GDAL and fopen take narrow host paths, so each device path is mapped through
// platform::MapDevicePath first.
std::string HostPath(const CString& devicePath) { return platform::MapDevicePath(devicePath).string(); }

// GetFileAttributes succeeds for folders as well as files, so the photo folder check also relies
// on this.
bool FileExists(const CString& devicePath) { return GetFileAttributes(devicePath) != INVALID_FILE_ATTRIBUTES; }

// The geometry of a feature's vertices (grid: x east, y north; geodetic:
// x longitude, y latitude), or null without a vertex.
std::unique_ptr<OGRGeometry> FeatureGeometry(const CEntity& e, int useGrid) {
  // One lambda picks the projected or the geodetic triple, so the point loop and the ring loop
  // share the same choice.
  auto xyz = [useGrid](const PointGPSData& v, double& x, double& y, double& z) {
    if (useGrid) {
      x = v.East, y = v.North, z = v.Height;
    } else {
      x = v.Longitude, y = v.Latitude, z = v.Altitude;
    }
  };
  double x, y, z;
  const int type = e.m_Head.Type;
  // A point takes its first non-null vertex and ignores the rest; with no such vertex it has no
  // geometry.
  if (type == 0) {
    for (INT_PTR i = 0; i < e.m_Vertices.GetSize(); ++i) {
      if (!e.m_Vertices[i]) continue;
      xyz(*e.m_Vertices[i], x, y, z);
      return std::make_unique<OGRPoint>(x, y, z);
    }
    return nullptr;
  }
  if (type != 1 && type != 2) return nullptr;
  // Vertices are gathered into a ring first. A line copies the whole ring into a line string, and
  // the ring is freed on return.
  auto line = std::make_unique<OGRLinearRing>();
  for (INT_PTR i = 0; i < e.m_Vertices.GetSize(); ++i) {
    if (!e.m_Vertices[i]) continue;
    xyz(*e.m_Vertices[i], x, y, z);
    line->addPoint(x, y, z);
  }
  // With no usable vertex, the feature gets no geometry.
  if (line->getNumPoints() == 0) return nullptr;
  if (type == 1) {
    auto chain = std::make_unique<OGRLineString>();
    chain->addSubLineString(line.get());
    return chain;
  }
  // closeRings repeats the first vertex when the last differs: A B C D becomes A B C D A. release
  // hands the ring to the polygon.
  line->closeRings();
  auto polygon = std::make_unique<OGRPolygon>();
  polygon->addRingDirectly(line.release());
  return polygon;
}

// Rejects any name with a backslash, a slash or "..", so a copied name stays inside the Picture
// folder and the photo folder.
bool SafeFileName(const CString& name) { return name.Find(u'\\') < 0 && name.Find(u'/') < 0 && name.Find(u"..") < 0; }

}  // namespace

// DBF field names hold at most 10 bytes in the ANSI code page. The name is cut to fit, then
// compared case-insensitively with the names already taken; on a clash, suffixes _1, _2 and so on
// are tried. For example, taken "ELEVATIONX" makes "ElevationX" become "Elevatio_1". If every
// suffix is taken, the cut base is returned.
CString CPointManage::ShpFieldName(const CString& name, const std::vector<CString>& taken) {
  auto fits = [](const CString& s) { return s.ToAnsi().size() <= 10; };
  auto isTaken = [&taken](const CString& s) {
    CString u(s);
    u.MakeUpper();
    for (const CString& t : taken) {
      CString v(t);
      v.MakeUpper();
      if (u == v) return true;
    }
    return false;
  };
  CString base(name);
  while (!base.IsEmpty() && !fits(base)) base = base.Left(base.GetLength() - 1);
  if (!isTaken(base)) return base;
  for (int n = 1; n < 100000; ++n) {
    CString suffix;
    suffix.Format(u"_%d", n);
    CString stem(base);
    while (!stem.IsEmpty() && !fits(stem + suffix)) stem = stem.Left(stem.GetLength() - 1);
    if (!isTaken(stem + suffix)) return stem + suffix;
  }
  return base;
}

// Returns 0 without a dictionary, when the index fails to load, or when the index is empty.
// Otherwise it returns 1 unless some attempted layer failed. Types skipped for an empty name or a
// refused overwrite do not count as failures.
int CPointManage::ExportEntitiesShp(CString folder, CoordinateSystem_Parameter parameter, int useGrid) {
  if (!m_pDictionary || !LoadEntityIndex() || m_EntityIndexList.GetSize() == 0) return 0;
  int result = 1;
  for (INT_PTR i = 0; i < m_pDictionary->m_Entities.GetSize(); ++i) {
    CEntity* type = m_pDictionary->m_Entities[i];
    if (!type) continue;
    // The trim changes the dictionary's own name. The trimmed name is used both for the file base
    // and for LoadEntitiesOfType.
    type->m_Head.EntityName.Trim();
    if (type->m_Head.EntityName.IsEmpty()) continue;
    CString basePath;
    // One file set per feature type, named after it: folder "D:\out" and type "Road" give
    // "D:\out\Road.shp" with its companion files.
    basePath.Format(u"%s\\%s", folder, type->m_Head.EntityName);
    if (FileExists(basePath + u".shp")) {
      CString question;
      question.Format(u"文件%s已经存在，是否覆盖？", basePath);
      if (MessageBox(nullptr, question, u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) continue;
    }
    // Every layer is tried; the caller learns whether any failed.
    if (!ExportLayerShp(basePath, type, parameter, useGrid)) result = 0;
  }
  return result;
}

// Creates the file set, the layer and its spatial reference, writes the ESRI .prj, adds the
// fields, then writes each feature. Any feature failure deletes the whole set through fail.
int CPointManage::ExportLayerShp(CString basePath, CEntity* featureType, CoordinateSystem_Parameter parameter,
                                 int useGrid) {
  if (!featureType) return 0;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
  if (!driver) {
    MessageBox(nullptr, u"无法建立驱动!", u"Error", MB_OK | MB_ICONSTOP);
    return 0;
  }
  const std::string shp = HostPath(basePath + u".shp");
  // The user agreed to replace an old file: its companions go with it.
  if (FileExists(basePath + u".shp")) driver->Delete(shp.c_str());
  // Zero sizes and GDT_Unknown ask the driver for a vector-only dataset.
  GDALDataset* ds = driver->Create(shp.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  if (!ds) {
    MessageBox(nullptr, u"无法创建文件!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  OGRSpatialReference srs;
  // Traditional GIS order keeps x as easting or longitude, matching the coordinates
  // FeatureGeometry writes.
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // Geodetic coordinates are the Point table's WGS 84 latitude and longitude.
  if (useGrid)
    BuildSpatialReference(&srs, parameter);
  else
    srs.SetWellKnownGeogCS("WGS84");
  CPLStringList options;
  options.AddString(kLayerEncoding);
  const int type = featureType->m_Head.Type;
  OGRLayer* layer = ds->CreateLayer("0", &srs, LayerGeometry(type), options.List());
  if (!layer) {
    GDALClose(ds);
    MessageBox(nullptr, u"创建SHP层失败!", u"Warning", MB_OK | MB_ICONSTOP);
    return 0;
  }
  // The projection file in ESRI's dialect, written whole after the driver's.
  {
    // The clone keeps srs unchanged by the morph. If the morph or export fails, the driver's own
    // .prj stays; CPLFree runs on both paths.
    std::unique_ptr<OGRSpatialReference> esri(srs.Clone());
    char* wkt = nullptr;
    if (esri->morphToESRI() == OGRERR_NONE && esri->exportToWkt(&wkt) == OGRERR_NONE && wkt) {
      if (FILE* f = std::fopen(HostPath(basePath + u".prj").c_str(), "wb")) {
        std::fputs(wkt, f);
        std::fclose(f);
      }
    }
    CPLFree(wkt);
  }

  // Fields: one per attribute that has a value column, then the measures.
  std::vector<CString> names;
  // Counts the attribute fields created. Feature attribute k is written to field k, and the
  // measure fields start right after these.
  int attributeFields = 0;
  for (INT_PTR k = 0; k < featureType->m_Attributes.GetSize(); ++k) {
    const CEntityAttribute* a = featureType->m_Attributes[k];
    if (!a || !HasValueColumn(a->GetType())) continue;
    // Each new name is checked against all earlier ones, so attribute and measure fields never
    // collide.
    names.push_back(ShpFieldName(a->GetName(), names));
    OGRFieldDefn field(names.back().ToUtf8().c_str(), a->GetType() == ATTRIBUTE_TYPE_NUMERIC ? OFTReal : OFTString);
    layer->CreateField(&field, TRUE);
    ++attributeFields;
  }
  std::vector<const char16_t*> measures;
  // The measure fields are created in this order: perimeter for lines and polygons, then square
  // metres, hectares and mu for polygons. The SetField calls after the geometry must follow the
  // same order.
  if (type == 1 || type == 2) measures.push_back(u"周长(米)");
  if (type == 2) {
    for (const char16_t* m : {u"面积(平方米)", u"面积(公顷)", u"面积(亩)"}) measures.push_back(m);
  }
  for (const char16_t* m : measures) {
    names.push_back(ShpFieldName(m, names));
    OGRFieldDefn field(names.back().ToUtf8().c_str(), OFTReal);
    layer->CreateField(&field, TRUE);
  }

  // Closes the dataset before deleting it, so no partial Shapefile is left behind.
  auto fail = [&]() {
    GDALClose(ds);
    driver->Delete(shp.c_str());
    MessageBox(nullptr, u"导出SHP出错!", u"Warning", MB_OK | MB_ICONSTOP);
    return 0;
  };
  std::vector<std::unique_ptr<CEntity>> features;
  if (!LoadEntitiesOfType(featureType->m_Head.EntityName, features)) return fail();

  CString dataFolder;
  // The folder of the data file. Photos are read from its Picture subfolder; without a backslash
  // the folder is empty.
  const int slash = m_FilePath.ReverseFind(u'\\');
  if (slash >= 0) dataFolder = m_FilePath.Left(slash);
  OGRFeatureDefn* definition = layer->GetLayerDefn();
  for (const auto& e : features) {
    if (!e) continue;
    OGRFeature* f = OGRFeature::CreateFeature(definition);
    // Bounded by both counts, so a feature with fewer attributes than fields is never read past
    // its array.
    const int count = std::min<int>(attributeFields, static_cast<int>(e->m_Attributes.GetSize()));
    for (int k = 0; k < count; ++k) {
      const CEntityAttribute* a = e->m_Attributes[k];
      if (!a) continue;
      if (a->GetType() == ATTRIBUTE_TYPE_NUMERIC)
        f->SetField(k, _tstof(a->GetValue()));
      else
        f->SetField(k, a->GetValue().ToUtf8().c_str());
      // A file attribute keeps its text in the field, and the files it names are also copied.
      if (a->GetType() != ATTRIBUTE_TYPE_FILE) continue;
      // Photos go beside the Shapefile once; a copy already there stays.
      CString photos;
      // The photo folder sits beside the Shapefile: "D:\out\Road" gives "D:\out\Road_File".
      photos.Format(u"%s_File", basePath);
      if (!FileExists(photos)) CreateDirectory(photos, nullptr);
      int pos = 0;
      const CString value = a->GetValue();
      // Tokenize splits at ";", so "a.jpg; b.jpg" gives "a.jpg" then " b.jpg", which is trimmed.
      // It sets pos to -1 once no token is left, which ends the loop.
      while (pos >= 0) {
        CString name = value.Tokenize(u";", pos);
        if (pos < 0) break;
        name.Trim();
        if (name.IsEmpty() || !SafeFileName(name)) continue;
        CString from, to;
        from.Format(u"%s\\Picture\\%s", dataFolder, name);
        to.Format(u"%s\\%s", photos, name);
        // A photo already in the target folder is not copied again; CopyFile's TRUE also refuses
        // to overwrite.
        if (!FileExists(to)) CopyFile(from, to, TRUE);
      }
    }
    // release hands ownership to the feature. A feature without geometry is still written with its
    // fields.
    if (std::unique_ptr<OGRGeometry> g = FeatureGeometry(*e, useGrid)) f->SetGeometryDirectly(g.release());
    int field = attributeFields;
    // Measure values continue from the first field after the attributes.
    if (type == 1 || type == 2) f->SetField(field++, e->GetLength());
    if (type == 2) {
      const double area = e->GetArea();
      f->SetField(field++, area);
      // The area in square metres is scaled: 10,000 m² gives 1 hectare and 15 mu.
      f->SetField(field++, area * 0.0001);
      f->SetField(field++, area * 0.0015);
    }
    // The feature is destroyed whether or not the write succeeded, before fail runs.
    const OGRErr written = layer->CreateFeature(f);
    OGRFeature::DestroyFeature(f);
    if (written != OGRERR_NONE) return fail();
  }
  // Closing the dataset flushes the .shp, .shx and .dbf files.
  GDALClose(ds);
  return 1;
}
