// The area of a plot at real grid coordinates (3.3e6 north, 5e5 east) to
// the last printed digit, the same in the user-format text, the DXF labels
// and the feature index.
#include "support/EntityFixture.h"

using namespace entitytest;

namespace {

// A plot of about 140 x 130 m surveyed to the millimetre. Its area from the
// decimal coordinates in exact fractions is 18687.974009 m²; the products
// of whole grid coordinates, about 1.7e12, keep only some 1e-4 m² of it.
const std::vector<Vertex> kPlot = {{3312871.767, 501560.611, 10.0},
                                   {3312871.367, 501690.501, 11.0},
                                   {3313014.662, 501696.839, 12.0},
                                   {3313004.503, 501555.863, 13.0}};

class AreaDigitsTest : public EntityTest {};

}  // namespace

TEST_F(AreaDigitsTest, AreaAtGridCoordinatesKeepsItsLastDigit) {
  auto plot = MakeFeature(*plot_, 1, {u"集体", u"", u"", u""}, kPlot);
  ASSERT_TRUE(m_.AddEntity(plot.get()));

  ExportFileFormat f;
  f.TableName = u"地块";
  f.DefineFormat = u"面积";
  f.ListSeparator = u",";
  f.WriteHead = 0;
  ASSERT_TRUE(m_.ExportEntitiesUserFormat(u"\\Proj\\a.txt", f));
  // One line per vertex.
  EXPECT_EQ(Read("Proj/a.txt"), "18687.9740\r\n18687.9740\r\n18687.9740\r\n18687.9740\r\n");

  ASSERT_EQ(m_.ExportEntitiesDxfPolyline(u"\\Proj\\a.dxf", 0x08 | 0x10 | 0x40), 1);
  const std::string dxf = Read("Proj/a.dxf");
  for (const char* label : {"\r\nArea(sq.m.):18687.9740\r\n", "\r\nArea(ha.):1.8688\r\n", "\r\nArea(mu):28.0320\r\n"})
    EXPECT_NE(dxf.find(label), std::string::npos) << label;
  ASSERT_EQ(m_.ExportEntitiesDxf(u"\\Proj\\xy.dxf"), 1);
  EXPECT_NE(Read("Proj/xy.dxf").find("\r\nArea(sq.m.):18687.9740\r\n"), std::string::npos);

  // The index (and the Shapefile's fields) hold the same area.
  EXPECT_EQ(Rows("select printf('%.4f', Area) from EntityIndex"), "18687.9740\n");
}
