// The five controls in one dialog, as a user sees them on both screens,
// and the numeric library's independence from the window layer.
#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "Harness.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "tiltwise/GraphCompass.h"
#include "tiltwise/GraphIncline.h"
#include "tiltwise/GraphMagnetic.h"

namespace {

using namespace gaugetest;

// The compass and both incline bars are attached to existing controls of the template by
// subclassing. The two magnetic plots are created as new child windows.
class GaugeDialog : public CDialog {
 public:
  GaugeDialog() : CDialog(kGaugeDialog) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    compass.SubclassDlgItem(kCompassId, this);
    left.SubclassDlgItem(kLeftBarId, this);
    right.SubclassDlgItem(kRightBarId, this);
    // The rectangle is given in dialog units; MapDialogRect turns it into pixels, so the plots
    // scale with each screen size.
    CRect r(2, 76, 59, 146);
    MapDialogRect(&r);
    xy.BackColor = RGB(0, 0, 0);
    xy.AxisColor = RGB(56, 104, 169);
    xy.SpareColor = RGB(0, 0, 255);
    xy.LabelColor = RGB(122, 122, 122);
    xy.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, 2001);
    CRect r2(61, 76, 118, 146);
    MapDialogRect(&r2);
    xz.AxisColor = RGB(56, 104, 169);
    xz.SpareColor = RGB(136, 253, 57);
    xz.LabelColor = RGB(122, 122, 122);
    xz.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r2, this, 2002);
    return TRUE;
  }
  // Undoes the three subclassings; the test calls it before DestroyWindow.
  void OnDestroyControls() {
    compass.UnsubclassWindow();
    left.UnsubclassWindow();
    right.UnsubclassWindow();
  }
  CGraphCompass compass;
  CGraphIncline_Left left;
  CGraphIncline_Right right;
  CGraphMagnetic_XY xy;
  CGraphMagnetic_XZ xz;
};

TEST(GaugeDialogTest, FiveControlsOnBothScreens) {
  platform::testing::TempDir dir;
  // Points SUITE_PROGRAM_DIR at a fresh temporary folder for the whole test; it is removed again
  // at the end.
  setenv("SUITE_PROGRAM_DIR", dir.path().c_str(), 1);
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(w);
    EnsureApp(w, h);
    RegisterGaugeTemplate();
    GaugeDialog dlg;
    ASSERT_TRUE(dlg.Create(kGaugeDialog));
    dlg.ShowWindow(SW_SHOW);
    dlg.compass.SetValue(60);
    dlg.compass.SetFix(300);
    dlg.left.SetValue(45);
    dlg.left.SetFix(120);
    dlg.right.SetValue(300);
    dlg.right.SetFix(200);
    // Adds 72 points, one every 5 degrees: a radius-300 circle centred at (40, −20) in XY, and a
    // radius-250 circle at height 10 in XZ. The centre points added below match those centres.
    for (int i = 0; i < 72; ++i) {
      const double a = i * 5 * 3.14159265358979 / 180;
      dlg.xy.AddTrackPoint(static_cast<int>(300 * std::cos(a)) + 40, static_cast<int>(300 * std::sin(a)) - 20, 0);
      dlg.xz.AddTrackPoint(static_cast<int>(250 * std::cos(a)), 0, static_cast<int>(250 * std::sin(a)) + 10);
    }
    dlg.xy.AddCenterPoint(40, -20, 0);
    dlg.xz.AddCenterPoint(0, 0, 10);
    dlg.xy.ZoomAll();
    dlg.xz.ZoomAll();
    // Painted: the compass built its rings, the plots show their crosses.
    ASSERT_TRUE(PumpUntil([&] { return dlg.compass.GetRing(0) > 0 && dlg.left.GetInnerFrame().Height() > 0; }));
    CRect client;
    dlg.GetClientRect(&client);
    for (CWnd* c : std::initializer_list<CWnd*>{&dlg.compass, &dlg.left, &dlg.right, &dlg.xy, &dlg.xz}) {
      CRect r;
      c->GetWindowRect(&r);
      dlg.ScreenToClient(&r);
      // Every control must lie fully inside the client area and be more than 10 pixels wide.
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom);
      EXPECT_GT(r.Width(), 10);
    }
    Screenshot(dlg.GetWidget(), "tiltwise_gauges_" + std::to_string(w) + "x" + std::to_string(h));
    dlg.OnDestroyControls();
    dlg.DestroyWindow();
  }
  unsetenv("SUITE_PROGRAM_DIR");
}

// readelf -d lists the library's dynamic section. It must have NEEDED entries, and none of them
// may mention Qt or platform_ui.
TEST(GaugeLibraryTest, NumericLibraryHasNoWindowLayerDependency) {
  ASSERT_TRUE(platform::testing::HaveProgram("readelf")) << "readelf (binutils) is needed";
  int status = -1;
  const std::string out = platform::testing::RunCommand(std::string("readelf -d '") + TILTWISE_CORE_LIBRARY + "'", &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("NEEDED"), std::string::npos);
  EXPECT_EQ(out.find("Qt"), std::string::npos) << out;
  EXPECT_EQ(out.find("platform_ui"), std::string::npos) << out;
}

}  // namespace
