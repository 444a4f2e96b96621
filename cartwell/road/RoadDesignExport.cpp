// Coordinate-list export and the station check routine of CRoadDesign.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cartwell/RoadDesign.h"
#include "platform/Notifier.h"
#include "platform/Numbers.h"
#include "road/KeyPointNamer.h"
#include "road/RoadText.h"

using namespace cartwell::road;

namespace {
// Used only to lift an azimuth below 1e-5 by a full turn before it is written.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Row limit: for example, a 10 km alignment at an interval of 0.005 gives 2e6 rows and is refused.
constexpr double kMaxExportRows = 1e6;

// GetAngleAndXY starts from the element's start point and angle and moves them to the given
// station, shifted sideways by offset. Code keeps the station as text with four decimals.
RoadCoordinate MakeRow(CRoadElement& e, int type, const CString& name, double station, double offset) {
  RoadCoordinate row;
  row.Type = type;
  row.Name = name;
  row.Code.Format(u"%.4f", station);
  row.Mileage = station;
  double x = e.StartX, y = e.StartY, a = e.StartAngle;
  e.GetAngleAndXY(station, x, y, a, offset);
  row.Coord.x = x;
  row.Coord.y = y;
  row.Azimuth = a;
  return row;
}
}  // namespace

// Returns 0 in four cases: an empty path, a refused interval, a failed write, or an azimuth out of
// range. In the last case the rows gathered so far are still written.
int CRoadDesign::Export(CString path, double interval, double offset, int mode) {
  if (path.IsEmpty()) return 0;
  const INT_PTR n = Elements.GetSize();
  const double s0 = n > 0 ? Elements[0].StartMileage : 0.0;
  const double sEnd = n > 0 ? Elements[n - 1].EndMileage : s0;
  // An interval that is not a positive number, or one that would make an
  // endless list, is refused before anything is written.
  if (!(interval > 0.0) || !std::isfinite(interval) || !std::isfinite(s0) || !std::isfinite(sEnd) ||
      std::fabs(sEnd - s0) / interval > kMaxExportRows) {
    MessageBox(nullptr, u"间隔输入错误，请重新输入！", u"Warning", MB_ICONEXCLAMATION);
    return 0;
  }
  // Interval points lie at base + j * interval: whole multiples of the
  // interval (the first one past the start) or whole intervals from the start.
  double base = s0;
  long long j = 0;
  if (mode == 0) {
    base = 0.0;
    // Example: s0 = 1234.5 and interval = 20 give ceil(61.7250) - 1 = 61, so the first point is 62
    // * 20 = 1240. With s0 = 1240 the 1e-6 gives j = 62, so the first point is 1260 and does not
    // repeat the start row.
    j = static_cast<long long>(std::ceil((s0 + 1e-6) / interval)) - 1;
  }

  std::vector<RoadCoordinate> rows;
  KeyPointNamer namer;
  int previousType = 0, count = 0;
  bool failed = false;
  // j is not reset per element, so interval points continue across element boundaries. A point
  // within 1e-6 of an element's end goes with that element.
  for (INT_PTR i = 0; i < n && !failed; ++i) {
    CRoadElement& e = Elements[i];
    // Type 1 elements take no part, so they produce no rows and no name.
    if (e.Type == 1) continue;
    int arc = 0;
    double mid = 0.0;
    if (e.Type == 3) {
      arc = namer.NextArc();
      mid = e.StartMileage + (e.EndMileage - e.StartMileage) / 2.0;
    }
    // The start row's name comes from the namer, using this element's type and the type before it.
    rows.push_back(MakeRow(e, 0, namer.Name(e.Type, previousType), e.StartMileage, offset));
    previousType = e.Type;
    double last = e.StartMileage;
    for (double c = base + static_cast<double>(j + 1) * interval; c - e.EndMileage < 1e-6;
         c = base + static_cast<double>(j + 1) * interval) {
      // The QZ mid row is inserted just before the first interval point that lies past the
      // midpoint. It is written once, because last becomes mid.
      if (e.Type == 3 && c - mid > 1e-6 && mid - last > 1e-6) {
        CString qz;
        qz.Format(u"QZ-%02d", arc);
        rows.push_back(MakeRow(e, 0, qz, mid, offset));
        last = mid;
      }
      RoadCoordinate row = MakeRow(e, 2, CString(), c, offset);
      // An azimuth outside 0 to 360 stops the whole export.
      if (row.Azimuth > 360.0 || row.Azimuth < 0.0) {
        failed = true;
        break;
      }
      // Interval rows are numbered 1, 2, 3 and so on across the whole alignment.
      row.Name.Format(u"%d", ++count);
      rows.push_back(row);
      last = c;
      ++j;
    }
    // The ZD end row follows only when the last element is not type 1, since type 1 is skipped
    // before this point.
    if (!failed && i == n - 1) {
      ++count;
      rows.push_back(MakeRow(e, 0, CString(u"ZD"), e.EndMileage, offset));
    }
  }

  std::string bytes;
  for (const RoadCoordinate& r : rows) {
    CString line;
    // The height field is always written as 0. The fields are name, x, y, height, station text and
    // row type.
    line.Format(u"%s,%.4f,%.4f,%.4f,%s,%d,", r.Name, r.Coord.x, r.Coord.y, 0.0, r.Code, r.Type);
    double a = r.Azimuth;
    if (a < 1e-5) a += kTwoPi;
    CString az;
    az.Format(u"%.10f\r\n", RAD(a, 0));
    AppendAnsi(bytes, line + az);
  }
  if (!ReplaceFile(path, bytes)) return 0;
  return failed ? 0 : 1;
}

// A line needs at least five fields: x and y come from fields 1 and 2, and the expected station
// from field 4. For example, a computed station of 1250.0032 against 1250.0 reports a difference
// of 0.0032.
int CRoadDesign::ValidateCalculate(CString path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return 0;
  std::string report;
  for (const CString& line : SplitLines(CString::FromAnsi(bytes))) {
    if (line.GetLength() <= 4) continue;
    const std::vector<CString> f = SplitFields(line, 0);
    if (f.size() < 5) continue;
    const double x = _tstof(f[1]), y = _tstof(f[2]), expected = _tstof(f[4]);
    double station = 0.0, off = 0.0;
    CString out;
    if (GetPegAndOffset(x, y, station, off, 0, 0.0)) {
      out.Format(u"%-80s--CalOK--Mileage:<%-10.4f-%-10.4f>=%10.4f--OffsetDistance:%10.4f,\r\n", line, station,
                 expected, station - expected, off);
    } else {
      out.Format(u"%s--CalFailed,\r\n", line);
    }
    AppendAnsi(report, out);
  }
  // The report goes next to the input file, under its name with _Validate.txt appended.
  if (!ReplaceFile(path + u"_Validate.txt", report)) return 0;
  MessageBox(nullptr, u"Validate Calculate Finished!", u"Warning", MB_ICONEXCLAMATION);
  return 1;
}
