// The option, SBAS and satellite-system editors: the format list by receiver
// type and board, the cut-off check, the SBAS ticks, and the modal form the
// frame opens for other makes.
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "common/InputDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "receiver/DeviceModeOptionDlg.h"
#include "receiver/DeviceModeOptionSBASDlg.h"
#include "receiver/DeviceModeSatelliteSystemDlg.h"
#include "res/WorkingModeDialogs.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"
#include "workmode/WorkModeTyping.h"

namespace {

using workmodetest::Entries;
using workmodetest::TextOf;

// The controller's board identifier for the dialogs made while it lives.
class BoardId {
 public:
  // A null id removes the variable. The destructor always removes it, so one case's board never
  // reaches the next.
  explicit BoardId(const char* id) {
    if (id)
      setenv("SATWIRE_GPS_BOARD_ID", id, 1);
    else
      unsetenv("SATWIRE_GPS_BOARD_ID");
  }
  ~BoardId() { unsetenv("SATWIRE_GPS_BOARD_ID"); }
};

// Builds a CString vector from UTF-16 literals for comparisons with combo entries and box texts.
std::vector<CString> Texts(std::initializer_list<const char16_t*> texts) {
  std::vector<CString> out;
  for (const char16_t* t : texts) out.push_back(t);
  return out;
}

// The parameter is the screen width and height passed to EnsureApp. Each test runs at 480x640 and
// at 240x320.
class OptionDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  // The width is added to the name, so the two screens write separate screenshots.
  std::string Name(const char* what) const { return std::string(what) + "_" + std::to_string(GetParam().first); }
};

TEST_P(OptionDialogs, FormatListByReceiverTypeAndBoard) {
  // The seven formats every case lists first; each case adds its own entries after them.
  const auto seven = {u"RTCM30", u"CMR", u"RTCM(RTK)", u"RTCM(RTD)", u"RTCA", u"NOVATELX", u"RTCM32"};
  struct Case {
    int type;
    const char* board;
    std::vector<CString> added;
    bool rawShown;
  };
  // For example, type 31 with board "188" adds SBAS, ROX and sCMRx, while board "18" adds only
  // SBAS and sCMRx. Type 0 lists ROX for "188123" and "184" but not for "187000" or no board. The
  // raw control is shown only for type 0.
  const Case cases[] = {
      {0, "188123", Texts({u"ROX", u"sCMRx"}), true},   {0, "184", Texts({u"ROX", u"sCMRx"}), true},
      {0, "187000", Texts({u"sCMRx"}), true},           {0, nullptr, Texts({u"sCMRx"}), true},
      {33, "999", Texts({u"SBAS", u"sCMRx"}), false},  {31, "188", Texts({u"SBAS", u"ROX", u"sCMRx"}), false},
      {31, "18", Texts({u"SBAS", u"sCMRx"}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + (c.board ? c.board : "none"));
    BoardId board(c.board);
    CDeviceModeOption2Dlg dlg;
    dlg.m_nInstrumentType = c.type;
    std::vector<CString> entries;
    bool rawShown = false;
    uitest::RunModal(dlg, [&] {
      entries = Entries(&dlg, 1040);
      rawShown = dlg.GetDlgItem(1032)->IsWindowVisible();
      // A screenshot is saved only for type 31 with board "188".
      if (c.type == 31 && c.board && std::string(c.board) == "188")
        uitest::SaveScreenshot(&dlg, Name("option2_30339"));
      uitest::Click(&dlg, IDCANCEL);
    });
    std::vector<CString> expected = Texts(seven);
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(c.rawShown, rawShown);
  }
}

TEST_P(OptionDialogs, StoredFormatsSelectTheirEntryAndButton1055FollowsSbas) {
  BoardId board("188");
  struct Case {
    int stored;
    const char16_t* selected;
    bool sbasButton;
  };
  // Each stored type must select its entry: 9 sCMRx, 4 RTCA, 7 SBAS, 8 ROX. Control 1055 is
  // visible at opening only for 7, and choosing entry 7 shows it while entry 1 hides it.
  for (Case c : {Case{9, u"sCMRx", false}, Case{4, u"RTCA", false}, Case{7, u"SBAS", true}, Case{8, u"ROX", false}}) {
    CDeviceModeOption2Dlg dlg;
    dlg.m_nInstrumentType = 31;
    dlg.m_Option.DifferentialType = c.stored;
    CString selected;
    bool button = false, shownAfterSbas = false, hiddenAfterCmr = true;
    uitest::RunModal(dlg, [&] {
      selected = uitest::ComboText(&dlg, 1040);
      button = dlg.GetDlgItem(1055)->IsWindowVisible();
      uitest::ChooseCombo(&dlg, 1040, 7);
      shownAfterSbas = dlg.GetDlgItem(1055)->IsWindowVisible();
      uitest::ChooseCombo(&dlg, 1040, 1);
      hiddenAfterCmr = !dlg.GetDlgItem(1055)->IsWindowVisible();
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(CString(c.selected), selected) << c.stored;
    EXPECT_EQ(c.sbasButton, button) << c.stored;
    EXPECT_TRUE(shownAfterSbas);
    EXPECT_TRUE(hiddenAfterCmr);
  }
}

TEST_P(OptionDialogs, CutoffFrom0To45AndThePortGivesBothRecordsOnOkOnly) {
  // These cases run with no board id set.
  BoardId board(nullptr);
  platform::testing::MessageBoxRecorder boxes;
  struct Case {
    const char16_t* typed;
    bool accepted;
    int stored;
  };
  // 45 and 0 are the accepted bounds, while 46 and -1 are refused. "5s" is accepted and stored as
  // 5.
  for (Case c : {Case{u"45", true, 45}, Case{u"46", false, 0}, Case{u"-1", false, 0}, Case{u"0", true, 0},
                 Case{u"5s", true, 5}}) {
    SCOPED_TRACE(CString(c.typed).ToUtf8());
    boxes.Clear();
    Config_WorkingMode_Option option;
    option.ElevationMask = 10;
    option.DifferentialType = 1;
    Config_SBAS sbas;
    sbas.Sat1Prn = u"120";
    bool focusOnCutoff = false;
    // Types the mask, chooses entry 6, sets the second PRN and presses OK, with any keypad
    // cancelled. Refused cases wait up to 2 s for a keypad or for the focus on 1042, then cancel.
    uitest::OnNextDialog<CDeviceModeOption2Dlg>([&](CDeviceModeOption2Dlg& d) {
      workmodetest::TypeInto(&d, 1042, c.typed);
      uitest::ChooseCombo(&d, 1040, 6);
      d.m_SBAS.Sat2Prn = u"137";  // as the SBAS dialog leaves it
      // The focus going back to the number box opens its keyboard.
      uitest::KeyboardWatch keypad{[](CInputDlg* k) { uitest::Click(k, IDCANCEL); }};
      uitest::Click(&d, IDOK);
      if (c.accepted) return;
      focusOnCutoff = uitest::PumpUntil(
          [&] { return keypad.Openings() > 0 || CWnd::GetFocus() == d.GetDlgItem(1042); }, 2000);
      uitest::Click(&d, IDCANCEL);
    });
    // The checks below show that `option` and `sbas` change only when the result is IDOK.
    const INT_PTR result = RunDeviceModeOption2Dlg(option, sbas);
    EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, result);
    if (c.accepted) {
      EXPECT_EQ(c.stored, option.ElevationMask);
      // Entry 6 is stored as type 6.
      EXPECT_EQ(6, option.DifferentialType);
      EXPECT_EQ(CString(u"137"), sbas.Sat2Prn);
      EXPECT_TRUE(boxes.Texts().empty());
    } else {
      EXPECT_EQ(10, option.ElevationMask) << "nothing comes back without OK";
      EXPECT_EQ(1, option.DifferentialType);
      EXPECT_EQ(CString(), sbas.Sat2Prn);
      ASSERT_EQ(1u, boxes.Texts().size());
      EXPECT_EQ(CString(u"高度截止角必须在0～45之间，请重新设置！"), boxes.Texts()[0]);
      EXPECT_TRUE(focusOnCutoff);
    }
  }
}

// A stored format the list cannot show (ROX without the built-in board,
// none) opens with nothing selected; confirming without a choice keeps it
// instead of storing the list position -1.
TEST_P(OptionDialogs, AStoredFormatWithoutAnEntryIsKept) {
  BoardId board("187");
  for (int stored : {8, 10}) {
    CDeviceModeOptionDlg page;
    page.m_nInstrumentType = 0;
    page.m_Option.DifferentialType = stored;
    CDialog host;
    bool unselected = false;
    BOOL saved = FALSE;
    CDeviceModeOption2Dlg dlg;
    dlg.m_nInstrumentType = 0;
    dlg.m_Option.DifferentialType = stored;
    uitest::RunModal(dlg, [&] {
      unselected = uitest::ComboText(&dlg, 1040).IsEmpty();
      // SaveToConfig is called while nothing is selected and the dialog is still open.
      saved = dlg.SaveToConfig();
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_TRUE(unselected) << stored;
    EXPECT_TRUE(saved);
    EXPECT_EQ(stored, dlg.m_Option.DifferentialType);
  }
}

TEST_P(OptionDialogs, SbasTicksAtMostTwo) {
  platform::testing::MessageBoxRecorder boxes;
  CDeviceModeOptionSBASDlg dlg;
  // Auto tracking starts at 1 with PRNs 129 and 137, which appear as ticks on rows 0 and 1.
  dlg.m_SBAS = {1, u"129", u"137"};
  std::vector<int> ticked;
  CString headers[4];
  uitest::RunModal(dlg, [&] {
    for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
      if (dlg.m_list.GetCheck(i)) ticked.push_back(i);
    EXPECT_EQ(10, dlg.m_list.GetItemCount());
    EXPECT_EQ(CString(u"AOR-E"), dlg.m_list.GetItemText(6, 0));
    EXPECT_EQ(CString(u"W107.3"), dlg.m_list.GetItemText(5, 3));
    EXPECT_EQ(CString(u"自动跟踪SBAS卫星"), uitest::ComboText(&dlg, 1006));
    uitest::SaveScreenshot(&dlg, Name("sbas_195"));
    // Ticking row 4 makes three ticks, so OK is refused with one box and the dialog stays open.
    // Unticking row 0 then leaves PRNs 137 and 135, and combo entry 1 stores auto tracking 0.
    dlg.m_list.SetCheck(4, TRUE);
    uitest::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible()) << "a third satellite is refused";
    dlg.m_list.SetCheck(0, FALSE);
    uitest::ChooseCombo(&dlg, 1006, 1);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ((std::vector<int>{0, 1}), ticked);
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"选择的SBAS卫星超过限制,最多不能大于2颗!"), boxes.Texts()[0]);
  EXPECT_EQ(CString(u"137"), dlg.m_SBAS.Sat1Prn);
  EXPECT_EQ(CString(u"135"), dlg.m_SBAS.Sat2Prn);
  EXPECT_EQ(0, dlg.m_SBAS.AutoTracking);
}

TEST_P(OptionDialogs, SatellitePageAcceptsAnyCombination) {
  // One host built from the option-2 template is reused as the parent of each case's satellite
  // page.
  CDialog host(IDD_DEVICE_MODE_OPTION2);
  for (Config_SatelliteSystem s : {Config_SatelliteSystem{0, 0, 0, 0}, Config_SatelliteSystem{1, 0, 1, 0},
                                   Config_SatelliteSystem{1, 1, 1, 1}}) {
    CDeviceModeSatelliteSystemDlg page;
    page.m_Systems = s;
    uitest::RunModal(host, [&] {
      ASSERT_TRUE(page.Create(IDD_DEVICE_MODE_SATELLITE, &host));
      EXPECT_EQ(s.UseBeiDou, static_cast<CButton*>(page.GetDlgItem(1078))->GetCheck());
      auto* gps = static_cast<CButton*>(page.GetDlgItem(1042));
      // GPS is inverted before saving, so the stored GPS flag must be the opposite of the case's
      // while SBAS stays as given.
      gps->SetCheck(gps->GetCheck() ? BST_UNCHECKED : BST_CHECKED);  // the user flips GPS
      EXPECT_TRUE(page.SaveToConfig());
      page.DestroyWindow();
      host.EndDialog(IDOK);
    });
    EXPECT_EQ(s.UseGPS ? 0 : 1, page.m_Systems.UseGPS);
    EXPECT_EQ(s.UseSBAS, page.m_Systems.UseSBAS);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, OptionDialogs, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
