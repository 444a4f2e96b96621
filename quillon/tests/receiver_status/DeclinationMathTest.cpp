// The declination's geometry: the meridian arc and the Gauss projection
// against GeographicLib and PROJ, and the azimuth rules.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "receiver/MagneticDeclinationMath.h"

namespace {

using platform::testing::HaveProgram;
using platform::testing::RunCommand;

// Multiplier from degrees to radians.
constexpr double kRad = 3.14159265358979323846 / 180;

// Runs a peer on lines of input; its output lines.
std::vector<std::string> Peer(const std::string& command, const std::string& input) {
  // Writes the input to a temporary file and feeds it to the command through shell redirection. A
  // non-zero exit status fails the check, but the output lines are still returned, and callers
  // compare their count.
  platform::testing::TempDir dir;
  const auto in = dir / "in.txt";
  std::ofstream(in) << input;
  int status = 0;
  std::istringstream out(RunCommand(command + " < " + in.string(), &status));
  EXPECT_EQ(0, status) << command;
  std::vector<std::string> lines;
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

TEST(DeclinationMath, MeridianArcAgreesWithGeodSolveAlongAMeridian) {
  if (!HaveProgram("GeodSolve")) SKIP_OR_FAIL_UNDER_CI() << "GeodSolve (package geographiclib-tools) is needed";
  std::ostringstream input;
  std::vector<double> lats;
  // Latitudes from 0.5 to 78 in steps of 2.5, which gives 32 lines, because the next step, 80.5,
  // passes the bound.
  for (double b = 0.5; b <= 80; b += 2.5) {
    lats.push_back(b);
    // Each line asks for the inverse geodesic from the equator to latitude b along longitude 0, so
    // its length is the meridian arc.
    input << "0 0 " << b << " 0\n";
  }
  const auto lines = Peer("GeodSolve -i -p 9", input.str());
  ASSERT_EQ(lats.size(), lines.size());
  for (size_t i = 0; i < lats.size(); ++i) {
    double azi1, azi2, s12;
    // GeodSolve -i prints the two azimuths and then the distance in metres. Only the distance is
    // checked.
    std::istringstream(lines[i]) >> azi1 >> azi2 >> s12;
    EXPECT_NEAR(s12, MeridianArc(kDeclinationF, lats[i] * kRad), 1e-4) << lats[i];
  }
}

// Seeded points over latitudes 0-60 and up to 3 degrees from the central
// meridian, both sides.
std::vector<std::pair<double, double>> Points() {
  std::vector<std::pair<double, double>> p;
  unsigned seed = 20261213;
  auto next = [&] {
    // A linear congruential step that wraps modulo 2^32 through unsigned arithmetic. The top 24
    // bits divided by 2^24 give a value in [0, 1).
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) / double(1u << 24);
  };
  // Latitudes fall in [0, 60) and longitudes in [111, 117).
  for (int i = 0; i < 60; ++i) p.emplace_back(60 * next(), 114 + (6 * next() - 3));
  // Adds two corners at the extremes: the equator at 3 degrees east of 114 and latitude 60 at 3
  // degrees west.
  p.emplace_back(0, 117);
  p.emplace_back(60, 111);
  return p;
}

TEST(DeclinationMath, GaussProjectionAgreesWithGeographicLibAndProj) {
  if (!HaveProgram("TransverseMercatorProj") || !HaveProgram("cs2cs"))
    SKIP_OR_FAIL_UNDER_CI() << "TransverseMercatorProj (geographiclib-tools) and cs2cs (proj-bin) are needed";
  std::ostringstream latLon, lonLat;
  latLon.precision(12);
  lonLat.precision(12);
  const auto points = Points();
  for (const auto& [b, l] : points) {
    latLon << b << " " << l << "\n";
    lonLat << l << " " << b << " 0\n";
  }
  // Scale 1 about 114 degrees east. This tool prints easting and northing without a false easting,
  // so 500000 is added when comparing.
  const auto exact = Peer("TransverseMercatorProj -k 1 -l 114", latLon.str());
  const auto proj = Peer(
      "cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lat_0=0 +lon_0=114 +k=1 +x_0=500000 +ellps=WGS84",
      lonLat.str());
  ASSERT_EQ(points.size(), exact.size());
  ASSERT_EQ(points.size(), proj.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // x is the northing and y the easting including 500000. The height passes through unchanged.
    const xyhCoord g = GaussProjection(points[i].first, points[i].second, 12.5, 114);
    double e, n;
    std::istringstream(exact[i]) >> e >> n;
    EXPECT_NEAR(n, g.x, 1e-4) << points[i].first << " " << points[i].second;
    EXPECT_NEAR(e + 500000, g.y, 1e-4) << points[i].first << " " << points[i].second;
    std::istringstream(proj[i]) >> e >> n;
    EXPECT_NEAR(n, g.x, 1e-4);
    EXPECT_NEAR(e, g.y, 1e-4);
    EXPECT_EQ(12.5, g.h);
  }
}

// x points north and y east. The azimuth runs clockwise from +x in [0, 360). Components of 5e-7
// count as zero, so a nearly zero vector gives 0.
TEST(DeclinationMath, AzimuthTable) {
  const struct {
    double dx, dy, az;
  } cases[] = {{0, 0, 0},    {0, 1, 90},     {0, -1, 270},  {-1, 0, 180},    {1, -1, 315},
               {-1, -1, 225}, {1, 1, 45},    {-1, 1, 135},  {1, 0, 0},       {5e-7, 5e-7, 0},
               {1, 5e-7, 0},  {-1, 5e-7, 180}, {5e-7, -1, 270}};
  for (const auto& c : cases) EXPECT_NEAR(c.az, CalcAzimuth(c.dx, c.dy), 1e-12) << c.dx << "," << c.dy;
}

// The result is a - b folded into half a turn. For example, 5 - 355 = -350 becomes 10, and 89 -
// 271 = -182 becomes 178.
TEST(DeclinationMath, AngleDifferenceCrossesNorth) {
  const struct {
    double a, b, d;
  } cases[] = {{5, 355, 10}, {355, 5, -10}, {100, 80, 20}, {0, 360, 0}, {360, 0, 0}, {89, 271, 178}, {180, 90, 90}};
  for (const auto& c : cases) EXPECT_NEAR(c.d, AngleDifference(c.a, c.b), 1e-12) << c.a << "," << c.b;
}

// The table pins down the rounding at exactly half a degree and for negative mean longitudes.
// Average4 is the plain mean: (1 + 2 + 3 + 4) / 4 = 2.5.
TEST(DeclinationMath, CentralMeridianTable) {
  const struct {
    double mean, l0;
  } cases[] = {{113.4999, 113}, {113.5, 114}, {-100.3, -99}, {0.2, 0}, {-0.7, 0}};
  for (const auto& c : cases) EXPECT_EQ(c.l0, DeclinationCentralMeridian(c.mean)) << c.mean;
  EXPECT_DOUBLE_EQ(2.5, Average4(1, 2, 3, 4));
}

}  // namespace
