// The shift, four-parameter, height-fitting and geoid pages and the
// height-correction hub, driven as the user drives them at both screens.
#include <gtest/gtest.h>

#include <numbers>

#include "CoordsysFixture.h"
#include "DialogTaps.h"
#include "cartwell/CoordinateConvert.h"
#include "common/SelectFileDlg.h"
#include "coordsys/CoordinateSystemCorrectDlg.h"
#include "coordsys/CoordinateSystemFourDlg.h"
#include "coordsys/CoordinateSystemHeightFittingDlg.h"
#include "coordsys/CoordinateSystemHgtDlg.h"
#include "coordsys/CoordinateSystemParGeoidDlg.h"
#include "coordsys/CoordinateSystemVerticalDlg.h"
#include "geodesy_geoid/GeoidFixture.h"
#include "shell/MainFrame.h"

namespace {

using cstest::Text;

// Every dialog test that loops runs once per screen size here. Tests that change the screen set it
// back to 480×640 at the end, so the next test starts from the first size.
const std::pair<int, int> kParameterDlgScreens[] = {{480, 640}, {240, 320}};
// Degrees to radians. The four-parameter page keeps its rotation Ca in radians, so a typed 0°30′
// is checked as 0.5 * kDeg.
constexpr double kDeg = std::numbers::pi / 180.0;

// Dereferences GetDlgItem directly, so the ID must name a control that exists on the dialog.
bool ParameterDlgEnabled(CWnd* d, int id) { return d->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
// Assumes the window is a CDialog. Only BST_CHECKED counts, so an indeterminate box reads as
// unchecked.
bool Checked(CWnd* d, int id) { return static_cast<CDialog*>(d)->IsDlgButtonChecked(id) == BST_CHECKED; }

// The shift page rounds each value to five decimals and trims trailing zeros, keeping at least one
// decimal. For example, 12.3456789 shows as "12.34568", -0.5 as "-0.5" and 100.0 as "100.0".
TEST(ParameterPages, ShiftShowsFiveDecimalsTrimmedAndStoresTheTexts) {
  for (const auto& screen : kParameterDlgScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    CCoordinateSystemCorrectDlg dlg;
    // Fields in order Use, Dx, Dy, Dh. Use 1 shows as the ticked box 1120, and Dx, Dy and Dh fill
    // 1121 to 1123.
    dlg.m_Parameter = {1, 12.3456789, -0.5, 100.0};
    // RunModal runs the lambda while the dialog is up and returns its end code. The lambda must
    // end the dialog itself, here with OK.
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      EXPECT_TRUE(Checked(&dlg, 1120));
      EXPECT_EQ(Text(&dlg, 1121), CString(u"12.34568"));
      EXPECT_EQ(Text(&dlg, 1122), CString(u"-0.5"));
      EXPECT_EQ(Text(&dlg, 1123), CString(u"100.0"));
      uitest::SaveScreenshot(&dlg, "correct_" + std::to_string(w));
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    // The five-decimal text, not the preset double.
    EXPECT_DOUBLE_EQ(dlg.m_Parameter.Dx, 12.34568);
    EXPECT_EQ(dlg.m_Parameter.Use, 1);
  }
  // Restore the default size for later tests.
  uitest::UseScreen(480, 640);
}

// The rotation is typed as packed degrees. "0.3000" reads as 0° 30′ = 0.5°, kept in radians to
// within 1e-15. The scale Ck is kept digit for digit. Reopening shows "0.3", with trailing zeros
// trimmed, and Ck's fifteen decimals unchanged.
TEST(ParameterPages, FourParameterRotationTypedAsPackedDegreesAtBothScreens) {
  for (const auto& screen : kParameterDlgScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    CCoordinateSystemFourDlg dlg;
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      // A new dialog starts with rotation "0.0" and the box unticked.
      EXPECT_EQ(Text(&dlg, 1126), CString(u"0.0"));
      EXPECT_FALSE(Checked(&dlg, 1120));
      cstest::TapCheck(&dlg, 1120);
      EXPECT_TRUE(cstest::TypeOnKeyboard(&dlg, 1126, u"0.3000"));
      EXPECT_TRUE(cstest::TypeOnKeyboard(&dlg, 1127, u"0.000012345678901"));
      uitest::SaveScreenshot(&dlg, "four_" + std::to_string(w));
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_NEAR(dlg.m_Parameter.Ca, 0.5 * kDeg, 1e-15);
    EXPECT_DOUBLE_EQ(dlg.m_Parameter.Ck, 0.000012345678901);
    // Second run from the stored values checks that the text written on OK reads back the same.
    CCoordinateSystemFourDlg again;
    again.m_Parameter = dlg.m_Parameter;
    uitest::RunModal(again, [&] {
      EXPECT_EQ(Text(&again, 1126), CString(u"0.3"));
      EXPECT_EQ(Text(&again, 1127), CString(u"0.000012345678901"));
      uitest::Click(&again, IDCANCEL);
    });
  }
  uitest::UseScreen(480, 640);
}

// The rotation's packed text rounds the seconds to the eleven decimals it
// shows, carrying a rounded 60″, and reads back to the same text.
TEST(ParameterPages, FourParameterRotationRoundsToItsDigits) {
  // Each case gives a rotation in arc seconds and the packed text the page must show. For example,
  // 59.999999999996″ rounds to 60.00000000000″ at eleven decimals, which carries into one minute
  // and shows "0.01". In the same way, -0.0000000000004″ rounds to zero and shows "0.0" with no
  // minus sign.
  struct Case {
    double seconds;
    const char16_t* shown;
  } cases[] = {
      {0.99995, u"0.000099995"},  // no carry into the next second
      {59.999999999996, u"0.01"},
      {1.23456789012345, u"0.000123456789012"},
      {-3.5, u"-0.00035"},
      {-0.0000000000004, u"0.0"},
      {0.0, u"0.0"},
  };
  for (const Case& c : cases) {
    CCoordinateSystemFourDlg dlg;
    // Seconds to degrees, then degrees to radians.
    dlg.m_Parameter.Ca = c.seconds / 3600.0 * kDeg;
    CString first, again;
    uitest::RunModal(dlg, [&] {
      first = Text(&dlg, 1126);
      // OK re-parses the shown text into Ca, so `back` starts from the rounded rotation, not the
      // original one.
      uitest::Click(&dlg, IDOK);
    });
    CCoordinateSystemFourDlg back;
    back.m_Parameter = dlg.m_Parameter;
    uitest::RunModal(back, [&] {
      again = Text(&back, 1126);
      uitest::Click(&back, IDCANCEL);
    });
    // The seconds value is streamed so a failure names its case.
    EXPECT_EQ(first, CString(c.shown)) << c.seconds;
    // Formatting the re-parsed value must give the same text again, or each open and OK would
    // drift the rotation.
    EXPECT_EQ(again, first) << c.seconds;
  }
}

// The height-fitting page shows coefficients with up to sixteen decimals and x0 with six.
// 3456789.1234567 shows as "3456789.123457" and is stored rounded.
TEST(ParameterPages, HeightFittingKeepsSixteenDecimalsAndViewOnlyLocksAll) {
  CCoordinateSystemHeightFittingDlg dlg;
  dlg.m_Parameter.Use = 1;
  dlg.m_Parameter.a1 = 0.1234567890123456;
  dlg.m_Parameter.a5 = -1.2e-9;
  dlg.m_Parameter.x0 = 3456789.1234567;
  uitest::RunModal(dlg, [&] {
    // 1134 shows a1 and 1139 shows x0.
    EXPECT_EQ(Text(&dlg, 1134), CString(u"0.1234567890123456"));
    EXPECT_EQ(Text(&dlg, 1139), CString(u"3456789.123457"));
    uitest::Click(&dlg, IDOK);
  });
  // Exact equality: the sixteen-decimal text parses back to the very same double for a1 and a5.
  EXPECT_EQ(dlg.m_Parameter.a1, 0.1234567890123456);
  EXPECT_EQ(dlg.m_Parameter.a5, -1.2e-9);
  EXPECT_DOUBLE_EQ(dlg.m_Parameter.x0, 3456789.123457);

  CCoordinateSystemHeightFittingDlg view;
  // Set before RunModal so the dialog's initialisation already sees view-only mode.
  view.m_bReadOnly = TRUE;
  uitest::RunModal(view, [&] {
    EXPECT_FALSE(ParameterDlgEnabled(&view, 1120));
    // Every edit the page lists in kEditIds must be locked, not just the check box.
    for (int id : CCoordinateSystemHeightFittingDlg::kEditIds) EXPECT_FALSE(ParameterDlgEnabled(&view, id)) << id;
    uitest::Click(&view, IDCANCEL);
  });
}

// A field with no leading number stores 0. " 7.25m" still gives 7.25: the leading space and
// trailing letter do not stop the number being read.
TEST(ParameterPages, NoNumberReadsAsZero) {
  CCoordinateSystemCorrectDlg dlg;
  dlg.m_Parameter = {0, 1.0, 2.0, 3.0};
  uitest::RunModal(dlg, [&] {
    dlg.SetDlgItemText(1121, u"abc");
    dlg.SetDlgItemText(1122, u" 7.25m");
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(dlg.m_Parameter.Dx, 0.0);
  EXPECT_EQ(dlg.m_Parameter.Dy, 7.25);
}

// ---- Geoid page

class GeoidPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The geoid page is opened with a main frame present, because the test checks that frame's
    // converter before and after.
    uitest::EnsureApp(480, 640);
    frame_ = std::make_unique<CMainFrame>();
    // A 3 by 3 grid, which the nine values below fill, written north row first to good.GGF. The
    // point 31, 114 used below lies inside it.
    geotest::Grid g{30.0, 32.0, 113.0, 115.0, 1.0, 1.0, 3, 3, -999.0, 11.0, -22.0, {}};
    for (int i = 0; i < 9; ++i) g.v.push_back(10.0f + static_cast<float>(i));
    geotest::WriteGGF(folder_.Host("good.GGF"), g, geotest::RowOrder::FromNorth);
    // A plain-text file with the grid's extension, used to check that the page refuses files it
    // cannot read as a grid.
    cstest::WriteFile(folder_.Host("garbage.GGF"), "not a geoid grid at all");
  }
  void TearDown() override {
    // The frame is destroyed before the screen is reset.
    frame_.reset();
    uitest::UseScreen(480, 640);
  }
  // The chooser answers with a device path.
  static void Choose(const CString& path) {
    // Answers only the next file chooser, with this path and IDOK. It must be registered before
    // the click that opens the chooser, once per chooser.
    uitest::OnNextDialog<CSelectFileDlg>([=](CSelectFileDlg& f) {
      f.m_strPath = path;
      f.EndDialog(IDOK);
    });
  }
  // Gives each file both a host path, for writing it here, and the device path the dialogs see.
  cstest::DeviceFolder folder_;
  std::unique_ptr<CMainFrame> frame_;
};

// The page keeps the last readable grid. A garbage file is refused and leaves the path empty, or
// leaves an earlier good path in place. OK with no file does nothing.
TEST_F(GeoidPage, AGridIsTakenAGarbageFileRefusedAndTheProjectConverterUntouched) {
  // The project converter's answer at a point inside the grid.
  auto height = [&] {
    xyhCoord xyh;
    frame_->m_CoordinateConvert.BLHToxyh(BLHCoord{31.0, 114.0, 100.0}, xyh);
    return xyh.h;
  };
  const double before = height();
  for (const auto& screen : kParameterDlgScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    CCoordinateSystemParGeoidDlg dlg;
    // Use 1, Mode 1, no file. Mode 1 shows the first combo text asserted below.
    dlg.m_Parameter = {1, 1, u""};
    const INT_PTR r = uitest::RunModal(dlg, [&] {
      EXPECT_EQ(uitest::ComboText(&dlg, 1131), CString(u"双二次插值"));
      // No file yet: OK is refused without a word.
      uitest::Click(&dlg, IDOK);
      // Still visible: OK with an empty file neither closes the dialog nor shows a box.
      EXPECT_TRUE(dlg.IsWindowVisible());
      Choose(folder_.Device("garbage.GGF"));
      // 1003 opens the file chooser answered by Choose.
      uitest::Click(&dlg, 1003);
      EXPECT_EQ(Text(&dlg, 1062), CString());
      Choose(folder_.Device("good.GGF"));
      uitest::Click(&dlg, 1003);
      EXPECT_EQ(Text(&dlg, 1062), folder_.Device("good.GGF"));
      Choose(folder_.Device("garbage.GGF"));
      uitest::Click(&dlg, 1003);
      EXPECT_EQ(Text(&dlg, 1062), folder_.Device("good.GGF"));
      // Choosing list item 2 gives Mode 2 after OK.
      uitest::ChooseCombo(&dlg, 1131, 2);
      uitest::SaveScreenshot(&dlg, "geoid_" + std::to_string(w));
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.m_Parameter.GeoidFile, folder_.Device("good.GGF"));
    EXPECT_EQ(dlg.m_Parameter.Mode, 2);
  }
  // Exact equality, and the frame's geoid file is still empty: neither pass reached the project
  // converter.
  EXPECT_EQ(height(), before);
  EXPECT_EQ(frame_->m_CoordinateConvert.GetGeoidPar().GeoidFile, CString());
}

// Mode 3 is not offered, so the combo shows no selection (-1). On OK the mode stays 3 rather than
// being overwritten, while ticking the box still turns Use from 0 to 1.
TEST_F(GeoidPage, AModeTheListDoesNotOfferSelectsNothingAndIsKept) {
  CCoordinateSystemParGeoidDlg dlg;
  dlg.m_Parameter = {0, 3, folder_.Device("good.GGF")};
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(1131))->GetCurSel(), -1);
    cstest::TapCheck(&dlg, 1120);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(dlg.m_Parameter.Mode, 3);
  EXPECT_EQ(dlg.m_Parameter.Use, 1);
}

// ---- Hub

TEST(HeightHub, IconsFollowUseAndCancelLeavesTheCallersRecords) {
  // The hub's icons track each record's Use flag. A set flag shows 169 and a clear one 168, so
  // with only the vertical record in use the icons start 168, 169, 168.
  for (const auto& screen : kParameterDlgScreens) {
    const int w = screen.first, h = screen.second;
    uitest::UseScreen(w, h);
    CCoordinateSystemHgtDlg hub;
    hub.m_VerticalPar.Use = 1;
    hub.m_VerticalPar.DH = 1.5;
    const INT_PTR r = uitest::RunModal(hub, [&] {
      EXPECT_EQ(hub.m_nIcon[0], 168u);
      EXPECT_EQ(hub.m_nIcon[1], 169u);
      EXPECT_EQ(hub.m_nIcon[2], 168u);
      // Registered before the click, because the page runs modally inside the hub's button
      // handler.
      uitest::OnNextDialog<CCoordinateSystemHeightFittingDlg>([](CCoordinateSystemHeightFittingDlg& d) {
        cstest::TapCheck(&d, 1120);
        d.SetDlgItemText(1133, u"2.5");
        uitest::Click(&d, IDOK);
      });
      uitest::Click(&hub, 1000);
      // The hub copies the page's record as soon as the page ends with OK, so both its icon and
      // its a0 change before the hub closes.
      EXPECT_EQ(hub.m_nIcon[0], 169u);
      EXPECT_EQ(hub.m_HeightFittingPar.a0, 2.5);
      uitest::OnNextDialog<CCoordinateSystemVerticalDlg>([](CCoordinateSystemVerticalDlg& d) {
        cstest::TapCheck(&d, 1120);
        uitest::Click(&d, IDOK);
      });
      // Ticking the vertical page's box turns its Use off, so its icon drops back to 168.
      uitest::Click(&hub, 1001);
      EXPECT_EQ(hub.m_nIcon[1], 168u);
      uitest::SaveScreenshot(&hub, "hgt_" + std::to_string(w));
      uitest::Click(&hub, IDCANCEL);
    });
    // The hub itself ends with Cancel after both pages were changed.
    EXPECT_EQ(r, IDCANCEL);
  }
  uitest::UseScreen(480, 640);
}

// In view-only mode the height-fitting page opens with its edits locked. The geoid page, opened
// from 1013, still has its check box and file button enabled.
TEST(HeightHub, ViewOnlyReachesTheHeightPagesButNotTheGeoidPage) {
  CCoordinateSystemHgtDlg hub;
  hub.m_bReadOnly = TRUE;
  // The nested handlers set these flags; they are read after RunModal returns.
  bool fittingLocked = false, geoidOpen = false;
  uitest::RunModal(hub, [&] {
    uitest::OnNextDialog<CCoordinateSystemHeightFittingDlg>([&](CCoordinateSystemHeightFittingDlg& d) {
      fittingLocked = !ParameterDlgEnabled(&d, 1133);
      uitest::Click(&d, IDCANCEL);
    });
    uitest::Click(&hub, 1000);
    uitest::OnNextDialog<CCoordinateSystemParGeoidDlg>([&](CCoordinateSystemParGeoidDlg& d) {
      geoidOpen = ParameterDlgEnabled(&d, 1120) && ParameterDlgEnabled(&d, 1003);
      uitest::Click(&d, IDCANCEL);
    });
    uitest::Click(&hub, 1013);
    uitest::Click(&hub, IDOK);
  });
  EXPECT_TRUE(fittingLocked);
  EXPECT_TRUE(geoidOpen);
}

}  // namespace
