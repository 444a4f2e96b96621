// Block inserts, dimensions, leaders and hatches of hand-written drawings.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <numbers>

#include "DxfFixtures.h"
#include "cartwell/Map_DXF.h"
#include "platform/CodePage.h"
#include "platform/testing/Paths.h"

namespace {

using namespace dxftest;
using platform::testing::TempDir;
using G = std::vector<std::pair<std::string, std::string>>;

// Wraps the body entities in a BLOCK/ENDBLK pair whose base point is the origin, so inserts move
// members by exactly the insert position. The block's own colour group is always written, with 256
// as the default.
std::string Block(const std::string& name, const std::string& body, int color = 256) {
  return Groups({{"0", "BLOCK"}, {"8", "0"}, {"62", std::to_string(color)}, {"2", name}, {"70", "0"}, {"10", "0"},
                 {"20", "0"}, {"3", name}}) +
         body + Groups({{"0", "ENDBLK"}, {"8", "0"}});
}

// The result is passed to Load as `before`, so the BLOCKS section lands between the header and the
// ENDITIES section, ahead of every INSERT that names its blocks.
std::string Blocks(const std::string& blocks) {
  return Groups({{"0", "SECTION"}, {"2", "BLOCKS"}}) + blocks + Groups({{"0", "ENDSEC"}});
}

// Scales and rotation are written with std::to_string, which gives six decimals. Rotation is in
// degrees, as group 50 is in DXF.
std::string Insert(const std::string& name, double x, double y, double sx = 1, double sy = 1, double rot = 0,
                   const std::string& layer = "0") {
  return Groups({{"0", "INSERT"}, {"8", layer}, {"2", name}, {"10", std::to_string(x)}, {"20", std::to_string(y)},
                 {"41", std::to_string(sx)}, {"42", std::to_string(sy)}, {"50", std::to_string(rot)}});
}

// Every Load rewrites the same d.dxf and reuses one CMap_DXF. Tests that load several times in a
// row expect each import to replace the previous one's groups.
class DxfInsertTest : public ::testing::Test {
 protected:
  // Open is skipped when it fails, because && short-circuits, so Import never runs on an unopened
  // drawing.
  bool Load(const std::string& entities, const std::string& before = "") {
    const auto p = Write(dir / "d.dxf", Header() + before + Entities(entities));
    MapConfigItem item;
    item.FullPathName = PathText(p);
    dxf.SetMapItem(item);
    return dxf.Open() && dxf.Import();
  }
  // Groups are keyed by colour number, which GetLayerName returns. nullptr when no entity took
  // that colour lets tests assert absence, as with Group(5).
  const CMap_DXFLayer* Group(int color) const {
    for (const auto& g : dxf.GetColorGroups())
      if (g->GetLayerName() == color) return g.get();
    return nullptr;
  }
  TempDir dir;
  CMap_DXF dxf;
};

// A single point at drawing (1, 0) with colour 1, so any transform shows in where that one point
// ends up.
const std::string kPointBlock = Block("P", Groups({{"0", "POINT"}, {"8", "0"}, {"62", "1"}, {"10", "1"}, {"20", "0"}}));

// Worked case for the first row: (1, 0) scaled by 2 is (2, 0). Turned 90 degrees it is (0, 2).
// Moved by (10, 20) it is (10, 22), stored north first as (22, 10).
TEST_F(DxfInsertTest, PointsArePlacedByScaleRotationAndPosition) {
  const struct {
    const char* name;
    std::string block;
    std::string insert;
    CVector stored;
  } table[] = {
      {"scale 2, 90 degrees", kPointBlock, Insert("P", 10, 20, 2, 2, 90), {22, 10}},
      {"scales 2 and 3", Block("Q", Groups({{"0", "POINT"}, {"8", "0"}, {"62", "1"}, {"10", "1"}, {"20", "1"}})),
       Insert("q", 10, 20, 2, 3, 0), {23, 12}},
      {"anonymous block in place", Block("*D7", Groups({{"0", "POINT"}, {"8", "0"}, {"62", "1"}, {"10", "1"}, {"20", "0"}})),
       Insert("*D7", 100, 200, 5, 5, 30), {0, 1}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    // Each row loads its own drawing. Group 1 must then hold exactly that row's one point.
    ASSERT_TRUE(Load(row.insert, Blocks(row.block)));
    const CMap_DXFLayer* g = Group(1);
    ASSERT_TRUE(g && g->Points().size() == 1);
    EXPECT_NEAR(g->Points()[0]->GetPoint().x, row.stored.x, 1e-9);
    EXPECT_NEAR(g->Points()[0]->GetPoint().y, row.stored.y, 1e-9);
  }
}

TEST_F(DxfInsertTest, CirclesTurnIntoEllipsesOrStayAxisAligned) {
  const std::string circle = Blocks(Block("C", Groups({{"0", "CIRCLE"}, {"8", "0"}, {"62", "2"}, {"10", "0"},
                                                       {"20", "0"}, {"40", "1"}})));
  const struct {
    double sx, sy, rot;
    bool traced;
    double h, v;
  } table[] = {{2, 1, 0, false, 2, 1}, {2, 1, 90, false, 1, 2}, {2, 1, 45, true, 0, 0}, {3, 3, 45, false, 3, 3}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.rot);
    ASSERT_TRUE(Load(Insert("C", 0, 0, row.sx, row.sy, row.rot), circle));
    const CMap_DXFLayer* g = Group(2);
    ASSERT_TRUE(g);
    if (!row.traced) {
      ASSERT_EQ(g->Ellipses().size(), 1u);
      EXPECT_NEAR(g->Ellipses()[0]->GetRadius1(), row.h, 1e-12);
      EXPECT_NEAR(g->Ellipses()[0]->GetRadius2(), row.v, 1e-12);
      continue;
    }
    // The traced ellipse is one line, not an ellipse entry.
    ASSERT_EQ(g->Lines().size(), 1u);
    const CMap_DXFLineData& l = *g->Lines()[0];
    ASSERT_EQ(l.GetPointNum(), 316);
    // The farthest point: semi-major 2 towards the north-east.
    double far = 0;
    CVector at;
    // Scans for the point farthest from the origin. This should be an end of the semi-major axis
    // of length 2.
    for (int i = 0; i < l.GetPointNum(); ++i)
      if (l.GetPoint(i).magnitude() > far) {
        far = l.GetPoint(i).magnitude();
        at = l.GetPoint(i);
      }
    // Tolerance 1e-3 because the traced points only sample the curve, so the farthest sample can
    // fall slightly short of 2.
    EXPECT_NEAR(far, 2, 1e-3);
    EXPECT_NEAR(std::fabs(at.x), std::fabs(at.y), 0.05);
    // Both ends of the long axis, north-east and south-west, are equally far. Requiring x and y of
    // the same sign accepts either end while rejecting the other diagonal.
    EXPECT_GT(at.x * at.y, 0);
  }
}

TEST_F(DxfInsertTest, TextsAndColoursOfCopies) {
  const std::string blocks =
      Blocks(Block("T", Groups({{"0", "TEXT"}, {"8", "0"}, {"62", "4"}, {"10", "0"}, {"20", "0"}, {"40", "2.5"},
                                {"50", "10"}, {"1", "X"}})) +
             Block("K", Groups({{"0", "POINT"}, {"8", "0"}, {"62", "0"}, {"10", "0"}, {"20", "0"}, {"0", "POINT"},
                                {"8", "0"}, {"62", "256"}, {"10", "0"}, {"20", "0"}}),
                   256));
  // The GREEN layer of colour 3 is defined before the blocks. Only the second insert sits on it.
  ASSERT_TRUE(Load(Insert("T", 0, 0, 4, 4, 30) + Insert("K", 0, 0, 1, 1, 0, "GREEN"),
                   Layers({{"GREEN", 3}}) + blocks));
  const CMap_DXFLayer* t = Group(4);
  ASSERT_TRUE(t && t->Texts().size() == 1);
  // The text's own 10 degrees plus the insert's 30 give 40.
  EXPECT_NEAR(t->Texts()[0]->GetAngle(), 40, 1e-9);
  // The insert's scale of 4 is expected to leave the stored text height at 2.5.
  EXPECT_EQ(t->Texts()[0]->GetHeight(), 2.5);
  ASSERT_TRUE(Group(7)) << "by block in a block of colour 256";
  ASSERT_TRUE(Group(3)) << "by layer on the INSERT's layer";
}

// Block B inserts A at (10, 0) and inserts LATER before LATER is defined.
TEST_F(DxfInsertTest, NestedBlocksAndBlocksDefinedTooLate) {
  const std::string blocks = Blocks(Block("A", Groups({{"0", "POINT"}, {"8", "0"}, {"62", "1"}, {"10", "1"}, {"20", "0"}})) +
                                    Block("B", Insert("A", 10, 0) + Insert("LATER", 0, 0)) +
                                    Block("LATER", Groups({{"0", "POINT"}, {"8", "0"}, {"62", "5"}, {"10", "0"}, {"20", "0"}})));
  ASSERT_TRUE(Load(Insert("B", 100, 0), blocks));
  const CMap_DXFLayer* g = Group(1);
  ASSERT_TRUE(g && g->Points().size() == 1);
  // A's point (1, 0) moved by 10 inside B and by 100 for B's insert gives drawing (111, 0), stored
  // as (0, 111).
  EXPECT_EQ(g->Points()[0]->GetPoint(), CVector(0, 111));
  EXPECT_FALSE(Group(5)) << "an insert before its block's definition adds nothing";
  // No blocks are expected to remain once the import has finished.
  EXPECT_TRUE(dxf.GetBlocks().empty());
}

// The first leg runs from group 13 (5, 0) to group 14 (10, 0), along the X axis. The second runs
// from group 15 (p3) to group 10 (p0), by default along the Y axis, so the legs meet at the
// origin. Group 16 (p4) places the arc, whose radius is its distance from that vertex. The *DNONE
// block is never defined, so the layer has to build the dimension itself.
std::string Angular(double p4x, double p4y, const std::string& text, double p3x = 0, double p3y = 10, double p0x = 0,
                    double p0y = 5) {
  return Groups({{"0", "DIMENSION"}, {"8", "0"}, {"62", "1"}, {"2", "*DNONE"}, {"10", std::to_string(p0x)},
                 {"20", std::to_string(p0y)}, {"11", "3"}, {"21", "3"}, {"70", "2"}, {"1", text}, {"13", "5"},
                 {"23", "0"}, {"14", "10"}, {"24", "0"}, {"15", std::to_string(p3x)}, {"25", std::to_string(p3y)},
                 {"16", std::to_string(p4x)}, {"26", std::to_string(p4y)}});
}

TEST_F(DxfInsertTest, AngularDimensionsWithoutABlockAreBuilt) {
  // r is the distance of (7, 7) from the vertex at the origin, about 9.90, just short of the leg
  // points at 10.
  const double r = std::sqrt(98.0);
  const struct {
    double p4x, p4y;
    size_t arcPoints;
    CVector arcStart;  // stored (north, east)
    std::vector<std::pair<CVector, CVector>> lines;
  } table[] = {
      // P2 and P3 lie at 10, just beyond the radius: no extension lines.
      {7, 7, 80, {0, r}, {}},
      {-7, -7, 80, {0, -r}, {{{0, 0}, {0, r}}, {{0, 0}, {r, 0}}}},
      {7, -7, 80, {-r, 0}, {}},
      // A larger radius puts the leg points inside: lines from P2 and P3.
      {8, 8, 80, {0, std::sqrt(128.0)}, {{{0, 10}, {0, std::sqrt(128.0)}}, {{10, 0}, {std::sqrt(128.0), 0}}}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.p4y);
    ASSERT_TRUE(Load(Angular(row.p4x, row.p4y, "")));
    const CMap_DXFLayer* g = Group(1);
    ASSERT_TRUE(g);
    const CMap_DXFLineData* arc = nullptr;
    std::vector<const CMap_DXFLineData*> lines;
    for (const auto& l : g->Lines()) {
      // Only the arc has more than two points. Every two-point line counts as an extension line.
      if (l->GetPointNum() > 2)
        arc = l.get();
      else
        lines.push_back(l.get());
    }
    ASSERT_TRUE(arc);
    EXPECT_EQ(static_cast<size_t>(arc->GetPointNum()), row.arcPoints);
    EXPECT_NEAR(arc->GetPoint(0).x, row.arcStart.x, 1e-9);
    EXPECT_NEAR(arc->GetPoint(0).y, row.arcStart.y, 1e-9);
    // Each expected line must match some extension line in the given direction. Lines that were
    // not listed are not checked, so an empty list checks nothing.
    for (const auto& expected : row.lines) {
      bool found = false;
      for (const CMap_DXFLineData* l : lines)
        if (l->GetPoint(0).distanceTo(expected.first) < 1e-9 && l->GetPoint(1).distanceTo(expected.second) < 1e-9)
          found = true;
      EXPECT_TRUE(found) << expected.first.x << "," << expected.first.y;
    }
    ASSERT_EQ(g->Texts().size(), 1u);
    // An empty text gives the measured angle in degrees, minutes and seconds.
    EXPECT_EQ(g->Texts()[0]->GetText(), u"90°0′0″");
    EXPECT_EQ(g->Texts()[0]->GetHorizontal(), 6);
  }
}

TEST_F(DxfInsertTest, AngularDimensionTexts) {
  // b is just under 1 degree, which is 59.964 seconds. The expected 0°59′59″ shows the seconds
  // dropped down rather than rounded up to 1°0′0″.
  const double a = 30.5 * std::numbers::pi / 180, b = 0.99999 * std::numbers::pi / 180;
  const struct {
    std::string dimension;
    const char16_t* text;
  } table[] = {
      {Angular(7, 1, " "), u"90°0′0″"},  // the reader trims value lines: as empty
      {Angular(7, 1, "R1"), u"R1"},
      {Angular(7, 1, "<>"), u"90°0′0″"},
      {Angular(7 * std::cos(a / 2), 7 * std::sin(a / 2), "", 10 * std::cos(a), 10 * std::sin(a), 5 * std::cos(a),
               5 * std::sin(a)),
       u"30°30′0″"},
      {Angular(7 * std::cos(b / 2), 7 * std::sin(b / 2), "", 10 * std::cos(b), 10 * std::sin(b), 5 * std::cos(b),
               5 * std::sin(b)),
       u"0°59′59″"},
  };
  for (const auto& row : table) {
    ASSERT_TRUE(Load(row.dimension));
    const CMap_DXFLayer* g = Group(1);
    ASSERT_TRUE(g);
    if (!row.text) {
      EXPECT_TRUE(g->Texts().empty());
      continue;
    }
    ASSERT_EQ(g->Texts().size(), 1u);
    EXPECT_EQ(g->Texts()[0]->GetText(), row.text);
  }
  // A single blank suppresses the text; it can only reach the callback directly.
  CMap_DXF direct;
  DL_DimensionData dim(0, 5, 0, 3, 3, 0, 2, 5, 1, 1, " ", "STANDARD", 0);
  // The callback builds a colour group without any Open or Import. The dimension's lines are still
  // added even though its text is dropped.
  direct.addDimAngular(dim, DL_DimAngular2LData(5, 0, 0, 10, 0, 0, 0, 10, 0, 7, 1, 0));
  ASSERT_EQ(direct.GetColorGroups().size(), 1u);
  EXPECT_TRUE(direct.GetColorGroups()[0]->Texts().empty());
  EXPECT_FALSE(direct.GetColorGroups()[0]->Lines().empty());
  // Parallel legs: nothing at all.
  ASSERT_TRUE(Load(Angular(7, 7, "", 20, 5, 15, 5)));
  EXPECT_TRUE(dxf.GetColorGroups().empty());
}

TEST_F(DxfInsertTest, DimensionsWithABlockDrawTheBlockOnly) {
  // The block's line has colour 0, so it takes the colour of the dimension that draws it.
  const std::string blocks = Blocks(Block("*D1", Groups({{"0", "LINE"}, {"8", "0"}, {"62", "0"}, {"10", "0"}, {"20", "0"},
                                                        {"11", "4"}, {"21", "0"}})));
  // The same block-drawn result is expected for each of these type values, whatever points the
  // dimension carries.
  for (const char* type : {"0", "1", "6", "7", "34"}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(Load(Groups({{"0", "DIMENSION"}, {"8", "0"}, {"62", "2"}, {"2", "*D1"}, {"10", "0"}, {"20", "0"},
                             {"11", "1"}, {"21", "1"}, {"70", type}, {"13", "9"}, {"23", "9"}, {"14", "9"}, {"24", "8"}}),
                     blocks));
    const CMap_DXFLayer* g = Group(2);
    ASSERT_TRUE(g) << "the block takes the dimension's colour";
    // Exactly one line means none of the dimension's own geometry is added beside the block's.
    ASSERT_EQ(g->Lines().size(), 1u);
    // The block line's end (4, 0) is stored north first as (0, 4).
    EXPECT_EQ(g->Lines()[0]->GetPoint(1), CVector(0, 4));
  }
}

std::string Leader(int pathType, const std::vector<std::pair<double, double>>& vertices, int declared = -1) {
  G g = {{"0", "LEADER"}, {"8", "0"}, {"62", "1"}, {"72", std::to_string(pathType)},
         {"76", std::to_string(declared < 0 ? static_cast<int>(vertices.size()) : declared)}};
  for (auto [x, y] : vertices) {
    g.emplace_back("10", std::to_string(x));
    g.emplace_back("20", std::to_string(y));
  }
  return Groups(g);
}

TEST_F(DxfInsertTest, LeadersBecomePolylinesOrSplines) {
  // Path type 0 keeps the vertices as a three-point polyline. Path type 1 turns them into a spline
  // with many more points.
  ASSERT_TRUE(Load(Leader(0, {{0, 0}, {5, 0}, {5, 5}})));
  ASSERT_EQ(Group(1)->Lines().size(), 1u);
  EXPECT_EQ(Group(1)->Lines()[0]->GetPointNum(), 3);
  ASSERT_TRUE(Load(Leader(1, {{0, 0}, {5, 5}})));
  ASSERT_EQ(Group(1)->Lines().size(), 1u);
  EXPECT_EQ(Group(1)->Lines()[0]->GetPointNum(), 30);
  ASSERT_TRUE(Load(Leader(1, {{0, 0}, {5, 5}, {9, 1}, {12, 8}, {15, 0}})));
  EXPECT_EQ(Group(1)->Lines()[0]->GetPointNum(), 75);
  // A leader that ends early does not shorten the next one (the counter is
  // the drawing's and starts again with every leader).
  CMap_DXF direct;
  // Only one line results, holding the second leader's three vertices. The first leader, which
  // stops after two vertices, leaves no line and does not cut the second short.
  direct.addLeader(DL_LeaderData(1, 0, 3, 0, 0, 1, 1, 5));
  direct.addLeaderVertex(DL_LeaderVertexData(0, 0, 0));
  direct.addLeaderVertex(DL_LeaderVertexData(1, 1, 0));
  direct.addLeader(DL_LeaderData(1, 0, 3, 0, 0, 1, 1, 3));
  for (double x : {0.0, 5.0, 5.0}) direct.addLeaderVertex(DL_LeaderVertexData(x, x == 5.0 ? 1 : 0, 0));
  ASSERT_EQ(direct.GetColorGroups().size(), 1u);
  ASSERT_EQ(direct.GetColorGroups()[0]->Lines().size(), 1u);
  EXPECT_EQ(direct.GetColorGroups()[0]->Lines()[0]->GetPointNum(), 3);
}

// The loop count in group 91 is given by the caller and must match the number of loops passed in
// `loops`.
std::string Hatch(const std::string& loops, int count) {
  return Groups({{"0", "HATCH"}, {"8", "0"}, {"62", "3"}, {"2", "SOLID"}, {"70", "1"}, {"71", "0"},
                 {"91", std::to_string(count)}}) +
         loops + Groups({{"75", "0"}, {"76", "1"}, {"98", "0"}});
}

// Edge type 1 is a straight segment from (x1, y1), groups 10/20, to (x2, y2), groups 11/21.
std::string LineEdge(double x1, double y1, double x2, double y2) {
  return Groups({{"72", "1"}, {"10", std::to_string(x1)}, {"20", std::to_string(y1)}, {"11", std::to_string(x2)},
                 {"21", std::to_string(y2)}});
}

TEST_F(DxfInsertTest, HatchLoopsBecomeFilledPlanes) {
  const std::string square = Groups({{"92", "1"}, {"93", "4"}}) + LineEdge(0, 0, 4, 0) + LineEdge(4, 0, 4, 4) +
                             LineEdge(4, 4, 0, 4) + LineEdge(0, 4, 0, 0) + Groups({{"97", "0"}});
  const std::string circle = Groups({{"92", "1"}, {"93", "1"}, {"72", "2"}, {"10", "10"}, {"20", "10"}, {"40", "2"},
                                     {"50", "0"}, {"51", "360"}, {"73", "1"}, {"97", "0"}});
  // A loop that runs out and back between two points encloses nothing. It is expected to give no
  // plane, which is why there are three planes for four hatches.
  const std::string twoPoints =
      Groups({{"92", "1"}, {"93", "2"}}) + LineEdge(0, 0, 4, 0) + LineEdge(4, 0, 0, 0) + Groups({{"97", "0"}});
  const std::string polyline = Groups({{"92", "2"}, {"72", "0"}, {"73", "1"}, {"93", "3"}, {"10", "0"}, {"20", "0"},
                                       {"10", "5"}, {"20", "0"}, {"10", "5"}, {"20", "5"}, {"97", "0"}});
  ASSERT_TRUE(Load(Hatch(square, 1) + Hatch(circle, 1) + Hatch(twoPoints, 1) + Hatch(polyline, 1) +
                   Groups({{"0", "IMAGE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}})));
  const CMap_DXFLayer* g = Group(3);
  ASSERT_TRUE(g);
  ASSERT_EQ(g->Planes().size(), 3u);
  EXPECT_EQ(g->Planes()[0]->GetPointNum(), 4);
  // The square keeps four points without repeating the first. Its second vertex, (4, 0), is stored
  // as (0, 4).
  EXPECT_EQ(g->Planes()[0]->GetPoint(1), CVector(0, 4));
  EXPECT_EQ(g->Planes()[1]->GetPointNum(), 315);
  // The third plane is the polyline path's triangle, whose vertices are kept as given since group
  // 72 declares no bulges.
  EXPECT_EQ(g->Planes()[2]->GetPointNum(), 3);
  EXPECT_EQ(dxf.GetColorGroups().size(), 1u) << "the image adds nothing";
}

// The sanitizers' shadow memory needs far more address space than the limit.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerShadow = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports sanitizers through __has_feature, while GCC defines the __SANITIZE_ macros tested
// above.
constexpr bool kSanitizerShadow = true;
#else
constexpr bool kSanitizerShadow = false;
#endif
#else
constexpr bool kSanitizerShadow = false;
#endif

TEST_F(DxfInsertTest, NestedInsertsPastTheBudgetFailCleanlyWithinAMemoryLimit) {
  // 1000 inserts of B, each holding 1000 inserts of A, each holding 1000 points, would expand to
  // 10^9 points. The import must refuse that rather than build it.
  std::string a, b, entities;
  for (int i = 0; i < 1000; ++i) a += Groups({{"0", "POINT"}, {"8", "0"}, {"10", std::to_string(i)}, {"20", "0"}});
  for (int i = 0; i < 1000; ++i) b += Insert("A", i, 0);
  for (int i = 0; i < 1000; ++i) entities += Insert("B", 0, i);
  const auto p = Write(dir / "bomb.dxf", Header() + Blocks(Block("A", a) + Block("B", b)) + Entities(entities));
  // The memory limit and any crash stay in the forked child. The parent only reads its exit
  // status.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Under a sanitizer the budget is checked without the limit.
    if (!kSanitizerShadow) {
      // Address space is limited to 2048 MiB, so an import that tried to expand every insert would
      // run out instead of running long.
      rlimit limit{2048ull << 20, 2048ull << 20};
      setrlimit(RLIMIT_AS, &limit);
    }
    CMap_DXF bomb;
    MapConfigItem item;
    item.FullPathName = PathText(p);
    bomb.SetMapItem(item);
    const bool opened = bomb.Open();
    const bool imported = bomb.Import();
    // _exit ends the child without running exit handlers or flushing the stdio buffers it shares
    // with the parent. Zero is returned only when Open succeeded, Import failed and no colour
    // group was left.
    _exit(opened && !imported && bomb.GetColorGroups().empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal, for example by running out of memory, does not count as exited, so
  // this catches it before the status is read.
  ASSERT_TRUE(WIFEXITED(status)) << "the import crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
