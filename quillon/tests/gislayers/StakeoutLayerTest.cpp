// The stakeout layer hands every content question to the current task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerSupport.h"
#include "gis/StakeoutMapLayer.h"
#include "stakeout/StakeoutTask.h"

namespace {

// Records the calls it gets and answers from its fields.
class RecordingTask : public CStakeoutTask {
 public:
  int GetStakeoutType() const override { return 99; }
  // The fixed extent 1..4 lets the test check that the layer passes the task's numbers through
  // unchanged.
  BOOL GetExtent(double& minX, double& maxX, double& minY, double& maxY) override {
    calls.push_back("extent");
    minX = 1, maxX = 2, minY = 3, maxY = 4;
    return TRUE;
  }
  void DrawObjects(CDC* dc) override {
    calls.push_back("draw");
    lastDc = dc;
  }
  BOOL SelectInRect(CRect rect) override {
    calls.push_back("select");
    lastRect = rect;
    return selectAnswer;
  }
  void DrawSelection(CDC*) override { calls.push_back("highlight"); }
  // selectionIsNull switches between returning no vector and returning the field, so the layer's
  // null and non-null paths can both be reached.
  std::vector<int>* GetSelection() override { return selectionIsNull ? nullptr : &selection; }
  BOOL HitTest(CPoint point, SurveyCoord& out) override {
    calls.push_back("hit");
    out.Name = u"T";
    out.Coord.x = point.x;
    return TRUE;
  }
  std::vector<std::string> calls;
  CDC* lastDc = nullptr;
  CRect lastRect;
  BOOL selectAnswer = TRUE;
  bool selectionIsNull = false;
  std::vector<int> selection;
};

}  // namespace

// Without a task, every query answers false or null, and DrawAll with a null DC returns without
// touching it.
TEST(StakeoutLayer, DefaultsAndNoTask) {
  CStakeoutMapLayer layer;
  const MapConfigItem item = layer.GetMapItem();
  EXPECT_EQ(item.Format, 7);
  EXPECT_EQ(item.LayerName, CString(u"放样图层"));
  EXPECT_EQ(item.Visible, 1);
  EXPECT_EQ(item.Select, 1);
  EXPECT_EQ(layer.GetType(), 7);
  double a = 0, b = 0, c = 0, d = 0;
  EXPECT_FALSE(layer.GetRange(a, b, c, d, 0));
  EXPECT_FALSE(layer.SelectEntity(CPoint(0, 0), CPoint(5, 5)));
  EXPECT_FALSE(layer.IsSelected());
  EXPECT_EQ(layer.GetSelectFIDArray(), nullptr);
  SurveyCoord out;
  EXPECT_FALSE(layer.GetCatchCoordinate(CPoint(1, 1), out));
  layer.DrawAll(nullptr, 1);  // nothing to reach
}

TEST(StakeoutLayer, ForwardsToTheTaskAndFollowsVisibility) {
  gislayers::Canvas canvas(240, 320);
  RecordingTask task;
  CStakeoutMapLayer layer;
  layer.SetConvert(&canvas.convert);
  layer.SetWorkMode(&task);
  EXPECT_EQ(layer.GetWorkMode(), &task);

  double a = 0, b = 0, c = 0, d = 0;
  ASSERT_TRUE(layer.GetRange(a, b, c, d, 1));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(d, 4);
  layer.DrawAll(&canvas.dc, 1);
  EXPECT_EQ(task.lastDc, &canvas.dc);
  // The two corners become the task's rectangle as given: (3, 4) and (30, 40) give CRect(3, 4, 30,
  // 40).
  EXPECT_TRUE(layer.SelectEntity(CPoint(3, 4), CPoint(30, 40)));
  EXPECT_EQ(task.lastRect, CRect(3, 4, 30, 40));
  task.selectAnswer = FALSE;
  EXPECT_FALSE(layer.SelectEntity(CPoint(3, 4), CPoint(30, 40)));
  layer.DrawSelectEntity(&canvas.dc);
  layer.DrawSelectEntity(nullptr);  // no DC: not forwarded
  SurveyCoord out;
  ASSERT_TRUE(layer.GetCatchCoordinate(CPoint(7, 8), out));
  EXPECT_EQ(out.Name, CString(u"T"));
  // The recorded order shows that each forwarded layer call reached the task once. The highlight
  // with a null DC left no entry.
  EXPECT_EQ(task.calls,
            (std::vector<std::string>{"extent", "draw", "select", "select", "highlight", "hit"}));

  // Hidden: extent and drawing still forwarded, highlight and snapping not.
  MapConfigItem item = layer.GetMapItem();
  item.Visible = 0;
  layer.SetMapItem(item);
  task.calls.clear();
  EXPECT_TRUE(layer.GetRange(a, b, c, d, 0));
  layer.DrawAll(&canvas.dc, 0);
  layer.DrawSelectEntity(&canvas.dc);
  EXPECT_FALSE(layer.GetCatchCoordinate(CPoint(7, 8), out));
  EXPECT_EQ(task.calls, (std::vector<std::string>{"extent", "draw"}));

  // Not selectable: no snapping either.
  item.Visible = 1;
  item.Select = 0;
  layer.SetMapItem(item);
  // Select 0 blocks snapping even on a visible layer.
  EXPECT_FALSE(layer.GetCatchCoordinate(CPoint(7, 8), out));

  // Clear drops the task pointer. After that, nothing is forwarded and GetRange returns false.
  layer.Clear();
  EXPECT_EQ(layer.GetWorkMode(), nullptr);
  task.calls.clear();
  EXPECT_FALSE(layer.GetRange(a, b, c, d, 0));
  layer.DrawAll(&canvas.dc, 1);
  EXPECT_TRUE(task.calls.empty());
}

// An empty task selection counts as nothing selected. A non-empty one is copied into the layer's
// id array in the same order.
TEST(StakeoutLayer, SelectionOfTheTask) {
  RecordingTask task;
  CStakeoutMapLayer layer;
  layer.SetWorkMode(&task);
  task.selectionIsNull = true;
  EXPECT_FALSE(layer.IsSelected());
  EXPECT_EQ(layer.GetSelectFIDArray(), nullptr);
  task.selectionIsNull = false;
  EXPECT_FALSE(layer.IsSelected());  // empty
  task.selection = {4, 0, 9};
  EXPECT_TRUE(layer.IsSelected());
  CArray<long, long>* ids = layer.GetSelectFIDArray();
  ASSERT_NE(ids, nullptr);
  ASSERT_EQ(ids->GetSize(), 3);
  EXPECT_EQ((*ids)[0], 4);
  EXPECT_EQ((*ids)[2], 9);
  // Clearing the layer's own list leaves the task's selection alone.
  layer.ClearSelectEntity();
  EXPECT_EQ(task.selection.size(), 3u);
}
