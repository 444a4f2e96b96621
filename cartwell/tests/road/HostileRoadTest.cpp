// Road files with numbers no road can have: the three readers refuse them,
// and a spiral query does bounded work whatever the element's length.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "RoadTestUtil.h"
#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_CrossPoint.h"
#include "cartwell/RoadDesign_Element.h"
#include "platform/testing/MessageBoxRecorder.h"

namespace {
using platform::testing::MessageBoxRecorder;
using platform::testing::TempDir;

// START CHAINAGE is 0 here. The "station of 1e20" case adds a second START CHAINAGE line after
// this header, and that file is refused.
const std::string kHead = "CURVE FILE(RP) Ver1.0\r\nMETRES\r\nDEGREES\r\nSTART CHAINAGE,0.0000\r\nHORIZ\r\nRN,r\r\n";

std::string Write(const TempDir& dir, const char* name, const std::string& body) {
  const std::string path = (dir / name).string();
  roadtest::WriteBytes(path, body);
  return path;
}

}  // namespace

// Each file must be refused as a whole. The road stays unloaded, and a station query on it returns
// 0 instead of working on partial data.
TEST(HostileRoadFiles, ComputedAlignmentRefusesAbsurdNumbers) {
  struct Case {
    const char* name;
    std::string lines;
  } cases[] = {
      {"tangent of 1e20 m", "PT,0,0,\r\nR.,1e20,0,\r\n"},
      {"infinite tangent", "PT,0,0,\r\nR.,1e400,0,\r\n"},
      {"arc of 1e20 m", "PT,0,0,\r\nR.,10,0,\r\nCC,1e20,100,\r\nR.,10,0,\r\n"},
      {"radius of 1e20 m", "PT,0,0,\r\nR.,10,0,\r\nCC,10,1e20,\r\nR.,10,0,\r\n"},
      {"spiral of 2e6 m", "PT,0,0,\r\nR.,10,0,\r\nCL,2e6,3,\r\nCC,10,100,\r\nR.,10,0,\r\n"},
      {"start point at 1e20", "PT,1e20,0,\r\nR.,10,0,\r\n"},
      {"azimuth of 1e20 degrees", "PT,0,0,\r\nR.,10,1e20,\r\n"},
      {"station of 1e20", "START CHAINAGE,1e20\r\nPT,0,0,\r\nR.,10,0,\r\n"},
      {"arc of radius 1 then a spiral of 80015099 m", "PT,0,0,\r\nR.,10,0,\r\nCC,5,1,\r\nCL,80015099,3,\r\nR.,10,0,\r\n"},
  };
  // The last case pairs the same radius-1 arc with a longer spiral than the one the next test
  // loads. That file is refused, while the 1000000 m spiral is accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    MessageBoxRecorder boxes;
    CRoadDesign road;
    EXPECT_EQ(road.LoadTDFEFile(CString::FromUtf8(Write(dir, "R.RP.TDFE", kHead + c.lines))), 0);
    EXPECT_EQ(road.IsLoad(), 0);
    double mileage = 0, offset = 0;
    EXPECT_EQ(road.GetPegAndOffset(5.0, 1.0, mileage, offset, 0, 0.0), 0);
  }
}

// The longest spiral a road may have, after an arc of radius 1: it turns half
// a million radians. A station query still returns at once.
TEST(HostileRoadFiles, PathologicalSpiralIsAnsweredQuickly) {
  // The queries cover a point before the start (-50) and one far off the road (1e4). Their return
  // values are not checked; only finite results and a total time under one second are required.
  TempDir dir;
  MessageBoxRecorder boxes;
  CRoadDesign road;
  const std::string path =
      Write(dir, "P.RP.TDFE", kHead + "PT,0,0,\r\nR.,10,0,\r\nCC,5,1,\r\nCL,1000000,3,\r\nR.,10,0,\r\n");
  ASSERT_EQ(road.LoadTDFEFile(CString::FromUtf8(path)), 1);
  const auto start = std::chrono::steady_clock::now();
  for (double x : {5.0, 12.0, 100.0, -50.0, 1e4}) {
    double mileage = 0, offset = 0;
    road.GetPegAndOffset(x, 3.0, mileage, offset, 0, 0.0);
    EXPECT_TRUE(std::isfinite(mileage) && std::isfinite(offset));
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(ms, 1000.0) << "five queries took " << ms << " ms";
}

// Each file holds a valid JD0 followed by one bad JD1. The read returns 0 and leaves CrossPoints
// empty, instead of keeping the valid record.
TEST(HostileRoadFiles, IntersectionPointFileRefusesAbsurdNumbers) {
  const char* points[] = {
      "CROSSPT :JD1,1e20,0,0,,0,0,0,0,\r\n",        "CROSSPT :JD1,0,1e400,0,,0,0,0,0,\r\n",
      "CROSSPT :JD1,0,0,0,,1e20,100,0,0,\r\n",      "CROSSPT :JD1,0,0,0,,0,1e20,0,0,\r\n",
      "CROSSPT :JD1,0,0,0,,0,100,0,1e20,\r\n",
  };
  for (const char* p : points) {
    SCOPED_TRACE(p);
    TempDir dir;
    CRoadDesign_CrossPoint design;
    const std::string body = std::string("ROADNAME:r,\r\nCROSSPT :JD0,0,0,0,,0,0,0,0,\r\n") + p;
    EXPECT_EQ(design.LibraryFile_Read(CString::FromUtf8(Write(dir, "R.RP", body))), 0);
    EXPECT_EQ(design.CrossPoints.GetSize(), 0);
  }
}

// As with intersection points, one absurd ELEMENT line empties the whole list. A file whose only
// absurd number is the MILEAGE is refused too.
TEST(HostileRoadFiles, ElementFileRefusesAbsurdNumbers) {
  const char* elements[] = {
      "ELEMENT :2,,0,0,0,,0,1e20,0,0,\r\n",  "ELEMENT :3,,0,0,0,,0,10,1e20,0,\r\n",
      "ELEMENT :1,,1e20,0,0,,0,0,0,0,\r\n",  "ELEMENT :4,,0,0,0,,0,1e400,0,0,\r\n",
      "ELEMENT :2,,0,0,0,,1e20,10,0,0,\r\n",
  };
  for (const char* e : elements) {
    SCOPED_TRACE(e);
    TempDir dir;
    CRoadDesign_Element design;
    const std::string body = std::string("ROADNAME:r,\r\nMILEAGE :0,\r\nELEMENT :1,,0,0,0,,0,0,0,0,\r\n") + e;
    EXPECT_EQ(design.LibraryFile_Read(CString::FromUtf8(Write(dir, "R.RE", body))), 0);
    EXPECT_EQ(design.Elements.GetSize(), 0);
  }
  TempDir dir;
  CRoadDesign_Element design;
  EXPECT_EQ(design.LibraryFile_Read(CString::FromUtf8(Write(dir, "S.RE", "ROADNAME:r,\r\nMILEAGE :1e20,\r\n"))), 0);
}
