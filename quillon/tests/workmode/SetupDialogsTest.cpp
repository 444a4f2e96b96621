// The base, rover, static and built-in board set-ups and the working-mode
// screens as the user drives them at both screens: the checks of each page,
// what OK collects, and the coordinates and antenna of the base.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/GeometryHelpers.h"
#include "common/InputDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/DeviceModeBaseDlg.h"
#include "receiver/DeviceModeDlg.h"
#include "receiver/DeviceModeHandBaseDlg.h"
#include "receiver/DeviceModeRoverDlg.h"
#include "receiver/DeviceModeStaticDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_AntennaDlg.h"
#include "receiver/HandDeviceModeDlg.h"
#include "satwire/GPSManage.h"
#include "support/UiHarness.h"
#include "workmode/WorkModeTyping.h"

namespace {

using workmodetest::ChooseTab;
using workmodetest::TextOf;
using workmodetest::TypeInto;

// Each test gets a config folder under the device root and a context pointing at the fixture's
// manager and config. No port is ever opened.
class SetupDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    std::filesystem::create_directories(uitest::DeviceRoot() / "SD" / "P");
    config.SetFolder(u"\\SD\\P");
    context.manage = &manage;
    context.config = &config;
  }
  // Stores only the instrument type; the result of SetGPSParameter is not checked.
  void SetType(int type) {
    Config_GPSParameter par = config.GetGPSParameter();
    par.InstrumentType = type;
    config.SetGPSParameter(par);
  }
  std::string Name(const char* what) const { return std::string(what) + "_" + std::to_string(GetParam().first); }

  CGPSManage manage;
  CGPSConfig config;
  ReceiverLinkContext context;
  platform::testing::MessageBoxRecorder boxes;
};

TEST_P(SetupDialogs, BasePdopIsCheckedFrom1To99Point9) {
  struct Case {
    const char16_t* typed;
    bool accepted;
  };
  // 1.0 and 99.9 are the accepted bounds, while 0.9 and 100 fall outside them. 99.95 is refused as
  // just above 99.9.
  for (Case c : {Case{u"1.0", true}, Case{u"99.9", true}, Case{u"0.9", false}, Case{u"100", false},
                 Case{u"99.95", false}}) {
    SCOPED_TRACE(CString(c.typed).ToUtf8());
    boxes.Clear();
    CDeviceModeBaseDlg dlg(context, nullptr);
    dlg.m_WorkingMode.Base.PDOPThreshold = 3.0;
    dlg.m_WorkingMode.Base.BaseSiteID = u"12";
    dlg.m_WorkingMode.Option.DifferentialType = 4;
    CString shownPdop;
    // The dialog returns IDOK even when the page refused the value. The stored 3.0 is shown as
    // "3.0".
    const INT_PTR result = uitest::RunModal(dlg, [&] {
      shownPdop = TextOf(&dlg.m_pageStart, 1039);
      TypeInto(&dlg.m_pageStart, 1039, c.typed);
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(IDOK, result) << "OK closes whatever a page refused";
    EXPECT_EQ(CString(u"3.0"), shownPdop);
    // The base dialog stores mode 1 for every case.
    EXPECT_EQ(1, dlg.m_WorkingMode.Mode);
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(_tstof(CString(c.typed)), dlg.m_WorkingMode.Base.PDOPThreshold);
      EXPECT_TRUE(boxes.Texts().empty());
    } else {
      EXPECT_DOUBLE_EQ(3.0, dlg.m_WorkingMode.Base.PDOPThreshold) << "the base record keeps its value";
      ASSERT_EQ(1u, boxes.Texts().size());
      EXPECT_EQ(CString(u"PDOP的值应该在1.0－99.9之间，请重新设置！"), boxes.Texts()[0]);
    }
  }
}

TEST_P(SetupDialogs, BaseIdOutOfItsFormatsRangeWarnsAndIsStored) {
  struct Case {
    int format;
    const char16_t* id;
    bool warns;
  };
  // Format 1 warns at 32 but not at 31, format 2 warns at 1024, and format 6 warns at 4096. Format
  // 0 accepts 4095 and format 4 accepts 99999 without a box. The typed ID is stored in every case.
  for (Case c : {Case{1, u"32", true}, Case{1, u"31", false}, Case{2, u"1024", true}, Case{0, u"4095", false},
                 Case{6, u"4096", true}, Case{4, u"99999", false}}) {
    SCOPED_TRACE(std::to_string(c.format) + " " + CString(c.id).ToUtf8());
    boxes.Clear();
    CDeviceModeBaseDlg dlg(context, nullptr);
    dlg.m_WorkingMode.Base.PDOPThreshold = 3.0;
    dlg.m_WorkingMode.Option.DifferentialType = c.format;
    uitest::RunModal(dlg, [&] {
      TypeInto(&dlg.m_pageStart, 1043, c.id);
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(CString(c.id), dlg.m_WorkingMode.Base.BaseSiteID);
    EXPECT_EQ(c.warns ? 1u : 0u, boxes.Texts().size());
    if (c.warns) {
      EXPECT_EQ(CString(u"基站ID超出范围！\r\n\r\n基站ID范围：\r\n        RTCM23: 0-1023\r\n        RTCM3: 0-4095\r\n       "
                        u"RTCM3.2: 0-4095\r\n        CMR:0-31"),
                boxes.Texts()[0]);
    }
  }
}

// The range follows the format as it stood when the options page was last
// chosen.
TEST_P(SetupDialogs, BaseIdRangeFollowsTheOptionsPageWhenItIsChosen) {
  // Format 4 at opening and ID 40. The options page switches to entry 1, the tabs go 3, 2, 1, and
  // OK warns once and stores type 1.
  CDeviceModeBaseDlg dlg(context, nullptr);
  dlg.m_WorkingMode.Base.PDOPThreshold = 3.0;
  dlg.m_WorkingMode.Option.DifferentialType = 4;
  uitest::RunModal(dlg, [&] {
    TypeInto(&dlg.m_pageStart, 1043, u"40");
    ChooseTab(dlg.m_tab, 2);
    uitest::SaveScreenshot(&dlg, Name("base_options_214"));
    uitest::ChooseCombo(&dlg.m_pageOption, 1040, 1);
    ChooseTab(dlg.m_tab, 3);
    uitest::SaveScreenshot(&dlg, Name("base_satellites_30329"));
    ChooseTab(dlg.m_tab, 2);
    ChooseTab(dlg.m_tab, 1);
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(1u, boxes.Texts().size()) << "CMR allows 0 to 31";
  EXPECT_EQ(1, dlg.m_WorkingMode.Option.DifferentialType);
}

TEST_P(SetupDialogs, BaseCoordinatesAreEnteredForTheGroundMark) {
  CDeviceModeBaseDlg dlg(context, nullptr);
  // Base height 52 with an antenna height of 2.0. The coordinate dialog shows 50 (52 - 2.0), and
  // typing 60 leaves the page at 62 (60 + 2.0). After the antenna becomes 1.5, the stored height
  // is 61.5 (60 + 1.5).
  dlg.m_WorkingMode.Base = {1, 0, {30.0, 114.0, 52.0}, 2.0, 0, u"1"};
  dlg.m_BaseAntenna = {0, 2.0, 1, 2.0};
  bool enabledAtOpening = false, disabledOnSingle = false;
  CString shownH;
  double afterEntry = 0;
  uitest::RunModal(dlg, [&] {
    enabledAtOpening = dlg.m_pageStart.GetDlgItem(1028)->IsWindowEnabled();
    uitest::SaveScreenshot(&dlg, Name("base_30175_30176"));
    uitest::OnNextDialog<CInputCoordinateDlg>([&](CInputCoordinateDlg& p) {
      shownH = TextOf(&p, 1036);
      TypeInto(&p, 1036, u"60");
      uitest::Click(&p, IDOK);
    });
    uitest::Click(&dlg.m_pageStart, 1028);
    afterEntry = dlg.m_pageStart.m_Base.BLHCor.H;
    uitest::OnNextDialog<CGPSSetting_AntennaDlg>([&](CGPSSetting_AntennaDlg& a) {
      EXPECT_EQ(CString(u"2"), TextOf(&a, 1049));
      TypeInto(&a, 1049, u"1.5");
      uitest::Click(&a, IDOK);
    });
    uitest::Click(&dlg.m_pageStart, 1000);
    // Moving from 1077 to 1076 and clicking it disables both 1028 and 1000; StartupType is then
    // stored as 0.
    static_cast<CButton*>(dlg.m_pageStart.GetDlgItem(1077))->SetCheck(BST_UNCHECKED);
    static_cast<CButton*>(dlg.m_pageStart.GetDlgItem(1076))->SetCheck(BST_CHECKED);
    uitest::Click(&dlg.m_pageStart, 1076);
    disabledOnSingle = !dlg.m_pageStart.GetDlgItem(1028)->IsWindowEnabled() &&
                       !dlg.m_pageStart.GetDlgItem(1000)->IsWindowEnabled();
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_TRUE(enabledAtOpening);
  EXPECT_TRUE(disabledOnSingle);
  EXPECT_DOUBLE_EQ(50.0, _tstof(shownH)) << shownH.ToUtf8();
  EXPECT_DOUBLE_EQ(62.0, afterEntry);
  EXPECT_DOUBLE_EQ(61.5, dlg.m_WorkingMode.Base.BLHCor.H);
  EXPECT_DOUBLE_EQ(30.0, dlg.m_WorkingMode.Base.BLHCor.B);
  EXPECT_DOUBLE_EQ(1.5, dlg.m_BaseAntenna.AntennaHeight);
  EXPECT_EQ(0, dlg.m_WorkingMode.Base.StartupType);
}

TEST_P(SetupDialogs, RoverAntennaPageComputesAtOpeningAndOtherMakesChooseTheModel) {
  SetType(31);
  CDeviceModeRoverDlg dlg(context, nullptr);
  // Antenna 1.8 with offsets 0.1 opens as 1.9, and choosing model entry 1 gives 1.852, which OK
  // stores.
  dlg.m_RoverAntenna = {0, 1.8, 0, 99.0};
  dlg.m_AntennaModel.HL1 = 0.1;
  dlg.m_AntennaModel.HL2 = 0.1;
  CString opened, withModel;
  std::vector<CString> titles;
  uitest::RunModal(dlg, [&] {
    // Titles are read from the tab control's m_titles in tab order.
    for (int i = 0; i < dlg.m_tab.GetItemCount(); ++i) titles.push_back(dlg.m_tab.m_titles[i]);
    ChooseTab(dlg.m_tab, 2);
    opened = TextOf(&dlg.m_pageAntenna, 1038);
    uitest::ChooseCombo(&dlg.m_pageAntenna, 1201, 1);
    withModel = TextOf(&dlg.m_pageAntenna, 1038);
    uitest::SaveScreenshot(&dlg, Name("rover_30333_30334"));
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ((std::vector<CString>{u"选项", u"数据链", u"天线高", u"卫星系统"}), titles);
  EXPECT_DOUBLE_EQ(1.9, _tstof(opened)) << "the receiver's model at opening";
  EXPECT_DOUBLE_EQ(1.852, _tstof(withModel));
  EXPECT_DOUBLE_EQ(1.852, dlg.m_RoverAntenna.AntennaHeight);
  // The rover dialog stores mode 2.
  EXPECT_EQ(2, dlg.m_WorkingMode.Mode);
}

TEST_P(SetupDialogs, StaticPageIntervalsNamesAndPdop) {
  struct Case {
    int rate;
    const char16_t* shown;
    const char16_t* name;
    const char16_t* stored;
    const char16_t* pdop;
    double storedPdop;
  };
  // Rate 1000 shows "1Hz", 15000 shows "15s" and 1 shows nothing. Names are cut to four characters
  // or padded on the left with underscores, so "7" becomes "___7". PDOP 99.95 is refused, which
  // keeps 4.0 and the old name.
  for (Case c : {Case{1000, u"1Hz", u"A12345", u"A123", u"99.9", 99.9}, Case{15000, u"15s", u"7", u"___7", u"99.95", 4.0},
                 Case{1, u"", u"AB", u"__AB", u"1", 1.0}}) {
    SCOPED_TRACE(c.rate);
    boxes.Clear();
    CDeviceModeStaticDlg dlg(context, nullptr);
    dlg.m_WorkingMode.Mode = 2;
    dlg.m_WorkingMode.Static.SampleRate = c.rate;
    dlg.m_WorkingMode.Static.PDOPThreshold = 4.0;
    dlg.m_WorkingMode.Static.PointName = u"OLD";
    dlg.m_WorkingMode.Static.Antenna = {0, 1.0, 2, 0};
    dlg.m_AntennaModel.HL1 = 0.06;
    dlg.m_AntennaModel.HL2 = 0.08;
    CString shown, typedHeight;
    uitest::RunModal(dlg, [&] {
      shown = uitest::ComboText(&dlg.m_pagePar, 1011);
      TypeInto(&dlg.m_pagePar, 1019, c.name);
      TypeInto(&dlg.m_pagePar, 1039, c.pdop);
      // Antenna 1.5 is typed with offsets 0.06 and 0.08; the height box must then read "1.570000".
      TypeInto(&dlg.m_pagePar, 1049, u"1.5");
      typedHeight = TextOf(&dlg.m_pagePar, 1038);
      if (c.rate == 1000) uitest::SaveScreenshot(&dlg, Name("static_135_30332"));
      // A refused PDOP takes the focus back to its box, whose keyboard opens.
      uitest::KeyboardWatch keypad{[](CInputDlg* k) { uitest::Click(k, IDCANCEL); }};
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(CString(c.shown), shown);
    EXPECT_EQ(CString(u"1.570000"), typedHeight) << "mode 2: v + PCO";
    // The static dialog stores mode 0 in every case.
    EXPECT_EQ(0, dlg.m_WorkingMode.Mode);
    EXPECT_DOUBLE_EQ(c.storedPdop, dlg.m_WorkingMode.Static.PDOPThreshold);
    // A stored PDOP of 4.0 marks the refused case, which keeps the earlier record and raises one
    // box.
    if (c.storedPdop == 4.0) {
      EXPECT_EQ(CString(u"OLD"), dlg.m_WorkingMode.Static.PointName) << "a refused page keeps the earlier record";
      EXPECT_EQ(1u, boxes.Texts().size());
    } else {
      EXPECT_EQ(CString(c.stored), dlg.m_WorkingMode.Static.PointName);
      EXPECT_EQ(c.rate, dlg.m_WorkingMode.Static.SampleRate);
      EXPECT_DOUBLE_EQ(1.57, dlg.m_WorkingMode.Static.Antenna.AntennaHeight);
    }
  }
}

TEST_P(SetupDialogs, BuiltInBoardBaseAndRoverForms) {
  SetType(31);
  // Base form: an empty ID becomes "0"; the SBAS entry turns SBAS on.
  CDeviceModeHandBaseDlg base(context, nullptr);
  // The starting ID 5 is emptied in the form and becomes "0". Entry 7 sets type 7 and the SBAS
  // flag.
  base.m_WorkingMode.Base.BaseSiteID = u"5";
  base.m_WorkingMode.SatelliteSystem = {1, 1, 0, 1};
  std::vector<CString> baseTitles;
  uitest::RunModal(base, [&] {
    for (int i = 0; i < base.m_tab.GetItemCount(); ++i) baseTitles.push_back(base.m_tab.m_titles[i]);
    // Neither control exists on the built-in base form.
    EXPECT_FALSE(base.GetDlgItem(1013)) << "no set button";
    EXPECT_FALSE(base.m_pageStart.GetDlgItem(1039)) << "no PDOP";
    TypeInto(&base.m_pageStart, 1043, u"");
    uitest::SaveScreenshot(&base, Name("handbase_30385_30386"));
    ChooseTab(base.m_tab, 1);
    uitest::ChooseCombo(&base.m_pageOption, 1040, 7);
    uitest::Click(&base, IDOK);
  });
  EXPECT_EQ((std::vector<CString>{u"启动参数", u"选项", u"卫星系统"}), baseTitles);
  EXPECT_EQ(CString(u"0"), base.m_WorkingMode.Base.BaseSiteID);
  EXPECT_EQ(7, base.m_WorkingMode.Option.DifferentialType);
  EXPECT_EQ(1, base.m_WorkingMode.SatelliteSystem.UseSBAS);
  EXPECT_EQ(1, base.m_WorkingMode.Mode);

  // Rover form: options first; the antenna computed at opening; ROX leaves SBAS.
  CDeviceModeHandBaseDlg rover(context, nullptr);
  // kRoverForm gives three tabs, with options first and the antenna page last.
  rover.m_nForm = CDeviceModeHandBaseDlg::kRoverForm;
  // Antenna 2.0 with no offsets set is shown and stored as 2.0, and the SBAS flag ends at 0.
  rover.m_RoverAntenna = {0, 2.0, 1, 0};
  CString antennaShown;
  std::vector<CString> roverTitles;
  uitest::RunModal(rover, [&] {
    for (int i = 0; i < rover.m_tab.GetItemCount(); ++i) roverTitles.push_back(rover.m_tab.m_titles[i]);
    ChooseTab(rover.m_tab, 2);
    antennaShown = TextOf(&rover.m_pageAntenna, 1038);
    uitest::Click(&rover, IDOK);
  });
  EXPECT_EQ((std::vector<CString>{u"选项", u"卫星系统", u"天线高"}), roverTitles);
  EXPECT_DOUBLE_EQ(2.0, _tstof(antennaShown));
  EXPECT_DOUBLE_EQ(2.0, rover.m_RoverAntenna.AntennaHeight);
  EXPECT_EQ(0, rover.m_WorkingMode.SatelliteSystem.UseSBAS);
}

TEST_P(SetupDialogs, WorkingModeScreensWithoutAnOpenPort) {
  CDeviceModeDlg dlg;
  dlg.m_Context = context;
  std::vector<int> shown;
  uitest::RunModal(dlg, [&] {
    // Without an open port, only 1074 and OK are visible among these six controls.
    for (int id : {1074, 1000, 1073, 1002, 1013, IDOK})
      if (dlg.GetDlgItem(id)->IsWindowVisible()) shown.push_back(id);
    uitest::SaveScreenshot(&dlg, Name("device_mode_134"));
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ((std::vector<int>{1074, IDOK}), shown);

  // With type 33, control 1202 of the handheld dialog is disabled.
  SetType(33);
  CHandDeviceModeDlg hand;
  hand.m_Context = context;
  bool baseDisabled = false;
  uitest::RunModal(hand, [&] {
    baseDisabled = !hand.GetDlgItem(1202)->IsWindowEnabled();
    uitest::SaveScreenshot(&hand, Name("hand_device_mode_30383"));
    uitest::Click(&hand, IDOK);
  });
  EXPECT_TRUE(baseDisabled) << "type 33 has no base";
}

INSTANTIATE_TEST_SUITE_P(Screens, SetupDialogs, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
