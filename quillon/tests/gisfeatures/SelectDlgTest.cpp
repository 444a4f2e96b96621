// The map query over shapefiles ogr2ogr made, the survey point and feature
// layers of the fixture's file and the point stakeout layer: rows checked
// against ogrinfo and the sqlite3 shell, and the stakeout, update and
// delete actions, at both screens.
#include <regex>
#include <sstream>

#include "FeatureFixture.h"
#include "cartwell/MapLayer_SHP.h"
#include "cartwell/MapManage.h"
#include "gis/EntityMapLayer.h"
#include "gis/Entity_SelectDlg.h"
#include "gis/PointMapLayer.h"
#include "gis/StakeoutMapLayer.h"
#include "record/RecordShowEditDlg.h"
#include "res/FeatureDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "support/UiHarness.h"

namespace {

class SelectDlg : public FeatureUiTest {
 protected:
  // Order matters here. The base SetUp may already have failed fatally, so the rest is skipped.
  // Features and survey points are added before OpenInFrame. The shapefiles are built last, from
  // CSVs that the script writes into Shp.
  void SetUp() override {
    FeatureUiTest::SetUp();
    if (HasFatalFailure()) return;
    AddFeatures();
    AddSurveyPoints();
    OpenInFrame();
    std::filesystem::create_directories(Host("Shp"));
    Run("/usr/bin/python3 '" + ScriptDir() + "/make_shapes.py' " + Quoted("Shp"));
    // Each CSV becomes a shapefile of the same name. GEOM_POSSIBLE_NAMES takes the geometry from
    // the WKT column, and KEEP_GEOM_COLUMNS=NO leaves that column out. The attribute rows the
    // dialog shows therefore hold only the other CSV columns.
    for (const char* name : {"line", "ring", "multi", "point"})
      Run(std::string("ogr2ogr -oo GEOM_POSSIBLE_NAMES=WKT -oo KEEP_GEOM_COLUMNS=NO -f 'ESRI Shapefile' ") + Quoted(std::string("Shp/") + name + ".shp") + " " +
          Quoted(std::string("Shp/") + name + ".csv"));
  }
  // This is the test's own source directory, where make_shapes.py lives.
  static std::string ScriptDir() {
    return (platform::testing::SourceDir() / "quillon/tests/gisfeatures").string();
  }
  // Two survey points with fixes, the second without a known base.
  void AddSurveyPoints() {
    CString statement;
    GPSCoordinateData a = MakeFix(1), b = MakeFix(2);
    // The second fix's base gets a latitude of 0. The base-rule test below expects every base
    // field of P2 to show as "?".
    b.Position.Base.BLH = {0.0, 114.2, 20.0};
    ASSERT_TRUE(m_.AddGPSCoordinate(a, statement));
    ASSERT_TRUE(m_.AddGPSCoordinate(b, statement));
    // Each point refers to its fix through the fix's ID. The fixes are therefore added first.
    PointData p = MakePoint(u"P1", POINTTYPE_SURVEY, a.ID), q = MakePoint(u"P2", POINTTYPE_SURVEY, b.ID);
    // Only P2 is given a code here; P1 keeps whatever MakePoint sets.
    q.CODE = u"井";
    ASSERT_TRUE(m_.AddPoint(p));
    ASSERT_TRUE(m_.AddPoint(q));
  }
  // A shapefile layer of the map with the features of the given FIDs selected.
  void AddShape(const std::string& name, std::initializer_list<long> fids) {
    // The unique_ptr owns the layer until Open has returned 1. An ASSERT failure before that frees
    // the layer. Afterwards, release hands the pointer to the map's layer array.
    auto layer = std::make_unique<CMapLayer_SHP>();
    MapConfigItem item = layer->GetMapItem();
    item.FullPathName = CString::FromUtf8(Host("Shp/" + name + ".shp").string());
    item.LayerName = CString::FromUtf8(name);
    item.Format = 2;
    layer->SetMapItem(item);
    ASSERT_EQ(layer->Open(), 1);
    // The dialog works only on selected features. These FIDs become the entries of its item combo
    // (1001), in the order added, so item 1 is the second FID.
    for (long f : fids) layer->GetSelectFIDArray()->Add(f);
    map_.m_MapLayerArray.Add(layer.release());
  }
  void AddOverlays() {
    MapConfigItem points;
    points.LayerName = u"测量点";
    points.FullPathName = u"\\Work\\Site\\Data\\F.GD";
    points.Format = 8;
    pointLayer_.SetMapItem(points);
    ASSERT_TRUE(pointLayer_.LoadData(&frame_->m_PointManage));
    // The feature overlay copies the point item, keeping the same file path. Only its name and
    // format change.
    MapConfigItem features = points;
    features.LayerName = u"要素";
    features.Format = 9;
    entityLayer_.SetMapItem(features);
    ASSERT_TRUE(entityLayer_.LoadData(&frame_->m_PointManage));
    // The overlay array takes plain pointers to fixture members. TearDown takes them out again.
    map_.m_OverlayLayerArray.Add(&pointLayer_);
    map_.m_OverlayLayerArray.Add(&entityLayer_);
  }
  void TearDown() override {
    // The overlays are fixture members, not heap objects. They leave the array before the base
    // tear-down runs.
    map_.m_OverlayLayerArray.RemoveAll();
    FeatureUiTest::TearDown();
  }
  // The tables as "name=value" and "label|north|east|height" lines.
  static std::vector<std::string> Table(CWnd* dlg, int id, int columns) {
    std::vector<std::string> out;
    auto* list = dynamic_cast<CListCtrl*>(dlg->GetDlgItem(id));
    for (int r = 0; list && r < list->GetItemCount(); ++r) {
      std::string line;
      for (int c = 0; c < columns; ++c) line += (c ? (columns == 2 ? "=" : "|") : "") + list->GetItemText(r, c).ToUtf8();
      out.push_back(line);
    }
    return out;
  }
  // ogrinfo's coordinates of one feature, as (x, y) pairs in order.
  std::vector<std::pair<double, double>> OgrPoints(const std::string& name, int fid) {
    const std::string out = Ogr("-al -fid " + std::to_string(fid) + " " + Quoted("Shp/" + name + ".shp"));
    const size_t open = out.find('(', out.find(name == "multi" ? "MULTIPOLYGON" : name == "ring" ? "POLYGON" : "LINESTRING"));
    std::string body = out.substr(open, out.find('\n', open) - open);
    for (char& c : body)
      if (c == '(' || c == ')' || c == ',') c = ' ';
    std::istringstream in(body);
    std::vector<std::pair<double, double>> points;
    // Reading stops at the first token that is not a number, and a lone trailing value is dropped.
    for (double x, y; in >> x >> y;) points.emplace_back(x, y);
    return points;
  }
  // The row layout is the label padded to width 2, then y (north) before x (east), each to three
  // decimals, then a bar for the empty height column. For example, Coord(4, 500001.5, 3300002.25)
  // gives " 4|3300002.250|500001.500|".
  static std::string Coord(int label, double x, double y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%2d|%.3f|%.3f|", label, y, x);
    return buf;
  }
  // The layer combo is set first because the item combo's entries depend on the chosen layer.
  void Choose(CEntity_SelectDlg& dlg, int layer, int item = 0) {
    uitest::ChooseCombo(&dlg, 1061, layer);
    uitest::ChooseCombo(&dlg, 1001, item);
  }
  // This selects the row without giving it focus.
  void SelectRow(CWnd* dlg, int id, int row) {
    dynamic_cast<CListCtrl*>(dlg->GetDlgItem(id))->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }

  // The dialog reads the map layers and overlays from here through m_pMapManage.
  CMapManage map_;
  CPointMapLayer pointLayer_;
  CEntityMapLayer entityLayer_;
};

TEST_P(SelectDlg, ShapefileRowsMatchOgrinfo) {
  AddShape("line", {0, 1});
  AddShape("ring", {0, 1});
  AddShape("multi", {0});
  CEntity_SelectDlg dlg;
  dlg.m_pMapManage = &map_;
  std::vector<std::string> attrs, first, ringAll, ringThird, multi;
  int bar = 0;
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(uitest::ComboText(&dlg, 1061), CString(u"line"));
    EXPECT_EQ(uitest::ComboText(&dlg, 1001), CString(u"0"));
    // The menu bar is captured while the dialog is open and compared after it closes.
    bar = static_cast<int>(dlg.m_nMenuBar);
    attrs = Table(&dlg, 1029, 2);
    first = Table(&dlg, 1031, 4);
    uitest::SaveScreenshot(&dlg, "entity_select_30303_" + Screen());
    // The second line feature carries the attribute r=100 and shows exactly 1000 coordinate rows.
    uitest::ChooseCombo(&dlg, 1001, 1);
    EXPECT_EQ(Table(&dlg, 1029, 2)[1], "r=100");
    EXPECT_EQ(Table(&dlg, 1031, 4).size(), 1000u);
    // This switches to the ring layer and its first feature.
    Choose(dlg, 1, 0);
    ringAll = Table(&dlg, 1031, 4);
    // The second ring has 2001 vertices and is expected to show as every third one.
    uitest::ChooseCombo(&dlg, 1001, 1);
    ringThird = Table(&dlg, 1031, 4);
    Choose(dlg, 2, 0);
    multi = Table(&dlg, 1031, 4);
    // The dialog is closed through its own close command rather than EndDialog.
    dlg.SendMessage(WM_COMMAND, ID_ENTITY_SELECT_CLOSE, 0);
  });
  EXPECT_EQ(bar, IDR_MENU_ENTITY_SELECT);
  EXPECT_EQ(attrs, (std::vector<std::string>{"n=7", "r=12.5", "s=main road"}));
  // 2,500 points: every third one from the first, numbered as themselves.
  const auto line = OgrPoints("line", 0);
  ASSERT_EQ(line.size(), 2500u);
  // The count is 834, the number of indexes 0, 3, …, 2499. Row k shows vertex 3k under its 1-based
  // number, so row 1 is vertex index 3 labelled 4.
  ASSERT_EQ(first.size(), 834u);
  for (size_t k = 0; k < first.size(); ++k)
    EXPECT_EQ(first[k], Coord(static_cast<int>(3 * k + 1), line[3 * k].first, line[3 * k].second)) << k;
  const auto ring0 = OgrPoints("ring", 0), ring1 = OgrPoints("ring", 1);
  ASSERT_EQ(ring0.size(), 2000u);
  // The two rings mark where thinning starts. 2000 vertices come through whole, with the last one
  // labelled 2000. 2001 vertices come through as 667 rows, every third from the first.
  EXPECT_EQ(ringAll.size(), 2000u);
  EXPECT_EQ(ringAll.back(), Coord(2000, ring0.back().first, ring0.back().second));
  ASSERT_EQ(ring1.size(), 2001u);
  ASSERT_EQ(ringThird.size(), 667u);
  EXPECT_EQ(ringThird[1], Coord(4, ring1[3].first, ring1[3].second));
  // The multipolygon's parts numbered on, none thinned.
  ASSERT_EQ(multi.size(), 10u);
  // The sixth point over all parts keeps label 6, giving " 6|5.000|5.000|".
  EXPECT_EQ(multi[5], Coord(6, 5, 5));
}

TEST_P(SelectDlg, StakeoutOfAShapefileRowSetsThePointTask) {
  AddShape("point", {0});
  // A blank entry is put in beforehand. Afterwards the list must hold exactly one entry, the
  // shapefile point, so the stakeout replaces the list rather than appending to it.
  frame_->m_PointStakeout.m_PointList.push_back(PointData{});
  CEntity_SelectDlg dlg;
  dlg.m_pMapManage = &map_;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    EXPECT_EQ(Table(&dlg, 1031, 4), (std::vector<std::string>{" 1|3300002.250|500001.500|"}));
    boxes_.Clear();
    // With no row selected, stakeout only shows a message and the dialog stays open.
    dlg.SendMessage(WM_COMMAND, ID_ENTITY_SELECT_STAKEOUT, 0);
    EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"请先选择坐标点！"}));
    SelectRow(&dlg, 1031, 0);
    // With a row selected, the same command ends the dialog with IDOK.
    dlg.SendMessage(WM_COMMAND, ID_ENTITY_SELECT_STAKEOUT, 0);
  });
  EXPECT_EQ(r, IDOK);
  const auto& list = frame_->m_PointStakeout.m_PointList;
  ASSERT_EQ(list.size(), 1u);
  // The point row has no name or height, so the task entry gets an empty name and height 0.
  EXPECT_EQ(list[0].NAME, CString());
  EXPECT_DOUBLE_EQ(list[0].North, 3300002.25);
  EXPECT_DOUBLE_EQ(list[0].East, 500001.5);
  EXPECT_DOUBLE_EQ(list[0].Height, 0.0);
  // Besides filling the list, the stakeout also changes the frame's work type.
  EXPECT_EQ(frame_->m_nWorkType, 11);
}

TEST_P(SelectDlg, SurveyPointRowsFollowTheFileAndTheBaseRule) {
  AddShape("point", {0});
  AddOverlays();
  // The query lists the survey points that belong to no feature, in ID order. North is printed to
  // four decimals, as the dialog shows it.
  const std::string ids = Rows("select ID, NAME, CODE, printf('%.4f', North) from Point where PointType=1 and EntityID=0 "
                               "order by ID;",
                               "Work/Site/Data/F.GD");
  std::vector<std::string> lines;
  std::istringstream in(ids);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 2u) << ids;
  // stol reads the leading ID and stops at the first "|".
  const long p1 = std::stol(lines[0]), p2 = std::stol(lines[1]);
  pointLayer_.GetSelectFIDArray()->Add(p1);
  pointLayer_.GetSelectFIDArray()->Add(p2);
  CEntity_SelectDlg dlg;
  dlg.m_pMapManage = &map_;
  std::vector<std::string> a1, a2, c1;
  int bar = 0;
  uitest::RunModal(dlg, [&] {
    // Only layers with a selection are offered. The feature overlay has none, so there are two
    // entries: the shapefile, then the point overlay.
    EXPECT_EQ(dynamic_cast<CComboBox*>(dlg.GetDlgItem(1061))->GetCount(), 2);
    EXPECT_EQ(dlg.m_arrLayerIndex[1], 1 + 0);  // one map layer, then overlay 0
    Choose(dlg, 1, 0);
    bar = static_cast<int>(dlg.m_nMenuBar);
    a1 = Table(&dlg, 1029, 2);
    c1 = Table(&dlg, 1031, 4);
    // Item 1 is P2, whose fix has the zero base latitude.
    uitest::ChooseCombo(&dlg, 1001, 1);
    a2 = Table(&dlg, 1029, 2);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(bar, IDR_MENU_ENTITY_SELECT_EDIT);
  // The first query line is split into ID, NAME, CODE and North.
  const std::vector<std::string> f = [&] {
    std::vector<std::string> v;
    std::stringstream s(lines[0]);
    for (std::string c; std::getline(s, c, '|');) v.push_back(c);
    return v;
  }();
  // Attribute rows are checked by position: 0 is the name, 1 the code, 5 the x coordinate, 8 the
  // type and 9 the storage.
  ASSERT_GE(a1.size(), 27u);
  EXPECT_EQ(a1[0], "点名=" + f[1]);
  EXPECT_EQ(a1[1], "编码=" + f[2]);
  EXPECT_EQ(a1[5], "坐标x=" + f[3]);
  EXPECT_EQ(a1[8], "类型=测量点");
  EXPECT_EQ(a1[9], "存储方式=地形点");
  // Survey point rows use an unpadded label and four decimals, unlike the three-decimal padded
  // rows of shapefile features.
  EXPECT_EQ(c1, (std::vector<std::string>{"1|" + f[3] + "|524000.5678|35.6250"}));
  // This returns the value of the first row starting with "name=". An absent row gives "(none)",
  // so a missing row fails differently from an empty one.
  auto value = [](const std::vector<std::string>& rows, const std::string& name) {
    for (const auto& r : rows)
      if (r.rfind(name + "=", 0) == 0) return r.substr(name.size() + 1);
    return std::string("(none)");
  };
  EXPECT_EQ(value(a1, "基站ID"), "BASE'1");
  // For P2, every base field shows "?", while the antenna height and the differential delay still
  // show values.
  for (const char* name : {"到基站距离", "基站ID", "基站纬度", "基站经度", "基站高程"}) EXPECT_EQ(value(a2, name), "?") << name;
  EXPECT_EQ(value(a2, "天线高"), "1.8765");
  EXPECT_EQ(value(a2, "差分延迟"), "1");
}

TEST_P(SelectDlg, FeatureRowsAndDelete) {
  AddOverlays();
  // The second vertex of the area marked deleted: blank, the rest numbered on.
  Run("sqlite3 " + Quoted("Work/Site/Data/F.GD") +
      " \"update Point set DeleteSign=1 where ID=(select ID from Point where EntityID=1 order by ID limit 1 offset 1);\"");
  // Entities 1 and 3 become items 0 and 1.
  entityLayer_.GetSelectFIDArray()->Add(1);
  entityLayer_.GetSelectFIDArray()->Add(3);
  CEntity_SelectDlg dlg;
  dlg.m_pMapManage = &map_;
  std::vector<std::string> attrs, coords;
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    // Layer 0 is the feature overlay here, because only it has a selection.
    Choose(dlg, 0, 0);
    attrs = Table(&dlg, 1029, 2);
    coords = Table(&dlg, 1031, 4);
    boxes_.Clear();
    // Answering No leaves the feature in place and the dialog open.
    boxes_.Answer(IDNO);
    dlg.SendMessage(WM_COMMAND, ID_ENTITY_SELECT_DELETE, 0);
    EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"确定删除要素集体&<林场>?"}));
    // Item 1 is entity 3. Answering Yes deletes it and ends the dialog with IDOK.
    uitest::ChooseCombo(&dlg, 1001, 1);
    boxes_.Answer(IDYES);
    dlg.SendMessage(WM_COMMAND, ID_ENTITY_SELECT_DELETE, 0);
  });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(attrs, (std::vector<std::string>{"要素类型=地块", "权属=集体&<林场>", "照片=a.jpg;b.jpg;",
                                             "日期=2024-03-09", "分类=[林地][乔木]", "周长=40.000米",
                                             "面积=100.000平方米"}));
  ASSERT_EQ(coords.size(), 4u);
  EXPECT_EQ(coords[0], "1|3300000.0000|500000.0000|10.0000");
  // The deleted vertex keeps its number 2 but shows no coordinates.
  EXPECT_EQ(coords[1], "2|||");
  EXPECT_EQ(coords[2], "3|3300010.0000|500010.0000|12.0000");
  // The view is told to remove entity 3 and then to redraw.
  EXPECT_EQ(view_->commands,
            (std::vector<std::pair<WPARAM, LPARAM>>{{3, VIEW_ENTITY_REMOVE}, {0, VIEW_REDRAW}}));
  // The feature's index row is gone from the file.
  EXPECT_EQ(Rows("select count(*) from EntityIndex where EntityID=3;", "Work/Site/Data/F.GD"), "0\n");
}

TEST_P(SelectDlg, PointDeleteMarksTheRowAndUpdateKeepsTheRemarkPreset) {
  AddOverlays();
  frame_->m_ExtendRemarkList.RemoveAll();
  // With this single preset, the editor is expected to show its key SH as P1's code, and the file
  // afterwards holds the preset's text.
  ASSERT_TRUE(frame_->m_ExtendRemarkList.AddRemark(ExtendRemarkItem{u"SH", u"树"}));
  // min(ID) picks one row even if more than one point is named P1.
  const long p1 = std::stol(Rows("select min(ID) from Point where NAME='P1';", "Work/Site/Data/F.GD"));
  pointLayer_.GetSelectFIDArray()->Add(p1);
  CEntity_SelectDlg edit;
  edit.m_pMapManage = &map_;
  CString shownCode;
  // This hooks the next record editor the update opens, changes the antenna height and accepts.
  uitest::OnNextDialog<CRecordShowEditDlg>([&](CRecordShowEditDlg& e) {
    shownCode = e.m_Point.CODE;
    e.m_GPS.Antenna.AntennaHeight = 2.25;
    e.EndDialog(IDOK);
  });
  EXPECT_EQ(uitest::RunModal(edit, [&] { edit.SendMessage(WM_COMMAND, ID_ENTITY_SELECT_UPDATE, 0); }), IDOK);
  EXPECT_EQ(shownCode, CString(u"SH"));
  EXPECT_EQ(Rows("select CODE from Point where NAME='P1';", "Work/Site/Data/F.GD"), "树\n");
  // The update asks the view to reload survey points with wParam 0.
  EXPECT_EQ(view_->commands, (std::vector<std::pair<WPARAM, LPARAM>>{{0, VIEW_LOAD_SURVEY}}));

  // The selection on pointLayer_ is still in place, so a fresh dialog acts on P1 again.
  CEntity_SelectDlg del;
  del.m_pMapManage = &map_;
  boxes_.Clear();
  boxes_.Answer(IDYES);
  EXPECT_EQ(uitest::RunModal(del, [&] { del.SendMessage(WM_COMMAND, ID_ENTITY_SELECT_DELETE, 0); }), IDOK);
  EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"确定删除坐标点P1?"}));
  // Delete only sets DeleteSign; the row stays in the file.
  EXPECT_EQ(Rows("select DeleteSign from Point where NAME='P1';", "Work/Site/Data/F.GD"), "1\n");
}

TEST_P(SelectDlg, StakeoutLayerItemsComeFromTheCurrentTask) {
  CStakeoutTask_Point& points = frame_->m_PointStakeout;
  PointData a = MakePoint(u"S1", POINTTYPE_STAKEOUT), b = MakePoint(u"S2", POINTTYPE_STAKEOUT);
  b.North = 3378010.5;
  points.m_PointList = {a, b};
  CStakeoutMapLayer layer;
  MapConfigItem item;
  item.LayerName = u"放样";
  item.Format = 7;
  layer.SetMapItem(item);
  layer.SetWorkMode(&points);
  // Index 1 is S2. Index 5 lies past the two-point list, and its item shows no attributes at all.
  points.GetSelection()->assign({1, 5});
  map_.m_OverlayLayerArray.Add(&layer);
  CEntity_SelectDlg dlg;
  dlg.m_pMapManage = &map_;
  std::vector<std::string> pointRows, outside, road1, road2;
  uitest::RunModal(dlg, [&] {
    pointRows = Table(&dlg, 1029, 2);
    // The dialog opens on layer 0, item 0, which is S2. Stakeout rows use the padded three-decimal
    // layout.
    EXPECT_EQ(Table(&dlg, 1031, 4), (std::vector<std::string>{" 1|3378010.500|524000.568|35.625"}));
    uitest::ChooseCombo(&dlg, 1001, 1);
    outside = Table(&dlg, 1029, 2);
    // The roadway task in road sub-mode shows its road for any item.
    CStakeoutTask_Roadway& roadway = frame_->m_RoadwayStakeout;
    // The layer is switched to the roadway task in sub-mode 0. Its selection again holds an index
    // past any list.
    roadway.SetSubMode(0);
    roadway.GetRoadTask().m_RoadEntry.Name = u"一号路";
    roadway.GetRoadTask().m_RoadEntry.StartMileage = 100.0;
    roadway.GetSelection()->assign({0, 7});
    layer.SetWorkMode(&roadway);
    // Choosing the layer again rebuilds the lists from the roadway task.
    Choose(dlg, 0, 0);
    road1 = Table(&dlg, 1029, 2);
    uitest::ChooseCombo(&dlg, 1001, 1);
    road2 = Table(&dlg, 1029, 2);
    dlg.EndDialog(IDCANCEL);
  });
  // The local layer and the task pointer are unhooked before the layer goes out of scope.
  map_.m_OverlayLayerArray.RemoveAll();
  layer.SetWorkMode(nullptr);
  ASSERT_EQ(pointRows.size(), 9u);
  // S2 at row 0 confirms that the first item is list index 1.
  EXPECT_EQ(pointRows[0], "点名=S2");
  EXPECT_EQ(pointRows[8], "类型=放样点");
  EXPECT_TRUE(outside.empty());
  // Both items give the same four road rows.
  EXPECT_EQ(road1, road2);
  ASSERT_EQ(road1.size(), 4u);
  EXPECT_EQ(road1[1], "线路名称=一号路");
  EXPECT_EQ(road1[2], "起点里程=100.0000");
}

TEST_P(SelectDlg, NothingSelectedClosesAtOnceAndThePortOpensTheQuery) {
  AddShape("point", {});
  CEntity_SelectDlg dlg;
  dlg.m_pMapManage = &map_;
  // With nothing selected, DoModal returns IDCANCEL without any hook ending the dialog.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // Selecting FID 0 lets the port's dialog open, and the hook checks it was given map_.
  map_.m_MapLayerArray[0]->GetSelectFIDArray()->Add(0);
  bool opened = false;
  uitest::OnNextDialog<CEntity_SelectDlg>([&](CEntity_SelectDlg& d) {
    opened = d.m_pMapManage == &map_;
    d.EndDialog(IDCANCEL);
  });
  RunEntitySelectDlg(map_);
  EXPECT_TRUE(opened);
}

// Each test runs once per entry of kFeatureScreens, and Screen() names the screenshots.
INSTANTIATE_TEST_SUITE_P(Screens, SelectDlg, ::testing::ValuesIn(kFeatureScreens));

}  // namespace
