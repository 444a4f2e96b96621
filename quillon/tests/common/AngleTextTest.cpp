#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "common/AngleText.h"
#include "platform/StringTable.h"
#include "platform/testing/Paths.h"
#include "res/StringTable.h"

namespace {

class AngleText : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterQuillonStrings();
    platform::SetResourceLanguage(LANG_ZH_CN);
  }
  void TearDown() override { platform::SetResourceLanguage(LANG_ZH_CN); }
};

struct ToStringCase {
  double angle;
  int format;
  int decimals;
  const char16_t* expected;
};

TEST_F(AngleText, AngleToStringTable) {
  const ToStringCase cases[] = {
      {12.5822222, 0, 2, u"12.345600"},
      {12.5822222, 1, 2, u"12:34:56.00"},
      {12.5822222, 2, 2, u"012°34′56.00″"},
      {12.5822222, 3, 2, u"12.58"},
      {12.5822222, 4, 2, u"45296"},
      {12.5822222, 5, 2, u"0.219601204608"},
      {12.5822222, 0, 0, u"12.3456"},
      {12.5822222, 2, 0, u"012°34′56″"},
      {12.999999999, 0, 2, u"13.000000"},
      {0.00005, 0, 2, u"0.000018"},
      {-0.0000005, 0, 2, u"0.000000"},
      {-12.5822222, 0, 2, u"-12.345600"},
      {-12.5822222, 1, 2, u"-12:34:56.00"},
      {-12.5822222, 2, 2, u"-012°34′56.00″"},
      {-12.5822222, 3, 2, u"-12.58"},
      {1.5, 3, 6, u"01.500000"},
      {12.5822222, 9, 2, u"12.345600"},
      // Seconds that round up to 60 carry into the minutes and degrees.
      {10.0 + 59.0 / 60 + 59.996 / 3600, 1, 2, u"11:00:00.00"},
      {10.0 + 20.0 / 60 + 59.6 / 3600, 1, 0, u"10:21:00"},
      {10.0 + 20.0 / 60 + 59.996 / 3600, 0, 2, u"10.210000"},
      // Whole seconds round half away from zero on both sides.
      {-12.5822222, 4, 2, u"-45296"},
      {-0.0001 / 3600, 4, 0, u"0"},
      // No signed zeros.
      {-0.0000001, 3, 2, u"00.00"},
      {-1e-15, 5, 2, u"0.000000000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AngleToString(c.angle, c.format, c.decimals), CString(c.expected))
        << c.angle << " format " << c.format << " decimals " << c.decimals;
  }
}

// The packed text rounds the seconds once, to the digits it writes, and
// carries a rounded 60″ into the minute and 60′ into the degree; digits a
// double does not hold of the angle are written as zeros, not as noise.
TEST_F(AngleText, PackedTextRoundsToItsDigitsAndCarries) {
  const ToStringCase cases[] = {
      // Typed as 43.58 and -121.17 (packed) and written with 12 decimals.
      {43.0 + 58.0 / 60, 0, 12, u"43.5800000000000000"},
      {-(121.0 + 17.0 / 60), 0, 12, u"-121.1700000000000000"},
      {-(121.0 + 10.0 / 60 + 12.0 / 3600), 0, 12, u"-121.1012000000000000"},
      {0.0, 0, 12, u"0.0000000000000000"},
      {180.0, 0, 12, u"180.0000000000000000"},
      {-180.0, 0, 12, u"-180.0000000000000000"},
      {-180.0, 2, 6, u"-180°00′00.000000″"},
      {-180.0, 1, 12, u"-180:00:00.000000000000"},
      // x°59′59.99995″ is kept with 5 decimals; with 4, 59.99996″ carries
      // into the minute and the degree and 59.99994″ does not.
      {10.0 + 59.0 / 60 + 59.99995 / 3600, 0, 5, u"10.595999995"},
      {10.0 + 59.0 / 60 + 59.99996 / 3600, 0, 4, u"11.00000000"},
      {10.0 + 59.0 / 60 + 59.99994 / 3600, 0, 4, u"10.59599999"},
      {-(10.0 + 59.0 / 60 + 59.99996 / 3600), 0, 4, u"-11.00000000"},
      {359.0 + 59.0 / 60 + 59.99996 / 3600, 0, 4, u"360.00000000"},
      {10.0 + 59.0 / 60 + 59.99996 / 3600, 2, 4, u"011°00′00.0000″"},
      {10.0 + 59.0 / 60 + 59.99996 / 3600, 1, 0, u"11:00:00"},
      {43.0 + 59.0 / 60 + 59.999999999999 / 3600, 0, 12, u"44.0000000000000000"},
      // The sign goes with what is written: none when it rounds to zero.
      {-0.000002, 0, 0, u"0.0000"},
      {-0.000002, 0, 2, u"-0.000001"},
      {-0.0000005, 0, 6, u"-0.0000001800"},
      {-0.0000005, 1, 2, u"0:00:00.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AngleToString(c.angle, c.format, c.decimals), CString(c.expected))
        << c.angle << " format " << c.format << " decimals " << c.decimals;
  }
  // Typed with more digits than kept: rounded to the kept ones.
  EXPECT_EQ(AngleToString(StringToAngle(u"43.58123456789", 0), 0, 6), CString(u"43.5812345679"));
  EXPECT_EQ(AngleToString(StringToAngle(u"-0.000000004999", 0), 0, 6), CString(u"-0.0000000050"));
  EXPECT_EQ(AngleToString(StringToAngle(u"-0.000000004999", 0), 0, 5), CString(u"-0.000000005"));
  EXPECT_EQ(AngleToString(StringToAngle(u"-0.000000004999", 0), 0, 4), CString(u"0.00000000"));
  // A packed number whose binary value lies just below its minutes digit
  // still reads as those minutes, not as the minute before and 100″.
  for (double deg : {359.0, 300.0, 123.0, 43.0}) {
    for (double minutes : {58.0, 59.0, 1.0}) {
      const double packed = deg + minutes / 100, angle = deg + minutes / 60;
      EXPECT_NEAR(StringToAngle(CString::FromUtf8(std::to_string(packed)), 0), angle, 1e-12) << packed;
      EXPECT_NEAR(ConvertAngleDMS(packed, TRUE) / 0.017453292519943295, angle, 1e-12) << packed;
      EXPECT_NEAR(ConvertAngleDMS(-packed, TRUE) / 0.017453292519943295, -angle, 1e-12) << packed;
    }
  }
  // Packed texts within the kept digits read back to the same angle and
  // are written again as they were.
  for (const char16_t* text :
       {u"43.5800000000000000", u"-121.1700000000000000", u"0.0000000000000000", u"180.0000000000000000",
        u"-180.0000000000000000", u"89.5959999999000000", u"359.5959999999000000", u"0.0000000100000000",
        u"12.3456789012340000", u"-0.0030000000000000", u"1.0000000000000000"}) {
    EXPECT_EQ(AngleToString(StringToAngle(text, 0), 0, 12), CString(text)) << CString(text).ToUtf8();
  }
  // Whole seconds over the range, minutes and degrees at their ends
  // included, are written exactly and read back to the same text.
  for (int d : {0, 1, 43, 89, 90, 121, 179, 180, 359}) {
    for (int m : {0, 1, 30, 58, 59}) {
      for (int s : {0, 1, 29, 59}) {
        for (double sign : {1.0, -1.0}) {
          const double angle = sign * (d + m / 60.0 + s / 3600.0);
          CString packed;
          packed.Format(u"%s%d.%02d%02d000000000000", sign < 0 && (d || m || s) ? u"-" : u"", d, m, s);
          EXPECT_EQ(AngleToString(angle, 0, 12), packed);
          EXPECT_EQ(AngleToString(StringToAngle(packed, 0), 0, 12), packed);
        }
      }
    }
  }
}

// An angle that is no number or too large for any angle text gives an
// empty text in every format.
TEST_F(AngleText, NonFiniteAndHugeAnglesGiveAnEmptyText) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  for (double a : {inf, -inf, nan, 1e20, -1e30, 1e300, 9.3e15}) {
    for (int format = 0; format <= 6; ++format) {
      for (int decimals : {0, 6, 12}) {
        EXPECT_EQ(AngleToString(a, format, decimals), CString()) << a << " format " << format;
      }
    }
  }
  EXPECT_EQ(AngleToString(1e9, 0, 2), CString(u"1000000000.000000"));
  EXPECT_EQ(AngleToString(-1e9, 4, 0), CString(u"-3600000000000"));
  EXPECT_TRUE(IsAngleWithin(360.0, 360.0));
  EXPECT_TRUE(IsAngleWithin(-90.0, 90.0));
  for (double a : {360.0000001, -1e20, inf, nan}) EXPECT_FALSE(IsAngleWithin(a, 360.0)) << a;
}

TEST_F(AngleText, EnglishSymbols) {
  platform::SetResourceLanguage(LANG_EN_GB);
  EXPECT_EQ(AngleToString(12.5822222, 2, 2), CString(u"012d34m56.00s"));
  EXPECT_NEAR(StringToAngle(CString(u"12d34m56.00s"), 2), 12.582222222, 1e-9);
}

TEST_F(AngleText, StringToAngleTable) {
  struct Case {
    const char16_t* text;
    int format;
    double expected;
  } cases[] = {
      {u"12.34055", 0, 12.0 + 34.0 / 60 + 5.5 / 3600},
      {u"-12:34:56", 1, -(12.0 + 34.0 / 60 + 56.0 / 3600)},
      {u"12°30", 2, 12.5},
      {u"3600", 4, 1.0},
      {u"1", 5, 57.29577951308232},
      {u"", 0, 0.0},
      {u"  12.5abc", 3, 12.5},
      {u"12:30", 1, 12.5},
      {u"-012°34′56.00″", 2, -(12.0 + 34.0 / 60 + 56.0 / 3600)},
      {u"abc", 0, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(StringToAngle(CString(c.text), c.format), c.expected, 1e-9) << CString(c.text).ToUtf8();
  }
}

TEST_F(AngleText, ConvertAngleDms) {
  EXPECT_NEAR(ConvertAngleDMS(30.99999999 * 0.017453292519943295, FALSE), 31.0, 1e-12);
  EXPECT_NEAR(ConvertAngleDMS(12.34055, TRUE), (12.0 + 34.0 / 60 + 5.5 / 3600) * 0.017453292519943295, 1e-15);
  EXPECT_TRUE(std::signbit(ConvertAngleDMS(0.0, TRUE)));
  EXPECT_TRUE(std::signbit(ConvertAngleDMS(0.0, FALSE)));
  EXPECT_NEAR(ConvertAngleDMS(-0.5, FALSE), -ConvertAngleDMS(0.5, FALSE), 1e-15);
  // Round trip through the packed form keeps a hundredth of a second.
  for (double deg : {0.5, 12.3456789, 45.0, 119.999, 179.5}) {
    double packed = ConvertAngleDMS(deg * 0.017453292519943295, FALSE);
    EXPECT_NEAR(ConvertAngleDMS(packed, TRUE) / 0.017453292519943295, deg, 0.01 / 3600) << deg;
  }
}

TEST_F(AngleText, TrimTrailingZerosAndNextPointName) {
  EXPECT_EQ(TrimTrailingZeros(u"12.34000"), CString(u"12.34"));
  EXPECT_EQ(TrimTrailingZeros(u"12.000"), CString(u"12.0"));
  EXPECT_EQ(TrimTrailingZeros(u"0.0"), CString(u"0.0"));
  EXPECT_EQ(TrimTrailingZeros(u"100"), CString(u"100"));  // an integer keeps its zeros

  EXPECT_EQ(NextPointName(u"", 1), CString(u"Pt1"));
  EXPECT_EQ(NextPointName(u"P0009", 1), CString(u"P0010"));
  EXPECT_EQ(NextPointName(u"P009", 1), CString(u"P010"));
  EXPECT_EQ(NextPointName(u"P99", 1), CString(u"P100"));
  EXPECT_EQ(NextPointName(u"a9", 5), CString(u"a14"));
  EXPECT_EQ(NextPointName(u"ABC", 1), CString(u"ABC0"));
  EXPECT_EQ(NextPointName(u"Pt", 1), CString(u"Pt0"));
  // Longer than any integer type: incremented as text.
  EXPECT_EQ(NextPointName(u"X99999999999999999999", 1), CString(u"X100000000000000000000"));
  EXPECT_EQ(NextPointName(u"X12345678901234567890", 10), CString(u"X12345678901234567900"));
}

// The DMS texts of formats 1 and 2 agree with GeographicLib's GeoConvert,
// carries included.
TEST_F(AngleText, DmsAgreesWithGeoConvert) {
  ASSERT_TRUE(platform::testing::HaveProgram("GeoConvert")) << "GeographicLib's GeoConvert is missing";
  const double angles[] = {12.5822222, 10.0 + 59.0 / 60 + 59.996 / 3600, 0.00005, 45.999999, 100.1234567,
                           33.0 + 20.0 / 60 + 59.9951 / 3600};
  for (double a : angles) {
    for (int n : {0, 1, 2, 3}) {
      char cmd[256];
            // The angle as a longitude; -p n gives n + 1 decimals of seconds.
      std::snprintf(cmd, sizeof cmd, "echo '0 %.12f' | GeoConvert -: -p %d", a, n - 1);
      std::string out = platform::testing::RunCommand(cmd);
      // GeoConvert writes "lat lon" with a hemisphere letter: take the longitude.
      std::string lat = out.substr(out.find(' ') + 1);
      while (!lat.empty() && (lat.back() == '\n' || lat.back() == 'E')) lat.pop_back();
      CString ours = AngleToString(a, ANGLE_FORMAT_COLON_DMS, n);
      // GeoConvert pads degrees to two digits: drop leading zeros for the comparison.
      while (lat.size() > 1 && lat[0] == '0' && lat[1] != ':') lat.erase(0, 1);
      EXPECT_EQ(ours.ToUtf8(), lat) << a << " with " << n << " decimals";
    }
  }
}

}  // namespace
