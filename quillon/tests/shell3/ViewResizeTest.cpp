// The map view in the program's frame: when a work type switch gives the
// view another size, a stored survey point is drawn where the map now puts
// it. At 240 x 320 the main screen leaves the view too low to load the
// survey data; the switch brings the first load, which reads the point back
// from the data file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cartwell/MapManage.h"
#include "common/DeviceRootFixture.h"
#include "common/MapPointItem.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "res/ShellResources.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "shell/QuillonView.h"
#include "support/UiHarness.h"

namespace {

class ViewResizeTest : public DeviceRootTest {
 protected:
  // The app must exist before the device root is set up. Prog and Work are created under the host
  // root because the frame uses the device paths \Prog and \Work.
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    DeviceRootTest::SetUp();
    std::filesystem::create_directories(Host("Prog"));
    std::filesystem::create_directories(Host("Work"));
  }
  // The test body destroys the frame and nulls frame_ itself. This cleanup only runs when an
  // assert ends an iteration early. It waits for map drawing before the window goes, flushes Qt's
  // deferred deletes, and restores resources and the 480 x 640 screen for later tests.
  void TearDown() override {
    if (frame_ && frame_->GetSafeHwnd()) {
      frame_->m_MapManage.WaitForDrawing();
      frame_->DestroyWindow();  // deletes itself
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RegisterShellResources(2052);
    uitest::UseScreen(480, 640);
    DeviceRootTest::TearDown();
  }
  CMainFrame* frame_ = nullptr;
};

TEST_F(ViewResizeTest, SurveyPointFollowsTheViewAfterAWorkTypeSwitch) {
  for (const CSize screen : {CSize(480, 640), CSize(240, 320)}) {
    SCOPED_TRACE(screen.cx);
    uitest::UseScreen(screen.cx, screen.cy);
    RegisterShellResources(2052);
    // Each iteration builds its own frame and a project named P480 or P240, so the two runs never
    // share project data.
    frame_ = new CMainFrame;
    frame_->m_strProgramFolder = u"\\Prog";
    ProjectInfo info;
    info.Name = u"P" + CString(std::to_string(screen.cx).c_str());
    ASSERT_TRUE(frame_->m_Project.Create(u"\\Work", info));
    DataOption data = frame_->m_Project.GetDataOption();
    data.DataFileName = u"Survey.db";
    frame_->m_Project.SetDataOption(data);
    ASSERT_TRUE(frame_->m_PointManage.Create(frame_->m_Project.GetDataPath() + u"\\Survey.db", nullptr));
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CQuillonView);
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPED, nullptr, &context));
    // Stopping these timers keeps them from firing while the test pumps events.
    frame_->KillTimer(TIMER_HEARTBEAT);
    frame_->KillTimer(TIMER_KEEP_AWAKE);
    frame_->m_nStartTicks = 11;
    frame_->InitialUpdateFrame(nullptr, TRUE);
    auto* view = dynamic_cast<CQuillonView*>(frame_->GetActiveView());
    ASSERT_NE(view, nullptr);
    CMapManage& map = frame_->m_MapManage;
    ASSERT_TRUE(uitest::PumpUntil([&] { return view->GetWidget()->isVisible() && view->GetWidget()->height() > 20; }));
    // Only the 480-wide screen gives a view taller than 50 pixels. At 240 x 320 the view is too
    // low to load the survey data until the switch.
    EXPECT_EQ(view->GetWidget()->height() > 50, screen.cx == 480);
    CRect before;
    view->GetClientRect(&before);
    map.SetClientRect(before);
    map.SetStartCorAndScale(xyhCoord{1000.0, 2000.0, 0.0}, 0.1, 1);
    MapPointItem point;
    point.ID = 1;
    point.Name = u"K1";
    // The point is placed at the world position under client pixel (width / 2, height / 3).
    map.m_MapConvert.ClientToWorld(before.Width() / 2, before.Height() / 3, point.x, point.y);
    // Stored, then shown, as the record command does.
    PointData row;
    row.NAME = point.Name;
    row.North = point.x;
    row.East = point.y;
    row.PointType = POINTTYPE_SURVEY;
    ASSERT_TRUE(frame_->m_PointManage.AddPoint(row));
    // The ID that AddPoint assigned is copied, so the shown item matches the stored row.
    point.ID = row.ID;
    view->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&point), VIEW_ADD_POINT);

    frame_->SetWorkType(WORK_POINT_STAKEOUT, 0);
    CRect after;
    ASSERT_TRUE(uitest::PumpUntil([&] {
      view->GetClientRect(&after);
      return after.Height() != before.Height();
    }));
    CPoint at;
    // Drawing must finish and the converter must hold the new client rectangle before the pixels
    // mean anything. Then the point's centre must show the layer's outline colour, and the pixels
    // 2 left and 2 down-right must show the pen colour RGB(136, 255, 0).
    ASSERT_TRUE(uitest::PumpUntil([&] {
      map.WaitForDrawing();
      if (map.m_MapConvert.GetClientRect() != after) return false;
      map.m_MapConvert.WorldToClient(xyhCoord{point.x, point.y, 0.0}, at);
      CClientDC dc(view);
      // The square: filled with the layer's outline colour, edged by the pen.
      const auto fill = static_cast<COLORREF>(view->m_PointLayer.GetMapItem().clrOutLine);
      return dc.GetPixel(at.x, at.y) == fill && dc.GetPixel(at.x - 2, at.y) == RGB(136, 255, 0) &&
             dc.GetPixel(at.x + 2, at.y + 2) == RGB(136, 255, 0);
    })) << before.Height() << " -> " << after.Height() << " at " << at.x << "," << at.y;
    uitest::SaveScreenshot(view, "view_resize_point_" + std::to_string(screen.cx));
    const CPoint old(before.Width() / 2, before.Height() / 3);
    // The point must move more than 20 pixels vertically, or the white check at the old place
    // would prove nothing.
    ASSERT_GT(std::abs(at.y - old.y), 20);
    EXPECT_EQ(CClientDC(view).GetPixel(old.x, old.y), RGB(255, 255, 255)) << "nothing left at the old place";
    // Exactly one point, K1, must be in the layer, read back from the data file with no duplicate.
    ASSERT_EQ(view->m_PointLayer.m_arrPoint.GetSize(), 1);
    EXPECT_EQ(view->m_PointLayer.m_arrPoint[0].Name, CString(u"K1"));
    frame_->m_MapManage.WaitForDrawing();
    frame_->DestroyWindow();
    // Nulling frame_ after the explicit destroy makes TearDown skip this frame.
    frame_ = nullptr;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
