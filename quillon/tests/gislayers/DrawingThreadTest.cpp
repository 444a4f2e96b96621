// The three overlays change on this thread while a drawing thread draws
// them under g_csMapDraw, as the map manager's thread does. Without the
// lock each change takes, the arrays would be resized under the reader
// (the thread sanitizer reports it; a plain run may crash).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "LayerSupport.h"
#include "cartwell/MapManage.h"
#include "gis/Entity.h"
#include "gis/EntityMapLayer.h"
#include "gis/PointMapLayer.h"
#include "gis/StakeoutMapLayer.h"
#include "project/PointData.h"
#include "stakeout/StakeoutTask.h"

namespace {

class GrowingTask : public CStakeoutTask {
 public:
  int GetStakeoutType() const override { return 1; }
  BOOL GetExtent(double& minX, double& maxX, double& minY, double& maxY) override {
    if (m_Track.empty()) return FALSE;
    minX = maxX = m_Track.front().x;
    minY = maxY = m_Track.front().y;
    return TRUE;
  }
  void DrawObjects(CDC* dc) override {
    for (const xyhCoord& p : m_Track) dc->SetPixel(static_cast<int>(p.y) % 240, static_cast<int>(p.x) % 320, 0);
  }
};

std::unique_ptr<CEntity> Line(long id, int n, double shift) {
  auto e = std::make_unique<CEntity>();
  e->m_Head.EntityName = u"L";
  e->m_Head.Type = 1;
  e->m_Head.EntityID = static_cast<std::int32_t>(id);
  for (int i = 0; i < n; ++i) {
    auto* v = new PointGPSData;
    v->North = 10 + (id * 7 + i * 13) % 300 + shift;
    v->East = 10 + (id * 11 + i * 5) % 220;
    e->m_Vertices.Add(v);
  }
  return e;
}

}  // namespace

TEST(DrawingThread, ChangesWhileTheThreadDrawsTakeTheLock) {
  gislayers::EnsureApp();
  gislayers::Canvas canvas(240, 320);
  CEntityMapLayer features;
  for (int kind : {2, 1, 0}) {
    auto* g = new CEntityMapGroup(kind);
    g->m_strEntityName = kind == 1 ? u"L" : kind == 2 ? u"A" : u"P";
    g->m_strFontName = u"";
    features.m_arGroup.Add(g);
  }
  CPointMapLayer points;
  CStakeoutMapLayer stakeout;
  GrowingTask task;
  for (CMapLayer* layer : std::initializer_list<CMapLayer*>{&features, &points, &stakeout})
    layer->SetConvert(&canvas.convert);

  std::atomic<bool> stop{false};
  std::atomic<int> passes{0};
  std::thread drawer([&] {
    while (!stop) {
      {
        auto guard = CMapManage::LockDrawing();
        features.DrawAll(&canvas.dc, 1);
        points.DrawAll(&canvas.dc, 1);
        stakeout.DrawAll(&canvas.dc, 1);
      }
      ++passes;
      std::this_thread::yield();
    }
  });
  // Wait for the thread to be drawing before changing anything.
  while (passes == 0) std::this_thread::yield();
  for (int i = 0; i < 1000; ++i) {
    auto line = Line(i, 3 + i % 5, 0);
    ASSERT_TRUE(features.AddEntity(line.get()));
    if (i % 3 == 0) {
      auto moved = Line(i, 2 + i % 4, 1.5);
      ASSERT_TRUE(features.UpdateEntity(moved.get()));
    }
    if (i % 5 == 4) {
      ASSERT_TRUE(features.RemoveEntity(i - 2));
    }
    MapPointItem p;
    p.ID = i;
    p.x = 10 + i % 300;
    p.y = 10 + (i * 3) % 220;
    points.AddPoint(p, nullptr);
    if (i % 100 == 99) points.Clear();
    if (i % 2 == 0) {
      stakeout.SetWorkMode(&task);
    } else {
      auto guard = CMapManage::LockDrawing();
      task.m_Track.push_back(xyhCoord{static_cast<double>(i % 300), static_cast<double>(i % 220), 0});
      stakeout.Clear();
    }
  }
  const int before = passes;
  // Let the thread finish at least one more pass over the final state.
  while (passes < before + 2) std::this_thread::yield();
  stop = true;
  drawer.join();
  EXPECT_GT(passes.load(), 2);
  EXPECT_EQ(features.m_arGroup[1]->m_arPolyline.GetSize(), 1000 - 200);
  EXPECT_EQ(points.m_arrPoint.GetSize(), 0);
}
