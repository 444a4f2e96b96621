/*
 * Computes heights along a vertical profile made of curves at grade change points, and reads and
 * writes the profile file. A file holds only the entered values. InitVerCurveElement turns the
 * grades from percent into fractions and derives each curve's start, end and centre, which
 * CalculateVerCurveElevation then uses. CalculateProfileElevation picks the element with
 * FindVerCurveElement and evaluates it; where a curve gives no finite height, the grade lines
 * stand in.
 */
#include "design/VerCurveElement.h"

#include <cmath>

#include "design/DesignText.h"
#include "platform/Numbers.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The grade lines through the change point: where a curve has no formula
// (degenerate values) the profile follows its grades.
double GradeLine(const VerCurveElement& e, double x) {
  const double i = x < e.Mileage ? e.GradeIn : e.GradeOut;
  return e.Height + (x - e.Mileage) * i;
}

}  // namespace

void InitVerCurveElement(VerCurveElement& element, VerCurveElement entered) {
  element = entered;
  VerCurveElement& e = element;
  // For example, a grade of 2.5 becomes 0.025. An unknown method stops right after this step,
  // leaving the derived fields as entered.
  e.GradeIn *= 0.01;
  e.GradeOut *= 0.01;
  const double i1 = e.GradeIn, i2 = e.GradeOut, xV = e.Mileage, zV = e.Height, R = e.Radius;
  if (e.Method < 0 || e.Method > 2) return;
  // Sign is 1 when the grade falls through the point (a crest), -1 when it rises, and 0 when both
  // grades are equal.
  e.Sign = (i1 - i2 < 0) ? -1 : (i1 - i2 > 0 ? 1 : 0);
  switch (e.Method) {
    case 0: {
      // The arc is tangent to both grades: it turns by the difference of
      // their angles.
      const double a1 = std::atan(i1), a2 = std::atan(i2);
      const double omega = std::fabs(a1 - a2);
      // For example, i1 = 0.02, i2 = -0.01 and R = 10000 give omega ≈ 0.03 rad and T ≈ 150 m, so
      // the arc starts about 150 m before the point. For a crest, the centre lies R along the
      // normal below the in-grade.
      const double T = R * std::tan(omega / 2.0);
      e.StartMileage = xV - T * std::cos(a1);
      e.StartHeight = zV - T * std::sin(a1);
      e.EndMileage = xV + T * std::cos(a2);
      e.EndHeight = zV + T * std::sin(a2);
      e.CenterMileage = e.StartMileage + R * std::cos(a1 - e.Sign * kHalfPi);
      e.CenterHeight = e.StartHeight + R * std::sin(a1 - e.Sign * kHalfPi);
      break;
    }
    case 1:
      // Only the ends are set here; the method-1 height is computed from the point and the
      // in-grade.
      e.StartMileage = xV - e.Length * 0.5;
      e.EndMileage = xV + e.Length * 0.5;
      break;
    case 2:
      e.StartMileage = xV - e.LengthIn;
      e.EndMileage = xV + e.LengthOut;
      e.StartHeight = zV - e.LengthIn * i1;
      e.EndHeight = zV + e.LengthOut * i2;
      break;
  }
}

int CalculateVerCurveElevation(const VerCurveElement& e, double x, double& stationOut, double& elevation) {
  if (e.Method < 0 || e.Method > 2) return 0;
  const double i1 = e.GradeIn, i2 = e.GradeOut, xV = e.Mileage, zV = e.Height, R = e.Radius;
  const double xA = e.StartMileage, xB = e.EndMileage;
  // Outside the curve, or for degenerate values, z stays on the grade lines.
  const bool inside = xA <= x && x <= xB;
  double z = GradeLine(e, x);
  switch (e.Method) {
    case 0:
      if (inside && e.Sign != 0 && R > 0.0) {
        const double d = x - e.CenterMileage, root = R * R - d * d;
        if (root >= 0.0) z = e.CenterHeight + e.Sign * std::sqrt(root);
      }
      break;
    case 1:
      if (inside && R > 0.0) {
        const double q = x - xA;
        z = zV + (x - xV) * i1 - e.Sign * q * q / (2.0 * R);
      }
      break;
    case 2: {
      const double L1 = e.LengthIn, L2 = e.LengthOut, L = e.Length;
      const double q = x - xA;
      if (inside && L1 > 0.0 && L2 > 0.0 && L > 0.0 && q <= L) {
        const double zA = zV - i1 * L1, zB = zV + i2 * L2;
        const double u = 2.0 * ((zA - zB) + i1 * L1 + i2 * L2);
        const double a1 = ((i2 - i1) * L2 - u) / (L1 * L);
        const double a2 = ((i2 - i1) * L1 + u) / (L2 * L);
        // The two parabolas meet at q = L1 with the same height and the same slope, i1 + a1·L1.
        if (q <= L1) {
          z = zA + q * (i1 + a1 * q / 2.0);
        } else {
          const double p = q - L1;
          z = zA + L1 * (i1 + a1 * L1 / 2.0) + p * (i1 + a1 * L1 + a2 * p / 2.0);
        }
      }
      break;
    }
  }
  if (!std::isfinite(z)) z = GradeLine(e, x);
  if (!std::isfinite(z)) return 0;
  stationOut = x;
  elevation = z;
  return 1;
}

int FindVerCurveElement(const VerCurveProfile& profile, double station) {
  const INT_PTR n = profile.GetSize();
  if (n == 0) return -1;
  // The first element ending at or past the station wins, so the elements must be in increasing
  // mileage. A station past the last end uses the last element's out-grade.
  for (INT_PTR i = 0; i < n; ++i)
    if (profile[i].EndMileage >= station) return static_cast<int>(i);
  return static_cast<int>(n - 1);
}

int CalculateProfileElevation(const VerCurveProfile& profile, double station, double& elevation) {
  const int i = FindVerCurveElement(profile, station);
  if (i < 0) return 0;
  double s;
  return CalculateVerCurveElevation(profile[i], station, s, elevation);
}

BOOL ReadVerCurveProfile(CString path, VerCurveProfile& profile) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  CString text;
  if (!design::ReadAnsiText(path, text)) return FALSE;
  // The old profile is cleared only once the file has been read.
  profile.RemoveAll();
  for (const CString& line : design::SplitLines(text)) {
    const std::vector<CString> f = design::SplitFields(line, 9);
    VerCurveElement e;
    e.Mileage = _tstof(f[0]);
    e.Height = _tstof(f[1]);
    e.Radius = _tstof(f[2]);
    e.GradeIn = _tstof(f[3]);
    e.GradeOut = _tstof(f[4]);
    e.Length = _tstof(f[5]);
    e.LengthIn = _tstof(f[6]);
    e.LengthOut = _tstof(f[7]);
    e.Method = _ttoi(f[8]);
    profile.Add(e);
  }
  return TRUE;
}

BOOL SaveVerCurveProfile(CString path, const VerCurveProfile& profile) {
  path.Trim();
  if (path.IsEmpty()) return FALSE;
  std::string bytes;
  CString line;
  for (INT_PTR i = 0; i < profile.GetSize(); ++i) {
    const VerCurveElement& e = profile[i];
    // Values are written with three decimals, so they are rounded on saving.
    line.Format(u"%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%d,\r\n", e.Mileage, e.Height, e.Radius, e.GradeIn,
                e.GradeOut, e.Length, e.LengthIn, e.LengthOut, e.Method);
    design::AppendAnsi(bytes, line);
  }
  return design::ReplaceFile(path, bytes) ? TRUE : FALSE;
}
