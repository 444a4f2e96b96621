// Rows of a data file that another program changed: numbers no column of
// ours would hold are clamped or refused as they are read, never cast, and
// the GPX export writes what the reader gave.
#include <cfloat>
#include <climits>
#include <functional>

#include "SurveyFixture.h"

namespace {

class ForeignRowsTest : public SurveyTest {
 protected:
  void SetUp() override {
    SurveyTest::SetUp();
    // The Out directory is created here so the GPX test can write its export into it.
    std::filesystem::create_directories(Host("Proj/Out"));
    // Each test starts from a new data file holding one fix from MakeFix(7) and one survey point
    // S1 linked to it by fix_.ID; the tests then change those rows from outside.
    ASSERT_TRUE(m_.Create(u"\\Proj\\Data\\Proj.PD", nullptr));
    fix_ = MakeFix(7);
    CString statement;
    ASSERT_TRUE(m_.AddGPSCoordinate(fix_, statement));
    PointData p = MakePoint(u"S1", POINTTYPE_SURVEY, fix_.ID);
    ASSERT_TRUE(m_.AddPoint(p));
  }
  // Changes the file with the sqlite3 shell, as another program would.
  void Sql(const std::string& statement) {
    int status = -1;
    // The manager closes the file before the shell writes and reopens it afterwards, so the next
    // load reads the row as the shell left it.
    m_.Close();
    const std::string out = Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Proj.PD") + " \"" + statement + "\"", &status);
    // A failing statement stops the test, with the shell's output as the message.
    ASSERT_EQ(status, 0) << out;
    ASSERT_TRUE(m_.Open(u"\\Proj\\Data\\Proj.PD"));
  }
  CPointManage m_;
  GPSCoordinateData fix_;
};

}  // namespace

// Each case rewrites the single fix row and reads it back. Numbers outside int range become
// INT_MAX or INT_MIN, 1.75 truncates to 1, and the text '2' reads as 2.
TEST_F(ForeignRowsTest, OutOfRangeNumbersAreClampedOrRefusedAsTheFixIsRead) {
  using Check = std::function<void(const CGPSPositionData&)>;
  const struct {
    const char* set;
    Check check;
  } cases[] = {
      {"CompensationType=1e300", [](const CGPSPositionData& p) { EXPECT_EQ(p.CompensationType, INT_MAX); }},
      {"CompensationType=-1e300", [](const CGPSPositionData& p) { EXPECT_EQ(p.CompensationType, INT_MIN); }},
      {"CompensationType=9000000000000000000",
       [](const CGPSPositionData& p) { EXPECT_EQ(p.CompensationType, INT_MAX); }},
      {"CompensationType=1.75", [](const CGPSPositionData& p) { EXPECT_EQ(p.CompensationType, 1); }},
      {"CompensationType='2'", [](const CGPSPositionData& p) { EXPECT_EQ(p.CompensationType, 2); }},
      {"UTCTime='03:04:1e20'",
       [](const CGPSPositionData& p) {
         // A seconds field of 1e20 is refused and read as 0, while the minute 4 before it is kept.
         EXPECT_EQ(p.UTCTime.Minute, 4);
         EXPECT_EQ(p.UTCTime.Second, 0.0);
       }},
      {"LocalTime='11:12:-5e15'", [](const CGPSPositionData& p) { EXPECT_EQ(p.LocalTime.Second, 0.0); }},
      {"UTCTime='03:04:59.7'", [](const CGPSPositionData& p) { EXPECT_EQ(p.UTCTime.Second, 59.7); }},
      {"Velocity=1e300, Direction=-1e300",
       [](const CGPSPositionData& p) {
         // 1e300 and -1e300 lie outside float range, so they clamp to FLT_MAX and -FLT_MAX.
         EXPECT_EQ(p.Velocity, FLT_MAX);
         EXPECT_EQ(p.Direction, -FLT_MAX);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    // All cases update the same row in turn. Each sets only its own columns, so values from
    // earlier cases stay in the row.
    Sql(std::string("update GPSCoordinate set ") + c.set + ";");
    GPSCoordinateData* g = m_.LoadGPSCoordinate(fix_.ID);
    ASSERT_NE(g, nullptr);
    c.check(g->Position);
    // LoadGPSCoordinate returns an object that the caller deletes.
    delete g;
  }
  // None of these values shows a message box while it is read.
  EXPECT_TRUE(boxes_.Shown().empty());
}

// The GPX time keeps the hour and minute of 03:04:1e20 and writes the refused seconds as 00. The
// file must still pass xmllint.
TEST_F(ForeignRowsTest, GpxTimeOfAFixWithSecondsNoClockShows) {
  Sql("update GPSCoordinate set UTCTime='03:04:1e20';");
  ASSERT_TRUE(m_.ExportGPX(u"\\Proj\\Out\\far.gpx"));
  const std::string gpx = Read("Proj/Out/far.gpx");
  EXPECT_NE(gpx.find("<time>2014-12-05T03:04:00Z</time>"), std::string::npos) << gpx;
  int status = -1;
  const std::string lint = Peer("xmllint", "libxml2-utils", "--noout " + Quoted("Proj/Out/far.gpx"), &status);
  EXPECT_EQ(status, 0) << lint;
}

TEST_F(ForeignRowsTest, APointPastTheLastIntIdIsNotStored) {
  // The row takes ID 2147483647, which is INT_MAX, so no larger int ID is left for the next point.
  // InsertPoint fails, leaves the statement empty, and the file keeps only S1 and far.
  Sql("insert into Point(ID, NAME, PointType) values(2147483647, 'far', 3);");
  PointData p = MakePoint(u"NEXT", POINTTYPE_SURVEY);
  CString statement;
  EXPECT_FALSE(m_.InsertPoint(p, statement));
  EXPECT_TRUE(statement.IsEmpty());
  EXPECT_EQ(m_.GetPointCount(), 2);
  // Closed so the shell reads the file without the manager holding it.
  m_.Close();
  int status = -1;
  EXPECT_EQ(
      Peer("sqlite3", "sqlite3", Quoted("Proj/Data/Proj.PD") + " \"select group_concat(NAME) from Point;\"", &status),
      "S1,far\n");
}
