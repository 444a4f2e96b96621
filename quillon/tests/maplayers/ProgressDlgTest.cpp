// The loading progress window as the map library feeds it: percentages,
// the file name, hiding, and its owner disabled until it is destroyed.
#include <gtest/gtest.h>

#include "MapLayersSupport.h"
#include "cartwell/MapLayer.h"
#include "gis/MapProgressDlg.h"
#include "support/UiHarness.h"

namespace {

// Counts the texts the percentage static is given.
class CTextCounter : public CStatic {
 public:
  int sets = 0;
  // Counts WM_SETTEXT before forwarding it, so a test can tell whether a repeated position rewrote
  // the text.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SETTEXT) ++sets;
    return CStatic::WindowProc(message, wParam, lParam);
  }
};

CString ProgressDlgText(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItemText(id, s);
  return s;
}

// Runs once for each screen size. The button is a child of a top-level owner, so Create(&button)
// can be checked to resolve to the top-level window.
class ProgressDlgTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
    ASSERT_TRUE(button.Create(u"b", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 20}, &owner, 7));
  }
  // Destroying the owner also destroys the button, which is its child.
  void TearDown() override { owner.DestroyWindow(); }
  CWnd owner;
  CButton button;
};

TEST_P(ProgressDlgTest, PositionsShowTheirPercentageOnceAndTheNameAlone) {
  auto* dlg = new CMapProgressDlg;
  // The owner is the parent's top-level window, disabled meanwhile.
  ASSERT_TRUE(dlg->Create(&button));
  EXPECT_EQ(dlg->m_pOwner, &owner);
  EXPECT_FALSE(owner.IsWindowEnabled());
  dlg->SetRange(0, 100);
  dlg->ShowWindow(SW_SHOW);
  CTextCounter percent;
  ASSERT_TRUE(percent.SubclassDlgItem(1191, dlg));
  auto* bar = static_cast<CProgressCtrl*>(dlg->GetDlgItem(1190));
  struct Step {
    int pos;
    const char16_t* shown;
  };
  // Positions are not clamped to the 0..100 range set above. The recorded texts are 50% for 150
  // and -20% for -20.
  for (const Step& s : {Step{0, u"0%"}, Step{37, u"37%"}, Step{100, u"100%"}, Step{150, u"50%"}, Step{-20, u"-20%"}}) {
    dlg->SendMessage(WM_MAP_PROGRESS, static_cast<WPARAM>(s.pos), 0);
    EXPECT_EQ(ProgressDlgText(dlg, 1191), CString(s.shown)) << s.pos;
  }
  // Sending 37 first makes the next 37 a repeat of the current position, so an unchanged count
  // shows the text was left alone.
  dlg->SendMessage(WM_MAP_PROGRESS, 37, 0);
  const int sets = percent.sets;
  dlg->SendMessage(WM_MAP_PROGRESS, 37, 0);
  EXPECT_EQ(percent.sets, sets) << "the same position leaves the text";
  const int pos = bar->GetPos();
  const std::u16string name = u"\\Storage Card\\地图\\road.shp";
  // An lParam of 1 makes wParam a pointer to a name. SendMessage is synchronous, so the local
  // string outlives its use. The bar and the percentage must stay as they were.
  dlg->SendMessage(WM_MAP_PROGRESS, reinterpret_cast<WPARAM>(name.c_str()), 1);
  EXPECT_EQ(ProgressDlgText(dlg, 1081), CString(name.c_str()));
  EXPECT_EQ(bar->GetPos(), pos);
  EXPECT_EQ(ProgressDlgText(dlg, 1191), CString(u"37%"));
  uitest::SaveScreenshot(dlg, "progress_" + std::to_string(GetParam().first));
  // The counter lives on the stack, so it is detached before the window is destroyed.
  percent.UnsubclassWindow();
  dlg->DestroyWindow();
  EXPECT_TRUE(owner.IsWindowEnabled()) << "enabled again by the destruction";
  delete dlg;
}

TEST_P(ProgressDlgTest, HidingLeavesTheOwnerDisabledUntilTheWindowGoes) {
  auto* dlg = new CMapProgressDlg;
  ASSERT_TRUE(dlg->Create(&owner));
  dlg->ShowWindow(SW_SHOW);
  // Cancel only hides the dialog: the window stays, and so does the disabled owner.
  uitest::Click(dlg, IDCANCEL);  // 隐藏
  ASSERT_TRUE(uitest::PumpUntil([&] { return !dlg->IsWindowVisible(); }));
  EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd())) << "hidden, not ended";
  EXPECT_FALSE(owner.IsWindowEnabled());
  // Enter does nothing.
  dlg->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(::IsWindow(dlg->GetSafeHwnd()));
  dlg->SendMessage(WM_MAP_PROGRESS, 50, 0);  // the load goes on
  EXPECT_EQ(ProgressDlgText(dlg, 1191), CString(u"50%"));
  delete dlg;  // the destructor destroys the window
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_P(ProgressDlgTest, AnOwnerAlreadyDisabledStaysSo) {
  owner.EnableWindow(FALSE);
  auto* dlg = new CMapProgressDlg;
  ASSERT_TRUE(dlg->Create(&owner));
  // The owner was already disabled, so the dialog does not record disabling it and must not enable
  // it again at destruction.
  EXPECT_FALSE(dlg->m_bOwnerDisabled);
  dlg->DestroyWindow();
  delete dlg;
  EXPECT_FALSE(owner.IsWindowEnabled());
}

INSTANTIATE_TEST_SUITE_P(Screens, ProgressDlgTest, ::testing::ValuesIn(maplayers::kScreens));

}  // namespace
