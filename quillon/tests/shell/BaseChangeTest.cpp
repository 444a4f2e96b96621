// A rover whose base station changes: a scripted parser names one base for
// each run of eleven fixes, so that every check of the frame (each eleventh
// fix) sees the next base of the script. The frame must prompt with both
// stations and their distance (checked against GeographicLib's
// CartConvert), store each new base as "Base_<n>" with its GPS row (read
// back whole with the sqlite3 shell, the grid against PROJ's cs2cs), forget
// a notice closed with its 确定 and replace one left open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <regex>
#include <sstream>
#include <vector>

#include "ShellTestSupport.h"
#include "common/DeviceRootFixture.h"
#include "common/FrameLink.h"
#include "common/PromptDlg.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSObjectFactory.h"
#include "satwire/GPSParse.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

using shelltest::RunCommand;

struct Station {
  const char16_t* id;
  double lat, lon, h;
};
constexpr Station kFirst{u"0001", 31.512345, 121.25, 10.5};
constexpr Station kSecond{u"0002", 31.52, 121.26, 11.25};
constexpr Station kThird{u"0003", 31.6123456789, 120.9876543211, 4.75};
constexpr Station kFourth{u"0004", 31.4012345678, 121.4321098765, 31.125};

// The project's plane and the same plane for PROJ.
constexpr double kMeridian = 120.5, kScale = 0.9996;
constexpr const char* kPlane = "+proj=tmerc +lon_0=120.5 +k=0.9996 +x_0=500000 +y_0=0 +ellps=WGS84";

// Hands out one fix per block; the fixes of each run of eleven name the
// next station of the script, the last one named on and on.
class ScriptedParse : public CGPSParse {
 public:
  explicit ScriptedParse(std::vector<Station> script) : script_(std::move(script)) {}
  int Process(const BYTE*, int) override {
    ++fixes_;
    return 1;
  }
  int IsHavingPosData() override { return 1; }
  int IsHavingSatData() override { return 0; }
  int GetGPSData(CGPSPositionData& data, int) override {
    const size_t run = static_cast<size_t>((fixes_ - 1) / 11);
    const Station& s = script_[std::min(run, script_.size() - 1)];
    data.Valid = 1;
    data.PosType = 4;
    data.PosState = u"固定解";
    data.SatellitesLocked = 14;
    data.SatellitesTracked = 20;
    data.Position = BLHCoord{31.5, 121.3, 20.0};
    data.UTCDate = DateData{2015, 3, 8};
    data.UTCTime = TimeData{6, 7, 8.0 + fixes_ * 0.1};
    data.Base.Valid = 1;
    data.Base.StationID = s.id;
    data.Base.BLH = BLHCoord{s.lat, s.lon, s.h};
    return 1;
  }

 private:
  std::vector<Station> script_;
  int fixes_ = 0;
};

class ScriptedFactory : public CGPSObjectFactory {
 public:
  explicit ScriptedFactory(std::vector<Station> script) : script_(std::move(script)) {}
  CGPSParse* CreateParse(GPSParseKind) override { return new ScriptedParse(script_); }

 private:
  std::vector<Station> script_;
};

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> out;
  std::string cell;
  std::istringstream in(row);
  while (std::getline(in, cell, '|')) out.push_back(cell);
  return out;
}

// The notices on the screen but those of the list (left by frames of
// earlier tests in this program).
std::vector<CPromptDlg*> ShownNotices(const std::vector<QWidget*>& earlier = {}) {
  std::vector<CPromptDlg*> shown;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* notice = dynamic_cast<CPromptDlg*>(CWnd::FromWidget(top));
        notice && top->isVisible() && std::find(earlier.begin(), earlier.end(), top) == earlier.end())
      shown.push_back(notice);
  return shown;
}

class BaseChangeTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
    int status = -1;
    RunCommand("command -v CartConvert cs2cs sqlite3 iconv >/dev/null", &status);
    ASSERT_EQ(status, 0) << "GeographicLib's CartConvert, PROJ's cs2cs, the sqlite3 shell and iconv are needed";
  }
  void TearDown() override {
    CloseNotice();
    if (frame_) frame_->m_PointManage.Close();
    frame_.reset();
    uitest::UseScreen(480, 640);
    DeviceRootTest::TearDown();
  }

  // A rover in a project on the plane, a data file open, the receiver
  // giving the script's bases.
  void StartRover(const std::vector<Station>& script, const std::string& file) {
    frame_ = std::make_unique<CMainFrame>();
    frame_->m_GPSManage.SetObjectFactory(std::make_unique<ScriptedFactory>(script));
    Config_GPSParameter par;
    par.InstrumentType = 0;
    frame_->m_GPSConfig.SetGPSParameter(par);
    ASSERT_EQ(frame_->m_GPSManage.SetGPSPar(par), 1);
    Config_WorkingMode mode = frame_->m_GPSConfig.GetWorkingMode();
    mode.Mode = 2;  // rover
    frame_->m_GPSConfig.SetWorkingMode(mode);
    CoordinateSystem_Parameter cs;
    cs.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
    cs.ProjectPar.Type = 0;
    cs.ProjectPar.CentralMeridian = kMeridian * 0.017453292519943295;
    cs.ProjectPar.Tx = 0.0;
    cs.ProjectPar.Ty = 500000.0;
    cs.ProjectPar.TK = kScale;
    frame_->ApplyCoordinateSystemParameter(cs);
    data_ = Host(file).string();
    ASSERT_TRUE(frame_->m_PointManage.Create(CString::FromUtf8(data_), nullptr));
  }

  // A notice left open when a test ends goes, so that the next test sees
  // only its own.
  static void CloseNotice() {
    FrameLink& link = TheFrameLink();
    if (CPromptDlg* open = link.promptDlg) {
      link.promptDlg = nullptr;
      open->DestroyWindow();
      delete open;
    }
  }

  void Feed(int fixes) {
    const std::string block = "x";
    for (int i = 0; i < fixes; ++i)
      frame_->OnReceiverData(reinterpret_cast<WPARAM>(block.data()), static_cast<LPARAM>(block.size()));
  }

  std::string Sql(const std::string& query) {
    int status = -1;
    const std::string out =
        RunCommand("sqlite3 -separator '|' '" + data_ + "' \"" + query + "\" | iconv -f CP936 -t UTF-8", &status);
    EXPECT_EQ(status, 0) << query;
    return out;
  }

  // The base's Point row, every column: its name, the fix's UTC second as
  // code, the base's own geodetic position, its grid as cs2cs puts that
  // position on the project's plane (to 1 mm), a survey point of geodetic
  // coordinates, not deleted, with no GPS row, feature or conversion of its
  // own (NetConvertType -1).
  void ExpectBaseRow(int n, const Station& s, const std::string& code) {
    SCOPED_TRACE("Base_" + std::to_string(n));
    const auto cells =
        Cells(Sql("select ID,NAME,CODE,printf('%.10f|%.10f|%.6f|%.6f|%.6f|%.6f',Latitude,Longitude,"
                  "Altitude,North,East,Height),CoordinateType,PointType,DeleteSign,quote(GPSID),"
                  "EntityID,NetConvertType from Point where NAME='Base_" +
                  std::to_string(n) + "'"));
    ASSERT_EQ(cells.size(), 15u);
    EXPECT_GT(std::stoi(cells[0]), 0);
    EXPECT_EQ(cells[1], "Base_" + std::to_string(n));
    EXPECT_EQ(cells[2], code);
    EXPECT_NEAR(std::stod(cells[3]), s.lat, 1e-10);
    EXPECT_NEAR(std::stod(cells[4]), s.lon, 1e-10);
    EXPECT_NEAR(std::stod(cells[5]), s.h, 1e-6);
    char command[512];
    std::snprintf(command, sizeof command, "echo '%.10f %.10f %.6f' | cs2cs -f %%.6f +proj=longlat +ellps=WGS84 +to %s",
                  s.lon, s.lat, s.h, kPlane);
    const auto grid = Numbers(RunCommand(command));
    ASSERT_EQ(grid.size(), 3u) << command;
    EXPECT_NEAR(std::stod(cells[6]), grid[1], 1e-3) << "north";
    EXPECT_NEAR(std::stod(cells[7]), grid[0], 1e-3) << "east";
    EXPECT_NEAR(std::stod(cells[8]), grid[2], 1e-3) << "height";
    EXPECT_EQ(cells[9], "1");
    EXPECT_EQ(cells[10], "1");
    EXPECT_EQ(cells[11], "0");
    EXPECT_EQ(cells[12], "''");
    EXPECT_EQ(cells[13], "0");
    EXPECT_EQ(cells[14], "-1\n");
  }

  std::unique_ptr<CMainFrame> frame_;
  std::string data_;
};

TEST_F(BaseChangeTest, NewBaseIsPromptedOnceAndStoredAsBase0WithItsGpsRow) {
  ASSERT_NO_FATAL_FAILURE(StartRover({kFirst, kSecond}, "survey.GD"));
  CMainFrame& frame = *frame_;
  Feed(21);
  EXPECT_EQ(frame.m_pPromptDlg, nullptr) << "the first base is only remembered";
  Feed(1);  // the 22nd fix: second check, another base
  ASSERT_NE(frame.m_pPromptDlg, nullptr);
  const CString prompt = frame.m_pPromptDlg->m_strText;

  // The distance at the old base's height, between the two geocentric
  // positions GeographicLib computes.
  int status = -1;
  char command[512];
  std::snprintf(command, sizeof command, "printf '%.9f %.9f %.4f\\n%.9f %.9f %.4f\\n' | CartConvert -p 6", kFirst.lat,
                kFirst.lon, kFirst.h, kSecond.lat, kSecond.lon, kFirst.h);
  const auto xyz = Numbers(RunCommand(command, &status));
  ASSERT_EQ(xyz.size(), 6u) << command;
  const double distance = std::sqrt((xyz[0] - xyz[3]) * (xyz[0] - xyz[3]) + (xyz[1] - xyz[4]) * (xyz[1] - xyz[4]) +
                                    (xyz[2] - xyz[5]) * (xyz[2] - xyz[5]));

  const std::string text = prompt.ToUtf8();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, std::regex("两基站相距:([0-9.]+)米"))) << text;
  EXPECT_NEAR(std::stod(m[1]), distance, 0.0011);
  CString expected;
  expected.Format(
      u"基站已经改变，请检查！\r\n原来基站ID:0001\r\n纬度:31.3044442000\r\n经度:121.1500000000\r\n椭球高:10.5000\r\n"
      u"现在基站ID:0002\r\n纬度:31.3112000000\r\n经度:121.1536000000\r\n椭球高:11.2500\r\n两基站相距:%s米\r\n\r\n"
      u"注意：如果基站是单点启动，请做测站校准；如果是连接CORS，则不用校准。",
      CString::FromUtf8(m[1].str()).GetString());
  EXPECT_EQ(prompt, expected);

  // Eleven more fixes of the same base: no new prompt, no second point.
  CPromptDlg* shown = frame.m_pPromptDlg;
  Feed(11);
  EXPECT_EQ(frame.m_pPromptDlg, shown);
  frame.m_PointManage.Close();

  EXPECT_EQ(Sql("select count(*) from Point"), "1\n");
  // The code is the fix's UTC time to the whole second (8.0 + 2.2 s).
  ExpectBaseRow(0, kSecond, "20150308060710");
  // Its GPS row, every column: the fix that saw the change as it stands,
  // named by its UTC time; the rover's distance to the new base against
  // CartConvert's geocentric positions.
  std::snprintf(command, sizeof command, "printf '%.9f %.9f %.4f\\n%.9f %.9f %.4f\\n' | CartConvert -p 6", 31.5, 121.3,
                20.0, kSecond.lat, kSecond.lon, kSecond.h);
  const auto ends = Numbers(RunCommand(command, &status));
  ASSERT_EQ(ends.size(), 6u) << command;
  const double toBase = std::hypot(ends[0] - ends[3], ends[1] - ends[4], ends[2] - ends[5]);
  auto gps = Cells(Sql("select * from GPSCoordinate"));
  ASSERT_EQ(gps.size(), 57u);
  EXPECT_NEAR(std::stod(gps[27]), toBase, 1e-3);
  gps[27] = "(distance)";
  std::string row;
  for (const std::string& cell : gps) row += (row.empty() ? "" : "|") + cell;
  EXPECT_EQ(row,
            "20150308_060710.20|1|1|-1|31.5|121.3|20.0|0.0|0.0|0.0|0.0|14|20|0.0|0.0|0.0|0.0|0.0|固定解|4|0|"
            "2015-03-08|14:07:10.00|2015-03-08|06:07:10.20|0.0|0.0|(distance)||0|0.0|0.0|0002|31.52|121.26|11.25|0|"
            "0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0\n");
}

// The notice as the user meets it at each screen: tapped away with its
// 确定, the next change opens a new one (a closed notice is forgotten); left
// open, the change after replaces it. Every change stores its base.
TEST_F(BaseChangeTest, ClosedNoticeIsForgottenAndAnOpenOneIsReplaced) {
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    uitest::UseScreen(w, h);
    std::vector<QWidget*> earlier;
    for (CPromptDlg* notice : ShownNotices()) earlier.push_back(notice->GetWidget());
    const auto notices = [&] { return ShownNotices(earlier); };
    ASSERT_NO_FATAL_FAILURE(StartRover({kFirst, kSecond, kThird, kFourth}, "survey_" + size + ".GD"));
    CMainFrame& frame = *frame_;
    Feed(22);
    ASSERT_NE(frame.m_pPromptDlg, nullptr) << "no notice of the first change";
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_NE(frame.m_pPromptDlg->m_strText.Find(u"现在基站ID:0002"), -1);
    uitest::Screenshot(frame.m_pPromptDlg->GetWidget(), "base_change_notice_" + size);

    // 确定, tapped: the notice goes, and the frame holds none.
    uitest::Tap(frame.m_pPromptDlg->m_ok.GetWidget());
    ASSERT_TRUE(uitest::PumpUntil([&] { return notices().empty(); })) << "the notice did not close";
    ASSERT_EQ(frame.m_pPromptDlg, nullptr) << "the frame still holds the closed notice";

    // The next change: a new notice.
    Feed(11);
    ASSERT_NE(frame.m_pPromptDlg, nullptr) << "no notice of the second change";
    const auto second = notices();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], frame.m_pPromptDlg);
    EXPECT_NE(frame.m_pPromptDlg->m_strText.Find(u"原来基站ID:0002"), -1);
    EXPECT_NE(frame.m_pPromptDlg->m_strText.Find(u"现在基站ID:0003"), -1);

    // Left open: the change after replaces it, one notice on the screen.
    Feed(11);
    ASSERT_NE(frame.m_pPromptDlg, nullptr) << "no notice of the third change";
    const auto third = notices();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0], frame.m_pPromptDlg);
    EXPECT_NE(frame.m_pPromptDlg->m_strText.Find(u"原来基站ID:0003"), -1);
    EXPECT_NE(frame.m_pPromptDlg->m_strText.Find(u"现在基站ID:0004"), -1);
    EXPECT_EQ(frame.m_pPromptDlg->m_strText.Find(u"现在基站ID:0003"), -1) << "the old notice's text was kept";

    // 确定 once more closes it.
    uitest::Tap(frame.m_pPromptDlg->m_ok.GetWidget());
    ASSERT_TRUE(uitest::PumpUntil([&] { return notices().empty(); })) << "the last notice did not close";
    EXPECT_EQ(frame.m_pPromptDlg, nullptr);

    frame.m_PointManage.Close();
    EXPECT_EQ(Sql("select NAME from Point order by ID"), "Base_0\nBase_1\nBase_2\n");
    // Each code is the UTC second of the fix that saw the change.
    ExpectBaseRow(0, kSecond, "20150308060710");
    ExpectBaseRow(1, kThird, "20150308060711");
    ExpectBaseRow(2, kFourth, "20150308060712");
    frame_.reset();
  }
}

}  // namespace
