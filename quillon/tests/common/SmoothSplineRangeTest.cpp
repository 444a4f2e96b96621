// The smooth curve through screen points at the edges of the device's
// integers: the curve drawing hands over points up to 2^30 pixels off the
// screen (and any point when it only asks for the count).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "common/SmoothSpline.h"

namespace {

constexpr LONG kFar = 1 << 30;

// Beyond 2^24 pixels single precision holds every other pixel or fewer:
// points a pixel apart there fall together and are kept once, instead of
// leaving a chord of no length that takes the tangents out of range.
TEST(SmoothSplineRange, PointsThatFallTogetherInSinglePrecisionAreKeptOnce) {
  const std::vector<POINT> with = {{-kFar, 0}, {-kFar + 1, 0}, {kFar - 1, 0}, {kFar - 1, 1}, {-kFar, 1}};
  const std::vector<POINT> without = {{-kFar, 0}, {kFar - 1, 0}, {kFar - 1, 1}, {-kFar, 1}};
  CSmoothSpline a(with.data(), static_cast<int>(with.size())), b(without.data(), static_cast<int>(without.size()));
  a.Compute();
  b.Compute();
  ASSERT_EQ(a.GetInputCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(std::isfinite(a.GetTangentX(i)) && std::isfinite(a.GetTangentY(i))) << i;
    EXPECT_EQ(a.GetTangentX(i), b.GetTangentX(i)) << i;
    EXPECT_EQ(a.GetTangentY(i), b.GetTangentY(i)) << i;
  }
  // Chords of 2^31 pixels (single precision), 1 and 2^31: a quarter of the
  // longer side each, and both ends.
  EXPECT_EQ(a.GetPointCount(), (536870912 + 1) + 2 + (536870912 + 1));
}

// Single precision rounds the last pixels below 2^31 up to 2^31: the
// samples stop at the device's largest integer instead of wrapping round.
TEST(SmoothSplineRange, SamplesStayWithinTheDevicesIntegers) {
  const POINT p[2] = {{2147483000, 0}, {INT_MAX, 100}};
  CSmoothSpline s(p, 2);
  s.Compute();
  std::vector<POINT> out(static_cast<size_t>(s.GetPointCount()));
  ASSERT_EQ(out.size(), 161u);
  int pos = 0;
  s.GetPoints(out.data(), pos);
  ASSERT_EQ(pos, 161);
  for (int i = 0; i < pos; ++i) EXPECT_GE(out[i].x, 2147483000) << i;
  EXPECT_EQ(out[160].x, INT_MAX);
  EXPECT_EQ(out[160].y, 100);
}

// Sampled points beyond what an int counts: there is no room for them, so
// nothing is counted and nothing written.
TEST(SmoothSplineRange, MoreSamplesThanAnIntCountsGiveNone) {
  std::vector<POINT> p;
  for (int i = 0; i < 12; ++i) p.push_back(POINT{i % 2 ? kFar - 1 : -kFar, i});
  CSmoothSpline s(p.data(), static_cast<int>(p.size()));
  s.Compute();
  ASSERT_EQ(s.GetPointCount(), 0);
  POINT out[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
  int pos = 1;
  s.GetPoints(out, pos);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(out[1].x, 7);
}

}  // namespace
