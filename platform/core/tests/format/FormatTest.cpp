// Format against glibc's snprintf in the C locale, for every conversion,
// flag, width and precision the system's code uses.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <cstdio>
#include <locale.h>
#include <string>
#include <vector>

#include "platform/afx.h"

namespace {

// The string is widened byte by byte, which suits only ASCII formats, and every format here is
// ASCII.
std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

template <typename T>
std::string Reference(const std::string& fmt, T value) {
  // snprintf follows the thread's locale, so this thread is switched to a fresh C locale for the
  // call and then restored; the reference therefore never uses a decimal comma.
  locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  locale_t old = uselocale(c);
  char buf[512];
  std::snprintf(buf, sizeof buf, fmt.c_str(), value);
  uselocale(old);
  freelocale(c);
  return buf;
}

template <typename T>
std::string Ours(const std::string& fmt, T value) {
  CString s;
  // The value reaches Format as a variadic argument of its own type, and the result is turned into
  // UTF-8 to compare with snprintf's bytes.
  s.Format(Widen(fmt).c_str(), value);
  return s.ToUtf8();
}

const std::vector<std::string> kIntFormats = {
    "%d", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d", "%8.3d", "%-+6d|", "%i", "%ld", "%02d", "%3d", "%-3d|",
};
const std::vector<int> kInts = {0, 1, -1, 7, 42, -42, 255, 1000, 123456, -123456, 2147483647, -2147483647 - 1};

const std::vector<std::string> kUnsignedFormats = {"%u", "%x", "%X", "%02X", "%04x", "%#x", "%#X", "%8X", "%-8x|",
                                                   "%o", "%.4X", "%lu", "%lx", "%08lX"};
const std::vector<unsigned> kUnsigned = {0u, 1u, 15u, 16u, 255u, 256u, 0xBEEFu, 0x7fffffffu, 0xffffffffu};

const std::vector<std::string> kDoubleFormats = {
    "%f",    "%.0f",  "%.1f",  "%.2f",  "%.3f",   "%.4f",  "%.6f",  "%.8f",  "%.9f",  "%.10f", "%.12f",
    "%.16f", "%5.2f", "%05.2f", "%02.0f", "%-10.3f|", "%+.2f", "% .2f", "%10.4f", "%#.0f", "%e",   "%.3e",
    "%E",    "%12.4e", "%g",   "%.10g", "%G",    "%-12g|", "%#g",   "%+e",   "%lf",   "%.15g", "%010.3f",
};
const std::vector<double> kDoubles = {0.0,     -0.0,    1.0,       -1.0,       0.5,       1.5,         2.5,
                                      0.125,   1e-7,    123.456,   -123.456,   59.99999,  1234567.891, 3.14159265358979,
                                      1e20,    -1e-20,  0.0001234, 99.995,     314.15926, 6378137.0,   30.5,
                                      9.3e18,  -1e300,  1.7976931348623157e308};

}  // namespace

TEST(Format, IntegersMatchSnprintf) {
  for (const auto& f : kIntFormats)
    for (int v : kInts) {
      // %ld takes a long; our Format takes the argument's own size.
      std::string want = f.find('l') != std::string::npos ? Reference(f, static_cast<long>(v)) : Reference(f, v);
      EXPECT_EQ(Ours(f, v), want) << f << " " << v;
    }
}

TEST(Format, UnsignedAndHexMatchSnprintf) {
  for (const auto& f : kUnsignedFormats)
    for (unsigned v : kUnsigned) {
      std::string want =
          f.find('l') != std::string::npos ? Reference(f, static_cast<unsigned long>(v)) : Reference(f, v);
      EXPECT_EQ(Ours(f, v), want) << f << " " << v;
    }
}

TEST(Format, HexOfNegativeIntIsItsTwosComplement) {
  EXPECT_EQ(Ours("%X", -1), "FFFFFFFF");
  // BYTE 0xA5 is promoted to int 165 and prints as A5.
  EXPECT_EQ(Ours("%02X", static_cast<BYTE>(0xA5)), "A5");
  // The signed char -1 is promoted to int -1, so both sides print its 32-bit two's complement.
  EXPECT_EQ(Ours("%02x", static_cast<signed char>(-1)), Reference("%02x", -1));
  EXPECT_EQ(Ours("%d", static_cast<short>(-2)), "-2");
}

TEST(Format, DoublesMatchSnprintf) {
  for (const auto& f : kDoubleFormats)
    for (double v : kDoubles) EXPECT_EQ(Ours(f, v), Reference(f, v)) << f << " " << v;
}

// Values a cast to an integer cannot hold: printed as snprintf prints them,
// never converted, for every conversion.
TEST(Format, NonFiniteAndHugeValuesPrintAsSnprintfDoes) {
  // Infinity, NaN and values beyond the 64-bit range go through every double format and also
  // through integer conversions.
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& f : kDoubleFormats)
    for (double v : {inf, -inf, nan, -nan, 9223372036854775808.0, -1e19})
      EXPECT_EQ(Ours(f, v), Reference(f, v)) << f << " " << v;
  struct Case {
    const char* format;
    double value;
    const char* expected;
  } cases[] = {
      {"%d", inf, "inf"},         {"%d", -inf, "-inf"},    {"%i", nan, "nan"},
      {"%5d|", nan, "  nan|"},    {"%-6d|", -inf, "-inf  |"}, {"%d", 1e20, "100000000000000000000"},
      {"%u", 9223372036854775808.0, "9223372036854775808"}, {"%x", inf, "inf"},
      {"%X", -1e19, "-10000000000000000000"}, {"%d", -9223372036854775808.0, "-9223372036854775808"},
      {"%d", 12.9, "12"},          {"%d", -12.9, "-12"},
  };
  // An integer conversion of a double truncates toward zero (12.9 gives 12, -12.9 gives -12) and
  // keeps width and flags, so %5d| with NaN gives two spaces, then nan.
  for (const Case& c : cases) EXPECT_EQ(Ours(c.format, c.value), c.expected) << c.format << " " << c.value;
  // Minus 2 to the 63rd prints the same digits as %.0f.
  EXPECT_EQ(Ours("%d", -9223372036854775808.0), Reference("%.0f", -9223372036854775808.0));
}

TEST(Format, FloatArgumentsArePromoted) {
  float v = 0.1f;
  // The float is promoted to double in the variadic call, so the reference gets the double value
  // of 0.1f rather than 0.1.
  EXPECT_EQ(Ours("%.10f", v), Reference("%.10f", static_cast<double>(v)));
}

TEST(Format, CharactersAndStrings) {
  CString s;
  // A width pads with spaces on the left, and the minus flag moves the padding to the right.
  s.Format(_T("[%c][%3c][%-3c]"), _T('A'), _T('B'), _T('C'));
  EXPECT_EQ(s, CString(_T("[A][  B][C  ]")));
  s.Format(_T("%c"), 'x');
  EXPECT_EQ(s, CString(_T("x")));
  // A single call accepts a CString, wide pointers and an 8-bit string; %.2s cuts the text to 2
  // characters.
  s.Format(_T("[%s][%10s][%-10s][%.2s]"), CString(_T("ab")), _T("cd"), "ef", _T("ghij"));
  EXPECT_EQ(s, CString(_T("[ab][        cd][ef        ][gh]")));
  // Chinese text counts by character, not by byte.
  s.Format(_T("%-4s|"), _T("点名"));
  // Two characters plus two spaces fill the width of 4.
  EXPECT_EQ(s, CString(_T("点名  |")));
  // 8-bit arguments are ANSI code-page text.
  s.Format(_T("%s"), "\xB5\xE3");
  EXPECT_EQ(s, CString(_T("点")));
  // A width of 80 is honoured in full: 80 characters, then the bar at index 80, 81 in all.
  s.Format(_T("%-80s|"), _T("x"));
  EXPECT_EQ(s.GetLength(), 81);
  EXPECT_EQ(s.Find(_T('|')), 80);
}

TEST(Format, PercentAndMixedArguments) {
  CString s;
  s.Format(_T("%d%% %s=%.4f,%d"), 50, _T("x"), 1.23456789, -3);
  EXPECT_EQ(s, CString(_T("50% x=1.2346,-3")));
  // %02.0f rounds 59.6 to 60, and nothing carries into the minutes, which gives 070560.
  s.Format(_T("GPS_%02d%02d%02d_%02d%02d%02.0f"), 24, 3, 9, 7, 5, 59.6);
  EXPECT_EQ(s, CString(_T("GPS_240309_070560")));
  // AppendFormat adds to the existing text, and %05.2f pads 3.14 to 03.14.
  s.AppendFormat(_T("-%05.2f"), 3.14159);
  EXPECT_EQ(s, CString(_T("GPS_240309_070560-03.14")));
}

TEST(Format, MissingArgumentsDoNotCrash) {
  CString s;
  // No arguments follow the conversions; the test checks only that Format returns some text.
  s.Format(_T("%d %s %f"));
  EXPECT_FALSE(s.IsEmpty());
}

TEST(Format, StaysInTheCLocaleUnderAGermanEnvironment) {
  const char* old = std::setlocale(LC_ALL, nullptr);
  std::string saved = old ? old : "C";
  // The test needs this locale installed; the probe confirms that snprintf now uses a comma, so
  // the loops below show that Format ignores the global locale.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "locale de_DE.UTF-8 is not installed (package locales-all)";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5") << "the German locale should use a decimal comma";
  for (const auto& f : kDoubleFormats)
    for (double v : kDoubles) EXPECT_EQ(Ours(f, v), Reference(f, v)) << f << " " << v;
  for (const auto& f : kIntFormats) EXPECT_EQ(Ours(f, 1234567), Reference(f, 1234567)) << f;
  // _tstof parses a dot as the decimal point under this locale too.
  EXPECT_DOUBLE_EQ(_tstof(_T("12.5")), 12.5);
  // The saved locale name is restored so later tests run as before.
  std::setlocale(LC_ALL, saved.c_str());
}
