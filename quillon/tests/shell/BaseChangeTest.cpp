// A rover whose base station changes: a scripted parser reports one base for
// eleven fixes and another for the next eleven. The frame must prompt once
// with both stations and their distance (checked against GeographicLib's
// CartConvert) and store the new base as "Base_0" with its GPS row (read
// back with the sqlite3 shell).
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "common/PromptDlg.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSObjectFactory.h"
#include "satwire/GPSParse.h"
#include "shell/MainFrame.h"
#include "ShellTestSupport.h"

namespace {

using shelltest::RunCommand;

struct Station {
  const char16_t* id;
  double lat, lon, h;
};
constexpr Station kFirst{u"0001", 31.512345, 121.25, 10.5};
constexpr Station kSecond{u"0002", 31.52, 121.26, 11.25};

// Hands out one fix per block; the first eleven name the first base, the
// rest the second.
class ScriptedParse : public CGPSParse {
 public:
  int Process(const BYTE*, int) override {
    ++fixes_;
    return 1;
  }
  int IsHavingPosData() override { return 1; }
  int IsHavingSatData() override { return 0; }
  int GetGPSData(CGPSPositionData& data, int) override {
    const Station& s = fixes_ <= 11 ? kFirst : kSecond;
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
  int fixes_ = 0;
};

class ScriptedFactory : public CGPSObjectFactory {
 public:
  CGPSParse* CreateParse(GPSParseKind) override { return new ScriptedParse; }
};

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  double v;
  while (in >> v) out.push_back(v);
  return out;
}

class BaseChangeTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
  }
};

TEST_F(BaseChangeTest, NewBaseIsPromptedOnceAndStoredAsBase0WithItsGpsRow) {
  int status = -1;
  RunCommand("command -v CartConvert sqlite3 >/dev/null", &status);
  ASSERT_EQ(status, 0) << "GeographicLib's CartConvert and the sqlite3 shell are needed";

  CMainFrame frame;
  frame.m_GPSManage.SetObjectFactory(std::make_unique<ScriptedFactory>());
  Config_GPSParameter par;
  par.InstrumentType = 0;
  frame.m_GPSConfig.SetGPSParameter(par);
  ASSERT_EQ(frame.m_GPSManage.SetGPSPar(par), 1);
  Config_WorkingMode mode = frame.m_GPSConfig.GetWorkingMode();
  mode.Mode = 2;  // rover
  frame.m_GPSConfig.SetWorkingMode(mode);
  const std::string data = Host("survey.GD").string();
  ASSERT_TRUE(frame.m_PointManage.Create(CString::FromUtf8(data), nullptr));

  const std::string block = "x";
  auto feed = [&](int n) {
    for (int i = 0; i < n; ++i)
      frame.OnReceiverData(reinterpret_cast<WPARAM>(block.data()), static_cast<LPARAM>(block.size()));
  };
  feed(21);
  EXPECT_EQ(frame.m_pPromptDlg, nullptr) << "the first base is only remembered";
  feed(1);  // the 22nd fix: second check, another base
  ASSERT_NE(frame.m_pPromptDlg, nullptr);
  const CString prompt = frame.m_pPromptDlg->m_strText;

  // The distance at the old base's height, between the two geocentric
  // positions GeographicLib computes.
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
  feed(11);
  EXPECT_EQ(frame.m_pPromptDlg, shown);
  frame.m_PointManage.Close();

  const std::string points =
      RunCommand("sqlite3 -separator '|' '" + data +
                 "' \"select NAME,CODE,printf('%.9f|%.9f|%.4f',Latitude,Longitude,Altitude),CoordinateType,"
                 "PointType,DeleteSign from Point\"",
                 &status);
  ASSERT_EQ(status, 0);
  // The code is the fix's UTC time to the whole second (8.0 + 2.2 s).
  EXPECT_EQ(points, "Base_0|20150308060710|31.520000000|121.260000000|11.2500|1|1|0\n");
  const std::string rows = RunCommand(
      "sqlite3 -separator '|' '" + data +
          "' \"select Sub_Index,Sub_Total,RecordMode,printf('%.6f|%.6f|%.3f',WGS84Latitude,WGS84Longitude,"
          "WGS84Altitude),Base_ID,printf('%.9f',Base_Latitude),Pos_State from GPSCoordinate\" | iconv -f CP936 -t UTF-8",
      &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(rows, "1|1|-1|31.500000|121.300000|20.000|0002|31.520000000|固定解\n");
}

}  // namespace
