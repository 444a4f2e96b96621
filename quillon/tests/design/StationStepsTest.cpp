// Stations every interval along an alignment: the pegs of the road and
// geophysical stakeouts in both modes, and the one rule they share with the
// curve export for intervals lost in the rounding of mileages far out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "common/DeviceRootFixture.h"
#include "design/CurveDesign.h"
#include "design/StationSteps.h"

namespace {

TEST(StationSteps, PegsOfBothModes) {
  struct Case {
    double start, end, interval;
    int fromStart;
    std::vector<double> pegs;
  } cases[] = {
      {105, 500, 100, 0, {105, 200, 300, 400, 500}},
      {105, 500, 100, 1, {105, 205, 305, 405, 500}},
      {100, 300, 100, 0, {100, 200, 300}},
      {99.99999, 300, 100, 0, {99.99999, 200, 300}},  // a station within 1e-4 of the start is the start's
      {0, 1, 0.25, 0, {0, 0.25, 0.5, 0.75, 1}},
      {-30, 30, 20, 0, {-30, -20, 0, 20, 30}},
      {5, 5, 1, 0, {5}},
      // Far out, an interval of the spacing of the numbers there still steps.
      {1e17, 1e17 + 64, 16, 1, {1e17, 1e17 + 16, 1e17 + 32, 1e17 + 48, 1e17 + 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " " << c.interval << " " << c.fromStart);
    std::vector<double> pegs;
    ASSERT_TRUE(PegMileages(c.start, c.end, c.interval, c.fromStart, pegs));
    ASSERT_EQ(pegs.size(), c.pegs.size());
    for (size_t i = 0; i < pegs.size(); ++i)
      EXPECT_NEAR(pegs[i], c.pegs[i], 1e-9 * std::max(1.0, std::fabs(c.pegs[i])));
  }
}

TEST(StationSteps, IntervalsThatCannotStepAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double start, end, interval;
  } cases[] = {
      {1e17, 1e17 + 400, 1},   // a metre is lost in the rounding of 1e17 (numbers 16 apart)
      {1e17, 1e17 + 400, 15},  // as is anything under 16
      {0, 1e17, 1},            // the end is as far out
      {-1e17, 0, 1},          {0, 100, 0},   {0, 100, -5}, {0, 100, nan},
      {0, 100, inf},          {nan, 100, 1}, {0, inf, 1},  {0, 2e6, 1},  // more than a million pegs
  };
  for (const Case& c : cases) {
    for (const int fromStart : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.start << " " << c.end << " " << c.interval << " " << fromStart);
      std::vector<double> pegs{1.0};
      EXPECT_FALSE(PegMileages(c.start, c.end, c.interval, fromStart, pegs));
      EXPECT_TRUE(pegs.empty());
    }
  }
  double first = 0;
  EXPECT_TRUE(FirstStationBeyond(105, 500, 100, TRUE, first));
  EXPECT_DOUBLE_EQ(200.0, first);
  EXPECT_TRUE(FirstStationBeyond(105, 500, 100, FALSE, first));
  EXPECT_DOUBLE_EQ(205.0, first);
}

class StationStepsExport : public DeviceRootTest {};

// The curve export refuses the same intervals, stations counted from the
// start as well as round ones.
TEST_F(StationStepsExport, CurveExportRefusesStationsLostInRounding) {
  CurveData line;
  line.Reset();
  line.Type = 1;
  line.StartPoint.Name = u"P1";
  line.SecondPoint.Name = u"P2";
  line.SecondPoint.Coord = {100, 0, 0};
  line.Mileage = 1e17;
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(line));
  for (const int type : {0, 1}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(0, d.Export(u"\\far.dat", 1, type));
    EXPECT_FALSE(std::filesystem::exists(Host("far.dat")));
  }
  EXPECT_EQ(1, d.Export(u"\\far.dat", 16, 0));
  EXPECT_TRUE(std::filesystem::exists(Host("far.dat")));
}

}  // namespace
