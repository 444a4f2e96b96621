// Drawings written by ezdxf, imported by the layer and read by GDAL's DXF
// driver: entity counts per kind and colour, curve ends against ezdxf's
// construction tools, texts against the OGR labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

#include "DxfFixtures.h"
#include "cartwell/Map_DXF.h"
#include "platform/CodePage.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"

namespace {

using namespace dxftest;
using platform::testing::RunCommand;
using platform::testing::TempDir;

// Gives the "#rrggbb" form GDAL writes in its style strings, or "off" when ColorOf rejects the
// index. This lets both sides' colour strings be compared as text.
std::string Hex(int index) {
  COLORREF c = 0;
  if (!CMap_DXFLayer::ColorOf(index, &c)) return "off";
  // GDAL shows colour 7 as black (white on a white page), the layer as white.
  if (c == RGB(255, 255, 255)) return "#000000";
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

// (kind colour) of every entity, sorted.
std::vector<std::string> OurEntities(const CMap_DXF& dxf) {
  std::vector<std::string> out;
  for (const auto& g : dxf.GetColorGroups()) {
    const std::string c = Hex(g->GetLayerName());
    for (size_t i = 0; i < g->Points().size(); ++i) out.push_back("point " + c);
    for (size_t i = 0; i < g->Lines().size() + g->Ellipses().size(); ++i) out.push_back("line " + c);
    for (size_t i = 0; i < g->Planes().size(); ++i) out.push_back("plane " + c);
    for (size_t i = 0; i < g->Texts().size(); ++i) out.push_back("text " + c);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// GDAL reads the drawing's bytes as Latin-1 (its code page header says
// ANSI_1252) although AC1021 and later files are UTF-8: undo that.
std::string Latin1Bytes(const std::string& utf8) {
  // If every decoded code unit fits in a byte, each one is taken as a raw byte, restoring the
  // drawing's original UTF-8. For example, GDAL shows byte 0xE6 as U+00E6, and this turns it back
  // into 0xE6. A code unit above 0xFF means the text was not read as Latin-1, so it is returned
  // unchanged.
  const std::u16string wide = platform::FromUtf8(utf8);
  std::string bytes;
  for (char16_t c : wide) {
    if (c > 0xff) return utf8;
    bytes.push_back(static_cast<char>(c));
  }
  return bytes;
}

std::vector<std::string> OgrEntities(const std::string& info, std::vector<std::string>* labels) {
  // Keeps the most recent Style line and applies it to the geometry lines that follow. A feature
  // without a style line of its own therefore takes the previous one's, and a geometry before any
  // style gets "?".
  std::vector<std::string> out;
  std::istringstream in(info);
  std::string line, style;
  const std::regex colour("c:(#[0-9a-f]+)");
  const std::regex text("t:\"([^\"]*)\"");
  while (std::getline(in, line)) {
    if (line.rfind("  Style = ", 0) == 0) {
      style = line;
      continue;
    }
    std::string kind;
    if (line.rfind("  POINT", 0) == 0)
      kind = style.find("LABEL(") != std::string::npos ? "text" : "point";
    else if (line.rfind("  LINESTRING", 0) == 0)
      kind = "line";
    else if (line.rfind("  POLYGON", 0) == 0)
      kind = "plane";
    else
      continue;
    std::smatch m;
    std::string c = std::regex_search(style, m, colour) ? m[1].str() : "?";
    if (c.size() == 9) c = "off";  // a switched-off layer's colour has alpha 0
    out.push_back(kind + " " + c);
    // Labels are collected only for texts, in file order, to be compared later with the layer's
    // texts.
    if (kind == "text" && std::regex_search(style, m, text)) labels->push_back(Latin1Bytes(m[1].str()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Imports a drawing and holds its entities against ogrinfo's.
void ImportAndCompareWithOgrinfo(CMap_DXF& dxf, const std::filesystem::path& path, std::vector<std::string>* labels) {
  MapConfigItem item;
  item.FullPathName = PathText(path);
  dxf.SetMapItem(item);
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  int status = -1;
  const std::string info = RunCommand("ogrinfo -al -q '" + path.string() + "'", &status);
  ASSERT_EQ(status, 0) << info;
  EXPECT_EQ(OurEntities(dxf), OgrEntities(info, labels));
}

class DxfOracleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DxfOracleTest, EzdxfDrawingMatchesGdalAndEzdxf) {
  ASSERT_TRUE(platform::testing::HaveProgram("ogrinfo")) << "ogrinfo (gdal-bin) is needed";
  const std::string version = GetParam();
  TempDir dir;
  const auto path = dir / "ezdxf.dxf";
  int status = -1;
  // The script writes the drawing in the given version and prints one "kind sx sy ex ey" line per
  // curve, giving its start and end in drawing X, Y.
  const std::string curves = RunCommand("python3 '" + std::string(TEST_DATA_DIR) + "/dxf_ezdxf_drawing.py' " +
                                            version + " '" + path.string() + "'",
                                        &status);
  ASSERT_EQ(status, 0) << "python3 with ezdxf (python3-ezdxf) is needed: " << curves;

  CMap_DXF dxf;
  std::vector<std::string> labels;
  ImportAndCompareWithOgrinfo(dxf, path, &labels);

  // Curve ends against ezdxf's construction tools (stored as north, east).
  std::istringstream in(curves);
  std::string kind;
  double sx, sy, ex, ey;
  int curvesSeen = 0;
  while (in >> kind >> sx >> sy >> ex >> ey) {
    SCOPED_TRACE(kind);
    // Curves are told apart by the colour the script gives them. Only lines of more than ten
    // points are taken as curves, and the last one found wins.
    const int color = kind == "arc" ? 5 : 6;
    const CMap_DXFLineData* curve = nullptr;
    for (const auto& g : dxf.GetColorGroups())
      if (g->GetLayerName() == color)
        for (const auto& l : g->Lines())
          if (l->GetPointNum() > 10) curve = l.get();
    ASSERT_TRUE(curve);
    EXPECT_NEAR(curve->GetPoint(0).x, sy, 1e-9);
    EXPECT_NEAR(curve->GetPoint(0).y, sx, 1e-9);
    EXPECT_NEAR(curve->GetPoint(curve->GetPointNum() - 1).x, ey, 1e-9);
    EXPECT_NEAR(curve->GetPoint(curve->GetPointNum() - 1).y, ex, 1e-9);
    if (kind == "arc") {
      // Every traced point must lie 20 from the arc's centre. The centre is stored as (50, 50),
      // the same either way round.
      for (int i = 0; i < curve->GetPointNum(); ++i)
        EXPECT_NEAR(curve->GetPoint(i).distanceTo(CVector(50, 50)), 20, 1e-9);
    }
    ++curvesSeen;
  }
  // The R12 drawing yields one curve and the R2010 drawing two.
  EXPECT_EQ(curvesSeen, version == "R12" ? 1 : 2);

  // Texts: the R2010 drawing is UTF-8 (as GDAL reads it); the R12 one is GBK.
  std::vector<std::string> ours;
  for (const auto& g : dxf.GetColorGroups())
    for (const auto& t : g->Texts())
      ours.push_back(platform::ToUtf8(std::u16string_view(t->GetText().GetString(), t->GetText().GetLength())));
  std::sort(ours.begin(), ours.end());
  if (version == "R12") {
    // Only the R12 text is checked against the literal. GDAL's labels are compared for R2010
    // alone.
    EXPECT_EQ(ours, std::vector<std::string>{"测试"});
  } else {
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(ours, labels);
    EXPECT_EQ(ours, (std::vector<std::string>{"多行", "测试"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfOracleTest, ::testing::Values("R12", "R2010"));

TEST(DxfOracleTest2, DrawingWrittenByOgr2ogrMatchesOgrinfo) {
  ASSERT_TRUE(platform::testing::HaveProgram("ogr2ogr")) << "ogr2ogr (gdal-bin) is needed";
  TempDir dir;
  const auto csv = dir / "lines.csv";
  {
    std::ofstream out(csv);
    out << "WKT,id\n";
    out << "\"LINESTRING (0 0,10 0,10 10)\",1\n";
    out << "\"LINESTRING (5 5,6 7,8 9,1 2)\",2\n";
    out << "\"POINT (3 4)\",3\n";
    out << "\"POLYGON ((0 0,4 0,4 4,0 0))\",4\n";
  }
  const auto dxfPath = dir / "ogr.dxf";
  int status = -1;
  const std::string made =
      RunCommand("ogr2ogr -f DXF '" + dxfPath.string() + "' '" + csv.string() + "' -oo GEOM_POSSIBLE_NAMES=WKT 2>&1",
                 &status);
  ASSERT_EQ(status, 0) << made;
  CMap_DXF dxf;
  MapConfigItem item;
  item.FullPathName = PathText(dxfPath);
  dxf.SetMapItem(item);
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  const std::string info = RunCommand("ogrinfo -al -q '" + dxfPath.string() + "'", &status);
  std::vector<std::string> labels;
  const std::vector<std::string> theirs = OgrEntities(info, &labels);
  const std::vector<std::string> ours = OurEntities(dxf);
  // GDAL writes the polygon as a hatch, which this issue does not draw.
  std::vector<std::string> theirsWithoutPlanes;
  for (const std::string& e : theirs)
    if (e.rfind("plane", 0) != 0) theirsWithoutPlanes.push_back(e);
  std::vector<std::string> oursWithoutPlanes;
  for (const std::string& e : ours)
    if (e.rfind("plane", 0) != 0) oursWithoutPlanes.push_back(e);
  EXPECT_EQ(oursWithoutPlanes, theirsWithoutPlanes) << info;
  // Vertex positions of the second line.
  bool found = false;
  for (const auto& g : dxf.GetColorGroups())
    for (const auto& l : g->Lines())
      if (l->GetPointNum() == 4) {
        found = true;
        EXPECT_EQ(l->GetPoint(0), CVector(5, 5));
        // Drawing (6, 7) is stored north first as (7, 6), and (1, 2) as (2, 1).
        EXPECT_EQ(l->GetPoint(1), CVector(7, 6));
        EXPECT_EQ(l->GetPoint(3), CVector(2, 1));
      }
  EXPECT_TRUE(found);
}

}  // namespace

// Shoelace area of a stored outline.
double Area(const CMap_DXFLineData& outline) {
  // The shoelace sum closes the outline through (i + 1) % n, since stored outlines do not repeat
  // the first point. For the 4 by 4 square this gives 0 + 16 + 16 + 0 = 32, an area of 16, and
  // fabs makes orientation irrelevant.
  double twice = 0;
  const int n = outline.GetPointNum();
  for (int i = 0; i < n; ++i) {
    const CVector a = outline.GetPoint(i), b = outline.GetPoint((i + 1) % n);
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

TEST(DxfOracleTest2, RenderedDimensionsAndHatchesMatchOgrinfo) {
  ASSERT_TRUE(platform::testing::HaveProgram("ogrinfo")) << "ogrinfo (gdal-bin) is needed";
  TempDir dir;
  const auto path = dir / "dims.dxf";
  int status = -1;
  // The script writes the drawing and prints the rectangle's area, then the half disc's.
  const std::string areas = RunCommand(
      "python3 '" + std::string(TEST_DATA_DIR) + "/dxf_ezdxf_dimensions.py' '" + path.string() + "'", &status);
  ASSERT_EQ(status, 0) << "python3 with ezdxf (python3-ezdxf) is needed: " << areas;
  // The "*D" blocks exploded into lines, arrows, points and texts alike.
  CMap_DXF dxf;
  std::vector<std::string> labels;
  ImportAndCompareWithOgrinfo(dxf, path, &labels);

  // Hatch areas: ezdxf's exact figures, ours within the arc tessellation.
  std::istringstream in(areas);
  double rectangle = 0, halfDisc = 0;
  in >> rectangle >> halfDisc;
  std::vector<double> ours;
  for (const auto& g : dxf.GetColorGroups())
    for (const auto& p : g->Planes()) ours.push_back(Area(*p));
  std::sort(ours.begin(), ours.end());
  ASSERT_GE(ours.size(), 2u);
  // Ours are sorted ascending, so the largest plane is taken as the rectangle and the next as the
  // half disc. The half disc gets a relative tolerance of 0.1% because its arc is traced.
  EXPECT_NEAR(ours[ours.size() - 2], halfDisc, halfDisc * 1e-3);
  // The rectangle has only straight edges, so its area must match almost exactly.
  EXPECT_NEAR(ours.back(), rectangle, 1e-9);
}

TEST(DxfOracleTest2, NestedTurnedBlocksDimensionsAndLeaderMatchOgrinfo) {
  ASSERT_TRUE(platform::testing::HaveProgram("ogrinfo")) << "ogrinfo (gdal-bin) is needed";
  TempDir dir;
  const auto path = dir / "blocks.dxf";
  int status = -1;
  const std::string made =
      RunCommand("python3 '" + std::string(TEST_DATA_DIR) + "/dxf_ezdxf_blocks.py' '" + path.string() + "'", &status);
  ASSERT_EQ(status, 0) << "python3 with ezdxf (python3-ezdxf) is needed: " << made;
  CMap_DXF dxf;
  MapConfigItem item;
  item.FullPathName = PathText(path);
  dxf.SetMapItem(item);
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  // GDAL hands each member of an insert as a feature of its own, and adds
  // an arrowhead to the leader, which the layer draws as its path only.
  const std::string info =
      RunCommand("ogrinfo --config DXF_MERGE_BLOCK_GEOMETRIES FALSE -al -q '" + path.string() + "'", &status);
  ASSERT_EQ(status, 0) << info;
  std::vector<std::string> labels;
  std::vector<std::string> theirs = OgrEntities(info, &labels);
  // Only the first "plane #ffff00" is removed, so exactly one yellow plane from GDAL is set aside.
  const auto arrowhead = std::find(theirs.begin(), theirs.end(), "plane #ffff00");
  ASSERT_NE(arrowhead, theirs.end()) << info;
  theirs.erase(arrowhead);
  EXPECT_EQ(OurEntities(dxf), theirs);

  // The red polylines of the turned and scaled inserts, vertex by vertex
  // (drawing X, Y; stored as north, east).
  std::vector<std::vector<double>> ours, gdal;
  // Red is colour 1. Each stored point is written back as drawing X then Y so it can be compared
  // with GDAL's coordinates.
  for (const auto& g : dxf.GetColorGroups())
    if (g->GetLayerName() == 1)
      for (const auto& l : g->Lines()) {
        std::vector<double> xy;
        for (int i = 0; i < l->GetPointNum(); ++i) {
          xy.push_back(l->GetPoint(i).y);
          xy.push_back(l->GetPoint(i).x);
        }
        ours.push_back(xy);
      }
  std::istringstream in(info);
  std::string line, style;
  while (std::getline(in, line)) {
    if (line.rfind("  Style = ", 0) == 0) style = line;
    // The style is updated before the geometry test, so each red line string is judged by the
    // style line that precedes it.
    if (line.rfind("  LINESTRING (", 0) != 0 || style.find("c:#ff0000") == std::string::npos) continue;
    std::string coords = line.substr(line.find('(') + 1);
    // Commas and closing parentheses become blanks, leaving a plain run of numbers for the stream
    // to read.
    std::replace(coords.begin(), coords.end(), ',', ' ');
    std::replace(coords.begin(), coords.end(), ')', ' ');
    std::istringstream numbers(coords);
    std::vector<double> xy;
    for (double v; numbers >> v;) xy.push_back(v);
    gdal.push_back(xy);
  }
  // Both lists are sorted lexicographically, so the two polylines are paired whatever order they
  // came in.
  std::sort(ours.begin(), ours.end());
  std::sort(gdal.begin(), gdal.end());
  ASSERT_EQ(ours.size(), 2u);
  ASSERT_EQ(gdal.size(), ours.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    ASSERT_EQ(ours[i].size(), gdal[i].size());
    for (size_t k = 0; k < ours[i].size(); ++k) EXPECT_NEAR(ours[i][k], gdal[i][k], 1e-9);
  }
}

namespace {

// (kind colour-number) of every stored entity, sorted.
std::vector<std::string> OurNumberedEntities(const CMap_DXF& dxf) {
  std::vector<std::string> out;
  for (const auto& g : dxf.GetColorGroups()) {
    // Colour numbers stand in for hex here, matching the lines the ezdxf script prints for a real
    // drawing.
    const std::string c = std::to_string(g->GetLayerName());
    for (size_t i = 0; i < g->Points().size(); ++i) out.push_back("point " + c);
    for (size_t i = 0; i < g->Lines().size() + g->Ellipses().size(); ++i) out.push_back("line " + c);
    for (size_t i = 0; i < g->Planes().size(); ++i) out.push_back("plane " + c);
    for (size_t i = 0; i < g->Texts().size(); ++i) out.push_back("text " + c);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) out.push_back(line);
  return out;
}

struct RealDrawing {
  const char* file;
  bool againstOgrinfo;  // GDAL reads it entity for entity as the layer does
};

class DxfRealDrawingTest : public ::testing::TestWithParam<RealDrawing> {};

// Drawings from CAD programs and GDAL's writer: the header pass refuses
// those without header extents; the others import, and what they hold
// (kinds, counts, colour numbers) is what ezdxf reads of them under the
// layer's rules.
TEST_P(DxfRealDrawingTest, ImportsAsEzdxfReadsIt) {
  const std::filesystem::path path = platform::testing::SharedData() / "dxf" / GetParam().file;
  REQUIRE_DATA(path);
  int status = -1;
  const std::string expected = RunCommand(
      "python3 '" + std::string(TEST_DATA_DIR) + "/dxf_real_drawing.py' '" + path.string() + "'", &status);
  ASSERT_EQ(status, 0) << "python3 with ezdxf (python3-ezdxf) is needed: " << expected;
  CMap_DXF dxf;
  MapConfigItem item;
  item.FullPathName = PathText(path);
  dxf.SetMapItem(item);
  // The script prints the single line "refused" for drawings the header pass should reject.
  if (Lines(expected) == std::vector<std::string>{"refused"}) {
    EXPECT_FALSE(dxf.Open());
    // Read anyway, it ends; a failed import leaves nothing behind.
    testing::internal::CaptureStderr();
    const BOOL imported = dxf.Import();
    testing::internal::GetCapturedStderr();
    // Emptiness is checked only when Import fails. A successful import of a refused drawing also
    // passes.
    if (!imported) { EXPECT_TRUE(dxf.GetColorGroups().empty()); }
    return;
  }
  ASSERT_TRUE(dxf.Open());
  ASSERT_TRUE(dxf.Import());
  EXPECT_EQ(OurNumberedEntities(dxf), Lines(expected));
  if (GetParam().againstOgrinfo) {
    // A fresh CMap_DXF is used because the helper sets the map item, opens and imports on its own.
    CMap_DXF again;
    std::vector<std::string> labels;
    ImportAndCompareWithOgrinfo(again, path, &labels);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SharedDrawings, DxfRealDrawingTest,
    ::testing::Values(RealDrawing{"3d.dxf", false}, RealDrawing{"3dface.dxf", false},
                      RealDrawing{"additional-entities.dxf", false}, RealDrawing{"attrib-nested.dxf", false},
                      RealDrawing{"block-hidden-entities.dxf", false}, RealDrawing{"byblock-bylayer-new.dxf", false},
                      RealDrawing{"byblock-bylayer.dxf", false}, RealDrawing{"frozen-off.dxf", false},
                      RealDrawing{"hatch_as_multipolygon.dxf", false},
                      RealDrawing{"hatch_pattern_generated_by_gdal.dxf", true},
                      RealDrawing{"insert-too-many-errors.dxf", false},
                      RealDrawing{"insert_only_col_count_zero.dxf", false}, RealDrawing{"mtext-ocs-reduced.dxf", false},
                      RealDrawing{"ocs2wcs3.dxf", false}, RealDrawing{"solid-vertex-ordering.dxf", false},
                      RealDrawing{"spline_with_very_close_neg_to_zero_knot.dxf", false},
                      // GDAL shows this line's true colour (group 420),
                      // the layer its colour number.
                      RealDrawing{"transparency.dxf", false}),
    [](const ::testing::TestParamInfo<RealDrawing>& info) {
      // Strips the four-character ".dxf" and turns every other non-alphanumeric character into
      // "_". For example, "insert-too-many-errors.dxf" becomes "insert_too_many_errors", since
      // gtest parameter names may hold only letters, digits and underscores.
      std::string name = info.param.file;
      name = name.substr(0, name.size() - 4);
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
