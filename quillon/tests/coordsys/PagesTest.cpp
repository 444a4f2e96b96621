// The projection, seven-parameter and vertical-adjustment pages, the name
// and password prompts and the frame's ports to them, driven as the user
// drives them at both screens. Peers: GeographicLib's GeoConvert for the
// packed-degree texts, PROJ's cct for the seven parameters typed.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>
#include <numbers>

#include "CoordsysFixture.h"
#include "cartwell/CoordinateConvert.h"
#include "common/AngleText.h"
#include "common/InputDlg.h"
#include "coordsys/CoordinateSystemProjectDlg.h"
#include "coordsys/CoordinateSystemSetNameDlg.h"
#include "coordsys/CoordinateSystemSetPasswordDlg.h"
#include "coordsys/CoordinateSystemSevenDlg.h"
#include "coordsys/CoordinateSystemVerticalDlg.h"
#include "geodesy_convert/ChainConfig.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PtyPair.h"
#include "project/Project.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"

namespace {

using cstest::Text;
using cstest::TypeOnKeyboard;
using platform::testing::MessageBoxRecorder;

// Width-height pairs for uitest::UseScreen, larger first. The tests that loop over them repeat the
// same steps at 480×640 and 240×320.
const std::pair<int, int> kScreens[] = {{480, 640}, {240, 320}};
// One arcsecond in radians, π / 648000 ≈ 4.848e-6, the unit in which the seven-parameter page
// shows rotations.
constexpr double kArcSecond = std::numbers::pi / (180.0 * 3600.0);

// Taps OK on an entry the dialog refuses: the refusal puts the focus back
// on the offending box (whose keyboard, when it opens, is closed). True when
// the focus ended on that box.
bool TapRefusedOK(CDialog& dlg, int focusId) {
  // The dialog is made active, and the test waits for it, because a keyboard left from earlier
  // typing may still hold the activation.
  dlg.SetActiveWindow();
  uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &dlg; }, 2000);
  // While the watch lives, any keyboard that opens on the refused box is cancelled at once, so the
  // test is never left waiting on it.
  uitest::KeyboardWatch watch{[](CInputDlg* kb) { uitest::Click(kb, IDCANCEL); }};
  uitest::Click(&dlg, IDOK);
  // The dialog's focus child, whether or not the closed keyboard gave the
  // window back its activation yet.
  QWidget* box = dlg.GetDlgItem(focusId)->GetWidget();
  // Both conditions must hold together within the 2000 given: no keyboard open, and the box as its
  // window's focus widget.
  return uitest::PumpUntil(
      [&] { return uitest::ActiveKeyboard() == nullptr && box->window()->focusWidget() == box; }, 2000);
}

// A tap on a check box's mark, at its left end.
void TapCheckBox(CWnd* dialog, int id) {
  QWidget* box = dialog->GetDlgItem(id)->GetWidget();
  // Six pixels in from the left at mid-height lands on the mark rather than the label text.
  uitest::Tap(box, 6, box->height() / 2);
}

// IsWindowEnabled returns a BOOL. Comparing it with FALSE gives a plain bool for EXPECT_TRUE and
// EXPECT_FALSE.
bool Enabled(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

class Pages : public ::testing::Test {
 protected:
  // The app is set to the large screen before each frame is built, so every test starts at 480×640
  // whatever the previous test left.
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    frame_ = std::make_unique<CMainFrame>();
  }
  // The receiver is closed only if a frame exists. Then the frame, the port variable and the
  // screen size are reset, so a connected pty or a small screen does not carry into the next test.
  void TearDown() override {
    if (frame_) frame_->m_GPSManage.Close(1, 0);
    frame_.reset();
    unsetenv("SUITE_PORT_COM9");
    uitest::UseScreen(480, 640);
  }
  // The receiver connected on a pty, as "A" needs it.
  void ConnectReceiver() {
    // The pty pair comes from socat. Without it the test stops here and reports the pair's error.
    ASSERT_TRUE(pty_.ok()) << "socat pty pair: " << pty_.error();
    // SUITE_PORT_COM9 points serial port 9 at the pty's device. Port is set to 9 below so the
    // receiver opens that device.
    setenv("SUITE_PORT_COM9", pty_.PortDevice().c_str(), 1);
    Config_GPSParameter par;
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort.Port = 9;
    par.CommunicatePar.SerialPort.Baud = 115200;
    // SetGPSPar and Open both report success as 1. Without a running receiver the central-meridian
    // button 1019 stays disabled, as the Gauss check below shows.
    ASSERT_EQ(frame_->m_GPSManage.SetGPSPar(par), 1);
    ASSERT_EQ(frame_->m_GPSManage.Open(), 1);
  }
  std::unique_ptr<CMainFrame> frame_;
  platform::testing::PtyPair pty_;
};

// ---- Projection page

CoordinateSystem_ProjectParameter Gauss114() {
  // 114.3030 is packed degrees, 114°30′30″, which the page shows as "114.303". ReferenceLongitude
  // is never shown, and a later test checks it comes back untouched.
  CoordinateSystem_ProjectParameter p;
  p.Type = 0;
  p.CentralMeridian = ConvertAngleDMS(114.3030, TRUE);
  p.Tx = -1000.25;
  p.Ty = 500000.0;
  p.TK = 1.0;
  p.ProjectionHeight = 45.125;
  p.ReferenceLongitude = 0.123;
  return p;
}

// Requires the GeoConvert program. The page's packed texts are compared with GeographicLib's
// decimal degrees for the same DMS input.
TEST_F(Pages, ProjectionShowsItsFormatsAndDegreeTextsAgreeWithGeoConvert) {
  GEO_REQUIRE_PEER("GeoConvert");
  // Angles given as dd:mm:ss.sss, turned to decimal degrees by GeographicLib.
  const char* latitudes[] = {"22:30:15.25", "-33:05:59.5", "0:00:01", "45:59:59.99"};
  const char* longitudes[] = {"114:30:30", "-71:15:00.125", "179:59:59", "3:00:00"};
  // Packed form: degrees, then two digits of minutes, then the seconds, with trailing zeros
  // dropped. So 22:30:15.25 gives 22.301525, -33:05:59.5 gives -33.05595, and 0:00:01 gives
  // 0.0001.
  const std::string packed[] = {"22.301525", "-33.05595", "0.0001", "45.595999"};
  const std::string packedL[] = {"114.303", "-71.1500125", "179.5959", "3.0"};
  std::vector<std::string> in;
  for (int i = 0; i < 4; ++i) in.push_back(std::string(latitudes[i]) + " " + longitudes[i]);
  // -g asks for decimal-degree output and -p 9 raises its precision. Each row comes back as
  // latitude then longitude in degrees, which kDeg turns into the radians the record holds.
  const auto rows = geotest::RunPeer("GeoConvert -g -p 9", in);
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    CCoordinateSystemProjectDlg dlg;
    dlg.m_Parameter = Gauss114();
    dlg.m_Parameter.Type = 3;
    dlg.m_Parameter.ReferenceLatitude = rows[i][0] * geotest::kDeg;
    dlg.m_Parameter.CentralMeridian = rows[i][1] * geotest::kDeg;
    // ReferenceLatitude and Parallel1 both take the latitude, so boxes 1116 and 1117 must show the
    // same packed text.
    dlg.m_Parameter.Parallel1 = rows[i][0] * geotest::kDeg;
    uitest::RunModal(dlg, [&] {
      EXPECT_EQ(Text(&dlg, 1116).ToUtf8(), packed[i]) << latitudes[i];
      EXPECT_EQ(Text(&dlg, 1117).ToUtf8(), packed[i]) << latitudes[i];
      EXPECT_EQ(Text(&dlg, 1111).ToUtf8(), packedL[i]) << longitudes[i];
      uitest::Click(&dlg, IDCANCEL);
    });
  }
  CCoordinateSystemProjectDlg dlg;
  dlg.m_Parameter = Gauss114();
  uitest::RunModal(dlg, [&] {
    // Combo 1110 names the kind, here Gauss for Type 0. Plain numbers keep at least one decimal,
    // as in 500000.0 and 1.0.
    EXPECT_EQ(uitest::ComboText(&dlg, 1110), CString(u"高斯投影"));
    EXPECT_EQ(Text(&dlg, 1112), CString(u"-1000.25"));
    EXPECT_EQ(Text(&dlg, 1113), CString(u"500000.0"));
    EXPECT_EQ(Text(&dlg, 1114), CString(u"1.0"));
    EXPECT_EQ(Text(&dlg, 1115), CString(u"45.125"));
    EXPECT_EQ(Text(&dlg, 1206), CString(u"投影高:"));
    // Parallel1 is zero in Gauss114, so its box shows "0.0".
    EXPECT_EQ(Text(&dlg, 1117), CString(u"0.0"));
    EXPECT_FALSE(Enabled(&dlg, 1116));  // Gauss has no reference latitude
    EXPECT_FALSE(Enabled(&dlg, 1019));  // no receiver
    uitest::Click(&dlg, IDCANCEL);
  });
}

// The page's packed texts round the seconds to the six decimals they show
// and carry 60″ and 60′; what OK reads back shows again as it was.
TEST_F(Pages, ProjectionAnglesRoundToTheirDigitsAndReadBackUnchanged) {
  // Each case is an angle in degrees with the packed text all four angle boxes must show for it.
  struct Case {
    double degrees;
    const char16_t* shown;
  } cases[] = {
      {117.0 + 59.0 / 60 + 59.99995 / 3600, u"117.595999995"},
      {12.0 + 0.99991 / 3600, u"12.000099991"},
      {-(33.0 + 5.0 / 60 + 59.9999996 / 3600), u"-33.06"},
      {45.0 + 59.0 / 60 + 59.9999994 / 3600, u"45.5959999999"},
      {45.0 + 59.0 / 60 + 59.9999997 / 3600, u"46.0"},
      {43.0 + 58.0 / 60, u"43.58"},
      {-(121.0 + 17.0 / 60), u"-121.17"},
      {22.0 + 30.0 / 60 + 15.2500004 / 3600, u"22.301525"},
      {-0.5 / 3600, u"-0.00005"},
      {0.0, u"0.0"},
      {180.0, u"180.0"},
      {-180.0, u"-180.0"},
  };
  const int ids[] = {1111, 1116, 1117, 1118};
  // Worked cases: 59.9999997″ rounds at six decimals to 60.000000″, carries into a 60th minute and
  // then to 46°, shown "46.0". 59.9999994″ rounds to 59.999999″, giving 45.5959999999.
  // -33°5′59.9999996″ carries to -33°6′, shown "-33.06".
  for (const Case& c : cases) {
    CCoordinateSystemProjectDlg dlg;
    dlg.m_Parameter = Gauss114();
    dlg.m_Parameter.Type = 3;
    // The same angle, in radians, goes to the central meridian and all three latitudes, so the
    // four boxes listed in ids must agree.
    dlg.m_Parameter.CentralMeridian = dlg.m_Parameter.ReferenceLatitude = dlg.m_Parameter.Parallel1 =
        dlg.m_Parameter.Parallel2 = c.degrees * std::numbers::pi / 180.0;
    std::vector<CString> first, again;
    uitest::RunModal(dlg, [&] {
      for (int id : ids) first.push_back(Text(&dlg, id));
      // OK writes the shown texts back into m_Parameter, and the second dialog shows that record
      // again. Equal texts mean the read-back value rounds to the same digits.
      uitest::Click(&dlg, IDOK);
    });
    CCoordinateSystemProjectDlg back;
    back.m_Parameter = dlg.m_Parameter;
    uitest::RunModal(back, [&] {
      for (int id : ids) again.push_back(Text(&back, id));
      uitest::Click(&back, IDCANCEL);
    });
    EXPECT_EQ(first, std::vector<CString>(4, c.shown)) << CString(c.shown).ToUtf8();
    EXPECT_EQ(again, first) << CString(c.shown).ToUtf8();
  }
}

// Runs at both screen sizes. Type 10 shows no combo text and its own label on 1206.
TEST_F(Pages, ProjectionKindChangeRewritesTheScaleAndTheLabelAtBothScreens) {
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain names: lambdas capture them
    uitest::UseScreen(w, h);
    CCoordinateSystemProjectDlg dlg;
    dlg.m_Parameter = Gauss114();
    dlg.m_Parameter.Type = 10;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      EXPECT_EQ(Text(&dlg, 1206), CString(u"旋转角:"));
      EXPECT_EQ(uitest::ComboText(&dlg, 1110), CString());
      // The 0.5 typed into the scale box is replaced by the kind change below, so the change
      // rewrites the scale rather than keeping the entry.
      EXPECT_TRUE(TypeOnKeyboard(&dlg, 1114, u"0.5"));
      // Item 1 sets the scale to 0.9996 and label 1206 back to 投影高, and item 0 then sets 1. The
      // index chosen last, 4, is the Type stored on OK.
      uitest::ChooseCombo(&dlg, 1110, 1);
      EXPECT_EQ(Text(&dlg, 1114), CString(u"0.9996"));
      EXPECT_EQ(Text(&dlg, 1206), CString(u"投影高:"));
      EXPECT_FALSE(Enabled(&dlg, 1116));
      uitest::ChooseCombo(&dlg, 1110, 0);
      EXPECT_EQ(Text(&dlg, 1114), CString(u"1"));
      uitest::ChooseCombo(&dlg, 1110, 4);
      EXPECT_TRUE(Enabled(&dlg, 1116));
      // "30.3" is packed, meaning 30°30′, and reads back as 30.5° in ReferenceLatitude.
      EXPECT_TRUE(TypeOnKeyboard(&dlg, 1116, u"30.3"));
      uitest::SaveScreenshot(&dlg, "coordinate_system_project_" + std::to_string(w));
      uitest::Click(&dlg, IDOK);
    });
    ASSERT_EQ(r, IDOK);
    const CoordinateSystem_ProjectParameter& p = dlg.m_Parameter;
    EXPECT_EQ(p.Type, 4);
    EXPECT_EQ(p.TK, 1.0);
    EXPECT_NEAR(p.ReferenceLatitude, 30.5 * geotest::kDeg, 1e-15);
    EXPECT_NEAR(p.CentralMeridian, Gauss114().CentralMeridian, 1e-15);
    EXPECT_EQ(p.ProjectionHeight, 45.125);
    EXPECT_EQ(p.ReferenceLongitude, 0.123);  // never shown, never changed
  }
}

TEST_F(Pages, ProjectionOfAKindWithoutEntryKeepsItsKind) {
  CCoordinateSystemProjectDlg dlg;
  dlg.m_Parameter = Gauss114();
  // Type 7 and Tx come back unchanged after a bare OK.
  dlg.m_Parameter.Type = 7;
  ASSERT_EQ(uitest::RunModal(dlg, [&] { uitest::Click(&dlg, IDOK); }), IDOK);
  EXPECT_EQ(dlg.m_Parameter.Type, 7);
  EXPECT_EQ(dlg.m_Parameter.Tx, -1000.25);
}

TEST_F(Pages, ProjectionGridKindsStayDisabledAfterAnotherKindIsChosen) {
  // The receiver is connected so that a disabled button 1019 is due to kinds 8 and 9, not to a
  // missing receiver.
  ConnectReceiver();
  for (int kind : {8, 9}) {
    CCoordinateSystemProjectDlg dlg;
    dlg.m_Parameter = Gauss114();
    dlg.m_Parameter.Type = kind;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      for (int id : CCoordinateSystemProjectDlg::kEditIds) EXPECT_FALSE(Enabled(&dlg, id)) << id;
      EXPECT_FALSE(Enabled(&dlg, 1019));
      EXPECT_TRUE(Enabled(&dlg, 1110));
      // Choosing item 3 does not re-enable the boxes. OK still stores Type 3, with TK and Ty as
      // Gauss114 gave them.
      uitest::ChooseCombo(&dlg, 1110, 3);
      for (int id : CCoordinateSystemProjectDlg::kEditIds) EXPECT_FALSE(Enabled(&dlg, id)) << id;
      EXPECT_FALSE(Enabled(&dlg, 1019));
      uitest::Click(&dlg, IDOK);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_Parameter.Type, 3);
    EXPECT_EQ(dlg.m_Parameter.TK, 1.0);
    EXPECT_EQ(dlg.m_Parameter.Ty, 500000.0);
  }
}

TEST_F(Pages, CentralMeridianButtonTakesTheNearestThreeDegreeMeridian) {
  ConnectReceiver();
  // Positions in degrees, each with the text the meridian box must show, or nullptr where the page
  // refuses the position with a message.
  const struct {
    double b, l;
    const char16_t* shown;  // empty: refused
  } cases[] = {{30.0, 112.3, u"111.0000000000"}, {30.0, 113.5, u"114.0000000000"},
               {-30.0, -112.3, u"-111.0000000000"}, {30.0, 1.4, u"0.0000000000"},
               {0.00005, 112.3, nullptr}, {30.0, 0.00005, nullptr}};
  // Worked cases: 112.3 lies 1.3 from 111 and 1.7 from 114, so it takes 111. 113.5 goes to 114,
  // -112.3 mirrors to -111, and 1.4 is nearest 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.l);
    // The button reads the frame's current position, so each case writes a valid position there
    // before the dialog opens.
    frame_->m_CurrentPosition.Valid = 1;
    frame_->m_CurrentPosition.Position.B = c.b;
    frame_->m_CurrentPosition.Position.L = c.l;
    CCoordinateSystemProjectDlg dlg;
    dlg.m_Parameter = Gauss114();
    MessageBoxRecorder boxes;
    uitest::RunModal(dlg, [&] {
      ASSERT_TRUE(Enabled(&dlg, 1019));
      uitest::Click(&dlg, 1019);
      if (c.shown) {
        EXPECT_EQ(Text(&dlg, 1111), CString(c.shown));
        EXPECT_TRUE(boxes.Texts().empty());
      } else {
        // A refused position leaves Gauss114's meridian in the box and records exactly one
        // message.
        EXPECT_EQ(Text(&dlg, 1111), CString(u"114.303"));
        EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"当前数据无效，不能计算中央子午线！"}));
      }
      uitest::Click(&dlg, IDCANCEL);
    });
  }
  // An invalid fix is refused whatever its numbers.
  frame_->m_CurrentPosition.Valid = 0;
  // With Valid = 0, a single recorded box shows the refusal.
  CCoordinateSystemProjectDlg dlg;
  MessageBoxRecorder boxes;
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1019);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(boxes.Texts().size(), 1u);
}

TEST_F(Pages, ProjectionReadOnlyDisablesEverythingAndReturnsTheRoundedRecord) {
  ConnectReceiver();
  CCoordinateSystemProjectDlg dlg;
  // Read-only disables the combo, the button and every edit box even with a receiver connected. OK
  // still returns the record as read back from the shown texts.
  dlg.m_bReadOnly = TRUE;
  dlg.m_Parameter = Gauss114();
  dlg.m_Parameter.Tx = 1.23456789;  // shown with 6 decimals
  ASSERT_EQ(uitest::RunModal(dlg, [&] {
              EXPECT_FALSE(Enabled(&dlg, 1110));
              EXPECT_FALSE(Enabled(&dlg, 1019));
              for (int id : CCoordinateSystemProjectDlg::kEditIds) EXPECT_FALSE(Enabled(&dlg, id));
              uitest::Click(&dlg, IDOK);
            }),
            IDOK);
  // 1.23456789 is shown as 1.234568 and comes back as that value.
  EXPECT_EQ(dlg.m_Parameter.Tx, 1.234568);
  EXPECT_EQ(dlg.m_Parameter.Ty, 500000.0);
  EXPECT_NEAR(dlg.m_Parameter.CentralMeridian, Gauss114().CentralMeridian, 1e-15);
}

// ---- Seven-parameter and vertical pages

TEST_F(Pages, SevenParametersShowSecondsAndPpmAndComeBackIdentical) {
  CCoordinateSystemSevenDlg dlg;
  // Order: Use, Mode, DX, DY, DZ, RX, RY, RZ, K, as the checks below bear out. Rotations of 1 and
  // -2 arcseconds show as "1.0" and "-2.0", and K of 0.0000025 as 2.5 ppm.
  dlg.m_Parameter = {1, 1, -113.25, 49.0625, 97.125, kArcSecond, -2.0 * kArcSecond, 0.0, 0.0000025};
  const CoordinateSystem_SevenParameter in = dlg.m_Parameter;
  ASSERT_EQ(uitest::RunModal(dlg, [&] {
              EXPECT_EQ(dlg.IsDlgButtonChecked(1120), static_cast<UINT>(BST_CHECKED));
              EXPECT_EQ(uitest::ComboText(&dlg, 1131), CString(u"布尔莎严密算法"));
              EXPECT_EQ(Text(&dlg, 1143), CString(u"-113.25"));
              EXPECT_EQ(Text(&dlg, 1146), CString(u"1.0"));
              EXPECT_EQ(Text(&dlg, 1147), CString(u"-2.0"));
              EXPECT_EQ(Text(&dlg, 1148), CString(u"0.0"));
              EXPECT_EQ(Text(&dlg, 1149), CString(u"2.5"));
              uitest::Click(&dlg, IDOK);
            }),
            IDOK);
  const CoordinateSystem_SevenParameter& out = dlg.m_Parameter;
  // RX, RY and DX come back exactly. K passes through ppm text, so it is only required to be
  // within 1e-20.
  EXPECT_EQ(out.RX, in.RX);
  EXPECT_EQ(out.RY, in.RY);
  EXPECT_EQ(out.DX, in.DX);
  EXPECT_EQ(out.Mode, 1);
  EXPECT_NEAR(out.K, in.K, 1e-20);
}

// PROJ's cct is the peer. Both models are run at both screen sizes.
TEST_F(Pages, SevenParametersTypedApplyAsCctDoesForBothModels) {
  GEO_REQUIRE_PEER("cct");
  for (int mode : {0, 1}) {
    for (const auto& screen : kScreens) {
      const int w = screen.first, h = screen.second;  // plain names: lambdas capture them
      uitest::UseScreen(w, h);
      CCoordinateSystemSevenDlg dlg;
      const INT_PTR r = uitest::RunModal(dlg, [&] {
        // Tapping the mark ticks Use, seen as 1 after OK. The combo index chosen becomes Mode.
        TapCheckBox(&dlg, 1120);
        uitest::ChooseCombo(&dlg, 1131, mode);
        EXPECT_TRUE(TypeOnKeyboard(&dlg, 1143, u"-113.25"));
        EXPECT_TRUE(TypeOnKeyboard(&dlg, 1144, u"49.0625"));
        EXPECT_TRUE(TypeOnKeyboard(&dlg, 1145, u"97.125"));
        EXPECT_TRUE(TypeOnKeyboard(&dlg, 1146, u"1.5"));
        EXPECT_TRUE(TypeOnKeyboard(&dlg, 1147, u"-1.5"));
        EXPECT_TRUE(TypeOnKeyboard(&dlg, 1148, u"1.5"));
        EXPECT_TRUE(TypeOnKeyboard(&dlg, 1149, u"2.5"));
        if (mode == 0) uitest::SaveScreenshot(&dlg, "coordinate_system_seven_" + std::to_string(w));
        uitest::Click(&dlg, IDOK);
      });
      ASSERT_EQ(r, IDOK);
      const CoordinateSystem_SevenParameter s = dlg.m_Parameter;
      EXPECT_EQ(s.Use, 1);
      EXPECT_EQ(s.Mode, mode);
      // 1.5 arcseconds is stored as 1.5·π/648000 radians and 2.5 ppm as 2.5e-6. The expected
      // values use the same expressions, so exact equality holds.
      EXPECT_EQ(s.RX, 1.5 * std::numbers::pi / (180.0 * 3600.0));
      EXPECT_EQ(s.K, 2.5 * 0.000001);
      const double points[][3] = {{-2148744.0, 4426641.0, 4044656.0}, {-2850000.5, 4650000.25, 3280000.75},
                                  {1000000.0, 6000000.0, 1500000.0}};
      std::vector<std::string> in;
      for (const auto& p : points)
        in.push_back(geotest::Num(p[0]) + " " + geotest::Num(p[1]) + " " + geotest::Num(p[2]) + " 0");
      // -d 10 prints ten decimals. SevenStep builds the pipeline step from the stored record, so
      // both sides apply the same values.
      const auto ref = geotest::RunPeer("cct -d 10 +proj=pipeline" + geotest::SevenStep(s), in);
      ASSERT_EQ(ref.size(), 3u);
      CCoordinateConvert convert;
      convert.SetSevenParameter(s);
      for (size_t i = 0; i < 3; ++i) {
        XYZCoord q{points[i][0], points[i][1], points[i][2]};
        // XYZToXYZ transforms q in place. Each coordinate must agree with cct within 1e-8.
        convert.XYZToXYZ(q);
        EXPECT_NEAR(q.X, ref[i][0], 1e-8) << mode;
        EXPECT_NEAR(q.Y, ref[i][1], 1e-8) << mode;
        EXPECT_NEAR(q.Z, ref[i][2], 1e-8) << mode;
      }
    }
  }
}

TEST_F(Pages, SevenParametersReadOnlyStoresTheShownValues) {
  CCoordinateSystemSevenDlg dlg;
  dlg.m_bReadOnly = TRUE;
  // DX 1.123456789012 has more digits than the box keeps. RX is 1e-7 radians, and K 1e-9 is 0.001
  // ppm.
  dlg.m_Parameter = {0, 0, 1.123456789012, 0.0, 0.0, 1e-7, 0.0, 0.0, 1.0000000000000001e-9};
  ASSERT_EQ(uitest::RunModal(dlg, [&] {
              for (int id : {1120, 1131, 1143, 1144, 1145, 1146, 1147, 1148, 1149}) EXPECT_FALSE(Enabled(&dlg, id));
              uitest::Click(&dlg, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dlg.m_Parameter.DX, 1.1234567890);  // "%.10f"
  // RX is shown in arcseconds with 15 decimals. The stored value is that text parsed and turned
  // back into radians, recomputed here the same way.
  CString shown;
  shown.Format(u"%.15f", 1e-7 * 180.0 * 3600.0 / std::numbers::pi);
  EXPECT_EQ(dlg.m_Parameter.RX, _tstof(shown) * std::numbers::pi / (180.0 * 3600.0));
  // 1e-9 as ppm is 0.001, stored back as 0.001 × 1e-6.
  EXPECT_EQ(dlg.m_Parameter.K, 0.001 * 0.000001);
}

TEST_F(Pages, VerticalShowsItsOneModelAndStoresModeZero) {
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain names: lambdas capture them
    uitest::UseScreen(w, h);
    CCoordinateSystemVerticalDlg dlg;
    // Use 1, Mode 1, origin 3380000.0 and 500000.5, then -0.125, 1.5 and -2.0, shown in boxes
    // 1128, 1129 and 1153 to 1155.
    dlg.m_Parameter = {1, 1, 3380000.0, 500000.5, -0.125, 1.5, -2.0};
    ASSERT_EQ(uitest::RunModal(dlg, [&] {
                EXPECT_EQ(uitest::ComboText(&dlg, 1131), CString(u"inclined plane"));
                EXPECT_EQ(Text(&dlg, 1153), CString(u"-0.125"));
                EXPECT_EQ(Text(&dlg, 1154), CString(u"1.5"));
                EXPECT_EQ(Text(&dlg, 1155), CString(u"-2.0"));
                EXPECT_EQ(Text(&dlg, 1128), CString(u"3380000.0"));
                EXPECT_EQ(Text(&dlg, 1129), CString(u"500000.5"));
                EXPECT_TRUE(TypeOnKeyboard(&dlg, 1154, u"2.75"));
                uitest::SaveScreenshot(&dlg, "coordinate_system_vertical_" + std::to_string(w));
                uitest::Click(&dlg, IDOK);
              }),
              IDOK);
    // Mode 1 came in, but OK stores 0, the single model the combo offers.
    EXPECT_EQ(dlg.m_Parameter.Mode, 0);
    EXPECT_EQ(dlg.m_Parameter.Use, 1);
    EXPECT_EQ(dlg.m_Parameter.NorthSlope, 2.75);  // ppm, as typed
    EXPECT_EQ(dlg.m_Parameter.Orgy, 500000.5);
  }
  CCoordinateSystemVerticalDlg locked;
  locked.m_bReadOnly = TRUE;
  locked.m_Parameter.Use = 1;
  locked.m_Parameter.DH = 1.0000004;  // "%.6f"
  ASSERT_EQ(uitest::RunModal(locked, [&] {
              for (int id : {1120, 1131, 1153, 1154, 1155, 1128, 1129}) EXPECT_FALSE(Enabled(&locked, id));
              uitest::Click(&locked, IDOK);
            }),
            IDOK);
  // 1.0000004 at six decimals is "1.000000", read back as 1.0.
  EXPECT_EQ(locked.m_Parameter.DH, 1.0);
  EXPECT_EQ(locked.m_Parameter.Use, 1);
}

// ---- Name and password prompts

class NamePrompt : public Pages {
 protected:
  // Each NamePrompt test creates a project named "Field" in its own folder, which is also the
  // frame's work path. Default names and file paths are built from it.
  void SetUp() override {
    Pages::SetUp();
    frame_->m_strWorkTotalPath = root_.Device();
    ProjectInfo info;
    info.Name = u"Field";
    ASSERT_TRUE(frame_->m_Project.Create(root_.Device(), info));
  }
  cstest::DeviceFolder root_;
};

// Built from the local date: the project name, "_CorSys_", then eight digits for year, month and
// day.
CString TodayName(const char16_t* project) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  CString s;
  s.Format(u"%s_CorSys_%04d%02d%02d", project, now.wYear, now.wMonth, now.wDay);
  return s;
}

TEST_F(NamePrompt, DefaultNameTakesTheFixDateFrom2013On) {
  const struct {
    int y, m, d;
    bool fixDate;
  } cases[] = {{2012, 12, 31, false}, {2013, 1, 1, true}, {2014, 3, 5, true}, {0, 0, 0, false}};
  // Position dates before 2013, including an all-zero date, fall back to today's local date. From
  // 1 January 2013 on, the position's date is used.
  for (const auto& c : cases) {
    frame_->m_CurrentPosition.LocalDate.Year = c.y;
    frame_->m_CurrentPosition.LocalDate.Month = c.m;
    frame_->m_CurrentPosition.LocalDate.Day = c.d;
    CCoordinateSystemSetNameDlg dlg;
    uitest::RunModal(dlg, [&] {
      CString want = TodayName(u"Field");
      if (c.fixDate) want.Format(u"Field_CorSys_%04d%02d%02d", c.y, c.m, c.d);
      EXPECT_EQ(Text(&dlg, 1006), want) << c.y;
      EXPECT_EQ(Text(&dlg, 1087), root_.Device());
      // With encryption unticked, the password boxes 1085, 1086 and 1088 start disabled. Box 1087
      // shows the project folder.
      for (int id : {1085, 1086, 1088}) EXPECT_FALSE(Enabled(&dlg, id));
      uitest::Click(&dlg, IDCANCEL);
    });
  }
}

// Three spaces count as empty and get the empty-name message. Path separators, a colon and ".."
// are refused as invalid file names.
TEST_F(NamePrompt, RefusesEmptyAndUnsafeNamesWithTheFocusOnTheName) {
  const struct {
    const char16_t* name;
    const char16_t* message;
  } cases[] = {{u"   ", u"名称不能为空，请重新输入！"}, {u"..\\x", u"文件名无效!"}, {u"a/b", u"文件名无效!"},
               {u":", u"文件名无效!"},          {u"..", u"文件名无效!"}};
  for (const auto& c : cases) {
    CCoordinateSystemSetNameDlg dlg;
    MessageBoxRecorder boxes;
    uitest::RunModal(dlg, [&] {
      EXPECT_TRUE(TypeOnKeyboard(&dlg, 1006, c.name));
      // After the refusal the dialog stays open, and exactly one box, captioned "Warning", is
      // recorded.
      EXPECT_TRUE(TapRefusedOK(dlg, 1006));
      EXPECT_TRUE(dlg.IsWindowVisible());
      uitest::Click(&dlg, IDCANCEL);
    });
    EXPECT_EQ(boxes.Texts(), (std::vector<CString>{c.message}));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
  }
}

TEST_F(NamePrompt, OverwriteQuestionComesBeforeThePasswordChecks) {
  // Old.EP exists before the prompt. The typed " Old ", once ticked for encryption, names that
  // file, as the .EP path checked at the end shows.
  cstest::WriteFile(root_.Host("Old.EP"), "existing");
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain names: lambdas capture them
    uitest::UseScreen(w, h);
    CCoordinateSystemSetNameDlg dlg;
    MessageBoxRecorder boxes;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      EXPECT_TRUE(TypeOnKeyboard(&dlg, 1006, u" Old "));
      // Back in front after the keyboard, a tap ticks "加密".
      dlg.SetActiveWindow();
      uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &dlg; }, 2000);
      TapCheckBox(&dlg, 1084);
      // Ticking 1084 enables the password boxes, which the test waits for before checking them.
      ASSERT_TRUE(uitest::PumpUntil([&] { return Enabled(&dlg, 1086); }, 2000));
      EXPECT_TRUE(Enabled(&dlg, 1085));
      EXPECT_TRUE(Enabled(&dlg, 1088));
      // No: everything stays as typed.
      boxes.Answer(IDNO);
      uitest::Click(&dlg, IDOK);
      EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"已有相同名称的参数文件存在，是否覆盖？"}));
      EXPECT_EQ(boxes.Shown()[0].type & (MB_ICONMASK | MB_TYPEMASK), static_cast<UINT>(MB_ICONQUESTION | MB_YESNO));
      EXPECT_EQ(Text(&dlg, 1006), CString(u" Old "));
      EXPECT_EQ(dlg.IsDlgButtonChecked(1084), static_cast<UINT>(BST_CHECKED));
      // Yes, then the two passwords in turn.
      boxes.Clear();
      boxes.Answer(IDYES);
      EXPECT_TRUE(TapRefusedOK(dlg, 1086));
      EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"已有相同名称的参数文件存在，是否覆盖？", u"普通密码不能为空，请重新输入！"}));
      EXPECT_TRUE(TypeOnKeyboard(&dlg, 1086, u"ord"));
      boxes.Clear();
      boxes.Answer(IDYES);
      EXPECT_TRUE(TapRefusedOK(dlg, 1088));
      EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"已有相同名称的参数文件存在，是否覆盖？", u"高级密码不能为空，请重新输入！"}));
      EXPECT_TRUE(TypeOnKeyboard(&dlg, 1088, u"adv"));
      uitest::SaveScreenshot(&dlg, "coordinate_system_set_name_" + std::to_string(w));
      boxes.Answer(IDYES);
      uitest::Click(&dlg, IDOK);
    });
    ASSERT_EQ(r, IDOK);
    // The stored name is trimmed, so " Old " becomes "Old". FilePath joins the folder with a
    // backslash and the .EP extension of an encrypted file.
    EXPECT_EQ(dlg.m_strName, CString(u"Old"));
    EXPECT_EQ(dlg.m_bEncrypt, 1);
    EXPECT_EQ(dlg.m_strPassword, CString(u"ord"));
    EXPECT_EQ(dlg.m_strPasswordAdvance, CString(u"adv"));
    EXPECT_EQ(dlg.FilePath(), root_.Device() + u"\\Old.EP");
    SYSTEMTIME today{};
    GetLocalTime(&today);
    // Only the year of m_LimitDate is compared with today's local date.
    EXPECT_EQ(dlg.m_LimitDate.wYear, today.wYear);
  }
}

// Without the tick, empty passwords are accepted. New.SP does not exist, so no box appears and the
// path ends in .SP.
TEST_F(NamePrompt, UnencryptedAcceptsEmptyPasswordsWithoutAQuestionForANewName) {
  CCoordinateSystemSetNameDlg dlg;
  MessageBoxRecorder boxes;
  ASSERT_EQ(uitest::RunModal(dlg, [&] {
              EXPECT_TRUE(TypeOnKeyboard(&dlg, 1006, u"New"));
              uitest::Click(&dlg, IDOK);
            }),
            IDOK);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(dlg.FilePath(), root_.Device() + u"\\New.SP");
  EXPECT_TRUE(dlg.m_strPassword.IsEmpty());
}

TEST_F(Pages, PasswordPromptRefusesABlankPasswordAtBothScreens) {
  for (const auto& screen : kScreens) {
    const int w = screen.first, h = screen.second;  // plain names: lambdas capture them
    uitest::UseScreen(w, h);
    CCoordinateSystemSetPasswordDlg dlg;
    MessageBoxRecorder boxes;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      // Two spaces count as blank and are refused. The box then takes "secret".
      EXPECT_TRUE(TypeOnKeyboard(&dlg, 1086, u"  "));
      EXPECT_TRUE(TapRefusedOK(dlg, 1086));
      EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"密码不能为空，请重新输入！"}));
      EXPECT_TRUE(TypeOnKeyboard(&dlg, 1086, u"secret"));
      uitest::SaveScreenshot(&dlg, "coordinate_system_set_password_" + std::to_string(w));
      uitest::Click(&dlg, IDOK);
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_strPassword, CString(u"secret"));
  }
}

// ---- The frame's ports

TEST_F(Pages, PortsRunTheProjectionPageAndThePasswordPrompt) {
  CoordinateSystem_ProjectParameter p = Gauss114();
  // OnNextDialog registers a handler for the next dialog of that type the port opens, and the port
  // then returns that dialog's result.
  uitest::OnNextDialog<CCoordinateSystemProjectDlg>([](CCoordinateSystemProjectDlg& d) {
    EXPECT_TRUE(Enabled(&d, 1110));  // editable
    uitest::ChooseCombo(&d, 1110, 1);
    uitest::Click(&d, IDOK);
  });
  // OK through the port writes item 1 back into p: Type 1 with its scale 0.9996.
  EXPECT_EQ(RunCoordinateSystemProjectDlg(p), IDOK);
  EXPECT_EQ(p.Type, 1);
  EXPECT_EQ(p.TK, 0.9996);
  uitest::OnNextDialog<CCoordinateSystemProjectDlg>([](CCoordinateSystemProjectDlg& d) {
    uitest::ChooseCombo(&d, 1110, 0);
    uitest::Click(&d, IDCANCEL);
  });
  // Cancel leaves p as the previous OK left it, even though item 0 was chosen.
  EXPECT_EQ(RunCoordinateSystemProjectDlg(p), IDCANCEL);
  EXPECT_EQ(p.Type, 1);

  // The password port writes the typed text into its argument on OK. On Cancel, "typed" stays as
  // it was.
  CString password = u"before";
  uitest::OnNextDialog<CCoordinateSystemSetPasswordDlg>([](CCoordinateSystemSetPasswordDlg& d) {
    EXPECT_TRUE(TypeOnKeyboard(&d, 1086, u"typed"));
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(RunCoordinateSystemSetPasswordDlg(password), IDOK);
  EXPECT_EQ(password, CString(u"typed"));
  uitest::OnNextDialog<CCoordinateSystemSetPasswordDlg>(
      [](CCoordinateSystemSetPasswordDlg& d) { uitest::Click(&d, IDCANCEL); });
  EXPECT_EQ(RunCoordinateSystemSetPasswordDlg(password), IDCANCEL);
  EXPECT_EQ(password, CString(u"typed"));
}

}  // namespace
