// Drawing passes on the engine's thread: order, outdated passes, and the
// manager's list operations and destruction while passes are queued.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "map_support/MapTestSupport.h"
#include "map_support/MapView.h"

namespace {
using maptest::CMapTestView;
using maptest::ScopedLayerClass;

// A layer that takes its time and notes the view each draw saw.
class CSlowLayer : public CMapLayer {
 public:
  explicit CSlowLayer(int ms = 30) : ms_(ms) {}
  void DrawAll(CDC* dc, int overlay) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms_));  // the work a real layer does
    std::lock_guard<std::mutex> hold(lock);
    seen.push_back(m_pMapConvert ? m_pMapConvert->GetStartCor().x : -1);
    overlays.push_back(overlay);
    if (dc) {
      CRect r(0, 0, 4, 4);
      dc->FillSolidRect(&r, colour);
    }
  }
  int Open() override { return m_bLoad = 1; }
  std::mutex lock;
  std::vector<double> seen;
  std::vector<int> overlays;
  COLORREF colour = RGB(0, 128, 0);

 private:
  int ms_;
};

class DrawingThread : public ::testing::Test {
 protected:
  void SetUp() override { maptest::EnsureApp(); }
};

TEST_F(DrawingThread, PassOrderAndBackground) {
  CMapTestView view;
  ASSERT_TRUE(view.Open(120, 100));
  ASSERT_TRUE(view.Settle());
  view.map.SetBackGroundColor(RGB(10, 20, 30));
  CSlowLayer a(1), b(1), overlay(1);
  overlay.colour = RGB(200, 0, 0);
  a.SetConvert(&view.map.m_MapConvert);
  {
    auto guard = CMapManage::LockDrawing();
    // stand in for map layers: element 0 is drawn last
    view.map.m_MapLayerArray.Add(&a);
    view.map.m_MapLayerArray.Add(&b);
    view.map.m_OverlayLayerArray.Add(&overlay);
  }
  view.map.SetStartCorAndScale(xyhCoord{5, 5, 0}, 1.0, 1);
  ASSERT_TRUE(view.Settle());
  EXPECT_EQ(b.seen.size(), 1u);
  EXPECT_EQ(a.overlays, std::vector<int>{0});
  EXPECT_EQ(overlay.overlays, std::vector<int>{1});
  EXPECT_EQ(maptest::BufferPixel(view.map, 1, 1), RGB(200, 0, 0));  // overlay on top
  EXPECT_EQ(maptest::BufferPixel(view.map, 50, 50), RGB(10, 20, 30));
  EXPECT_EQ(view.Pixel(50, 50), RGB(10, 20, 30));
  EXPECT_EQ(view.map.IsLoad(), 1);
  {
    auto guard = CMapManage::LockDrawing();
    view.map.m_MapLayerArray.RemoveAll();
    view.map.m_OverlayLayerArray.RemoveAll();
  }
  view.DestroyWindow();
}

TEST_F(DrawingThread, QuickChangesEndInTheLastState) {
  CMapTestView view;
  ASSERT_TRUE(view.Open(120, 100));
  CSlowLayer slow(40);
  slow.SetConvert(&view.map.m_MapConvert);
  {
    auto guard = CMapManage::LockDrawing();
    view.map.m_OverlayLayerArray.Add(&slow);
  }
  view.map.SetStartCorAndScale(xyhCoord{100, 0, 0}, 1.0, 1);
  view.map.SetStartCorAndScale(xyhCoord{200, 0, 0}, 1.0, 1);
  ASSERT_TRUE(view.Settle());
  {
    std::lock_guard<std::mutex> hold(slow.lock);
    ASSERT_FALSE(slow.seen.empty());
    EXPECT_EQ(slow.seen.back(), 200);
  }
  // A burst: outdated requests merge, the last picture is of the last state.
  // The burst is queued while the drawing lock is held, so how many passes a
  // loaded machine lets start between two pans does not decide the count.
  const long before = view.map.GetDrawnPassCount();
  {
    auto guard = CMapManage::LockDrawing();
    for (int i = 1; i <= 30; ++i) view.map.Move(CPoint(50, 50), CPoint(50, 51));
  }
  view.map.WaitForDrawing();
  EXPECT_LE(view.map.GetDrawnPassCount() - before, 3);
  {
    std::lock_guard<std::mutex> hold(slow.lock);
    EXPECT_DOUBLE_EQ(slow.seen.back(), view.map.m_MapConvert.GetStartCor().x);
  }
  {
    auto guard = CMapManage::LockDrawing();
    view.map.m_OverlayLayerArray.RemoveAll();
  }
  view.DestroyWindow();
}

TEST_F(DrawingThread, ListChangesAndDestructionWhilePassesQueue) {
  ScopedLayerClass five(5, [] { return static_cast<CMapLayer*>(new CSlowLayer(15)); });
  CMapTestView view;
  ASSERT_TRUE(view.Open(120, 100));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i) {
      MapConfigItem item;
      item.Format = 5;
      item.FullPathName.Format(u"/layer%d", i);
      view.map.InsertMapLayer(0, item);
      view.map.Load(nullptr);
      view.map.SetStartCorAndScale(xyhCoord{double(i), 0, 0}, 1.0, 1);
    }
    view.map.Clear();  // while passes are queued and one may be drawing
  }
  view.map.WaitForDrawing();
  EXPECT_EQ(view.map.m_MapLayerArray.GetSize(), 0);

  // Managers destroyed with passes still queued: the passes find them gone.
  for (int k = 0; k < 5; ++k) {
    auto preview = std::make_unique<CMapManage>();
    preview->SetOwnerView(&view);
    preview->m_MapConvert.SetClientRect(CRect(0, 0, 60, 60));
    MapConfigItem item;
    item.Format = 5;
    item.FullPathName = u"/p";
    preview->InsertMapLayer(0, item);
    preview->Load(nullptr);
    preview->SetStartCorAndScale(xyhCoord{1, 1, 0}, 2.0, 1);
    preview.reset();
  }
  view.map.SetStartCorAndScale(xyhCoord{9, 9, 0}, 1.0, 1);
  EXPECT_TRUE(view.Settle());
  view.DestroyWindow();
}

// A layer that, once, asks for a new pass while it draws, as a user who
// pans during a pass does: the pass it belongs to stops unfinished.
class CInterruptingLayer : public CMapLayer {
 public:
  explicit CInterruptingLayer(CMapManage& map) : map_(map) {}
  void DrawAll(CDC*, int) override {
    if (!armed.exchange(false)) return;
    const xyhCoord start = map_.m_MapConvert.GetStartCor();
    map_.SetStartCorAndScale(xyhCoord{start.x + 1.0, start.y, 0}, map_.m_MapConvert.GetScale(), 1);
  }
  std::atomic<bool> armed{false};

 private:
  CMapManage& map_;
};

// The first pass at a new size stops early; the next one must still give
// the buffer, and so the view, the new size.
TEST_F(DrawingThread, PassStoppedAfterAResizeLeavesTheNextOneTheNewSize) {
  for (const CSize grown : {CSize(160, 130), CSize(90, 70)}) {
    SCOPED_TRACE(grown.cx);
    CMapTestView view;
    ASSERT_TRUE(view.Open(120, 100));
    view.map.SetBackGroundColor(RGB(10, 20, 30));
    ASSERT_TRUE(view.Settle());
    CInterruptingLayer interrupting(view.map);
    {
      auto guard = CMapManage::LockDrawing();
      view.map.m_OverlayLayerArray.Add(&interrupting);
    }
    const long drawn = view.map.GetDrawnPassCount();
    interrupting.armed = true;
    view.SetWindowPos(nullptr, 0, 0, grown.cx, grown.cy, SWP_NOZORDER | SWP_NOMOVE);
    view.map.SetClientRect(CRect(0, 0, grown.cx, grown.cy));
    view.map.WaitForDrawing();
    EXPECT_FALSE(interrupting.armed);
    EXPECT_EQ(view.map.GetDrawnPassCount() - drawn, 1) << "the stopped pass is not counted";
    {
      std::lock_guard<std::mutex> hold(view.map.BufferLock());
      ASSERT_NE(view.map.m_BufferLayer.m_MemDC.GetSafeHdc(), nullptr);
      EXPECT_EQ(view.map.m_BufferLayer.m_MemDC.GetImage()->size(), QSize(grown.cx, grown.cy));
    }
    EXPECT_EQ(maptest::BufferPixel(view.map, grown.cx - 1, grown.cy - 1), RGB(10, 20, 30));
    ASSERT_TRUE(view.Settle());
    EXPECT_EQ(view.Pixel(grown.cx - 1, grown.cy - 1), RGB(10, 20, 30));
    {
      auto guard = CMapManage::LockDrawing();
      view.map.m_OverlayLayerArray.RemoveAll();
    }
    view.DestroyWindow();
  }
}

TEST_F(DrawingThread, NoOwnerViewDrawsNothing) {
  CMapManage map;
  map.m_MapConvert.SetClientRect(CRect(0, 0, 50, 50));
  map.Load(nullptr);
  map.WaitForDrawing();
  EXPECT_EQ(map.IsLoad(), 0);
  EXPECT_EQ(map.m_BufferLayer.m_MemDC.GetSafeHdc(), nullptr);
  map.Draw_ToView(0, 0);  // nothing without a view
}

}  // namespace
