#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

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
