// An import gives the same drawing however its groups are shared out: read
// and processed in turn, read ahead with the library on the importing
// thread, or run by several parsing threads over blocks of any size (small
// blocks put a block's edge at every place in an entity and between them).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DxfFixtures.h"
#include "cartwell/Map_DXF.h"
#include "platform/CodePage.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"

namespace {

using namespace dxftest;
using platform::testing::RunCommand;
using platform::testing::TempDir;

// Everything an import stored, in order and at full precision.
std::string Dump(const CMap_DXF& dxf) {
  // Seventeen significant digits print every double in full, so two imports that differ only in
  // the last bit of a coordinate give different dumps.
  std::ostringstream out;
  out.precision(17);
  // Writes one line per polyline or plane: a space, then x,y for each vertex in stored order.
  auto vertices = [&](const CMap_DXFLineData& l) {
    for (int i = 0; i < l.GetPointNum(); ++i) out << ' ' << l.GetPoint(i).x << ',' << l.GetPoint(i).y;
    out << '\n';
  };
  // Each kind is written in its own run within a group, so the comparison checks the order within
  // a kind but not how kinds interleave in the file.
  for (const auto& g : dxf.GetColorGroups()) {
    out << "group " << g->GetLayerName() << '\n';
    for (const auto& p : g->Points()) out << "point " << p->GetPoint().x << ',' << p->GetPoint().y << '\n';
    for (const auto& l : g->Lines()) {
      out << "line";
      vertices(*l);
    }
    for (const auto& p : g->Planes()) {
      out << "plane";
      vertices(*p);
    }
    // Text is written as UTF-8, so non-ASCII content such as the test's attribute and text strings
    // compares byte for byte.
    for (const auto& t : g->Texts())
      out << "text " << t->GetPos().x << ',' << t->GetPos().y << ' ' << platform::ToUtf8(t->GetText().GetString())
          << ' ' << t->GetHeight() << ' ' << t->GetAngle() << ' ' << t->GetHorizontal() << ' ' << t->GetVertical()
          << '\n';
    for (const auto& e : g->Ellipses())
      out << "ellipse " << e->GetCenter().x << ',' << e->GetCenter().y << ' ' << e->GetRadius1() << ' '
          << e->GetRadius2() << '\n';
  }
  return out.str();
}

// Holds what one import produced: whether Import succeeded, everything it wrote to stderr, and the
// dump of what it stored.
struct Outcome {
  bool imported = false;
  std::string drawing;
  std::string errors;
};

// The shape is set through a static call on CDxfGroupReader rather than on this import, so it must
// be set before the import runs.
Outcome Import(const std::filesystem::path& path, int parsers, int blockGroups) {
  CDxfGroupReader::SetImportShape(parsers, blockGroups);
  Outcome o;
  CMap_DXF dxf;
  MapConfigItem item;
  item.FullPathName = PathText(path);
  dxf.SetMapItem(item);
  // If Open fails, Import is never called: imported stays false, errors stays empty, and the dump
  // is taken from the unopened map.
  if (dxf.Open()) {
    // Stderr is captured only around Import, so errors holds just what the import reported and can
    // be compared across shapes.
    testing::internal::CaptureStderr();
    o.imported = dxf.Import();
    o.errors = testing::internal::GetCapturedStderr();
  }
  o.drawing = Dump(dxf);
  // Puts the shape back to (-1, 0) so that no setting from this import carries into the next one
  // or into another test.
  CDxfGroupReader::SetImportShape(-1, 0);
  return o;
}

// Parsing threads and groups per block.
const std::vector<std::pair<int, int>> kShapes = {{1, 16}, {2, 7}, {3, 13}, {4, 64}, {6, 5}, {-1, 0}};

// The in-turn import (0 parsers, 0 groups) is the reference, and each entry in kShapes must match
// it on success, error text and stored drawing. A LINE in MixedDrawing is seven groups, so with 5
// groups a block every LINE crosses at least one block edge.
void ExpectSameEveryWay(const std::filesystem::path& path) {
  const Outcome inTurn = Import(path, 0, 0);
  for (const auto& [parsers, groups] : kShapes) {
    // Names the shape in any failure message, since the three checks below look the same for every
    // shape.
    SCOPED_TRACE(testing::Message() << parsers << " parsers, " << groups << " groups a block");
    const Outcome o = Import(path, parsers, groups);
    EXPECT_EQ(o.imported, inTurn.imported);
    EXPECT_EQ(o.errors, inTurn.errors);
    EXPECT_EQ(o.drawing, inTurn.drawing);
  }
}

// Fixed six decimals keep the value written to the file short. The coordinates here are below
// 1000, so at most ten characters fit easily in the buffer.
std::string N(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

// Every kind the layer stores, in a random order, with the entities whose
// data the library carries over to the next of their kind (a polyline
// without its vertex count, a hatch without loops, a leader without its
// vertex count, a spline without fit points), old-style polylines, inserts
// with attributes, dimensions with and without their blocks, multi-line
// texts, and library comments that change how a text angle is read.
std::string MixedDrawing(unsigned seed, bool badCodes) {
  // A fixed seed gives the same drawing each run, so a failure for a seed can be reproduced.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> pos(0, 1000);
  auto P = [&] { return N(pos(rng)); };
  // SYM holds a LINE with colour 0 and a CIRCLE with colour 256, the DXF numbers for by-block and
  // by-layer colour, so an insert must resolve both. *D1 is the block that the case 13 dimensions
  // name.
  std::string blocks = Groups({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"8", "0"}, {"2", "SYM"}, {"70", "0"},
                               {"10", "0"}, {"20", "0"}, {"0", "LINE"}, {"8", "0"}, {"62", "0"}, {"10", "0"},
                               {"20", "0"}, {"11", "3"}, {"21", "1"}, {"0", "CIRCLE"}, {"8", "0"}, {"62", "256"},
                               {"10", "1"}, {"20", "1"}, {"40", "0.5"}, {"0", "ENDBLK"}, {"8", "0"},
                               {"0", "BLOCK"}, {"8", "0"}, {"2", "*D1"}, {"70", "1"}, {"10", "0"}, {"20", "0"},
                               {"0", "LINE"}, {"8", "0"}, {"10", "0"}, {"20", "0"}, {"11", "5"}, {"21", "0"},
                               {"0", "ENDBLK"}, {"8", "0"}, {"0", "ENDSEC"}});
  std::string body;
  // rng() % 19 gives 0 to 18, so the default branch is taken only for 18, about one entity in
  // nineteen.
  for (int i = 0; i < 1500; ++i) {
    // Colour and layer are drawn on every pass, even for cases that ignore them, so the random
    // sequence does not depend on which cases read them.
    const std::string color = std::to_string(1 + rng() % 9);
    const std::string layer = rng() % 2 ? "A" : "B";
    // Calls to P() inside a braced list run left to right, so a seed always puts the same
    // coordinates in the same groups.
    switch (rng() % 19) {
      case 0:
        body += Groups({{"0", "LINE"}, {"8", layer}, {"62", color}, {"10", P()}, {"20", P()}, {"11", P()}, {"21", P()}});
        break;
      case 1: {
        // n is 2 to 7 vertices; group 90 carries the count and group 70 draws the closed flag as 0
        // or 1.
        const int n = 2 + static_cast<int>(rng() % 6);
        body += Groups({{"0", "LWPOLYLINE"}, {"8", layer}, {"62", color}, {"90", std::to_string(n)},
                        {"70", std::to_string(rng() % 2)}});
        for (int k = 0; k < n; ++k) body += Groups({{"10", P()}, {"20", P()}});
        break;
      }
      case 2:
        body += Groups({{"0", "LWPOLYLINE"}, {"8", layer}, {"10", P()}, {"20", P()}, {"10", P()}, {"20", P()}});
        break;
      case 3: {
        // A single polyline boundary with 3 to 10 vertices; group 93 states the count, and exactly
        // that many 10/20 pairs follow.
        const int n = 3 + static_cast<int>(rng() % 8);
        body += Groups({{"0", "HATCH"}, {"8", layer}, {"62", color}, {"10", "0"}, {"20", "0"}, {"2", "SOLID"},
                        {"70", "1"}, {"91", "1"}, {"92", "2"}, {"72", "0"}, {"73", "1"}, {"93", std::to_string(n)}});
        for (int k = 0; k < n; ++k) body += Groups({{"10", P()}, {"20", P()}});
        body += Groups({{"97", "0"}, {"75", "0"}, {"76", "1"}, {"98", "0"}});
        break;
      }
      case 4:
        // An edge boundary of four edges: three lines and one arc centred at (5, 10) with radius 5
        // from 0 to 180 degrees. The count of 4 in group 93 matches the 72 groups that follow.
        body += Groups({{"0", "HATCH"}, {"8", layer}, {"62", color}, {"2", "SOLID"}, {"70", "1"}, {"91", "1"},
                        {"92", "1"}, {"93", "4"}, {"72", "1"}, {"10", "0"}, {"20", "0"}, {"11", "10"}, {"21", "0"},
                        {"72", "1"}, {"10", "10"}, {"20", "0"}, {"11", "10"}, {"21", "10"}, {"72", "2"}, {"10", "5"},
                        {"20", "10"}, {"40", "5"}, {"50", "0"}, {"51", "180"}, {"73", "1"}, {"72", "1"}, {"10", "0"},
                        {"20", "10"}, {"11", "0"}, {"21", "0"}, {"97", "0"}, {"75", "0"}, {"76", "1"}, {"98", "0"}});
        break;
      case 5:
        // Zero loops in group 91, so nothing follows the loop count.
        body += Groups({{"0", "HATCH"}, {"8", layer}, {"62", color}, {"2", "SOLID"}, {"70", "1"}, {"91", "0"}});
        break;
      case 6:
        body += Groups({{"0", "LEADER"}, {"8", layer}, {"62", color}, {"72", std::to_string(rng() % 2)}, {"76", "3"},
                        {"10", P()}, {"20", P()}, {"10", P()}, {"20", P()}, {"10", P()}, {"20", P()}});
        break;
      case 7:
        body += Groups({{"0", "LEADER"}, {"8", layer}, {"10", P()}, {"20", P()}, {"10", P()}, {"20", P()}});
        break;
      case 8: {
        const bool fit = rng() % 2;
        // Degree 3 with 4 control points needs 8 knots (4 + 3 + 1). The knots 0,0,0,0,1,1,1,1
        // clamp both ends. When fit is set, group 74 announces 2 fit points and they follow the
        // control points.
        body += Groups({{"0", "SPLINE"}, {"8", layer}, {"62", color}, {"70", "8"}, {"71", "3"}, {"72", "8"},
                        {"73", "4"}});
        if (fit) body += Groups({{"74", "2"}});
        for (int k = 0; k < 8; ++k) body += Groups({{"40", k < 4 ? "0" : "1"}});
        for (int k = 0; k < 4; ++k) body += Groups({{"10", P()}, {"20", P()}, {"30", "0"}});
        if (fit) body += Groups({{"11", P()}, {"21", P()}, {"31", "0"}, {"11", P()}, {"21", P()}, {"31", "0"}});
        break;
      }
      case 9:
        body += Groups({{"0", "POLYLINE"}, {"8", layer}, {"62", color}, {"66", "1"}, {"70", std::to_string(rng() % 2)},
                        {"0", "VERTEX"}, {"8", layer}, {"10", P()}, {"20", P()}, {"0", "VERTEX"}, {"8", layer},
                        {"10", P()}, {"20", P()}, {"0", "VERTEX"}, {"8", layer}, {"10", P()}, {"20", P()},
                        {"0", "SEQEND"}, {"8", layer}});
        break;
      case 10:
        // Group 66 set to 1 means attributes follow. One ATTRIB with non-ASCII text comes after
        // it, then SEQEND, and the block is scaled by 2 and 3 and turned 0 to 359 degrees.
        body += Groups({{"0", "INSERT"}, {"8", layer}, {"62", color}, {"66", "1"}, {"2", "SYM"}, {"10", P()},
                        {"20", P()}, {"41", "2"}, {"42", "3"}, {"50", std::to_string(rng() % 360)}, {"0", "ATTRIB"},
                        {"8", layer}, {"10", P()}, {"20", P()}, {"40", "2"}, {"1", "属性"}, {"2", "TAG"}, {"70", "0"},
                        {"0", "SEQEND"}, {"8", layer}});
        break;
      case 11:
        body += Groups({{"0", "TEXT"}, {"8", layer}, {"62", color}, {"10", P()}, {"20", P()}, {"40", "2.5"},
                        {"1", "文字 " + std::to_string(i)}, {"50", std::to_string(rng() % 90)}});
        break;
      case 12:
        // The two group 3 pieces come before the closing group 1, so the text must be joined in
        // file order.
        body += Groups({{"0", "MTEXT"}, {"8", layer}, {"62", color}, {"10", P()}, {"20", P()}, {"40", "3"},
                        {"71", "5"}, {"3", "first "}, {"3", "second "}, {"1", "end"}, {"50", "30"}});
        break;
      case 13:
        body += Groups({{"0", "DIMENSION"}, {"8", layer}, {"62", color}, {"2", "*D1"}, {"10", P()}, {"20", P()},
                        {"11", P()}, {"21", P()}, {"70", "1"}, {"13", P()}, {"23", P()}, {"14", P()}, {"24", P()}});
        break;
      case 14:
        body += Groups({{"0", "DIMENSION"}, {"8", layer}, {"62", color}, {"10", "10"}, {"20", "10"}, {"11", "5"},
                        {"21", "8"}, {"70", "2"}, {"1", ""}, {"13", "0"}, {"23", "0"}, {"14", "7"}, {"24", "0"},
                        {"15", "0"}, {"25", "0"}, {"16", "0"}, {"26", "7"}});
        break;
      case 15:
        body += Groups({{"999", rng() % 2 ? "dxflib 2.0.0.0" : "dxflib 3.26.4.0"}});
        break;
      case 16:
        body += Groups({{"0", "CIRCLE"}, {"8", layer}, {"62", color}, {"10", P()}, {"20", P()}, {"40", "4"},
                        {"0", "ARC"}, {"8", layer}, {"10", P()}, {"20", P()}, {"40", "3"}, {"50", "10"}, {"51", "200"}});
        break;
      case 17:
        // Group 42 is 2π, so the ellipse runs over its full parameter range with ratio 0.4.
        body += Groups({{"0", "ELLIPSE"}, {"8", layer}, {"62", color}, {"10", P()}, {"20", P()}, {"11", "8"},
                        {"21", "3"}, {"40", "0.4"}, {"41", "0"}, {"42", "6.283185307179586"},
                        {"0", "POINT"}, {"8", layer}, {"10", P()}, {"20", P()},
                        {"0", "SOLID"}, {"8", layer}, {"10", "0"}, {"20", "0"}, {"11", "5"}, {"21", "0"}, {"12", "0"},
                        {"22", "5"}, {"13", "5"}, {"23", "5"}});
        break;
      default:
        // "1O" uses a letter O rather than a zero, so the line cannot be read as a group code.
        // About one default branch in four writes one when badCodes is set.
        if (badCodes && rng() % 4 == 0)
          body += "1O\n1\n";
        else
          body += Groups({{"0", "POINT"}, {"8", layer}, {"62", color}, {"10", P()}, {"20", P()}});
        break;
    }
  }
  // The blocks section comes before the entities, so the inserts and dimensions name blocks that
  // are already read.
  return Header(0, 0, 1000, 1000, Groups({{"9", "$ACADVER"}, {"1", "AC1024"}, {"9", "$DIMTXT"}, {"40", "2.5"}})) +
         Layers({{"A", 3}, {"B", 5}}) + blocks + Entities(body);
}

// Three seeds give three different random orders of the same kinds.
TEST(DxfParallelImportTest, MixedDrawingsImportAlikeEveryWay) {
  TempDir dir;
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const auto path = Write(dir / "mixed.dxf", MixedDrawing(seed, false));
    const Outcome inTurn = Import(path, 0, 0);
    ASSERT_TRUE(inTurn.imported);
    // Requires a large dump, so an import that stored next to nothing cannot pass just because
    // every shape agrees on it.
    ASSERT_GT(inTurn.drawing.size(), 100000u) << "the drawing is stored";
    ExpectSameEveryWay(path);
  }
}

// Seed 4 with bad code lines must make the in-turn import fail and report errors. Because errors
// are compared exactly, every shape must report the same bad lines with the same text.
TEST(DxfParallelImportTest, BadCodeLinesCountAlikeEveryWay) {
  TempDir dir;
  const auto path = Write(dir / "bad.dxf", MixedDrawing(4, true));
  const Outcome inTurn = Import(path, 0, 0);
  ASSERT_FALSE(inTurn.imported);
  ASSERT_NE(inTurn.errors.find("errors"), std::string::npos);
  ExpectSameEveryWay(path);
}

// Two ezdxf drawings, one in each listed version, plus one drawing from each of two more scripts,
// all generated into the temp dir. A script that exits nonzero fails the test rather than skipping
// it.
TEST(DxfParallelImportTest, EzdxfAndRealDrawingsImportAlikeEveryWay) {
  TempDir dir;
  std::vector<std::filesystem::path> drawings;
  for (const char* version : {"R12", "R2010"}) {
    const auto p = dir / (std::string("ezdxf_") + version + ".dxf");
    int status = -1;
    RunCommand("python3 '" + std::string(TEST_DATA_DIR) + "/dxf_ezdxf_drawing.py' " + version + " '" + p.string() + "'",
               &status);
    ASSERT_EQ(status, 0) << "python3 with ezdxf (python3-ezdxf) is needed";
    drawings.push_back(p);
  }
  for (const char* script : {"dxf_ezdxf_dimensions.py", "dxf_ezdxf_blocks.py"}) {
    const auto p = dir / (std::string(script) + ".dxf");
    int status = -1;
    RunCommand("python3 '" + std::string(TEST_DATA_DIR) + "/" + script + "' '" + p.string() + "'", &status);
    ASSERT_EQ(status, 0) << script;
    drawings.push_back(p);
  }
  for (const auto& p : drawings) {
    SCOPED_TRACE(p.filename().string());
    ExpectSameEveryWay(p);
  }
  // After the generated drawings, every .dxf file in the shared data directory is imported every
  // way; files with other extensions are skipped.
  const std::filesystem::path data = platform::testing::SharedData() / "dxf";
  REQUIRE_DATA(data);
  for (const auto& e : std::filesystem::directory_iterator(data)) {
    if (e.path().extension() != ".dxf") continue;
    SCOPED_TRACE(e.path().filename().string());
    ExpectSameEveryWay(e.path());
  }
}

}  // namespace
