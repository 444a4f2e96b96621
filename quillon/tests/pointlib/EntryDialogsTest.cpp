// The angle entry and the library point editor as the user drives them, at
// both screens: notations switched and confirmed, points created and edited
// with their types fixed or offered, and the editor's refusals.
#include <gtest/gtest.h>

#include "common/AngleText.h"
#include "common/InputDlg.h"
#include "coordsys/InputAngleDlg.h"
#include "coordsys/InputCoordinateLibNewDlg.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

// Drives the angle entry, the library point editor and the base antenna dialog through clicks and
// typed text at each screen size in kScreens, then checks what the controls showed and what each
// dialog handed back. Each test runs a dialog with uitest::RunModal, whose callback acts while the
// dialog is open. A dialog opened from inside a click is answered by a handler registered with
// uitest::OnNextDialog before that click. MessageBoxRecorder catches the editor's refusals so
// their texts can be compared.
const std::pair<int, int> kScreens[] = {{480, 640}, {240, 320}};

CString Text(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}
void SetText(CWnd* dialog, int id, const char16_t* text) { dialog->GetDlgItem(id)->SetWindowText(text); }
bool Enabled(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// Taps a radio button as the user does: it becomes the checked one of its
// group and tells the dialog.
void TapRadio(CDialog& dlg, int id) {
  // Sets every button in CInputAngleDlg::kFormatIds first, so only id is checked when the click
  // then notifies the dialog.
  for (int other : CInputAngleDlg::kFormatIds) dlg.CheckDlgButton(other, other == id ? BST_CHECKED : BST_UNCHECKED);
  uitest::Click(&dlg, id);
}

class EntryDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  // Returns to 480x640 so later suites do not start on the small screen.
  void TearDown() override { uitest::UseScreen(480, 640); }
  // Suffix such as 240x320 for screenshot names, so each screen keeps its own image.
  std::string Size() const { return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second); }
};

TEST_P(EntryDialogs, AngleFollowsEachNotationAndComesBackPacked) {
  CInputAngleDlg dlg;
  // Packed notation: 30.3000 is 30 degrees 30 minutes, so every notation below must come out at
  // 30.5 degrees.
  dlg.SetAngle(u"30.3000");
  CString decimal, packed, seconds, radians;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    uitest::SaveScreenshot(&dlg, "pointlib_30320_" + Size());
    // Each tap rewrites the same edit box 1345 in the new notation, so its text is read before the
    // next tap converts it again.
    TapRadio(dlg, 1004);
    decimal = Text(&dlg, 1345);
    TapRadio(dlg, 1090);
    seconds = Text(&dlg, 1345);
    TapRadio(dlg, 1064);
    packed = Text(&dlg, 1345);
    TapRadio(dlg, 1062);  // confirmed in radians
    radians = Text(&dlg, 1345);
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(r, IDOK);
  EXPECT_NEAR(_tstof(decimal), 30.5, 1e-9) << decimal.ToUtf8();
  // 109800 seconds is 30.5 times 3600.
  EXPECT_NEAR(_tstof(seconds), 109800.0, 1e-6) << seconds.ToUtf8();
  EXPECT_NEAR(StringToAngle(packed, 0), 30.5, 1e-9) << packed.ToUtf8();
  // The radians text holds 6 decimals; that angle comes back packed.
  EXPECT_EQ(dlg.GetAngle(), AngleToString(StringToAngle(radians, 5), 0, 12));
  // Six radian decimals are off by at most 5e-7 rad, about 2.9e-5 degrees, hence the 3e-5
  // tolerance.
  EXPECT_NEAR(StringToAngle(dlg.GetAngle(), 0), 30.5, 3e-5);
}

TEST_P(EntryDialogs, AngleCasesOfTheNotations) {
  struct Case {
    int from;
    const char16_t* text;
    int to;
    double degrees;
  } cases[] = {{1090, u"3600", 1004, 1.0}, {1004, u"", 1064, 0.0}, {1134, u"-12:30:36", 1004, -12.51}};
  // Worked cases: 3600 seconds is 1 degree; an empty decimal text becomes 0; -12:30:36 is -(12 +
  // 30/60 + 36/3600) = -12.51. Each case uses a fresh dialog, so no notation carries over.
  for (const Case& c : cases) {
    CInputAngleDlg dlg;
    CString shown;
    ASSERT_EQ(uitest::RunModal(dlg,
                               [&] {
                                 TapRadio(dlg, c.from);
                                 SetText(&dlg, 1345, c.text);
                                 TapRadio(dlg, c.to);
                                 shown = Text(&dlg, 1345);
                                 uitest::Click(&dlg, IDOK);
                               }),
              IDOK);
    // The shown text is read in the notation switched to: format 3 for the decimal button 1004,
    // the packed format 0 for 1064.
    const int toFormat = c.to == 1004 ? 3 : 0;
    EXPECT_NEAR(StringToAngle(shown, toFormat), c.degrees, 1e-9) << shown.ToUtf8();
    EXPECT_NEAR(StringToAngle(dlg.GetAngle(), 0), c.degrees, 1e-9);
  }
  // An empty text confirmed gives 0 degrees in the packed notation.
  CInputAngleDlg empty;
  ASSERT_EQ(uitest::RunModal(empty, [&] { uitest::Click(&empty, IDOK); }), IDOK);
  EXPECT_EQ(empty.GetAngle(), AngleToString(0.0, 0, 12));
}

TEST_P(EntryDialogs, NewPointOffersBothTypesAndFollowsTheChoice) {
  CInputCoordinateLibNewDlg dlg;
  // With both flags set, combo 1057 offers plane and geodetic; the dialog opens on the plane side,
  // whose label is read first.
  dlg.m_bAllowPlane = TRUE;
  dlg.m_bAllowGeodetic = TRUE;
  CString planeLabel, geodeticLabel;
  bool angleButtonsOff = false, angleButtonsOn = false;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    uitest::SaveScreenshot(&dlg, "pointlib_30171_" + Size());
    planeLabel = Text(&dlg, 1059);
    // On the plane side 1013, which opens the angle entry, and 1014 are disabled; entry 1 of 1057
    // switches to geodetic and enables them.
    angleButtonsOff = !Enabled(&dlg, 1013) && !Enabled(&dlg, 1014);
    uitest::ChooseCombo(&dlg, 1057, 1);
    geodeticLabel = Text(&dlg, 1059);
    angleButtonsOn = Enabled(&dlg, 1013) && Enabled(&dlg, 1014);
    // Spaces around the name are trimmed, leaving N7.
    SetText(&dlg, 1006, u"  N7 ");
    // Typed packed: 30.3000 gives 30.5 degrees and 114.1500, 114 degrees 15 minutes, gives 114.25.
    SetText(&dlg, 1117, u"30.3000");
    SetText(&dlg, 1210, u"114.1500");
    SetText(&dlg, 1036, u"");
    // The first entry of type combo 1058 stores POINTTYPE_ASSISTANT.
    uitest::ChooseCombo(&dlg, 1058, 0);
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(r, IDOK);
  EXPECT_EQ(planeLabel, u"坐标x:");
  EXPECT_EQ(geodeticLabel, u"纬度:");
  EXPECT_TRUE(angleButtonsOff);
  EXPECT_TRUE(angleButtonsOn);
  EXPECT_EQ(dlg.m_Point.NAME, u"N7");
  EXPECT_EQ(dlg.m_Point.CoordinateType, 1);
  EXPECT_EQ(dlg.m_Point.PointType, POINTTYPE_ASSISTANT);
  EXPECT_NEAR(dlg.m_Point.Latitude, 30.5, 1e-12);
  EXPECT_NEAR(dlg.m_Point.Longitude, 114.25, 1e-12);
  EXPECT_EQ(dlg.m_Point.Altitude, 0.0);  // an empty height is 0
}

TEST_P(EntryDialogs, AngleButtonHandsTheLatitudeThroughTheAngleEntry) {
  CInputCoordinateLibNewDlg dlg;
  CString x;
  // Registered before the click on 1013, because the angle entry runs modally inside that click
  // and must be answered there.
  uitest::OnNextDialog<CInputAngleDlg>([](CInputAngleDlg& angle) {
    TapRadio(angle, 1004);
    angle.GetDlgItem(1345)->SetWindowText(u"30.25");
    uitest::Click(&angle, IDOK);
  });
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::Click(&dlg, 1013);
                               // The 30.25 decimal degrees come back into 1117 in packed notation,
                               // so the text is read with format 0.
                               x = Text(&dlg, 1117);
                               // Closed with IDCANCEL, since only the text handed back is checked.
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  EXPECT_NEAR(StringToAngle(x, 0), 30.25, 1e-12) << x.ToUtf8();
}

TEST_P(EntryDialogs, NewPointKeepsTheListPositionOfItsType) {
  CInputCoordinateLibNewDlg dlg;  // a default point, type 3: the fourth entry
  CString chosen;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               // Read before any edit, so it shows the entry the default point's
                               // type selects.
                               chosen = uitest::ComboText(&dlg, 1058);
                               SetText(&dlg, 1006, u"P");
                               SetText(&dlg, 1117, u"1");
                               SetText(&dlg, 1210, u"2");
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  EXPECT_EQ(chosen, u"放样点");
  // The stored type comes from the chosen entry, so it is POINTTYPE_STAKEOUT.
  EXPECT_EQ(dlg.m_Point.PointType, POINTTYPE_STAKEOUT);
}

TEST_P(EntryDialogs, NewPointWithoutAnyTypeIsToldAndBecomesAPlaneInputPoint) {
  MessageBoxRecorder boxes;
  CInputCoordinateLibNewDlg dlg;
  // Geodetic is refused and m_bAllowPlane keeps its default: confirming shows the message, yet the
  // point still comes back as a plane input point with 1117 as its north.
  dlg.m_bAllowGeodetic = FALSE;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               SetText(&dlg, 1006, u"P");
                               SetText(&dlg, 1117, u"1");
                               SetText(&dlg, 1210, u"2");
                               uitest::Click(&dlg, IDOK);
                             }),
            IDOK);
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_EQ(boxes.Texts()[0], u"坐标类型为空，请重新设置！");
  EXPECT_EQ(dlg.m_Point.CoordinateType, 0);
  EXPECT_EQ(dlg.m_Point.PointType, POINTTYPE_INPUT);
  EXPECT_EQ(dlg.m_Point.North, 1.0);
}

TEST_P(EntryDialogs, EditedPointsAreLockedByTheirType) {
  struct Case {
    int type;
    bool nameOn, coordinatesOn;
  } cases[] = {{POINTTYPE_SURVEY, false, false}, {POINTTYPE_CONTROL, false, false},
               {POINTTYPE_CALCULATE, true, false}, {POINTTYPE_INPUT, true, true}};
  for (const Case& c : cases) {
    CInputCoordinateLibNewDlg dlg;
    // m_bFixedType keeps the point's own type; each case checks what that type leaves editable,
    // with both combos disabled every time.
    dlg.m_bFixedType = TRUE;
    dlg.m_Point.NAME = u"E1";
    dlg.m_Point.PointType = c.type;
    dlg.m_Point.North = 3380000.123456;
    dlg.m_Point.East = 500000.5;
    bool combosOff = false, nameOn = false, coordinatesOn = false;
    CString typeText;
    ASSERT_EQ(uitest::RunModal(dlg,
                               [&] {
                                 combosOff = !Enabled(&dlg, 1057) && !Enabled(&dlg, 1058);
                                 nameOn = Enabled(&dlg, 1006) && Enabled(&dlg, 1156);
                                 coordinatesOn = Enabled(&dlg, 1117) && Enabled(&dlg, 1210) && Enabled(&dlg, 1036);
                                 typeText = uitest::ComboText(&dlg, 1058);
                                 uitest::Click(&dlg, IDOK);
                               }),
              IDOK);
    EXPECT_TRUE(combosOff);
    EXPECT_EQ(nameOn, c.nameOn) << c.type;
    EXPECT_EQ(coordinatesOn, c.coordinatesOn) << c.type;
    // Indexed by the type value; every type in the cases lies in 0 to 4.
    const char16_t* names[] = {u"辅助点", u"测量点", u"控制点", u"输入点", u"计算点"};
    EXPECT_EQ(typeText, names[c.type]);
    EXPECT_EQ(dlg.m_Point.PointType, c.type);
    // The shown texts come back: plane values to 4 decimals.
    EXPECT_EQ(dlg.m_Point.North, 3380000.1235);
  }
}

TEST_P(EntryDialogs, EmptyNameAndIncompleteCoordinatesAreRefused) {
  MessageBoxRecorder boxes;
  // Each refusal puts the focus on the box, whose keyboard opens: closed.
  uitest::KeyboardWatch keyboards{[](CInputDlg* kb) { uitest::Click(kb, IDCANCEL); }};
  CInputCoordinateLibNewDlg dlg;
  dlg.m_bAllowPlane = TRUE;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               // A name of spaces alone counts as empty, giving the first refusal.
                               SetText(&dlg, 1006, u"   ");
                               uitest::Click(&dlg, IDOK);
                               SetText(&dlg, 1006, u"P");
                               // North was never filled and east is a single space, so the
                               // coordinates are incomplete: the second refusal.
                               SetText(&dlg, 1210, u" ");
                               uitest::Click(&dlg, IDOK);
                               // Both refusals leave the editor open, so the test closes it
                               // itself.
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  const std::vector<CString> texts = boxes.Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], u"点名不能为空，请重新输入！");
  EXPECT_EQ(texts[1], u"坐标不完整，请重新输入！");
}

TEST_P(EntryDialogs, BaseAntennaHeightFromEachMeasureMode) {
  struct Case {
    int type, mode;
    const char16_t* measured;
    double height;
  } cases[] = {{0, 0, u"2.000", 2.0931},  // R41 pole height
               {1, 2, u"1.5", 1.586},     // R43 slant height, no radius
               {0, 2, u"0.05", 0.0931},   // slant shorter than the radius
               {0, 3, u"0.10", 0.0931},   // to the tab, below its offset
               {0, 1, u"1.234", 1.234}};
  // Only the first case of each screen run saves a screenshot. Worked heights: type 0 pole 2.000
  // gives 2.0931, an added 0.0931; for type 0 the slant 0.05 and the tab 0.10 both give that
  // 0.0931 alone; type 1 slant 1.5 gives 1.586; mode 1 keeps 1.234 as measured.
  bool shot = false;
  for (const Case& c : cases) {
    CInputCoordinate_BaseAntennaDlg dlg;
    CString shown;
    ASSERT_EQ(uitest::RunModal(dlg,
                               [&] {
                                 // Type and mode are chosen before the measured value is typed,
                                 // and 1038 is read after the typing, so it shows the height
                                 // already derived.
                                 uitest::ChooseCombo(&dlg, 1039, c.type);
                                 uitest::ChooseCombo(&dlg, 1037, c.mode);
                                 SetText(&dlg, 1049, c.measured);
                                 shown = Text(&dlg, 1038);
                                 if (!shot) uitest::SaveScreenshot(&dlg, "pointlib_30250_" + Size());
                                 shot = true;
                                 uitest::Click(&dlg, IDOK);
                               }),
              IDOK);
    EXPECT_NEAR(dlg.m_Antenna.AntennaHeight, c.height, 1e-9) << c.mode;
    EXPECT_NEAR(_tstof(shown), c.height, 1e-6) << shown.ToUtf8();
    EXPECT_EQ(dlg.m_Antenna.Type, c.type);
    EXPECT_EQ(dlg.m_Antenna.MeasureMode, c.mode);
    // The measured value is kept as typed, beside the derived antenna height.
    EXPECT_NEAR(dlg.m_Antenna.MeasureHeight, _tstof(c.measured), 1e-12);
  }
}

TEST_P(EntryDialogs, BaseAntennaReopensOnItsTypeAndCancelChangesNothing) {
  CInputCoordinate_BaseAntennaDlg dlg;
  // The checks below read this as type 1, measured 1.8 and antenna height 1.886; combo 1039 must
  // open on that type.
  dlg.m_Antenna = Config_Antenna{1, 1.8, 2, 1.886};
  CString type, measured;
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               type = uitest::ComboText(&dlg, 1039);
                               measured = Text(&dlg, 1049);
                               SetText(&dlg, 1049, u"3");
                               // Cancel after typing 3 in 1049: none of m_Antenna may change.
                               uitest::Click(&dlg, IDCANCEL);
                             }),
            IDCANCEL);
  EXPECT_EQ(type, u"R43");
  EXPECT_NEAR(_tstof(measured), 1.8, 1e-12);
  EXPECT_EQ(dlg.m_Antenna.Type, 1);
  EXPECT_EQ(dlg.m_Antenna.MeasureHeight, 1.8);
  EXPECT_EQ(dlg.m_Antenna.AntennaHeight, 1.886);
}

TEST_P(EntryDialogs, BaseAntennaWithoutATypeIsRefused) {
  MessageBoxRecorder boxes;
  CInputCoordinate_BaseAntennaDlg dlg;
  // OK with this type shows one message and keeps the dialog open, so the test closes it.
  dlg.m_Antenna.Type = 7;  // no such model
  ASSERT_EQ(uitest::RunModal(dlg,
                             [&] {
                               uitest::Click(&dlg, IDOK);
                               dlg.EndDialog(IDCANCEL);
                             }),
            IDCANCEL);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], u"请选择适当的天线类型！");
}

// Every TEST_P above runs once for each size in kScreens.
INSTANTIATE_TEST_SUITE_P(Screens, EntryDialogs, ::testing::ValuesIn(kScreens));

}  // namespace
