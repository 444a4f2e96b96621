// The frame as an object, made without a window: what its constructor sets,
// the settings file, the screen metrics and UTC-to-local conversion.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/DeviceRootFixture.h"
#include "project/PointData.h"
#include "shell/MainFrame.h"

namespace {

// Reads the whole file as bytes. If the file cannot be opened, the stream fails at once and the
// result is an empty string.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Binary mode writes the "\r\n" in the text unchanged, and trunc drops any earlier content.
void WriteAll(const std::filesystem::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Tests write the settings file through Host() before they build a frame.
class FrameObjectTest : public DeviceRootTest {};

TEST_F(FrameObjectTest, ConstructorSetsTheStartState) {
  CMainFrame frame;
  // Building a frame registers it in g_pMainFrame.
  EXPECT_EQ(g_pMainFrame, &frame);
  EXPECT_EQ(frame.m_strTitle, CString(u"Bellaro2.0"));
  EXPECT_EQ(frame.m_nWorkType, 0);
  EXPECT_EQ(frame.m_nWorkKind, 0);
  EXPECT_TRUE(frame.m_bHotkeyEnable);
  EXPECT_TRUE(frame.m_bMeridianChecked);
  EXPECT_TRUE(frame.m_bViewFirstLayout);
  EXPECT_EQ(frame.m_hWndView, nullptr);
  EXPECT_EQ(frame.m_pPromptDlg, nullptr);
  EXPECT_EQ(frame.m_strWorkTotalPath, CString(u"\\Application Data\\"));
  EXPECT_TRUE(frame.m_strLastWorkFileName.IsEmpty());
  EXPECT_EQ(frame.m_StatusText[PositionStatusText::Solution], CString(u"无效解"));
  // Relies on the enum order: every status text before Solution is empty, and every one from
  // StoredHeightDifference up to Count is "?".
  for (int i = 0; i < PositionStatusText::Solution; ++i) EXPECT_TRUE(frame.m_StatusText[i].IsEmpty()) << i;
  for (int i = PositionStatusText::StoredHeightDifference; i < PositionStatusText::Count; ++i)
    EXPECT_EQ(frame.m_StatusText[i], CString(u"?")) << i;
  EXPECT_EQ(frame.m_SoftVersion.Database_Ver, CString(u"20141205"));
  EXPECT_EQ(frame.m_SoftVersion.Soft_Ver, CString(u"Bellaro 2.0"));
  EXPECT_EQ(frame.m_SoftVersion.Soft_Date, CString(u"2015-1-4"));
  EXPECT_FALSE(frame.m_strProgramFolder.IsEmpty());
  EXPECT_EQ(frame.m_ElectricLastPointName.szJname, CString(u"J0"));
  EXPECT_EQ(frame.m_ElectricLastPointName.szSWName, CString(u"sw0"));
}

// Trace: first registers, then second replaces it. Second's destructor sets the pointer to null
// and does not restore first. Third then registers, destroying first leaves the pointer on third
// because it is not first's, and destroying third clears it.
TEST_F(FrameObjectTest, DestructorClearsTheGlobalPointerOnlyWhenItIsItsOwn) {
  auto first = std::make_unique<CMainFrame>();
  {
    CMainFrame second;
    EXPECT_EQ(g_pMainFrame, &second);
  }
  EXPECT_EQ(g_pMainFrame, nullptr);
  auto third = std::make_unique<CMainFrame>();
  first.reset();
  EXPECT_EQ(g_pMainFrame, third.get());
  third.reset();
  EXPECT_EQ(g_pMainFrame, nullptr);
}

TEST_F(FrameObjectTest, HotkeyTableOfTheSharedDialogsIsTheFramesWhileOneExists) {
  CMainFrame frame;
  EXPECT_EQ(&FrameHotkeyConfig(), &frame.m_HotkeyConfig);
}

// Cases pair each size with the expected small or large set. The small set (24, 1, 1, 64, …) comes
// whenever the width is at most 240 or the height at most 320, as 480x320 and 240x640 show.
// 241x321 already gets the large set.
TEST(ScreenMetrics, SmallSetUpTo240By320LargeAbove) {
  struct Case {
    int w, h;
    int expected[7];
  } cases[] = {
      {240, 320, {24, 1, 1, 64, 64, 32, 32}},
      {241, 321, {36, 2, 2, 128, 128, 64, 64}},
      {480, 320, {24, 1, 1, 64, 64, 32, 32}},
      {240, 640, {24, 1, 1, 64, 64, 32, 32}},
      {480, 640, {36, 2, 2, 128, 128, 64, 64}},
  };
  for (const Case& c : cases) {
    FillScreenMetrics(c.w, c.h);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(g_ScreenMetrics[i], c.expected[i]) << c.w << "x" << c.h << " #" << i;
  }
}

// A file without WorkTotalPath leaves the default root, yet LastWorkFileName is still taken from
// it.
TEST_F(FrameObjectTest, SystemConfigWithoutWorkTotalPathKeepsTheDefaultRoot) {
  WriteAll(Host("Application Data/Bellaro.cfg"),
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><SystemConfig><Ver>1.0.1.1</Ver>"
           "<LastWorkFileName>\\Work\\A\\A.GSW</LastWorkFileName></SystemConfig></HEAD>");
  CMainFrame frame;
  EXPECT_EQ(frame.m_strWorkTotalPath, CString(u"\\Application Data\\"));
  EXPECT_EQ(frame.m_strLastWorkFileName, CString(u"\\Work\\A\\A.GSW"));
}

// The XML is cut off mid-element. LoadSystemConfig returns false, and both strings keep the values
// the constructor gave them.
TEST_F(FrameObjectTest, SystemConfigCutShortLeavesBothStrings) {
  WriteAll(Host("Application Data/Bellaro.cfg"),
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<HEAD><SystemConfig><WorkTotalPath>\\Pro");
  CMainFrame frame;
  EXPECT_FALSE(frame.LoadSystemConfig());
  EXPECT_EQ(frame.m_strWorkTotalPath, CString(u"\\Application Data\\"));
  EXPECT_TRUE(frame.m_strLastWorkFileName.IsEmpty());
}

// The inner scope destroys the saving frame before the second frame is built. The second
// constructor must pick up the saved paths from the file.
TEST_F(FrameObjectTest, SystemConfigSavedIsReadBack) {
  {
    CMainFrame frame;
    frame.m_strWorkTotalPath = u"\\项目\\";
    frame.m_strLastWorkFileName = u"\\项目\\P1\\P1.GSW";
    ASSERT_TRUE(frame.SaveSystemConfig());
  }
  std::string text = ReadAll(Host("Application Data/Bellaro.cfg"));
  // rfind with position 0 checks that the text starts with the header; it must start with this XML
  // declaration and its CRLF.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("<Ver>1.0.1.1</Ver>"), std::string::npos) << text;
  CMainFrame frame;
  EXPECT_EQ(frame.m_strWorkTotalPath, CString(u"\\项目\\"));
  EXPECT_EQ(frame.m_strLastWorkFileName, CString(u"\\项目\\P1\\P1.GSW"));
}

// Inputs are a UTC date and time plus a zone in hours. ret is the expected return value, and the l
// fields are the expected local outputs. A -9 means the output keeps its preset value.
struct UtcCase {
  int y, mo, d, h, mi;
  double s;
  int zone;
  int ret;
  int ly, lmo, ld, lh, lmi;
  double ls;
};

TEST(UtcToLocal, CasesOfTheCalendar) {
  const UtcCase cases[] = {
      {2014, 12, 31, 20, 0, 0.5, 8, 1, 2015, 1, 1, 4, 0, 0.0},
      {2014, 12, 31, 20, 0, 0.5, 0, 1, 2014, 12, 31, 20, 0, 0.0},
      {2015, 1, 1, 3, 0, 0.0, -5, 1, 2014, 12, 31, 22, 0, 0.0},
      {2015, 1, 0, 3, 0, 0.0, 8, 0, -9, -9, -9, -9, -9, -9.0},
      {1899, 1, 1, 3, 0, 0.0, 8, 0, -9, -9, -9, -9, -9, -9.0},
      {2015, 1, 32, 3, 0, 0.0, 8, 1, 2015, 2, 1, 11, 0, 0.0},
      {2015, 13, 1, 3, 0, 0.0, 8, 1, 2016, 1, 1, 11, 0, 0.0},
      {2015, 2, 29, 3, 0, 0.0, 8, 1, 0, 0, 0, -1, -1, -1.0},
      {2015, 2, 28, 25, 0, 0.0, 8, 1, 2015, 2, 28, 25, 0, 0.0},
      {2016, 2, 29, 20, 30, 59.99, 8, 1, 2016, 3, 1, 4, 30, 59.0},
  };
  // Worked cases: 2014-12-31 20:00:00.5 at +8 gives 2015-01-01 04:00:00.0, with the fractional
  // second dropped. Day 0 and year 1899 return 0 and leave the outputs untouched. Day 32 and month
  // 13 roll forward, and hour 25 passes through as given. At +8, 2016-02-29 20:30:59.99 gives
  // 03-01 04:30:59.0.
  for (const UtcCase& c : cases) {
    LocalDateOut date{-9, -9, -9};
    LocalTimeOut time{-9, -9, -9.0};
    int r = CMainFrame::UtcToLocal(c.y, c.mo, c.d, c.h, c.mi, c.s, date, time, c.zone, 0, 0.0);
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.mo << "-" << c.d << " " << c.h << " zone " << c.zone);
    EXPECT_EQ(r, c.ret);
    EXPECT_EQ(date.Year, c.ly);
    EXPECT_EQ(date.Month, c.lmo);
    EXPECT_EQ(date.Day, c.ld);
    EXPECT_EQ(time.Hour, c.lh);
    EXPECT_EQ(time.Minute, c.lmi);
    EXPECT_DOUBLE_EQ(time.Second, c.ls);
  }
}

}  // namespace

#include "shell/FixFields.h"

namespace {

// Past UTC midnight the elapsed seconds count on from the day before.
TEST_F(FrameObjectTest, RelationAndSpeedSpanUtcMidnight) {
  // The previous fix is at 23:59:59 and this one at 00:00:01, so 2 s have elapsed. Grid steps of 3
  // and 4 give a 5 m distance and a 1 m height difference. Speed is 5/2 = 2.5, and the course is
  // atan2(4, 3) = 53.1301 degrees.
  CMainFrame frame;
  CGPSPositionData last;
  last.Valid = 1;
  last.Grid = xyhCoord{1000.0, 2000.0, 10.0};
  last.UTCTime = TimeData{23, 59, 59.0};
  // The last stored point and the previous fix are the same record, so the stored-relation values
  // and the running values agree.
  frame.m_LastStoredPosition = last;
  frame.m_PreviousFix = last;
  CGPSPositionData& fix = frame.m_CurrentPosition;
  fix.Valid = 1;
  fix.Grid = xyhCoord{1003.0, 2004.0, 11.0};
  fix.UTCTime = TimeData{0, 0, 1.0};
  ASSERT_EQ(frame.CompleteFix(), 1);
  EXPECT_EQ(FixStoredRelationValid(fix), 1);
  EXPECT_EQ(FixStoredElapsedSeconds(fix), 2);
  EXPECT_FLOAT_EQ(FixStoredHorizontalDistance(fix), 5.0F);
  EXPECT_FLOAT_EQ(FixStoredHeightDifference(fix), 1.0F);
  EXPECT_FLOAT_EQ(FixRunningDistance(fix), 5.0F);
  EXPECT_FLOAT_EQ(FixComputedSpeed(fix), 2.5F);  // 5 m in 2 s
  EXPECT_NEAR(FixComputedCourse(fix), 53.130102, 1e-4);
  EXPECT_FLOAT_EQ(fix.Velocity, 2.5F);
}

// With no earlier fix there is no relation, and both distance and speed are 0. The fix itself
// becomes m_PreviousFix.
TEST_F(FrameObjectTest, FirstFixHasNoCourseOfItsOwnAndNoRelation) {
  CMainFrame frame;
  CGPSPositionData& fix = frame.m_CurrentPosition;
  fix.Valid = 1;
  fix.Grid = xyhCoord{1.0, 2.0, 3.0};
  ASSERT_EQ(frame.CompleteFix(), 1);
  EXPECT_EQ(FixStoredRelationValid(fix), 0);
  EXPECT_FLOAT_EQ(FixRunningDistance(fix), 0.0F);
  EXPECT_FLOAT_EQ(FixComputedSpeed(fix), 0.0F);
  EXPECT_EQ(frame.m_PreviousFix.Valid, 1);
  frame.UpdatePositionStatusText();
  // This fix reports no satellites, so the solution text stays at its reset value.
  EXPECT_EQ(frame.m_StatusText[PositionStatusText::Solution], CString(u"无效解"));  // no satellites: reset
}

}  // namespace

#include "common/AngleText.h"
#include "receiver/GPSConfig.h"

namespace {

// Worked formats: north 4918427.1234 shows as "4918427.123m", HRMS 0.01234 as "0.0123" and
// velocity 0.5 as "0.50m/s". DifferentialType 10 shows "UNKNOW", and PosDelay 0 shows "无差分信号".
TEST_F(FrameObjectTest, StatusTextsOfAUsableFix) {
  CMainFrame frame;
  CGPSPositionData& fix = frame.m_CurrentPosition;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.PosState = u"固定解";
  fix.SatellitesLocked = 12;
  fix.SatellitesTracked = 20;
  fix.PDOP = 1.05;
  fix.HDOP = 0.64;
  fix.VDOP = 0.83;
  fix.HRMS = 0.01234;
  fix.VRMS = 0.02;
  fix.PosDelay = 0;
  fix.CorrectedPosition = BLHCoord{-45.877567, 170.500111, 16.0};
  fix.Grid = xyhCoord{4918427.1234, 500000.5, 14.2};
  fix.UTCDate = DateData{2019, 4, 12};
  fix.UTCTime = TimeData{0, 39, 56.0};
  fix.LocalDate = DateData{2019, 4, 12};
  fix.LocalTime = TimeData{8, 39, 56.0};
  fix.Direction = 0.0F;
  fix.Velocity = 0.5F;
  Config_WorkingMode mode;
  mode.Option.DifferentialType = 10;
  frame.m_GPSConfig.SetWorkingMode(mode);
  frame.UpdatePositionStatusText();
  using T = PositionStatusText;
  const PositionStatusText& s = frame.m_StatusText;
  EXPECT_EQ(s[T::Solution], CString(u"固定解(12/20)"));
  EXPECT_EQ(s[T::CorrectionFormat], CString(u"UNKNOW"));
  EXPECT_EQ(s[T::CorrectionAge], CString(u"无差分信号"));
  EXPECT_EQ(s[T::SatellitesInView], CString(u"20"));
  EXPECT_EQ(s[T::SatellitesUsed], CString(u"12"));
  EXPECT_EQ(s[T::PDOP], CString(u"1.05"));
  EXPECT_EQ(s[T::HDOP], CString(u"0.64"));
  EXPECT_EQ(s[T::VDOP], CString(u"0.83"));
  EXPECT_EQ(s[T::GridNorth], CString(u"4918427.123m"));
  EXPECT_EQ(s[T::LocalDate], CString(u"2019-04-12"));
  EXPECT_EQ(s[T::UtcTime], CString(u"00:39:56.00"));
  EXPECT_EQ(s[T::HorizontalAccuracy], CString(u"0.0123"));
  EXPECT_EQ(s[T::Course], AngleToString(0.0, ANGLE_FORMAT_SYMBOL_DMS, 2));
  EXPECT_EQ(s[T::Speed], CString(u"0.50m/s"));
  // No point has been stored and no base is valid, so both texts show "?".
  EXPECT_EQ(s[T::StoredSlopeDistance], CString(u"?"));
  EXPECT_EQ(s[T::BaseDistance], CString(u"?"));
  // The second pass reuses the reference s, so the texts are expected to be recomputed in place.
  // Velocity 0 turns course and speed to "?", delay 3 shows as "3", and DifferentialType 0 shows
  // "RTCM3".
  fix.Velocity = 0.0F;
  fix.PosDelay = 3;
  mode.Option.DifferentialType = 0;
  frame.m_GPSConfig.SetWorkingMode(mode);
  frame.UpdatePositionStatusText();
  EXPECT_EQ(s[T::Course], CString(u"?"));
  EXPECT_EQ(s[T::Speed], CString(u"?"));
  EXPECT_EQ(s[T::CorrectionAge], CString(u"3"));
  EXPECT_EQ(s[T::CorrectionFormat], CString(u"RTCM3"));
}

}  // namespace
