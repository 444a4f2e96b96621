// The recording dialog driven as the frame and the surveyor drive it: fixes
// sent by the frame's message, recording keys through the key window, the
// lists' texts and colours, the buttons, the average handed back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "RecordUiSupport.h"
#include "common/AngleText.h"
#include "common/ColorListCtrl.h"
#include "common/GeometryHelpers.h"
#include "common/InputDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "record/RecordPositionDlg.h"
#include "record/RecordRemarkDlg.h"
#include "record/RecordRemark_NewDlg.h"
#include "shell/FixFields.h"
#include "shell/FrameMessages.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "support/UiHarness.h"
#include "tests/stakeout_road/RoadTestSupport.h"

namespace {

using platform::testing::MessageBoxRecorder;
using recui::Cell;
using recui::Fix;
using recui::Text;
using recui::Visible;

// Background colours compared against GetItemBkColor to tell refused rows (red) from accepted ones
// (white).
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);


class RecordPositionDlgTest : public recui::RecordUiTest {
 protected:
  // A dialog for a topographic point of n epochs, the antenna a pole of
  // 1.8 m, the opening fix given.
  void Prepare(CRecordPositionDlg& dlg, int n, CGPSPositionData opening) {
    StoreCondition c;
    c.SmoothNumber = n;
    // SmoothNumber is the number of epochs to average, so n = 1 finishes as soon as the dialog
    // opens.
    dlg.m_Smooth.SetStoreCondition(c);
    dlg.m_Smooth.SetPointKind(0);
    // The opening fix is shown before any Send and counts as the first epoch.
    dlg.m_LastFix = opening;
    dlg.m_Antenna.MeasureMode = 0;
    dlg.m_Antenna.MeasureHeight = 1.8;
    // The pole's height is computed as Pole does, so the expected heights later in the file come
    // out the same way the dialog's do.
    dlg.m_Antenna.AntennaHeight = Pole(1.8);
    dlg.m_strName = u"P1";
    dlg.m_strCode = u"";
  }
  // The measured height is turned into a height for measure mode 0 of the test antenna.
  static double Pole(double measured) { return CalcAntennaHeight(recui::TestAntenna(), 0, measured); }
};

TEST_P(RecordPositionDlgTest, AveragesFixesWithColoursAndButtons) {
  MessageBoxRecorder boxes;
  const double ant = Pole(1.8);
  CRecordPositionDlg dlg;
  // The seventh Fix argument is the one averaged into PosDelay at the end of the test.
  std::vector<CGPSPositionData> kept = {Fix(4, 100.0, 200.0, 10.0, 0.01, 0.02, 1, ant)};
  Prepare(dlg, 5, kept[0]);
  INT_PTR result = uitest::RunModal(dlg, [&] {
    // While the dialog is open, it is the frame's position and key target with hotkeys off. Both
    // registrations are checked again to be gone after it closes.
    EXPECT_EQ(frame_->m_hWndPosition, dlg.GetSafeHwnd());
    EXPECT_EQ(frame_->m_hWndKeyForward, dlg.GetSafeHwnd());
    EXPECT_FALSE(frame_->m_bHotkeyEnable);
    EXPECT_FALSE(dlg.GetStyle() & WS_CAPTION);
    EXPECT_EQ(dlg.m_ListQuality.GetItemCount(), 7);
    EXPECT_EQ(dlg.m_ListPosition.GetItemCount(), 6);
    EXPECT_EQ(dlg.m_ListPosition.GetItemText(0, 0), CString(u"坐标x"));
    // The record row counts the epochs held before the fix shown was added.
    EXPECT_EQ(Cell(dlg.m_ListQuality, 0), CString(u"<0/5>"));
    EXPECT_TRUE(Visible(&dlg, 1010));
    EXPECT_FALSE(Visible(&dlg, IDOK));
    EXPECT_EQ(Cell(dlg.m_ListPosition, 0), CString(u"100.0000"));
    EXPECT_EQ(Text(&dlg, 1020), CString(u"1.8000"));

    // A float fix is shown red and refused; the count stays.
    Send(Fix(5, 101, 201, 11, 0.01, 0.02, 1, ant));
    EXPECT_EQ(Cell(dlg.m_ListQuality, 0), CString(u"<1/5>超过限制！"));
    EXPECT_EQ(dlg.m_ListQuality.GetItemBkColor(0), kRed);
    EXPECT_EQ(dlg.m_ListQuality.GetItemBkColor(1), kRed);
    EXPECT_EQ(Cell(dlg.m_ListQuality, 1), CString(u"<14/20>浮点解"));
    // HRMS over with VRMS within stays white; both over turns red.
    Send(Fix(4, 101, 201, 11, 0.2, 0.02, 1, ant));
    EXPECT_EQ(dlg.m_ListQuality.GetItemBkColor(2), kWhite);
    EXPECT_EQ(Cell(dlg.m_ListQuality, 2), CString(u"0.2000/0.0200"));
    Send(Fix(4, 101, 201, 11, 0.2, 0.2, 9, ant));
    EXPECT_EQ(dlg.m_ListQuality.GetItemBkColor(2), kRed);
    EXPECT_EQ(dlg.m_ListQuality.GetItemBkColor(3), kRed);
    // None of the three refused fixes was added, so only the opening epoch is held.
    EXPECT_EQ(dlg.m_Smooth.GetCount(), 1);
    // An invalid fix is refused too.
    CGPSPositionData invalid = Fix(4, 101, 201, 11, 0.01, 0.02, 1, ant);
    invalid.Valid = 0;
    Send(invalid);
    EXPECT_EQ(dlg.m_Smooth.GetCount(), 1);

    // kept mirrors every epoch the dialog accepts, so the mean can be checked against it later.
    kept.push_back(Fix(4, 100.012, 200.004, 10.021, 0.01, 0.02, 2, ant));
    Send(kept.back());
    // The count is 2 while the row shows 1, as the comment above the first row check explains.
    EXPECT_EQ(Cell(dlg.m_ListQuality, 0), CString(u"<1/5>"));
    EXPECT_EQ(dlg.m_ListQuality.GetItemBkColor(1), kWhite);
    // The satellite notification refreshes the lists only.
    Send(kept.back(), POSITION_NEW_SATELLITES);
    EXPECT_EQ(dlg.m_Smooth.GetCount(), 2);
    // Three more epochs make five with the opening one and kept[1], which completes the average.
    for (double d : {0.003, -0.007, 0.011}) {
      kept.push_back(Fix(4, 100.0 + d, 200.0 - d, 10.0 + 2 * d, 0.01, 0.02, 3, ant));
      Send(kept.back());
    }
    EXPECT_EQ(dlg.m_Smooth.GetCount(), 5);
    EXPECT_EQ(Cell(dlg.m_ListQuality, 0), CString(u"<5/5>采集完成！"));
    EXPECT_EQ(dlg.m_ListQuality.GetItemBkColor(0), kWhite);
    EXPECT_FALSE(Visible(&dlg, 1010));
    EXPECT_TRUE(Visible(&dlg, IDOK));
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    // Complete: later fixes leave the lists alone.
    const CString x = Cell(dlg.m_ListPosition, 0);
    Send(Fix(4, 500, 500, 50, 0.01, 0.02, 1, ant));
    EXPECT_EQ(Cell(dlg.m_ListPosition, 0), x);
    uitest::SaveScreenshot(&dlg, "record_position_30187_" + recui::ScreenName(GetParam().first));
    // Recording keys act on release only.
    Key(WM_KEYDOWN, 0x70);
    EXPECT_TRUE(dlg.GetSafeHwnd() && dlg.IsWindowVisible());
    Key(WM_KEYUP, 0x70);
  });
  ASSERT_EQ(result, IDOK);
  EXPECT_TRUE(boxes.Shown().empty());
  const CGPSPositionData avg = dlg.m_Smooth.GetAveragePosition();
  // numpy's mean of the five epochs kept.
  std::string rows;
  char line[200];
  for (const auto& k : kept) {
    // %.17g prints each double so that it reads back exactly, letting numpy average the same
    // values.
    std::snprintf(line, sizeof line, "[%.17g,%.17g,%.17g],", k.Grid.x, k.Grid.y, k.Grid.h);
    rows += line;
  }
  int status = -1;
  const auto want = recui::Numbers(platform::testing::RunCommand(
      "python3 -c 'import numpy as np; print(*np.mean(np.array([" + rows + "]), axis=0))'", &status));
  ASSERT_EQ(status, 0) << "numpy is needed (python3-numpy)";
  ASSERT_EQ(want.size(), 3u);
  // A relative tolerance, because the grid values are large.
  EXPECT_NEAR(avg.Grid.x, want[0], 1e-12 * std::fabs(want[0]));
  EXPECT_NEAR(avg.Grid.y, want[1], 1e-12 * std::fabs(want[1]));
  EXPECT_NEAR(avg.Grid.h, want[2], 1e-12 * std::fabs(want[2]));
  EXPECT_EQ(avg.PosDelay, 2);  // (1 + 2 + 3 + 3 + 3) / 5 = 2.4
  // Closed: nothing is registered any more.
  EXPECT_EQ(frame_->m_hWndPosition, nullptr);
  EXPECT_EQ(frame_->m_hWndKeyForward, nullptr);
}

// The opening fix and two sends make three epochs with mean x (10 + 10.3 + 10.6) / 3 = 10.3.
// Typing 2.0 before stopping swaps the antenna height, so the height becomes 5.3 + Pole(1.8) -
// Pole(2.0).
TEST_P(RecordPositionDlgTest, StopAfterThreeOfFiveStoresTheirMeanWithTheTypedHeight) {
  MessageBoxRecorder boxes;
  const double ant = Pole(1.8);
  CRecordPositionDlg dlg;
  Prepare(dlg, 5, Fix(4, 10.0, 20.0, 5.0, 0.01, 0.02, 1, ant));
  uitest::RunModal(dlg, [&] {
    Send(Fix(4, 10.3, 20.3, 5.3, 0.01, 0.02, 1, ant));
    Send(Fix(4, 10.6, 20.6, 5.6, 0.01, 0.02, 1, ant));
    dlg.GetDlgItem(1020)->SetWindowText(u"2.0000");
    // 1010 stops collecting early, after which it hides and OK takes its place.
    uitest::Click(&dlg, 1010);
    EXPECT_FALSE(Visible(&dlg, 1010));
    EXPECT_TRUE(Visible(&dlg, IDOK));
    uitest::Click(&dlg, IDOK);
  });
  const CGPSPositionData avg = dlg.m_Smooth.GetAveragePosition();
  EXPECT_EQ(dlg.m_Smooth.GetCount(), 3);
  EXPECT_NEAR(avg.Grid.x, 10.3, 1e-9);
  EXPECT_NEAR(avg.Grid.h, 5.3 + ant - Pole(2.0), 1e-9);
  EXPECT_NEAR(FixAntennaHeight(avg), Pole(2.0), 1e-12);
  EXPECT_DOUBLE_EQ(dlg.m_Antenna.MeasureHeight, 2.0);
}

TEST_P(RecordPositionDlgTest, NameOfBlanksIsRefusedAndPresetKeyBecomesItsCode) {
  MessageBoxRecorder boxes;
  // A refused name opens the keyboard; the watch cancels it so the dialog can go on.
  uitest::KeyboardWatch keyboards([](CInputDlg* k) { k->EndDialog(IDCANCEL); });
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"DL", u"电力线"});
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"FW", u"房屋"});
  // A code equal to a preset's first field is stored as that preset's second ("DL" becomes 电力线). A
  // code matching no first field ("DLX", or the text 房屋 itself) is stored as typed.
  struct Case {
    const char16_t* code;
    const char16_t* stored;
  } cases[] = {{u"DL", u"电力线"}, {u"DLX", u"DLX"}, {u"房屋", u"房屋"}};
  for (const Case& c : cases) {
    CRecordPositionDlg dlg;
    Prepare(dlg, 1, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
    boxes.Clear();
    INT_PTR r = uitest::RunModal(dlg, [&] {
      CComboBox* combo = static_cast<CComboBox*>(dlg.GetDlgItem(1064));
      // Both presets added above fill the code list.
      EXPECT_EQ(combo->GetCount(), 2);
      dlg.GetDlgItem(1006)->SetWindowText(u"   ");
      uitest::Click(&dlg, IDOK);
      EXPECT_TRUE(dlg.IsWindowVisible());
      // Blanks on either side are trimmed, so "  K7 " is stored as K7, while a name of blanks
      // alone was refused just before.
      dlg.GetDlgItem(1006)->SetWindowText(u"  K7 ");
      combo->SetWindowText(c.code);
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"点名不能为空，请输入！"));
    EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
    EXPECT_EQ(dlg.m_strName, CString(u"K7"));
    EXPECT_EQ(dlg.m_strCode, CString(c.stored));
  }
}

TEST_P(RecordPositionDlgTest, MeasureModeChangeShiftsTheAverageByThePhaseCentreDifference) {
  MessageBoxRecorder boxes;
  const double ant = Pole(1.8);
  CRecordPositionDlg dlg;
  // With n = 1 the average is complete at once, so OK shows and the stop button is hidden.
  Prepare(dlg, 1, Fix(4, 1, 2, 30.0, 0.01, 0.02, 1, ant));
  uitest::RunModal(dlg, [&] {
    EXPECT_TRUE(Visible(&dlg, IDOK));
    EXPECT_FALSE(Visible(&dlg, 1010));
    uitest::ChooseCombo(&dlg, 1018, 1);
    dlg.EndDialog(IDCANCEL);
  });
  // Switching to mode 1 recomputes the height for the same measured 1.8 and shifts both the grid
  // and the corrected heights by ant - vertical.
  const double vertical = CalcAntennaHeight(recui::TestAntenna(), 1, 1.8);
  EXPECT_NEAR(dlg.m_Smooth.GetAveragePosition().Grid.h, 30.0 + ant - vertical, 1e-9);
  EXPECT_NEAR(dlg.m_Smooth.GetAveragePosition().CorrectedPosition.H, 30.0 + ant - vertical, 1e-9);
  EXPECT_EQ(dlg.m_Antenna.MeasureMode, 1);
  EXPECT_NEAR(dlg.m_Antenna.AntennaHeight, vertical, 1e-12);
}

TEST_P(RecordPositionDlgTest, OkAsksAboutAZeroHeightTypedHereNotTheStoredOne) {
  struct Case {
    const char16_t* typed;
    int answer;
    INT_PTR result;
    size_t boxes;
  } cases[] = {{u"1.8", IDYES, IDOK, 0}, {u"0", IDNO, IDCANCEL, 1}, {u"0", IDYES, IDOK, 1}};
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    boxes.Answer(c.answer);
    Config_Antenna stored;  // the receiver settings hold a zero height
    frame_->m_GPSConfig.SetAntenna(stored);
    CRecordPositionDlg dlg;
    Prepare(dlg, 1, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
    INT_PTR r = uitest::RunModal(dlg, [&] {
      dlg.GetDlgItem(1020)->SetWindowText(c.typed);
      uitest::Click(&dlg, IDOK);
      // Only the No case is still open here.
      if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(r, c.result) << CString(c.typed);
    ASSERT_EQ(boxes.Shown().size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(boxes.Texts()[0], CString(u"天线高为0，确定要存储吗？"));
      EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, MB_YESNO);
    }
  }
}

// An invalid opening fix with three epochs wanted leaves no average to store.
TEST_P(RecordPositionDlgTest, OkWithoutAnAverageIsRefused) {
  MessageBoxRecorder boxes;
  CRecordPositionDlg dlg;
  CGPSPositionData opening = Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8));
  opening.Valid = 0;
  Prepare(dlg, 3, opening);
  INT_PTR r = uitest::RunModal(dlg, [&] {
    // 0xC2 is a recording key, so its release tries to store and is refused with the box below,
    // leaving the dialog open.
    Key(WM_KEYUP, 0xC2);
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(r, IDCANCEL);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"坐标数据无效，不能保存！"));
  EXPECT_EQ(boxes.Shown()[0].type, MB_OK | MB_ICONEXCLAMATION);
}

// The vendor library of a Getac hand-held, made for the test in its program
// folder: it reports a serial number.
const char* const kGetacLibrary =
    "int GetSerialNumber(unsigned short* b, int n, int r) {"
    "  const char* s = \"RG123456\"; int i; (void)r;"
    "  for (i = 0; i < 8 && i < n; ++i) b[i] = (unsigned short)s[i];"
    "  return 1; }";

// The first pass uses the frame as made by the fixture, with no vendor library. The second pass
// builds the library under Host() and makes a new frame so that it is asked.
TEST_P(RecordPositionDlgTest, KeyC1RecordsOnlyOnHandHeldsOfAnotherMake) {
  for (bool getac : {false, true}) {
    if (getac) {
      ASSERT_TRUE(platform::testing::HaveProgram("cc")) << "a C compiler makes the vendor library";
      std::ofstream(Host("externapi.c")) << kGetacLibrary;
      int status = -1;
      // Compiler errors are sent to stdout (2>&1) so that they appear in the failure message.
      const std::string out = platform::testing::RunCommand("cc -shared -fPIC -o '" +
                                                            Host("ProgramDir/externapi.so").string() + "' '" +
                                                            Host("externapi.c").string() + "' 2>&1",
                                                            &status);
      ASSERT_EQ(status, 0) << out;
      frame_ = std::make_unique<CMainFrame>();  // the frame asks the library once, when it is made
      ASSERT_TRUE(frame_->m_DeviceInfo.IsOK());
      EXPECT_EQ(frame_->m_DeviceInfo.GetSerialNumber(), CString(u"RG123456"));
    } else {
      ASSERT_FALSE(frame_->m_DeviceInfo.IsOK());
    }
    MessageBoxRecorder boxes;
    CRecordPositionDlg dlg;
    Prepare(dlg, 1, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
    bool openAfterC1 = false;
    // On the other make, 0xC1 stores and closes. On the Getac hand-held it does nothing and 0xC4
    // stores instead, so both passes end with IDOK.
    INT_PTR r = uitest::RunModal(dlg, [&] {
      Key(WM_KEYUP, 0x75);  // not a recording key
      EXPECT_TRUE(dlg.IsWindowVisible());
      Key(WM_KEYUP, 0xC1);
      openAfterC1 = dlg.GetSafeHwnd() && dlg.IsWindowVisible();
      if (openAfterC1) Key(WM_KEYUP, 0xC4);  // the other recording keys still record
      if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(openAfterC1, getac);
    EXPECT_EQ(r, IDOK);
  }
}

// The dialog opens with no stakeout target set.
TEST_P(RecordPositionDlgTest, StakeoutRowsShowQuestionMarksWithoutATarget) {
  for (int type : {WORK_POINT_STAKEOUT, WORK_LINE_STAKEOUT, WORK_CURVE_STAKEOUT}) {
    frame_->m_nWorkType = type;
    MessageBoxRecorder boxes;
    CRecordPositionDlg dlg;
    Prepare(dlg, 3, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
    uitest::RunModal(dlg, [&] {
      Send(Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
      // Point stakeout adds three delta rows that show "?", while the line and curve stakeouts add
      // two rows left empty.
      if (type == WORK_POINT_STAKEOUT) {
        EXPECT_EQ(dlg.m_ListPosition.GetItemCount(), 9);
        EXPECT_EQ(dlg.m_ListPosition.GetItemText(0, 0), CString(u"△x"));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Cell(dlg.m_ListPosition, i), CString(u"?"));
      } else {
        EXPECT_EQ(dlg.m_ListPosition.GetItemCount(), 8);
        EXPECT_EQ(dlg.m_ListPosition.GetItemText(0, 0), CString(u"偏距"));
        EXPECT_EQ(Cell(dlg.m_ListPosition, 0), CString());
        EXPECT_EQ(Cell(dlg.m_ListPosition, 1), CString());
      }
      EXPECT_EQ(Text(&dlg, 1006), CString(u"P1"));
      dlg.EndDialog(IDCANCEL);
    });
  }
}

// Each coordinate row shows its own value whatever rows the work type puts
// before them.
TEST_P(RecordPositionDlgTest, CoordinateRowsShowTheirValuesInEveryWorkType) {
  struct Case {
    int workType;
    int first;  // the row of 坐标x
  } cases[] = {{WORK_POINT_SURVEY, 0},  {WORK_POINT_STAKEOUT, 3}, {WORK_SCREEN_POINT_STAKEOUT, 3},
               {WORK_LINE_STAKEOUT, 2}, {WORK_ROAD_STAKEOUT, 2},  {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("work type " + std::to_string(c.workType));
    frame_->m_nWorkType = c.workType;
    MessageBoxRecorder boxes;
    CRecordPositionDlg dlg;
    Prepare(dlg, 3, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
    uitest::RunModal(dlg, [&] {
      CGPSPositionData f = Fix(4, 1234.5, 6789.25, 45.125, 0.01, 0.02, 1, Pole(1.8));
      // The latitude and longitude rows show CorrectedPosition through AngleToString with 6
      // decimals, and the height row its H.
      f.CorrectedPosition = BLHCoord{30.5, 114.25, 45.125};
      Send(f);
      const char16_t* titles[] = {u"坐标x", u"坐标y", u"坐标h", u"纬度", u"经度", u"高程"};
      const CString values[] = {
          u"1234.5000", u"6789.2500", u"45.1250", AngleToString(30.5, 0, 6), AngleToString(114.25, 0, 6), u"45.1250"};
      ASSERT_EQ(dlg.m_ListPosition.GetItemCount(), c.first + 6);
      for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dlg.m_ListPosition.GetItemText(c.first + i, 0), CString(titles[i]));
        EXPECT_EQ(Cell(dlg.m_ListPosition, c.first + i), values[i]) << CString(titles[i]).ToUtf8();
      }
      dlg.EndDialog(IDCANCEL);
    });
  }
  // The work type is set back to point survey after the loop.
  frame_->m_nWorkType = WORK_POINT_SURVEY;
}

// The name is GPS_ followed by yymmdd_hhmmss, with the seconds rounded. 59.6 and 59.5 round up to
// 60, which carries through the minute, hour, day, month and year (2026-12-31 to 270101). 2028 is
// a leap year, so 28 February carries to the 29th, while 59.49 stays 59.
TEST_P(RecordPositionDlgTest, AutoNameCarriesARoundedSixtiethSecond) {
  struct Case {
    DateData date;
    TimeData time;
    const char16_t* name;
  } cases[] = {{{2026, 12, 12}, {10, 20, 30.4}, u"GPS_261212_102030"},
               {{2026, 12, 31}, {23, 59, 59.6}, u"GPS_270101_000000"},
               {{2028, 2, 28}, {23, 59, 59.5}, u"GPS_280229_000000"},
               {{2026, 3, 1}, {8, 5, 59.49}, u"GPS_260301_080559"}};
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CRecordPositionDlg dlg;
    CGPSPositionData f = Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8));
    f.LocalDate = c.date;
    f.LocalTime = c.time;
    Prepare(dlg, 1, f);
    dlg.m_bAutoName = 1;
    uitest::RunModal(dlg, [&] { uitest::Click(&dlg, IDOK); });
    EXPECT_EQ(dlg.m_strName, CString(c.name));
  }
}

TEST_P(RecordPositionDlgTest, HiddenNameAndCodeAndTiltRows) {
  MessageBoxRecorder boxes;
  WorkOption option = frame_->m_Project.GetWorkOption();
  // Compensation type 2 adds four tilt rows, raising the quality list from 7 rows to 11.
  option.CompensationType = 2;
  frame_->m_Project.SetWorkOption(option);
  CRecordPositionDlg dlg;
  Prepare(dlg, 3, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
  // This flag hides the name and code controls and the buttons beside them.
  dlg.m_bHideNameCode = 1;
  uitest::RunModal(dlg, [&] {
    for (int id : {1006, 1064, 1044, 1013, 1014}) EXPECT_FALSE(Visible(&dlg, id)) << id;
    EXPECT_EQ(dlg.m_ListQuality.GetItemCount(), 11);
    EXPECT_EQ(dlg.m_ListQuality.GetItemText(7, 0), CString(u"倾斜角度"));
    EXPECT_EQ(dlg.m_ListQuality.GetItemText(10, 0), CString(u"倾斜改正h"));
    uitest::SaveScreenshot(&dlg, "record_position_30187_tilt_" + recui::ScreenName(GetParam().first));
    dlg.EndDialog(IDCANCEL);
  });
}

// With the name hidden (power-line survey names its points in the store
// dialog after this one) an empty name is no reason to stay.
TEST_P(RecordPositionDlgTest, HiddenEmptyNameIsNotAskedFor) {
  MessageBoxRecorder boxes;
  CRecordPositionDlg dlg;
  Prepare(dlg, 1, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
  dlg.m_strName = u"";
  dlg.m_bHideNameCode = 1;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(Visible(&dlg, 1006));
    uitest::Click(&dlg, IDOK);
    if (dlg.IsWindowVisible()) dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(r, IDOK);
  // Any box shown fails the test and reports its text.
  for (const CString& text : boxes.Texts()) ADD_FAILURE() << text.ToUtf8();
  EXPECT_EQ(dlg.m_strName, CString());
  EXPECT_TRUE(dlg.m_Smooth.GetAveragePosition().Valid);
}

TEST_P(RecordPositionDlgTest, ChoosingTheSameEntryLeavesTheCodeToTheTask) {
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"DL", u"电力线"});
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"FW", u"房屋"});
  frame_->m_nWorkType = WORK_ROAD_STAKEOUT;
  // A road due north from the origin at mileage 0: the fixes lie at 1.
  platform::testing::TempDir roads;
  ASSERT_TRUE(frame_->m_RoadwayStakeout.GetRoadTask().SetRoad(StraightRoad(roads.path(), 0.0, 0.0, 100.0, 0.0)));
  MessageBoxRecorder boxes;
  CRecordPositionDlg dlg;
  Prepare(dlg, 5, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
  uitest::RunModal(dlg, [&] {
    // The road task's mileage of the fix is the untouched code.
    EXPECT_EQ(Text(&dlg, 1064), CString(u"1.0000"));
    CComboBox* combo = static_cast<CComboBox*>(dlg.GetDlgItem(1064));
    combo->SetCurSel(0);
    // UpdateData copies "DL" into the code without a selection-change notification, so choosing
    // entry 0 next matches the code already held.
    dlg.UpdateData(TRUE);  // the dialog's code is now "DL"
    uitest::ChooseCombo(&dlg, 1064, 0);  // the same entry again: not an edit
    Send(Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
    EXPECT_EQ(Text(&dlg, 1064), CString(u"1.0000"));
    // A different entry counts as an edit, so the next fix no longer overwrites the code with the
    // mileage.
    uitest::ChooseCombo(&dlg, 1064, 1);  // another entry: the code is the user's
    Send(Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
    EXPECT_EQ(Text(&dlg, 1064), CString(u"FW"));
    dlg.EndDialog(IDCANCEL);
  });
}

TEST_P(RecordPositionDlgTest, PresetsEditedFromTheDialogFillTheCodeList) {
  MessageBoxRecorder boxes;
  frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"DL", u"电力线"});
  CRecordPositionDlg dlg;
  Prepare(dlg, 3, Fix(4, 1, 2, 3, 0.01, 0.02, 1, Pole(1.8)));
  dlg.m_strCode = u"K9";
  uitest::RunModal(dlg, [&] {
    CComboBox* combo = static_cast<CComboBox*>(dlg.GetDlgItem(1064));
    EXPECT_EQ(combo->GetCount(), 1);
    // The pair handler is registered from inside the list handler, so it attaches to the dialog
    // that 1062 opens and not to the list itself.
    uitest::OnNextDialog<CRecordRemarkDlg>([](CRecordRemarkDlg& list) {
      uitest::OnNextDialog<CRecordRemark_NewDlg>([](CRecordRemark_NewDlg& pair) {
        pair.GetDlgItem(1019)->SetWindowText(u"SJ");
        pair.GetDlgItem(1156)->SetWindowText(u"水井");
        uitest::Click(&pair, IDOK);
      });
      uitest::Click(&list, 1062);
      list.EndDialog(IDCANCEL);  // the window's close box
    });
    // 1014 opens the preset list. When it closes, the combo is refilled with the new pair while
    // the typed code K9 is kept.
    uitest::Click(&dlg, 1014);
    ASSERT_EQ(combo->GetCount(), 2);
    CString second;
    combo->GetLBText(1, second);
    EXPECT_EQ(second, CString(u"SJ"));
    EXPECT_EQ(Text(&dlg, 1064), CString(u"K9"));
    dlg.EndDialog(IDCANCEL);
  });
}

// Each test runs once per screen pair, and the first value names the screenshots.
INSTANTIATE_TEST_SUITE_P(Screens, RecordPositionDlgTest,
                         ::testing::Values(std::pair{480, 640}, std::pair{240, 320}));

}  // namespace
