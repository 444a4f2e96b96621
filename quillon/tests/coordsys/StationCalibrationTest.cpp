// The station calibration: the wizard, both calibration dialogs and the
// parameter view, driven as the user drives them; the shifts checked against
// PROJ's cs2cs, the log entry's bytes against iconv, the correction file
// against its bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "CoordsysFixture.h"
#include "cartwell/CoordinateSystem.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/ConvertBaseChangeDlg.h"
#include "coordsys/ConvertBaseChange_BaseDlg.h"
#include "coordsys/ConvertBaseChange_ParameterDlg.h"
#include "coordsys/ConvertBaseChange_SignDlg.h"
#include "coordsys/CoordinateSystemCorrectDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/LogFile.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSInfoDlg.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"
#include "support/PointEntryText.h"

namespace {

using cstest::Text;
using platform::testing::MessageBoxRecorder;

// Both screen sizes the calibration dialogs are checked at.
const std::pair<int, int> kStationCalibrationScreens[] = {{480, 640}, {240, 320}};
// The same projection as SetUp's system, so cs2cs can turn the known grid point into its geodetic
// coordinates.
const char* kProjection = "+proj=tmerc +lon_0=114 +k=1 +x_0=500000 +ellps=WGS84";

// Makes the protected OnFrameCommand callable so a test can send the wizard's command ID.
class CommandFrame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
};

// Reads the whole file as bytes. A missing file gives an empty string, since the stream fails and
// the range is empty.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

CString Fixed(double v, int decimals) {
  CString s;
  s.Format(u"%.*f", decimals, v);
  return s;
}

// Answers the next point entry with a name and three numbers.
void AnswerPoint(const CString& name, double a, double b, double c) {
  // Fills the next point-entry dialog and taps OK. The name goes into 1006 and the first two
  // numbers are formatted by PointText for that dialog. The third number goes in with six
  // decimals. It must be registered before the button that opens the entry.
  uitest::OnNextDialog<CInputCoordinateDlg>([=](CInputCoordinateDlg& d) {
    d.SetDlgItemText(1006, name);
    d.SetDlgItemText(1117, uitest::PointText(d, a));
    d.SetDlgItemText(1210, uitest::PointText(d, b));
    d.SetDlgItemText(1036, Fixed(c, 6));
    uitest::Click(&d, IDOK);
  });
}

class Calibration : public ::testing::Test {
 protected:
  // Builds a project and saves its correction file so the file exists before any test; the too-far
  // test depends on that. It then opens a log, stores and applies a WGS-84 system on the 114°
  // meridian, and sets a receiver UTC time for the log entries.
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    frame_ = std::make_unique<CommandFrame>();
    frame_->m_strWorkTotalPath = dir_.Device("root");
    std::filesystem::create_directories(dir_.Host("root"));
    ProjectInfo info;
    info.Name = u"Cal";
    ASSERT_TRUE(frame_->m_Project.Create(dir_.Device("root"), info));
    frame_->m_BaseChangeCorrect.SetPath(frame_->m_Project.GetConfigPath(), FALSE);
    ASSERT_TRUE(frame_->m_BaseChangeCorrect.Save());
    ASSERT_TRUE(frame_->m_LogFile.Open(dir_.Device("root/cal.log")));
    CoordinateSystem_Parameter par;
    par.Name = u"Cal";
    par.EllipsoidPar = {u"WGS-84", 6378137.0, 298.257223563};
    par.ProjectPar.CentralMeridian = 114.0 * geotest::kDeg;
    frame_->m_CoordinateSystem.SetCoordinateSystemPar(par);
    frame_->m_CoordinateSystem.SetFileName(frame_->m_Project.GetProjectPath() + u"\\Cal.SP");
    frame_->ApplyCoordinateSystemParameter(par);
    frame_->m_CurrentPosition.UTCDate = {2026, 12, 13};
    frame_->m_CurrentPosition.UTCTime = {1, 2, 3.5};
  }
  // The log is closed while the frame still exists.
  void TearDown() override {
    frame_->m_LogFile.Close();
    frame_.reset();
    uitest::UseScreen(480, 640);
  }
  // The config path is device-style, with backslashes and a leading separator. Dropping that first
  // character keeps the path relative, so `/` appends it under DeviceRoot instead of replacing
  // DeviceRoot.
  std::filesystem::path CorrectionFile() const {
    std::string config = frame_->m_Project.GetConfigPath().ToUtf8();
    std::replace(config.begin(), config.end(), '\\', '/');
    return uitest::DeviceRoot() / config.substr(1) / "BaseChangeCorrectPar.cfg";
  }
  // Sets both points in the sign dialog and taps OK; more runs after the tap.
  INT_PTR RunSign(double north, double east, double height, double lat, double lon, double alt,
                  const std::function<void(CConvertBaseChange_SignDlg&)>& more = {}) {
    // OK stays disabled until both points are set. The known point comes from 1069, changing its
    // icon from 185 to 184, and the current point from 1068. `more` runs after the OK tap. If the
    // dialog is still up after that, because OK was refused or answered No, it is cancelled so
    // RunModal can return.
    CConvertBaseChange_SignDlg dlg;
    return uitest::RunModal(dlg, [&] {
      EXPECT_FALSE(dlg.m_btnOK.IsWindowEnabled());
      EXPECT_EQ(dlg.m_nReferenceIcon, 185u);
      AnswerPoint(u"K1", north, east, height);
      uitest::Click(&dlg, 1069);
      EXPECT_EQ(dlg.m_nReferenceIcon, 184u);
      EXPECT_EQ(Text(&dlg, 1069), CString(u"K1"));
      AnswerPoint(u"NOW", lat, lon, alt);
      uitest::Click(&dlg, 1068);
      EXPECT_TRUE(dlg.m_btnOK.IsWindowEnabled());
      uitest::Click(&dlg, IDOK);
      if (more) more(dlg);
      if (dlg.IsWindowVisible()) uitest::Click(&dlg, IDCANCEL);
    });
  }
  cstest::DeviceFolder dir_;
  std::unique_ptr<CommandFrame> frame_;
};

TEST_F(Calibration, ShiftsAgreeWithCs2csInTheLocalPlaneAndAreLogged) {
  GEO_REQUIRE_PEER("cs2cs");
  GEO_REQUIRE_PEER("iconv");
  const double north = 3380000.0, east = 510000.0, height = 50.0;
  // cs2cs writes longitude then latitude, so known[0][0] is the longitude and known[0][1] the
  // latitude.
  const auto known = geotest::RunPeer(std::string("cs2cs -f %.12f ") + kProjection + " +to +proj=longlat +ellps=WGS84",
                                      {geotest::Num(east) + " " + geotest::Num(north) + " " + geotest::Num(height)});
  ASSERT_EQ(known.size(), 1u);
  // Small offsets from the known point's position. The too-far test shows that a 1.5° offset
  // brings the too-large question instead of a result.
  const double lat = known[0][1] + 0.00002, lon = known[0][0] - 0.00003, alt = 48.75;
  // Records every message box in order and answers them without showing UI.
  MessageBoxRecorder boxes;
  const INT_PTR r = RunSign(north, east, height, lat, lon, alt);
  EXPECT_EQ(r, IDOK);
  // The reference point's geodetic triple, as cs2cs inverts the projection.
  PointData reference, current;
  ASSERT_TRUE(frame_->m_BaseChangeCorrect.GetCorrectPoint(reference, current));
  EXPECT_NEAR(reference.Latitude, known[0][1], 1e-9);
  EXPECT_NEAR(reference.Longitude, known[0][0], 1e-9);
  // The reference point stores the geodetic triple of its typed grid coordinates.
  EXPECT_NEAR(reference.Altitude, height, 1e-6);
  // Both points in the plane centred on the current longitude.
  const std::string plane = "cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to +proj=tmerc +lon_0=" + geotest::Num(lon) +
                            " +k=1 +x_0=500000 +ellps=WGS84";
  // Both points projected on a meridian through the current longitude. Row 0 is the reference and
  // row 1 the current point, with column 0 easting and column 1 northing.
  const auto xy = geotest::RunPeer(plane, {geotest::Num(reference.Longitude) + " " + geotest::Num(reference.Latitude),
                                           geotest::Num(lon) + " " + geotest::Num(lat)});
  ASSERT_EQ(xy.size(), 2u);
  const BaseChangeCorrectParameter par = frame_->m_BaseChangeCorrect.GetCorrectPar();
  // Dx is the northing difference and Dy the easting difference, reference minus current. Dh is 50
  // - 48.75 = 1.25.
  EXPECT_NEAR(par.Dx, xy[0][1] - xy[1][1], 1e-5);
  EXPECT_NEAR(par.Dy, xy[0][0] - xy[1][0], 1e-5);
  EXPECT_NEAR(par.Dh, height - alt, 1e-5);
  EXPECT_EQ(par.DLatitude, 0.0);
  // The message shown is the one logged, after the receiver's UTC time.
  CString message;
  // The expected text, four decimals per shift, built the way the dialog's box is checked.
  message.Format(u"校准参数为:\r\n平面差值为:\r\n坐标x:%.4f\r\n坐标y:%.4f\r\n高程h:%.4f", par.Dx, par.Dy, par.Dh);
  // The refresh that follows refuses: this frame has no base station.
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].text, message);
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Information"));
  EXPECT_EQ(boxes.Shown()[1].text, CString(u"基站坐标无效，不能进行刷新！"));
  frame_->m_LogFile.Close();
  const auto log = dir_.Host("root/cal.log");
  // The log is stored in CP936, so it is converted to UTF-8 before searching for the message's
  // bytes. The message is followed by a blank line, and the year from SetUp's UTC date appears
  // too.
  const std::string utf8 = platform::testing::RunCommand("iconv -f CP936 -t UTF-8 '" + log.string() + "'");
  EXPECT_NE(utf8.find((message + u"\r\n\r\n").ToUtf8()), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("2026"), std::string::npos) << utf8;
}

TEST_F(Calibration, IdenticalPointsGiveZerosTheWarningTheLogAndTheClose) {
  // The current point is where the project's system puts the known point.
  BLHCoord blh;
  // Where the project's own system puts the known grid point.
  frame_->m_CoordinateConvert.xyhToBLH(xyhCoord{3380000.0, 510000.0, 50.0}, blh);
  PointData reference, current;
  // Only fills the records so the fields below can be overwritten; its result is not checked.
  frame_->m_BaseChangeCorrect.GetCorrectPoint(reference, current);
  reference.NAME = u"K1";
  reference.North = 3380000.0;
  reference.East = 510000.0;
  reference.Height = 50.0;
  reference.Latitude = blh.B;
  reference.Longitude = blh.L;
  current.NAME = u"NOW";
  current.Latitude = blh.B;
  current.Longitude = blh.L;
  current.Altitude = blh.H;
  // Storing both points beforehand makes the sign dialog open with both set and OK already
  // enabled.
  ASSERT_TRUE(frame_->m_BaseChangeCorrect.SetCorrectPoint(reference, current));
  for (const auto& screen : kStationCalibrationScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    MessageBoxRecorder boxes;
    CConvertBaseChange_SignDlg dlg;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      EXPECT_EQ(dlg.m_nReferenceIcon, 184u);
      EXPECT_EQ(dlg.m_nCurrentIcon, 184u);
      EXPECT_EQ(Text(&dlg, 1068), CString(u"NOW"));
      uitest::SaveScreenshot(&dlg, "calibration_sign_" + std::to_string(w));
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    // Identical points give zero shifts to within 1e-6 on each pass.
    const BaseChangeCorrectParameter par = frame_->m_BaseChangeCorrect.GetCorrectPar();
    EXPECT_NEAR(par.Dx, 0.0, 1e-6);
    EXPECT_NEAR(par.Dy, 0.0, 1e-6);
    EXPECT_NEAR(par.Dh, 0.0, 1e-6);
    // The refresh that follows refuses: this frame has no base station.
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, CString(u"请注意：已知坐标不能用本基准站测得的坐标！"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
    EXPECT_EQ(boxes.Shown()[1].caption, CString(u"Information"));
    EXPECT_EQ(boxes.Shown()[2].text, CString(u"基站坐标无效，不能进行刷新！"));
  }
  frame_->m_LogFile.Close();
  // The logged result shows a zero shift with four decimals.
  EXPECT_NE(Slurp(dir_.Host("root/cal.log")).find("0.0000"), std::string::npos);
}

// Points 1.5° of latitude apart trigger a Yes/No question before anything is saved. No keeps the
// dialog open and the correction file byte for byte the same. Yes moves the single-point shift
// into the project's coordinate system through the shift page, then clears the base change.
TEST_F(Calibration, PointsTooFarApartAreAskedAboutBeforeAnythingIsStored) {
  const auto before = Slurp(CorrectionFile());
  ASSERT_FALSE(before.empty());
  BLHCoord blh;
  frame_->m_CoordinateConvert.xyhToBLH(xyhCoord{3380000.0, 510000.0, 50.0}, blh);
  MessageBoxRecorder boxes;
  boxes.Answer(IDNO);
  RunSign(3380000.0, 510000.0, 50.0, blh.B + 1.5, blh.L, 40.0, [&](CConvertBaseChange_SignDlg& dlg) {
    EXPECT_TRUE(dlg.IsWindowVisible());  // No: the dialog stays
  });
  ASSERT_EQ(boxes.Texts(), (std::vector<CString>{u"测站校准结果误差太大，不能使用，是否进行单点平移校正？"}));
  EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(Slurp(CorrectionFile()), before);

  // Yes: the shift goes into the project's system, the base change is cleared.
  frame_->m_BaseChangeCorrect.SetCorrectPar(0, 0, 0, 1.0, 2.0, 3.0);
  boxes.Clear();
  boxes.Answer(IDYES);
  xyhCoord grid;
  // Where the current position lands before any shift.
  frame_->m_CoordinateConvert.BLHToxyh(BLHCoord{blh.B + 1.5, blh.L, 40.0}, grid);
  CoordinateSystem_CorrectParameter shown;
  uitest::OnNextDialog<CCoordinateSystemCorrectDlg>([&](CCoordinateSystemCorrectDlg& d) {
    shown = d.m_Parameter;
    // The shift page opens with its edits enabled and Use 1 already set.
    EXPECT_TRUE(d.GetDlgItem(1121)->IsWindowEnabled());
    uitest::Click(&d, IDOK);
  });
  const INT_PTR r = RunSign(3380000.0, 510000.0, 50.0, blh.B + 1.5, blh.L, 40.0);
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(shown.Use, 1);
  EXPECT_NEAR(shown.Dx, 3380000.0 - grid.x, 1e-6);
  const CoordinateSystem_Parameter par = frame_->m_CoordinateSystem.GetCoordinateSystemPar();
  EXPECT_EQ(par.CorrectPar.Use, 1);
  // Within 1e-5, because the page stores its five-decimal text.
  EXPECT_NEAR(par.CorrectPar.Dx, 3380000.0 - grid.x, 1e-5);  // the five-decimal text
  const BaseChangeCorrectParameter base = frame_->m_BaseChangeCorrect.GetCorrectPar();
  EXPECT_EQ(base.Dx, 0.0);
  EXPECT_EQ(base.Dh, 0.0);
  // The shift is in force: the current position now lands on the known point.
  EXPECT_EQ(frame_->m_CoordinateConvert.GetCorrectPar().Use, 1);
  xyhCoord now;
  frame_->m_CoordinateConvert.BLHToxyh(BLHCoord{blh.B + 1.5, blh.L, 40.0}, now);
  // With the shift applied, the current position maps onto the known north to within 1e-4.
  EXPECT_NEAR(now.x, 3380000.0, 1e-4);
  // And the project's file holds it.
  CCoordinateSystem saved;
  saved.SetFileName(frame_->m_Project.GetProjectPath() + u"\\Cal.SP");
  // Reading Cal.SP again with a fresh object shows the shift was written to the file, not only
  // held in memory.
  ASSERT_TRUE(saved.Read());
  EXPECT_EQ(saved.GetCoordinateSystemPar().CorrectPar.Use, 1);
}

TEST_F(Calibration, EachPointButtonOpensTheEntryWithItsSourcesAndFilter) {
  // Starts at -1 so an entry dialog that never opened fails every check.
  struct Seen {
    int type = -1, gps = -1, base = -1, filter = -1, receiver = -1, smoothing = -1, allow = -1;
  };
  auto watch = [](Seen& seen) {
    // Captures `seen` by reference. The handler runs during the click, while the Seen object is
    // still alive.
    uitest::OnNextDialog<CInputCoordinateDlg>([&seen](CInputCoordinateDlg& d) {
      seen = {d.m_Coordinate.CoordinateType, d.ShowGPSButton, d.ShowBaseButton, d.LibraryBaseFilter,
              d.UseReceiverPosition, d.MeasureBySmoothing, d.AllowMeasure};
      uitest::Click(&d, IDCANCEL);
    });
  };
  Seen baseKnown, signKnown, signCurrent, tilted;
  CConvertBaseChange_BaseDlg base;
  uitest::RunModal(base, [&] {
    watch(baseKnown);
    uitest::Click(&base, 1069);
    uitest::Click(&base, IDCANCEL);
  });
  CConvertBaseChange_SignDlg sign;
  uitest::RunModal(sign, [&] {
    watch(signKnown);
    uitest::Click(&sign, 1069);
    watch(signCurrent);
    uitest::Click(&sign, 1068);
    // A cancelled current-point entry leaves the current point unset.
    EXPECT_FALSE(sign.m_bCurrentSet);  // cancelled: nothing taken
    // Tilt surveying on: measuring now is refused by the entry.
    frame_->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
    WorkOption option = frame_->m_Project.GetWorkOption();
    option.CompensationType = 2;
    frame_->m_Project.SetWorkOption(option);
    watch(tilted);
    uitest::Click(&sign, 1068);
    uitest::Click(&sign, IDCANCEL);
  });
  // The base dialog's known point is type 0 with no GPS or base buttons and filter 0. The sign
  // dialog uses filter 2 for its known point, and type 1 with GPS, receiver position, smoothing
  // and measuring for its current point.
  EXPECT_EQ(baseKnown.type, 0);
  EXPECT_EQ(baseKnown.gps, 0);
  EXPECT_EQ(baseKnown.base, 0);
  EXPECT_EQ(baseKnown.filter, 0);
  EXPECT_EQ(signKnown.type, 0);
  EXPECT_EQ(signKnown.filter, 2);
  EXPECT_EQ(signKnown.gps, 0);
  EXPECT_EQ(signCurrent.type, 1);
  EXPECT_EQ(signCurrent.gps, 1);
  EXPECT_EQ(signCurrent.base, 0);
  EXPECT_EQ(signCurrent.filter, 1);
  EXPECT_EQ(signCurrent.receiver, 1);
  EXPECT_EQ(signCurrent.smoothing, 1);
  EXPECT_EQ(signCurrent.allow, 1);
  EXPECT_EQ(tilted.allow, 0);
}

TEST_F(Calibration, OkWithoutPointsIsNotOffered) {
  CConvertBaseChange_SignDlg dlg;
  uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(dlg.m_btnOK.IsWindowEnabled());
    uitest::Click(&dlg, IDCANCEL);
  });
}

TEST_F(Calibration, WizardOffersTheBasePointOnlyWithABaseAndOpensFromTheCommand) {
  for (const auto& screen : kStationCalibrationScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    for (int valid : {0, 1}) {
      frame_->m_CurrentPosition.Base.Valid = valid;
      frame_->m_CurrentPosition.Base.BLH = {30.5, 114.25, 20.0};
      // Starts opposite to the expected value, so the check fails if the wizard never opens.
      bool enabled = !valid;
      uitest::OnNextDialog<CConvertBaseChangeDlg>([&](CConvertBaseChangeDlg& d) {
        enabled = d.GetDlgItem(1070)->IsWindowEnabled() != FALSE;
        uitest::SaveScreenshot(&d, "calibration_wizard_" + std::to_string(w));
        uitest::Click(&d, IDCANCEL);
      });
      // Command 32796 opens the wizard. Its button 1070 is enabled only when the base position is
      // valid.
      EXPECT_TRUE(frame_->OnFrameCommand(32796));
      EXPECT_EQ(enabled, valid != 0);
    }
  }
}

// With a valid base, the current point is the base itself, named by its StationID. Its altitude is
// 20 - 1.75 = 18.25, the base height less the antenna. Without a valid base, no current point is
// set.
TEST_F(Calibration, BaseDialogTakesTheBaseLessItsAntennaHeight) {
  Config_Antenna antenna = frame_->m_GPSConfig.GetBaseAntenna();
  antenna.AntennaHeight = 1.75;
  frame_->m_GPSConfig.SetBaseAntenna(antenna);
  frame_->m_CurrentPosition.Base.Valid = 1;
  frame_->m_CurrentPosition.Base.StationID = u"0007";
  frame_->m_CurrentPosition.Base.BLH = {30.5, 114.25, 20.0};
  for (const auto& screen : kStationCalibrationScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    CConvertBaseChange_BaseDlg dlg;
    uitest::RunModal(dlg, [&] {
      EXPECT_TRUE(dlg.m_bCurrentSet);
      EXPECT_EQ(dlg.m_CurrentPoint.NAME, CString(u"0007"));
      EXPECT_DOUBLE_EQ(dlg.m_CurrentPoint.Altitude, 20.0 - 1.75);
      EXPECT_EQ(dlg.m_nReferenceIcon, 185u);
      EXPECT_FALSE(dlg.m_btnOK.IsWindowEnabled());
      AnswerPoint(u"OLD", 3380000.0, 510000.0, 50.0);
      uitest::Click(&dlg, 1069);
      EXPECT_EQ(dlg.m_nReferenceIcon, 184u);
      EXPECT_TRUE(dlg.m_btnOK.IsWindowEnabled());
      // The entered north of 3380000 lies above latitude 30° in this system, which shows the grid
      // point was converted.
      EXPECT_GT(dlg.m_ReferencePoint.Latitude, 30.0);
      uitest::SaveScreenshot(&dlg, "calibration_base_" + std::to_string(w));
      // The receiver information opens on its base-station page.
      uitest::OnNextDialog<CGPSInfoDlg>([](CGPSInfoDlg& info) {
        // Button 1019 opens the receiver information on page index 1.
        EXPECT_EQ(1, info.m_tab.GetSelectedPage());
        info.EndDialog(IDCANCEL);
      });
      uitest::Click(&dlg, 1019);
      uitest::Click(&dlg, IDCANCEL);
    });
  }
  frame_->m_CurrentPosition.Base.Valid = 0;
  CConvertBaseChange_BaseDlg without;
  uitest::RunModal(without, [&] {
    EXPECT_FALSE(without.m_bCurrentSet);
    uitest::Click(&without, IDCANCEL);
  });
}

// The antenna button 1072 edits the base antenna. Cancel changes nothing. OK stores the new height
// in GPSConfig and recomputes the current altitude: 20 - 2.25 = 17.75, shown as "2.2500". The
// entry opens with the stored 1.0.
TEST_F(Calibration, ANewBaseAntennaIsStoredAndTakenIntoTheCurrentPoint) {
  Config_Antenna antenna = frame_->m_GPSConfig.GetBaseAntenna();
  antenna.AntennaHeight = 1.0;
  frame_->m_GPSConfig.SetBaseAntenna(antenna);
  frame_->m_CurrentPosition.Base.Valid = 1;
  frame_->m_CurrentPosition.Base.BLH = {30.5, 114.25, 20.0};
  CConvertBaseChange_BaseDlg dlg;
  double preset = -1;
  uitest::RunModal(dlg, [&] {
    EXPECT_DOUBLE_EQ(dlg.m_CurrentPoint.Altitude, 19.0);
    // Cancelled: nothing changes.
    uitest::OnNextDialog<CInputCoordinate_BaseAntennaDlg>([](CInputCoordinate_BaseAntennaDlg& d) {
      uitest::Click(&d, IDCANCEL);
    });
    uitest::Click(&dlg, 1072);
    EXPECT_DOUBLE_EQ(dlg.m_CurrentPoint.Altitude, 19.0);
    uitest::OnNextDialog<CInputCoordinate_BaseAntennaDlg>([&](CInputCoordinate_BaseAntennaDlg& d) {
      preset = d.m_Antenna.AntennaHeight;
      d.m_Antenna.AntennaHeight = 2.25;
      d.EndDialog(IDOK);
    });
    uitest::Click(&dlg, 1072);
    EXPECT_DOUBLE_EQ(dlg.m_CurrentPoint.Altitude, 20.0 - 2.25);
    EXPECT_EQ(Text(&dlg, 1072), CString(u"2.2500"));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(preset, 1.0);
  EXPECT_EQ(frame_->m_GPSConfig.GetBaseAntenna().AntennaHeight, 2.25);
}

TEST_F(Calibration, ParameterViewStoresItsThreeTextsAndKeepsTheGeodeticDifferences) {
  // Arguments go DLatitude, then a value not checked here, DAltitude, Dx, Dy, Dh, as the
  // assertions below show.
  frame_->m_BaseChangeCorrect.SetCorrectPar(0.001, 0.002, 0.5, 1.23456, -2.5, 0.0);
  for (const auto& screen : kStationCalibrationScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    CConvertBaseChange_ParameterDlg dlg;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      // Dx, Dy and Dh show with four decimals, so 1.23456 shows as "1.2346".
      EXPECT_EQ(Text(&dlg, 1034), CString(u"1.2346"));
      EXPECT_EQ(Text(&dlg, 1066), CString(u"-2.5000"));
      EXPECT_EQ(Text(&dlg, 1067), CString(u"0.0000"));
      uitest::SaveScreenshot(&dlg, "calibration_parameter_" + std::to_string(w));
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(r, IDCANCEL);
  }
  CConvertBaseChange_ParameterDlg dlg;
  uitest::RunModal(dlg, [&] {
    // Each earlier pass was cancelled, so this dialog starts from the preset values.
    EXPECT_TRUE(cstest::TypeOnKeyboard(&dlg, 1034, u"0.75"));
    dlg.SetDlgItemText(1066, u"x");
    uitest::Click(&dlg, IDOK);
  });
  const BaseChangeCorrectParameter par = frame_->m_BaseChangeCorrect.GetCorrectPar();
  // OK stores only the three shown texts. 0.75 goes into Dx, "x" reads as 0 for Dy, and the
  // untouched "0.0000" gives 0 for Dh.
  EXPECT_EQ(par.Dx, 0.75);
  EXPECT_EQ(par.Dy, 0.0);
  EXPECT_EQ(par.Dh, 0.0);
  // The geodetic differences are not shown on this page, so they keep their preset values.
  EXPECT_EQ(par.DLatitude, 0.001);
  EXPECT_EQ(par.DAltitude, 0.5);
}

}  // namespace
