// The base-change correction: its local plane against cs2cs, the rule
// against a cct pipeline (also above 1500 m, where the plane is scaled to the
// fix's height), and "BaseChangeCorrectPar.cfg" read, written and checked by
// xmllint.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "RecordTestSupport.h"
#include "cartwell/CoordinateConvert.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/BaseChangeRule.h"
#include "platform/testing/Paths.h"

namespace {

using platform::testing::RunCommand;

// Multiplies degrees into radians: the fixes are kept in degrees, while BLH2xyh and std::sin take
// radians.
constexpr double kDeg = 0.017453292519943295;

// Gives the converter the ellipsoid that the PROJ commands name, a semi-major axis of 6378137 m
// and an inverse flattening of 298.257223563. The ellipsoid is set after InitializeParameter.
CCoordinateConvert Wgs84() {
  CCoordinateConvert c;
  c.InitializeParameter();
  c.SetDestinationEllipsoid(6378137.0, 298.257223563);
  return c;
}

// Fails with a message naming the package when cct or cs2cs is not found. Both tests that run PROJ
// call it first.
void RequirePeers() {
  ASSERT_TRUE(platform::testing::HaveProgram("cct") && platform::testing::HaveProgram("cs2cs"))
      << "PROJ's cct and cs2cs are needed (proj-bin)";
}

struct Raw {
  double b, l, h;
};
// Latitude and longitude are in degrees and height in metres. The set covers both hemispheres, a
// point next to the equator and the prime meridian, a negative height, 1499 and 1501 m on either
// side of 1500 m, and heights up to 8848 m.
const Raw kFixes[] = {{30.5, 114.3, 25.0},   {-33.9, 151.2, 120.0}, {46.2, 7.3, 1499.0},
                      {31.4, 91.1, 3650.0},  {27.9, 86.9, 8848.0},  {60.1, -1.5, 1501.0},
                      {0.001, 0.002, -30.0}};

// For each fix at or under kLocalPlaneHeightLimit, the converter's plane with central meridian
// lon0 is compared with a unit-scale tmerc that has a 500000 m false easting.
TEST(BaseChangeRule, LocalPlaneMatchesCs2cs) {
  RequirePeers();
  CCoordinateConvert wgs = Wgs84();
  for (const Raw& r : kFixes) {
    if (r.h > kLocalPlaneHeightLimit) continue;
    // The point lies at r.l + dl and the meridian at r.l + dl/10, so the point is 0.9·dl degrees
    // off the meridian: 0, 0.63 east or 1.71 west.
    for (double dl : {0.0, 0.7, -1.9}) {
      const double lon0 = r.l + dl * 0.1;
      // The plane is set again before each BLH2xyh, so each projection uses its own meridian and
      // height.
      SetLocalPlane(wgs, lon0, r.h);
      double x, y, h;
      wgs.BLH2xyh(r.b * kDeg, (r.l + dl) * kDeg, r.h, x, y, h);
      char cmd[512];
      // The doubled %% passes a literal %.7f to cs2cs, so its output carries 0.1 µm, well under
      // the tolerance. Input goes as longitude, latitude, height because the source is
      // +proj=longlat.
      std::snprintf(cmd, sizeof cmd,
                    "echo '%.12f %.12f %.4f' | cs2cs -f %%.7f +proj=longlat +ellps=WGS84 +to +proj=tmerc "
                    "+lon_0=%.12f +k=1 +x_0=500000 +ellps=WGS84",
                    r.l + dl, r.b, r.h, lon0);
      const auto out = recordtest::Numbers(RunCommand(cmd));
      ASSERT_GE(out.size(), 2u) << cmd;
      // cs2cs prints easting before northing, while BLH2xyh gives x as northing and y as easting,
      // hence the crossed indices.
      EXPECT_NEAR(x, out[1], 1e-5) << cmd;
      EXPECT_NEAR(y, out[0], 1e-5) << cmd;
    }
  }
}

// PROJ's pipeline of the rule: tmerc at L', the shifts, inverse tmerc. Above
// 1500 m the plane's ellipsoid axis grows by H' (1 - e2 sin2 B) / sqrt(1 - e2)
// at each point, as the projection height does in the Gauss-Krueger engine:
// the forward step at B', the inverse at the latitude it arrives at.
TEST(BaseChangeRule, RuleMatchesCctPipeline) {
  RequirePeers();
  // Three sets of the six parameters. The last has a single non-zero field, so that one shift is
  // checked on its own.
  const BaseChangeCorrectParameter pars[] = {{2e-6, -3e-6, 0.25, 1.234, -2.345, 0.1},
                                             {-1e-5, 4e-6, -3.5, -12.5, 30.25, -1.75},
                                             {0, 0, 0, 100.0, 0, 0}};
  CCoordinateConvert wgs = Wgs84();
  // First eccentricity squared, e2 = 2f - f², used by the axis scaling below.
  const double f = 1 / 298.257223563, e2 = 2 * f - f * f;
  for (const auto& par : pars)
    for (const Raw& r : kFixes) {
      const BLHCoord got = ApplyBaseChangeRule(wgs, par, BLHCoord{r.b, r.l, r.h});
      // The geodetic differences are taken off first, giving the pipeline's input. The 1500 m test
      // in axis uses this h, so a fix near 1500 m can cross that line once DAltitude is removed.
      const double b = r.b - par.DLatitude, l = r.l - par.DLongitude, h = r.h - par.DAltitude;
      // Example: h = 3650 m at latitude 31.4° has sin² ≈ 0.2714, which gives 3650 × 0.99818 /
      // 0.99664 ≈ 3655.7 m, an axis of about 6381792.7 m.
      auto axis = [&](double lat) {
        const double s = std::sin(lat * kDeg);
        return h > 1500.0 ? 6378137.0 + h * (1 - e2 * s * s) / std::sqrt(1 - e2) : 6378137.0;
      };
      char cmd[1024];
      // cct reads longitude, latitude, height and time. The tmerc meridian is l itself, so the
      // point starts on it. The affine step adds Dy to easting, Dx to northing and Dh to height.
      std::snprintf(cmd, sizeof cmd,
                    "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f "
                    "+x_0=500000 +a=%.6f +rf=298.257223563 +step +proj=affine +xoff=%.6f +yoff=%.6f +zoff=%.6f",
                    l, b, h, l, axis(b), par.Dy, par.Dx, par.Dh);
      const auto plane = recordtest::Numbers(RunCommand(cmd));
      ASSERT_GE(plane.size(), 3u) << cmd;
      // out starts at the shifted input, so the first inverse uses the axis at b. The second pass
      // recomputes the axis at the latitude the first pass returned.
      std::vector<double> out{l, b, h};
      for (int pass = 0; pass < 2; ++pass) {
        // The plane coordinates go back with six decimals, one micrometre.
        std::snprintf(cmd, sizeof cmd,
                      "echo '%.6f %.6f %.6f 0' | cct -d 12 -I +proj=tmerc +lon_0=%.12f +x_0=500000 +a=%.6f "
                      "+rf=298.257223563",
                      plane[0], plane[1], plane[2], l, axis(out[1]));
        out = recordtest::Numbers(RunCommand(cmd));
        ASSERT_GE(out.size(), 3u) << cmd;
      }
      // 1e-9 degrees is about 0.1 mm; the Gauss-Krueger series there and
      // back stays within 0.05 mm of PROJ's tmerc.
      EXPECT_NEAR(got.L, out[0], 1e-9) << cmd;
      EXPECT_NEAR(got.B, out[1], 1e-9) << cmd;
      EXPECT_NEAR(got.H, out[2], 1e-6) << cmd;
    }
}

// A default-built parameter set must return each fix unchanged to 1e-9, above 1500 m as well as
// below it, with no PROJ tool involved.
TEST(BaseChangeRule, ZeroParametersGiveTheRawFix) {
  CCoordinateConvert wgs = Wgs84();
  for (const Raw& r : kFixes) {
    const BLHCoord got = ApplyBaseChangeRule(wgs, BaseChangeCorrectParameter{}, BLHCoord{r.b, r.l, r.h});
    EXPECT_NEAR(got.B, r.b, 1e-9);
    EXPECT_NEAR(got.L, r.l, 1e-9);
    EXPECT_NEAR(got.H, r.h, 1e-9);
  }
}

// Host maps a device path under the test root to the host file system. The config folder is made
// first so that saves can succeed.
class BaseChangeFile : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    std::filesystem::create_directories(Host("Proj/Config"));
  }
  std::filesystem::path File() { return Host("Proj/Config/BaseChangeCorrectPar.cfg"); }
};

// Builds a point of coordinate type 1 unless told otherwise. The tests pass 0 or 2 to get a
// refused point.
PointData Point(const char16_t* name, double b, double l, double h, double x, double y, double z, int type = 1) {
  PointData p;
  p.NAME = name;
  p.Latitude = b;
  p.Longitude = l;
  p.Altitude = h;
  p.North = x;
  p.East = y;
  p.Height = z;
  p.CoordinateType = type;
  p.PointType = 2;
  p.GPSID = u"GPS_0001";
  return p;
}

// Each setter saves the file, which is then checked as text, through a second object opened with
// TRUE that sees the saved values with no Load call, and by xmllint.
TEST_F(BaseChangeFile, RoundTripsToItsPrintedPrecisionAndPassesXmllint) {
  CBaseChangeCorrect c;
  c.SetPath(u"\\Proj\\Config", FALSE);
  ASSERT_TRUE(c.SetCorrectPoint(Point(u"旧基站", 30.123456789012345, 114.98765432109876, 23.456789, 3334567.1234567,
                                      512345.9876543, 21.1234567),
                                Point(u"B2", 30.1234, 114.9876, 24.5, 3334568.5, 512344.25, 22.0)));
  // Plane shifts are written with four decimals (1.23456 as 1.2346, -2.34567 as -2.3457).
  // DLatitude is written with twenty decimals and the point's North with six.
  ASSERT_TRUE(c.SetCorrectPar(1.23456789e-7, -9.87654321e-8, 0.123456789, 1.23456, -2.34567, 0.03456));
  const std::string text = recordtest::ReadHostFile(File());
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  for (const char* want : {"<DLatitude>0.00000012345678900000</DLatitude>", "<Dx>1.2346</Dx>", "<Dy>-2.3457</Dy>",
                           "<Dh>0.0346</Dh>", "<North>3334567.123457</North>", "<CurrectPoint>",
                           "<CoordinateType>1</CoordinateType>", "<GPSID>GPS_0001</GPSID>", "<Ver>1.0.1.1</Ver>"})
    EXPECT_NE(text.find(want), std::string::npos) << want;
  // Element order is part of the format: the original point precedes the current one, and the
  // parameters precede the coordinates.
  EXPECT_LT(text.find("<OriginalPoint>"), text.find("<CurrectPoint>"));
  EXPECT_LT(text.find("<CorrectParameter>"), text.find("<CorrectCoordinate>"));

  CBaseChangeCorrect back;
  back.SetPath(u"\\Proj\\Config", TRUE);
  const BaseChangeCorrectParameter p = back.GetCorrectPar();
  // DLatitude and DAltitude come back to 1e-20. Dx, Dy and Dh come back as their rounded text, not
  // as the values set.
  EXPECT_NEAR(p.DLatitude, 1.23456789e-7, 1e-20);
  EXPECT_NEAR(p.DAltitude, 0.123456789, 1e-20);
  EXPECT_DOUBLE_EQ(p.Dx, 1.2346);
  EXPECT_DOUBLE_EQ(p.Dy, -2.3457);
  EXPECT_DOUBLE_EQ(p.Dh, 0.0346);
  PointData ref, cur;
  EXPECT_TRUE(back.GetCorrectPoint(ref, cur));
  EXPECT_EQ(ref.NAME, CString(u"旧基站"));
  // Latitude survives to 1e-14, but North and Height come back rounded to six decimals, so
  // 21.1234567 returns as 21.123457.
  EXPECT_NEAR(ref.Latitude, 30.123456789012345, 1e-14);
  EXPECT_DOUBLE_EQ(ref.North, 3334567.123457);
  EXPECT_DOUBLE_EQ(ref.Height, 21.123457);
  EXPECT_EQ(ref.PointType, 2);
  EXPECT_EQ(cur.NAME, CString(u"B2"));
  EXPECT_EQ(cur.GPSID, CString(u"GPS_0001"));

  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint is needed (libxml2-utils)";
  int status = -1;
  // xmllint --noout prints nothing for a well-formed file and exits with 0. 2>&1 keeps its
  // messages in the captured output.
  RunCommand("xmllint --noout '" + File().string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0);
}

// A file whose root holds no base-change element makes Load return FALSE and clears parameters set
// earlier. A missing file does the same.
TEST_F(BaseChangeFile, WithoutBaseChangeConfigLoadsAsFalseWithZeroParameters) {
  CBaseChangeCorrect c;
  c.SetPath(u"\\Proj\\Config", FALSE);
  c.SetCorrectPar(1, 2, 3, 4, 5, 6);
  // Overwrites what SetCorrectPar has just saved, so Load sees only the foreign element.
  std::ofstream(File()) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><Other/></HEAD>";
  EXPECT_FALSE(c.Load());
  const BaseChangeCorrectParameter p = c.GetCorrectPar();
  EXPECT_EQ(p.DLatitude, 0.0);
  EXPECT_EQ(p.Dx, 0.0);
  EXPECT_EQ(p.Dh, 0.0);
  std::filesystem::remove(File());
  // SetCorrectPar writes the file again, so the second removal leaves Load with no file at all.
  c.SetCorrectPar(1, 2, 3, 4, 5, 6);
  std::filesystem::remove(File());
  EXPECT_FALSE(c.Load());
  EXPECT_EQ(c.GetCorrectPar().Dy, 0.0);
}

// A point of a coordinate type other than 1, in either position, is refused. The parameters, the
// stored points and the file's bytes stay as they were.
TEST_F(BaseChangeFile, PointOfAnotherCoordinateTypeChangesNothing) {
  CBaseChangeCorrect c;
  c.SetPath(u"\\Proj\\Config", FALSE);
  c.SetCorrectPar(1e-6, 2e-6, 0.5, 4, 5, 6);
  const auto before = recordtest::ReadHostFile(File());
  EXPECT_FALSE(c.SetCorrectPoint(Point(u"A", 1, 2, 3, 4, 5, 6, 0), Point(u"B", 1, 2, 3, 4, 5, 6)));
  EXPECT_FALSE(c.SetCorrectPoint(Point(u"A", 1, 2, 3, 4, 5, 6), Point(u"B", 1, 2, 3, 4, 5, 6, 2)));
  EXPECT_EQ(c.GetCorrectPar().DLatitude, 1e-6);
  PointData ref, cur;
  c.GetCorrectPoint(ref, cur);
  EXPECT_TRUE(ref.NAME.IsEmpty());
  EXPECT_EQ(recordtest::ReadHostFile(File()), before);
  // Accepted: the geodetic differences go to 0, the plane shifts stay.
  EXPECT_TRUE(c.SetCorrectPoint(Point(u"A", 1, 2, 3, 4, 5, 6), Point(u"B", 1, 2, 3, 4, 5, 6)));
  EXPECT_EQ(c.GetCorrectPar().DLatitude, 0.0);
  EXPECT_EQ(c.GetCorrectPar().DAltitude, 0.0);
  EXPECT_EQ(c.GetCorrectPar().Dy, 5.0);
}

// The save fails because the folder does not exist, yet the values stay in memory until Reset
// zeroes them.
TEST_F(BaseChangeFile, ParametersAreKeptWhenTheFolderIsMissing) {
  CBaseChangeCorrect c;
  c.SetPath(u"\\NoProject\\Config", FALSE);
  EXPECT_FALSE(c.SetCorrectPar(0, 0, 0, 1.5, -2.5, 0.25));
  EXPECT_EQ(c.GetCorrectPar().Dx, 1.5);
  EXPECT_EQ(c.GetCorrectPar().Dh, 0.25);
  c.Reset();
  EXPECT_EQ(c.GetCorrectPar().Dx, 0.0);
}

}  // namespace
