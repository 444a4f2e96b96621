// The perimeter-and-area tool: point files imported (a data file written by
// Python's sqlite3 with deleted rows, text files with GBK names made by
// iconv, lines that lack fields, a short last line), their geodetic values
// against PROJ's cs2cs, the list dialog's ticks, and the map driven with the
// pen at the points' pixels (select, deselect, beyond 8 x f, off the
// window) at both screen sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "ToolTestSupport.h"
#include "cartwell/MapConvert.h"
#include "cartwell/MouseListenerManage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "shell/FrameServices.h"
#include "stakeout/tools/ToolCalculateAreaDlg.h"
#include "stakeout/tools/ToolCalculateAreaListDlg.h"
#include "stakeout/tools/ToolGeometry.h"
#include "stakeout/tools/ToolPointImport.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;

class AreaImport : public tooltest::FrameWithDataFile {
 protected:
  AreaImport() : FrameWithDataFile("AreaImport") {}
  // Writes the text as GBK bytes through iconv; the device path.
  CString WriteGbk(const std::string& name, const std::string& utf8) {
    const auto tmp = dir_ / (name + ".utf8");
    std::ofstream(tmp, std::ios::binary) << utf8;
    int status = 0;
    platform::testing::RunCommand(
        "iconv -f UTF-8 -t GBK '" + tmp.string() + "' > '" + (dir_ / name).string() + "'", &status);
    EXPECT_EQ(0, status);
    return CString::FromUtf8("\\" + folder_ + "\\" + name);
  }
  CArray<PointData, PointData&> points_;
};

TEST_F(AreaImport, TextLinesStandAlone) {
  const struct {
    const char* text;
    const char* want;  // name,north,east,height,code; one a line
  } cases[] = {
      // Each line keeps only its own fields: P3 gets no height or code of P2's.
      {"P1,100,200\nP2,110,210,5,TREE\nP3,120,220\n", "P1,100,200,0,|P2,110,210,5,TREE|P3,120,220,0,|"},
      // The program's own export: every field followed by a comma.
      {"K1,3400000.123,500000.456,12.5,WALL,\r\n", "K1,3400000.123,500000.456,12.5,WALL|"},
      // Without commas, without a name, or too short: skipped.
      {"P1,1,2\nno commas here\n,5,6\nP2\nab,1\n", "P1,1,2,0,|"},
      // The text after the last break is a line whatever its length.
      {"A,1,2\nB,3,4", "A,1,2,0,|B,3,4,0,|"},
      // Old Mac breaks, and text that is no number.
      {"C1,5,6\rC2,x,7,y\r", "C1,5,6,0,|C2,0,7,0,|"},
      {"名称一,10,20,3,树\n点2,11,21\n", "名称一,10,20,3,树|点2,11,21,0,|"},
  };
  int n = 0;
  for (const auto& c : cases) {
    points_.RemoveAll();
    const CString path = WriteGbk("t" + std::to_string(n++) + ".txt", c.text);
    ASSERT_TRUE(tools::ImportPointFile(path, &frame_.m_CoordinateConvert, points_));
    std::string got;
    for (INT_PTR i = 0; i < points_.GetSize(); ++i) {
      const PointData& p = points_[i];
      std::ostringstream s;
      s.precision(12);
      s << p.NAME.ToUtf8() << "," << p.North << "," << p.East << "," << p.Height << "," << p.CODE.ToUtf8() << "|";
      got += s.str();
      EXPECT_EQ(0, p.DeleteSign);
      EXPECT_EQ(0, p.PointType);
      EXPECT_EQ(0, p.CoordinateType);
    }
    EXPECT_EQ(c.want, got) << c.text;
  }
  EXPECT_FALSE(tools::ImportPointFile(u"\\x", nullptr, points_));
  EXPECT_FALSE(tools::ImportPointFile(u"\\AreaImport\\missing.txt", nullptr, points_));
}

// Each imported point's latitude and longitude against cs2cs inverting the
// grid.
TEST_F(AreaImport, GeodeticValuesAgainstCs2cs) {
  const CString path = WriteGbk("g.txt", "G1,3400000,500000,10\nG2,3512345.678,432109.876,20\nG3,2500000,650000,0\n");
  ASSERT_TRUE(tools::ImportPointFile(path, &frame_.m_CoordinateConvert, points_));
  ASSERT_EQ(3, points_.GetSize());
  std::ostringstream in;
  in.precision(12);
  for (INT_PTR i = 0; i < points_.GetSize(); ++i) in << points_[i].East << " " << points_[i].North << "\n";
  std::ofstream(dir_ / "in.txt") << in.str();
  const std::string out = platform::testing::RunCommand(std::string("cs2cs -f %.12f ") + tooltest::kGrid +
                                                        " +to +proj=longlat +ellps=GRS80 < '" +
                                                        (dir_ / "in.txt").string() + "'");
  std::istringstream values(out);
  for (INT_PTR i = 0; i < points_.GetSize(); ++i) {
    double lon, lat, z;
    values >> lon >> lat >> z;
    EXPECT_NEAR(lat, points_[i].Latitude, 1e-9) << i;
    EXPECT_NEAR(lon, points_[i].Longitude, 1e-9) << i;
  }
}

TEST_F(AreaImport, DataFileSkipsDeletedRows) {
  CPointManage file;
  ASSERT_TRUE(file.Create(u"\\AreaImport\\Area.PD", nullptr));
  file.Close();
  int status = 0;
  const std::string out = platform::testing::RunCommand(
      "/usr/bin/python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
      "c.executemany('INSERT INTO Point (NAME,CODE,Latitude,Longitude,Altitude,North,East,Height,CoordinateType,"
      "PointType,DeleteSign,GPSID,EntityID,NetConvertType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)', "
      "[('D1','C1',30.5,114.25,20.0,1.0,2.0,3.0,0,1,0,'G1',7,-1), ('D2','C2',0,0,0,4.0,5.0,6.0,0,4,1,'',0,-1), "
      "('D3','C3',31.0,115.0,1.5,7.0,8.0,9.0,1,2,0,'G3',0,2)]); c.commit()\" '" +
          (dir_ / "Area.PD").string() + "'",
      &status);
  ASSERT_EQ(0, status) << out;
  points_.Add(*std::make_unique<PointData>());  // the import appends
  ASSERT_TRUE(tools::ImportPointFile(u"\\AreaImport\\Area.pd", nullptr, points_));
  ASSERT_EQ(3, points_.GetSize());
  const PointData& a = points_[1];
  EXPECT_EQ(CString(u"D1"), a.NAME);
  EXPECT_EQ(CString(u"C1"), a.CODE);
  EXPECT_EQ(30.5, a.Latitude);
  EXPECT_EQ(3.0, a.Height);
  EXPECT_EQ(1, a.PointType);
  EXPECT_EQ(CString(u"G1"), a.GPSID);
  EXPECT_EQ(7, a.EntityID);
  const PointData& b = points_[2];
  EXPECT_EQ(CString(u"D3"), b.NAME);
  EXPECT_EQ(1, b.CoordinateType);
  EXPECT_EQ(2, b.NetConvertType);
  EXPECT_FALSE(tools::ImportPointFile(u"\\AreaImport\\none.PD", nullptr, points_));
}

CString Caption(CWnd* w) {
  CString s;
  w->GetWindowText(s);
  return s;
}

class AreaDialog : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    tag_ = "_" + std::to_string(GetParam().first);
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  // Types the points into the list dialog with "增加" and unticks those
  // whose index is in `untick`, then confirms.
  void ImportTyped(CToolCalculateAreaDlg& dlg, const std::vector<tools::PlanePoint>& pts, std::vector<int> untick = {}) {
    uitest::OnNextDialog<CToolCalculateAreaListDlg>([&](CToolCalculateAreaListDlg& list) {
      EXPECT_EQ(CString(u"面积点库"), Caption(&list));
      for (size_t i = 0; i < pts.size(); ++i) {
        const CString name = CString(u"P") + CString::FromUtf8(std::to_string(i + 1));
        tooltest::EnterPoint(&list, 1062, name.GetString(), pts[i].x, pts[i].y, 0);
      }
      for (int i : untick) list.m_ListCtrl.SetCheck(i, FALSE);
      uitest::SaveScreenshot(&list, "30363" + tag_);
      uitest::Click(&list, IDOK);
    });
    uitest::Click(&dlg, 1063);
  }
  // Taps the map at a point's pixel, moved by (dx, dy).
  void TapPoint(CToolCalculateAreaDlg& dlg, int index, int dx = 0, int dy = 0) {
    const MapPointItem& p = dlg.m_AreaMap.m_arrPoint[index];
    uitest::Tap(dlg.m_AreaMap.GetWidget(), p.ClientX + dx, p.ClientY + dy);
  }
  // The points' pixels follow the view as it is now (set when painted).
  static bool Painted(CToolCalculateAreaDlg& dlg) {
    for (INT_PTR i = 0; i < dlg.m_AreaMap.m_arrPoint.GetSize(); ++i) {
      const MapPointItem& p = dlg.m_AreaMap.m_arrPoint[i];
      long px = 0, py = 0;
      dlg.m_AreaMap.m_MapManage.m_MapConvert.WorldToClient(p.x, p.y, px, py);
      if (px != p.ClientX || py != p.ClientY) return false;
    }
    return true;
  }
  std::vector<int> Polygon(CToolCalculateAreaDlg& dlg) {
    std::vector<int> ids;
    for (INT_PTR i = 0; i < dlg.m_AreaMap.m_arrPolygon.GetSize(); ++i) ids.push_back(dlg.m_AreaMap.m_arrPolygon[i].ID);
    return ids;
  }
  std::string tag_;
};

TEST_P(AreaDialog, PickPolygonAndMeasure) {
  MessageBoxRecorder boxes;
  CToolCalculateAreaDlg dlg;
  const int f = g_ScreenMetrics[2];
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(CString(u"计算周长面积"), Caption(&dlg));
    CRect client, map;
    dlg.GetClientRect(&client);
    dlg.m_AreaMap.GetWindowRect(&map);
    dlg.ScreenToClient(&map);
    EXPECT_EQ(client.bottom - 65 * f, map.bottom);
    // A 20 x 50 m rectangle and a fifth point that is unticked.
    ImportTyped(dlg, {{0, 0}, {0, 50}, {20, 50}, {20, 0}, {500, 500}}, {4});
    EXPECT_EQ(5, dlg.m_arrPointData.GetSize());
    EXPECT_EQ(1, dlg.m_arrPointData[4].DeleteSign);
    ASSERT_EQ(4, dlg.m_AreaMap.m_arrPoint.GetSize());
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3}), Polygon(dlg));
    uitest::Click(&dlg, 1062);
    uitest::Click(&dlg, 1095);  // all off
    EXPECT_EQ(std::vector<int>(), Polygon(dlg));
    uitest::Click(&dlg, 1062);  // nothing to measure: no box
    uitest::Click(&dlg, 1095);  // all on again
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3}), Polygon(dlg));
    uitest::Click(&dlg, 1095);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Painted(dlg); }));
    TapPoint(dlg, 0);  // the select tool is not chosen yet: a pan tap
    EXPECT_EQ(std::vector<int>(), Polygon(dlg));
    uitest::Click(&dlg, 1096);
    TapPoint(dlg, 0, 8 * f, 0);          // at the edge of the reach
    TapPoint(dlg, 1, 6 * f, 6 * f + 1);  // 8.5 f away: beyond it
    TapPoint(dlg, 1, -5 * f, 5 * f);
    TapPoint(dlg, 2);
    EXPECT_EQ(std::vector<int>({0, 1, 2}), Polygon(dlg));
    uitest::Click(&dlg, 1062);  // the open triangle closes on itself
    TapPoint(dlg, 0);           // a vertex twice
    EXPECT_EQ(std::vector<int>({0, 1, 2, 0}), Polygon(dlg));
    uitest::Click(&dlg, 1045);
    TapPoint(dlg, 0);  // only its first occurrence goes
    EXPECT_EQ(std::vector<int>({1, 2, 0}), Polygon(dlg));
    TapPoint(dlg, 0);
    uitest::Click(&dlg, 1096);
    TapPoint(dlg, 3);
    TapPoint(dlg, 0);
    EXPECT_EQ(std::vector<int>({1, 2, 3, 0}), Polygon(dlg));
    uitest::Pump();
    uitest::SaveScreenshot(&dlg, "30259" + tag_);
    uitest::Click(&dlg, 1062);
    // The map buttons: a step in and out about the centre, the fit, the pan tool.
    CMapConvert& view = dlg.m_AreaMap.m_MapManage.m_MapConvert;
    const double fitted = view.GetScale();
    uitest::Click(&dlg, 1010);
    EXPECT_LT(view.GetScale(), fitted);  // metres per pixel: nearer
    uitest::Click(&dlg, 1011);
    uitest::Click(&dlg, 1011);
    EXPECT_GT(view.GetScale(), fitted);
    uitest::Click(&dlg, 1009);
    EXPECT_NEAR(fitted, view.GetScale(), fitted * 1e-9);
    uitest::Click(&dlg, 1012);
    EXPECT_EQ(13, dlg.m_AreaMap.m_MapManage.GetMouseListenerManage()->GetMouseListenerSubKey());
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(std::vector<CString>({u"周长:140.000\r\n面积:1000.000 平方米\r\n     0.100 公顷, 1.500 亩",
                                  u"周长:123.852\r\n面积:500.000 平方米\r\n     0.050 公顷, 0.750 亩",
                                  u"周长:140.000\r\n面积:1000.000 平方米\r\n     0.100 公顷, 1.500 亩"}),
            boxes.Texts());
}

// One point: the view is centred on it at the scale it had; a point pushed
// off the window is not taken however near the tap.
TEST_P(AreaDialog, OnePointCentredAndOffTheWindow) {
  CToolCalculateAreaDlg dlg;
  uitest::RunModal(dlg, [&] {
    const double scale = dlg.m_AreaMap.m_MapManage.m_MapConvert.GetScale();
    ImportTyped(dlg, {{3400000, 500000}});
    CRect r;
    dlg.m_AreaMap.GetClientRect(&r);
    const CPoint centre(static_cast<int>((r.left + r.right + 1) * 0.5), static_cast<int>((r.top + r.bottom + 1) * 0.5));
    ASSERT_TRUE(uitest::PumpUntil([&] {
      const MapPointItem& p = dlg.m_AreaMap.m_arrPoint[0];
      return std::abs(p.ClientX - centre.x) <= 1 && std::abs(p.ClientY - centre.y) <= 1;
    }));
    EXPECT_EQ(scale, dlg.m_AreaMap.m_MapManage.m_MapConvert.GetScale());
    uitest::Click(&dlg, 1095);  // empty
    // Move the view so that the point sits 2 pixels right of the window.
    double x = 0, y = 0;
    dlg.m_AreaMap.m_MapManage.m_MapConvert.ClientToWorld(centre.x - (r.right + 2 - centre.x), centre.y, x, y);
    dlg.m_AreaMap.m_MapManage.SetCenter(x, y, TRUE);
    dlg.m_AreaMap.Invalidate();
    ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.m_AreaMap.m_arrPoint[0].ClientX >= r.right; }));
    uitest::Click(&dlg, 1096);
    uitest::Tap(dlg.m_AreaMap.GetWidget(), r.right - 1, dlg.m_AreaMap.m_arrPoint[0].ClientY);
    EXPECT_EQ(0, dlg.m_AreaMap.m_arrPolygon.GetSize());
    // Unticking all and cancelling changes nothing; confirming takes the
    // point off the map but keeps it in the list.
    for (const int end : {IDCANCEL, IDOK}) {
      uitest::OnNextDialog<CToolCalculateAreaListDlg>([&](CToolCalculateAreaListDlg& list) {
        EXPECT_TRUE(list.m_ListCtrl.GetCheck(0));
        uitest::Click(&list, 1035);
        EXPECT_FALSE(list.m_ListCtrl.GetCheck(0));
        uitest::Click(&list, end);
      });
      uitest::Click(&dlg, 1063);
      EXPECT_EQ(1, dlg.m_arrPointData.GetSize());
      EXPECT_EQ(end == IDOK ? 1 : 0, dlg.m_arrPointData[0].DeleteSign);
      EXPECT_EQ(end == IDOK ? 0 : 1, dlg.m_AreaMap.m_arrPoint.GetSize());
    }
    uitest::Click(&dlg, IDCANCEL);
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, AreaDialog, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)));

}  // namespace
