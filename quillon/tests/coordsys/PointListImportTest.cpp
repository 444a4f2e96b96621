// The point library's text import refuses rows whose values cannot be
// coordinates: latitudes and longitudes that are no angles, numbers too
// large for a double (they read as infinite).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coordsys/CoordinateLibrary.h"
#include "project/PointManage.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

// Sets up a WGS84 transverse Mercator system on the 114° meridian (0.0174… is π/180), 500000 false
// easting, scale 1. The project folders are under \cs_pointlist\, emptied on each SetUp.
class PointListImport : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    dir_ = uitest::DeviceRoot() / "cs_pointlist";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    CoordinateSystem_Parameter cs;
    cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
    cs.ProjectPar.CentralMeridian = 114.0 * 0.017453292519943295;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = 1.0;
    frame_.ApplyCoordinateSystemParameter(cs);
    ASSERT_TRUE(frame_.m_Project.SetFolders(u"\\cs_pointlist\\"));
  }
  void TearDown() override { frame_.m_PointManage.Close(); }

  // The names a text import of these lines stores into a new data file, in
  // file order.
  std::vector<CString> Imported(const std::string& lines, int format, int angleFormat) {
    // Closing first lets Create start a fresh data file. The numbering by files_ (P1.PD, P2.PD, …)
    // keeps each case from seeing another's points.
    frame_.m_PointManage.Close();
    const CString file = CString::FromUtf8("\\cs_pointlist\\Data\\P" + std::to_string(++files_) + ".PD");
    EXPECT_TRUE(frame_.m_PointManage.Create(file, nullptr));
    // Binary mode writes the "\n" endings unchanged.
    std::ofstream(dir_ / "points.txt", std::ios::binary) << lines;
    CCoordinateLibrary library;
    library.ImportParameter.FileFormat = format;
    library.ImportParameter.AngleFormat = angleFormat;
    library.ImportParameter.ListSeparator = u",";
    // Imports as control points. The call reports success even when rows are skipped.
    EXPECT_TRUE(library.ImportFile(u"\\cs_pointlist\\points.txt", library.ImportTypes, POINTTYPE_CONTROL));
    EXPECT_TRUE(frame_.m_PointManage.LoadPoints(POINTTYPE_ALL));
    std::vector<CString> names;
    for (INT_PTR i = 0; i < frame_.m_PointManage.m_PointList.GetSize(); ++i)
      names.push_back(frame_.m_PointManage.m_PointList[i].NAME);
    // A skipped row must be neither stored nor counted as imported.
    EXPECT_EQ(static_cast<size_t>(library.ImportedPoints.GetSize()), names.size());
    return names;
  }

  CMainFrame frame_;
  std::filesystem::path dir_;
  int files_ = 0;
};

// Rows are refused when a value overflows to infinity, or when a latitude or longitude is out of
// range. Beyond ±90° or ±360° fails, while -90 and -360 and the packed 359.5959, -89.5959 are
// accepted. In seconds, 108000″ = 30° and 410400″ = 114°, and 324000.1″ just exceeds 90°. Plane
// rows fail only on infinite values.
TEST_F(PointListImport, RowsWhoseValuesCannotBeCoordinatesAreSkipped) {
  struct Case {
    const char* what;
    int format, angleFormat;
    std::string lines;
    std::vector<CString> names;
  } cases[] = {
      {"degrees, layout 3", 3, 3,
       "P1,30.5,114.25,10,A,\n"
       "P2,1e30,114.25,10,B,\n"
       "P3,30.5,1e400,10,C,\n"
       "P4,-1e999,114,10,D,\n"
       "P5,-90,-360,10,E,\n"
       "P6,90.000001,114,10,F,\n"
       "P7,30.5,360.5,10,G,\n"
       "P8,30.5,114.25,1e400,H,\n",
       {u"P1", u"P5"}},
      {"packed, layout 4 (longitude first)", 4, 0,
       "Q1,114.1500,30.3000,10,A,\n"
       "Q2,114.1500,1e30,10,B,\n"
       "Q3,-1e20,30.3000,10,C,\n"
       "Q4,359.5959,-89.5959,10,D,\n",
       {u"Q1", u"Q4"}},
      {"seconds", 3, 4, "S1,108000,410400,10,A,\nS2,1e30,410400,10,B,\nS3,324000.1,0,1,C,\n", {u"S1"}},
      {"plane, layout 1", 1, 0,
       "N1,3378000.5,524000.25,10,A,\n"
       "N2,1e400,524000.25,10,B,\n"
       "N3,3378000.5,-1e400,10,C,\n"
       "N4,3378000.5,524000.25,-1e999,D,\n",
       {u"N1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Imported(c.lines, c.format, c.angleFormat), c.names) << c.what;
}

}  // namespace
