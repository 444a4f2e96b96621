/*
 * Exports the stored features of a data file as KML through CKMLFile, with one folder per non-null
 * dictionary type. For a path ending in ".kmz", the document and an Image folder are first written
 * into a private temporary folder, then zipped to the path, and the folder is removed when
 * ExportKml returns. The calls run in order: ExportKml, then WriteFeatures per type, then Describe
 * per feature. Describe writes photo placemarks of its own and copies pictures from the data
 * file's Picture folder into Image.
 */
#include "gis/EntityExporter.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ZipArchiver.h"
#include "gis/Entity.h"
#include "gis/EntityDictionary.h"
#include "platform/DevicePath.h"
#include "project/PointManage.h"

namespace {

// One colour per geometry code, used through kColours in WriteFeatures.
constexpr int kPointColour = 0xFFFFFF;
constexpr int kLineColour = 0xFF00FF;
constexpr int kAreaColour = 0x00FFFF;

// Text before the last backslash: "C:\\a\\b.kml" gives "C:\\a". A path with no backslash gives an
// empty folder.
CString FolderOf(const CString& path) {
  int slash = path.ReverseFind(u'\\');
  return slash < 0 ? CString() : path.Left(slash);
}

// A folder of this export's own for the KMZ's document and photos, removed
// with everything in it when the export ends however it ends: a fixed name
// would take a user's folder of that name, or a second export's, with it.
class PrivateFolder {
 public:
  // mkdtemp replaces the trailing XXXXXX with unique characters and creates the folder. On failure
  // host_ stays empty, so ok() is false and the destructor removes nothing.
  PrivateFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kmz-XXXXXX").string();
    if (::mkdtemp(pattern.data())) host_ = pattern;
  }
  ~PrivateFolder() {
    // The error_code overload of remove_all reports failure without throwing from the destructor.
    std::error_code ec;
    if (!host_.empty()) std::filesystem::remove_all(host_, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  bool ok() const { return !host_.empty(); }
  CString path() const { return CString::FromUtf8(host_); }  // a host path: it starts with '/'

 private:
  std::string host_;
};

}  // namespace

// m_bDeclined is reset on every call. The overwrite question comes before any file is touched. In
// KMZ mode, temp lives until this function returns, so the archive must be complete by then. Any
// early return deletes the temporary folder with its contents.
BOOL CEntityExporter::ExportKml(CString path, HWND, int, int labelOption) {
  m_bDeclined = FALSE;
  if (!m_pPointManage || !m_pPointManage->LoadEntityIndex() || m_pPointManage->m_EntityIndexList.IsEmpty())
    return FALSE;
  CEntityDictionary* dictionary = m_pPointManage->GetDictionary();
  if (!dictionary) return FALSE;
  if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
    CString ask;
    ask.Format(u"文件%s已经存在，是否覆盖？", path);
    if (MessageBox(nullptr, ask, u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) {
      m_bDeclined = TRUE;
      return FALSE;
    }
  }
  // The extension test ignores case: "Map.KMZ" gives ".kmz" and KMZ mode. A path shorter than four
  // characters is compared whole.
  CString lower = path.Right(4);
  lower.MakeLower();
  m_nKmzMode = lower == u".kmz" ? 1 : 0;
  std::unique_ptr<PrivateFolder> temp;
  CString document;
  if (m_nKmzMode) {
    temp = std::make_unique<PrivateFolder>();
    if (!temp->ok()) return FALSE;
    m_strFolder = temp->path();
    document = m_strFolder + u"\\doc.kml";
  } else {
    m_strFolder = FolderOf(path);
    document = path;
  }
  // Created in both modes. The result is not checked, so a folder that already exists is fine.
  CreateDirectory(m_strFolder + u"\\Image", nullptr);
  if (!m_KmlFile.Open(document, labelOption)) return FALSE;
  // Every non-null type gets a folder, even one with no features to write.
  for (INT_PTR i = 0; i < dictionary->m_Entities.GetSize(); ++i) {
    const CEntity* type = dictionary->m_Entities[i];
    if (!type) continue;
    m_KmlFile.BeginFolder(type->m_Head.EntityName);
    WriteFeatures(*type);
    m_KmlFile.EndFolder();
  }
  if (!m_KmlFile.Close()) return FALSE;
  if (!m_nKmzMode) return TRUE;

  // The archive is written at the final path and deleted if any step of zipping fails.
  CZipArchiver zip;
  if (!zip.Open(path)) return FALSE;
  BOOL written = zip.AddFile(document) && zip.AddFolder(m_strFolder + u"\\Image");
  if (!zip.Close() || !written) {
    DeleteFile(path);  // a broken archive is no export
    return FALSE;
  }
  return TRUE;
}

// Codes outside 0..2 are skipped as success. The loaded features are paired with the file's index
// rows by position, and the loop stops at the shorter of the two lists.
BOOL CEntityExporter::WriteFeatures(const CEntity& type) {
  const int geometry = type.m_Head.Type;
  if (geometry < 0 || geometry > 2) return TRUE;
  // One read per table for the whole type: an export walks thousands.
  std::vector<std::unique_ptr<CEntity>> features;
  if (!m_pPointManage->LoadEntitiesOfType(type.m_Head.EntityName, features)) return FALSE;
  const auto& index = m_pPointManage->m_EntityIndexList;
  for (INT_PTR i = 0; i < index.GetSize() && static_cast<size_t>(i) < features.size(); ++i) {
    const CEntity* feature = features[static_cast<size_t>(i)].get();
    if (!feature) continue;
    const EntityIndexData& row = index[i];
    const INT_PTR n = feature->m_Vertices.GetSize();
    // Points need one vertex, lines two and areas three. For example, a line with a single vertex
    // is left out.
    static const int kNeeded[] = {1, 2, 3};
    static const int kColours[] = {kPointColour, kLineColour, kAreaColour};
    if (n < kNeeded[geometry]) continue;
    KmlPlacemark mark;
    mark.name = row.LabelValue1;
    mark.type = geometry;
    mark.colour = kColours[geometry];
    // A point uses only its first vertex, while lines and areas use all of them.
    const INT_PTR used = geometry == 0 ? 1 : n;
    for (INT_PTR k = 0; k < used; ++k) {
      const PointGPSData* v = feature->m_Vertices[k];
      mark.coordinates.Add(xyhCoord{v->Latitude, v->Longitude, v->Altitude});
    }
    // Photos attach to vertex 0 of a point and to the last vertex of a line or area. Describe
    // writes the photo placemarks itself, so they come before the feature's own placemark in the
    // file.
    mark.description = Describe(*feature, row, geometry == 0 ? 0 : static_cast<int>(n - 1));
    m_KmlFile.WritePlacemark(&mark);
  }
  return TRUE;
}

// The angle brackets are removed from each value so it cannot add markup to the description, whose
// lines end in "<br />". A value that is empty after stripping is skipped.
CString CEntityExporter::Describe(const CEntity& feature, const EntityIndexData&, int photoVertex) {
  CString description;
  const PointGPSData* at = feature.m_Vertices[photoVertex];
  const CString dataFolder = FolderOf(m_pPointManage->GetFilePath());
  for (INT_PTR i = 0; i < feature.m_Attributes.GetSize(); ++i) {
    const CEntityAttribute* a = feature.m_Attributes[i];
    if (!a) continue;
    CString value = a->GetValue();
    value.Remove(u'<');
    value.Remove(u'>');
    if (value.IsEmpty()) continue;
    if (a->GetType() != ATTRIBUTE_TYPE_FILE) {
      CString line;
      // Rebuilds the whole text each time, so attributes appear in array order, one "name:value"
      // line each.
      line.Format(u"%s\r\n\t%s:%s<br />", description, a->GetName(), value);
      description = line;
      continue;
    }
    // A file attribute becomes its own placemark at the photo vertex, named by the raw value. Its
    // description holds one img line per name.
    KmlPlacemark photo;
    photo.name = value;
    photo.type = 3;
    photo.coordinates.Add(xyhCoord{at->Latitude, at->Longitude, at->Altitude});
    int start = 0;
    for (;;) {
      // Names are split at ';'. For example, "a.jpg;;b.jpg" copies and lists a.jpg and b.jpg and
      // skips the empty token.
      CString name = value.Tokenize(u";", start);
      if (start < 0) break;
      if (name.IsEmpty()) continue;
      // A failed copy leaves the picture out of the archive, nothing more.
      CopyFile(dataFolder + u"\\Picture\\" + name, m_strFolder + u"\\Image\\" + name, TRUE);
      CString line;
      line.Format(u"%s\r\n\t<img src=\"Image/%s\" /><br />", photo.description, name);
      photo.description = line;
    }
    m_KmlFile.WritePlacemark(&photo);
  }
  return description;
}

// Runs with no progress window, line option 0 and label option 1. WasDeclined is read after the
// export so the caller can tell a kept file apart from a failure.
int ExportEntitiesKml(CPointManage* file, CString path, BOOL* declined) {
  CEntityExporter exporter;
  exporter.m_pPointManage = file;
  const BOOL ok = exporter.ExportKml(path, nullptr, 0, 1);
  if (declined) *declined = exporter.WasDeclined();
  return ok ? 1 : 0;
}
