// The layer manager driven as the surveyor drives it: adding files of each
// kind through the chooser and the settings dialogs, refusals, removal,
// moves and settings changes, with the rows checked against the map
// manager's layers after every step and the layer list file read by xmllint.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "MapLayersSupport.h"
#include "cartwell/MapLayer_SHP.h"
#include "cartwell/MapManage.h"
#include "common/SelectFileDlg.h"
#include "gis/MapDATConfigDlg.h"
#include "gis/MapDXFConfigDlg.h"
#include "gis/MapManageDlg.h"
#include "gis/MapProgressDlg.h"
#include "gis/MapShapeConfigDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

using maplayers::DeviceFolder;
using platform::testing::HaveProgram;
using platform::testing::MessageBoxRecorder;

// A DXF drawing of one line, its extents in the header.
void WriteDxf(const std::filesystem::path& file) {
  std::ofstream out(file);
  // DXF group-code pairs: the header gives extents from (0,0) to (10,10), and one LINE on layer 0
  // runs between those points.
  out << "0\nSECTION\n2\nHEADER\n9\n$EXTMIN\n10\n0\n20\n0\n9\n$EXTMAX\n10\n10\n20\n10\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n10\n31\n0\n0\nENDSEC\n0\nEOF\n";
}

// A non-empty file whose name, not its content, is what the test exercises.
void Touch(const std::filesystem::path& file) { std::ofstream(file) << "x\n"; }

class ManageFixture : public ::testing::Test {
 protected:
  void Prepare(int width, int height) {
    // The check comes first, so nothing is written to the folder when the program is absent.
    if (!HaveProgram("ogr2ogr")) SKIP_OR_FAIL_UNDER_CI() << "ogr2ogr (gdal-bin) is needed";
    uitest::EnsureApp(width, height);
    // The mixed-case extension is still taken as a shapefile: adding it opens the shapefile
    // settings and gives a Format 2 layer named road.
    maplayers::MakeShapefile(folder.host / "road.Shp");
    maplayers::MakeShapefile(folder.host / "other.shp");
    WriteDxf(folder.host / "drawing.dxf");
    // A name that is only an extension and a name with no extension are both dropped on adding,
    // with no message and no row.
    Touch(folder.host / ".shp");
    Touch(folder.host / "noext");
    // The folder's device path less its last character; the layer list then lands as MapLayer.cfg
    // in folder.host, where later tests read it.
    map.SetConfigPath(folder.device.Left(folder.device.GetLength() - 1));
  }
  void TearDown() override {
    // Waiting for any drawing pass first keeps the drawing thread off layers while Clear removes
    // them.
    map.WaitForDrawing();
    map.Clear();
  }

  // Names of the rows and of the manager's layers.
  std::vector<CString> Rows(CMapManageDlg& dlg) {
    std::vector<CString> r;
    for (int i = 0; i < dlg.m_ListLayer.GetItemCount(); ++i) r.push_back(dlg.m_ListLayer.GetItemText(i, 0));
    return r;
  }
  std::vector<CString> Layers() {
    // The layer array is shared with the drawing thread, so it is read only under the drawing
    // lock.
    auto hold = CMapManage::LockDrawing();
    std::vector<CString> r;
    for (INT_PTR i = 0; i < map.m_MapLayerArray.GetSize(); ++i)
      r.push_back(map.m_MapLayerArray[i]->GetMapItem().LayerName);
    return r;
  }
  MapConfigItem Item(int i) {
    auto hold = CMapManage::LockDrawing();
    // The item is returned by value, so the copy is built before the lock is released.
    return map.m_MapLayerArray[i]->GetMapItem();
  }
  // This is -1 when no row is selected.
  int Selected(CMapManageDlg& dlg) { return dlg.m_ListLayer.GetNextItem(-1, LVNI_SELECTED); }
  // Chooses the file in the chooser; then settings runs in its dialog.
  void Add(CMapManageDlg& dlg, const CString& path, std::function<void()> settings = {}) {
    // The handler must be registered before the click, because the chooser runs modally inside
    // Click. Likewise, settings registers its handler for the dialog that follows the chooser.
    uitest::OnNextDialog<CSelectFileDlg>([path](CSelectFileDlg& f) {
      f.m_strPath = path;
      f.EndDialog(IDOK);
    });
    if (settings) settings();
    uitest::Click(&dlg, 1004);
  }

  // The same folder is seen through two paths: host, which the test's own file calls use, and the
  // device paths handed to the dialog.
  DeviceFolder folder{"manage"};
  CMapManage map;
};

class ManageDlgTest : public ManageFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override { Prepare(GetParam().first, GetParam().second); }
};

// Every command of the dialog while the map engine's thread draws the
// layers: the thread sanitizer's program runs it.
class ManageDrawingTest : public ManageFixture {
 protected:
  void SetUp() override { Prepare(480, 640); }
};

TEST_F(ManageDrawingTest, CommandsWhileDrawingPassesRun) {
  CWnd view;
  // A popup window serves as the owner view, so the map has a real target to draw into.
  ASSERT_TRUE(view.CreateEx(0, nullptr, u"map", WS_POPUP, RECT{0, 0, 240, 320}, nullptr, 0));
  map.SetOwnerView(&view);
  map.SetClientRect(CRect(0, 0, 240, 320));
  map.SetStartCorAndScale(xyhCoord{3400000, 39500000, 0}, 1.0, 0);
  for (const char* f : {"road.Shp", "drawing.dxf"})
    ASSERT_EQ(map.InsertMapLayer(-1, CMapManageDlg::NewItem(folder.Device(f))), 1);
  map.Load(nullptr);
  int step = 0;
  // A new pass starts before each command.
  const auto draw = [&] { map.SetCenter(3400000 + 10 * ++step, 39500000, 1); };
  CMapManageDlg dlg;
  dlg.m_pMapManage = &map;
  uitest::RunModal(dlg, [&] {
    // Each round adds other.shp, which goes to the top, then moves it down and back up. It then
    // opens settings for the drawing at row 2 and for other.shp at row 0, and finally removes row
    // 0. This leaves road, drawing as before.
    for (int round = 0; round < 3; ++round) {
      draw();
      Add(dlg, folder.Device("other.shp"),
          [] { uitest::OnNextDialog<CMapShapeConfigDlg>([](CMapShapeConfigDlg& s) { uitest::Click(&s, IDOK); }); });
      draw();
      uitest::Click(&dlg, 1002);
      draw();
      uitest::Click(&dlg, 1001);
      draw();
      dlg.m_ListLayer.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
      uitest::OnNextDialog<CMapDXFConfigDlg>([](CMapDXFConfigDlg& s) { uitest::Click(&s, IDOK); });
      uitest::Click(&dlg, 1040);
      draw();
      dlg.m_ListLayer.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      uitest::OnNextDialog<CMapShapeConfigDlg>([](CMapShapeConfigDlg& s) { uitest::Click(&s, IDOK); });
      uitest::Click(&dlg, 1040);
      draw();
      dlg.m_ListLayer.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
      uitest::Click(&dlg, 1129);
      EXPECT_EQ(Rows(dlg), Layers()) << round;
    }
    uitest::Click(&dlg, IDOK);
  });
  map.WaitForDrawing();
  // At least one pass must have been drawn; otherwise the commands never ran against the thread.
  EXPECT_GT(map.GetDrawnPassCount(), 0);
  EXPECT_EQ(Layers(), (std::vector<CString>{u"road", u"drawing"}));
  // The view is detached before it is destroyed, so the map holds no dangling owner.
  map.SetOwnerView(nullptr);
  view.DestroyWindow();
}

TEST_P(ManageDlgTest, SequencesKeepEveryRowOnItsLayer) {
  MessageBoxRecorder boxes;
  CMapManageDlg dlg;
  dlg.m_pMapManage = &map;
  const std::string screen = std::to_string(GetParam().first);
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<CString> rows;
    int selected;
    const char16_t* message;
  };
  bool shapeDialog = false;
  int format = -1;
  const INT_PTR result = uitest::RunModal(dlg, [&] {
    EXPECT_EQ(dlg.m_ListLayer.GetItemCount(), 0);
    // Remove with no selection and Up on an empty list must both leave everything as it is.
    uitest::Click(&dlg, 1129);  // nothing selected: nothing happens
    uitest::Click(&dlg, 1001);
    // Each step gives its action, the rows and layers expected in the same order, the selected row
    // and the one warning text it may raise. nullptr means no box at all.
    const std::vector<Step> steps = {
        {"road.Shp with its settings",
         [&] {
           Add(dlg, folder.Device("road.Shp"), [&] {
             uitest::OnNextDialog<CMapShapeConfigDlg>([&](CMapShapeConfigDlg& s) {
               shapeDialog = true;
               format = s.m_MapItem.Format;
               EXPECT_EQ(s.m_MapItem.LayerName, CString(u"road"));
               uitest::SaveScreenshot(&s, "shape_config_" + screen);
               uitest::Click(&s, IDOK);
             });
           });
         },
         {u"road"},
         0,
         nullptr},
        {"a name that is only an extension", [&] { Add(dlg, folder.Device(".shp")); }, {u"road"}, 0, nullptr},
        {"no extension", [&] { Add(dlg, folder.Device("noext")); }, {u"road"}, 0, nullptr},
        {"the same file again", [&] { Add(dlg, folder.Device("road.Shp")); }, {u"road"}, 0, u"文件已被打开!"},
        {"an empty path", [&] { Add(dlg, CString()); }, {u"road"}, 0, u"文件名不正确，请重新选择!"},
        {"a shapefile whose settings are cancelled",
         [&] {
           Add(dlg, folder.Device("other.shp"), [&] {
             uitest::OnNextDialog<CMapShapeConfigDlg>([](CMapShapeConfigDlg& s) { uitest::Click(&s, IDCANCEL); });
           });
         },
         {u"road"},
         0,
         nullptr},
        {"a drawing whose settings are cancelled",
         [&] {
           Add(dlg, folder.Device("drawing.dxf"), [&] {
             uitest::OnNextDialog<CMapDXFConfigDlg>([&](CMapDXFConfigDlg& s) {
               uitest::SaveScreenshot(&s, "dxf_config_" + screen);
               uitest::Click(&s, IDCANCEL);
             });
           });
         },
         {u"drawing", u"road"},
         0,
         nullptr},
        {"up at the top", [&] { uitest::Click(&dlg, 1001); }, {u"drawing", u"road"}, 0, nullptr},
        {"down", [&] { uitest::Click(&dlg, 1002); }, {u"road", u"drawing"}, 1, nullptr},
        {"down at the bottom", [&] { uitest::Click(&dlg, 1002); }, {u"road", u"drawing"}, 1, nullptr},
        {"up", [&] { uitest::Click(&dlg, 1001); }, {u"drawing", u"road"}, 0, nullptr},
    };
    for (const Step& s : steps) {
      // Boxes are cleared before each step, so a step's message count covers only that step.
      boxes.Clear();
      s.act();
      EXPECT_EQ(Rows(dlg), s.rows) << s.what;
      EXPECT_EQ(Layers(), s.rows) << s.what;
      EXPECT_EQ(Selected(dlg), s.selected) << s.what;
      if (s.message) {
        ASSERT_EQ(boxes.Texts().size(), 1u) << s.what;
        EXPECT_EQ(boxes.Texts()[0], CString(s.message));
        EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
      } else {
        EXPECT_TRUE(boxes.Texts().empty()) << s.what;
      }
    }
    EXPECT_TRUE(shapeDialog);
    // The shape dialog saw Format 2 on the item it was given.
    EXPECT_EQ(format, 2);
    // The drawing kept its defaults: visible and white.
    const MapConfigItem drawing = Item(0);
    EXPECT_EQ(drawing.Format, 3);
    EXPECT_EQ(drawing.Visible, 1);
    EXPECT_EQ(drawing.clrOutLine, 0xFFFFFF);
    EXPECT_EQ(drawing.Size, 0) << "no size left unset";
    // A row's item data carries the layer's outline colour, as the cast compare for row 1 shows
    // too.
    EXPECT_EQ(dlg.m_ListLayer.GetItemData(0), 0xFFFFFFu);
    EXPECT_EQ(dlg.m_ListLayer.GetItemText(0, 2), CString(u"是"));
    EXPECT_EQ(dlg.m_ListLayer.GetItemText(0, 3), CString(u"否"));
    EXPECT_EQ(Item(1).Format, 2);
    EXPECT_EQ(static_cast<int32_t>(dlg.m_ListLayer.GetItemData(1)), Item(1).clrOutLine);
    uitest::SaveScreenshot(&dlg, "manage_" + screen);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Item(0).Format, 3);
}

TEST_P(ManageDlgTest, RemoveAndModifySaveTheListWithEveryFieldSet) {
  if (!HaveProgram("xmllint")) SKIP_OR_FAIL_UNDER_CI() << "xmllint is needed";
  for (const char* f : {"road.Shp", "drawing.dxf"}) {
    MapConfigItem item = CMapManageDlg::NewItem(folder.Device(f));
    ASSERT_EQ(map.InsertMapLayer(-1, item), 1);
  }
  // A one-row point file is added as a third layer to give the DAT settings dialog something to
  // open.
  std::ofstream(folder.host / "points.dat") << "P1,,100.0,200.0,10.0\n";
  ASSERT_EQ(map.InsertMapLayer(-1, CMapManageDlg::NewItem(folder.Device("points.dat"))), 1);
  map.Load(nullptr);
  CMapManageDlg dlg;
  dlg.m_pMapManage = &map;
  const std::filesystem::path cfg = folder.host / "MapLayer.cfg";
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(Rows(dlg), (std::vector<CString>{u"road", u"drawing", u"points"}));
    EXPECT_EQ(dlg.m_ListLayer.GetItemData(1), 0xFFFFFFu) << "drawings open white";
    // The point layer: its label shows the code.
    dlg.m_ListLayer.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    uitest::OnNextDialog<CMapDATConfigDlg>([&](CMapDATConfigDlg& s) {
      // The label field opens on 点名; choosing index 2 sets DisplayField to 1, which the wait below
      // looks for.
      EXPECT_EQ(uitest::ComboText(&s, 1002), CString(u"点名"));
      uitest::ChooseCombo(&s, 1002, 2);
      uitest::SaveScreenshot(&s, "dat_config_" + std::to_string(GetParam().first));
      uitest::Click(&s, IDOK);
    });
    auto* view = qobject_cast<QAbstractScrollArea*>(dlg.m_ListLayer.GetWidget());
    CRect row;
    ASSERT_TRUE(dlg.m_ListLayer.GetItemRect(2, &row, LVIR_BOUNDS));
    // The row rectangle is in the list's coordinates, so the viewport's offset is subtracted to
    // get a point inside the viewport, 40 pixels from the row's left edge.
    const QPoint at = QPoint(row.left + 40, row.CenterPoint().y) - view->viewport()->pos();
    uitest::PenDoubleTap(view->viewport(), at.x(), at.y());
    // The change reaches the layer only after the double-tap's events are handled, so the test
    // pumps until it shows.
    ASSERT_TRUE(uitest::PumpUntil([&] { return Item(2).DisplayField == 1; }));
    ASSERT_TRUE(std::filesystem::exists(cfg)) << "saved after the change";
    // Removing the last row selects the new last.
    dlg.m_ListLayer.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    uitest::Click(&dlg, 1129);
    EXPECT_EQ(Rows(dlg), (std::vector<CString>{u"road", u"drawing"}));
    EXPECT_EQ(Layers(), Rows(dlg));
    EXPECT_EQ(Selected(dlg), 1);
    dlg.EndDialog(IDCANCEL);
  });
  maplayers::Run("xmllint --noout '" + cfg.string() + "'");
  // After removal the list file holds road and drawing; XPath counts from 1, so item 2 is the
  // drawing.
  const std::string xml = maplayers::Run("xmllint --xpath '//MapLayer_Item[2]' '" + cfg.string() + "'");
  // Zero values must still be written as elements, not left out of the file.
  for (const char* zero : {"<Style>0</Style>", "<Size>0</Size>", "<Edit>0</Edit>", "<MapDataType>0</MapDataType>"})
    EXPECT_NE(xml.find(zero), std::string::npos) << zero << " in " << xml;
  // xmllint prints the count followed by a newline.
  EXPECT_EQ(maplayers::Run("xmllint --xpath 'count(//MapLayer_Item)' '" + cfg.string() + "'").substr(0, 2), "2\n");
}

TEST_P(ManageDlgTest, PortRunsTheDialogAndCloseAnswersOk) {
  uitest::OnNextDialog<CMapManageDlg>([](CMapManageDlg& d) {
    EXPECT_NE(d.m_pMapManage, nullptr);
    // The port passes a value-initialized parameter, yet the dialog's survey projection has a Ty
    // of 500000.
    EXPECT_DOUBLE_EQ(d.m_SurveyProjection.Ty, 500000.0);
    uitest::Click(&d, IDOK);
  });
  EXPECT_EQ(RunMapManageDlg(map, CoordinateSystem_Parameter{}), IDOK);
  CMapManageDlg none;
  // A dialog whose m_pMapManage was never set does not open and answers IDCANCEL.
  EXPECT_EQ(none.DoModal(), IDCANCEL) << "no map manager";
}

// Features with a geometry as ogrinfo lists them, by FID.
std::set<long> GdalFeatures(const std::filesystem::path& file) {
  std::istringstream in(maplayers::Run("ogrinfo -ro -al '" + file.string() + "'"));
  std::set<long> fids;
  // The FID stays at -1 until a feature header is seen, so geometry lines before any header are
  // ignored.
  long fid = -1;
  for (std::string line; std::getline(in, line);) {
    // The FID is the number after "):" in headers of the form OGRFeature(layer):N.
    if (line.rfind("OGRFeature(", 0) == 0) fid = std::atol(line.c_str() + line.find("):") + 2);
    // Only indented POLYGON and LINESTRING lines count, so a feature without a geometry is left
    // out.
    for (const char* kind : {"  POLYGON (", "  LINESTRING ("})
      if (line.rfind(kind, 0) == 0 && fid >= 0) fids.insert(fid);
  }
  return fids;
}

// A shapefile of WKT rows made by ogr2ogr.
void MakeRows(const std::filesystem::path& shp, const std::vector<std::string>& wkt) {
  // The CSV is written beside the shapefile under its stem and removed once ogr2ogr has read it.
  const std::filesystem::path csv = shp.parent_path() / (shp.stem().string() + ".csv");
  {
    std::ofstream out(csv);
    out << "id;wkt\n";
    for (size_t i = 0; i < wkt.size(); ++i) out << i << ";" << wkt[i] << "\n";
  }
  // The wkt column becomes the geometry and is not kept as an attribute.
  maplayers::Run("ogr2ogr -q -f 'ESRI Shapefile' '" + shp.string() + "' '" + csv.string() +
                 "' -oo GEOM_POSSIBLE_NAMES=wkt -oo KEEP_GEOM_COLUMNS=NO");
  std::filesystem::remove(csv);
}

// A shapefile cut to half its bytes and one without its ".dbf", added as
// the surveyor adds them: the map draws every feature GDAL reads of them.
TEST_P(ManageDlgTest, DamagedShapefilesDrawWhatGdalReads) {
  std::vector<std::string> squares, lines;
  // There are 40 squares, 60 by 40, one every 100 to the east from 500000, and 13 lines, one every
  // 20 to the north from 3000000.
  for (int i = 0; i < 40; ++i) {
    const int e = 500000 + 100 * i;
    std::ostringstream w;
    w << "POLYGON ((" << e << " 3000000," << e << " 3000040," << e + 60 << " 3000040," << e + 60 << " 3000000," << e
      << " 3000000))";
    squares.push_back(w.str());
  }
  for (int i = 0; i < 13; ++i) {
    const int n = 3000000 + 20 * i;
    std::ostringstream w;
    w << "LINESTRING (500000 " << n << ",500150 " << n << ",500300 " << n + 10 << ")";
    lines.push_back(w.str());
  }
  MakeRows(folder.host / "cut.shp", squares);
  // Halving the file cuts through its records; GDAL must still read at least 19 of the 40 squares
  // for the comparison to mean something.
  std::filesystem::resize_file(folder.host / "cut.shp", std::filesystem::file_size(folder.host / "cut.shp") / 2);
  MakeRows(folder.host / "bare.shp", lines);
  // Without its .dbf the shapefile keeps its geometry, and GDAL reads all 13 lines.
  ASSERT_TRUE(std::filesystem::remove(folder.host / "bare.dbf"));
  const std::set<long> cutRead = GdalFeatures(folder.host / "cut.shp");
  const std::set<long> bareRead = GdalFeatures(folder.host / "bare.shp");
  ASSERT_GE(cutRead.size(), 19u);
  ASSERT_EQ(bareRead.size(), 13u);

  const int w = GetParam().first, h = GetParam().second;
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, u"map", WS_POPUP, RECT{0, 0, w, h}, nullptr, 0));
  map.SetOwnerView(&view);
  map.SetClientRect(CRect(0, 0, w, h));
  // Every square and line in view.
  map.SetStartCorAndScale(xyhCoord{2999000, 499800, 0}, 4200.0 / w, 0);
  MessageBoxRecorder boxes;
  CMapManageDlg dlg;
  dlg.m_pMapManage = &map;
  uitest::RunModal(dlg, [&] {
    for (const char* file : {"cut.shp", "bare.shp"})
      Add(dlg, folder.Device(file),
          [] { uitest::OnNextDialog<CMapShapeConfigDlg>([](CMapShapeConfigDlg& s) { uitest::Click(&s, IDOK); }); });
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_TRUE(boxes.Texts().empty());
  // The file added later sits above the earlier one.
  ASSERT_EQ(Layers(), (std::vector<CString>{u"bare", u"cut"}));
  map.DrawLayerToBitmap(0);
  map.WaitForDrawing();
  // The FIDs the shapefile layer holds as planes and lines after drawing; a layer of another kind
  // gives an empty set.
  const auto drawn = [&](int i) {
    auto hold = CMapManage::LockDrawing();
    auto* layer = dynamic_cast<CMapLayer_SHP*>(map.m_MapLayerArray[i]);
    std::set<long> fids;
    if (!layer) return fids;
    CMap_Shape* shape = layer->GetMapShape();
    for (INT_PTR k = 0; k < shape->m_arPlane.GetSize(); ++k) fids.insert(shape->m_arPlane[k]->GetFID());
    for (INT_PTR k = 0; k < shape->m_arLine.GetSize(); ++k) fids.insert(shape->m_arLine[k]->GetFID());
    return fids;
  };
  EXPECT_EQ(drawn(0), bareRead);
  EXPECT_EQ(drawn(1), cutRead);
  map.SetOwnerView(nullptr);
  view.DestroyWindow();
}

// Every field of a layer's settings.
void ExpectSameItem(const MapConfigItem& now, const MapConfigItem& was) {
  // Every field is compared, so a refused file that touched any setting of an existing layer shows
  // here.
  EXPECT_EQ(now.LayerName, was.LayerName);
  EXPECT_EQ(now.FullPathName, was.FullPathName);
  EXPECT_EQ(now.DictionaryPathName, was.DictionaryPathName);
  EXPECT_EQ(now.Format, was.Format);
  EXPECT_EQ(now.Style, was.Style);
  EXPECT_EQ(now.Size, was.Size);
  EXPECT_EQ(now.clrOutLine, was.clrOutLine);
  EXPECT_EQ(now.clrFill, was.clrFill);
  EXPECT_EQ(now.clrText, was.clrText);
  EXPECT_EQ(now.DisplayField, was.DisplayField);
  EXPECT_EQ(now.Visible, was.Visible);
  EXPECT_EQ(now.Search, was.Search);
  EXPECT_EQ(now.Select, was.Select);
  EXPECT_EQ(now.SemiTransparence, was.SemiTransparence);
  EXPECT_EQ(now.Edit, was.Edit);
  EXPECT_EQ(now.MapDataType, was.MapDataType);
  EXPECT_EQ(now.Reload, was.Reload);
}

// The names in a folder, folders with a trailing "/"; a shapefile's entity
// cache, which its layer writes as it reads the file, is left out.
std::set<std::string> Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() != ".shpinf") names.insert(e.path().filename().string() + (e.is_directory() ? "/" : ""));
  return names;
}

// Files that hold nothing the layers can read are refused as the surveyor
// adds them, each with a word naming it: the rows, the other layers and the
// saved layer list stay as they were, and nothing is made beside the file.
TEST_P(ManageDlgTest, UnreadableFilesAreRefusedNamingTheFile) {
  if (!HaveProgram("sqlite3")) SKIP_OR_FAIL_UNDER_CI() << "sqlite3 is needed";
  for (const char* f : {"road.Shp", "drawing.dxf"})
    ASSERT_EQ(map.InsertMapLayer(-1, CMapManageDlg::NewItem(folder.Device(f))), 1);
  map.Load(nullptr);
  // The saved text is the reference that the list written after the dialog must match byte for
  // byte.
  ASSERT_EQ(map.ConfigSave(), 1);
  const std::filesystem::path cfg = folder.host / "MapLayer.cfg";
  const std::string saved = maplayers::Run("cat '" + cfg.string() + "'");
  const std::vector<MapConfigItem> before = {Item(0), Item(1)};

  std::ofstream(folder.host / "empty.dxf").close();
  // These are pseudo-random bytes from a fixed seed, so the noise file is the same on every run.
  std::string noise(4096, '\0');
  uint32_t x = 7;
  for (char& c : noise) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 23);
  }
  std::ofstream(folder.host / "noise.dxf", std::ios::binary) << noise;
  // A descriptor of three levels with neither its pack nor a tile folder.
  std::ofstream(folder.host / "image.gcp")
      << "0\n3400000,39500000\n768,1024,1,1\n256,256\n3\n3,4,1,1\n2,2,2,2\n1,1,4,4\n";
  // A shapefile cut to its header: every record lost.
  maplayers::MakeShapefile(folder.host / "hollow.shp");
  // 100 bytes is the shapefile main header, so no record remains.
  std::filesystem::resize_file(folder.host / "hollow.shp", 100);
  // A tile database with every tile table the layer reads, and no tile.
  const std::string tiles = "'" + (folder.host / "tiles.gm").string() + "'";
  std::string tables, count = "select 0";
  // Tiles4 to Tiles17 are created, and count sums their rows; the sum must be 0 before the dialog
  // sees the file.
  for (int z = 4; z <= 17; ++z) {
    tables += "CREATE TABLE Tiles" + std::to_string(z) + "(X integer, Y integer, Name text, Tile blob);";
    count += " + (select count(*) from Tiles" + std::to_string(z) + ")";
  }
  maplayers::Run("sqlite3 " + tiles + " '" + tables + "'");
  ASSERT_EQ(maplayers::Run("sqlite3 " + tiles + " '" + count + ";'"), "0\n");
  // This snapshot of the folder is taken after every input exists, so anything new later was made
  // by the dialog or the map.
  const std::set<std::string> beside = Entries(folder.host);

  MessageBoxRecorder boxes;
  CMapManageDlg dlg;
  dlg.m_pMapManage = &map;
  uitest::RunModal(dlg, [&] {
    // Row 1 stays selected through each refusal; the selection check below relies on this.
    dlg.m_ListLayer.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    for (const char* file : {"empty.dxf", "noise.dxf", "image.gcp", "hollow.shp", "tiles.gm"}) {
      SCOPED_TRACE(file);
      boxes.Clear();
      bool settings = false;
      Add(dlg, folder.Device(file), [&] {
        // Shapefiles open the shapefile settings dialog, while every other kind here opens the DXF
        // settings dialog.
        if (std::string(file).ends_with(".shp"))
          uitest::OnNextDialog<CMapShapeConfigDlg>([&](CMapShapeConfigDlg& s) {
            settings = true;
            uitest::Click(&s, IDOK);
          });
        else
          uitest::OnNextDialog<CMapDXFConfigDlg>([&](CMapDXFConfigDlg& s) {
            settings = true;
            uitest::Click(&s, IDOK);
          });
      });
      EXPECT_TRUE(settings);
      ASSERT_EQ(boxes.Shown().size(), 1u);
      // The refusal names the file by the device path it was added with.
      EXPECT_EQ(boxes.Shown()[0].text, u"文件 '" + folder.Device(file) + u"' 中没有可读取的地图数据，不能添加!");
      EXPECT_EQ(boxes.Shown()[0].caption, CString(u"Warning"));
      EXPECT_EQ(Rows(dlg), (std::vector<CString>{u"road", u"drawing"}));
      EXPECT_EQ(Layers(), Rows(dlg));
      EXPECT_EQ(Selected(dlg), 1);
      EXPECT_EQ(Entries(folder.host), beside) << "nothing made beside the file";
    }
    uitest::SaveScreenshot(&dlg, "manage_refused_" + std::to_string(GetParam().first));
    uitest::Click(&dlg, IDOK);
  });
  map.WaitForDrawing();
  EXPECT_EQ(Entries(folder.host), beside);
  EXPECT_FALSE(std::filesystem::exists(folder.host / "tiles")) << "no cache folder of the refused database";
  // As the frame does after the dialog.
  ASSERT_EQ(map.ConfigSave(), 1);
  // The list written now is identical to the one saved before the dialog, so no refused file was
  // recorded.
  EXPECT_EQ(maplayers::Run("cat '" + cfg.string() + "'"), saved);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ExpectSameItem(Item(i), before[i]);
    auto hold = CMapManage::LockDrawing();
    EXPECT_EQ(map.m_MapLayerArray[i]->IsLoad(), 1);
  }

  // The same database once it holds a tile is taken as before, and its
  // cache folder is made beside it.
  QImage tile(256, 256, QImage::Format_RGB32);
  tile.fill(QColor(0x20, 0x60, 0xd0));
  ASSERT_TRUE(tile.save(QString::fromStdString((folder.host / "tile.jpg").string()), "JPG"));
  // The tile goes into the last of the tile tables; readfile is the sqlite3 shell's function for
  // loading a file as a blob.
  maplayers::Run("sqlite3 " + tiles + " \"INSERT INTO Tiles17 VALUES(107158, 53832, '17_107158_53832', readfile('" +
                 (folder.host / "tile.jpg").string() + "'));\"");
  // The stored blob length must equal the JPEG's size, confirming the insert took the whole image.
  ASSERT_EQ(maplayers::Run("sqlite3 " + tiles + " 'select length(Tile) from Tiles17;'"),
            std::to_string(std::filesystem::file_size(folder.host / "tile.jpg")) + "\n");
  boxes.Clear();
  CMapManageDlg again;
  again.m_pMapManage = &map;
  uitest::RunModal(again, [&] {
    Add(again, folder.Device("tiles.gm"),
        [] { uitest::OnNextDialog<CMapDXFConfigDlg>([](CMapDXFConfigDlg& s) { uitest::Click(&s, IDOK); }); });
    EXPECT_TRUE(boxes.Shown().empty());
    // The new layer is inserted at the top, above the existing rows, and is selected.
    EXPECT_EQ(Rows(again), (std::vector<CString>{u"tiles", u"road", u"drawing"}));
    EXPECT_EQ(Layers(), Rows(again));
    EXPECT_EQ(Selected(again), 0);
    uitest::Click(&again, IDOK);
  });
  const MapConfigItem added = Item(0);
  // The tile database is added as a Format 6 layer under the same device path it was chosen by.
  EXPECT_EQ(added.Format, 6);
  EXPECT_EQ(added.FullPathName, folder.Device("tiles.gm"));
  {
    auto hold = CMapManage::LockDrawing();
    EXPECT_EQ(map.m_MapLayerArray[0]->IsLoad(), 1);
  }
  // The cache folder is named after the file's stem and is made beside it only now that the
  // database holds a tile.
  EXPECT_TRUE(std::filesystem::is_directory(folder.host / "tiles"));
}

// Each parameterized test runs once for each screen size in kScreens.
INSTANTIATE_TEST_SUITE_P(Screens, ManageDlgTest, ::testing::ValuesIn(maplayers::kScreens));

}  // namespace
