// Export by a user-defined format: the columns the user chose from the 35
// raw-export titles, one line per survey point that has a receiver fix.
#include <cmath>

#include "common/AngleText.h"
#include "project/PointManage.h"

using pointmanage::Real;
using pointmanage::Text;

namespace {

// Caps how many items SplitFormatItems returns, however long the format text is.
constexpr int kMaxFormatItems = 1000;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Every point with its first fix and its first covariance row, in table
// order, in one pass (a lookup per point would scan the unindexed tables).
const char* const kPointsWithFixAndCovariance =
    "select Point.*, GPSCoordinate.*, Covariance.* from Point "
    "left join GPSCoordinate on GPSCoordinate.ID = Point.GPSID "
    "left join Covariance on Covariance.ID = Point.GPSID "
    "order by Point.rowid, GPSCoordinate.rowid, Covariance.rowid;";

CString Fixed4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}
CString Whole(int v) {
  CString s;
  s.Format(u"%d", v);
  return s;
}

}  // namespace

// With no separator each item runs up to and including the next ']', so "[Name][Code]" gives
// "[Name]" and "[Code]"; with "," the text "[Name],,[Code]" gives the same two, as empty pieces
// are dropped.
std::vector<CString> CPointManage::SplitFormatItems(const CString& text, const CString& separator) {
  std::vector<CString> items;
  int at = 0;
  const int n = text.GetLength();
  while (at < n && static_cast<int>(items.size()) < kMaxFormatItems) {
    CString item;
    if (separator.IsEmpty()) {
      const int close = text.Find(u']', at);
      const int end = close < 0 ? n : close + 1;
      item = text.Mid(at, end - at);
      at = end;
    } else {
      const int next = text.Find(separator, at);
      const int end = next < 0 ? n : next;
      item = text.Mid(at, end - at);
      at = next < 0 ? n : next + separator.GetLength();
    }
    if (!item.IsEmpty()) items.push_back(item);
  }
  return items;
}

std::vector<int> CPointManage::FormatColumns(const CString& text, const CString& separator) const {
  std::vector<int> columns;
  for (const CString& item : SplitFormatItems(text, separator))
    for (INT_PTR t = 0; t < m_ExportTitles.GetSize(); ++t)
      if (item == u"[" + m_ExportTitles[t] + u"]") {
        columns.push_back(static_cast<int>(t));
        break;
      }
  return columns;
}

// The combined tilt is the arcsine of the root of sin²pitch plus sin²roll, so pitch 30 and roll 0
// give 30 degrees. Beyond 80 degrees of roll the tilt is the roll itself; below 80 the projection
// is 90 less the roll, so a roll of 30 gives 60.
void CPointManage::TiltAngles(double pitch, double roll, double& tilt, double& projection) {
  const double sp = std::sin(pitch * kDegToRad), sr = std::sin(roll * kDegToRad);
  // Past 1 the arcsine has no value: a pole lying flat is 90 degrees off.
  const double s = std::asin(std::min(1.0, std::sqrt(sp * sp + sr * sr))) * kRadToDeg;
  tilt = std::fabs(roll) > 80.0 ? std::fabs(roll) : s;
  projection = std::fabs(roll) < 80.0 ? 90.0 - std::fabs(roll) : s;
}

BOOL CPointManage::ExportUserFormat(CString path, ExportFileFormat format) {
  path.Trim();
  if (path.IsEmpty() || !IsOpen()) return FALSE;
  CFile out;
  if (!out.Open(path, CFile::modeCreate | CFile::modeWrite)) return FALSE;
  const std::vector<int> columns = FormatColumns(format.DefineFormat, format.ListSeparator);
  CString head = format.DefineFormat;
  // The head line is the format text up to its first line break.
  if (head.Find(u'\n') >= 0) head = head.Left(head.Find(u'\n'));
  if (head.Find(u'\r') >= 0) head = head.Left(head.Find(u'\r'));
  // Whole lines, however long, in the ANSI code page.
  auto write = [&out](const CString& line) {
    const std::string bytes = (line + u"\r\n").ToAnsi();
    out.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  };
  bool headWritten = false;
  try {
    const int pointColumns = ColumnCount("Point");
    const int gpsColumns = ColumnCount("GPSCoordinate");
    // The joined row holds Point's columns, then GPSCoordinate's, then Covariance's starting with
    // its ID; the nine values follow that ID.
    const int covariance = pointColumns + gpsColumns + 1;  // after its ID
    CppSQLite3Query q = m_DB.execQuery(kPointsWithFixAndCovariance);
    int previous = 0;
    bool first = true;
    CString values[35];
    for (; !q.eof(); q.nextRow()) {
      PointData p;
      ReadPoint(q, p, 13);
      // A point with several fixes or covariance rows yields several adjacent rows, ordered by
      // Point.rowid; only its first is used, and first keeps an ID of 0 from being taken as a
      // repeat.
      if (!first && p.ID == previous) continue;  // a further fix or covariance row
      first = false;
      previous = p.ID;
      // A null GPSCoordinate ID means no fix was joined, and such a point is skipped like one not
      // exported.
      if (!IsPointExported(p) || p.GPSID.IsEmpty() || q.fieldIsNull(pointColumns)) continue;
      GPSCoordinateData g;
      ReadGPSRow(q, g, pointColumns);
      const CGPSPositionData& f = g.Position;
      values[0] = p.NAME;
      values[1] = p.CODE;
      values[2] = AngleToString(p.Latitude, format.AngleFormat, 10);
      values[3] = AngleToString(p.Longitude, format.AngleFormat, 10);
      values[4] = Fixed4(p.Altitude);
      values[5] = Fixed4(p.North);
      values[6] = Fixed4(p.East);
      values[7] = Fixed4(p.Height);
      values[8] = Whole(f.SatellitesLocked);
      values[9] = Whole(f.SatellitesTracked);
      values[10] = Fixed4(f.HRMS);
      values[11] = Fixed4(f.VRMS);
      values[12] = Fixed4(f.PDOP);
      values[13] = f.PosState;
      values[14] = Whole(f.PosDelay);
      values[15].Format(u"%d-%d-%d", f.LocalDate.Year, f.LocalDate.Month, f.LocalDate.Day);
      values[16].Format(u"%d:%d:%5.2f", f.LocalTime.Hour, f.LocalTime.Minute, f.LocalTime.Second);
      values[17] = Fixed4(g.Antenna.AntennaHeight);
      values[18] = Fixed4(static_cast<float>(f.Base.DistancetoBase));
      values[19] = Fixed4(f.Velocity);
      values[20] = Whole(f.CompensationType);
      double tilt = 0.0, projection = 0.0;
      TiltAngles(f.Sensor.Pitch, f.Sensor.Roll, tilt, projection);
      values[21] = AngleToString(tilt, format.AngleFormat, 6);
      values[22] = AngleToString(projection, format.AngleFormat, 6);
      values[23] = Fixed4(f.Sensor.CorrectX);
      values[24] = Fixed4(f.Sensor.CorrectY);
      values[25] = Fixed4(f.Sensor.CorrectH);
      // A null Covariance ID means no covariance row, and all nine values are then "0.0".
      const bool hasCovariance = !q.fieldIsNull(covariance - 1);
      for (int k = 0; k < 9; ++k) values[26 + k] = hasCovariance ? Fixed4(Real(q, covariance + k)) : CString(u"0.0");

      // The head is written only before the first exported point, so an export that matches no
      // point leaves an empty file.
      if (format.WriteHead && !headWritten) {
        write(head);
        headWritten = true;
      }
      CString line;
      // Columns are joined by the list separator in the order the user gave them.
      for (size_t k = 0; k < columns.size(); ++k) {
        if (k) line += format.ListSeparator;
        line += values[columns[k]];
      }
      write(line);
    }
  } catch (CppSQLite3Exception&) {
    // A query error closes the file with the lines written so far; a file error aborts it instead.
    // Either returns FALSE.
    out.Close();
    MessageBox(nullptr, u"文件输出－查找记录出错!", u"Error", MB_OK | MB_ICONERROR);
    return FALSE;
  } catch (CFileException* e) {
    e->Delete();
    out.Abort();
    return FALSE;
  }
  out.Close();
  return TRUE;
}
