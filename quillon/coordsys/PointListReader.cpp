#include "coordsys/PointListReader.h"

#include <cmath>
#include <fstream>
#include <string>

#include "common/AngleText.h"
#include "platform/DevicePath.h"
#include "platform/Numbers.h"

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
// The largest latitude and longitude of a point, in degrees.
constexpr double kLargestLatitude = 90.0;
constexpr double kLargestLongitude = 360.0;

}  // namespace

// Text lines as the importer takes them, read piece by piece: a line ends at
// the first line feed; once no line feed is left in the file, at the first
// carriage return. A carriage return inside a line ends it there.
class CPointListReader::Lines {
 public:
  explicit Lines(const CString& path) : m_In(platform::MapDevicePath(path.GetString()), std::ios::binary) {}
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

CStringArray CPointListReader::SplitLine(const CString& line, const CString& separator) {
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


CPointListReader::CPointListReader(const CString& path, const CArray<int, int>& fields, const CString& separator,
                                   int angleFormat, int propertyType)
    : m_Lines(std::make_unique<Lines>(path)),
      m_Separator(separator),
      m_AngleFormat(angleFormat),
      m_PropertyType(propertyType) {
  m_Fields.Copy(fields);
}

CPointListReader::~CPointListReader() = default;

BOOL CPointListReader::IsOpen() const { return m_Lines->IsOpen() ? TRUE : FALSE; }

BOOL CPointListReader::Failed() const { return m_Lines->Failed() ? TRUE : FALSE; }

BOOL CPointListReader::PointFromPieces(const CStringArray& pieces, const CArray<int, int>& fields, int angleFormat,
                                       int propertyType, PointData& point) {
  // Each line stands alone: what it does not give keeps the default.
  point = PointData{};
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
      case 4: point.Latitude = StringToAngle(piece, angleFormat); point.CoordinateType = 1; break;
      case 5: point.Longitude = StringToAngle(piece, angleFormat); point.CoordinateType = 1; break;
      case 6: point.Altitude = _tstof(piece); point.CoordinateType = 1; break;
      case 7: point.CODE = piece; break;
      default: break;
    }
  }
  return IsCoordinates(point);
}

BOOL CPointListReader::IsCoordinates(const PointData& point) {
  return IsAngleWithin(point.Latitude, kLargestLatitude) && IsAngleWithin(point.Longitude, kLargestLongitude) &&
                 std::isfinite(point.North) && std::isfinite(point.East) && std::isfinite(point.Height) &&
                 std::isfinite(point.Altitude)
             ? TRUE
             : FALSE;
}

BOOL CPointListReader::Next(PointData& point) {
  // Without a separator no line splits into fields.
  if (m_Separator.IsEmpty()) return FALSE;
  std::string bytes;
  bool ended = false, tooLong = false;
  while (!m_Stopped) {
    if (m_Taken >= kMaxImportLines || !m_Lines->Next(bytes, ended, tooLong)) break;
    ++m_Taken;
    if (tooLong) continue;
    const CString line = CString::FromAnsi(bytes);
    if (!ended && line.GetLength() <= kMinLastLineChars) break;
    if (line.GetLength() <= kMinLineChars) continue;
    const CStringArray pieces = SplitLine(line, m_Separator);
    // A line without a separator holds no fields.
    if (pieces.IsEmpty()) continue;
    if (PointFromPieces(pieces, m_Fields, m_AngleFormat, m_PropertyType, point)) return TRUE;
  }
  m_Stopped = true;
  return FALSE;
}
