// The one-point correction (199) from the frame's command at both screens:
// the two points entered, the shifts confirmed and applied, and what stays
// untouched when the surveyor declines.
#include <sstream>

#include "LocalisationFixture.h"
#include "common/AngleText.h"
#include "coordsys/ConvertCorrect.h"
#include "coordsys/ConvertCorrectDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

using loctest::Text;
// Runs at both screen sizes. SetUp saves an enabled earlier correction, so each test starts from
// stored values that the dialog must replace or leave alone.
class CorrectDlg : public loctest::LocalisationFrame, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  CorrectDlg() : LocalisationFrame("loc_correct") {}
  void SetUp() override {
    // The screen is set before the base fixture's SetUp runs.
    uitest::EnsureApp(GetParam().first, GetParam().second);
    LocalisationFrame::SetUp();
    // An earlier correction that the new one replaces.
    CoordinateSystem_Parameter cs = loctest::SiteSystem();
    cs.CorrectPar = {1, 1.5, -2.5, 0.75};
    frame_.m_CoordinateSystem.SetCoordinateSystemPar(cs);
    ASSERT_TRUE(frame_.m_CoordinateSystem.Save());
  }
  // Restores the default screen for later suites.
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }

  // Enters the known and the WGS 84 point through their buttons.
  static void EnterPoints(CConvertCorrectDlg& dlg) {
    // Each entry is queued before its button is clicked, because the button opens the entry dialog
    // at once: 1063 for the known point, 1064 for the WGS 84 point.
    Next(u"K1", u"4000000.1234", u"500100.5678", u"50.1");
    uitest::Click(&dlg, 1063);
    Next(u"G1", u"36.073012345678", u"117.003045678901", u"55.4321");  // packed d.mmss
    uitest::Click(&dlg, 1064);
  }
  static void Next(const char16_t* name, const char16_t* a, const char16_t* b, const char16_t* c) {
    // Fills the name and the three value fields, then confirms with OK.
    uitest::OnNextDialog<CInputCoordinateDlg>([=](CInputCoordinateDlg& entry) {
      entry.GetDlgItem(1006)->SetWindowText(name);
      entry.GetDlgItem(1117)->SetWindowText(a);
      entry.GetDlgItem(1210)->SetWindowText(b);
      entry.GetDlgItem(1036)->SetWindowText(c);
      uitest::Click(&entry, IDOK);
    });
  }
  // Opens the dialog from the frame's command and runs act in it.
  void FromFrame(const std::function<void(CConvertCorrectDlg&)>& act) {
    bool ran = false;
    uitest::OnNextDialog<CConvertCorrectDlg>([&](CConvertCorrectDlg& dlg) {
      act(dlg);
      ran = true;
    });
    // The dialog runs inside this command, so ran is already set, or not, when the call returns.
    frame_.OnCmdMsg(ID_CORRECT_PARAMETER, 0, nullptr, nullptr);
    EXPECT_TRUE(ran);
  }
  // Grid north, east and height of the stored WGS 84 point by cs2cs through
  // the project's system without its correction.
  static std::vector<double> Grid(const ControlCoordinateLibraryData& d) {
    // The stored text is packed d.mmss, turned into an angle by ConvertAngleDMS and scaled by kDeg
    // for cs2cs.
    const double lat = ConvertAngleDMS(_tstof(d.Latitude), TRUE) / loctest::kDeg;
    const double lon = ConvertAngleDMS(_tstof(d.Longitude), TRUE) / loctest::kDeg;
    std::ostringstream in;
    in.precision(17);
    in << lon << " " << lat << " " << _tstof(d.Altitude);
    const auto rows = loctest::RunPeer(
        "cs2cs -f %.6f +proj=longlat +a=6378245 +rf=298.3 +to +proj=tmerc +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 "
        "+a=6378245 +rf=298.3",
        {in.str()});
    // An empty result makes the caller's size check fail.
    if (rows.empty() || rows[0].size() < 3) return {};
    // The transverse Mercator output is easting, northing, height. It is reordered to north, east,
    // height to match Dx and Dy.
    return {rows[0][1], rows[0][0], rows[0][2]};
  }
};

TEST_P(CorrectDlg, TheShiftsAreKnownMinusTheUncorrectedGridPoint) {
  // Without cs2cs there is no reference grid point, so the test stops here.
  if (!loctest::RequirePeer("cs2cs")) return;
  MessageBoxRecorder boxes;
  // The confirmation box is answered with OK, so the correction is applied.
  boxes.Answer(IDOK);
  CString known, wgs;
  FromFrame([&](CConvertCorrectDlg& dlg) {
    uitest::SaveScreenshot(&dlg, "localisation_199_" + Size());
    EnterPoints(dlg);
    known = Text(&dlg, 1063);
    wgs = Text(&dlg, 1064);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(known, CString(u"K1"));
  EXPECT_EQ(wgs, CString(u"G1"));
  CConvertCorrect stored;
  stored.SetPath(Device("Site\\Config"));
  ASSERT_EQ(stored.IsValid(), 1);
  const ControlCoordinateLibraryData pair = stored.GetData();
  EXPECT_EQ(pair.Latitude, CString(u"36.0730123457"));  // seconds to 6 decimals
  EXPECT_EQ(pair.Spare, CString(u"G1"));
  const std::vector<double> grid = Grid(pair);
  ASSERT_EQ(grid.size(), 3u);
  const CoordinateSystem_CorrectParameter c = frame_.m_CoordinateSystem.GetCoordinateSystemPar().CorrectPar;
  EXPECT_EQ(c.Use, 1);
  // Each plane shift is the known coordinate minus the uncorrected grid point. The 2e-6 tolerance
  // covers cs2cs printing six decimals.
  EXPECT_NEAR(c.Dx, 4000000.1234 - grid[0], 2e-6);
  EXPECT_NEAR(c.Dy, 500100.5678 - grid[1], 2e-6);
  // The height shift needs no projection: 50.1 minus 55.4321 is -5.3321.
  EXPECT_NEAR(c.Dh, 50.1 - 55.4321, 1e-9);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  CString question;
  // The expected confirmation text carries the three shifts to four decimals.
  question.Format(
      u"校正参数:\r\n      北校正:%.4f,\r\n      东校正:%.4f,\r\n      高程校正:%.4f,\r\n确定将该校正参数应用到当前工程吗?",
      c.Dx, c.Dy, c.Dh);
  EXPECT_EQ(boxes.Texts()[0], question);
  // Saved under its name, loaded by the frame, the data file recomputed.
  CCoordinateSystem back;
  ASSERT_EQ(back.Read_SP(Device("Site\\Site.SP")), 1);
  EXPECT_NEAR(back.GetCoordinateSystemPar().CorrectPar.Dx, c.Dx, 1e-12);
  EXPECT_EQ(frame_.m_CoordinateConvert.GetCorrectPar().Dx, c.Dx);
  // Applying the correction recomputes the data file once.
  EXPECT_EQ(frame_.m_nRefreshDataFileCalls, 1);

  // Opening again shows the applied pair.
  CString again;
  int checkV = -1;
  FromFrame([&](CConvertCorrectDlg& dlg) {
    again = Text(&dlg, 1064);
    // 1062 is expected checked when the dialog is opened again.
    checkV = dlg.IsDlgButtonChecked(1062);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(again, CString(u"G1"));
  EXPECT_EQ(checkV, BST_CHECKED);
}

TEST_P(CorrectDlg, HeightOnlyGivesZeroPlaneShifts) {
  MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  FromFrame([&](CConvertCorrectDlg& dlg) {
    EnterPoints(dlg);
    // With 1037 unchecked, both plane shifts are zero and the height shift stays.
    dlg.CheckDlgButton(1037, BST_UNCHECKED);
    uitest::Click(&dlg, IDOK);
  });
  const CoordinateSystem_CorrectParameter c = frame_.m_CoordinateSystem.GetCoordinateSystemPar().CorrectPar;
  EXPECT_EQ(c.Dx, 0.0);
  EXPECT_EQ(c.Dy, 0.0);
  EXPECT_NEAR(c.Dh, 50.1 - 55.4321, 1e-9);
}

TEST_P(CorrectDlg, CancelAtTheConfirmationChangesNoFile) {
  // A previous pair file is written, so the dialog shows it, and its bytes can be compared after
  // the cancel.
  loctest::WriteBytes(Config("CorrectPoint.CP"), "[CORRECT]Old,1,2,3,G0,36.1,117.1,10,0.0000,0.0000,Y,Y,\r\n");
  const std::string system = loctest::ReadBytes(Project("Site.SP"));
  const std::string pair = loctest::ReadBytes(Config("CorrectPoint.CP"));
  MessageBoxRecorder boxes;
  boxes.Answer(IDCANCEL);
  bool stayed = false;
  CString shownBefore;
  FromFrame([&](CConvertCorrectDlg& dlg) {
    shownBefore = Text(&dlg, 1063);
    EnterPoints(dlg);
    uitest::Click(&dlg, IDOK);
    // After Cancel at the confirmation, the dialog is still open. It is then closed with Cancel.
    stayed = dlg.IsWindowVisible() != FALSE;
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(shownBefore, CString(u"Old"));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(loctest::ReadBytes(Project("Site.SP")), system);
  EXPECT_EQ(loctest::ReadBytes(Config("CorrectPoint.CP")), pair);
  EXPECT_EQ(frame_.m_nRefreshDataFileCalls, 0);
}

// OK is pressed three times, each raising one box: with no points, with only the known point, and
// with both points but 1037 and 1062 unchecked. No pair file is written.
TEST_P(CorrectDlg, MissingPointsAndFlagsAreRefused) {
  MessageBoxRecorder boxes;
  FromFrame([&](CConvertCorrectDlg& dlg) {
    // Before any point is set, the known-point button shows a prompt text instead of a name.
    EXPECT_EQ(Text(&dlg, 1063), CString(u"请设置"));
    uitest::Click(&dlg, IDOK);
    Next(u"K1", u"4000000", u"500000", u"50");
    uitest::Click(&dlg, 1063);
    uitest::Click(&dlg, IDOK);
    Next(u"G1", u"36.07", u"117.00", u"55");
    uitest::Click(&dlg, 1064);
    dlg.CheckDlgButton(1037, BST_UNCHECKED);
    dlg.CheckDlgButton(1062, BST_UNCHECKED);
    uitest::Click(&dlg, IDOK);
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(boxes.Texts().size(), 3u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"没有设置已知点坐标，请设置！"));
  EXPECT_EQ(boxes.Texts()[1], CString(u"没有设置WGS84原始坐标，请设置！"));
  EXPECT_EQ(boxes.Texts()[2], CString(u"计算校正参数失败，请检查!"));
  EXPECT_FALSE(std::filesystem::exists(Config("CorrectPoint.CP")));
}

// An encrypted system keeps its encryption and its EP file name through the correction. The saved
// EP file opens with the same password and holds the enabled correction.
TEST_P(CorrectDlg, AProtectedSystemStaysProtectedUnderItsName) {
  frame_.m_CoordinateSystem.SetEncrypt(1);
  frame_.m_CoordinateSystem.SetPassword(u"pw");
  frame_.m_CoordinateSystem.SetFileName(Device("Site\\Site.EP"));
  MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  FromFrame([&](CConvertCorrectDlg& dlg) {
    EnterPoints(dlg);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(frame_.m_CoordinateSystem.IsEncrypt(), 1);
  EXPECT_EQ(frame_.m_CoordinateSystem.GetFileName(), Device("Site\\Site.EP"));
  ASSERT_TRUE(std::filesystem::exists(Project("Site.EP")));
  CCoordinateSystem back;
  back.SetPassword(u"pw");
  ASSERT_EQ(back.Read_EP(Device("Site\\Site.EP")), 1);
  EXPECT_EQ(back.GetCoordinateSystemPar().CorrectPar.Use, 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, CorrectDlg, ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
