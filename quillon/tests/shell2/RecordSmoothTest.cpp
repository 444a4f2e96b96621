// Averaged vertices of the feature being collected, fix by fix: the gates,
// the time and distance steps, the vertex made from the average, a point
// feature stopping after its vertex and a line collecting on.
#include <gtest/gtest.h>

#include <memory>

#include "RecordSupport.h"
#include "gis/Entity.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "record/PositionSmooth.h"

namespace {

using rectest::Fix;
using rectest::LooseCondition;

// Fixture for attribute collection: the frame holds raw pointers to a feature and a smoother that
// the fixture owns, so each test drives the frame's smoothing while reading both objects directly.
class RecordSmoothTest : public rectest::RecordTest {
 protected:
  void SetUp() override {
    rectest::RecordTest::SetUp();
    frame_->m_nWorkType = WORK_ATTRIBUTE_COLLECT;
    feature_ = std::make_unique<CEntity>();
    frame_->m_pCollectEntity = feature_.get();
    frame_->m_pCollectSmooth = &smooth_;
  }
  // The frame's pointers are cleared before anything is freed, so it never holds a pointer to a
  // freed feature. Each vertex and its GPS coordinate are then deleted, and the array is emptied.
  void TearDown() override {
    frame_->m_pCollectEntity = nullptr;
    frame_->m_pCollectSmooth = nullptr;
    for (INT_PTR i = 0; i < feature_->m_Vertices.GetSize(); ++i) {
      delete feature_->m_Vertices[i]->pGPSCoordinate;
      delete feature_->m_Vertices[i];
    }
    feature_->m_Vertices.RemoveAll();
    rectest::RecordTest::TearDown();
  }
  // The same condition goes to the GIS store condition and to the smoother, and Start(1) puts the
  // smoother into collecting. In these tests autoMode 0 steps by time, 1 by distance and 2 takes
  // manual vertices only, while smooth is the number of fixes averaged per vertex.
  void Condition(int autoMode, double step, int smooth) {
    const StoreCondition c = LooseCondition(autoMode, step, smooth);
    frame_->m_RecordConfig.SetStoreCondition_GIS(c);
    smooth_.SetStoreCondition(c);
    smooth_.Start(1);
  }
  // Counts how many segment actions the view recorded, one per vertex the frame added to the
  // feature.
  int Segments() const {
    int n = 0;
    for (LPARAM a : view_->actions) n += a == VIEW_ENTITY_SEGMENT;
    return n;
  }

  std::unique_ptr<CEntity> feature_;
  CPositionSmooth smooth_;
};

TEST_F(RecordSmoothTest, LineFeatureTakesTheAverageOfEachThreeFixesAsAVertex) {
  feature_->m_Head.Type = 1;
  Condition(0, 0.0, 3);
  EXPECT_TRUE(frame_->SmoothRecordPoint(Fix(100.0, 200.0, 10.0, 1.0)));
  EXPECT_TRUE(frame_->SmoothRecordPoint(Fix(100.3, 200.3, 10.3, 2.0)));
  EXPECT_EQ(feature_->m_Vertices.GetSize(), 0);
  // The third fix completes the average. North works out as (100.0 + 100.3 + 100.6) / 3 = 100.3,
  // and East and Height follow the same way.
  EXPECT_TRUE(frame_->SmoothRecordPoint(Fix(100.6, 200.6, 10.6, 3.0)));
  ASSERT_EQ(feature_->m_Vertices.GetSize(), 1);
  const PointGPSData* v = feature_->m_Vertices[0];
  EXPECT_NEAR(v->North, 100.3, 1e-9);
  EXPECT_NEAR(v->East, 200.3, 1e-9);
  EXPECT_NEAR(v->Height, 10.3, 1e-9);
  EXPECT_EQ(v->CODE, CString(u"GPS"));
  EXPECT_TRUE(v->NAME.IsEmpty());
  EXPECT_EQ(v->GPSID, CString(u"20261213_022003.00"));
  ASSERT_NE(v->pGPSCoordinate, nullptr);
  EXPECT_EQ(v->pGPSCoordinate->RecordMode, 5);
  EXPECT_EQ(v->pGPSCoordinate->InstrumentID, CString(u"SN4711"));
  EXPECT_EQ(Segments(), 1);
  // The line collects on for its next vertex.
  EXPECT_TRUE(smooth_.IsCollecting());
  // After a vertex the count starts again at zero for the next average.
  EXPECT_EQ(smooth_.GetCount(), 0);
  // Nothing reaches the data file here.
  frame_->m_PointManage.Close();
  EXPECT_EQ(Sql("select count(*) from Point;"), "0\n");
}

TEST_F(RecordSmoothTest, PointFeatureStopsAfterItsVertex) {
  feature_->m_Head.Type = 0;
  Condition(0, 0.0, 1);
  EXPECT_TRUE(frame_->SmoothRecordPoint(Fix(100.0, 200.0, 10.0, 1.0)));
  ASSERT_EQ(feature_->m_Vertices.GetSize(), 1);
  // A point feature (type 0) takes one vertex only, so a later fix is refused even with a step of
  // zero.
  EXPECT_FALSE(frame_->SmoothRecordPoint(Fix(101.0, 201.0, 10.0, 9.0)));
  EXPECT_EQ(feature_->m_Vertices.GetSize(), 1);
}

TEST_F(RecordSmoothTest, StepsHoldTheNextVertexBackUntilDue) {
  struct Case {
    int autoMode;
    double step;
    CGPSPositionData early, due;
  };
  const Case cases[] = {
      {0, 5.0, Fix(100.0, 210.0, 10.0, 4.0), Fix(100.0, 210.0, 10.0, 5.0)},
      {1, 5.0, Fix(100.0, 204.99, 10.0, 9.0), Fix(100.0, 205.01, 10.0, 9.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoMode);
    feature_->m_Head.Type = 1;
    // The vertices are cleared so that each case starts with its first vertex, which is made with
    // no step to wait for.
    for (INT_PTR i = 0; i < feature_->m_Vertices.GetSize(); ++i) {
      delete feature_->m_Vertices[i]->pGPSCoordinate;
      delete feature_->m_Vertices[i];
    }
    feature_->m_Vertices.RemoveAll();
    Condition(c.autoMode, c.step, 1);
    ASSERT_TRUE(frame_->SmoothRecordPoint(Fix(100.0, 200.0, 10.0, 0.0)));
    ASSERT_EQ(feature_->m_Vertices.GetSize(), 1);
    // With a 5 s time step, a fix 4 s after the first is early and one at 5 s is due. With a 5 m
    // distance step, 4.99 m is early and 5.01 m is due.
    EXPECT_FALSE(frame_->SmoothRecordPoint(c.early));
    EXPECT_EQ(feature_->m_Vertices.GetSize(), 1);
    EXPECT_TRUE(frame_->SmoothRecordPoint(c.due));
    EXPECT_EQ(feature_->m_Vertices.GetSize(), 2);
  }
  // Manual vertices only: no automatic vertex after the first.
  Condition(2, 0.0, 1);
  EXPECT_FALSE(frame_->SmoothRecordPoint(Fix(100.0, 300.0, 10.0, 30.0)));
}

TEST_F(RecordSmoothTest, GatesLeaveTheFeatureAlone) {
  feature_->m_Head.Type = 1;
  Condition(0, 0.0, 1);
  // Three gates are checked in turn: no smoother, a smoother that is not collecting, and a closed
  // data file. Each one returns false and adds no vertex.
  frame_->m_pCollectSmooth = nullptr;
  EXPECT_FALSE(frame_->SmoothRecordPoint(Fix(100.0, 200.0, 10.0)));
  frame_->m_pCollectSmooth = &smooth_;
  smooth_.Reset();  // not collecting
  EXPECT_FALSE(frame_->SmoothRecordPoint(Fix(100.0, 200.0, 10.0)));
  smooth_.Start(1);
  frame_->m_PointManage.Close();
  EXPECT_FALSE(frame_->SmoothRecordPoint(Fix(100.0, 200.0, 10.0)));
  EXPECT_EQ(feature_->m_Vertices.GetSize(), 0);
  // A refused fix is offered but makes no vertex.
  ASSERT_TRUE(frame_->m_PointManage.Open(frame_->m_Project.GetDataPath() + u"\\" + dataFileName_));
  CGPSPositionData single = Fix(100.0, 200.0, 10.0);
  single.PosType = 0;
  // The condition asks for PosState 4, and the fix is set to PosType 0. The frame still takes the
  // fix (returns true) but makes no vertex, and the smoother keeps the reason as its limit
  // message.
  smooth_.SetStoreCondition([] {
    StoreCondition c = LooseCondition();
    c.PosState = 4;
    return c;
  }());
  EXPECT_TRUE(frame_->SmoothRecordPoint(single));
  EXPECT_EQ(feature_->m_Vertices.GetSize(), 0);
  EXPECT_EQ(smooth_.GetLimitMessage(), CString(u"未到固定解"));
}

}  // namespace
