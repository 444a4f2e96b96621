// Hatch boundary edges that leave out a group: the filled area against
// GDAL's reading of the same drawing (ogrinfo).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "DxfFixtures.h"
#include "cartwell/Map_DXF.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"

namespace {

using namespace dxftest;
using platform::testing::RunCommand;
using platform::testing::TempDir;

std::string Hatch(const std::string& path) {
  return Groups({{"0", "HATCH"}, {"8", "0"}, {"62", "3"}, {"10", "0"}, {"20", "0"}, {"30", "0"}, {"2", "SOLID"},
                 {"70", "1"}, {"71", "0"}, {"91", "1"}}) +
         path + Groups({{"97", "0"}, {"75", "0"}, {"76", "1"}, {"98", "0"}});
}

// A half disc: an arc of radius 10 about the origin from 0 to 180 degrees,
// closed by the diameter. Without 73 its direction is left to the reader.
std::string HalfDisc(const char* flag73) {
  std::vector<std::pair<std::string, std::string>> arc = {
      {"92", "1"}, {"93", "2"}, {"72", "2"}, {"10", "0"}, {"20", "0"}, {"40", "10"}, {"50", "0"}, {"51", "180"}};
  if (flag73) arc.emplace_back("73", flag73);
  return Groups(arc) + Groups({{"72", "1"}, {"10", "-10"}, {"20", "0"}, {"11", "10"}, {"21", "0"}});
}

// A polyline path whose bulge flag (72), 2, comes after its vertices.
const std::string kTriangleBulgeFlagLast = Groups({{"92", "2"}, {"73", "1"}, {"93", "3"}, {"10", "0"}, {"20", "0"},
                                                   {"10", "5"}, {"20", "0"}, {"10", "5"}, {"20", "5"}, {"72", "2"}});

struct Point {
  double x, y;  // drawing coordinates
};

// The vertices of the first geometry ogrinfo lists (a closing vertex
// repeating the first dropped).
std::vector<Point> OgrVertices(const std::string& info) {
  std::vector<Point> out;
  const std::regex geometry(R"((POLYGON|LINESTRING)[^(]*\(+([^)]*)\))");
  std::smatch m;
  if (!std::regex_search(info, m, geometry)) return out;
  const std::string list = m[2].str();
  const std::regex pair(R"((-?[0-9.e+-]+) (-?[0-9.e+-]+))");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), pair); it != std::sregex_iterator(); ++it)
    out.push_back({std::stod((*it)[1].str()), std::stod((*it)[2].str())});
  if (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
  return out;
}

// Which side of the X axis the points lie on, by their mean Y: +1, -1, or 0.
int Side(const std::vector<Point>& points) {
  double sum = 0;
  for (const Point& p : points) sum += p.y;
  return sum > 1e-6 ? 1 : sum < -1e-6 ? -1 : 0;
}

TEST(DxfHatchEdgeTest, EdgesWithoutTheirFlagsReadAsGdalReadsThem) {
  if (!platform::testing::HaveProgram("ogrinfo")) SKIP_OR_FAIL_UNDER_CI() << "ogrinfo (gdal-bin) is needed";
  const struct {
    const char* name;
    std::string path;
    int side;  // of the filled area; 0 for a path compared vertex by vertex
  } cases[] = {
      {"arc without 73", HalfDisc(nullptr), -1},
      {"arc, 73 0", HalfDisc("0"), -1},
      {"arc, 73 1", HalfDisc("1"), 1},
      {"polyline path, bulge flag 2 after its vertices", kTriangleBulgeFlagLast, 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = Write(dir / "hatch.dxf", Header(-20, -20, 20, 20) + Entities(Hatch(c.path)));
    int status = 0;
    const std::vector<Point> theirs = OgrVertices(RunCommand("ogrinfo -al -q '" + file.string() + "'", &status));
    ASSERT_EQ(status, 0);
    ASSERT_GE(theirs.size(), 3u);

    CMap_DXF dxf;
    MapConfigItem item;
    item.FullPathName = PathText(file);
    dxf.SetMapItem(item);
    ASSERT_TRUE(dxf.Open() && dxf.Import());
    ASSERT_EQ(dxf.GetColorGroups().size(), 1u);
    const auto& planes = dxf.GetColorGroups()[0]->Planes();
    ASSERT_EQ(planes.size(), 1u) << "the boundary is one filled area";
    std::vector<Point> ours;
    for (int i = 0; i < planes[0]->GetPointNum(); ++i) {
      const CVector v = planes[0]->GetPoint(i);  // stored as (Y, X)
      ours.push_back({v.y, v.x});
    }
    if (c.side != 0) {
      EXPECT_EQ(Side(theirs), c.side);
      EXPECT_EQ(Side(ours), c.side);
      for (const Point& p : ours) EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-6) << "on the half disc's rim";
    } else {
      ASSERT_EQ(ours.size(), theirs.size());
      for (size_t i = 0; i < ours.size(); ++i) {
        EXPECT_DOUBLE_EQ(ours[i].x, theirs[i].x) << i;
        EXPECT_DOUBLE_EQ(ours[i].y, theirs[i].y) << i;
      }
    }
  }
}

}  // namespace
