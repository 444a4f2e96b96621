// The configuration set detail view: its rows for every mode, data link and
// network mode in both forms, as the dialog shows them at both screens.
#include <gtest/gtest.h>

#include "receiver/DeviceModeSetDetailDlg.h"
#include "receiver/GPSConfig.h"
#include "support/UiHarness.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Converts each label and value pair to UTF-8 in the same order, so expectations can be written as
// narrow literals and compared whole with EXPECT_EQ.
Rows Utf8(const std::vector<CDeviceModeSetDetailDlg::Row>& rows) {
  Rows out;
  for (const auto& r : rows) out.push_back({r.first.ToUtf8(), r.second.ToUtf8()});
  return out;
}

// Rows from the first data-link row on, up to the satellite rows.
Rows DataLinkPart(const Config_WorkingMode& m) {
  // Collects the rows from the first data-link label up to the first GPS-use row, which is left
  // out. If the data-link label never appears, or the GPS row comes first, the result is empty.
  Rows all = Utf8(CDeviceModeSetDetailDlg::Rows(m));
  Rows out;
  bool in = false;
  for (const auto& r : all) {
    // The flag is set before the push, so the data-link label row itself is part of the slice.
    if (r.first == "数据链模块") in = true;
    // The break comes before the push, so neither the GPS row nor the satellite rows after it ever
    // enter the slice.
    if (r.first == "使用GPS") break;
    if (in) out.push_back(r);
  }
  return out;
}

// Fills every data-link branch at once: network, UHF, external serial and extended source. Each
// case then differs only in type and connection, and the expected rows show which branch the
// dialog reads for that type.
Config_WorkingMode Linked(int type, int connection) {
  Config_WorkingMode m;
  m.Mode = 2;
  m.DataLink.Type = type;
  Config_DataLink_Network& n = m.DataLink.Network;
  n.ConnectionMode = connection;
  n.APN = {u"cmnet", u"apnuser", u"apnpass"};
  n.Ntrip.TCPPar = {u"caster.example", 2101};
  n.Ntrip.AccountPar = {u"u1", u"p1"};
  n.Ntrip.MountPoint = u"RTCM32";
  n.GSM_BaseNumber = u"13800000000";
  // Type 5 gets an interval of 0, which its cases expect shown as the no-upload text. Every other
  // type gets 5, shown as "5s".
  n.UploadGGAInterval = type == 5 ? 0 : 5;
  m.DataLink.UHF.Name = u"UHF-7";
  m.DataLink.UHF.ChannelNumber = 3;
  m.DataLink.UHF.PowerMode = 1;
  m.DataLink.External.Baud = 38400;
  m.DataLink.ExtendSource.NtripPar.TCPPar = {u"cors.example", 8002};
  m.DataLink.ExtendSource.NtripPar.MountPoint = u"MP";
  m.DataLink.ExtendSource.NtripPar.AccountPar = {u"cu", u"cp"};
  return m;
}

TEST(ModeSetDetail, DataLinkRowsForEveryTypeAndNetworkModeInBothForms) {
  struct Case {
    int type, connection;
    Rows rows;
  };
  // The same network values give different rows per type. Type 1 shows no APN password and, for
  // CORS, only the user. Type 5 adds the APN and Ntrip passwords, labels the server rows "Ntrip"
  // and ends with the serial rows. Type 4 reads only the extended source.
  const std::vector<Case> cases = {
      {0, 0, {{"数据链模块", "无"}}},
      {1, 1, {{"数据链模块", "网络"}, {"连接模式", "GSM"}, {"GSM 基站号码", "13800000000"}, {"GGA上传间隔", "5s"}}},
      {1, 2, {{"数据链模块", "网络"}, {"连接模式", "PPP"}, {"APN 域名", "cmnet"}, {"APN 帐号", "apnuser"},
              {"PPP 地址", "caster.example:2101"}, {"GGA上传间隔", "5s"}}},
      {1, 3, {{"数据链模块", "网络"}, {"连接模式", "CORS"}, {"APN 域名", "cmnet"}, {"APN 帐号", "apnuser"},
              {"CORS 服务器", "caster.example:2101"}, {"CORS 接入点", "RTCM32"}, {"CORS 用户", "u1"},
              {"GGA上传间隔", "5s"}}},
      {1, 4, {{"数据链模块", "网络"}, {"连接模式", "Custom"}, {"APN 域名", "cmnet"}, {"APN 帐号", "apnuser"},
              {"Custom 地址", "caster.example:2101"}, {"Custom 基站ID", "RTCM32"}, {"Custom 用户", "u1"},
              {"GGA上传间隔", "5s"}}},
      {1, 6, {{"数据链模块", "网络"}, {"GGA上传间隔", "5s"}}},
      {2, 0, {{"数据链模块", "UHF"}, {"UHF ID", "UHF-7"}, {"UHF 通道号", "3"}, {"功率模式", "高"}}},
      {3, 0, {{"数据链模块", "扩展串口"}, {"扩展串口波特率", "38400"}}},
      {4, 0, {{"数据链模块", "蓝牙"}, {"CORS 服务器", "cors.example:8002"}, {"CORS 接入点", "MP"},
              {"CORS 用户", "cu"}, {"CORS 密码", "cp"}}},
      {5, 1, {{"数据链模块", "双发"}, {"网络", ""}, {"连接模式", "GSM"}, {"GSM 基站号码", "13800000000"},
              {"GGA上传间隔", "不上传"}, {"扩展串口", ""}, {"扩展串口波特率", "38400"}}},
      {5, 2, {{"数据链模块", "双发"}, {"网络", ""}, {"连接模式", "PPP"}, {"APN 域名", "cmnet"},
              {"APN 帐号", "apnuser"}, {"APN 密码", "apnpass"}, {"PPP 地址", "caster.example:2101"},
              {"GGA上传间隔", "不上传"}, {"扩展串口", ""}, {"扩展串口波特率", "38400"}}},
      {5, 3, {{"数据链模块", "双发"}, {"网络", ""}, {"连接模式", "CORS"}, {"APN 域名", "cmnet"},
              {"APN 帐号", "apnuser"}, {"APN 密码", "apnpass"}, {"Ntrip 地址", "caster.example:2101"},
              {"Ntrip 接入点", "RTCM32"}, {"Ntrip 用户", "u1"}, {"Ntrip 密码", "p1"}, {"GGA上传间隔", "不上传"},
              {"扩展串口", ""}, {"扩展串口波特率", "38400"}}},
      {5, 4, {{"数据链模块", "双发"}, {"网络", ""}, {"连接模式", "Custom"}, {"APN 域名", "cmnet"},
              {"APN 帐号", "apnuser"}, {"APN 密码", "apnpass"}, {"Ntrip 地址", "caster.example:2101"},
              {"Ntrip 接入点", "RTCM32"}, {"Ntrip 用户", "u1"}, {"Ntrip 密码", "p1"}, {"GGA上传间隔", "不上传"},
              {"扩展串口", ""}, {"扩展串口波特率", "38400"}}},
      {7, 0, {}},
  };
  for (const Case& c : cases) {
    const Config_WorkingMode m = Linked(c.type, c.connection);
    // An empty expectation marks a type with no data-link rows. Because DataLinkPart would also
    // return empty if the label were merely absent, the whole list is counted instead: 1 + 3 + 4 =
    // 8 rows.
    if (c.rows.empty()) {
      const Rows all = Utf8(CDeviceModeSetDetailDlg::Rows(m));
      EXPECT_EQ(1u + 3u + 4u, all.size()) << "no data-link rows for type " << c.type;
      continue;
    }
    EXPECT_EQ(c.rows, DataLinkPart(m)) << "type " << c.type << " mode " << c.connection;
  }
}

TEST(ModeSetDetail, ModeRowsForStaticBaseAndRover) {
  Config_WorkingMode s;
  s.Mode = 0;
  s.Static.PointName = u"ST01";
  s.Static.PDOPThreshold = 6;
  s.Static.CutAngle = 15;
  s.Static.AutoRecord = 1;
  s.Static.Antenna.AntennaHeight = 1.456;
  s.SatelliteSystem = {1, 0, 1, 0};
  struct Rate {
    int ms;
    const char* text;
  };
  // Pairs of milliseconds and the label expected at row 4. For example, 200 gives 5Hz (1000 /
  // 200), 50 gives 20Hz, 1000 gives 1Hz, 1001 gives 1s, 60000 gives 60s and 0 gives "NO". Both 1
  // and 49 give an empty text.
  for (Rate r : {Rate{200, "5Hz"}, Rate{60000, "60s"}, Rate{0, "NO"}, Rate{1, ""}, Rate{1000, "1Hz"}, Rate{50, "20Hz"},
                 Rate{49, ""}, Rate{1001, "1s"}}) {
    s.Static.SampleRate = r.ms;
    EXPECT_EQ(r.text, Utf8(CDeviceModeSetDetailDlg::Rows(s))[4].second) << r.ms;
  }
  // Set back to 200, so the full static list below sees "5Hz".
  s.Static.SampleRate = 200;
  // A PDOP of 6 prints with two decimals, and the antenna height 1.456 rounds to "1.46m".
  // SatelliteSystem {1,0,1,0} maps in order to the GPS, Glonass, SBAS and BeiDou rows.
  const Rows expectedStatic = {{"工作模式", "静态"}, {"点名", "ST01"},      {"PDOP限制", "6.00"},  {"高度截止角", "15"},
                               {"采集间隔", "5Hz"},  {"自动记录", "是"},    {"天线高度", "1.46m"}, {"数据链模块", "无"},
                               {"使用GPS", "是"},    {"使用Glonass", "否"}, {"使用SBAS", "是"},    {"使用BeiDou", "否"}};
  EXPECT_EQ(expectedStatic, Utf8(CDeviceModeSetDetailDlg::Rows(s)));

  Config_WorkingMode b;
  b.Mode = 1;
  b.Base.StartupType = 0;
  b.Base.BaseSiteID = u"0007";
  b.Base.PDOPThreshold = 3.5;
  b.Base.DelayStartup = 10;
  b.Option.DifferentialType = 6;
  b.Option.ElevationMask = 10;
  b.Option.RecordRaw = 1;
  Rows rows = Utf8(CDeviceModeSetDetailDlg::Rows(b));
  const Rows expectedBase = {{"工作模式", "基站"},    {"启动模式", "单点启动"}, {"基站ID", "0007"},
                             {"PDOP限制", "3.50"},    {"延时启动", "10s"},      {"开机自动启动", "否"},
                             {"差分格式", "RTCMV3.2"}, {"高度截止角", "10"},     {"记录原始数据", "是"}};
  // Only the first nine rows are pinned. DifferentialType 6 shows as RTCMV3.2, DelayStartup 10 as
  // "10s", and the untouched auto-start flag as no.
  EXPECT_EQ(expectedBase, Rows(rows.begin(), rows.begin() + 9));
  b.Base.StartupType = 1;
  // Degrees appear as degrees.MMSS followed by six decimals of seconds. For example, 30.5 is
  // 30°30'00" and shows as "30.3000000000", and 114.25 is 114°15'00" and shows as
  // "114.1500000000". The height 23.456 rounds to "23.46".
  b.Base.BLHCor = {30.5, 114.25, 23.456};
  rows = Utf8(CDeviceModeSetDetailDlg::Rows(b));
  EXPECT_EQ("指定基站坐标", rows[1].second);
  EXPECT_EQ("基站坐标B", rows[2].first);
  EXPECT_EQ("30.3000000000", rows[2].second);  // seconds to six decimals
  EXPECT_EQ("114.1500000000", rows[3].second);
  EXPECT_EQ("23.46", rows[4].second);

  Config_WorkingMode r;
  r.Mode = 7;
  // The mode row stays the rover text for every type. Type 0 shows RTCMV3, 10 shows NONE, and both
  // 11 and -1 give an empty value.
  for (int type : {0, 10, 11, -1}) {
    r.Option.DifferentialType = type;
    rows = Utf8(CDeviceModeSetDetailDlg::Rows(r));
    EXPECT_EQ("移动站", rows[0].second);
    EXPECT_EQ("差分格式", rows[1].first);
    EXPECT_EQ(type == 0 ? "RTCMV3" : type == 10 ? "NONE" : "", rows[1].second) << type;
  }
}

// Parameterised by width and height. TearDown returns to 480x640, so whatever ran at 240x320
// leaves the default size for the suites after it.
class ModeSetDetailScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_P(ModeSetDetailScreens, TheListShowsTheRowsAndWithoutAStoreTheDialogCloses) {
  CGPSConfig set;
  // Mode 1 with the dual-send CORS link gives the longest row set the cases above build.
  Config_WorkingMode m = Linked(5, 3);
  m.Mode = 1;
  set.SetWorkingMode(m);
  CDeviceModeSetDetailDlg dlg;
  dlg.m_pConfig = &set;
  Rows shown;
  // The lambda runs while the dialog is modal. It reads both columns of every list item, saves a
  // screenshot per width and cancels, so RunModal returns IDCANCEL.
  ASSERT_EQ(IDCANCEL, uitest::RunModal(dlg, [&] {
              for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
                shown.push_back({dlg.m_list.GetItemText(i, 0).ToUtf8(), dlg.m_list.GetItemText(i, 1).ToUtf8()});
              uitest::SaveScreenshot(&dlg, "modeset_detail_30337_" + std::to_string(GetParam().first));
              uitest::Click(&dlg, IDCANCEL);
            }));
  // The list must equal Rows for the same mode, so it adds, drops and reorders nothing.
  EXPECT_EQ(Utf8(CDeviceModeSetDetailDlg::Rows(m)), shown);
  // With no configuration assigned, DoModal returns IDCANCEL without any click.
  CDeviceModeSetDetailDlg none;
  EXPECT_EQ(IDCANCEL, none.DoModal());
}

// Each instance is named by its resolution, such as "240x320".
INSTANTIATE_TEST_SUITE_P(Screens, ModeSetDetailScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
