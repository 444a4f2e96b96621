// The shapefile settings on files made by ogr2ogr: the attribute combo and
// the extent against ogrinfo, the ".prj" rewritten as gdalsrsinfo reads it
// with the reload flag by the tolerances, the swatches, and colour by
// attribute in the ".shc" read back with Python's sqlite3.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

#include "MapLayersSupport.h"
#include "cartwell/MapManage.h"
#include "common/AngleText.h"
#include "gis/MapShapeColorConfigDlg.h"
#include "gis/MapShapeConfigDlg.h"
#include "gis/MapShapeCorSysDlg.h"
#include "gis/MapShapeRangeDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

namespace {

using maplayers::DeviceFolder;
using platform::testing::HaveProgram;
using platform::testing::MessageBoxRecorder;

CString ShapeDlgText(CWnd* d, int id) {
  CString s;
  d->GetDlgItemText(id, s);
  return s;
}

class ShapeDlgTest : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    // Each external tool is checked before the fixture shapefile is made, because making it runs
    // ogr2ogr and python3.
    for (const char* peer : {"ogr2ogr", "ogrinfo", "gdalsrsinfo", "python3"})
      if (!HaveProgram(peer)) SKIP_OR_FAIL_UNDER_CI() << peer << " (gdal-bin, python3) is needed";
    uitest::EnsureApp(GetParam().first, GetParam().second);
    shp = folder.host / "land.shp";
    // Colouring field 1 puts a ".shc" beside the shapefile for the colour tests.
    maplayers::MakeShapefile(shp, 1);
  }
  std::string Screen() const { return std::to_string(GetParam().first); }
  // DisplayField -1 shows in the attribute combo as its first entry "无". Combo index 2 then maps
  // to field 1, so the combo index is the field index plus one. COLORREF stores 0x00BBGGRR, so
  // 0x0000FF is red, as the outline swatch check confirms.
  MapConfigItem Item() {
    MapConfigItem item;
    item.Format = 2;
    item.FullPathName = folder.Device("land.shp");
    item.LayerName = u"land";
    item.DisplayField = -1;
    item.clrOutLine = 0x0000FF;
    return item;
  }
  // A value of the ".shc" read with Python's sqlite3.
  std::string Shc(const std::string& sql) {
    std::filesystem::path shc = shp;
    shc.replace_extension(".shc");
    std::string out = maplayers::Run(
        "python3 -c \"import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(sys.argv[2])"
        ".fetchone()[0])\" '" +
        shc.string() + "' \"" + sql + "\"");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }
  // Declared before shp and built before SetUp runs, so folder.host is ready there.
  DeviceFolder folder{"shape"};
  std::filesystem::path shp;
};

TEST_P(ShapeDlgTest, FieldsAndExtentAgreeWithOgrinfo) {
  const std::string info = maplayers::Run("ogrinfo -so -al '" + shp.string() + "'");
  // "name: Type (w.p)" lines after the geometry column line.
  std::vector<CString> fields = {u"无"};
  std::istringstream lines(info);
  std::string line;
  // Only attribute lines with one of these types match. The geometry column line and the other
  // summary lines do not.
  const std::regex field(R"(^([^:]+): (Integer|Integer64|Real|String).*)");
  double e[4] = {0, 0, 0, 0};
  while (std::getline(lines, line)) {
    std::smatch m;
    if (std::regex_match(line, m, field)) fields.push_back(CString::FromUtf8(m[1].str()));
    // The four numbers are minX, minY, maxX and maxY, in the file's own axes.
    if (line.rfind("Extent: ", 0) == 0)
      std::sscanf(line.c_str(), "Extent: (%lf, %lf) - (%lf, %lf)", &e[0], &e[1], &e[2], &e[3]);
  }
  ASSERT_EQ(fields.size(), 4u) << info;
  EXPECT_EQ(fields[2], CString(u"名称"));
  CMapShapeConfigDlg dlg;
  dlg.m_MapItem = Item();
  std::vector<CString> combo;
  CString range[8];
  uitest::RunModal(dlg, [&] {
    auto* c = static_cast<CComboBox*>(dlg.GetDlgItem(1002));
    for (int i = 0; i < c->GetCount(); ++i) {
      CString s;
      c->GetLBText(i, s);
      combo.push_back(s);
    }
    EXPECT_EQ(dlg.m_pMapShape, &dlg.m_MapShape) << "its own shapefile, opened";
    EXPECT_EQ(uitest::ComboText(&dlg, 1002), CString(u"无"));
    uitest::ChooseCombo(&dlg, 1002, 2);
    // The handler is registered before the click at 1048 that opens the range dialog, so it is in
    // place for that dialog.
    uitest::OnNextDialog<CMapShapeRangeDlg>([&](CMapShapeRangeDlg& r) {
      // There are eight edits, 1049..1056. The first four are checked against ogrinfo and the last
      // four only for being non-empty.
      for (int i = 0; i < 8; ++i) range[i] = ShapeDlgText(&r, 1049 + i);
      uitest::SaveScreenshot(&r, "shape_range_" + Screen());
      uitest::Click(&r, IDOK);
    });
    uitest::Click(&dlg, 1048);
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_EQ(combo, fields);
  // Choosing combo index 2 stored field index 1, one less than the index.
  EXPECT_EQ(dlg.m_MapItem.DisplayField, 1);
  EXPECT_EQ(dlg.m_MapItem.FullPathName, folder.Device("land.shp"));
  // The map's x is the file's Y (north).
  const double shapeRange[4] = {e[1], e[3], e[0], e[2]};
  for (int i = 0; i < 4; ++i) {
    CString want;
    want.Format(u"%.8f", shapeRange[i]);
    EXPECT_EQ(range[i], want) << i;
    EXPECT_FALSE(range[4 + i].IsEmpty()) << "survey extent " << i;
  }
}

TEST_P(ShapeDlgTest, ExtentOfAFileThatFailsToOpenIsEmpty) {
  CMapShapeConfigDlg dlg;
  dlg.m_MapItem = Item();
  dlg.m_MapItem.FullPathName = folder.Device("missing.shp");
  uitest::RunModal(dlg, [&] {
    // A file that fails to open leaves no shape, a combo with only "无", the fill swatch shown and
    // the colour button 1022 hidden.
    EXPECT_EQ(dlg.m_pMapShape, nullptr);
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(1002))->GetCount(), 1);
    EXPECT_TRUE(dlg.GetDlgItem(1021)->IsWindowVisible()) << "the fill swatch";
    EXPECT_FALSE(dlg.GetDlgItem(1022)->IsWindowVisible());
    bool opened = false;
    uitest::OnNextDialog<CMapShapeRangeDlg>([&](CMapShapeRangeDlg& r) {
      opened = true;
      for (int i = 0; i < 8; ++i) EXPECT_TRUE(ShapeDlgText(&r, 1049 + i).IsEmpty()) << i;
      uitest::Click(&r, IDCANCEL);
    });
    uitest::Click(&dlg, 1048);
    EXPECT_TRUE(opened);
    uitest::Click(&dlg, 1047);  // no shapefile: nothing
    uitest::Click(&dlg, IDCANCEL);
  });
}

TEST_P(ShapeDlgTest, SwatchesTakeTheChosenColourAndCancelKeepsTheItem) {
  // Without a ".shc" there is no colour configuration, so the plain fill swatch is shown instead
  // of the colour button.
  std::filesystem::remove(folder.host / "land.shc");
  CMapShapeConfigDlg dlg;
  dlg.m_MapItem = Item();
  // Created before RunModal so the tap's colour request reaches this handler. It is also checked
  // after the dialog closes.
  maplayers::ColourAnswer answer(RGB(0, 200, 0));
  const INT_PTR r = uitest::RunModal(dlg, [&] {
    EXPECT_FALSE(dlg.GetDlgItem(1022)->IsWindowVisible()) << "no colour configuration";
    EXPECT_TRUE(dlg.GetDlgItem(1021)->IsWindowVisible());
    EXPECT_EQ(maplayers::Middle(dlg.GetDlgItem(1016)), qRgb(255, 0, 0)) << "the outline colour";
    uitest::Tap(dlg.GetDlgItem(1016)->GetWidget());
    // The swatch repaints asynchronously, so the test pumps until its middle pixel turns green.
    ASSERT_TRUE(uitest::PumpUntil([&] { return maplayers::Middle(dlg.GetDlgItem(1016)) == qRgb(0, 200, 0); }));
    // m_MapItem is updated as soon as the colour is chosen, even though the dialog then ends with
    // IDCANCEL.
    EXPECT_EQ(dlg.m_MapItem.clrOutLine, static_cast<int32_t>(RGB(0, 200, 0)));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(r, IDCANCEL);
  EXPECT_EQ(answer.asked, 1);
  EXPECT_FALSE(answer.preset) << "the chooser does not start at the field's colour";
}

// The ".prj" and the reload flag after confirming the coordinate system
// with the central meridian moved by shift radians.
struct PrjCase {
  double shift;
  bool reload;
};

TEST_P(ShapeDlgTest, PrjRewrittenAndReloadFlagByTolerance) {
  // A shift of 1e-5 rad (about 0.000573°) must set Reload, while 1e-7 and 0 must not, so the
  // tolerance lies between them.
  for (const PrjCase c : {PrjCase{1e-5, true}, PrjCase{1e-7, false}, PrjCase{0.0, false}}) {
    // The shapefile is remade for each case, because the previous case rewrote its ".prj".
    maplayers::MakeShapefile(shp, -2);
    CMap_Shape shape;
    shape.SetMapItem(Item());
    ASSERT_EQ(shape.Open(), 1);
    CMapShapeConfigDlg dlg;
    dlg.m_MapItem = Item();
    dlg.m_pMapShape = &shape;
    // The ".prj" is removed after Open has read it, so the exists check afterwards proves the
    // dialog wrote it, even for a zero shift.
    std::filesystem::remove(folder.host / "land.prj");
    uitest::RunModal(dlg, [&] {
      EXPECT_NEAR(dlg.m_ShapeCorSys.Projection.CentralMeridian, 117 * M_PI / 180, 1e-12);
      uitest::OnNextDialog<CMapShapeCorSysDlg>([&](CMapShapeCorSysDlg& sys) {
        // Only the shifted cases set a custom ellipsoid by its semi-major axis and inverse
        // flattening. The zero case keeps the one read from the file.
        if (c.shift != 0) {
          uitest::ChooseCombo(&sys, 1107, 45);  // 自定义
          sys.SetDlgItemText(1108, u"6378245.0");
          sys.SetDlgItemText(1109, u"298.3");
        }
        uitest::OnNextDialog<CMapShapeCorSysProjectionDlg>([&](CMapShapeCorSysProjectionDlg& p) {
          CString text;
          text.Format(u"%.10f", ConvertAngleDMS(117 * M_PI / 180 + c.shift, FALSE));
          p.SetDlgItemText(1111, text);
          uitest::Click(&p, IDOK);
        });
        // 1020 opens the projection dialog, where the shifted central meridian is typed. 1047
        // opens this coordinate system dialog.
        uitest::Click(&sys, 1020);
        uitest::Click(&sys, IDOK);
      });
      uitest::Click(&dlg, 1047);
      uitest::Click(&dlg, IDOK);
    });
    EXPECT_EQ(dlg.m_MapItem.Reload, c.reload ? 1 : 0) << c.shift;
    ASSERT_TRUE(std::filesystem::exists(folder.host / "land.prj")) << "rewritten even unchanged";
    const std::string proj4 = maplayers::Run("gdalsrsinfo -o proj4 '" + (folder.host / "land.prj").string() + "'");
    // Finds "+key=" and parses the number after it: for "k" it skips the three characters "+k=". A
    // missing key gives NaN, which fails EXPECT_NEAR.
    const auto value = [&](const std::string& key) {
      const size_t at = proj4.find("+" + key + "=");
      return at == std::string::npos ? NAN : std::stod(proj4.substr(at + key.size() + 2));
    };
    // lon_0 is in degrees. A shift of 1e-5 rad expects about 117.000572958.
    EXPECT_NEAR(value("lon_0"), 117 + c.shift * 180 / M_PI, 1e-9) << proj4;
    EXPECT_NEAR(value("k"), 1.0, 1e-12) << proj4;
    EXPECT_NEAR(value("x_0"), 39500000.0, 1e-6) << proj4;
    EXPECT_NEAR(value("y_0"), 0.0, 1e-6) << proj4;
    // The ellipsoid may come back as explicit a and rf or as the named krass ellipsoid, and either
    // form is accepted.
    if (proj4.find("+a=") != std::string::npos) {
      EXPECT_NEAR(value("a"), 6378245.0, 1e-6) << proj4;
      EXPECT_NEAR(value("rf"), 298.3, 1e-9) << proj4;
    } else {
      EXPECT_NE(proj4.find("+ellps=krass"), std::string::npos) << proj4;
    }
  }
}

TEST_P(ShapeDlgTest, ColourByAttributeStoredInTheShc) {
  // Records message boxes so that the end of the test can demand that none appeared.
  MessageBoxRecorder boxes;
  CMap_Shape shape;
  shape.SetMapItem(Item());
  ASSERT_EQ(shape.Open(), 1);
  // A valid fill colour configuration makes the dialog show the colour button 1022 instead of the
  // swatch 1021.
  ASSERT_TRUE(shape.GetShapeConfigFillColor()->IsValid());
  CMapShapeConfigDlg dlg;
  dlg.m_MapItem = Item();
  dlg.m_pMapShape = &shape;
  bool changed = false;
  uitest::RunModal(dlg, [&] {
    EXPECT_TRUE(dlg.GetDlgItem(1022)->IsWindowVisible());
    EXPECT_FALSE(dlg.GetDlgItem(1021)->IsWindowVisible());
    uitest::OnNextDialog<CMapShapeColorConfigDlg>([&](CMapShapeColorConfigDlg& c) {
      // m_bBusy stays set while the list is filled in the background. Every field change waits on
      // it before checking rows.
      const auto idle = [&] { return !c.m_bBusy; };
      ASSERT_TRUE(uitest::PumpUntil(idle));
      // The ".shc" holds field 1, which in this combo is index 2, "名称". Choosing index 3 below
      // stores field 2, and index 0 stores -1.
      EXPECT_EQ(uitest::ComboText(&c, 1023), CString(u"名称"));
      ASSERT_EQ(c.m_ListColor.GetItemCount(), 3);
      EXPECT_EQ(c.m_ListColor.GetItemText(2, 0), CString(u"林地"));
      EXPECT_EQ(c.m_ListColor.GetItemData(1), 222u);
      uitest::SaveScreenshot(&c, "shape_colour_" + Screen());
      {
        // A double tap on the first row stores its colour.
        maplayers::ColourAnswer answer(RGB(1, 2, 3));
        auto* view = qobject_cast<QAbstractScrollArea*>(c.m_ListColor.GetWidget());
        CRect row;
        ASSERT_TRUE(c.m_ListColor.GetItemRect(0, &row, LVIR_BOUNDS));
        // The row rectangle is in the list's coordinates, so the viewport's offset is subtracted
        // to tap at the same spot inside the viewport.
        const QPoint at = QPoint(row.left + 20, row.CenterPoint().y) - view->viewport()->pos();
        uitest::PenDoubleTap(view->viewport(), at.x(), at.y());
        ASSERT_TRUE(uitest::PumpUntil([&] { return answer.asked == 1; }));
        EXPECT_FALSE(answer.preset);
      }
      // The answer's scope has ended, so the chooser handler has already been restored when the
      // stored colour is checked.
      EXPECT_EQ(c.m_ListColor.GetItemData(0), static_cast<DWORD_PTR>(RGB(1, 2, 3)));
      EXPECT_TRUE(c.m_bChanged);
      // The colour reaches the ".shc" while the dialog is still open, not only when it closes.
      EXPECT_EQ(Shc("select Color from [1] where Filed = 'AB'"), std::to_string(RGB(1, 2, 3)));
      // Another field is stored at once, "无" empties the list.
      uitest::ChooseCombo(&c, 1023, 3);
      EXPECT_FALSE(c.m_ComboField.IsWindowEnabled()) << "the worker is filling";
      ASSERT_TRUE(uitest::PumpUntil(idle));
      EXPECT_EQ(c.m_ListColor.GetItemText(1, 0), CString(u"12.5"));
      EXPECT_EQ(Shc("select ColorFiledIndex from ColorConfig"), "2");
      uitest::ChooseCombo(&c, 1023, 0);
      ASSERT_TRUE(uitest::PumpUntil(idle));
      EXPECT_EQ(c.m_ListColor.GetItemCount(), 0);
      EXPECT_EQ(Shc("select ColorFiledIndex from ColorConfig"), "-1");
      // Cancel brings back field index 1 (checked after the dialog) but keeps the colour written
      // for 'AB'.
      uitest::Click(&c, IDCANCEL);  // the initial field comes back
    });
    uitest::Click(&dlg, 1022);
    changed = true;
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(changed);
  EXPECT_EQ(Shc("select ColorFiledIndex from ColorConfig"), "1");
  EXPECT_EQ(Shc("select Color from [1] where Filed = 'AB'"), std::to_string(RGB(1, 2, 3))) << "colours stay";
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_P(ShapeDlgTest, ColourDialogWithoutConfigurationWarnsAndCloses) {
  MessageBoxRecorder boxes;
  CMapShapeColorConfigDlg dlg;
  // A dialog with no shape configured shows exactly one warning and ends with IDCANCEL.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"获取颜色配置信息失败!"));
}

INSTANTIATE_TEST_SUITE_P(Screens, ShapeDlgTest, ::testing::ValuesIn(maplayers::kScreens));

}  // namespace
