// The coordinate list of a computed curve: main points under their names and
// interval stations numbered across the file.
#include <cmath>
#include <string>

#include "design/CurveDesign.h"
#include "design/DesignText.h"
#include "design/StationSteps.h"

namespace {

// More rows than a controller's stakeout list can hold is a mistyped interval.
constexpr double kMaxRows = 1e6;

// Buffers rows of name, x, y, 0.000, station. Numbered stations are first + k·interval, so no
// rounding builds up, and one counter numbers them across every stretch of the curve.
class StationWriter {
 public:
  StationWriter(CCurveDesign& design, double first, double interval)
      : design_(design), first_(first), interval_(interval) {}

  double Next() const { return first_ + static_cast<double>(k_) * interval_; }

  void Named(const CString& name, double x, double y, double station) { Line(name, x, y, station); }
  void NamedAt(const CString& name, double station) {
    xyhCoord p;
    if (design_.GetCoordinate(station, p)) Line(name, p.x, p.y, station);
  }
  // Numbered points while the next station lies before `end` by more than
  // the tolerance; never more than a list can hold, whatever the end.
  void NumberedBefore(double end, double tolerance) {
    // Stops within tolerance of end, so a station on a main point is written once, under that
    // point's name. A refused station is skipped but still counts in k_.
    for (double s = Next(); end - s > tolerance; s = Next()) {
      // Reaching kMaxRows marks the whole export as refused.
      if (k_ >= static_cast<long long>(kMaxRows)) {
        tooMany_ = true;
        return;
      }
      xyhCoord p;
      if (design_.GetCoordinate(s, p)) {
        CString name;
        name.Format(u"%d", ++number_);
        Line(name, p.x, p.y, s);
      }
      ++k_;
    }
  }
  const std::string& Bytes() const { return bytes_; }
  bool TooMany() const { return tooMany_; }

 private:
  void Line(const CString& name, double x, double y, double station) {
    CString line;
    line.Format(u"%s,%.4f,%.4f,0.000,%.4f\r\n", name, x, y, station);
    design::AppendAnsi(bytes_, line);
  }

  CCurveDesign& design_;
  double first_, interval_;
  long long k_ = 0;
  int number_ = 0;
  bool tooMany_ = false;
  std::string bytes_;
};

}  // namespace

int CCurveDesign::Export(CString path, double interval, int mileageType) {
  // A non-finite or near-zero interval returns 0. A record of no known type returns 1 and writes
  // nothing.
  if (!std::isfinite(interval) || std::fabs(interval) < 1e-4) return 0;
  // A negative interval would never reach the end of the curve.
  if (interval < 0.0) return 0;
  if (Curve.Type < 1 || Curve.Type > 3) return 1;

  // A line's length and start station are worked out here, so it exports even when never computed.
  if (Curve.Type == 1) {
    const xyhCoord& a = Curve.StartPoint.Coord;
    const xyhCoord& b = Curve.SecondPoint.Coord;
    Curve.Length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    Curve.StartMileage = Curve.MileageAt == 0 ? Curve.Mileage : Curve.Mileage - Curve.Length;
  }
  const double S = Curve.StartMileage, L = Curve.Length;
  if (!std::isfinite(S) || !std::isfinite(L)) return 0;
  // The 8 extra rows cover the named points, at most six for a transition.
  if (L / interval + 8.0 > kMaxRows) return 0;

  double first = 0.0;
  // first comes from the curve start or a round station, as mileageType asks; a 0 refuses the
  // export.
  if (!FirstStationBeyond(S, S + L, interval, mileageType == 1, first)) return 0;
  StationWriter w(*this, first, interval);
  // JD comes first, then the main points in station order with numbered stations between them.
  switch (Curve.Type) {
    case 1: {
      w.Named(Curve.StartPoint.Name, Curve.StartPoint.Coord.x, Curve.StartPoint.Coord.y, S);
      w.NumberedBefore(S + L, 1e-6);
      w.Named(Curve.SecondPoint.Name, Curve.SecondPoint.Coord.x, Curve.SecondPoint.Coord.y, S + L);
      break;
    }
    case 2: {
      double jx, jy;
      JDPoint(jx, jy);
      w.Named(u"JD", jx, jy, S + CircleTangent);
      w.NamedAt(u"ZY", S);
      w.NumberedBefore(CircleMileageQZ, 1e-6);
      w.NamedAt(u"QZ", CircleMileageQZ);
      w.NumberedBefore(MileageYZ, 1e-6);
      w.NamedAt(u"YZ", MileageYZ);
      break;
    }
    case 3: {
      // Local (0, TangentLength) is JD, as fixed by the point pairs of ComputeTransition.
      double X = 0.0, Y = TangentLength;
      Convert.XYtoXY(X, Y);
      w.Named(u"JD", X, Y, MileageJD);
      w.NamedAt(u"ZH", MileageZH);
      w.NumberedBefore(MileageHY, 1e-6);
      w.NamedAt(u"HY", MileageHY);
      w.NumberedBefore(MileageQZ, 1e-6);
      w.NamedAt(u"QZ", MileageQZ);
      w.NumberedBefore(MileageYH, 1e-6);
      w.NamedAt(u"YH", MileageYH);
      w.NumberedBefore(MileageHZ, 1e-6);
      w.NamedAt(u"HZ", MileageHZ);
      break;
    }
  }
  // A buffer cut off by the row limit is not written; otherwise the file is replaced with it.
  if (w.TooMany()) return 0;
  return design::ReplaceFile(path, w.Bytes()) ? 1 : 0;
}
