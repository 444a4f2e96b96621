// The curve stakeout's dialogs through their ports at both screens: the
// point list (30224) with its settings and point files, the peg (30225)
// and the options (30222); driven as the surveyor does, with the files
// each leaves checked on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/SelectFileDlg.h"
#include "design/CurveDesign.h"
#include "design/CurveLibrary.h"
#include "design/InputCurveDlg.h"
#include "design/InputCurveExportDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "shell/DialogPorts.h"
#include "stakeout/CurvePointFile.h"
#include "stakeout/StakeoutOption.h"
#include "stakeout/Work_Stakeout_Curve_AddStakeDlg.h"
#include "stakeout/Work_Stakeout_Curve_ListDlg.h"
#include "stakeout/Work_Stakeout_OptionDlgs.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::MessageBoxRecorder;
using platform::testing::RunCommand;

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

CString CurveDialogsText(CWnd* dlg, int id) {
  CString s;
  dlg->GetDlgItem(id)->GetWindowText(s);
  return s;
}

// Builds a point with height 0. Its code, when one is given, carries a mileage written as text.
SurveyCoord P(const char16_t* name, double x, double y, const char16_t* code = u"") {
  return SurveyCoord{name, xyhCoord{x, y, 0}, code};
}

// A straight curve north from (0, 0), its start at the given mileage.
CurveData Straight(const char16_t* name, double length, double mileage = 0) {
  // Reset clears the data first, so only the fields set below differ from their defaults.
  CurveData c;
  c.Reset();
  c.Name = name;
  c.Type = 1;
  c.StartPoint = P(u"S", 0, 0);
  c.SecondPoint = P(u"E", length, 0);
  c.Mileage = mileage;
  CCurveDesign d;
  // SetCurveData checks the curve. The data returned by GetCurveData carries the values the design
  // derives, such as StartMileage, which the tests read later.
  EXPECT_TRUE(d.SetCurveData(c));
  return d.GetCurveData();
}

// A circle through two points with radius 20 sweeping 270 degrees: only a
// circle given by its ends may turn by more than 180 degrees.
CurveData CircleByEnds() {
  CurveData c;
  c.Reset();
  c.Name = u"圆";
  c.Type = 2;
  c.InputMode = 1;
  c.CentreSide = 1;
  c.StartPoint = P(u"A", 0, 0);
  c.SecondPoint = P(u"B", 0, 40);
  c.Radius = 20;
  c.TurnAngle = 270;
  c.TurnDirection = 1;
  c.Mileage = 1000;
  return c;
}

// Each test gets its own device folder with Data and Config subfolders, and the dialogs are handed
// device-side paths to them.
class CurveDialogs : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    uitest::EnsureApp(GetParam().first, GetParam().second);
    // The test name is cut at '/' and the screen width is added to it, e.g.
    // "DeleteOneAskForAllAndSelectRefusesAnEmptyList480". Each test therefore starts at each size
    // from an empty folder, because the folder is removed and created again.
    const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    const std::string leaf = name.substr(0, name.find('/')) + std::to_string(GetParam().first);
    folder_ = uitest::DeviceRoot() / "curvestake" / leaf;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "Data");
    std::filesystem::create_directories(folder_ / "Config");
    // data_ and config_ are backslash paths relative to the device root, as the dialogs take them.
    // folder_ is the host path of the same folder.
    data_ = CString::FromUtf8("\\curvestake\\" + leaf + "\\Data");
    config_ = CString::FromUtf8("\\curvestake\\" + leaf + "\\Config");
  }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Shot(const char* name) const { return std::string(name) + "_" + std::to_string(GetParam().first); }
  // u8path maps the UTF-8 file names, many of them Chinese, onto the host file.
  std::filesystem::path DataFile(const char* utf8) const { return folder_ / "Data" / std::filesystem::u8path(utf8); }
  // The list settings naming the curve and its point file, as a load leaves them.
  void Prepare(const CurveData& curve, const std::vector<SurveyCoord>& points) {
    // Writes the curve's point file, named after the curve in Data, then saves the list dialog's
    // settings into Config without showing the dialog. The next opening of the dialog loads both
    // of them.
    const CString file = data_ + u"\\" + curve.Name + u".dat";
    ASSERT_TRUE(WriteCurvePointFile(file, points));
    CWork_Stakeout_Curve_ListDlg settings;
    settings.m_strConfigPath = config_;
    settings.m_Curve = curve;
    settings.m_strFileName = file;
    ASSERT_TRUE(settings.SaveSettings());
  }
  std::filesystem::path folder_;
  CString data_, config_;
};

TEST_P(CurveDialogs, ListOpensFromItsSettingsAndAPegIsKeptInTheCurvesFile) {
  // A straight line of 100 m starting at mileage 1200, with its ends coded 1200.0000 and
  // 1300.0000. The peg dialog therefore offers the range 1200-1300.
  Prepare(Straight(u"一号", 100, 1200), {P(u"S", 0, 0, u"1200.0000"), P(u"E", 100, 0, u"1300.0000")});
  MessageBoxRecorder boxes;
  std::vector<SurveyCoord> points;
  CurveData curve;
  int chosen = 7;
  uitest::OnNextDialog<CWork_Stakeout_Curve_ListDlg>([&](CWork_Stakeout_Curve_ListDlg& dlg) {
    EXPECT_EQ(0, dlg.GetStyle() & WS_CAPTION);
    ASSERT_EQ(2, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"100.0000"), dlg.m_List.GetItemText(1, 1));
    EXPECT_EQ(CString(u"1300.0000"), dlg.m_List.GetItemText(1, 4));
    // The list opens with its last row selected.
    EXPECT_EQ(1, dlg.m_List.GetNextItem(-1, LVNI_SELECTED));  // the last row
    // A mileage 0.001 beyond the end is refused; 1234.5 is named by its mileage.
    uitest::OnNextDialog<CWork_Stakeout_Curve_AddStakeDlg>([&](CWork_Stakeout_Curve_AddStakeDlg& d) {
      EXPECT_EQ(CString(u"里程范围: 1200.0000-1300.0000."), CurveDialogsText(&d, 1035));
      uitest::SaveScreenshot(&d, Shot("30225"));
      d.SetDlgItemText(1136, u"1300.001");
      uitest::Click(&d, IDOK);
      EXPECT_TRUE(d.IsWindowVisible());
      d.SetDlgItemText(1136, u"1234.5");
      uitest::Click(&d, IDOK);
    });
    // Button 1062 opens the peg dialog that the hook above answers. The refused and the accepted
    // mileage are both typed during this one click.
    uitest::Click(&dlg, 1062);
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"1234.5000"), dlg.m_List.GetItemText(2, 0));
    // Column 1 holds the distance from the curve's start: 1234.5 - 1200 = 34.5. Column 4 holds the
    // code, which is the peg's mileage.
    EXPECT_EQ(CString(u"34.5000"), dlg.m_List.GetItemText(2, 1));
    EXPECT_EQ(CString(u"1234.5000"), dlg.m_List.GetItemText(2, 4));
    EXPECT_EQ(1, dlg.m_bDirty);
    uitest::SaveScreenshot(&dlg, Shot("30224"));
    // The selection is moved from the old last row to the new peg before OK, so chosen comes back
    // as 2.
    dlg.m_List.SetItemState(1, 0, LVIS_SELECTED);
    dlg.m_List.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    uitest::Click(&dlg, IDOK);
  });
  // chosen starts at 7 so that the 2 checked below can only have come from the dialog.
  ASSERT_EQ(IDOK, RunStakeoutCurveListDlg(data_, config_, points, curve, chosen));
  EXPECT_EQ(std::vector<CString>{u"输入里程不在范围内，请重新输入！"}, boxes.Texts());
  EXPECT_EQ(2, chosen);
  ASSERT_EQ(3u, points.size());
  EXPECT_EQ(CString(u"1234.5000"), points[2].Code);
  EXPECT_EQ(CString(u"一号"), curve.Name);
  EXPECT_DOUBLE_EQ(1200, curve.StartMileage);
  // The select button wrote the curve's file first.
  EXPECT_EQ(platform::ToMultiByte(u"S,0.000000,0.000000,0.000000,1200.0000\r\nE,100.000000,0.000000,0.000000,1300.0000\r\n"
                                  u"1234.5000,34.500000,0.000000,0.000000,1234.5000\r\n",
                                  CP_ACP),
            Slurp(DataFile("一号.dat")));
  // The settings file must be well-formed XML, and its elements must stay in order: HEAD's first
  // child is Stakeout_CurveData, whose children are Ver, CurveDataFileName and CurveParameter. The
  // shell runs xmllint four times, and the substr drops any output before the first element name.
  const std::filesystem::path cfg = folder_ / "Config" / "Stakeout_Curve_List.cfg";
  int rc = -1;
  RunCommand("xmllint --noout '" + cfg.string() + "'", &rc);
  EXPECT_EQ(0, rc);
  const std::string order = RunCommand("xmllint --xpath 'name(/HEAD/*)' '" + cfg.string() +
                                       "'; for i in 1 2 3; do xmllint --xpath \"name(/HEAD/Stakeout_CurveData/*[$i])\" '" +
                                       cfg.string() + "'; done");
  EXPECT_EQ("Stakeout_CurveData\nVer\nCurveDataFileName\nCurveParameter\n", order.substr(order.find("Stakeout_CurveData")));
}

TEST_P(CurveDialogs, DeleteOneAskForAllAndSelectRefusesAnEmptyList) {
  Prepare(Straight(u"二", 20), {P(u"a", 1, 0), P(u"b", 2, 0), P(u"c", 3, 0)});
  MessageBoxRecorder boxes;
  std::vector<SurveyCoord> points;
  CurveData curve;
  int chosen = 0;
  uitest::OnNextDialog<CWork_Stakeout_Curve_ListDlg>([&](CWork_Stakeout_Curve_ListDlg& dlg) {
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    // The last row is selected by default, so it is deselected and row 0 is selected; the first
    // delete then removes just "a".
    dlg.m_List.SetItemState(2, 0, LVIS_SELECTED);
    dlg.m_List.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    uitest::Click(&dlg, 1045);  // deletes "a"
    ASSERT_EQ(2, dlg.m_List.GetItemCount());
    EXPECT_EQ(CString(u"b"), dlg.m_List.GetItemText(0, 0));
    ASSERT_EQ(2u, dlg.m_PointList.size());
    // With no row selected, 1045 asks whether to delete everything. Answer sets the recorder's
    // reply to the next box: IDCANCEL keeps both rows, and IDOK empties the rows and m_PointList
    // together.
    boxes.Answer(IDCANCEL);
    uitest::Click(&dlg, 1045);  // nothing selected: all? no
    EXPECT_EQ(2, dlg.m_List.GetItemCount());
    boxes.Answer(IDOK);
    uitest::Click(&dlg, 1045);
    EXPECT_EQ(0, dlg.m_List.GetItemCount());
    EXPECT_TRUE(dlg.m_PointList.empty());
    // An empty list gets no question. OK on it shows the no-point box and leaves the dialog open.
    uitest::Click(&dlg, 1045);  // an empty list asks nothing
    uitest::Click(&dlg, IDOK);
    EXPECT_TRUE(dlg.IsWindowVisible());
    uitest::Click(&dlg, IDCANCEL);
  });
  // Cancel returns chosen as -1 and hands back the emptied list.
  EXPECT_EQ(IDCANCEL, RunStakeoutCurveListDlg(data_, config_, points, curve, chosen));
  EXPECT_EQ(-1, chosen);
  EXPECT_TRUE(points.empty());
  EXPECT_EQ((std::vector<CString>{u"确定删除所有坐标点?", u"确定删除所有坐标点?", u"没有选择坐标点，请重新选择！"}),
            boxes.Texts());
  // The first box is the delete-all question, shown as OK/Cancel with a question icon.
  EXPECT_EQ(UINT(MB_OKCANCEL | MB_ICONQUESTION), boxes.Shown()[0].type);
  EXPECT_EQ(CString(u"Warning"), boxes.Shown()[0].caption);
  // Closing wrote the emptied list.
  EXPECT_EQ("", Slurp(DataFile("二.dat")));
}

// A point file without points empties the list, and its rows with it: a
// delete afterwards removes nothing beyond the list.
TEST_P(CurveDialogs, AFileWithoutPointsEmptiesTheRowsToo) {
  // The dialog opens on a two-point file, then loads a file with no usable point lines. Deleting
  // and pressing OK afterwards act on an empty list.
  Prepare(Straight(u"三", 20), {P(u"a", 1, 0), P(u"b", 2, 0)});
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Curve_ListDlg>([&](CWork_Stakeout_Curve_ListDlg& dlg) {
    ASSERT_EQ(2, dlg.m_List.GetItemCount());
    // None of these lines forms a point: "x,1" has too few fields, "short" has no separator, and
    // ",," is empty. LoadPointFile returns false but still clears both the list and its rows.
    std::ofstream(DataFile("empty.dat"), std::ios::binary) << "x,1\nshort\n,,\n";
    EXPECT_FALSE(dlg.LoadPointFile(data_ + u"\\empty.dat"));
    EXPECT_TRUE(dlg.m_PointList.empty());
    EXPECT_EQ(0, dlg.m_List.GetItemCount());
    uitest::Click(&dlg, 1045);
    uitest::Click(&dlg, IDOK);
    uitest::Click(&dlg, IDCANCEL);
  });
  std::vector<SurveyCoord> points{P(u"old", 0, 0)};
  CurveData curve;
  int chosen = 0;
  // The caller's one-point list is replaced by the dialog's empty one even though the result is
  // Cancel.
  EXPECT_EQ(IDCANCEL, RunStakeoutCurveListDlg(data_, config_, points, curve, chosen));
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(std::vector<CString>{u"没有选择坐标点，请重新选择！"}, boxes.Texts());
  // The curve's own file was not touched: nothing was changed by the user.
  EXPECT_NE(std::string::npos, Slurp(DataFile("三.dat")).find("b,2.000000"));
}

// Pegs added to one curve stay in its file when another curve is chosen,
// and the new curve's file is not overwritten by the old list on close.
TEST_P(CurveDialogs, ChoosingAnotherCurveKeepsTheOldPegsAndTheNewFile) {
  // Two curves are saved into CurveLibrary.SC in Data; the chooser behind button 1063 lists them.
  const CurveData one = Straight(u"甲", 10), two = Straight(u"乙", 20);
  CCurveLibrary lib;
  lib.Curves.Add(one);
  lib.Curves.Add(two);
  ASSERT_TRUE(lib.SaveFile(data_ + u"\\CurveLibrary.SC"));
  Prepare(one, {P(u"S", 0, 0, u"0.0000"), P(u"E", 10, 0, u"10.0000")});
  MessageBoxRecorder boxes;
  std::string fresh;
  std::vector<SurveyCoord> points;
  CurveData curve;
  int chosen = 0;
  uitest::OnNextDialog<CWork_Stakeout_Curve_ListDlg>([&](CWork_Stakeout_Curve_ListDlg& dlg) {
    // A peg at 5 is added to 甲 so that the list is dirty before another curve is chosen.
    uitest::OnNextDialog<CWork_Stakeout_Curve_AddStakeDlg>([&](CWork_Stakeout_Curve_AddStakeDlg& d) {
      d.SetDlgItemText(1136, u"5");
      uitest::Click(&d, IDOK);
    });
    uitest::Click(&dlg, 1062);
    ASSERT_EQ(3, dlg.m_List.GetItemCount());
    // Row 1 of the library is 乙. The export dialog's interval of 5 on its 20 m yields S, 5, 10, 15
    // and E.
    uitest::OnNextDialog<CInputCurveDlg>([&](CInputCurveDlg& lib) {
      lib.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
      uitest::OnNextDialog<CInputCurveExportDlg>([](CInputCurveExportDlg& e) {
        e.SetDlgItemText(1135, u"5");
        uitest::Click(&e, IDOK);
      });
      uitest::Click(&lib, IDOK);
    });
    // Choosing writes 甲's list, peg included, to 甲.dat and loads 乙 with the dirty flag cleared.
    uitest::Click(&dlg, 1063);
    EXPECT_EQ(CString(u"乙"), dlg.GetCurve().Name);
    EXPECT_EQ(0, dlg.m_bDirty);
    EXPECT_EQ(5, dlg.m_List.GetItemCount());  // S, 5, 10, 15, E
    // 乙.dat is read right after the choice and compared after Cancel: closing must not write the
    // old list over it.
    fresh = Slurp(DataFile("乙.dat"));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunStakeoutCurveListDlg(data_, config_, points, curve, chosen));
  EXPECT_TRUE(boxes.Texts().empty());
  std::vector<SurveyCoord> old;
  ASSERT_TRUE(ReadCurvePointFile(data_ + u"\\甲.dat", old));
  ASSERT_EQ(3u, old.size());
  // The peg is named by its mileage text, so the third point of 甲.dat is "5.0000".
  EXPECT_EQ(CString(u"5.0000"), old[2].Name);
  EXPECT_EQ(fresh, Slurp(DataFile("乙.dat")));
  EXPECT_EQ(CString(u"乙"), curve.Name);
  EXPECT_EQ(5u, points.size());
  // The settings name the new file and curve for the next opening.
  CWork_Stakeout_Curve_ListDlg again;
  again.SetConfigPath(config_);
  EXPECT_EQ(CString(u"乙"), again.GetCurve().Name);
  EXPECT_NE(-1, again.m_strFileName.Find(u"乙.dat"));
}

TEST_P(CurveDialogs, ExportWritesTheListAndAsksBeforeReplacing) {
  Prepare(Straight(u"丙", 20), {P(u"点一", 1, 2, u"甲"), P(u"b", 2, 0)});
  MessageBoxRecorder boxes;
  const CString target = data_ + u"\\出口.dat";
  uitest::OnNextDialog<CWork_Stakeout_Curve_ListDlg>([&](CWork_Stakeout_Curve_ListDlg& dlg) {
    // On the first pass no reply is armed. The target does not exist yet, so the export writes it
    // and reports completion; "tail" is then appended. On the second pass the overwrite question
    // is answered Cancel, so the file keeps "tail". The expected content shows the export wrote
    // the same bytes as the curve's own file.
    for (int answer : {0, IDCANCEL}) {
      if (answer) boxes.Answer(answer);
      uitest::OnNextDialog<CSelectFileDlg>([&](CSelectFileDlg& files) {
        EXPECT_TRUE(files.m_bSaveMode);
        files.m_strPath = target;
        files.EndDialog(IDOK);
      });
      uitest::Click(&dlg, 1024);
      if (!answer) std::ofstream(DataFile("出口.dat"), std::ios::app) << "tail";
    }
    uitest::Click(&dlg, IDCANCEL);
  });
  std::vector<SurveyCoord> points;
  CurveData curve;
  int chosen = 0;
  RunStakeoutCurveListDlg(data_, config_, points, curve, chosen);
  EXPECT_EQ((std::vector<CString>{u"导出数据完成！", u"文件已存在，是否覆盖?"}), boxes.Texts());
  EXPECT_EQ(CString(u"Note"), boxes.Shown()[0].caption);
  EXPECT_EQ(Slurp(DataFile("丙.dat")) + "tail", Slurp(DataFile("出口.dat")));
}

// With an empty config path no settings are read and SaveSettings fails. Config stays empty, and
// the caller's point list comes back empty.
TEST_P(CurveDialogs, WithoutAConfigFolderTheListOpensEmptyAndWritesNoSettings) {
  std::vector<SurveyCoord> points{P(u"x", 0, 0)};
  CurveData curve;
  int chosen = 0;
  uitest::OnNextDialog<CWork_Stakeout_Curve_ListDlg>([&](CWork_Stakeout_Curve_ListDlg& dlg) {
    EXPECT_EQ(0, dlg.m_List.GetItemCount());
    EXPECT_FALSE(dlg.SaveSettings());
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, RunStakeoutCurveListDlg(data_, CString(), points, curve, chosen));
  EXPECT_TRUE(points.empty());
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "Config"));
}

// A circle given by its ends and radius comes back as the same curve.
TEST_P(CurveDialogs, ACircleByItsEndsSurvivesAReopen) {
  CCurveDesign design;
  // The circle goes through the design first so that the derived StartMileage and Length are saved
  // and can be compared after reading.
  ASSERT_TRUE(design.SetCurveData(CircleByEnds()));
  const CurveData circle = design.GetCurveData();
  CWork_Stakeout_Curve_ListDlg first;
  first.m_strConfigPath = config_;
  first.m_Curve = circle;
  ASSERT_TRUE(first.SaveSettings());
  CWork_Stakeout_Curve_ListDlg back;
  back.SetConfigPath(config_);
  const CurveData c = back.GetCurve();
  EXPECT_EQ(CString(u"圆"), c.Name);
  EXPECT_EQ(1, c.InputMode);
  EXPECT_EQ(1, c.CentreSide);
  EXPECT_DOUBLE_EQ(270.0, c.TurnAngle);
  EXPECT_NEAR(circle.StartMileage, c.StartMileage, 1e-6);
  EXPECT_NEAR(circle.Length, c.Length, 1e-6);
  // Without the two fields (a 27-field line) it would read as a curve by
  // its intersection point, which cannot turn 270 degrees: refused.
  CString line = FormatCurveParameter(circle);
  // The last six characters are "1,1,\r\n", the InputMode and CentreSide fields. Dropping them
  // leaves a 27-field line, which parses with both fields at 0.
  line = line.Left(line.GetLength() - 6) + u"\r\n";  // drops "1,1,\r\n"
  const CurveData old = ParseCurveParameter(line);
  EXPECT_EQ(0, old.InputMode);
  EXPECT_EQ(0, old.CentreSide);
  EXPECT_FALSE(CCurveDesign().SetCurveData(old));
}

TEST_P(CurveDialogs, PegDialogAcceptsBothEndsAndRefusesJustOutside) {
  struct Case {
    const char16_t* typed;
    bool accepted;
  } cases[] = {{u"100", true}, {u"200", true}, {u"99.999", false}, {u"200.001", false}, {u"150.0000005", true}};
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    double mileage = 0;
    uitest::OnNextDialog<CWork_Stakeout_Curve_AddStakeDlg>([&](CWork_Stakeout_Curve_AddStakeDlg& d) {
      EXPECT_EQ(0, d.GetStyle() & WS_CAPTION);
      d.SetDlgItemText(1136, c.typed);
      uitest::Click(&d, IDOK);
      // A refused value leaves the dialog open, so Cancel closes it and the call returns IDCANCEL.
      if (d.IsWindowVisible()) uitest::Click(&d, IDCANCEL);
    });
    const INT_PTR r = RunStakeoutCurveAddStakeDlg(100, 200, mileage);
    EXPECT_EQ(c.accepted ? IDOK : IDCANCEL, r) << CString(c.typed);
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(_tstof(c.typed), mileage);
    }
    // Each refused value shows exactly one box, and an accepted value shows none.
    EXPECT_EQ(c.accepted ? 0u : 1u, boxes.Texts().size());
  }
}

TEST_P(CurveDialogs, OptionsReadUnitsAndRefuseNoRange) {
  Stakeout_Option option;
  option.PromptRange = 2.0;
  option.ShowInfo = 2;
  option.MileagePromptStep = 20;
  MessageBoxRecorder boxes;
  uitest::OnNextDialog<CWork_Stakeout_Curve_OptionDlg>([&](CWork_Stakeout_Curve_OptionDlg& dlg) {
    // PromptRange 2.0 appears in the edit of combo 1002 as "2.00m", with the unit read back from
    // the text. ShowInfo 2 selects "编码/里程".
    EXPECT_EQ(CString(u"2.00m"), CurveDialogsText(&dlg, 1002));
    EXPECT_EQ(CString(u"编码/里程"), uitest::ComboText(&dlg, 1004));
    uitest::SaveScreenshot(&dlg, Shot("30222"));
    // A range of 0 is refused with one box, and the dialog stays open.
    dlg.SetDlgItemText(1002, u"0");
    uitest::Click(&dlg, IDOK);
    ASSERT_TRUE(dlg.IsWindowVisible());
    // Index 1 of 1002 gives a PromptRange of 1.5, index 0 of 1003 gives a ShowTrack of 0, and
    // index 1 of 1004 gives a ShowInfo of 1. MileagePromptStep is not on this dialog and keeps 20.
    uitest::ChooseCombo(&dlg, 1002, 1);  // "1.5m"
    uitest::ChooseCombo(&dlg, 1003, 0);
    uitest::ChooseCombo(&dlg, 1004, 1);
    uitest::Click(&dlg, IDOK);
  });
  ASSERT_EQ(IDOK, RunStakeoutCurveOptionDlg(option));
  EXPECT_EQ(std::vector<CString>{u"提示范围错误，请重新设置！"}, boxes.Texts());
  EXPECT_DOUBLE_EQ(1.5, option.PromptRange);
  EXPECT_EQ(0, option.ShowTrack);
  EXPECT_EQ(1, option.ShowInfo);
  EXPECT_EQ(20, option.MileagePromptStep);
}

// The name generator makes the test names end in "/480" and "/240", and SetUp cuts at that '/'.
INSTANTIATE_TEST_SUITE_P(Screens, CurveDialogs,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
