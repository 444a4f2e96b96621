/*
 * Reads and writes the curve stakeout's point files, and turns a curve record into one comma line
 * and back. Reading decodes the whole file from the ANSI code page, cuts it into lines with
 * PointLines and keeps each line that ParsePoint accepts. Writing encodes one formatted line per
 * point and replaces the file in one step. FormatCurveParameter and ParseCurveParameter share one
 * field order, so a line written by the first reads back through the second.
 */
#include "stakeout/CurvePointFile.h"

#include "platform/CodePage.h"
#include "platform/Numbers.h"
#include "platform/TextFiles.h"

namespace {

// Lines end at LF, or at CR where a line has no LF; what follows the last
// break counts only when it is longer than 5 characters, and lines of 4
// characters or fewer never hold a point.
std::vector<CString> PointLines(const CString& text) {
  std::vector<CString> lines;
  int start = 0;
  const int length = text.GetLength();
  while (start < length) {
    int end = text.Find(u'\n', start);
    // With CRLF endings the LF is found first, so each line keeps its trailing CR, which
    // ParsePoint strips from the code.
    if (end < 0) end = text.Find(u'\r', start);
    if (end < 0) {
      if (length - start > 5) lines.push_back(text.Mid(start));
      break;
    }
    lines.push_back(text.Mid(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool ParsePoint(const CString& line, SurveyCoord& point) {
  if (line.GetLength() <= 4) return false;
  const std::vector<CString> f = platform::SplitCommaFields(line, 0);
  // Name and three coordinates are required, and the fifth field, the code, is optional. E.g.
  // "P1,100.5,200.25,10,KP\r" gives P1 at (100.5, 200.25, 10) with code KP once the CR is removed.
  if (f.size() < 4) return false;
  point.Name = f[0];
  point.Name.Trim();
  point.Coord = xyhCoord{_tstof(f[1]), _tstof(f[2]), _tstof(f[3])};
  point.Code = f.size() > 4 ? f[4] : CString();
  point.Code.Remove(u'\r');
  point.Code.Remove(u'\n');
  return true;
}

}  // namespace

BOOL ReadCurvePointFile(CString path, std::vector<SurveyCoord>& points) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  if (!platform::ReadWholeFile(path, bytes)) return FALSE;
  // The list is cleared only after the file was read, so a failed read leaves the caller's list as
  // it was, while a file without a valid point still empties it.
  points.clear();
  const CString text(platform::FromMultiByte(bytes, CP_ACP));
  for (const CString& line : PointLines(text)) {
    SurveyCoord p;
    if (ParsePoint(line, p)) points.push_back(p);
  }
  return points.empty() ? FALSE : TRUE;
}

BOOL WriteCurvePointFile(CString path, const std::vector<SurveyCoord>& points) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  CString line;
  for (const SurveyCoord& p : points) {
    line.Format(u"%s,%.6f,%.6f,%.6f,%s\r\n", p.Name, p.Coord.x, p.Coord.y, p.Coord.h, p.Code);
    bytes += platform::ToMultiByte(line.str(), CP_ACP);
  }
  return platform::ReplaceWholeFile(path, bytes) ? TRUE : FALSE;
}

CString FormatCurveParameter(const CurveData& c) {
  CString line;
  line.Format(u"%s,%d,%s,%.6f,%.6f,%.6f,%s,%s,%.6f,%.6f,%.6f,%s,%.6f,%d,%.6f,%.6f,%.16f,%d,%d,%.16f,%s,%.6f,%.6f,"
              u"%.6f,%s,%.6f,%.6f,%d,%d,\r\n",
              c.Name, c.Type, c.StartPoint.Name, c.StartPoint.Coord.x, c.StartPoint.Coord.y, c.StartPoint.Coord.h,
              c.StartPoint.Code, c.SecondPoint.Name, c.SecondPoint.Coord.x, c.SecondPoint.Coord.y, c.SecondPoint.Coord.h,
              c.SecondPoint.Code, c.Mileage, c.MileageAt, c.Radius, c.SpiralLength, c.TurnAngle, c.TurnDirection,
              c.ReferenceMode, c.ReferenceAzimuth, c.ReferencePoint.Name, c.ReferencePoint.Coord.x,
              c.ReferencePoint.Coord.y, c.ReferencePoint.Coord.h, c.ReferencePoint.Code, c.StartMileage, c.Length,
              c.InputMode, c.CentreSide);
  return line;
}

CurveData ParseCurveParameter(CString line) {
  for (char16_t stop : {u'\r', u'\n'}) {
    const int at = line.Find(stop);
    if (at >= 0) line = line.Left(at);
  }
  // Fields 2-6, 7-11 and 20-24 are the three points, five fields each (name, x, y, h, code), in
  // the order FormatCurveParameter writes them.
  const std::vector<CString> f = platform::SplitCommaFields(line, 29);
  auto point = [&](size_t i) { return SurveyCoord{f[i], xyhCoord{_tstof(f[i + 1]), _tstof(f[i + 2]), _tstof(f[i + 3])}, f[i + 4]}; };
  CurveData c;
  c.Reset();
  c.Name = f[0];
  c.Type = _ttoi(f[1]);
  c.StartPoint = point(2);
  c.SecondPoint = point(7);
  c.Mileage = _tstof(f[12]);
  c.MileageAt = _ttoi(f[13]);
  c.Radius = _tstof(f[14]);
  c.SpiralLength = _tstof(f[15]);
  c.TurnAngle = _tstof(f[16]);
  c.TurnDirection = _ttoi(f[17]);
  c.ReferenceMode = _ttoi(f[18]);
  c.ReferenceAzimuth = _tstof(f[19]);
  c.ReferencePoint = point(20);
  c.StartMileage = _tstof(f[25]);
  c.Length = _tstof(f[26]);
  c.InputMode = _ttoi(f[27]);
  c.CentreSide = _ttoi(f[28]);
  return c;
}
