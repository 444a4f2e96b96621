// Every ellipsoid PROJ knows, imported from a ".DC" "65" record: the written
// numbers come back exactly, and with a "64" record the imported system
// projects as PROJ's cs2cs and GeographicLib's TransverseMercatorProj do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "CoordsysFixture.h"
#include "cartwell/CoordinateConvert.h"
#include "coordsys/CoordinateSystemSetDlg.h"
#include "geodesy_support/Peers.h"

namespace {

using geotest::Num;

struct Ellipsoid {
  std::string name, a, rf;  // a and 1/f as written into the record
};

// "name a=... rf=..." or "name a=... b=..." (b turned into 1/f); spheres
// have no flattening and are left out.
std::vector<Ellipsoid> ProjEllipsoids() {
  std::vector<Ellipsoid> out;
  std::istringstream in(platform::testing::RunCommand("proj -le"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string name, a, second;
    if (!(ls >> name >> a >> second) || a.rfind("a=", 0) != 0) continue;
    Ellipsoid e{name, a.substr(2), ""};
    if (second.rfind("rf=", 0) == 0) {
      e.rf = second.substr(3);
    } else if (second.rfind("b=", 0) == 0) {
      const double av = std::stod(e.a), bv = std::stod(second.substr(2));
      if (av == bv) continue;
      char text[32];
      std::snprintf(text, sizeof text, "%.9f", av / (av - bv));
      e.rf = text;
    }
    // A record's field holds 16 characters: longer numbers are written shorter.
    for (int digits = 15; e.rf.size() > 16 && digits > 6; --digits) {
      char text[32];
      std::snprintf(text, sizeof text, "%.*g", digits, std::stod(e.rf));
      e.rf = text;
    }
    if (!e.rf.empty()) out.push_back(e);
  }
  return out;
}

std::string Field(const std::string& text) {
  EXPECT_LE(text.size(), 16u) << text;
  return std::string(16 - std::min<size_t>(16, text.size()), ' ') + text;
}

// A projection record: central meridian 114, scale 1, false easting 500,000.
std::string Projection() {
  return "64  0" + Field("0.0") + Field("114.0") + Field("0") + Field("0.0") + Field("500000.0") + Field("0.0") +
         Field("1.0");
}

TEST(EllipsoidImport, EveryProjEllipsoidImportsExactlyAndProjectsAsThePeers) {
  GEO_REQUIRE_PEER("proj");
  GEO_REQUIRE_PEER("cs2cs");
  GEO_REQUIRE_PEER("TransverseMercatorProj");
  const std::vector<Ellipsoid> all = ProjEllipsoids();
  ASSERT_GE(all.size(), 30u);
  cstest::DeviceFolder dir;
  // Ten points within 3 degrees of the meridian.
  const double points[10][2] = {{22.5, 113.25}, {23.0, 114.0},  {30.25, 111.5}, {35.75, 116.9}, {40.1, 112.2},
                                {45.0, 115.5},  {18.3, 114.75}, {26.6, 111.1},  {33.3, 116.2},  {-12.5, 113.8}};
  std::vector<std::string> lonLat, latLon;
  for (const auto& p : points) {
    lonLat.push_back(Num(p[1]) + " " + Num(p[0]));
    latLon.push_back(Num(p[0]) + " " + Num(p[1]));
  }
  for (const Ellipsoid& e : all) {
    SCOPED_TRACE(e.name);
    cstest::WriteFile(dir.Host("e.DC"), "65  " + Field(e.a) + Field(e.rf) + "\r\n" + Projection() + "\r\n");
    CoordinateSystem_Parameter par;
    ASSERT_TRUE(CCoordinateSystemSetDlg::ParseJobFile(dir.Device("e.DC"), par));
    EXPECT_EQ(par.EllipsoidPar.Axis, std::stod(e.a));
    EXPECT_EQ(par.EllipsoidPar.ReciprocalofFlatRate, std::stod(e.rf));
    EXPECT_EQ(par.ProjectPar.Type, 2);

    const std::string ellps = " +a=" + e.a + " +rf=" + e.rf;
    const auto proj = geotest::RunPeer("cs2cs -f %.6f +proj=longlat" + ellps + " +to +proj=tmerc +lon_0=114 +k_0=1 "
                                       "+x_0=500000 +y_0=0" + ellps, lonLat);
    const auto geo = geotest::RunPeer("TransverseMercatorProj -p 6 -l 114 -k 1 -e " + e.a + " 1/" + e.rf, latLon);
    ASSERT_EQ(proj.size(), 10u);
    ASSERT_EQ(geo.size(), 10u);
    CCoordinateConvert convert;
    convert.SetDestinationEllipsoid(par.EllipsoidPar);
    convert.SetProjection(par.ProjectPar);
    for (int i = 0; i < 10; ++i) {
      xyhCoord xyh;
      convert.BLHToxyh(BLHCoord{points[i][0], points[i][1], 0.0}, xyh);
      EXPECT_NEAR(xyh.y, proj[i][0], 0.001) << i;
      EXPECT_NEAR(xyh.x, proj[i][1], 0.001) << i;
      EXPECT_NEAR(xyh.y, geo[i][0] + 500000.0, 0.001) << i;
      EXPECT_NEAR(xyh.x, geo[i][1], 0.001) << i;
    }
  }
}

}  // namespace
