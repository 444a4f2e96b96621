// The point importers of the coordinate point library: text point lists,
// another survey data file, and the control pairs of a localisation file.

#include "common/AngleText.h"
#include "coordsys/ConvertControlLibrary.h"
#include "coordsys/CoordinateLibrary.h"
#include "coordsys/PointListReader.h"
#include "platform/Numbers.h"
#include "project/PointManage.h"
#include "shell/MainFrame.h"

namespace {

// User-defined layouts: pieces of the field list looked at, and the highest
// field number.
constexpr int kMaxDefinePieces = 21;
// Field numbers run from 0 to 8; layout 5 uses all nine.
constexpr int kMaxFieldNumber = 8;

CPointManage* DataFile() { return g_pMainFrame ? &g_pMainFrame->m_PointManage : nullptr; }

}  // namespace

CArray<int, int> CCoordinateLibrary::LayoutFields(int fileFormat, const CString& defineFormat) {
  // Each row gives the field numbers in the order the columns are read, for layouts 1 to 5. Row 0
  // is unused because layout 0 is user-defined. For example, layout 2 is layout 1 with its second
  // and third columns swapped.
  static const int kLayouts[6][9] = {{},
                                     {0, 1, 2, 3, 7, 8},
                                     {0, 2, 1, 3, 7, 8},
                                     {0, 4, 5, 6, 7, 8},
                                     {0, 5, 4, 6, 7, 8},
                                     {0, 1, 2, 3, 4, 5, 6, 7, 8}};
  static const int kCounts[6] = {0, 6, 6, 6, 6, 9};
  CArray<int, int> fields;
  if (fileFormat == 0) {
    fields.Copy(DefineFields(defineFormat, kMaxDefinePieces));
  } else if (fileFormat >= 1 && fileFormat <= 5) {
    // Formats above 5, or below 0, give an empty list.
    for (int i = 0; i < kCounts[fileFormat]; ++i) fields.Add(kLayouts[fileFormat][i]);
  }
  return fields;
}

CArray<int, int> CCoordinateLibrary::DefineFields(const CString& defineFormat, int maxPieces) {
  CArray<int, int> fields;
  int start = 0;
  // Allowing start to equal the length lets a final empty piece after a trailing comma be read and
  // skipped. Empty pieces still count toward maxPieces. Example: "0,1,,3," gives the fields 0, 1
  // and 3.
  for (int piece = 0; piece < maxPieces && start <= defineFormat.GetLength(); ++piece) {
    int comma = defineFormat.Find(u',', start);
    if (comma < 0) comma = defineFormat.GetLength();
    CString text = defineFormat.Mid(start, comma - start);
    start = comma + 1;
    text.Trim();
    if (text.IsEmpty()) continue;
    const int number = _ttoi(text);
    if (number >= 0 && number <= kMaxFieldNumber) fields.Add(number);
  }
  return fields;
}

BOOL CCoordinateLibrary::ImportFile(CString path, CoordinateLibrary_TypeFilter types, int propertyType) {
  path.TrimLeft();
  if (path.IsEmpty()) return FALSE;
  const int format = ImportParameter.FileFormat;
  // The data-file and control-file formats are dispatched before the separator check because they
  // do not use it.
  if (format == COORDINATELIBRARY_FORMAT_DATAFILE) return ImportDataFile(path, types, propertyType);
  if (format == COORDINATELIBRARY_FORMAT_CONTROLFILE) return ImportControlFile(path, types, propertyType);
  // Without a separator no line splits into fields.
  if (ImportParameter.ListSeparator.IsEmpty()) return FALSE;
  CPointManage* file = DataFile();
  if (!file || !file->IsOpen()) return FALSE;
  CPointListReader reader(path, LayoutFields(format, ImportParameter.DefineFormat), ImportParameter.ListSeparator,
                          ImportParameter.AngleFormat, propertyType);
  if (!reader.IsOpen()) return FALSE;

  // Cleared so that it lists only this import's points.
  ImportedPoints.RemoveAll();
  // ListImported only appends, so cutting Points back to this size undoes the import's listing.
  const INT_PTR listedBefore = Points.GetSize();
  // Groups every addition of this import; if the savepoint cannot start, nothing is imported.
  CPointManage::Savepoint transaction(*file);
  if (!transaction.IsActive()) return FALSE;
  PointData point;
  while (reader.Next(point)) {
    CompleteOtherSide(point);
    // A point the data file refuses is skipped without failing the import.
    if (file->AddPoint(point)) ListImported(point);
  }
  // A read error or a failed commit leaves the data file as it was.
  if (reader.Failed() || !transaction.Release()) {
    transaction.Rollback();
    // Also undoes the list changes, so the list matches the rolled-back file.
    Points.SetSize(listedBefore);
    ImportedPoints.RemoveAll();
    return FALSE;
  }
  return TRUE;
}

BOOL CCoordinateLibrary::ImportDataFile(CString path, CoordinateLibrary_TypeFilter types, int propertyType) {
  CPointManage* file = DataFile();
  if (!file || !file->IsOpen() || path.GetLength() < 3) return FALSE;
  // The last three characters include the dot, and MakeUpper makes the comparison ignore case.
  CString extension = path.Right(3);
  extension.MakeUpper();
  if (extension != u".PD" && extension != u".GD") return FALSE;
  CPointManage other;
  if (!other.Open(path)) return FALSE;
  if (!other.CheckDatabaseVersion()) {
    other.Close();
    return FALSE;
  }
  ImportedPoints.RemoveAll();
  // A file whose points cannot be read imports nothing, and says so.
  if (!other.LoadPoints(POINTTYPE_ALL)) {
    other.Close();
    return FALSE;
  }
  for (INT_PTR i = 0; i < other.m_PointList.GetSize(); ++i) {
    const PointData& source = other.m_PointList[i];
    // A row whose values cannot be coordinates is no point to take.
    if (source.DeleteSign != 0 || types.FlagOf(source.PointType) == 0 || !CPointListReader::IsCoordinates(source))
      continue;
    // A new record takes only names, code, coordinates, coordinate type and GPSID. The point type
    // is replaced by propertyType, and the ID comes from the open file's AddPoint.
    PointData point;
    point.NAME = source.NAME;
    point.CODE = source.CODE;
    point.Latitude = source.Latitude;
    point.Longitude = source.Longitude;
    point.Altitude = source.Altitude;
    point.North = source.North;
    point.East = source.East;
    point.Height = source.Height;
    point.CoordinateType = source.CoordinateType;
    point.GPSID = source.GPSID;
    point.PointType = propertyType;
    point.DeleteSign = 0;
    // Unlike the text import there is no savepoint: points added before a failure stay, and a
    // refused point is skipped.
    if (file->AddPoint(point)) ListImported(point);
  }
  other.Close();
  return TRUE;
}

BOOL CCoordinateLibrary::ImportControlFile(CString path, CoordinateLibrary_TypeFilter, int propertyType) {
  CPointManage* file = DataFile();
  if (!file || !file->IsOpen()) return FALSE;
  CConvertControlLibrary library;
  if (!library.ReadControlFile(path)) return FALSE;
  ImportedPoints.RemoveAll();
  for (INT_PTR i = 0; i < library.m_ControlList.GetSize(); ++i) {
    const ControlCoordinateLibraryData& pair = library.m_ControlList[i];
    PointData point;
    point.PointType = propertyType;
    point.DeleteSign = 0;
    point.NAME = pair.Name;
    // The code keeps the pair's use flags and residuals; for example, UseH 1, UseV 0 and residuals
    // 0.0123 and 0.5 give "COT_1_0_0.012_0.500".
    point.CODE.Format(u"COT_%d_%d_%.3f_%.3f", pair.UseH ? 1 : 0, pair.UseV ? 1 : 0, pair.ResidualH, pair.ResidualV);

    // Both points of a pair share the name, code and point type set above.
    PointData local = point;
    local.CoordinateType = 0;
    local.North = _tstof(pair.North);
    local.East = _tstof(pair.East);
    local.Height = _tstof(pair.Height);
    // Typed 0, so CompleteOtherSide fills the geodetic side from the plane side with the frame's
    // converter.
    CompleteOtherSide(local);
    if (file->AddPoint(local)) ListImported(local);

    PointData geodetic = point;
    geodetic.CoordinateType = 1;
    // The pair's latitude and longitude texts are read as packed DMS.
    geodetic.Latitude = StringToAngle(pair.Latitude, ANGLE_FORMAT_PACKED_DMS);
    geodetic.Longitude = StringToAngle(pair.Longitude, ANGLE_FORMAT_PACKED_DMS);
    geodetic.Altitude = _tstof(pair.Altitude);
    CompleteOtherSide(geodetic);
    if (file->AddPoint(geodetic)) ListImported(geodetic);
  }
  // Returns TRUE even when some additions failed; only a closed file or an unreadable control file
  // return FALSE.
  return TRUE;
}
