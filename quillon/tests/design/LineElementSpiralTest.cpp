// A line-element road with spirals between finite radii, turning right and
// then left, computed through its element road: the 20 m computed points
// against an independent evaluator that integrates a curvature linear in
// station with mpmath.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_Element.h"
#include "common/DeviceRootFixture.h"
#include "design/LineElementFile.h"
#include "design/RoadLibrary.h"
#include "platform/testing/Paths.h"

namespace {

Road_LineElement Piece(int type, int direction, double r0, double r1, double length) {
  Road_LineElement e;
  e.Type = type;
  e.Direction = direction;
  e.StartRadius = r0;
  e.EndRadius = r1;
  e.Length = length;
  return e;
}

// Signed curvature of a line-element radius: -1 stands for infinite.
double Curvature(double radius) { return radius == -1.0 ? 0.0 : 1.0 / radius; }

// Splits on commas, keeping empty fields between commas; a trailing comma adds no empty last
// field.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line);
  for (std::string s; std::getline(in, s, ',');) f.push_back(s);
  return f;
}

class LineElementSpiral : public DeviceRootTest {};

// Builds a road from a start record and twelve elements, computes it, exports points every 20 m,
// and checks each one against the Python evaluator within 1e-3.
TEST_F(LineElementSpiral, ComputedPointsFollowTheIntegratedCurvature) {
  CLineElementFile road;
  road.RoadName = u"SP";
  road.StartMileage = 1000.0;
  Road_LineElement start = Piece(1, -1, -1, -1, 50);
  start.Point.Coord = {3400000.0, 500000.0, 0.0};
  start.Mileage = 1000.0;
  start.Azimuth = 30.0;
  road.Elements.Add(start);
  Road_LineElement first = Piece(2, -1, -1, -1, 50);
  first.Azimuth = 30.0;
  road.Elements.Add(first);
  // Right turns use direction 1 with positive radii and left turns direction 0 with negative
  // radii. Each spiral's end radii match its neighbours (-1→400, 400, 400→200, 200, 200→-1), so
  // curvature runs on without jumps.
  const Road_LineElement rest[] = {
      Piece(4, 1, -1, 400, 60),     Piece(3, 1, 400, 400, 80),    Piece(4, 1, 400, 200, 50),
      Piece(3, 1, 200, 200, 40),    Piece(4, 1, 200, -1, 60),     Piece(2, -1, -1, -1, 30),
      Piece(4, 0, -1, -300, 50),    Piece(3, 0, -300, -300, 60),  Piece(4, 0, -300, -600, 40),
      Piece(4, 0, -600, -1, 40),    Piece(2, -1, -1, -1, 50)};
  for (const Road_LineElement& e : rest) road.Elements.Add(e);

  std::filesystem::create_directories(Host("Roads"));
  RoadLibraryItem item;
  CRoadDesign_Element design;
  CRoadDesign alignment;
  ASSERT_EQ(CString(), ComputeLineElementRoad(road, u"\\Roads", item, design, alignment));
  double total = 0.0;
  // Index 0 is the start record and is skipped: 50+60+80+50+40+60+30+50+60+40+40+50 gives 610 m.
  for (INT_PTR i = 1; i < road.Elements.GetSize(); ++i) total += road.Elements[i].Length;
  EXPECT_NEAR(total, item.Length, 1e-3);
  ASSERT_EQ(1, alignment.Export(u"\\Roads\\SP.txt", 20.0, 0.0, 0));

  // The computed points (kind "2") of the export, by station text.
  std::map<std::string, std::pair<double, double>> computed;
  std::ifstream in(Host("Roads/SP.txt"), std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    // Export lines may end in CR LF; the CR is dropped before splitting.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = Split(line);
    // Field 5 "2" marks a computed point. Fields 1 and 2 are x and y, and the station text in
    // field 4 is the key the evaluator's output is matched on.
    if (f.size() >= 6 && f[5] == "2") computed[f[4]] = {std::stod(f[1]), std::stod(f[2])};
  }
  // With 610 m at 20 m spacing, at least 29 computed points are required.
  ASSERT_GE(computed.size(), static_cast<size_t>(total / 20.0) - 1);

  // Evaluator input: a P line with start x, y, azimuth and mileage, one E line per element with
  // start curvature, end curvature and length, then one S line per station to evaluate.
  std::ostringstream oracle;
  oracle << "P 3400000 500000 30 1000\n";
  for (INT_PTR i = 1; i < road.Elements.GetSize(); ++i) {
    const Road_LineElement& e = road.Elements[i];
    const double k0 = e.Type == 2 ? 0.0 : Curvature(e.StartRadius);
    const double k1 = e.Type == 2 ? 0.0 : Curvature(e.EndRadius);
    // Seventeen significant digits carry each double to the script without rounding.
    oracle << "E " << std::setprecision(17) << k0 << " " << k1 << " " << e.Length << "\n";
  }
  for (const auto& [station, xy] : computed) oracle << "S " << station << "\n";
  platform::testing::TempDir tmp;
  std::ofstream(tmp / "road.txt") << oracle.str();
  const std::string script = (platform::testing::SourceDir() / "quillon/tests/design/road_oracle.py").string();
  int status = 0;
  const std::string out = platform::testing::RunCommand(
      "/usr/bin/python3 '" + script + "' < '" + (tmp / "road.txt").string() + "'", &status);
  ASSERT_EQ(0, status) << "python3-mpmath is needed: " << out;
  std::istringstream lines(out);
  size_t checked = 0;
  // The script prints a station followed by x and y for each S line.
  for (std::string station; lines >> station;) {
    double x = 0.0, y = 0.0;
    lines >> x >> y;
    ASSERT_TRUE(computed.count(station)) << station;
    EXPECT_NEAR(x, computed[station].first, 1e-3) << station;
    EXPECT_NEAR(y, computed[station].second, 1e-3) << station;
    ++checked;
  }
  // Every computed point was matched by the evaluator's output.
  EXPECT_EQ(computed.size(), checked);
}

}  // namespace
