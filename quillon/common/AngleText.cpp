#include "common/AngleText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "res/StringTable.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// glibc writes a value that rounds to zero with its sign ("-0.00"); the
// program never shows a signed zero.
double Unsigned0(double v) { return v == 0.0 ? 0.0 : v; }

CString LoadSymbol(UINT id, const char16_t* fallback) {
  CString s;
  if (!s.LoadString(id)) s = fallback;
  return s;
}

// Seconds (or degrees) text: n decimals, zero-padded to two integer digits.
CString PaddedFixed(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  int width = decimals == 0 ? 2 : decimals + 3;
  CString conversion;
  conversion.Format(_T("%%0%d.%df"), width, decimals);
  CString out;
  out.Format(conversion.GetString(), Unsigned0(value));
  if (value < 0 && _tstof(out) == 0.0) out.Format(conversion.GetString(), 0.0);
  return out;
}

// Beyond this no value is an angle; it keeps every whole part of the texts
// well within a 64-bit integer.
constexpr double kLargestAngle = 1e9;
// Decimals of the seconds are written only down to a step of this many
// units in the last place of the angle: those below are noise of the
// binary value (of the text read, and of the arithmetic since).
constexpr double kNoiseUlps = 16.0;
// And never more than this many, so that the angle in units of the last
// decimal stays a whole number a double holds exactly.
constexpr int kMostDecimals = 15;

bool IsWritable(double angle) { return std::isfinite(angle) && std::fabs(angle) <= kLargestAngle; }

// |angle| as whole degrees, minutes and the seconds text with n decimals,
// zero-padded to two integer digits. The angle is rounded once, in units
// of the last digit written, so that a rounded 60 seconds or 60 minutes
// has already carried into the minutes and degrees; decimals beyond what
// the double holds are written as zeros. zero tells that all of it
// rounded to nothing.
void SplitDms(double magnitude, int decimals, long long& d, int& m, CString& secondsText, bool& zero) {
  const double seconds = magnitude * 3600.0;
  const double noise = kNoiseUlps * 3600.0 * (std::nextafter(magnitude, kLargestAngle * 2) - magnitude);
  int kept = 0;
  long long perSecond = 1;
  while (kept < decimals && kept < kMostDecimals && 1.0 / static_cast<double>(perSecond * 10) >= noise) {
    ++kept;
    perSecond *= 10;
  }
  const long long units = static_cast<long long>(std::nearbyint(seconds * static_cast<double>(perSecond)));
  const long long perMinute = 60 * perSecond, perDegree = 3600 * perSecond;
  d = units / perDegree;
  m = static_cast<int>(units % perDegree / perMinute);
  const long long s = units % perMinute;
  zero = units == 0;
  secondsText.Format(_T("%02lld"), s / perSecond);
  if (decimals == 0) return;
  CString fraction;
  if (kept > 0) fraction.Format(_T("%0*lld"), kept, s % perSecond);
  secondsText += _T(".") + fraction + CString(std::u16string(static_cast<size_t>(decimals - kept), u'0').c_str());
}

// The decomposition shared by the packed-number readers: whole degrees,
// minutes, seconds and hundredths, each nudged against a binary value just
// below the digit. The nudge grows with the error the double carries at
// each digit: a fixed 1e-12 read 359.58 as 359°57′ and "100″". A larger
// nudge only moves a part of a valid value into the next digit and leaves
// a small negative remainder, so the angle stays the same.
double PackedToDegrees(double magnitude) {
  const double error = magnitude * 1e-15;
  double d = std::floor(magnitude + std::max(1e-12, error));
  double frac = (magnitude - d) * 100.0;
  double m = std::floor(frac + std::max(1e-12, error * 1e2));
  frac = (frac - m) * 100.0;
  double s = std::floor(frac + std::max(1e-12, error * 1e4));
  double f = (frac - s) * 100.0;
  return s * 0.0002777777777777778 + f * 2.777777777777778e-06 + m * 0.016666666666666666 + d;
}

}  // namespace

CString AngleToString(double angle, int format, int decimals) {
  CString out;
  // No number, or none an angle text can hold: nothing to show.
  if (!IsWritable(angle)) return out;
  if (decimals < 0) decimals = 0;
  switch (format) {
    case ANGLE_FORMAT_DEGREES:
      return PaddedFixed(angle, decimals);
    case ANGLE_FORMAT_SECONDS: {
      // Whole seconds, rounded half away from zero.
      double s = angle * 3600.0;
      long long v = static_cast<long long>(s < 0 ? s - 0.5 : s + 0.5);
      out.Format(_T("%lld"), v);
      return out;
    }
    case ANGLE_FORMAT_RADIANS:
      out.Format(_T("%.12f"), Unsigned0(angle * kDegToRad));
      if (angle < 0 && _tstof(out) == 0.0) out.Format(_T("%.12f"), 0.0);
      return out;
    default:
      break;
  }

  long long d;
  int m;
  CString seconds;
  bool zero;
  SplitDms(std::fabs(angle), decimals, d, m, seconds, zero);
  if (format == ANGLE_FORMAT_COLON_DMS) {
    out.Format(_T("%lld:%02d:%s"), d, m, seconds);
  } else if (format == ANGLE_FORMAT_SYMBOL_DMS) {
    out.Format(_T("%03lld%s%02d%s%s%s"), d, LoadSymbol(IDS_ANGLE_DEGREE, u"°"), m,
               LoadSymbol(IDS_ANGLE_MINUTE, u"′"), seconds, LoadSymbol(IDS_ANGLE_SECOND, u"″"));
  } else {
    seconds.Remove(u'.');
    out.Format(_T("%lld.%02d%s"), d, m, seconds);
  }
  // The DMS texts carry the sign in front of the whole text, and only when
  // what is written is not zero.
  if (angle < 0 && !zero) out = _T("-") + out;
  return out;
}

double StringToAngle(CString text, int format) {
  if (text.IsEmpty()) return 0.0;
  switch (format) {
    case ANGLE_FORMAT_PACKED_DMS: {
      double v = _tstof(text);
      bool negative = false;
      if (v < 1e-10) {
        negative = true;
        v = -v;
      }
      double deg = v > 1e-9 ? PackedToDegrees(v) : 0.0;
      return negative ? -deg : deg;
    }
    case ANGLE_FORMAT_COLON_DMS:
    case ANGLE_FORMAT_SYMBOL_DMS: {
      bool negative = text.GetAt(0) == u'-';
      if (negative) text = text.Mid(1);
      CString fd, fm, fs;
      if (format == ANGLE_FORMAT_COLON_DMS) {
        int a = text.Find(u':');
        if (a < 0) {
          fd = text;
        } else {
          fd = text.Left(a);
          int b = text.Find(u':', a + 1);
          if (b < 0) {
            fm = text.Mid(a + 1);
          } else {
            fm = text.Mid(a + 1, b - a - 1);
            fs = text.Mid(b + 1);
          }
        }
      } else {
        CString deg = LoadSymbol(IDS_ANGLE_DEGREE, u"°");
        CString min = LoadSymbol(IDS_ANGLE_MINUTE, u"′");
        int a = text.Find(deg);
        if (a < 0) {
          fd = text;
        } else {
          fd = text.Left(a);
          CString rest = text.Mid(a + 1);
          int b = rest.Find(min);
          if (b < 0) {
            fm = rest;
          } else {
            fm = rest.Left(b);
            fs = rest.Mid(b + 1);
          }
        }
      }
      double angle = _tstof(fd) + _tstof(fm) / 60.0 + _tstof(fs) / 3600.0;
      return negative ? -angle : angle;
    }
    case ANGLE_FORMAT_SECONDS:
      return _tstof(text) * 0.0002777777777777778;
    case ANGLE_FORMAT_RADIANS:
      return _tstof(text) * kRadToDeg;
    default:
      return _tstof(text);
  }
}

double ConvertAngleDMS(double x, BOOL toRadians) {
  bool negative = false;
  if (x < 1e-10) {
    negative = true;
    x = -x;
  }
  double result = 0.0;
  if (toRadians) {
    result = (x > 1e-9 ? PackedToDegrees(x) : 0.0) * kDegToRad;
  } else {
    double d = 0, m = 0, s = 0, f = 0;
    if (x > 1e-9) {
      double deg = x * kRadToDeg + 1e-12;
      d = std::floor(deg);
      double mm = (deg - d) * 60.0 + 1e-12;
      m = std::floor(mm);
      double ss = (mm - m) * 60.0 + 1e-12;
      s = std::floor(ss);
      f = ss - s;
    }
    if (f * 10000.0 >= 9999.0) {
      s += 1;
      f = 0;
    }
    if (s >= 60) {
      m += 1;
      s = 0;
    }
    if (m >= 60) {
      d += 1;
      m = 0;
    }
    CString t;
    t.Format(_T("%.12f"), d + m * 0.01 + s * 0.0001 + f * 0.0001);
    result = _tstof(t);
  }
  return negative ? -result : result;
}

BOOL IsAngleWithin(double degrees, double largest) {
  return std::isfinite(degrees) && std::fabs(degrees) <= largest ? TRUE : FALSE;
}

CString TrimTrailingZeros(CString text) {
  // A text without a decimal point is an integer: its zeros are significant.
  if (text.Find(u'.') < 0) return text;
  int n = text.GetLength();
  while (n >= 2 && text.GetAt(n - 1) == u'0' && text.GetAt(n - 2) != u'.') --n;
  return text.Left(n);
}

CString NextPointName(CString name, int step) {
  if (name.IsEmpty()) return _T("Pt1");
  int end = name.GetLength();
  int start = end;
  while (start > 0 && name.GetAt(start - 1) >= u'0' && name.GetAt(start - 1) <= u'9') --start;
  if (start == end) return name + _T("0");

  // The digit run is incremented as text, so any length works.
  std::u16string digits = name.Mid(start).str();
  long long carry = step;
  bool negative = carry < 0;
  if (negative) {
    // A negative step: fall back to integer arithmetic on what fits.
    long long v = _ttoi64(digits.c_str()) + step;
    if (v < 0) v = 0;
    CString num;
    num.Format(_T("%lld"), v);
    while (num.GetLength() < static_cast<int>(digits.size())) num = _T("0") + num;
    return name.Left(start) + num;
  }
  for (int i = static_cast<int>(digits.size()) - 1; i >= 0 && carry > 0; --i) {
    long long v = (digits[static_cast<size_t>(i)] - u'0') + carry;
    digits[static_cast<size_t>(i)] = static_cast<char16_t>(u'0' + v % 10);
    carry = v / 10;
  }
  while (carry > 0) {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + carry % 10));
    carry /= 10;
  }
  return name.Left(start) + CString(digits);
}
