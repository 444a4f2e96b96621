// The internal radio page and its defaults as tables over the radio module
// models, the data-link page in both forms with its external port, and the
// frame's ports, as a user drives them at both screens.
#include <gtest/gtest.h>

#include "common/InputDlg.h"
#include "datalink/DeviceDataLinkDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceDataLinkExternalDlg.h"
#include "datalink/DeviceDataLinkNetworkDlg.h"
#include "datalink/DeviceDataLinkUHFDefaultSetDlg.h"
#include "datalink/DeviceDataLinkUHFDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/Numbers.h"
#include "res/RadioLinkDialogs.h"
#include "satwire/GPSManage.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Reads a control's current text with GetDlgItemText so a test can compare what the dialog shows,
// such as the frequency edit after a channel change.
CString Text(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

// Builds a radio record with the given protocol code and channel, power mode 1, and eight
// frequencies one apart from 450.125. Channel 3 (index 2) therefore holds 452.125 and channel 8
// (index 7) holds 457.125. Tests that need another channel-8 value overwrite index 7.
Config_DataLink_UHF Radio(int code, int channel = 3) {
  Config_DataLink_UHF u;
  u.ChannelNumber = channel;
  u.Protocol = code;
  u.PowerMode = 1;
  for (int i = 0; i < 8; ++i) u.FrequencyofChannel[i] = 450.125 + i;
  return u;
}

// Gives a dialog a manager whose reply parser reports the radio model and serial, and a context
// holding that manager's address. A rig must stay where it was built and outlive the dialog it
// feeds, since a copy would still point at the original manager.
struct RadioRig {
  explicit RadioRig(const char16_t* model, const char16_t* serial = u"S100") {
    manage.m_ReplyParser.deviceInfo.radio.model = model;
    manage.m_ReplyParser.deviceInfo.serial = serial;
    context.manage = &manage;
  }
  CGPSManage manage;
  ReceiverLinkContext context;
};

// Radio page: model × stored code → shown entry, then the entry chosen → saved code.
TEST(RadioPage, ProtocolListsAndCodesByModel) {
  // Uses the 480 by 640 screen, the size the parameterised suite restores after each of its runs.
  uitest::EnsureApp(480, 640);
  struct Case {
    const char16_t* model;
    int code;
    const char16_t* shown;  // null: nothing to compare (unknown model)
    int choose;             // entry chosen before OK, -1 none
    int saved;
    bool enabled;
  };
  // In the second row, an XDL radio stored with code 2 shows its matching entry, entry 4 is
  // chosen, and 4 is saved. Choosing index 0 saves 0, 3, 3 or 2 depending on the model, so the
  // entry-to-code mapping is per model. The last three rows expect the combo disabled, and the
  // stored code passes through unchanged.
  const Case cases[] = {
      {u"XDL", 5, u"ZHD", -1, 5, true},
      {u"XDL", 2, u"PCC-GMSK", 4, 4, true},
      {u"SATEL-TA13", 3, u"TrimTalk 450S", 0, 0, true},
      {u"RM-B1W", 7, u"HiTarget 19200", -1, 7, true},
      {u"RM-B1", 6, u"HiTarget 9600", 1, 7, true},
      {u"RM-C1", 4, u"SOUTH", 0, 3, true},
      {u"RM-C2", 9, u"TrimMask III(19200)", 0, 2, true},
      {u"RM-C3", 10, u"South 19200", -1, 10, true},
      {u"RM-A1", 9, u"TrimMask III", 0, 3, true},
      {u"MDS", 4, u"South", -1, 4, false},
      {u"XDL2", 8, nullptr, -1, 8, false},
      {u"", 1, u"PCC-4FSK", -1, 1, false},
  };
  for (const Case& c : cases) {
    // Labels any failure with its model and code, since every row runs inside this one test.
    SCOPED_TRACE(CString(c.model).ToUtf8() + " code " + std::to_string(c.code));
    RadioRig rig(c.model);
    CDeviceDataLinkUHFDlg dlg(rig.context, nullptr);
    dlg.m_UHF = Radio(c.code);
    dlg.m_nWorkingMode = 1;
    ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
                if (c.shown) {
                  EXPECT_EQ(uitest::ComboText(&dlg, 1030), CString(c.shown));
                }
                // The != FALSE turns the Windows BOOL into a bool to compare with the table.
                EXPECT_EQ(dlg.GetDlgItem(1030)->IsWindowEnabled() != FALSE, c.enabled);
                if (c.choose >= 0) uitest::ChooseCombo(&dlg, 1030, c.choose);
                uitest::Click(&dlg, IDOK);
              }));
    // Read after RunModal returns, so this is what OK wrote back into the record.
    EXPECT_EQ(dlg.m_UHF.Protocol, c.saved);
  }
}

TEST(RadioPage, ChannelEightTakesFrequenciesFrom410To470) {
  uitest::EnsureApp(480, 640);
  MessageBoxRecorder boxes;
  // The frequency edit brings up the number pad when it takes the focus.
  uitest::KeyboardWatch keypad{[](CInputDlg* kb) { uitest::Click(kb, IDCANCEL); }};
  struct Case {
    const char16_t* typed;
    bool accepted;
  };
  // Bounds 410 and 470 are both accepted, and 470.000001 also passes while 470.01 does not. 440.5x
  // is accepted because _tstof stops at the first non-numeric character and yields 440.5. abc is
  // refused.
  const Case cases[] = {{u"410", true},       {u"470", true},  {u"470.000001", true}, {u"470.01", false},
                        {u"405", false},      {u"409.999", false}, {u"440.5x", true}, {u"abc", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.typed).ToUtf8());
    RadioRig rig(u"XDL");
    CDeviceDataLinkUHFDlg dlg(rig.context, nullptr);
    dlg.m_UHF = Radio(0, 8);
    boxes.Clear();
    // Takes the pad count before this case, so the check at 118 sees only pads opened during this
    // run.
    const int pads = keypad.Openings();
    const INT_PTR result = uitest::RunModal(dlg, [&] {
      EXPECT_TRUE(dlg.GetDlgItem(1034)->IsWindowEnabled());
      dlg.SetDlgItemText(1034, c.typed);
      uitest::Click(&dlg, IDOK);
      // A refused OK leaves the dialog open with the focus back on the edit. The test then closes
      // it itself, which is why the result is IDCANCEL.
      if (!c.accepted) {
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], CString(u"频率必须在410-470，请重新设置！"));
        EXPECT_GT(keypad.Openings(), pads) << "the focus goes to the frequency";
        uitest::Click(&dlg, IDCANCEL);
      }
    });
    EXPECT_EQ(result, c.accepted ? IDOK : IDCANCEL);
    if (c.accepted) {
      // Index 7 of the frequency array is channel 8.
      EXPECT_DOUBLE_EQ(dlg.m_UHF.FrequencyofChannel[7], _tstof(c.typed));
    }
  }
}

// Each parameter is a screen width and height. SetUp switches the application to that size, and
// TearDown puts back 480 by 640 so later tests see the default. Screen names screenshots by width
// alone.
class RadioScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Screen() const { return std::to_string(GetParam().first); }
};

TEST_P(RadioScreens, RadioPageChannelsAndRoverPower) {
  uitest::KeyboardWatch keypad{[](CInputDlg* kb) { uitest::Click(kb, IDCANCEL); }};
  RadioRig rig(u"RM-C1");
  CDeviceDataLinkUHFDlg dlg(rig.context, nullptr);
  dlg.m_UHF = Radio(4, 8);
  dlg.m_UHF.FrequencyofChannel[7] = 455.5;
  dlg.m_UHF.PowerMode = 1;
  dlg.m_nWorkingMode = 2;
  ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
              // The stored 455.5 is shown with three decimals.
              EXPECT_EQ(Text(dlg, 1034), CString(u"455.500"));
              // In working mode 2 both power buttons are disabled.
              EXPECT_FALSE(dlg.GetDlgItem(1050)->IsWindowEnabled());
              EXPECT_FALSE(dlg.GetDlgItem(1134)->IsWindowEnabled());
              uitest::SaveScreenshot(&dlg, "radio_138_" + Screen());
              // A typed but unsaved channel-8 value is lost when the channel changes.
              dlg.SetDlgItemText(1034, u"460");
              // Index 2 of combo 1031 is channel 3. Its stored 452.125 appears in a disabled edit,
              // and going back to index 7 reads 455.5 from the record again.
              uitest::ChooseCombo(&dlg, 1031, 2);
              EXPECT_EQ(Text(dlg, 1034), CString(u"452.125"));
              EXPECT_FALSE(dlg.GetDlgItem(1034)->IsWindowEnabled());
              uitest::ChooseCombo(&dlg, 1031, 7);
              EXPECT_EQ(Text(dlg, 1034), CString(u"455.500"));
              // Checks 1050 directly even though it is disabled. The saved power below still
              // equals the stored 1.
              dlg.CheckRadioButton(1050, 1134, 1050);
              uitest::Click(&dlg, IDOK);
            }));
  EXPECT_EQ(dlg.m_UHF.PowerMode, 1) << "a rover keeps the stored power";
  // Channel 8 is saved because index 7 was the last choice.
  EXPECT_EQ(dlg.m_UHF.ChannelNumber, 8);
}

TEST_P(RadioScreens, DefaultsByModelAndTheirTables) {
  MessageBoxRecorder boxes;
  struct Case {
    const char16_t* model;
    int code;
    int entries;
    int selected;
    const char16_t* first;  // text of channel 1
    int savedCode;
    double savedFirst;
  };
  // Each row stores channel 5 and expects the combo's count and selection, then channel 1's text,
  // then the code and first frequency that OK saves. For example, RM-B1 stored with code 0 selects
  // entry 0 of two, shows 459.325 and saves code 6. The one-entry models save code 3 with 441
  // whatever code was stored.
  const Case cases[] = {
      {u"SATEL", 4, 1, 0, u"441", 3, 441},
      {u"XDL", 0, 2, 1, u"463.125", 4, 463.125},
      {u"XDL", 3, 2, 0, u"441", 3, 441},
      {u"MDS", 7, 1, 0, u"441", 3, 441},
      {u"RM-A2", 9, 1, 0, u"441", 3, 441},
      {u"RM-B1W", 7, 2, 1, u"459.325", 7, 459.325},
      {u"RM-B1", 0, 2, 0, u"459.325", 6, 459.325},
      {u"RM-C2", 10, 2, 1, u"463.125", 4, 463.125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.model).ToUtf8() + " code " + std::to_string(c.code));
    RadioRig rig(c.model);
    CDeviceDataLinkUHFDefaultSetDlg dlg(rig.context, nullptr);
    dlg.m_UHF = Radio(c.code);
    dlg.m_UHF.ChannelNumber = 5;
    ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
                EXPECT_EQ(dlg.m_comboProtocol.GetCount(), c.entries);
                EXPECT_EQ(dlg.m_comboProtocol.GetCurSel(), c.selected);
                EXPECT_EQ(Text(dlg, 1019), CString(c.first));
                // Takes a single screenshot per screen size, from the RM-B1W row.
                if (CString(c.model) == u"RM-B1W") uitest::SaveScreenshot(&dlg, "radio_default_30370_" + Screen());
                uitest::Click(&dlg, IDOK);
              }));
    EXPECT_EQ(dlg.m_UHF.Protocol, c.savedCode);
    EXPECT_DOUBLE_EQ(dlg.m_UHF.FrequencyofChannel[0], c.savedFirst);
    EXPECT_EQ(dlg.m_UHF.ChannelNumber, 5) << "only protocol and frequencies change";
  }
  // An unknown model: nothing offered, OK refused.
  RadioRig rig(u"");
  CDeviceDataLinkUHFDefaultSetDlg dlg(rig.context, nullptr);
  dlg.m_UHF = Radio(3);
  EXPECT_EQ(IDCANCEL, uitest::RunModal(dlg, [&] {
              EXPECT_EQ(dlg.m_comboProtocol.GetCount(), 0);
              EXPECT_EQ(Text(dlg, 1077), CString(u""));
              boxes.Clear();
              uitest::Click(&dlg, IDOK);
              ASSERT_EQ(boxes.Texts().size(), 1u);
              EXPECT_EQ(boxes.Texts()[0], CString(u"无法识别电台模块"));
              uitest::Click(&dlg, IDCANCEL);
            }));
  EXPECT_DOUBLE_EQ(dlg.m_UHF.FrequencyofChannel[0], 450.125);
}

TEST_P(RadioScreens, DataLinkEntriesCaptionsAndButtons) {
  struct Case {
    int workingMode;
    int type;
    const char16_t* serial;
    const char16_t* fifth;
    const char16_t* caption;
    bool settingsEnabled;
    int extraShown;  // 1010, 1013 or 0
    int savedType;
  };
  // The fifth entry reads one text in working mode 1 and another in modes 0 and 2. The rows with
  // mode 1 and type 5 show 1013 for serial R4300001 and 1010 for AR4300001. The first row shows
  // type 5 in mode 2 saved as 4. Mode 0 with type 0 disables the settings button.
  const Case cases[] = {
      {2, 5, u"R4300001", u"蓝牙", u"蓝牙数据链设置", true, 0, 4},
      {1, 5, u"R4300001", u"双发链路", u"网络设置", true, 1013, 5},
      {1, 5, u"AR4300001", u"双发链路", u"网络设置", true, 1010, 5},
      {0, 0, u"S1", u"蓝牙", u"内置电台设置", false, 0, 0},
      {2, 1, u"S1", u"蓝牙", u"网络设置", true, 0, 1},
      {1, 2, u"S1", u"双发链路", u"内置电台设置", true, 0, 2},
      {2, 3, u"S1", u"蓝牙", u"外接数据链设置", true, 0, 3},
  };
  // n is incremented inside SCOPED_TRACE before the dialog runs, so n == 2 at 253 selects the
  // second row for the screenshot.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(n++));
    RadioRig rig(u"XDL", c.serial);
    CDeviceDataLink2Dlg dlg(rig.context, nullptr);
    dlg.m_nWorkingMode = c.workingMode;
    dlg.m_DataLink.Type = c.type;
    ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
                // Every row expects exactly five link entries.
                ASSERT_EQ(dlg.m_comboLink.GetCount(), 5);
                CString fifth;
                dlg.m_comboLink.GetLBText(4, fifth);
                EXPECT_EQ(fifth, CString(c.fifth));
                EXPECT_EQ(Text(dlg, 1006), CString(c.caption));
                EXPECT_EQ(dlg.GetDlgItem(1006)->IsWindowEnabled() != FALSE, c.settingsEnabled);
                EXPECT_EQ(dlg.GetDlgItem(1010)->IsWindowVisible() != FALSE, c.extraShown == 1010);
                EXPECT_EQ(dlg.GetDlgItem(1013)->IsWindowVisible() != FALSE, c.extraShown == 1013);
                if (n == 2) uitest::SaveScreenshot(&dlg, "datalink_30338_" + Screen());
                uitest::Click(&dlg, IDOK);
              }));
    EXPECT_EQ(dlg.m_DataLink.Type, c.savedType);
  }
  // The page form, a child of its owner, saves through SaveToConfig.
  RadioRig rig(u"XDL");
  CDeviceDataLinkDlg page(rig.context, nullptr);
  page.m_nWorkingMode = 2;
  page.m_DataLink.Type = 5;
  CDeviceDataLinkExternalDlg owner(nullptr);
  uitest::RunModal(owner, [&] {
    ASSERT_TRUE(page.Create(IDD_DATALINK_PAGE, &owner));
    EXPECT_EQ(uitest::ComboText(&page, 1041), CString(u"蓝牙"));
    uitest::SaveScreenshot(&page, "datalink_209_" + Screen());
    EXPECT_TRUE(page.SaveToConfig());
    page.DestroyWindow();
    uitest::Click(&owner, IDCANCEL);
  });
  EXPECT_EQ(page.m_DataLink.Type, 4) << "a dual link on a rover page is saved as the controller's own";
}

TEST_P(RadioScreens, ExternalPortBaud) {
  struct Case {
    const char16_t* typed;
    int baud;
  };
  // The typed baud is read as its leading number: 38400x gives 38400, while an empty or
  // non-numeric entry gives 0. The port stays 3 whatever is typed.
  for (const Case& c : {Case{u"38400x", 38400}, Case{u"", 0}, Case{u"abc", 0}, Case{u"115200", 115200}}) {
    CDeviceDataLinkExternalDlg dlg(nullptr);
    dlg.m_nPort = 3;
    dlg.m_nBaud = 9600;
    ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
                EXPECT_EQ(Text(dlg, 1065), CString(u"9600"));
                EXPECT_EQ(dlg.m_comboBaud.GetCount(), 5);
                if (c.baud == 38400) uitest::SaveScreenshot(&dlg, "datalink_external_141_" + Screen());
                dlg.SetDlgItemText(1065, c.typed);
                uitest::Click(&dlg, IDOK);
              }));
    EXPECT_EQ(dlg.m_nBaud, c.baud);
    EXPECT_EQ(dlg.m_nPort, 3);
  }
}

// Runs the suite at 480 by 640 and 240 by 320, naming each instance by width and height, for
// example 240x320.
INSTANTIATE_TEST_SUITE_P(Screens, RadioScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// Drives the settings button 1006 for three link entries, and checks which records each opened
// dialog hands back to the data-link dialog.
TEST(DataLinkDialog, SettingsOpenTheLinksDialogsAndTakeTheirRecords) {
  uitest::EnsureApp(480, 640);
  RadioRig rig(u"RM-C1", u"R43ABC");
  CDeviceDataLink2Dlg dlg(rig.context, nullptr);
  dlg.m_nWorkingMode = 2;
  dlg.m_DataLink.Type = 4;
  dlg.m_DataLink.ExtendSource.Type = 2;
  dlg.m_DataLink.ExtendSource.NtripPar.MountPoint = u"OLD";
  // The network dialog is expected to receive this flag, as checked at 323.
  dlg.m_bTestAllowed = TRUE;
  ASSERT_EQ(IDCANCEL, uitest::RunModal(dlg, [&] {
              // The controller's own corrections: the NTRIP client, its record
              // taken back although it was cancelled.
              uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripDlg>([](CDeviceDataLinkExtendSourceNtripDlg& n) {
                n.m_NtripPar.MountPoint = u"NEW";
                uitest::Click(&n, IDCANCEL);
              });
              uitest::Click(&dlg, 1006);
              // After the NTRIP client returns, the correction source type becomes 1 even though
              // it was cancelled.
              EXPECT_EQ(dlg.m_DataLink.ExtendSource.Type, 1);
              EXPECT_EQ(dlg.m_DataLink.ExtendSource.NtripPar.MountPoint, CString(u"NEW"));
              // The network: its dialog gets the working mode and the test flag.
              uitest::ChooseCombo(&dlg, 1041, 1);
              uitest::OnNextDialog<CDeviceDataLinkNetworkDlg>([](CDeviceDataLinkNetworkDlg& n) {
                EXPECT_EQ(n.m_nWorkingMode, 2);
                EXPECT_TRUE(n.m_bTestAllowed);
                n.SetDlgItemText(1012, u"20");
                uitest::Click(&n, IDOK);
              });
              uitest::Click(&dlg, 1006);
              EXPECT_EQ(dlg.m_DataLink.Network.UploadGGAInterval, 20);
              // The radio, cancelled: nothing taken.
              uitest::ChooseCombo(&dlg, 1041, 2);
              uitest::OnNextDialog<CDeviceDataLinkUHFDlg>([](CDeviceDataLinkUHFDlg& u) {
                uitest::ChooseCombo(&u, 1031, 0);
                uitest::Click(&u, IDCANCEL);
              });
              // Set just before the click, so the check at 337 shows the cancelled radio dialog's
              // choice of index 0 was not copied back.
              dlg.m_DataLink.UHF.ChannelNumber = 6;
              uitest::Click(&dlg, 1006);
              EXPECT_EQ(dlg.m_DataLink.UHF.ChannelNumber, 6);
              uitest::Click(&dlg, IDCANCEL);
            }));
}

TEST(DataLinkPorts, OkGivesTheRecordBackCancelLeavesIt) {
  uitest::EnsureApp(480, 640);
  Config_DataLink link;
  link.Type = 2;
  // RunDataLink2Dlg runs the dialog with working mode 1. Choosing entry 4 there saves type 5, as
  // in the table row with mode 1 and type 5.
  uitest::OnNextDialog<CDeviceDataLink2Dlg>([](CDeviceDataLink2Dlg& d) {
    EXPECT_EQ(d.m_nWorkingMode, 1);
    uitest::ChooseCombo(&d, 1041, 4);
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(RunDataLink2Dlg(link, TRUE, 1), IDOK);
  EXPECT_EQ(link.Type, 5);
  // Cancel after choosing entry 0 leaves the type 5 written by the previous OK.
  uitest::OnNextDialog<CDeviceDataLink2Dlg>([](CDeviceDataLink2Dlg& d) {
    uitest::ChooseCombo(&d, 1041, 0);
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(RunDataLink2Dlg(link, TRUE, 1), IDCANCEL);
  EXPECT_EQ(link.Type, 5);

  // The frame's manager has no radio model here: the defaults are refused,
  // and Cancel leaves the record.
  Config_DataLink_UHF uhf = Radio(4);
  // Collects the refusal message that the OK at 365 raises, so the handler can go on to Cancel.
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CDeviceDataLinkUHFDefaultSetDlg>([](CDeviceDataLinkUHFDefaultSetDlg& d) {
    uitest::Click(&d, IDOK);
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_EQ(RunDataLinkUHFDefaultSetDlg(uhf), IDCANCEL);
  EXPECT_EQ(uhf.Protocol, 4);
}

}  // namespace
