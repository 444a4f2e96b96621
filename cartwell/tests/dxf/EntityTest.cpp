// Entities of hand-written drawings as the layer stores them: colour
// groups, survey axes, curve point counts, texts and blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "DxfFixtures.h"
#include "cartwell/Map_DXF.h"
#include "platform/testing/Paths.h"

namespace {

using namespace dxftest;
using platform::testing::TempDir;

// Each test reuses one temp directory and one CMap_DXF. Every Load writes d.dxf afresh and imports
// it into the same object, and the tests rely on a new import replacing the groups of the one
// before.
class DxfEntityTest : public ::testing::Test {
 protected:
  // Imports a drawing of the given entity groups (and tables/blocks before them).
  bool Load(const std::string& entities, const std::string& before = "", const std::string& headerExtra = "") {
    // The header extents are always 0..100 on both axes; the XLINE clipping below depends on them.
    const auto p = Write(dir / "d.dxf", Header(0, 0, 100, 100, headerExtra) + before + Entities(entities));
    MapConfigItem item;
    item.FullPathName = PathText(p);
    dxf.SetMapItem(item);
    return dxf.Open() && dxf.Import();
  }
  // GetLayerName holds the group's colour number, so groups are looked up by colour; the result is
  // nullptr when no group has that colour.
  const CMap_DXFLayer* Group(int color) const {
    for (const auto& g : dxf.GetColorGroups())
      if (g->GetLayerName() == color) return g.get();
    return nullptr;
  }
  // Entities without a colour on a layer missing from the table are by layer: 256.
  const CMap_DXFLineData& OnlyLine(int color = 256) const {
    // The static empty line is returned when the check fails, so the caller reads a line with no
    // points instead of dereferencing null.
    static const CMap_DXFLineData none(0);
    const CMap_DXFLayer* g = Group(color);
    EXPECT_TRUE(g && g->Lines().size() == 1);
    return g && !g->Lines().empty() ? *g->Lines()[0] : none;
  }
  TempDir dir;
  CMap_DXF dxf;
};

TEST_F(DxfEntityTest, PointAndLineAreStoredInSurveyAxes) {
  ASSERT_TRUE(Load(Groups({{"0", "POINT"}, {"8", "0"}, {"62", "7"}, {"10", "10"}, {"20", "20"}, {"0", "LINE"},
                           {"8", "0"}, {"62", "7"}, {"10", "0"}, {"20", "0"}, {"11", "10"}, {"21", "0"}})));
  ASSERT_TRUE(Group(7));
  const CMap_DXFLayer* g = Group(7);
  ASSERT_TRUE(g);
  // Drawing (10, 20) is stored as CVector(20, 10): north takes the drawing's y and east takes its
  // x.
  EXPECT_EQ(g->Points()[0]->GetPoint(), CVector(20, 10));
  const CMap_DXFLineData& line = OnlyLine(7);
  ASSERT_EQ(line.GetPointNum(), 2);
  EXPECT_EQ(line.GetPoint(0), CVector(0, 0));
  EXPECT_EQ(line.GetPoint(1), CVector(0, 10));
}

// The counts match ceil(span / 0.02) + 1 points. A quarter, 1.5708 / 0.02 = 78.5, gives 79 steps
// and 80 points. 90 to 0 runs counterclockwise over 270 degrees: 235.6 rounds up to 236 steps, so
// 237 points. A full turn gives 314.2, so 315 steps and 316 points.
TEST_F(DxfEntityTest, ArcsAndEllipsesBecomePointsEveryTwoHundredthsOfARadian) {
  const struct {
    const char* name;
    std::string groups;
    size_t points;
  } table[] = {
      {"quarter", Groups({{"0", "ARC"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"50", "0"}, {"51", "90"}}),
       80},
      {"90 to 0", Groups({{"0", "ARC"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"50", "90"}, {"51", "0"}}),
       237},
      {"full arc", Groups({{"0", "ARC"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"50", "0"}, {"51", "360"}}),
       316},
      {"ellipse", Groups({{"0", "ELLIPSE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"11", "2"}, {"21", "0"}, {"40", "0.5"},
                          {"41", "0"}, {"42", std::to_string(2 * std::numbers::pi)}}),
       316},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Load(row.groups));
    const CMap_DXFLineData& line = OnlyLine();
    EXPECT_EQ(static_cast<size_t>(line.GetPointNum()), row.points);
  }
  ASSERT_TRUE(Load(table[0].groups));
  const CMap_DXFLineData& arc = OnlyLine();
  EXPECT_NEAR(arc.GetPoint(0).x, 0, 1e-12);  // drawing (1, 0): north 0, east 1
  EXPECT_NEAR(arc.GetPoint(0).y, 1, 1e-12);
  EXPECT_NEAR(arc.GetPoint(79).x, 1, 1e-12);
  EXPECT_NEAR(arc.GetPoint(79).y, 0, 1e-12);
  ASSERT_TRUE(Load(table[3].groups));
  const CMap_DXFLineData& ellipse = OnlyLine();
  // The major axis (2, 0) gives a semi-axis of 2 along east, and the ratio 0.5 gives one of 1
  // along north. So each point solves east²/4 + north² = 1.
  for (int i = 0; i < ellipse.GetPointNum(); ++i) {
    const CVector p = ellipse.GetPoint(i);
    EXPECT_NEAR(p.y * p.y / 4 + p.x * p.x, 1, 1e-9);
  }
  // Equal angles: nothing.
  ASSERT_TRUE(Load(Groups({{"0", "ARC"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"50", "45"}, {"51", "45"}})));
  // An empty group list after the earlier loads also shows that Import drops what the previous
  // import stored.
  EXPECT_TRUE(dxf.GetColorGroups().empty());
}

// An XLINE through drawing (5, 5) is cut where it leaves the 0..100 header extents. For example,
// direction (0, 1) is the vertical x = 5, stored from north 0 to north 100 at east 5.
TEST_F(DxfEntityTest, XLinesAreCutToTheHeaderExtents) {
  const struct {
    double dx, dy;
    CVector from, to;  // stored (north, east)
  } table[] = {{0, 1, {0, 5}, {100, 5}}, {1, 1, {0, 0}, {100, 100}}, {1, 0, {5, 0}, {5, 100}}};
  for (const auto& row : table) {
    ASSERT_TRUE(Load(Groups({{"0", "XLINE"}, {"8", "0"}, {"10", "5"}, {"20", "5"}, {"11", std::to_string(row.dx)},
                             {"21", std::to_string(row.dy)}})));
    const CMap_DXFLineData& line = OnlyLine();
    EXPECT_NEAR(line.GetPoint(0).x, row.from.x, 1e-9);
    EXPECT_NEAR(line.GetPoint(0).y, row.from.y, 1e-9);
    EXPECT_NEAR(line.GetPoint(1).x, row.to.x, 1e-9);
    EXPECT_NEAR(line.GetPoint(1).y, row.to.y, 1e-9);
  }
}

// Three vertices with flag 70 = 1 give five points: the vertices, then the first vertex again at
// indexes 3 and 4. An open polyline keeps its two points.
TEST_F(DxfEntityTest, ClosedLwPolylineRepeatsItsFirstVertexTwice) {
  ASSERT_TRUE(Load(Groups({{"0", "LWPOLYLINE"}, {"8", "0"}, {"90", "3"}, {"70", "1"}, {"10", "0"}, {"20", "0"},
                           {"10", "1"}, {"20", "0"}, {"10", "1"}, {"20", "1"}})));
  const CMap_DXFLineData& line = OnlyLine();
  ASSERT_EQ(line.GetPointNum(), 5);
  EXPECT_EQ(line.GetPoint(3), CVector(0, 0));
  EXPECT_EQ(line.GetPoint(4), CVector(0, 0));
  ASSERT_TRUE(Load(Groups({{"0", "LWPOLYLINE"}, {"8", "0"}, {"90", "2"}, {"70", "0"}, {"10", "0"}, {"20", "0"},
                           {"10", "1"}, {"20", "0"}})));
  EXPECT_EQ(OnlyLine().GetPointNum(), 2);
}

// The old POLYLINE with flag 70 = 1 repeats its first vertex once, so three VERTEX entities give
// four points, unlike the five of a closed LWPOLYLINE.
TEST_F(DxfEntityTest, OldPolylineWithVertices) {
  ASSERT_TRUE(Load(Groups({{"0", "POLYLINE"}, {"8", "0"}, {"66", "1"}, {"70", "1"}, {"0", "VERTEX"}, {"8", "0"},
                           {"10", "0"}, {"20", "0"}, {"0", "VERTEX"}, {"8", "0"}, {"10", "2"}, {"20", "0"}, {"0", "VERTEX"},
                           {"8", "0"}, {"10", "2"}, {"20", "2"}, {"0", "SEQEND"}, {"8", "0"}})));
  const CMap_DXFLineData& line = OnlyLine();
  ASSERT_EQ(line.GetPointNum(), 4);
  EXPECT_EQ(line.GetPoint(3), CVector(0, 0));
}

// The given corners come in the order 1, 2, 4, 3 of a walk around the square; the stored plane is
// reordered to run around it.
TEST_F(DxfEntityTest, SolidCornersRunAroundAndCirclesStayCircles) {
  ASSERT_TRUE(Load(Groups({{"0", "SOLID"}, {"8", "0"}, {"62", "3"}, {"10", "0"}, {"20", "0"}, {"11", "1"}, {"21", "0"},
                           {"12", "0"}, {"22", "1"}, {"13", "1"}, {"23", "1"}, {"0", "CIRCLE"}, {"8", "0"}, {"62", "3"},
                           {"10", "4"}, {"20", "5"}, {"40", "2"}})));
  const CMap_DXFLayer* g = Group(3);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->Planes().size(), 1u);
  const CMap_DXFPlaneData& plane = *g->Planes()[0];
  const CVector expected[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};  // drawing (0,0) (1,0) (1,1) (0,1)
  for (int i = 0; i < 4; ++i) EXPECT_EQ(plane.GetPoint(i), expected[i]) << i;
  ASSERT_EQ(g->Ellipses().size(), 1u);
  // The circle about drawing (4, 5) is stored as an ellipse about (5, 4) with both radii 2.
  EXPECT_EQ(g->Ellipses()[0]->GetCenter(), CVector(5, 4));
  EXPECT_EQ(g->Ellipses()[0]->GetRadius1(), 2);
  EXPECT_EQ(g->Ellipses()[0]->GetRadius2(), 2);
}

TEST_F(DxfEntityTest, ColoursResolveThroughTheLayerTable) {
  // The table covers a plain colour, colour 0, a switched-off layer and colour 256.
  const std::string tables = Layers({{"WALLS", 5}, {"ZERO", 0}, {"OFF", -3}, {"BYL", 256}});
  ASSERT_TRUE(Load(Groups({{"0", "POINT"}, {"8", "WALLS"}, {"10", "1"}, {"20", "1"}, {"0", "POINT"}, {"8", "NOPE"},
                           {"10", "1"}, {"20", "1"}, {"0", "POINT"}, {"8", "ZERO"}, {"10", "1"}, {"20", "1"},
                           {"0", "POINT"}, {"8", "OFF"}, {"10", "1"}, {"20", "1"}, {"0", "POINT"}, {"8", "WALLS"},
                           {"62", "0"}, {"10", "1"}, {"20", "1"}, {"0", "POINT"}, {"8", "walls"}, {"10", "1"},
                           {"20", "1"}, {"0", "POINT"}, {"8", "BYL"}, {"10", "1"}, {"20", "1"}}),
                   tables));
  // Groups come in order of first use: WALLS gives 5, NOPE 256, ZERO 7 and OFF -3. The later
  // points add no new group.
  std::vector<int> order;
  for (const auto& g : dxf.GetColorGroups()) order.push_back(g->GetLayerName());
  // 5 by layer; 256 for a missing layer (and the case-sensitive "walls");
  // 0 and 256 in the table are 7; a switched-off layer stays negative; by block 7.
  EXPECT_EQ(order, (std::vector<int>{5, 256, 7, -3}));
  EXPECT_EQ(Group(256)->Points().size(), 2u);
  EXPECT_EQ(Group(7)->Points().size(), 3u);
}

TEST_F(DxfEntityTest, GroupsAreMadeInOrderOfFirstUse) {
  ASSERT_TRUE(Load(Groups({{"0", "POINT"}, {"8", "0"}, {"62", "3"}, {"10", "1"}, {"20", "1"}, {"0", "POINT"}, {"8", "0"},
                           {"62", "3"}, {"10", "2"}, {"20", "1"}, {"0", "POINT"}, {"8", "0"}, {"62", "1"}, {"10", "1"},
                           {"20", "1"}})));
  ASSERT_EQ(dxf.GetColorGroups().size(), 2u);
  EXPECT_EQ(dxf.GetColorGroups()[0]->GetLayerName(), 3);
  EXPECT_EQ(dxf.GetColorGroups()[1]->GetLayerName(), 1);
  double a, b, c, d;
  // Both points lie within 1..2, so a 100 in the range can only come from the header extents.
  EXPECT_EQ(dxf.GetRange(a, b, c, d), 1);
  EXPECT_EQ(b, 100);
}

TEST_F(DxfEntityTest, TextJustificationAndRotation) {
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> extra;
    int h, v;
    double angle;
    CVector anchor;
  } table[] = {
      {"centre middle", {{"72", "1"}, {"73", "2"}}, 6, 6, 0, {20, 10}},
      {"plain rotated", {{"50", "30"}}, 0, 8, 30, {2, 1}},
      {"upside down", {{"71", "4"}}, 0, 8, 180, {2, 1}},
      {"right top", {{"72", "2"}, {"73", "3"}}, 2, 0, 0, {20, 10}},
      {"aligned", {{"72", "3"}}, 6, 8, 45, {7, 6}},
  };
  // Rows with justification anchor at the second point (10, 20), stored as (20, 10). The plain and
  // upside-down texts keep the first point (1, 2), stored as (2, 1). Flag 71 = 4 turns the text to
  // 180 degrees.
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    std::vector<std::pair<std::string, std::string>> g = {{"0", "TEXT"}, {"8", "0"},  {"10", "1"}, {"20", "2"},
                                                          {"40", "2.5"}, {"1", "AB"}, {"11", "10"}, {"21", "20"}};
    // The aligned row moves the second point to (11, 12). From (1, 2) that is direction (10, 10),
    // hence 45 degrees, and the anchor (7, 6) is the midpoint (6, 7) of the two points in survey
    // axes.
    if (std::string(row.name) == "aligned") {
      g[6].second = "11";
      g[7].second = "12";
    }
    g.insert(g.end(), row.extra.begin(), row.extra.end());
    ASSERT_TRUE(Load(Groups(g)));
    const CMap_DXFLayer* grp = Group(256);
    ASSERT_TRUE(grp && grp->Texts().size() == 1);
    const CMap_DXFTextData& t = *grp->Texts()[0];
    EXPECT_EQ(t.GetHorizontal(), row.h);
    EXPECT_EQ(t.GetVertical(), row.v);
    EXPECT_NEAR(t.GetAngle(), row.angle, 1e-9);
    EXPECT_NEAR(t.GetPos().x, row.anchor.x, 1e-9);
    EXPECT_NEAR(t.GetPos().y, row.anchor.y, 1e-9);
    EXPECT_EQ(t.GetText(), u"AB");
    EXPECT_EQ(t.GetHeight(), 2.5);
  }
}

TEST_F(DxfEntityTest, MTextChunksAndRotationUnits) {
  // The group 3 chunks come before the final group 1 and are joined in file order into "abcdefgh".
  // Attachment 71 = 5 reads as horizontal 6 and vertical 6, and group 50 gives 30 directly in
  // degrees.
  ASSERT_TRUE(Load(Groups({{"0", "MTEXT"}, {"8", "0"}, {"10", "1"}, {"20", "2"}, {"40", "3"}, {"71", "5"}, {"3", "ab"},
                           {"3", "cd"}, {"3", "ef"}, {"1", "gh"}, {"50", "30"}, {"0", "MTEXT"}, {"8", "0"}, {"10", "1"},
                           {"20", "2"}, {"40", "3"}, {"1", "dir"}, {"11", "0"}, {"21", "1"}})));
  const CMap_DXFLayer* g = Group(256);
  ASSERT_TRUE(g && g->Texts().size() == 2);
  EXPECT_EQ(g->Texts()[0]->GetText(), u"abcdefgh");
  EXPECT_EQ(g->Texts()[0]->GetHorizontal(), 6);
  EXPECT_EQ(g->Texts()[0]->GetVertical(), 6);
  EXPECT_NEAR(g->Texts()[0]->GetAngle(), 30, 1e-9);
  EXPECT_NEAR(g->Texts()[1]->GetAngle(), 90, 1e-9) << "direction vector, radians made degrees";
}

TEST_F(DxfEntityTest, TextsAreDecodedByTheDrawingsVersion) {
  // Without $ACADVER the text bytes are read as GBK. Once the header names AC1024, the same
  // characters written as UTF-8 must come out equal.
  const std::string gbk = "\xb2\xe2\xca\xd4";  // 测试 in GBK
  ASSERT_TRUE(Load(Groups({{"0", "TEXT"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"1", gbk}})));
  EXPECT_EQ(Group(256)->Texts()[0]->GetText(), u"测试");
  ASSERT_TRUE(Load(Groups({{"0", "TEXT"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"40", "1"}, {"1", "测试"}}), "",
                   Groups({{"9", "$ACADVER"}, {"1", "AC1024"}})));
  EXPECT_EQ(Group(256)->Texts()[0]->GetText(), u"测试");
}

TEST_F(DxfEntityTest, SplinesAreFinishedByTheNextBoundaryOrTheEnd) {
  // Degree 3 (group 71), 8 clamped knots (72) and 4 control points (73). Being the last entity,
  // the spline is finished only when the section ends, giving 60 points.
  const std::string spline = Groups({{"0", "SPLINE"}, {"8", "0"}, {"62", "2"}, {"70", "8"}, {"71", "3"}, {"72", "8"},
                                     {"73", "4"}, {"40", "0"}, {"40", "0"}, {"40", "0"}, {"40", "0"}, {"40", "1"},
                                     {"40", "1"}, {"40", "1"}, {"40", "1"}, {"10", "0"}, {"20", "0"}, {"10", "1"},
                                     {"20", "2"}, {"10", "3"}, {"20", "2"}, {"10", "4"}, {"20", "0"}});
  ASSERT_TRUE(Load(spline));
  const CMap_DXFLineData& line = OnlyLine(2);
  ASSERT_EQ(line.GetPointNum(), 60);
  // Clamped knots end the curve on the last control point, drawing (4, 0), stored as (0, 4).
  EXPECT_EQ(line.GetPoint(59), CVector(0, 4));
}

// The point in *Model_Space (colour 4) lands in an ordinary group, while block T1 is kept only
// during the import, so GetBlocks is empty afterwards.
TEST_F(DxfEntityTest, BlocksAreKeptOnlyWhileImporting) {
  const std::string blocks =
      Groups({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"8", "0"}, {"2", "*Model_Space"}, {"70", "0"},
              {"10", "0"}, {"20", "0"}, {"0", "POINT"}, {"8", "0"}, {"62", "4"}, {"10", "1"}, {"20", "1"},
              {"0", "ENDBLK"}, {"8", "0"}, {"0", "BLOCK"}, {"8", "0"}, {"2", "T1"}, {"70", "0"}, {"10", "0"},
              {"20", "0"}, {"0", "CIRCLE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"40", "5"}, {"0", "ENDBLK"},
              {"8", "0"}, {"0", "ENDSEC"}});
  ASSERT_TRUE(Load("", blocks));
  ASSERT_TRUE(Group(4)) << "model space entities are drawn directly";
  EXPECT_TRUE(dxf.GetBlocks().empty());
}

}  // namespace
