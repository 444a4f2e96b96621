// Footings that have no corners: wider than long, or too large to compute
// with. Their corners are never computed, and a tower file that holds one as
// computed brings the tower in uncomputed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "common/DeviceRootFixture.h"
#include "design/TowerCalculate.h"
#include "design/TowerLibrary.h"

namespace {

bool FiniteCorners(const TowerLibraryItem& t) {
  for (const SurveyCoord& c : t.Corner)
    if (!std::isfinite(c.Coord.x) || !std::isfinite(c.Coord.y)) return false;
  return true;
}

TEST(TowerFooting, CornersOnlyWhereTheFootingHasThem) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double length, width, centreX;
    bool computed;
  } cases[] = {
      {10, 6, 0, true},     {10, 0, 0, true},    {0, 0, 0, true},  // the square of nothing: the centre itself
      {5, 6, 0, false},     {5, 5, 0, false},    {1e200, 0, 0, false},
      {1e200, 6, 0, false}, {10, 6, inf, false}, {10, 6, std::nan(""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " x " << c.width << " at " << c.centreX);
    TowerLibraryItem t;
    t.Length = c.length;
    t.Width = c.width;
    t.Centre.Coord = {c.centreX, 0, 0};
    ComputeTowerCorners(t);
    EXPECT_EQ(c.computed ? 1 : 0, t.Computed);
    EXPECT_TRUE(FiniteCorners(t));
    if (!c.computed) EXPECT_TRUE(t.Corner[0].Name.IsEmpty());  // left as it was
  }
}

class TowerFootingFile : public DeviceRootTest {};

// Computed towers of a file: a worked 10 x 6 footing, one wider than long,
// one with a corner too far out for a number (1e400), one of length 0, one
// wider than long but not computed, and one whose centre is too far out.
TEST_F(TowerFootingFile, FootingsWiderThanLongComeInUncomputed) {
  const char* corners = "A,6,8,0,,B,-6,8,0,,C,-6,-8,0,,D,6,-8,0,,";
  std::ofstream(Host("T.TWD"), std::ios::binary)
      << "T1,0,0,0,,0,10,6,0,1," << corners << "\r\n"
      << "T2,0,0,0,,0,5,6,0,1," << corners << "\r\n"
      << "T3,0,0,0,,0,10,6,0,1,A,6,8,0,,B,1e400,8,0,,C,-6,-8,0,,D,6,-8,0,,\r\n"
      << "T4,0,0,0,,0,0,0,0,1,A,0,0,0,,B,0,0,0,,C,0,0,0,,D,0,0,0,,\r\n"
      << "T5,0,0,0,,0,5,6,0,0," << corners << "\r\n"
      << "T6,-1e400,0,0,,0,10,6,0,1," << corners << "\r\n";
  CTowerLibrary towers;
  ASSERT_TRUE(towers.ReadFile(u"\\T.TWD"));
  ASSERT_EQ(6, towers.m_TowerArray.GetSize());
  const int computed[] = {1, 0, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(computed[i], towers.m_TowerArray[i].Computed) << i;
  // The sizes and corners stay in the record, as after clearing a footing.
  EXPECT_DOUBLE_EQ(6.0, towers.m_TowerArray[1].Width);
  EXPECT_DOUBLE_EQ(8.0, towers.m_TowerArray[2].Corner[1].Coord.y);
}

}  // namespace
