// Towers whose corners are no numbers (a footing wider than long from a
// tower file of an older version) are never handed to GEOS: the rectangle
// selection passes them by and takes the others; a stored area with a vertex
// of no number is passed by the same way.
#include <gtest/gtest.h>
#include <ogr_geometry.h>

#include <cmath>
#include <limits>

#include "gis/MapPolygon.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

// The grid point drawn at a pixel of View(0.01).
xyhCoord GridAt(int px, int py) { return xyhCoord{(640 - py) * 0.01, px * 0.01, 0.0}; }

// A computed tower with its corners 20 pixels away, or with corners of no
// number as a footing wider than long gives them all.
TowerLibraryItem Footing(int px, int py, double noNumber = 0.0) {
  TowerLibraryItem t;
  t.Centre.Coord = GridAt(px, py);
  t.Computed = 1;
  const int dx[4] = {-20, 20, 20, -20}, dy[4] = {-20, -20, 20, 20};
  for (int k = 0; k < 4; ++k) {
    t.Corner[k].Coord = GridAt(px + dx[k], py + dy[k]);
    if (noNumber != 0.0) t.Corner[k].Coord.x = t.Corner[k].Coord.y = noNumber;
  }
  return t;
}

TEST(TowerNoNumber, SelectionPassesByCornersOfNoNumber) {
  uitest::EnsureApp();
  CMapConvert view = View(0.01);
  CStakeoutTask_Tower task;
  task.SetMapConvert(&view);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  task.m_Towers.Add(Footing(100, 300, nan));
  task.m_Towers.Add(Footing(300, 300));
  task.m_Towers.Add(Footing(300, 500, inf));
  ASSERT_TRUE(task.SelectInRect(CRect(0, 0, 480, 640)));
  EXPECT_EQ(std::vector<int>{1}, *task.GetSelection());
  EXPECT_FALSE(task.SelectInRect(CRect(70, 270, 130, 330)));
  Canvas canvas;
  task.DrawObjects(&canvas.dc);
  task.DrawSelection(&canvas.dc);
}

TEST(TowerNoNumber, AreaWithAVertexOfNoNumberIsPassedBy) {
  OGRPolygon box;
  OGRLinearRing ring;
  for (const auto& p : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, 0.0}})
    ring.addPoint(p.first, p.second);
  box.addRing(&ring);
  CMapPolygon area;
  area.AddPoint(-5, -5, 0);
  area.AddPoint(15, 5, 0);
  area.AddPoint(5, 15, 0);
  EXPECT_TRUE(area.IntersectsGeometry(&box));
  area.AddPoint(std::nan(""), 5, 0);
  EXPECT_FALSE(area.IntersectsGeometry(&box));
  CMapPolyline line;
  line.AddPoint(-5, 5, 0);
  line.AddPoint(15, 5, 0);
  EXPECT_TRUE(line.IntersectsGeometry(&box));
  line.AddPoint(std::nan(""), 5, 0);
  EXPECT_FALSE(line.IntersectsGeometry(&box));
}

}  // namespace
