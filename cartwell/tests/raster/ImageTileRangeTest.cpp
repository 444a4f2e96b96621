// A pyramid tile whose edges are no numbers, or that has no extent, cannot
// be placed on the view: it is not drawn and keeps no rectangles.
#include <gtest/gtest.h>

#include <limits>

#include "RasterFixtures.h"
#include "map/MapImageTile.h"

namespace {

using namespace rastertest;

TEST(ImageTileRange, TilesThatCannotBePlacedDrawNothing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The view: 240 x 320 pixels of 1 m round (1000, 1000); the tiles lie
  // across it unless an edge says otherwise.
  const struct {
    const char* name;
    double south, north, west, east;
  } rows[] = {
      {"west no number", 900, 1100, kNaN, 1100},   {"north no number", 900, kNaN, 900, 1100},
      {"east endless", 900, 1100, 900, kInf},      {"west endless", 900, 1100, -kInf, 1100},
      {"south endless", -kInf, 1100, 900, 1100},   {"no width", 900, 1100, 1000, 1000},
      {"no height", 1000, 1000, 900, 1100},
  };
  View v(240, 320);
  v.Centre(1000, 1000, 1.0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CMapImageTile tile;
    tile.SetConvert(&v.convert);
    tile.SetTile(ImagePyramidTile{256, 256, row.south, row.north, row.west, row.east, u"/nowhere/0x0.jpg"});
    EXPECT_FALSE(tile.DrawTile(&v.dc));
    EXPECT_EQ(tile.m_SourceRect, CRect());
    EXPECT_EQ(tile.m_DestinationRect, CRect());
    EXPECT_EQ(tile.GetBitmap(), nullptr);
  }
  // The same tile with sound edges is placed as usual.
  CMapImageTile tile;
  tile.SetConvert(&v.convert);
  tile.SetTile(ImagePyramidTile{256, 256, 900, 1100, 900, 1100, u"/nowhere/0x0.jpg"});
  tile.DrawTile(&v.dc);
  EXPECT_EQ(tile.m_DestinationRect, CRect(20, 60, 220, 260));
  EXPECT_EQ(tile.m_SourceRect, CRect(0, 0, 256, 256));
}

}  // namespace
