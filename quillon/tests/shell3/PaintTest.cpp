// The view's paint: nothing on a sliver, one more paint after a measurement,
// the stakeout overlay by work type, the correction-link icon and its radio
// text, and a recorded point that survives the next repaint.
#include <algorithm>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "cartwell/MapManage.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "common/MapPointItem.h"
#include "platform/testing/Pump.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSConfig.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "support/UiHarness.h"

namespace viewtest {
namespace {

// Adds to the view fixture a view opened at a given size, world-to-pixel conversion, a darkness
// test over a rectangle and a setter for the receiver's data link.
class PaintTest : public ViewTest {
 protected:
  CQuillonView* Open(int width, int height) {
    MakeView(width, height);
    CMapManage& map = frame_->m_MapManage;
    CRect client;
    view_->GetClientRect(&client);
    // The map manager takes the view's real client rect before the start and scale are set, so the
    // conversion matches the window.
    map.SetClientRect(client);
    map.SetStartCorAndScale(xyhCoord{1000.0, 2000.0, 0.0}, 0.1, 1);
    Repaint();
    return view_;
  }
  // Where a world point falls in the view, by the map's own conversion.
  CPoint ClientOf(double x, double y) const {
    CPoint p;
    frame_->m_MapManage.m_MapConvert.WorldToClient(xyhCoord{x, y, 0.0}, p);
    return p;
  }
  // A pixel counts as dark when its three channels sum below 200; white sums to 765.
  bool AnyDark(const CRect& r) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF c = Pixel(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) return true;
      }
    return false;
  }
  // Each setting is read from the frame's config, changed and written back, so other fields keep
  // their values.
  void SetLink(int receiverType, int dataLink, int differential, int channel = 1) {
    Config_GPSParameter receiver = frame_->m_GPSConfig.GetGPSParameter();
    receiver.InstrumentType = receiverType;
    frame_->m_GPSConfig.SetGPSParameter(receiver);
    Config_WorkingMode mode = frame_->m_GPSConfig.GetWorkingMode();
    mode.DataLink.Type = dataLink;
    mode.Option.DifferentialType = differential;
    mode.DataLink.UHF.ChannelNumber = channel;
    // Frequencies 433.125 + 0.5 i fill the eight table entries, so channel 3 reads 434.125.
    for (int i = 0; i < 8; ++i) mode.DataLink.UHF.FrequencyofChannel[i] = 433.125 + 0.5 * i;
    frame_->m_GPSConfig.SetWorkingMode(mode);
  }
};

TEST_F(PaintTest, SliverOfTwoPixelsPaintsNothing) {
  // Each size is two pixels in one direction.
  for (auto size : {std::pair{2, 400}, std::pair{400, 2}}) {
    Open(size.first, size.second);
    CMapManage& map = frame_->m_MapManage;
    // The pointer memory holds one entry, so any change by the paint would show.
    map.m_PointerCoordArray.RemoveAll();
    map.m_PointerCoordArray.Add(xyhCoord{1.0, 2.0, 0.0});
    // Saved to show the paint leaves the map's client rect as it was.
    const CRect mapClient = map.m_MapConvert.GetClientRect();
    const int before = view_->m_nPaintCount;
    view_->Invalidate(FALSE);
    view_->UpdateWindow();
    // The count is unchanged: the paint does nothing at this size.
    EXPECT_EQ(view_->m_nPaintCount, before);
    // Not even the pointer memory is touched.
    EXPECT_EQ(map.m_PointerCoordArray.GetSize(), 1);
    EXPECT_EQ(map.m_MapConvert.GetClientRect(), mapClient);
  }
}

TEST_F(PaintTest, DroppedMeasurementBringsExactlyOneMorePaint) {
  Open(480, 400);
  CMouseListenerManage* listeners = frame_->m_MapManage.GetMouseListenerManage();
  ASSERT_NE(listeners, nullptr);
  // With the measuring tool active, three measured points form a polyline.
  listeners->SetMouseListenerKey(MAP_LISTENER_KEY, MAP_OPERATE_MEASURE);
  CMouseListenerView* listener = listeners->GetMouseListener();
  ASSERT_NE(listener, nullptr);
  for (int i = 0; i < 3; ++i) listener->m_arMeasurePoint.Add(xyhCoord{1010.0 + i, 2010.0 + 2 * i, 0.0});
  const int before = view_->m_nPaintCount;
  view_->Invalidate(FALSE);
  view_->UpdateWindow();
  // The paint empties the measured points, counts once and leaves an update region behind.
  EXPECT_EQ(listener->m_arMeasurePoint.GetSize(), 0);
  EXPECT_EQ(view_->m_nPaintCount, before + 1);
  // The paint asked for one more, and that one asks for none.
  EXPECT_TRUE(view_->GetUpdateRect(nullptr));
  view_->UpdateWindow();
  EXPECT_EQ(view_->m_nPaintCount, before + 2);
  EXPECT_FALSE(view_->GetUpdateRect(nullptr));

  // One measured point is no polyline: no extra paint.
  listener->m_arMeasurePoint.Add(xyhCoord{1010.0, 2010.0, 0.0});
  // The single point is still emptied by the paint.
  view_->Invalidate(FALSE);
  view_->UpdateWindow();
  EXPECT_EQ(listener->m_arMeasurePoint.GetSize(), 0);
  EXPECT_FALSE(view_->GetUpdateRect(nullptr));
}

TEST_F(PaintTest, LinkIconByReceiverMakeDataLinkAndDifferentialType) {
  struct Row {
    int receiver, dataLink, differential;
    UINT icon;
  };
  // Receiver type, data link, differential type and the expected icon id; an id of 0 is no icon,
  // as for receiver 0 with data link 0. Receiver 3 with data link 0 or 2 shares 243 at
  // differential 10.
  const Row rows[] = {
      {0, 2, 10, 190}, {0, 1, 10, 189}, {0, 4, 7, 186}, {0, 3, 0, 188}, {0, 5, 0, 239}, {0, 0, 10, 0},
      {3, 0, 10, 243}, {3, 2, 10, 243}, {3, 2, 7, 244}, {3, 0, 0, 189}, {1, 1, 2, 189},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.receiver << "/" << r.dataLink << "/" << r.differential);
    Config_GPSParameter receiver;
    receiver.InstrumentType = r.receiver;
    Config_WorkingMode mode;
    mode.DataLink.Type = r.dataLink;
    mode.Option.DifferentialType = r.differential;
    EXPECT_EQ(CQuillonView::LinkIconId(receiver, mode), r.icon);
  }
  // On the screen: the radio mast's orange at the top left, nothing with
  // no data link.
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    // The view takes three quarters of the screen height: 480 on the 640 screen, 240 on the 320
    // one.
    Open(screen.first, screen.second * 3 / 4);
    SetLink(0, 2, 0);
    Repaint();
    const COLORREF c = Pixel(4, 4);
    EXPECT_EQ(GetRValue(c), 255);
    // The top left pixel of the icon with data link 2.
    EXPECT_NEAR(GetGValue(c), 150, 10);
    SetLink(0, 0, 0);
    Repaint();
    // With data link 0 the same pixel shows the map background.
    EXPECT_EQ(Pixel(4, 4), frame_->m_MapManage.m_MapConvert.GetBackGroundColor());
    uitest::SaveScreenshot(view_, "view_link_" + std::to_string(screen.first));
  }
}

TEST_F(PaintTest, RadioTextSitsBesideTheIconAndMarksAChannelOffTheTable) {
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    // Icon width 32 on the wide screen, 16 on the narrow one.
    const int w = screen.first > 240 ? 32 : 16;
    Open(screen.first, screen.second * 3 / 4);
    SetLink(0, 2, 0, 3);
    Repaint();
    CRect box;
    {
      // The client DC lives only in this block, so it is released before the pixels are read.
      CClientDC dc(view_);
      box = view_->DrawLinkIcon(&dc);
    }
    // The text box for w = 32 is (84, 2, 190, 42) and for w = 16 is (52, 2, 158, 26).
    EXPECT_EQ(box, CRect(2 * (w + 10), 2, 2 * (w + 63), w + 10));
    EXPECT_TRUE(AnyDark(box));
    // A 38-pixel strip two pixels right of the box holds no text.
    EXPECT_FALSE(AnyDark(CRect(box.right + 2, box.top, box.right + 40, box.bottom)));
  }
  Config_DataLink_UHF radio;
  for (int i = 0; i < 8; ++i) radio.FrequencyofChannel[i] = 433.125 + 0.5 * i;
  radio.ChannelNumber = 3;
  // Channel numbers count from 1: channel 3 reads entry 2, 433.125 + 1.0.
  EXPECT_EQ(CQuillonView::RadioChannelText(radio), CString(u"3 434.125"));
  radio.ChannelNumber = 8;
  EXPECT_EQ(CQuillonView::RadioChannelText(radio), CString(u"8 436.625"));
  radio.ChannelNumber = 9;
  // 9 and 0 fall outside the eight entries, so the frequency reads ?.
  EXPECT_EQ(CQuillonView::RadioChannelText(radio), CString(u"9 ?"));
  radio.ChannelNumber = 0;
  EXPECT_EQ(CQuillonView::RadioChannelText(radio), CString(u"0 ?"));
  // Channel 9 on the screen paints its text without reading past the table.
  SetLink(0, 2, 0, 9);
  Repaint();
}

TEST_F(PaintTest, MarkedPowerLinePointsOnlyInPowerLineSurvey) {
  Open(480, 400);
  const CPoint c = ClientOf(1020.0, 2024.0);
  frame_->m_ElectricLine.m_MarkedPoints.push_back(xyhCoord{1020.0, 2024.0, 0.0});
  frame_->m_nWorkType = WORK_ELECTRIC_SURVEY;
  Repaint();
  // The marked point is drawn red 8 pixels to its left and 8 above it.
  EXPECT_EQ(Pixel(c.x - 8, c.y), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(c.x, c.y - 8), RGB(255, 0, 0));
  frame_->m_nWorkType = WORK_LINE_STAKEOUT;
  Repaint();
  // Outside power-line survey the mark is absent.
  EXPECT_NE(Pixel(c.x - 8, c.y), RGB(255, 0, 0));
}

TEST_F(PaintTest, PaintEndsThePromptOfTheCurrentWorkTypesTaskOnly) {
  Open(480, 400);
  CMainFrame& f = *frame_;
  // Each task's prompt state, which the paint's last overlay call resets.
  struct Flag {
    const char* name;
    int* flag;
  };
  const Flag flags[] = {
      {"screen point", &f.m_ScreenPointStakeout.m_bInPromptRange},
      {"point", &f.m_PointStakeout.m_bInPromptRange},
      {"line", &f.m_LineStakeout.m_bPromptLinesShown},
      {"curve", &f.m_CurveStakeout.m_bInPromptRange},
      {"road", &f.m_RoadwayStakeout.m_bInPromptRange},
      {"power line", &f.m_ElectricLine.m_bPromptLinesShown},
      {"feature point", &f.m_MapFeatureStakeout.m_PointPart.m_bInPromptRange},
      {"feature line", &f.m_MapFeatureStakeout.m_LinePart.m_bPromptLinesShown},
      {"geology pegs", &f.m_GeologyStakeout.m_PointPart.m_bInPromptRange},
      {"geology line", &f.m_GeologyStakeout.m_LinePart.m_bPromptLinesShown},
      {"computed line", &f.m_ComputedLineStakeout.m_bPromptLinesShown},
  };
  struct Case {
    int workType, mode;
    std::vector<std::string> reset;
  };
  // Work type 21 in mode 1 ends both geology prompts, in mode 2 only the line's; 17 in mode 0 ends
  // none.
  const Case cases[] = {
      {0, 0, {}},
      {1, 0, {}},
      {20, 0, {}},
      {11, 0, {"screen point"}},
      {12, 0, {"point"}},
      {13, 0, {"line"}},
      {14, 0, {"curve"}},
      {15, 0, {"road"}},
      {16, 0, {"power line"}},
      {17, 0, {}},
      {17, 1, {"feature point"}},
      {17, 2, {"feature line"}},
      {21, 1, {"geology pegs", "geology line"}},
      {21, 2, {"geology line"}},
      {22, 0, {"computed line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "work type " << c.workType << " mode " << c.mode);
    // Every flag is raised before each case, so a 0 after the paint can only come from that paint.
    for (const Flag& fl : flags) *fl.flag = 1;
    f.m_nWorkType = c.workType;
    // Feature and geology modes are set only for their own work types and reset to 0 otherwise.
    f.m_MapFeatureStakeout.SetSelectMode(c.workType == 17 ? c.mode : 0);
    f.m_GeologyStakeout.SetStakeMode(c.workType == 21 ? c.mode : 0);
    Repaint();
    for (const Flag& fl : flags) {
      // A flag is expected at 0 only when its name is in the case's list.
      const bool expectReset = std::find(c.reset.begin(), c.reset.end(), fl.name) != c.reset.end();
      EXPECT_EQ(*fl.flag, expectReset ? 0 : 1) << fl.name;
    }
  }
}

TEST_F(PaintTest, WorkTypeSwitchBindsTheStakeoutLayer) {
  Open(480, 400);
  struct Step {
    int workType;
    void* bound;
  };
  CMainFrame& f = *frame_;
  // The layer keeps its previous binding for 11 (the curve task after 14); 22 binds the line
  // stakeout task, and 1, 20 and 0 bind none.
  const Step steps[] = {
      {12, &f.m_PointStakeout},   {13, &f.m_LineStakeout}, {22, &f.m_LineStakeout},    {14, &f.m_CurveStakeout},
      {11, &f.m_CurveStakeout},   {15, &f.m_RoadwayStakeout}, {16, &f.m_ElectricLine}, {17, &f.m_MapFeatureStakeout},
      {21, &f.m_GeologyStakeout}, {1, nullptr},            {20, nullptr},              {0, nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.workType);
    f.m_nWorkType = s.workType;
    view_->SendMessage(WM_VIEW_COMMAND, 0, VIEW_WORK_TYPE_CHANGED);
    // The bound task is compared by address.
    EXPECT_EQ(static_cast<void*>(view_->m_StakeoutLayer.GetWorkMode()), s.bound);
  }
}

TEST_F(PaintTest, RecordedPointSurvivesTheNextRepaint) {
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    Open(screen.first, screen.second * 3 / 4);
    MapPointItem item;
    item.ID = 7;
    item.Name = u"P7";
    item.x = 1015.0;
    item.y = 2012.0;
    // The item's address travels in wParam with the VIEW_ADD_POINT command.
    view_->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&item), VIEW_ADD_POINT);
    ASSERT_EQ(view_->m_PointLayer.m_arrPoint.GetSize(), 1);
    const CPoint c = ClientOf(item.x, item.y);
    // The repaint copies the cached picture; no drawing pass runs between.
    view_->Invalidate(FALSE);
    view_->UpdateWindow();
    // Dark red two pixels either side of the point shows it drawn as recorded.
    EXPECT_EQ(Pixel(c.x - 2, c.y), RGB(136, 0, 0));
    EXPECT_EQ(Pixel(c.x + 2, c.y), RGB(136, 0, 0));
    uitest::SaveScreenshot(view_, "view_recorded_point_" + std::to_string(screen.first));
  }
}

// A resize changes where every point lies on the screen (the start
// coordinate is the view's bottom left): after it the survey points are
// drawn at their new places and nothing stays at the old ones.
TEST_F(PaintTest, SurveyPointsFollowAResize) {
  // Two height changes at a fixed width, one on each screen, and one that halves both sides.
  struct Resize {
    CSize screen, before, after;
  } resizes[] = {{{480, 640}, {480, 300}, {480, 560}}, {{240, 320}, {240, 150}, {240, 280}},
                 {{480, 640}, {480, 560}, {240, 280}}};
  for (const Resize& r : resizes) {
    SCOPED_TRACE(testing::Message() << r.before.cx << "x" << r.before.cy << " to " << r.after.cx << "x" << r.after.cy);
    uitest::UseScreen(r.screen.cx, r.screen.cy);
    Open(r.before.cx, r.before.cy);
    // Inside the smallest view (24 m x 15 m from the start).
    const xyhCoord points[] = {{1002.0, 2003.0, 0}, {1007.0, 2012.0, 0}, {1013.0, 2021.0, 0}};
    for (int i = 0; i < 3; ++i) {
      MapPointItem item;
      item.ID = i + 1;
      item.Name.Format(u"P%d", i + 1);
      item.x = points[i].x;
      item.y = points[i].y;
      view_->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&item), VIEW_ADD_POINT);
    }
    Repaint();
    std::vector<CPoint> old;
    for (const xyhCoord& p : points) {
      old.push_back(ClientOf(p.x, p.y));
      // Drawn as recorded, or by a pass since.
      const COLORREF edge = Pixel(old.back().x - 2, old.back().y);
      // Dark red marks a point drawn when recorded, (136, 255, 0) one drawn by a map pass.
      ASSERT_TRUE(edge == RGB(136, 0, 0) || edge == RGB(136, 255, 0)) << edge;
    }

    // SWP_NOMOVE and SWP_NOZORDER change only the size.
    view_->SetWindowPos(nullptr, 0, 0, r.after.cx, r.after.cy, SWP_NOZORDER | SWP_NOMOVE);
    CRect client;
    view_->GetClientRect(&client);
    ASSERT_EQ(client.Size(), r.after);
    // The paint after the resize asks for a pass at the new size; the pass
    // makes the view paint again.
    Repaint();
    // The first repaint already handed the new client rect to the map.
    ASSERT_EQ(frame_->m_MapManage.m_MapConvert.GetClientRect(), client);
    Repaint();
    for (size_t i = 0; i < old.size(); ++i) {
      const CPoint now = ClientOf(points[i].x, points[i].y);
      // The start is the bottom left, so a new height moves every point's row.
      ASSERT_NE(now, old[i]);
      ASSERT_TRUE(client.PtInRect(now));
      // Drawn by the map's pass: the layer's pen.
      EXPECT_EQ(Pixel(now.x - 2, now.y), RGB(136, 255, 0)) << i;
      EXPECT_EQ(Pixel(now.x + 2, now.y), RGB(136, 255, 0)) << i;
      // An old place still on screen and more than 12 pixels from the new one must be white again.
      if (client.PtInRect(old[i]) && !CRect(now.x - 12, now.y - 12, now.x + 12, now.y + 12).PtInRect(old[i])) {
        EXPECT_EQ(Pixel(old[i].x - 2, old[i].y), RGB(255, 255, 255)) << i;
      }
    }
    uitest::SaveScreenshot(view_, "view_points_after_resize_" + std::to_string(r.after.cx));
  }
}

// Pen-move with the pan tool: while the pen is down the picture follows it
// and the map stays where it was; the pen-up moves the map by the drag.
TEST_F(PaintTest, PanDragShowsThePictureFollowingThePenBeforeTheMapMoves) {
  for (auto screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    uitest::UseScreen(screen.first, screen.second);
    Open(screen.first, screen.second * 3 / 4);
    MapPointItem item;
    item.ID = 1;
    item.Name = u"P1";
    item.x = 1015.0;
    item.y = 2012.0;
    view_->SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&item), VIEW_ADD_POINT);
    const CPoint c = ClientOf(item.x, item.y);
    ASSERT_EQ(Pixel(c.x - 2, c.y), RGB(136, 0, 0));
    // The pan command comes through WM_COMMAND, as a menu would send it.
    view_->SendMessage(WM_COMMAND, MAKEWPARAM(CQuillonView::CMD_PAN, 0), 0);
    const xyhCoord start = frame_->m_MapManage.m_MapConvert.GetStartCor();
    // On the 480 screen the pen goes down at (120, 160) and is dragged by (48, 40); on the 240
    // screen at (60, 80) by (24, 20).
    const CPoint down(screen.first / 4, screen.second / 4), shift(screen.first / 10, screen.second / 16);
    view_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    for (int step = 1; step <= 3; ++step) {
      // Three moves of a third each; integer division gives (16, 13), (32, 26), (48, 40) on the
      // wide screen.
      const CPoint at = down + CPoint(shift.x * step / 3, shift.y * step / 3);
      view_->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
    EXPECT_EQ(Pixel(c.x + shift.x - 2, c.y + shift.y), RGB(136, 0, 0));
    EXPECT_EQ(Pixel(c.x + shift.x + 2, c.y + shift.y), RGB(136, 0, 0));
    // The picture moved: the point's old place is white while the start is unchanged.
    EXPECT_EQ(Pixel(c.x - 2, c.y), RGB(255, 255, 255));
    EXPECT_EQ(frame_->m_MapManage.m_MapConvert.GetStartCor().x, start.x);
    EXPECT_EQ(frame_->m_MapManage.m_MapConvert.GetStartCor().y, start.y);
    uitest::SaveScreenshot(view_, "view_pan_drag_" + std::to_string(screen.first));
    // Pen-up: the map moves by the scale times the pixels dragged.
    const CPoint up = down + shift;
    view_->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    const xyhCoord moved = frame_->m_MapManage.m_MapConvert.GetStartCor();
    // Dragging 40 pixels down raises x by 40 x 0.1 = 4 m, and 48 pixels right lowers y by 4.8 m.
    EXPECT_NEAR(moved.x, start.x + shift.y * 0.1, 1e-9);
    EXPECT_NEAR(moved.y, start.y - shift.x * 0.1, 1e-9);
    // After the move the point sits at its old pixel plus the drag.
    EXPECT_EQ(ClientOf(item.x, item.y), c + shift);
  }
}

}  // namespace
}  // namespace viewtest
