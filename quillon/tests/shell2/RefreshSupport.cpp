/*
 * Builds each test's frame on a new data file and log in a temporary directory, starting from a
 * Gauss plane on meridian 114 at scale 1. Points are written through the file's own writer, while
 * reads, dumps and the failing trigger go through the sqlite3 shell and the log through iconv.
 * GaussSystem and GaussProj describe the same plane, one for the program and one for PROJ.
 */
#include "RefreshSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "project/LogFile.h"
#include "project/PointManage.h"
#include "support/UiHarness.h"

namespace refreshtest {

CoordinateSystem_Parameter GaussSystem(double meridianDeg, double scale) {
  CoordinateSystem_Parameter par;
  par.Name = u"Refresh";
  par.EllipsoidPar = {u"WGS-84", 6378137.0, 298.257223563};
  // Degrees to radians by pi/180: meridian 114 gives about 1.98968.
  par.ProjectPar.CentralMeridian = meridianDeg * 0.017453292519943295;
  par.ProjectPar.Ty = 500000.0;
  par.ProjectPar.TK = scale;
  return par;
}

std::string GaussProj(double meridianDeg, double scale) {
  char text[160];
  // %.12g prints 114.5 as 114.5 and 0.9999 as 0.9999, with no trailing zeros.
  std::snprintf(text, sizeof text, "+proj=tmerc +lon_0=%.12g +k=%.12g +x_0=500000 +ellps=WGS84", meridianDeg, scale);
  return text;
}

void RefreshFrameTest::SetUp() {
  uitest::EnsureApp(480, 640);
  frame_ = std::make_unique<CommandFrame>();
  view_ = std::make_unique<ViewRecorder>();
  frame_->m_hWndView = view_->GetSafeHwnd();
  ASSERT_TRUE(frame_->m_PointManage.Create(CString::FromUtf8(DataFile()), nullptr));
  ASSERT_TRUE(frame_->m_LogFile.Open(CString::FromUtf8((dir_ / "refresh.log").string())));
  frame_->ApplyCoordinateSystemParameter(GaussSystem(114.0, 1.0));
}

void RefreshFrameTest::TearDown() {
  // The view handle is cleared before the file and log close, and the frame is destroyed before
  // the view recorder.
  frame_->m_hWndView = nullptr;
  frame_->m_PointManage.Close();
  frame_->m_LogFile.Close();
  frame_.reset();
  view_.reset();
}

std::string RefreshFrameTest::Sql(const std::string& query) const {
  int status = -1;
  // Columns come out separated by one space, which the tests' row parser splits on.
  const std::string out =
      platform::testing::RunCommand("sqlite3 -separator ' ' '" + DataFile() + "' \"" + query + "\"", &status);
  // A non-zero exit fails the test, but the output is still returned.
  EXPECT_EQ(status, 0) << query;
  return out;
}

std::string RefreshFrameTest::Dump() const { return Sql(".dump"); }

std::string RefreshFrameTest::LogText() const {
  return platform::testing::RunCommand("iconv -f CP936 -t UTF-8 '" + (dir_ / "refresh.log").string() + "'");
}

int RefreshFrameTest::AddPoint(PointData point, const GPSCoordinateData* fix) {
  CPointManage& file = frame_->m_PointManage;
  if (fix) {
    // The row's ID is made from the fix's UTC date and time.
    GPSCoordinateData row = *fix;
    row.Position.Valid = 1;
    // The fix row's ID is derived from its UTC date and time, so two fixes with the same instant
    // get the same ID.
    point.GPSID = CPointManage::GPSRowID(row.Position.UTCDate, row.Position.UTCTime);
    CString statement;
    EXPECT_TRUE(file.AddGPSCoordinate(row, statement));
  }
  EXPECT_TRUE(file.AddPoint(point));
  return point.ID;
}

void RefreshFrameTest::FailUpdatesOf(const std::string& table, const std::string& condition) const {
  // The trigger is always named refuse_update, so only one can exist at a time, and tests drop it
  // by that name.
  Sql("create trigger refuse_update before update on " + table + " when " + condition +
      " begin select raise(abort,'refused'); end;");
}

}  // namespace refreshtest
