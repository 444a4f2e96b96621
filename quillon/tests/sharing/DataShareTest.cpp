// The data share dialog: the parameter file of each tick case checked with
// xmllint and read back as a coordinate system, every ellipsoid of PROJ
// surviving bit for bit, the point file byte for byte and through ogrinfo,
// the selection buttons, and refused names and files that cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/FileService.h"
#include "support/SharingFixture.h"
#include "cartwell/CoordinateSystem.h"
#include "common/InputDlg.h"
#include "datalink/DeviceNetDataShareDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "project/PointManage.h"
#include "support/UiHarness.h"

using namespace sharingtest;

namespace {

namespace fs = std::filesystem;
using platform::testing::RunCommand;

std::string XPath(const fs::path& file, const std::string& expr) {
  int status = -1;
  // stderr is merged, so an xpath error comes back as text and fails the comparison rather than
  // reading as empty.
  std::string out = RunCommand("xmllint --xpath '" + expr + "' '" + file.string() + "' 2>&1", &status);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Most values are exact binary fractions, such as 101.25 and 0.0625, so they come back unchanged
// from text. The tiny angles test the sixteen-decimal limit.
CoordinateSystem_Parameter Sample() {
  CoordinateSystem_Parameter p;
  p.Name = u"工程坐标";
  p.EllipsoidPar = {u"CGCS2000", 6378137.0, 298.257222101};
  p.ProjectPar.Type = 0;
  p.ProjectPar.CentralMeridian = 1.9896753472735356;
  p.ProjectPar.Ty = 500000.0;
  p.ProjectPar.TK = 1.0;
  p.ProjectPar.ProjectionHeight = 123.25;
  p.SevenPar = {1, 1, -12.5, 101.25, 33.125, 0.0000048481368111, -0.0000024240684055, 0.0000009696273622, 0.0000012};
  p.FourPar = {1, 1250.125, -33.5, 0.0123, 0.0000025, 3000000.5, 400000.25};
  p.HeightFittingPar = {1, 0.5, 0.25, -0.125, 0.0625, 0.03125, 0.015625, 3000000.0, 400000.0};
  p.CorrectPar = {1, 0.012, -0.034, 0.056};
  p.VerticalPar = {1, 1, 3000001.0, 400002.0, 0.75, 1.25, -2.5};
  return p;
}

class DataShare : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint (libxml2-utils) is needed";
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Screen() const { return std::to_string(GetParam().first); }
};

// Ticks the named boxes as a user does, names the file and presses OK.
INT_PTR RunParameters(SharingFixture& f, CCoordinateSystem& cs, std::vector<int> ticks, const char16_t* name,
                      CString& path, const std::string& shot = "") {
  // The dialog takes the coordinate system from the context.
  f.context.coordinateSystem = &cs;
  CDeviceNetDataShareDlg dlg(f.context, nullptr);
  // Kind 3 shows the parameter boxes ticked below.
  dlg.m_nShareKind = 3;
  INT_PTR r = uitest::RunModal(dlg, [&] {
    for (int id : ticks) TickBox(dlg, id);
    dlg.GetDlgItem(1337)->SetWindowText(name);
    if (!shot.empty()) uitest::SaveScreenshot(&dlg, shot);
    uitest::Click(&dlg, IDOK);
    // A refused OK leaves the dialog open; Cancel then ends RunModal, which then returns IDCANCEL.
    if (dlg.IsWindowVisible()) uitest::Click(&dlg, IDCANCEL);
  });
  // The path is read after the dialog closes and stays empty when nothing was written.
  path = dlg.m_strSharePath;
  return r;
}

TEST_P(DataShare, EachTickCaseWritesItsElementsWhereTheyBelong) {
  SharingFixture f("Sharing_Par" + Screen());
  CCoordinateSystem cs;
  cs.SetCoordinateSystemPar(Sample());
  struct Case {
    std::vector<int> ticks;
    const char16_t* name;
    std::vector<std::pair<std::string, std::string>> xpaths;
    bool readable;
  };
  // Each case lists the boxes to tick, the file name, xpath results as xmllint prints them, and
  // whether the file must read back as a coordinate system.
  const std::vector<Case> cases = {
      {{1065},
       u"proj",
       {{"count(/HEAD/*)", "1"},
        {"count(/HEAD/CoordinateSystem/*)", "4"},
        {"name(/HEAD/CoordinateSystem/*[1])", "Ver"},
        {"string(/HEAD/CoordinateSystem/Ver)", "1.0.1.1"},
        {"name(/HEAD/CoordinateSystem/*[3])", "CoordinateSystem_EllipsoidParameter"},
        {"name(/HEAD/CoordinateSystem/*[4])", "CoordinateSystem_ProjectParameter"},
        {"string(/HEAD/CoordinateSystem/CoordinateSystem_ProjectParameter/Ty)", "500000.0000000000000000"}},
       true},
      {{1199},
       u"seven",
       {{"count(/HEAD/*)", "1"},
        {"name(/HEAD/*[1])", "CoordinateSystem_SevenParameter"},
        {"string(/HEAD/CoordinateSystem_SevenParameter/Mode)", "1"},
        {"string(/HEAD/CoordinateSystem_SevenParameter/DX)", "-12.5000000000000000"}},
       false},
      {{1065, 1172},
       u"projfour",
       {{"count(/HEAD/*)", "1"},
        {"name(/HEAD/CoordinateSystem/*[5])", "CoordinateSystem_FourParameter"},
        {"string(/HEAD/CoordinateSystem/CoordinateSystem_FourParameter/Cx)", "1250.1250000000000000"}},
       true},
      {{1042},
       u"all",
       {{"count(/HEAD/*)", "1"},
        {"count(/HEAD/CoordinateSystem/*)", "9"},
        {"name(/HEAD/CoordinateSystem/*[5])", "CoordinateSystem_SevenParameter"},
        {"name(/HEAD/CoordinateSystem/*[6])", "CoordinateSystem_FourParameter"},
        {"name(/HEAD/CoordinateSystem/*[7])", "CoordinateSystem_HeightFittingParameter"},
        {"name(/HEAD/CoordinateSystem/*[8])", "CoordinateSystem_CorrectParameter"},
        {"name(/HEAD/CoordinateSystem/*[9])", "VerticalParameter"},
        {"string(/HEAD/CoordinateSystem/VerticalParameter/EastSlope)", "-2.5000000000000000"}},
       true},
  };
  for (const Case& c : cases) {
    CString path;
    ASSERT_EQ(IDOK, RunParameters(f, cs, c.ticks, c.name, path,
                                  c.ticks.size() == 1 && c.ticks[0] == 1042 ? "datashare_30390_kind3_" + Screen() : ""));
    EXPECT_EQ(f.project.GetSharePath() + c.name + u".par", path);
    const fs::path host = f.ShareHost() / (CString(c.name).ToUtf8() + ".par");
    const std::string text = ReadBytes(host);
    // The XML declaration, ended by CRLF, must start at offset 0.
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substr(0, 60);
    for (const auto& [expr, expected] : c.xpaths) EXPECT_EQ(expected, XPath(host, expr)) << CString(c.name) << " " << expr;

    // The seven-parameter file has that element directly under HEAD and no CoordinateSystem, so it
    // is not read back.
    if (!c.readable) continue;
    CCoordinateSystem back;
    back.SetFileName(path);
    ASSERT_TRUE(back.Read()) << CString(c.name);
    const CoordinateSystem_Parameter got = back.GetCoordinateSystemPar(), want = Sample();
    EXPECT_EQ(want.Name, got.Name);
    EXPECT_EQ(want.EllipsoidPar.Axis, got.EllipsoidPar.Axis);
    EXPECT_EQ(want.EllipsoidPar.ReciprocalofFlatRate, got.EllipsoidPar.ReciprocalofFlatRate);
    EXPECT_EQ(want.ProjectPar.CentralMeridian, got.ProjectPar.CentralMeridian);
    EXPECT_EQ(want.ProjectPar.ProjectionHeight, got.ProjectPar.ProjectionHeight);
    // Only the "all" case (1042) and the two-box case write the four parameters.
    if (c.ticks[0] == 1042 || c.ticks.size() == 2) {
      EXPECT_EQ(want.FourPar.Cx, got.FourPar.Cx);
      // Ck is 0.0000025, kept to sixteen decimals, so it is compared within 1e-16.
      EXPECT_NEAR(want.FourPar.Ck, got.FourPar.Ck, 1e-16);
    }
    if (c.ticks[0] == 1042) {
      // "%.16f" keeps sixteen decimals: small angles keep them, not their digits.
      EXPECT_NEAR(want.SevenPar.RX, got.SevenPar.RX, 1e-16);
      EXPECT_EQ(want.SevenPar.DY, got.SevenPar.DY);
      EXPECT_EQ(want.HeightFittingPar.a5, got.HeightFittingPar.a5);
      EXPECT_EQ(want.CorrectPar.Dh, got.CorrectPar.Dh);
      EXPECT_EQ(want.VerticalPar.NorthSlope, got.VerticalPar.NorthSlope);
    }
  }
}

TEST_P(DataShare, AllParametersUnticksAndDisablesTheOtherFive) {
  SharingFixture f("Sharing_All" + Screen());
  CDeviceNetDataShareDlg dlg(f.context, nullptr);
  dlg.m_nShareKind = 3;
  uitest::RunModal(dlg, [&] {
    // All six are ticked first, so the change made by 1042 is visible.
    for (int id : {1065, 1172, 1079, 1199, 1207, 1208}) TickBox(dlg, id);
    TickBox(dlg, 1042);
    auto checked = [&](int id) { return static_cast<CButton*>(dlg.GetDlgItem(id))->GetCheck(); };
    EXPECT_EQ(1, checked(1065)) << "the projection keeps its tick";
    for (int id : {1172, 1079, 1199, 1207, 1208}) EXPECT_EQ(0, checked(id)) << id;
    for (int id : {1065, 1172, 1079, 1199, 1207, 1208}) EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
    TickBox(dlg, 1042);
    for (int id : {1065, 1172, 1079, 1199, 1207, 1208}) EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
    // The selection buttons of the point kind, and 1059, are hidden for kind 3.
    for (int id : {1059, 1215, 1216, 1217}) EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowVisible()) << id;
    uitest::Click(&dlg, IDCANCEL);
  });
}

TEST_P(DataShare, NothingTickedAnEmptyNameAndAFolderInTheNameStayOpen) {
  SharingFixture f("Sharing_Refuse" + Screen());
  platform::testing::MessageBoxRecorder boxes;
  // The refused name's box takes the focus, which opens the keyboard.
  uitest::KeyboardWatch keyboards([](CInputDlg* kb) { uitest::Click(kb, IDCANCEL); });
  CDeviceNetDataShareDlg dlg(f.context, nullptr);
  dlg.m_nShareKind = 3;
  bool open = true;
  INT_PTR r = uitest::RunModal(dlg, [&] {
    // OK with nothing ticked is refused before the name is looked at.
    uitest::Click(&dlg, IDOK);
    open = open && dlg.IsWindowVisible();
    TickBox(dlg, 1065);
    // Each is refused: blanks only, a parent folder with a backslash, a slash, and a drive colon.
    for (const char16_t* name : {u"  ", u"..\\up", u"a/b", u"C:x"}) {
      dlg.GetDlgItem(1337)->SetWindowText(name);
      uitest::Click(&dlg, IDOK);
      open = open && dlg.IsWindowVisible();
    }
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, r);
  EXPECT_TRUE(open);
  // Five boxes appear, one for each refused OK above.
  const std::vector<CString> expected = {u"未选择要共享的参数", u"名称不能为空，请重新输入！", u"文件名无效!",
                                         u"文件名无效!", u"文件名无效!"};
  EXPECT_EQ(expected, boxes.Texts());
  // No refused attempt may leave a file in the share folder.
  EXPECT_TRUE(fs::is_empty(f.ShareHost()));
}

TEST_P(DataShare, AParameterFileThatCannotBeWrittenIsToldAndTheDialogStays) {
  SharingFixture f("Sharing_NoWrite" + Screen());
  fs::remove_all(f.ShareHost());  // no Share folder to write into
  platform::testing::MessageBoxRecorder boxes;
  CCoordinateSystem cs;
  CString path;
  // An empty coordinate system is enough, because the write fails first.
  EXPECT_EQ(IDCANCEL, RunParameters(f, cs, {1065}, u"x", path));
  EXPECT_EQ(std::vector<CString>{u"文件写入错误!"}, boxes.Texts());
  EXPECT_TRUE(path.IsEmpty());
}

TEST_P(DataShare, DefaultNamesTakeMonthDayAndHour) {
  SharingFixture f("Sharing_Names" + Screen());
  for (const auto& entry : {std::pair{3, u"_参数"}, std::pair{5, u"_点"}, std::pair{1, u"_转换参数"}, std::pair{7, u""}}) {
    const int kind = entry.first;  // plain names: the lambda below takes them
    const char16_t* const tail = entry.second;
    CDeviceNetDataShareDlg dlg(f.context, nullptr);
    dlg.m_nShareKind = kind;
    CString name;
    SYSTEMTIME now{};
    uitest::RunModal(dlg, [&] {
      // The time is read once the dialog is open, so the hour matches unless it changes between
      // the two.
      GetLocalTime(&now);
      dlg.GetDlgItemText(1337, name);
      if (kind == 1) uitest::SaveScreenshot(&dlg, "datashare_30390_kind1_" + Screen());
      uitest::Click(&dlg, IDCANCEL);
    });
    CString expected;
    // The month is unpadded, the day and hour are padded to two digits: 7 March at 09h gives
    // "30709" plus the kind's tail. Kind 7 expects an empty name.
    if (kind != 7) expected.Format(u"%d%02d%02d%s", now.wMonth, now.wDay, now.wHour, tail);
    EXPECT_EQ(expected, name) << kind;
  }
}

PointData Point(const char16_t* name, double n, double e, double h, double b, double l, double alt, const char16_t* code,
                int deleted = 0) {
  PointData p;
  p.NAME = name;
  p.North = n;
  p.East = e;
  p.Height = h;
  p.Latitude = b;
  p.Longitude = l;
  p.Altitude = alt;
  p.CODE = code;
  p.DeleteSign = deleted;
  return p;
}

TEST_P(DataShare, ThePointFileHoldsTheTickedRowsByteForByteAndReadsInOgr) {
  ASSERT_TRUE(platform::testing::HaveProgram("ogrinfo")) << "ogrinfo (gdal-bin) is needed";
  SharingFixture f("Sharing_Pnt" + Screen());
  CPointManage points;
  const CString file = f.project.GetDataPath() + u"share.PD";
  ASSERT_TRUE(points.Create(file, nullptr));
  for (PointData p : {Point(u"P1", 1.5, 2.25, 3, 30.5, 114.25, 10, u"TREE"),
                      Point(u"gone", 9, 9, 9, 1, 1, 1, u"X", 1),
                      Point(u"点二", 3000123.45678, 500321.12345, -12.3456, 30.123456789012, 114.98765432101, 23.456,
                            u"路灯")}) {
    ASSERT_TRUE(points.AddPoint(p));
    // The second point is deleted after it is added; it still shows in the list, unticked.
    if (p.DeleteSign) {
      ASSERT_TRUE(points.DeletePoint(p.ID));
    }
  }
  f.context.pointManage = &points;
  CDeviceNetDataShareDlg dlg(f.context, nullptr);
  dlg.m_nShareKind = 5;
  std::vector<std::string> cells;
  std::vector<int> ticks;
  INT_PTR r = uitest::RunModal(dlg, [&] {
    // Four columns per row, three rows, with the list showing three decimals.
    for (int row = 0; row < dlg.m_list.GetItemCount(); ++row) {
      ticks.push_back(dlg.m_list.GetCheck(row));
      for (int col = 0; col < 4; ++col) cells.push_back(dlg.m_list.GetItemText(row, col).ToUtf8());
    }
    for (int id : {1042, 1065, 1199}) EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowVisible()) << id;
    uitest::SaveScreenshot(&dlg, "datashare_30390_kind5_" + Screen());
    dlg.GetDlgItem(1337)->SetWindowText(u"pts");
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, r);
  EXPECT_EQ((std::vector<int>{1, 0, 1}), ticks);
  ASSERT_EQ(12u, cells.size());
  EXPECT_EQ((std::vector<std::string>{"P1", "1.500", "2.250", "3.000"}), std::vector<std::string>(cells.begin(), cells.begin() + 4));
  // cells[9] is the third row's north, rounded to three decimals.
  EXPECT_EQ("3000123.457", cells[9]);
  const fs::path host = f.ShareHost() / "pts.pnt";
  const std::string bytes = ReadBytes(host);
  // The line holds N, E and H with four decimals, latitude and longitude with ten, altitude with
  // four, then the code, a trailing comma and CRLF. The deleted row does not appear.
  const std::string p1 = "P1,1.5000,2.2500,3.0000,30.5000000000,114.2500000000,10.0000,TREE,\r\n";
  ASSERT_EQ(0u, bytes.find(p1)) << bytes;
  const std::string second = bytes.substr(p1.size());
  // The second row must be the rest of the file, encoded in the ANSI code page.
  EXPECT_EQ(CString(u"点二,3000123.4568,500321.1235,-12.3456,30.1234567890,114.9876543210,23.4560,路灯,\r\n").ToAnsi(),
            second);

  // The same fields as GDAL's CSV reader finds them.
  int status = -1;
  // The file is read as headerless CSV with every field kept as a string, so the texts compare
  // exactly.
  const std::string ogr =
      RunCommand("ogrinfo -ro -al -oo HEADERS=NO -oo AUTODETECT_TYPE=NO CSV:'" + host.string() + "' 2>&1", &status);
  ASSERT_EQ(0, status) << ogr;
  for (const char* field : {"field_1 (String) = P1", "field_2 (String) = 1.5000", "field_3 (String) = 2.2500",
                            "field_4 (String) = 3.0000", "field_5 (String) = 30.5000000000",
                            "field_6 (String) = 114.2500000000", "field_7 (String) = 10.0000",
                            "field_8 (String) = TREE", "field_2 (String) = 3000123.4568"})
    EXPECT_NE(std::string::npos, ogr.find(field)) << field << "\n" << ogr;
  // Two features: the deleted point was not written.
  EXPECT_NE(std::string::npos, ogr.find("Feature Count: 2")) << ogr;
}

TEST_P(DataShare, TheSelectionButtonsTickAllNoneAndInvert) {
  SharingFixture f("Sharing_Sel" + Screen());
  CPointManage points;
  ASSERT_TRUE(points.Create(f.project.GetDataPath() + u"sel.PD", nullptr));
  for (int i = 0; i < 4; ++i) {
    // A1 is deleted, so the list starts ticked as 1, 0, 1, 1.
    PointData p = Point(u"A", i, i, i, 0, 0, 0, u"");
    p.NAME.Format(u"A%d", i);
    ASSERT_TRUE(points.AddPoint(p));
    if (i == 1) {
      ASSERT_TRUE(points.DeletePoint(p.ID));
    }
  }
  f.context.pointManage = &points;
  CDeviceNetDataShareDlg dlg(f.context, nullptr);
  dlg.m_nShareKind = 5;
  std::vector<std::vector<int>> seen;
  uitest::RunModal(dlg, [&] {
    auto rows = [&] {
      std::vector<int> t;
      for (int row = 0; row < dlg.m_list.GetItemCount(); ++row) t.push_back(dlg.m_list.GetCheck(row));
      return t;
    };
    seen.push_back(rows());
    // 1217 inverts the ticks, giving 0, 1, 0, 0.
    TickBox(dlg, 1217);
    seen.push_back(rows());
    // 1215 ticks every row, including the deleted one.
    TickBox(dlg, 1215);
    seen.push_back(rows());
    EXPECT_EQ(0, static_cast<CButton*>(dlg.GetDlgItem(1217))->GetCheck()) << "the others are unticked";
    // 1216 unticks every row.
    TickBox(dlg, 1216);
    seen.push_back(rows());
    dlg.GetDlgItem(1337)->SetWindowText(u"none");
    uitest::Click(&dlg, IDOK);
  });
  const std::vector<std::vector<int>> expected = {{1, 0, 1, 1}, {0, 1, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}};
  EXPECT_EQ(expected, seen);
  // With nothing ticked the file is still created, but empty.
  EXPECT_EQ("", ReadBytes(f.ShareHost() / "none.pnt")) << "every row unticked: an empty file";
  EXPECT_TRUE(fs::exists(f.ShareHost() / "none.pnt"));
}

// Every ellipsoid PROJ knows keeps its axis and flattening bit for bit.
TEST(DataShareEllipsoids, EveryProjEllipsoidSurvivesBitExact) {
  ASSERT_TRUE(platform::testing::HaveProgram("proj")) << "proj (proj-bin) is needed";
  uitest::EnsureApp();
  SharingFixture f("Sharing_Ellipsoids");
  int status = -1;
  // Each line names an ellipsoid and gives its axis "a=", then either "rf=" or the minor axis
  // "b=".
  std::istringstream in(RunCommand("proj -le", &status));
  ASSERT_EQ(0, status);
  std::string line;
  int checked = 0;
  CCoordinateSystem cs;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string id, a, second;
    words >> id >> a >> second;
    // Lines whose second word is not an axis are skipped.
    if (a.rfind("a=", 0) != 0) continue;
    const double axis = std::strtod(a.c_str() + 2, nullptr);
    double rf = 0;
    if (second.rfind("rf=", 0) == 0) rf = std::strtod(second.c_str() + 3, nullptr);
    else if (second.rfind("b=", 0) == 0) {
      const double b = std::strtod(second.c_str() + 2, nullptr);
      // The flattening comes from the minor axis as a/(a−b): a=6378137, b=6356752.3142 gives about
      // 298.257. A sphere, where b equals a, gives 0.
      rf = b == axis ? 0.0 : axis / (axis - b);
    } else
      continue;
    CoordinateSystem_Parameter p;
    p.EllipsoidPar = {CString::FromUtf8(id), axis, rf};
    cs.SetCoordinateSystemPar(p);
    CDeviceNetDataShareDlg dlg(f.context, nullptr);
    // The parameter and the projection flag are set directly, writing the file without the UI.
    dlg.m_Parameter = p;
    dlg.m_bProjection = TRUE;
    const CString path = f.project.GetSharePath() + u"e.par";
    // Each ellipsoid overwrites the same file.
    ASSERT_TRUE(dlg.WriteParameterFile(path));
    CCoordinateSystem back;
    back.SetFileName(path);
    ASSERT_TRUE(back.Read()) << id;
    const CoordinateSystem_EllipsoidParameter e = back.GetCoordinateSystemPar().EllipsoidPar;
    // The doubles are compared bit by bit, so even a last-bit change fails.
    EXPECT_EQ(0, std::memcmp(&axis, &e.Axis, sizeof axis)) << id;
    EXPECT_EQ(0, std::memcmp(&rf, &e.ReciprocalofFlatRate, sizeof rf)) << id << " " << rf;
    ++checked;
  }
  // More than 40 must be checked, so a short or failed listing fails the test.
  EXPECT_GT(checked, 40);
}

INSTANTIATE_TEST_SUITE_P(Screens, DataShare,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace
