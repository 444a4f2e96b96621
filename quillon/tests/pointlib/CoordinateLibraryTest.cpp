// The coordinate point library over the open data file: its settings file,
// the filters, and points added, changed and deleted in list and file
// together, read back with the sqlite3 shell and held against cs2cs.

#include <fstream>
#include <sstream>

#include "PointLibFixture.h"
#include "coordsys/CoordinateLibrary.h"
#include "project/PointManage.h"

namespace {

using pltest::Numbers;

// Works on the device data set named "pl_library" that PointLibFrame opens. Sql runs against the
// same data file.
class CoordinateLibraryTest : public pltest::PointLibFrame {
 protected:
  CoordinateLibraryTest() : PointLibFrame("pl_library") {}

  // CoordinateType 0 marks a plane point given by north, east and height.
  PointData Plane(const char16_t* name, double n, double e, double h, int type = POINTTYPE_INPUT) {
    PointData p;
    p.NAME = name;
    p.North = n;
    p.East = e;
    p.Height = h;
    p.CoordinateType = 0;
    p.PointType = type;
    return p;
  }
};

TEST_F(CoordinateLibraryTest, SettingsWrittenAndReadBackRestoreEveryFlag) {
  CCoordinateLibrary written;
  written.Filter_General.Screen = 0;
  written.Filter_Stakeout.Survey = 0;
  written.ImportTypes = CoordinateLibrary_TypeFilter{0, 1, 0, 1, 0, 1, 0};
  written.ImportParameter.FileFormat = 0;
  written.ImportParameter.DefineFormat = u"0,2,1,";
  written.ImportParameter.ListSeparator = u";";
  written.ImportParameter.AngleFormat = 3;
  written.ImportParameter.PropertyType = 5;
  written.ExportParameter.ExtendName = u"csv";
  // SaveConfig writes Config/CoordinateLibrary.cfg, which the checks below read as raw bytes.
  ASSERT_TRUE(written.SaveConfig());

  std::ifstream in(Host("Config/CoordinateLibrary.cfg"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must start with a UTF-8 XML declaration ending in CRLF, and the import section must
  // come before the export data.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
  EXPECT_LT(text.find("<ImportFile>"), text.find("<ExportData>"));

  // A new library is not given the file by any call, yet it reads back the flags written above.
  CCoordinateLibrary read;
  EXPECT_EQ(read.Filter_General.Screen, 0);
  EXPECT_EQ(read.Filter_Stakeout.Survey, 0);
  EXPECT_EQ(read.ImportTypes.Assistant, 0);
  EXPECT_EQ(read.ImportTypes.Survey, 1);
  EXPECT_EQ(read.ImportTypes.Screen, 0);
  EXPECT_EQ(read.ImportParameter.DefineFormat, u"0,2,1,");
  EXPECT_EQ(read.ImportParameter.ListSeparator, u";");
  EXPECT_EQ(read.ImportParameter.AngleFormat, 3);
  EXPECT_EQ(read.ImportParameter.PropertyType, 5);
  EXPECT_EQ(read.ExportParameter.ExtendName, u"csv");
}

TEST_F(CoordinateLibraryTest, FilterFileWithoutShowInputKeepsInputPointsShown) {
  // Written by hand with six Show flags at 0 and no ShowInput at all. Input then keeps 1, so input
  // points are still shown.
  std::ofstream(Host("Config/CoordinateLibrary.cfg"), std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><CoordinateLibraryConfig><Ver>9</Ver>"
         "<Filter_General><ShowAssistant>0</ShowAssistant><ShowSurvey>0</ShowSurvey><ShowControl>0</ShowControl>"
         "<ShowCalculate>0</ShowCalculate><ShowStakeout>0</ShowStakeout><ShowScreen>0</ShowScreen>"
         "</Filter_General></CoordinateLibraryConfig></HEAD>";
  CCoordinateLibrary library;
  const CoordinateLibrary_TypeFilter& f = library.Filter_General;
  EXPECT_EQ(f.Input, 1);
  EXPECT_EQ(f.Assistant + f.Survey + f.Control + f.Calculate + f.Stakeout + f.Screen, 0);
  PointData p;
  p.PointType = POINTTYPE_INPUT;
  EXPECT_TRUE(library.IsPointShown(p));
  p.PointType = POINTTYPE_SCREEN;
  EXPECT_FALSE(library.IsPointShown(p));
}

TEST_F(CoordinateLibraryTest, WithoutDataFileNothingIsStored) {
  // With the data file closed, each call below fails and the list stays empty.
  frame_.m_PointManage.Close();
  CCoordinateLibrary library;
  PointData p = Plane(u"A", 1, 2, 3);
  EXPECT_FALSE(library.LoadPoints());
  EXPECT_EQ(library.Points.GetSize(), 0);
  EXPECT_FALSE(library.AddPoint(p));
  EXPECT_FALSE(library.UpdatePoint(p));
  EXPECT_FALSE(library.DeletePoint(p));
  EXPECT_FALSE(library.DeleteAllPoints());
  EXPECT_FALSE(library.FindPoint(1, p));
}

TEST_F(CoordinateLibraryTest, AddedPlanePointGetsItsGeodeticSideWithinAMillimetreOfCs2cs) {
  CCoordinateLibrary library;
  PointData p = Plane(u"K1", 3380123.456, 512345.678, 21.5);
  ASSERT_TRUE(library.AddPoint(p));
  EXPECT_GT(p.ID, 0);
  ASSERT_EQ(library.Points.GetSize(), 1);
  const std::vector<double> row =
      Numbers(Sql("SELECT Latitude,Longitude,North,East,CoordinateType,PointType,DeleteSign FROM Point"));
  ASSERT_EQ(row.size(), 7u);
  double n = 0, e = 0;
  // Projects the stored latitude and longitude back to the grid. A tolerance of 1e-3 in metres is
  // one millimetre.
  pltest::GridOf(row[0], row[1], n, e);
  EXPECT_NEAR(n, 3380123.456, 1e-3);
  EXPECT_NEAR(e, 512345.678, 1e-3);
  EXPECT_EQ(row[4], 0);
  EXPECT_EQ(row[5], POINTTYPE_INPUT);
  EXPECT_EQ(row[6], 0);
}

TEST_F(CoordinateLibraryTest, AddedGeodeticPointGetsItsPlaneSideWithinAMillimetreOfCs2cs) {
  CCoordinateLibrary library;
  PointData p;
  p.NAME = u"G1";
  p.CoordinateType = 1;
  p.Latitude = 30.5123456789;
  p.Longitude = 114.4987654321;
  p.Altitude = 40.0;
  ASSERT_TRUE(library.AddPoint(p));
  const std::vector<double> row = Numbers(Sql("SELECT North,East,CoordinateType FROM Point"));
  ASSERT_EQ(row.size(), 3u);
  double n = 0, e = 0;
  // The reverse check: the expected plane coordinates come from the input latitude and longitude,
  // and are compared with what the library stored.
  pltest::GridOf(30.5123456789, 114.4987654321, n, e);
  EXPECT_NEAR(row[0], n, 1e-3);
  EXPECT_NEAR(row[1], e, 1e-3);
  EXPECT_EQ(row[2], 1);
}

TEST_F(CoordinateLibraryTest, FilteredOutPointIsStoredButNotListed) {
  CCoordinateLibrary library;
  // Screen points are filtered out of the general list, but AddPoint still writes them to the
  // file.
  library.Filter_General.Screen = 0;
  PointData p = Plane(u"S1", 3380000, 500000, 0, POINTTYPE_SCREEN);
  ASSERT_TRUE(library.AddPoint(p));
  EXPECT_EQ(library.Points.GetSize(), 0);
  EXPECT_EQ(Sql("SELECT NAME,PointType FROM Point"), "S1|6\n");
  // Switching to the stakeout filter, whose Screen flag is still set, shows the same point.
  library.UseStakeoutFilter = 1;  // the stakeout filter still takes screen points
  EXPECT_TRUE(library.IsPointShown(p));
}

TEST_F(CoordinateLibraryTest, UpdateAndDeleteKeepListAndFileTogether) {
  CCoordinateLibrary library;
  PointData a = Plane(u"A", 3380000, 500000, 1), b = Plane(u"B", 3380010, 500010, 2);
  ASSERT_TRUE(library.AddPoint(a));
  ASSERT_TRUE(library.AddPoint(b));
  a.NAME = u"A2";
  a.Height = 9.5;
  ASSERT_TRUE(library.UpdatePoint(a));
  PointData found;
  ASSERT_TRUE(library.FindPoint(a.ID, found));
  EXPECT_EQ(found.NAME, u"A2");
  ASSERT_TRUE(library.DeletePoint(b));
  EXPECT_FALSE(library.FindPoint(b.ID, found));
  // Deleting only sets DeleteSign to 1, so B stays in the file. LoadPoints then lists A2 alone.
  EXPECT_EQ(Sql("SELECT NAME,Height,DeleteSign FROM Point ORDER BY ID"), "A2|9.5|0\nB|2.0|1\n");
  ASSERT_TRUE(library.LoadPoints());
  ASSERT_EQ(library.Points.GetSize(), 1);
  EXPECT_EQ(library.Points[0].NAME, u"A2");
}

TEST_F(CoordinateLibraryTest, DeleteAllKeepsThePointsWhoseMarkFailed) {
  CCoordinateLibrary library;
  PointData a = Plane(u"A", 3380000, 500000, 1), b = Plane(u"B", 3380010, 500010, 2), c = Plane(u"C", 1, 2, 3);
  ASSERT_TRUE(library.AddPoint(a));
  ASSERT_TRUE(library.AddPoint(b));
  ASSERT_TRUE(library.AddPoint(c));
  // The file is closed while the shell adds the trigger and opened again afterwards. The trigger
  // makes the update that marks B fail.
  frame_.m_PointManage.Close();
  Sql("CREATE TRIGGER keepB BEFORE UPDATE ON Point WHEN NEW.NAME='B' BEGIN SELECT RAISE(ABORT,'kept'); END;");
  ASSERT_TRUE(frame_.m_PointManage.Open(Device("Data\\Proj.PD")));
  // A failed mark makes DeleteAllPoints return false without undoing the others: A and C are
  // marked, and only B stays listed.
  EXPECT_FALSE(library.DeleteAllPoints());
  ASSERT_EQ(library.Points.GetSize(), 1);
  EXPECT_EQ(library.Points[0].NAME, u"B");
  EXPECT_EQ(Sql("SELECT NAME,DeleteSign FROM Point ORDER BY ID"), "A|1\nB|0\nC|1\n");
}

TEST_F(CoordinateLibraryTest, BaseFilterWithABaseWithoutPointsListsEveryShownPoint) {
  CCoordinateLibrary library;
  PointData a = Plane(u"A", 3380000, 500000, 1), b = Plane(u"B", 3380010, 500010, 2);
  ASSERT_TRUE(library.AddPoint(a));
  ASSERT_TRUE(library.AddPoint(b));
  BaseStationInfo base;
  base.Valid = 1;
  base.Latitude = 10;
  base.Longitude = 20;
  // Mode 2 with this base still lists both points, and mode 1 lists none. This is the result the
  // test records for both modes.
  library.SetBaseFilter(2, base);
  ASSERT_TRUE(library.LoadPoints());
  EXPECT_EQ(library.Points.GetSize(), 2);
  library.SetBaseFilter(1, base);
  ASSERT_TRUE(library.LoadPoints());
  EXPECT_EQ(library.Points.GetSize(), 0);
}

TEST_F(CoordinateLibraryTest, SavepointGuardUndoesWhatItWasNotToldToKeep) {
  CPointManage& file = frame_.m_PointManage;
  {
    // A guard left without Release undoes the point added in its scope. The second guard's Release
    // keeps "kept", so only it remains.
    CPointManage::Savepoint guard(file);
    ASSERT_TRUE(guard.IsActive());
    PointData p = Plane(u"gone", 1, 2, 3);
    ASSERT_TRUE(file.AddPoint(p));
  }
  {
    CPointManage::Savepoint guard(file);
    PointData p = Plane(u"kept", 1, 2, 3);
    ASSERT_TRUE(file.AddPoint(p));
    EXPECT_TRUE(guard.Release());
  }
  EXPECT_EQ(Sql("SELECT NAME FROM Point"), "kept\n");
}

}  // namespace
