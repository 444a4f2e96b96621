// The instrument information at both screens: its rows, their colours and
// the values of the moment it opened.
#include <gtest/gtest.h>

#include "receiver/InstrumentInfoDlg.h"
#include "support/UiHarness.h"

namespace {

// Parameterised on screen width and height. TearDown restores 480x640 so later tests see the usual
// screen.
class InstrumentInfo : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    uitest::UseScreen(GetParam().first, GetParam().second);
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

struct Row {
  std::string title, content;
  bool group;
};

// Runs the dialog modally and reads every list row while it is shown. A row counts as a group
// header when its background is the group colour. A screenshot is saved only when a name is given,
// and IDCANCEL ends the modal loop.
std::vector<Row> Rows(CInstrumentInfoDlg& dlg, const std::string& shot) {
  std::vector<Row> rows;
  uitest::RunModal(dlg, [&] {
    for (int i = 0; i < dlg.m_list.GetItemCount(); ++i) {
      const COLORREF c = dlg.m_list.GetItemBkColor(i);
      // Any row in a third colour fails here, naming its index.
      EXPECT_TRUE(c == CInstrumentInfoDlg::kGroupColour || c == CInstrumentInfoDlg::kValueColour) << i;
      rows.push_back({dlg.m_list.GetItemText(i, 0).ToUtf8(), dlg.m_list.GetItemText(i, 1).ToUtf8(),
                      c == CInstrumentInfoDlg::kGroupColour});
    }
    if (!shot.empty()) uitest::SaveScreenshot(&dlg, shot);
    uitest::Click(&dlg, IDCANCEL);
  });
  return rows;
}

TEST_P(InstrumentInfo, ListsEveryModuleInItsGroup) {
  CInstrumentInfoDlg dlg;
  Device_Info& d = dlg.m_DeviceInfo;
  d.serial = u"SN4711";
  d.antenna.r = 0.1234;
  d.antenna.hl2 = 12.5;
  d.radio.model = u"UHF-460";
  d.network.imei = u"861234567890123";
  d.bluetoothModel = u"BT4";
  d.sensorPresent = 1;
  d.sensorFirmwareVersion = u"S1.2";
  // Screenshots are named by screen width, so the two sizes do not overwrite each other.
  const std::vector<Row> rows = Rows(dlg, "instrument_30194_" + std::to_string(GetParam().first));
  ASSERT_EQ(39u, rows.size());
  const std::vector<std::string> groups = {"设备信息", "天线模块", "电台模块", "网络模块", "蓝牙模块", "传感器"};
  std::vector<std::string> seen;
  for (const Row& r : rows)
    if (r.group) {
      seen.push_back(r.title);
      EXPECT_EQ("", r.content);
    }
  EXPECT_EQ(groups, seen);
  struct Expect {
    size_t row;
    const char* title;
    const char* content;
  };
  // Antenna values are shown with four decimals, so 12.5 appears as "12.5000".
  for (Expect e : {Expect{1, "设备串号", "SN4711"}, Expect{14, "Antenna R", "0.1234"}, Expect{17, "Antenna HL2", "12.5000"},
                   Expect{20, "模块型号", "UHF-460"}, Expect{32, "IMEI串号", "861234567890123"},
                   Expect{34, "模块型号", "BT4"}, Expect{36, "使用模式", "SENSOR"}, Expect{38, "固件版本", "S1.2"}}) {
    EXPECT_EQ(e.title, rows[e.row].title) << e.row;
    EXPECT_EQ(e.content, rows[e.row].content) << e.row;
  }
}

TEST_P(InstrumentInfo, NothingReportedShowsEmptyTextsAndZeroAntennas) {
  CInstrumentInfoDlg dlg;
  const std::vector<Row> rows = Rows(dlg, "");
  ASSERT_EQ(39u, rows.size());
  // A dialog given no values still fills all 39 rows. Antennas read 0.0000 and the sensor row
  // reads NONE.
  for (size_t i : {14u, 15u, 16u, 17u}) EXPECT_EQ("0.0000", rows[i].content) << rows[i].title;
  EXPECT_EQ("NONE", rows[36].content);
  for (size_t i : {1u, 2u, 13u, 20u, 32u, 34u, 38u}) EXPECT_EQ("", rows[i].content) << rows[i].title;
}

// Test names carry only the width, such as 480 or 240.
INSTANTIATE_TEST_SUITE_P(Sizes, InstrumentInfo, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
