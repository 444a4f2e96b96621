/*
 * Builds the map view test fixture. SetUp prepares the app screen, the device root, a host "Prog"
 * folder, a message box recorder and a frame. MakeView opens a visible popup view and runs its
 * initial update. Every teardown path waits for the frame's map drawing first.
 */
#include "ViewTestSupport.h"

#include "cartwell/MapManage.h"
#include "platform/testing/Pump.h"
#include "support/UiHarness.h"

namespace viewtest {

void ViewTest::SetUp() {
  uitest::EnsureApp(480, 640);
  DeviceRootTest::SetUp();
  std::filesystem::create_directories(Host("Prog"));
  boxes_ = std::make_unique<platform::testing::MessageBoxRecorder>();
  frame_ = std::make_unique<CMainFrame>();
  frame_->m_strProgramFolder = u"\\Prog";
}

void ViewTest::TearDown() {
  if (frame_) frame_->m_MapManage.WaitForDrawing();
  // DestroyView waits on frame_, so the frame is reset only after it.
  DestroyView();
  frame_.reset();
  boxes_.reset();
  uitest::UseScreen(480, 640);
  DeviceRootTest::TearDown();
}

CQuillonView* ViewTest::MakeView(int width, int height) {
  DestroyView();
  view_ = new CQuillonView;
  EXPECT_TRUE(view_->CreateEx(0, nullptr, u"view", WS_POPUP | WS_VISIBLE, CRect(0, 0, width, height), nullptr, 0));
  view_->OnInitialUpdate();
  return view_;
}

void ViewTest::DestroyView() {
  if (frame_) frame_->m_MapManage.WaitForDrawing();
  if (view_ && view_->GetSafeHwnd()) view_->DestroyWindow();
  view_ = nullptr;
}

void ViewTest::Repaint() {
  frame_->m_MapManage.WaitForDrawing();
  // The predicate never turns true, so this only pumps pending events until the timeout of 20.
  platform::testing::PumpUntil([] { return false; }, 20);
  view_->Invalidate(FALSE);
  view_->UpdateWindow();
}

COLORREF ViewTest::Pixel(int x, int y) {
  CClientDC dc(view_);
  return dc.GetPixel(x, y);
}

void ViewTest::SendFix(const CGPSPositionData& fix) {
  // The fix travels by address in WPARAM; SendMessage returns only after the handler runs.
  view_->SendMessage(WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&fix), POSITION_NEW_FIX);
}

CGPSPositionData Fix(int quality, double x, double y, int utcYear) {
  CGPSPositionData f;
  f.Valid = 1;
  f.PosType = quality;
  f.Grid = xyhCoord{x, y, 0.0};
  f.SatellitesLocked = 12;
  f.SatellitesTracked = 14;
  f.UTCDate = DateData{utcYear, 5, 6};
  f.LocalDate = f.UTCDate;
  f.LocalTime = TimeData{13, 45, 27.6};
  return f;
}

}  // namespace viewtest
