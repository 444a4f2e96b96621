// The point importers of the coordinate point library: text point lists,
// another survey data file, and the control pairs of a localisation file.

#include <fstream>
#include <string>

#include "common/AngleText.h"
#include "coordsys/ConvertControlLibrary.h"
#include "coordsys/CoordinateLibrary.h"
#include "platform/DevicePath.h"
#include "platform/Numbers.h"
#include "project/PointManage.h"
#include "shell/MainFrame.h"

namespace {

// Lines taken from one text file at most.
constexpr int kMaxImportLines = 100000;
// A point line is a few hundred bytes; a longer one is no point line and is
// skipped, so one endless line costs no more memory than this.
constexpr size_t kMaxLineBytes = 64 * 1024;
// Lines of this many characters or fewer are no points.
constexpr int kMinLineChars = 4;
// A last line without its end is taken only when longer than this.
constexpr int kMinLastLineChars = 10;
// User-defined layouts: pieces of the field list looked at, and the highest
// field number.
constexpr int kMaxDefinePieces = 21;
constexpr int kMaxFieldNumber = 8;

// Text lines as the importer takes them, read piece by piece: a line ends at
// the first line feed; once no line feed is left in the file, at the first
// carriage return. A carriage return inside a line ends it there.
class CPointTextReader {
 public:
  explicit CPointTextReader(const CString& path) : m_In(platform::MapDevicePath(path.GetString()), std::ios::binary) {}
  bool IsOpen() const { return m_In.is_open() && !m_In.bad(); }
  bool Failed() const { return m_In.bad(); }

  // The next line's bytes. ended is false for the last piece of the file
  // that no line end closes; tooLong when the line was longer than the
  // limit (its bytes are then not kept). false when nothing is left.
  bool Next(std::string& line, bool& ended, bool& tooLong) {
    line.clear();
    tooLong = false;
    if (m_bDone) return false;
    const std::streampos start = m_In.tellg();
    const char end = m_bCarriageReturns ? '\r' : '\n';
    bool any = false;
    for (int c; (c = m_In.get()) != std::char_traits<char>::eof();) {
      any = true;
      if (c == end) {
        ended = true;
        CutAtBreak(line);
        return true;
      }
      if (line.size() < kMaxLineBytes)
        line.push_back(static_cast<char>(c));
      else
        tooLong = true;
    }
    m_In.clear(m_In.rdstate() & ~(std::ios::eofbit | std::ios::failbit));
    if (!m_bCarriageReturns && any) {
      // No line feed from here to the end: the rest splits at carriage
      // returns.
      m_bCarriageReturns = true;
      m_In.seekg(start);
      return Next(line, ended, tooLong);
    }
    m_bDone = true;
    ended = false;
    return any;
  }

 private:
  static void CutAtBreak(std::string& line) {
    const size_t cr = line.find_first_of("\r\n");
    if (cr != std::string::npos) line.resize(cr);
  }

  std::ifstream m_In;
  bool m_bCarriageReturns = false;
  bool m_bDone = false;
};

// The pieces of a line between the separators; the text after the last one
// is a piece too, even when empty. None without a separator.
CStringArray SplitLine(const CString& line, const CString& separator) {
  CStringArray pieces;
  if (separator.IsEmpty() || line.Find(separator) < 0) return pieces;
  int start = 0;
  for (int at = line.Find(separator); at >= 0; at = line.Find(separator, start)) {
    pieces.Add(line.Mid(start, at - start));
    start = at + separator.GetLength();
  }
  pieces.Add(line.Mid(start));
  return pieces;
}

CPointManage* DataFile() { return g_pMainFrame ? &g_pMainFrame->m_PointManage : nullptr; }

}  // namespace

CArray<int, int> CCoordinateLibrary::LayoutFields(int fileFormat, const CString& defineFormat) {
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
    for (int i = 0; i < kCounts[fileFormat]; ++i) fields.Add(kLayouts[fileFormat][i]);
  }
  return fields;
}

CArray<int, int> CCoordinateLibrary::DefineFields(const CString& defineFormat, int maxPieces) {
  CArray<int, int> fields;
  int start = 0;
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
  if (format == COORDINATELIBRARY_FORMAT_DATAFILE) return ImportDataFile(path, types, propertyType);
  if (format == COORDINATELIBRARY_FORMAT_CONTROLFILE) return ImportControlFile(path, types, propertyType);
  const CArray<int, int> fields = LayoutFields(format, ImportParameter.DefineFormat);
  const CString separator = ImportParameter.ListSeparator;
  // Without a separator no line splits into fields.
  if (separator.IsEmpty()) return FALSE;
  CPointManage* file = DataFile();
  if (!file || !file->IsOpen()) return FALSE;
  CPointTextReader reader(path);
  if (!reader.IsOpen()) return FALSE;

  ImportedPoints.RemoveAll();
  const INT_PTR listedBefore = Points.GetSize();
  CPointManage::Savepoint transaction(*file);
  if (!transaction.IsActive()) return FALSE;
  std::string bytes;
  bool ended = false, tooLong = false;
  for (int lines = 0; lines < kMaxImportLines && reader.Next(bytes, ended, tooLong); ++lines) {
    if (tooLong) continue;
    const CString line = CString::FromAnsi(bytes);
    if (!ended && line.GetLength() <= kMinLastLineChars) break;
    if (line.GetLength() <= kMinLineChars) continue;
    const CStringArray pieces = SplitLine(line, separator);
    // A line without a separator holds no fields.
    if (pieces.IsEmpty()) continue;
    // Each line stands alone: what it does not give keeps the default.
    PointData point;
    point.DeleteSign = 0;
    point.CoordinateType = 0;
    point.PointType = propertyType;
    for (INT_PTR i = 0; i < pieces.GetSize() && i < fields.GetSize(); ++i) {
      const CString& piece = pieces[i];
      switch (fields[i]) {
        case 0: point.NAME = piece; break;
        case 1: point.North = _tstof(piece); point.CoordinateType = 0; break;
        case 2: point.East = _tstof(piece); point.CoordinateType = 0; break;
        case 3: point.Height = _tstof(piece); point.CoordinateType = 0; break;
        case 4: point.Latitude = StringToAngle(piece, ImportParameter.AngleFormat); point.CoordinateType = 1; break;
        case 5: point.Longitude = StringToAngle(piece, ImportParameter.AngleFormat); point.CoordinateType = 1; break;
        case 6: point.Altitude = _tstof(piece); point.CoordinateType = 1; break;
        case 7: point.CODE = piece; break;
        default: break;
      }
    }
    CompleteOtherSide(point);
    if (file->AddPoint(point)) ListImported(point);
  }
  // A read error or a failed commit leaves the data file as it was.
  if (reader.Failed() || !transaction.Release()) {
    transaction.Rollback();
    Points.SetSize(listedBefore);
    ImportedPoints.RemoveAll();
    return FALSE;
  }
  return TRUE;
}

BOOL CCoordinateLibrary::ImportDataFile(CString path, CoordinateLibrary_TypeFilter types, int propertyType) {
  CPointManage* file = DataFile();
  if (!file || !file->IsOpen() || path.GetLength() < 3) return FALSE;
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
    if (source.DeleteSign != 0 || types.FlagOf(source.PointType) == 0) continue;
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
    point.CODE.Format(u"COT_%d_%d_%.3f_%.3f", pair.UseH ? 1 : 0, pair.UseV ? 1 : 0, pair.ResidualH, pair.ResidualV);

    PointData local = point;
    local.CoordinateType = 0;
    local.North = _tstof(pair.North);
    local.East = _tstof(pair.East);
    local.Height = _tstof(pair.Height);
    CompleteOtherSide(local);
    if (file->AddPoint(local)) ListImported(local);

    PointData geodetic = point;
    geodetic.CoordinateType = 1;
    geodetic.Latitude = StringToAngle(pair.Latitude, ANGLE_FORMAT_PACKED_DMS);
    geodetic.Longitude = StringToAngle(pair.Longitude, ANGLE_FORMAT_PACKED_DMS);
    geodetic.Altitude = _tstof(pair.Altitude);
    CompleteOtherSide(geodetic);
    if (file->AddPoint(geodetic)) ListImported(geodetic);
  }
  return TRUE;
}
