// The point entry dialog as a screen that asks for one point drives it, at
// both screens: typed points of either kind, the library pick, measuring
// now (plain and averaged) with a receiver on a pty, and the base station's
// coordinates through the base antenna dialog.
#include <cstdlib>
#include <memory>

#include "PointLibFixture.h"
#include "common/AngleText.h"
#include "common/InputDlg.h"
#include "coordsys/InputAngleDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "coordsys/InputCoordinateLibDlg.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PtyPair.h"
#include "project/PointManage.h"
#include "receiver/GPSConfig.h"
#include "record/RecordConfig.h"
#include "record/RecordPositionDlg.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

CString PointEntryText(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}
void PointEntrySetText(CWnd* dialog, int id, const char16_t* text) { dialog->GetDlgItem(id)->SetWindowText(text); }
bool PointEntryEnabled(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// IsWindowVisible also reports FALSE when a parent is hidden, which these checks rely on only for
// direct children of the dialog.
bool Visible(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowVisible() != FALSE; }

// The three coordinate labels, the y one found as the control before its edit.
std::vector<CString> Labels(CWnd* dialog) {
  // If edit 1210 is the first child, no control comes before it and the y label stays empty. The x
  // and h labels have their own IDs, 1035 and 1047.
  CString y;
  CWnd* previous = nullptr;
  for (CWnd* c = dialog->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
    if (c->GetDlgCtrlID() == 1210 && previous) previous->GetWindowText(y);
    previous = c;
  }
  return {PointEntryText(dialog, 1035), y, PointEntryText(dialog, 1047)};
}

// Types text on the on-screen keyboard as the user does: "CE", then each
// character's visible key (the number pad or the letters switched to when
// it is not shown), then OK. Only keys are looked at, never the text box.
void TypeOnKeyboard(CInputDlg& k, const std::u16string& text) {
  constexpr int kClear = 1130, kNumbers = 1112, kLetters = 1114;
  // Sends BN_CLICKED synchronously, so the keyboard handles each key before the next one is looked
  // up.
  const auto press = [&](int id) { k.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0); };
  // Searches the letter keys first, then the pad keys, skipping keys that are absent or hidden. It
  // returns the ID of the first key whose label is exactly the character, or 0 when no visible key
  // has it.
  const auto keyOf = [&](char16_t ch) {
    for (const int* ids : {CInputDlg::kLetterIds, CInputDlg::kPadIds}) {
      const int count = ids == CInputDlg::kLetterIds ? CInputDlg::kLetterKeys : CInputDlg::kPadKeys;
      for (int i = 0; i < count; ++i) {
        CWnd* key = k.GetDlgItem(ids[i]);
        if (!key || !key->IsWindowVisible()) continue;
        CString label;
        key->GetWindowText(label);
        if (label.GetLength() == 1 && label[0] == ch) return ids[i];
      }
    }
    return 0;
  };
  press(kClear);
  for (char16_t ch : text) {
    int id = keyOf(ch);
    // With no visible key, the layout is switched (digits and '.' go to the number pad, anything
    // else to the letters) and the search is repeated. In "p9" typed on the letters, for instance,
    // '9' only appears after kNumbers is pressed.
    if (!id) {
      press((ch >= u'0' && ch <= u'9') || ch == u'.' ? kNumbers : kLetters);
      id = keyOf(ch);
    }
    // A failing ASSERT returns from this function, so OK is never pressed and the keyboard is left
    // open.
    ASSERT_NE(id, 0) << "no key for " << static_cast<int>(ch);
    press(id);
  }
  press(IDOK);
}

// A fix of 13 Dec 2026 08:07:59.6 local time whose base sends corrections.
CGPSPositionData Fix() {
  CGPSPositionData f;
  f.Valid = 1;
  f.PosType = 4;
  f.SatellitesLocked = 12;
  f.Position = BLHCoord{30.51, 114.26, 52.5};
  f.CorrectedPosition = BLHCoord{30.5, 114.25, 50.25};
  f.LocalDate = DateData{2026, 12, 13};
  f.LocalTime = TimeData{8, 7, 59.6};
  f.Base.Valid = 1;
  f.Base.BLH = BLHCoord{30.4, 114.2, 40.0};
  return f;
}

class PointEntry : public pltest::PointLibFrame, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  PointEntry() : PointLibFrame("pl_pointentry") {}
  // Rover antenna heights are both 1.8. The base antenna height of 2.0931 is later checked to
  // confirm that the base antenna dialog replaced it. The current position starts as Fix so the
  // measure buttons open enabled.
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    PointLibFrame::SetUp();
    Config_Antenna rover{};
    rover.MeasureHeight = 1.8;
    rover.AntennaHeight = 1.8;
    frame_.m_GPSConfig.SetAntenna(rover);
    Config_Antenna base{};
    base.MeasureHeight = 2.0;
    base.AntennaHeight = 2.0931;
    frame_.m_GPSConfig.SetBaseAntenna(base);
    frame_.m_CurrentPosition = Fix();
  }
  void TearDown() override {
    // Closes the receiver and clears the port variable that ConnectReceiver set, so a later test
    // does not reach a stale pty.
    frame_.m_GPSManage.Close(1, 0);
    unsetenv("SUITE_PORT_COM9");
    PointLibFrame::TearDown();
    uitest::UseScreen(480, 640);
  }
  // The receiver connected on a pty, as measuring now needs it.
  void ConnectReceiver() {
    ASSERT_TRUE(pty_.ok()) << "socat pty pair: " << pty_.error();
    // Sets SUITE_PORT_COM9 to the pty device before port 9 is configured and opened below.
    setenv("SUITE_PORT_COM9", pty_.PortDevice().c_str(), 1);
    Config_GPSParameter par;
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort.Port = 9;
    par.CommunicatePar.SerialPort.Baud = 115200;
    // SetGPSPar and Open each report success as 1.
    ASSERT_EQ(frame_.m_GPSManage.SetGPSPar(par), 1);
    ASSERT_EQ(frame_.m_GPSManage.Open(), 1);
  }
  std::string Size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
  // Runs the dialog with act inside it; the result.
  INT_PTR Run(CInputCoordinateDlg& dlg, const std::function<void()>& act) { return uitest::RunModal(dlg, act); }

  platform::testing::PtyPair pty_;
};

// Type 2 is neither plane (0) nor geodetic (1), so the dialog falls back to plane: x/y/h labels,
// angle buttons 1013 and 1014 disabled, and a result of type 0. Blanks around the x text are
// accepted, and an empty height gives 0.
TEST_P(PointEntry, AnUnknownTypeIsPlaneAndAnEmptyHeightIsZero) {
  CInputCoordinateDlg dlg;
  dlg.SetCoordinateType(2);
  std::vector<CString> labels;
  CString nameLabel;
  bool anglesOff = false;
  ASSERT_EQ(Run(dlg,
                [&] {
                  uitest::SaveScreenshot(&dlg, "pointlib_30168_" + Size());
                  labels = Labels(&dlg);
                  nameLabel = PointEntryText(&dlg, 1044);
                  anglesOff = !PointEntryEnabled(&dlg, 1013) && !PointEntryEnabled(&dlg, 1014);
                  PointEntrySetText(&dlg, 1006, u"P1");
                  PointEntrySetText(&dlg, 1117, u" 3380001.25 ");
                  PointEntrySetText(&dlg, 1210, u"512000.5");
                  PointEntrySetText(&dlg, 1036, u"");
                  uitest::Click(&dlg, IDOK);
                }),
            IDOK);
  EXPECT_EQ(labels, (std::vector<CString>{u"坐标x:", u"坐标y:", u"坐标h:"}));
  EXPECT_EQ(nameLabel, u"点名:");
  EXPECT_TRUE(anglesOff);
  const InputCoordinate c = dlg.GetCoordinate();
  EXPECT_EQ(c.CoordinateType, 0);
  EXPECT_EQ(c.Name, u"P1");
  EXPECT_EQ(c.x, 3380001.25);
  EXPECT_EQ(c.y, 512000.5);
  EXPECT_EQ(c.h, 0.0);
}

// Focusing a box opens an on-screen keyboard. The three coordinate boxes get the number-only one
// and the name box the full one, so the expected pads are true, true, true, false.
TEST_P(PointEntry, TypedOnTheOnScreenKeyboards) {
  CInputCoordinateDlg dlg;
  std::vector<bool> numberPads;
  const auto type = [&](int id, const std::u16string& text) {
    // Focus moves only inside the active window; the user's tap on the next
    // box makes the dialog active again after the last keyboard.
    dlg.SetActiveWindow();
    ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &dlg; }));
    bool typed = false;
    // The hook is registered before SetFocus so it catches the keyboard that this focus change
    // opens.
    uitest::OnNextKeyboard([&](CInputDlg& k) {
      numberPads.push_back(k.numberOnly != FALSE);
      TypeOnKeyboard(k, text);
      typed = true;
    });
    dlg.GetDlgItem(id)->SetFocus();
    ASSERT_TRUE(uitest::PumpUntil([&] { return typed; }));
  };
  ASSERT_EQ(Run(dlg,
                [&] {
                  // The name has the focus at opening, which opens nothing: it is typed last.
                  type(1117, u"3380000.5");
                  type(1210, u"512000.25");
                  type(1036, u"12");
                  type(1006, u"p9");
                  uitest::Click(&dlg, IDOK);
                }),
            IDOK);
  EXPECT_EQ(numberPads, (std::vector<bool>{true, true, true, false}));
  const InputCoordinate c = dlg.GetCoordinate();
  EXPECT_EQ(c.Name, u"p9");
  EXPECT_EQ(c.x, 3380000.5);
  EXPECT_EQ(c.y, 512000.25);
  EXPECT_EQ(c.h, 12.0);
}

// Preset angles are shown with AngleToString at 12 decimals and the height with 4. A blank
// latitude makes OK show one message and leaves the dialog and the text as they were. Button 1014
// then opens the angle dialog, which the hook answers.
TEST_P(PointEntry, GeodeticPresetShowsPackedAnglesAndIncompleteEntriesAreRefused) {
  MessageBoxRecorder boxes;
  CInputCoordinateDlg dlg;
  dlg.SetCoordinateType(1);
  dlg.SetCoordinate(u"G1", 30.5, 114.25, 12.5);
  std::vector<CString> labels;
  CString x, y, h, afterRefusal;
  bool anglesOn = false;
  // The hook is used by the later click on 1014. It switches the angle dialog from 1064 to 1004
  // and types 114.5.
  uitest::OnNextDialog<CInputAngleDlg>([](CInputAngleDlg& angle) {
    angle.CheckDlgButton(1064, BST_UNCHECKED);
    angle.CheckDlgButton(1004, BST_CHECKED);
    uitest::Click(&angle, 1004);
    angle.GetDlgItem(1345)->SetWindowText(u"114.5");
    uitest::Click(&angle, IDOK);
  });
  ASSERT_EQ(Run(dlg,
                [&] {
                  labels = Labels(&dlg);
                  anglesOn = PointEntryEnabled(&dlg, 1013) && PointEntryEnabled(&dlg, 1014);
                  x = PointEntryText(&dlg, 1117);
                  y = PointEntryText(&dlg, 1210);
                  h = PointEntryText(&dlg, 1036);
                  PointEntrySetText(&dlg, 1117, u"  ");
                  uitest::Click(&dlg, IDOK);  // refused: stays open
                  afterRefusal = PointEntryText(&dlg, 1117);
                  // "30.3000" is 30 degrees 30 minutes in packed form, so the result's x is 30.5.
                  PointEntrySetText(&dlg, 1117, u"30.3000");
                  uitest::Click(&dlg, 1014);  // the longitude typed in decimal degrees
                  uitest::Click(&dlg, IDOK);
                }),
            IDOK);
  EXPECT_EQ(labels, (std::vector<CString>{u"纬度:", u"经度:", u"高程:"}));
  EXPECT_TRUE(anglesOn);
  EXPECT_EQ(x, AngleToString(30.5, 0, 12));
  EXPECT_EQ(y, AngleToString(114.25, 0, 12));
  EXPECT_EQ(h, u"12.5000");
  EXPECT_EQ(afterRefusal, u"  ");
  EXPECT_EQ(boxes.Texts(), std::vector<CString>{u"坐标输入不完整，请重新输入！"});
  const InputCoordinate c = dlg.GetCoordinate();
  EXPECT_EQ(c.CoordinateType, 1);
  EXPECT_NEAR(c.x, 30.5, 1e-12);
  EXPECT_NEAR(c.y, 114.5, 1e-12);
  EXPECT_EQ(c.h, 12.5);
}

// The measure button (1255) is enabled by a valid fix. The base button (1256) also needs a valid
// base and a base latitude above a tiny threshold, so 0.0000001 counts as none. ShowGPSButton and
// ShowBaseButton only hide the buttons; the enabled state still follows the fix. Invalidating the
// fix after opening changes nothing, so the state is settled once, at opening.
TEST_P(PointEntry, SourcesAreEnabledOnceByTheFixAndItsBase) {
  struct Case {
    int valid, baseValid;
    double baseB;
    int showGps, showBase;
    bool measureOn, baseOn, measureShown, baseShown;
  } cases[] = {
      {0, 1, 30.4, 1, 1, false, false, true, true},      {1, 1, 30.4, 1, 1, true, true, true, true},
      {1, 1, 0.0000001, 1, 1, true, false, true, true}, {1, 0, 30.4, 1, 1, true, false, true, true},
      {1, 1, 30.4, 0, 0, true, true, false, false},
  };
  for (const Case& c : cases) {
    frame_.m_CurrentPosition.Valid = c.valid;
    frame_.m_CurrentPosition.Base.Valid = c.baseValid;
    frame_.m_CurrentPosition.Base.BLH.B = c.baseB;
    CInputCoordinateDlg dlg;
    dlg.ShowGPSButton = c.showGps;
    dlg.ShowBaseButton = c.showBase;
    bool measureOn = false, baseOn = false, measureShown = false, baseShown = false, stillOn = false;
    Run(dlg, [&] {
      measureOn = PointEntryEnabled(&dlg, 1255);
      baseOn = PointEntryEnabled(&dlg, 1256);
      measureShown = Visible(&dlg, 1255);
      baseShown = Visible(&dlg, 1256);
      frame_.m_CurrentPosition.Valid = 0;  // not looked at again
      uitest::Pump();
      stillOn = PointEntryEnabled(&dlg, 1255) == measureOn;
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(measureOn, c.measureOn) << c.valid << " " << c.baseB;
    EXPECT_EQ(baseOn, c.baseOn) << c.valid << " " << c.baseB;
    EXPECT_EQ(measureShown, c.measureShown);
    EXPECT_EQ(baseShown, c.baseShown);
    EXPECT_TRUE(stillOn);
  }
}

// Cases run in order: no receiver; invalid fix; quality 0 with and without satellites; quality 1
// with no satellites; measuring not allowed; and finally everything valid, which asks the centring
// question. Each case shows exactly one box captioned "Warning" and leaves the name and x text
// untouched.
TEST_P(PointEntry, MeasuringNowIsRefusedWithItsReasonAndAsksFirst) {
  // An epoch of a receiver without a position (quality 0, or no satellites
  // used) is no position to measure, although the parser delivered it.
  struct Case {
    bool connect;
    int valid, quality, satellites, allow;
    const char16_t* text;
  } cases[] = {{false, 1, 4, 12, 1, u"GPS没有打开，不能定位！"},
               {true, 0, 4, 12, 1, u"当前点无效，不能定位！"},
               {true, 1, 0, 0, 1, u"当前点无效，不能定位！"},
               {true, 1, 0, 12, 1, u"当前点无效，不能定位！"},
               {true, 1, 1, 0, 1, u"当前点无效，不能定位！"},
               {true, 1, 4, 12, 0, u"校正时不允许使用倾斜测量！"},
               {true, 1, 4, 12, 1, u"请将对中杆放到待测点，进行对中扶稳后按“确定”开始采集数据。"}};
  for (const Case& c : cases) {
    // The first case runs before any connection. The first connecting case opens the receiver, and
    // the later cases reuse the port that stays open.
    if (c.connect && !frame_.m_GPSManage.IsOpen()) ConnectReceiver();
    frame_.m_CurrentPosition.Valid = c.valid;
    frame_.m_CurrentPosition.PosType = c.quality;
    frame_.m_CurrentPosition.SatellitesLocked = c.satellites;
    MessageBoxRecorder boxes;
    // Only the final case's question reads this answer; the warnings in the other cases just
    // close.
    boxes.Answer(IDCANCEL);  // the question is declined
    CInputCoordinateDlg dlg;
    dlg.AllowMeasure = c.allow;
    CString name, x;
    Run(dlg, [&] {
      PointEntrySetText(&dlg, 1006, u"keep");
      uitest::Click(&dlg, 1255);
      name = PointEntryText(&dlg, 1006);
      x = PointEntryText(&dlg, 1117);
      dlg.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(boxes.Shown().size(), 1u) << CString(c.text).ToUtf8();
    EXPECT_EQ(boxes.Texts()[0], c.text);
    EXPECT_EQ(boxes.Shown()[0].caption, u"Warning");
    EXPECT_EQ(name, u"keep");
    EXPECT_EQ(x, u"");
  }
}

// Plane results come from the corrected position's grid and its height of 50.25. Geodetic results
// with UseReceiverPosition give the raw position with the rover antenna removed: 52.5 - 1.8 =
// 50.7. Otherwise they give the corrected position and 50.25 unchanged.
TEST_P(PointEntry, MeasuringNowGivesTheCorrectedOrTheReceiversPosition) {
  ConnectReceiver();
  struct Case {
    int type, useReceiver;
  } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;  // the question answered with OK
    CInputCoordinateDlg dlg;
    dlg.SetCoordinateType(c.type);
    dlg.UseReceiverPosition = c.useReceiver;
    ASSERT_EQ(Run(dlg,
                  [&] {
                    uitest::Click(&dlg, 1255);
                    uitest::Click(&dlg, IDOK);
                  }),
              IDOK);
    const InputCoordinate r = dlg.GetCoordinate();
    // 59.6 s is rounded into the name.
    EXPECT_EQ(r.Name, u"GPS_261213_080760");
    if (c.type == 0) {
      // A plane result always comes from the corrected position.
      double north = 0, east = 0;
      pltest::GridOf(30.5, 114.25, north, east);
      EXPECT_NEAR(r.x, north, 1e-3);
      EXPECT_NEAR(r.y, east, 1e-3);
      EXPECT_NEAR(r.h, 50.25, 1e-4);
    } else if (c.useReceiver) {
      EXPECT_NEAR(r.x, 30.51, 1e-9);
      EXPECT_NEAR(r.y, 114.26, 1e-9);
      EXPECT_NEAR(r.h, 52.5 - 1.8, 1e-9);
    } else {
      EXPECT_NEAR(r.x, 30.5, 1e-9);
      EXPECT_NEAR(r.y, 114.25, 1e-9);
      EXPECT_NEAR(r.h, 50.25, 1e-9);
    }
  }
}

// MeasureBySmoothing routes measuring through the recording dialog, which takes its epoch count
// from the control store condition (set to 1 here). The height typed there, 1.6, becomes the rover
// antenna's measured height. It stays stored even though the entry dialog is then cancelled.
TEST_P(PointEntry, AveragedMeasuringGoesThroughTheRecordingDialog) {
  ConnectReceiver();
  StoreCondition condition = frame_.m_RecordConfig.GetStoreCondition_Control();
  condition.SmoothNumber = 1;
  frame_.m_RecordConfig.SetStoreCondition_Control(condition);
  MessageBoxRecorder boxes;
  CInputCoordinateDlg dlg;
  dlg.SetCoordinateType(1);
  dlg.MeasureBySmoothing = 1;
  int recordingEpochs = -1;
  CString recorded;
  uitest::OnNextDialog<CRecordPositionDlg>([&](CRecordPositionDlg& record) {
    recordingEpochs = record.m_Smooth.GetStoreCondition().SmoothNumber;
    record.GetDlgItem(1020)->SetWindowText(u"1.6");
    uitest::Click(&record, IDOK);
    // Read after OK, once the recording dialog has settled the name it hands back to the entry
    // dialog's name box.
    recorded = record.m_strName;
  });
  CString name;
  ASSERT_EQ(Run(dlg,
                [&] {
                  uitest::Click(&dlg, 1255);
                  name = PointEntryText(&dlg, 1006);
                  dlg.EndDialog(IDCANCEL);  // the antenna record stays stored
                }),
            IDCANCEL);
  EXPECT_EQ(recordingEpochs, 1);
  // The name the recording dialog proposed and handed back.
  EXPECT_FALSE(recorded.IsEmpty());
  EXPECT_EQ(name, recorded);
  EXPECT_NEAR(frame_.m_GPSConfig.GetAntenna().MeasureHeight, 1.6, 1e-9);
}

// Button 1256 opens the base antenna dialog. Cancelling leaves the entry texts alone. Confirming
// with a measured height of 1.5 stores it and recomputes the base antenna height, so it no longer
// equals 2.0931. The base latitude is shown with 8 decimals, and h is the base's 40.0 minus that
// new antenna height.
TEST_P(PointEntry, BaseCoordinatesFollowTheBaseAntennaDialog) {
  // Cancelled: nothing changes.
  {
    CInputCoordinateDlg dlg;
    uitest::OnNextDialog<CInputCoordinate_BaseAntennaDlg>(
        [](CInputCoordinate_BaseAntennaDlg& a) { uitest::Click(&a, IDCANCEL); });
    CString name, x;
    Run(dlg, [&] {
      PointEntrySetText(&dlg, 1006, u"keep");
      uitest::Click(&dlg, 1256);
      name = PointEntryText(&dlg, 1006);
      x = PointEntryText(&dlg, 1117);
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(name, u"keep");
    EXPECT_EQ(x, u"");
  }
  // Confirmed with a new measured height: stored, and taken off the base's height.
  CInputCoordinateDlg dlg;
  dlg.SetCoordinateType(1);
  uitest::OnNextDialog<CInputCoordinate_BaseAntennaDlg>([](CInputCoordinate_BaseAntennaDlg& a) {
    a.GetDlgItem(1049)->SetWindowText(u"1.5");
    uitest::Click(&a, IDOK);
  });
  CString x;
  ASSERT_EQ(Run(dlg,
                [&] {
                  uitest::Click(&dlg, 1256);
                  x = PointEntryText(&dlg, 1117);
                  uitest::Click(&dlg, IDOK);
                }),
            IDOK);
  const double stored = frame_.m_GPSConfig.GetBaseAntenna().AntennaHeight;
  EXPECT_EQ(frame_.m_GPSConfig.GetBaseAntenna().MeasureHeight, 1.5);
  EXPECT_NE(stored, 2.0931);
  EXPECT_EQ(x, AngleToString(30.4, 0, 8));
  const InputCoordinate r = dlg.GetCoordinate();
  EXPECT_EQ(r.Name, u"B_261213_080760");
  EXPECT_NEAR(r.x, 30.4, 1e-9);
  EXPECT_NEAR(r.y, 114.2, 1e-9);
  EXPECT_NEAR(r.h, 40.0 - stored, 1e-9);
}

TEST_P(PointEntry, LibraryPickFillsTheTextsOfEitherKind) {
  // Observations are keyed by their UTC time.
  GPSCoordinateData gps;
  // The observation's GPSID below is written from this UTC date and time, which links point K7 to
  // it.
  gps.Position = Fix();
  gps.Position.UTCDate = DateData{2026, 12, 13};
  gps.Position.UTCTime = TimeData{0, 7, 59.6};
  gps.Antenna.AntennaHeight = 1.25;
  CString statement;
  ASSERT_TRUE(frame_.m_PointManage.AddGPSCoordinate(gps, statement));
  PointData p;
  p.NAME = u"K7";
  p.PointType = POINTTYPE_SURVEY;
  p.CoordinateType = 1;
  p.GPSID = u"20261213_000759.60";
  p.North = 3380000.25;
  p.East = 512000.5;
  p.Height = 33.0;
  p.Latitude = 30.55;
  p.Longitude = 114.15;
  p.Altitude = 44.0;
  ASSERT_TRUE(frame_.m_PointManage.AddPoint(p));
  struct Case {
    int type, useReceiver;
    const char16_t *x, *h;
  } cases[] = {{0, 0, u"3380000.2500", u"33.0000"}, {1, 0, nullptr, u"44.0000"}, {1, 1, nullptr, u"51.2500"}};
  for (const Case& c : cases) {
    CInputCoordinateDlg dlg;
    dlg.SetCoordinateType(c.type);
    dlg.UseReceiverPosition = c.useReceiver;
    int mustPick = -1;
    // The library is opened with MustPick set. Row 0 is K7, the only point in this test's
    // database.
    uitest::OnNextDialog<CInputCoordinateLibDlg>([&](CInputCoordinateLibDlg& lib) {
      mustPick = lib.MustPick;
      lib.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      uitest::Click(&lib, IDOK);
    });
    CString name, x, h;
    Run(dlg, [&] {
      uitest::Click(&dlg, 1254);
      name = PointEntryText(&dlg, 1006);
      x = PointEntryText(&dlg, 1117);
      h = PointEntryText(&dlg, 1036);
      dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(mustPick, 1);
    EXPECT_EQ(name, u"K7");
    const double latitude = c.useReceiver ? 30.51 : 30.55;
    EXPECT_EQ(x, c.x ? CString(c.x) : AngleToString(latitude, 0, 6)) << c.type << c.useReceiver;
    EXPECT_EQ(h, CString(c.h));
  }
}

// Both screen sizes again; TearDown returns to 480x640 after each test.
INSTANTIATE_TEST_SUITE_P(Screens, PointEntry, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
