// Loading on the real map engine: a project whose layer list holds a
// Shapefile that ogr2ogr made from a CSV loads at the first resize above
// 50 pixels, stays pending in a view 4 pixels wide, and the survey layer is
// "PD" or, in an attribute-collection project, "GD".
#include <fstream>

#include "ViewTestSupport.h"
#include "cartwell/MapConfigItem.h"
#include "cartwell/MapManage.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "support/UiHarness.h"

namespace viewtest {
namespace {

class ViewLoadTest : public ViewTest {
 protected:
  // The project folder exists on the host before any test runs.
  void SetUp() override {
    ViewTest::SetUp();
    std::filesystem::create_directories(Host("Work/P1"));
  }
  void CreateProject() {
    ProjectInfo info;
    info.Name = u"P1";
    ASSERT_TRUE(frame_->m_Project.Create(u"\\Work", info));
  }
  // A point Shapefile of three points, made by ogr2ogr from a CSV, in the
  // project's layer list.
  void AddShapefileLayer() {
    if (!frame_->m_Project.IsOpen()) std::filesystem::create_directories(Host("Work/P1"));
    // The test fails outright, rather than skipping, when ogr2ogr is missing.
    if (!platform::testing::HaveProgram("ogr2ogr")) FAIL() << "ogr2ogr (gdal-bin) is needed";
    // Three points with X and Y columns; the open options below tell the OGR CSV driver which
    // columns hold the coordinates.
    std::ofstream(Host("Work/P1/pts.csv")) << "id,X,Y\n1,500100.5,4000200.5\n2,500150,4000260\n3,500120,4000230\n";
    int status = -1;
    // The command runs in the project folder, so pts.shp is written beside the CSV. Its stderr is
    // merged into the output so a failure shows it.
    const std::string out = platform::testing::RunCommand(
        "cd '" + Host("Work/P1").string() +
            "' && ogr2ogr -f 'ESRI Shapefile' pts.shp pts.csv -oo X_POSSIBLE_NAMES=X -oo Y_POSSIBLE_NAMES=Y 2>&1",
        &status);
    ASSERT_EQ(status, 0) << out;
    ASSERT_TRUE(std::filesystem::exists(Host("Work/P1/pts.shp")));
    MapConfigItem item;
    item.LayerName = u"pts";
    // Layer paths are stored in device form, with backslashes under \Work.
    item.FullPathName = u"\\Work\\P1\\pts.shp";
    item.Format = 2;
    item.Style = 1;
    item.Visible = 1;
    // Inserting at index 0 is what lets MapLayer() read element 0.
    ASSERT_GE(frame_->m_MapManage.InsertMapLayer(0, item), 0);
  }
  CMapLayer* MapLayer() { return frame_->m_MapManage.m_MapLayerArray[0]; }
  void Resize(int width, int height) {
    // The client size is asserted after the move, so the thresholds below are tested at exact
    // pixel sizes.
    view_->MoveWindow(0, 0, width, height, TRUE);
    CRect client;
    view_->GetClientRect(&client);
    ASSERT_EQ(client.Width(), width);
    ASSERT_EQ(client.Height(), height);
  }
};

TEST_F(ViewLoadTest, FirstResizeAboveFiftyPixelsLoadsTheMapAndSurveyLayer) {
  CreateProject();
  AddShapefileLayer();
  ASSERT_TRUE(frame_->m_PointManage.Create(u"\\Work\\P1\\Data\\T.PD", nullptr));
  frame_->m_bViewFirstLayout = TRUE;
  // A view 50 pixels high leaves the first layout pending: the flag stays TRUE, nothing loads, and
  // the survey layer has no name.
  MakeView(480, 50);
  EXPECT_TRUE(frame_->m_bViewFirstLayout);
  EXPECT_FALSE(MapLayer()->IsLoad());
  EXPECT_EQ(view_->m_PointLayer.GetMapItem().LayerName, CString());

  // One more pixel of height triggers the load, clears the flag and clears both pending flags.
  Resize(480, 51);
  EXPECT_FALSE(frame_->m_bViewFirstLayout);
  EXPECT_TRUE(MapLayer()->IsLoad());
  EXPECT_EQ(view_->m_bMapLoadPending, 0);
  EXPECT_EQ(view_->m_bSurveyLoadPending, 0);
  // The survey file T.PD loads as layer "PD" with format 8 and these colours and flags.
  const MapConfigItem survey = view_->m_PointLayer.GetMapItem();
  EXPECT_EQ(survey.LayerName, CString(u"PD"));
  EXPECT_EQ(survey.Format, 8);
  EXPECT_EQ(survey.clrOutLine, 0xFF0000);
  EXPECT_EQ(survey.clrText, 0xFF0000);
  EXPECT_EQ(survey.clrFill, 0x00FF00);
  EXPECT_EQ(survey.Search, 1);
  EXPECT_EQ(survey.Select, 1);
  EXPECT_EQ(survey.SemiTransparence, 1);
  EXPECT_EQ(survey.DisplayField, 0);
  // The map's extent is the three points'.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  // The map's x takes the CSV's Y column and its y the X column. So minX is the least Y,
  // 4000200.5, and maxY the greatest X, 500150.
  ASSERT_TRUE(frame_->m_MapManage.GetMapRect(minX, minY, maxX, maxY, 0));
  EXPECT_NEAR(minX, 4000200.5, 1e-6);
  EXPECT_NEAR(maxY, 500150.0, 1e-6);
}

TEST_F(ViewLoadTest, ViewFourPixelsWideKeepsBothLoadsPending) {
  CreateProject();
  AddShapefileLayer();
  frame_->m_bViewFirstLayout = TRUE;
  // At 4 pixels wide the first layout is consumed but both loads stay pending; widening to 5 runs
  // them.
  MakeView(4, 400);
  EXPECT_FALSE(frame_->m_bViewFirstLayout);
  EXPECT_EQ(view_->m_bMapLoadPending, 1);
  EXPECT_EQ(view_->m_bSurveyLoadPending, 1);
  EXPECT_FALSE(MapLayer()->IsLoad());
  Resize(5, 400);
  EXPECT_EQ(view_->m_bMapLoadPending, 0);
  EXPECT_EQ(view_->m_bSurveyLoadPending, 0);
  EXPECT_TRUE(MapLayer()->IsLoad());
}

TEST_F(ViewLoadTest, NoProjectNoLoading) {
  AddShapefileLayer();
  frame_->m_bViewFirstLayout = TRUE;
  // Without an open project even a full-size view loads nothing and keeps the first-layout flag
  // set.
  MakeView(480, 400);
  EXPECT_TRUE(frame_->m_bViewFirstLayout);
  EXPECT_FALSE(MapLayer()->IsLoad());
}

TEST_F(ViewLoadTest, AttributeCollectionDataFileLoadsIntoTheFeatureLayer) {
  CreateProject();
  DataOption option = frame_->m_Project.GetDataOption();
  // Data mode 2 makes the project an attribute-collection one.
  option.Mode = 2;
  ASSERT_TRUE(frame_->m_Project.SetDataOption(option));
  ASSERT_TRUE(frame_->m_PointManage.Create(u"\\Work\\P1\\Data\\F.GD", nullptr));
  frame_->m_bViewFirstLayout = TRUE;
  MakeView(480, 400);
  // The .GD file loads into the entity layer as "GD" with format 9, and the point layer stays
  // unnamed.
  EXPECT_EQ(view_->m_EntityLayer.GetMapItem().LayerName, CString(u"GD"));
  EXPECT_EQ(view_->m_EntityLayer.GetMapItem().Format, 9);
  EXPECT_EQ(view_->m_PointLayer.GetMapItem().LayerName, CString());
  // Without an open data file only the overlays are emptied.
  frame_->m_PointManage.Close();
  // Once the data file is closed, VIEW_LOAD_SURVEY clears the pending flag and leaves the point
  // overlay empty.
  view_->SendMessage(WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
  EXPECT_EQ(view_->m_bSurveyLoadPending, 0);
  EXPECT_EQ(view_->m_PointLayer.m_arrPoint.GetSize(), 0);
}

}  // namespace
}  // namespace viewtest
