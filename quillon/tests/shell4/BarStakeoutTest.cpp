// The four stakeout readout bars on a running frame: their item tables with
// the direction rule, which task each bar reads in each work type, the cell
// tap that opens the bar's menu upwards from the cell, the command table of
// every bar, the layouts shared by all point and all line stakeouts (and the
// geophysical pegs' own) as the tasks' settings files keep them, the menus in
// both languages, and pictures of the bars at both screens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BarTestSupport.h"
#include "platform/Menu.h"
#include "platform/StringTable.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "res/InfoBarStakeoutDialogs.h"
#include "res/ShellResources.h"
#include "shell/FrameBars.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Road.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "support/UiHarness.h"

namespace {

using platform::testing::RunCommand;
using platform::testing::TempDir;

// A menu as one line: command ids, "-" for a separator, a popup as its
// text with its items in braces.
std::string Render(const CMenu& menu) {
  std::string out;
  for (const CMenu::Item& item : menu.Items()) {
    if (!out.empty()) out += ' ';
    if (item.flags & MF_SEPARATOR)
      out += '-';
    else if (item.popup)
      out += item.text.ToUtf8() + "{" + Render(*item.popup) + "}";
    else
      out += std::to_string(item.id);
  }
  return out;
}

std::string RenderTemplate(UINT id) {
  CMenu menu;
  if (!menu.LoadMenu(id) || menu.Items().empty()) return "(none)";
  return menu.Items()[0].text.ToUtf8() + "{" + Render(*menu.GetSubMenu(0)) + "}";
}

// The command ids of a rendered menu, in order.
std::vector<UINT> Commands(const std::string& rendered) {
  std::vector<UINT> ids;
  UINT id = 0;
  bool digits = false;
  for (char ch : rendered + " ") {
    if (ch >= '0' && ch <= '9') {
      id = id * 10 + static_cast<UINT>(ch - '0');
      digits = true;
    } else if (digits) {
      ids.push_back(id);
      id = 0;
      digits = false;
    }
  }
  return ids;
}

// The menus as the designs give them.
const std::string kGuidance = "32980 32870 32871 32872 32873 32874 32875";
const std::string kFix = "{32859 32860 32858 32861 32862 32868}";
const std::string kSegment = "32978 32879 32880 32881";
const std::string kPointZh = "点放样{" + kGuidance + " - 定位信息" + kFix + "}";
const std::string kPointRoadZh = "点放样{" + kGuidance + " - 定位信息" + kFix + " 线路信息{32942 32943}}";
const std::string kLineZh = "线放样{" + kGuidance + " - " + kSegment + " 32995 - 定位信息" + kFix + "}";
const std::string kLineRoadZh =
    "线放样{" + kGuidance + " - 32942 32943 32995 - 定位信息" + kFix + " 断面线信息{" + kSegment + "}}";
const std::string kGeologyZh = "物探线放样{32980 32965 32966 32967 32968 32951 32969 - 定位信息" + kFix +
                               " 线信息{32870 32871 32872 32873 32874 32875 - " + kSegment + "}}";
const std::string kRoadZh = "线放样{32980 32871 32872 32873 32874 32964 32875 - 32978 32879 - 定位信息" + kFix + "}";

class BarStakeoutTest : public bartest::BarTest {
 protected:
  // Every stakeout task of the frame keeps its settings in one folder, as a
  // project's configuration folder holds them.
  void KeepSettingsIn(const std::filesystem::path& folder) {
    CMainFrame& f = *frame_;
    const CString path = CString::FromUtf8(folder.string());
    for (CStakeoutTask* t :
         std::initializer_list<CStakeoutTask*>{&f.m_PointStakeout, &f.m_ScreenPointStakeout, &f.m_LineStakeout,
                                               &f.m_ElectricLine, &f.m_ComputedLineStakeout, &f.m_CurveStakeout,
                                               &f.m_RoadwayStakeout, &f.m_MapFeatureStakeout, &f.m_GeologyStakeout})
      t->SetConfigPath(path);
    f.m_MapFeatureStakeout.GetPointTask().SetConfigPath(path);
    f.m_MapFeatureStakeout.GetLineTask().SetConfigPath(path);
  }
  // The bar of a work type, shown alone, refreshed by the frame's message.
  CInfoBarStakeoutDlg& Show(CInfoBarStakeoutDlg& bar, int workType) {
    CMainFrame& f = *frame_;
    f.m_nWorkType = workType;
    for (CControlBar* b : f.FixBars()) f.ShowControlBar(b, FALSE, FALSE);
    f.ShowControlBar(&bar, TRUE, FALSE);
    f.RecalcLayout();
    f.SendPositionToBars(f.FixBars(), POSITION_NEW_FIX);
    return bar;
  }
  // Taps a cell as the pen does; the menu's answer is `choose`. Returns the
  // menu the bar opened (its commands in order).
  std::vector<UINT> TapCell(CInfoBarStakeoutDlg& bar, int index, UINT choose) {
    const size_t before = popups_.size();
    AnswerPopupWith(choose);
    TapControl(&bar, static_cast<int>(infobar::kCellIds[index]));
    EXPECT_TRUE(uitest::PumpUntil([&] { return popups_.size() > before; })) << "the tap opened no menu";
    if (popups_.size() <= before) return {};
    const bartest::PopupRecord& popup = popups_.back();
    const CRect cell = ScreenRect(&bar, static_cast<int>(infobar::kCellIds[index]));
    EXPECT_EQ(popup.at.x, cell.left);
    EXPECT_EQ(popup.at.y, cell.top) << "the menu stands on the cell";
    EXPECT_TRUE(popup.flags & TPM_BOTTOMALIGN);
    EXPECT_EQ(popup.owner, &bar);
    EXPECT_EQ(bar.m_nActiveCell, infobar::kCellNumbers[index]);
    // The chosen command is posted to the bar, which then shows its item.
    if (choose != 0 && bar.CommandCode(choose) >= 0) {
      EXPECT_TRUE(uitest::PumpUntil([&] { return CellText(bar, index) == bar.FormatItem(bar.CommandCode(choose)); }));
    }
    return popup.ids;
  }
  CString CellText(CInfoBarStakeoutDlg& bar, int index) { return bar.m_Cells.Text(index); }
};

// ------------------------------------------------------------ direction rule

TEST(BarStakeoutDirection, LabelByTheLeadingNumberValueByItsMagnitude) {
  struct Case {
    const char16_t* text;
    const char16_t* label;
    const char16_t* value;
  } const cases[] = {
      {u"-2.500m", u"向南", u"2.500m"},
      {u"0.000m", u"向南", u"0.000m"},
      {u"1.200m", u"向北", u"1.200m"},
      {u"?", u"向南", u"?"},
      {u"", u"向南", u""},
      {u"0.0000009m", u"向南", u"0.000m"},
      {u"0.000001m", u"向北", u"0.000m"},
      {u"-0.0004m", u"向南", u"0.000m"},
      {u"12.34567 m", u"向北", u"12.346m"},
      {u"+3.1m", u"向北", u"3.100m"},
      {u"东3.1m", u"向南", u"0.000m"},
      {u"-1e3m", u"向南", u"1000.000m"},
  };
  for (const Case& c : cases) {
    CString label, value;
    StakeoutDirection(c.text, u"向北", u"向南", label, value);
    EXPECT_EQ(label, CString(c.label)) << CString(c.text).ToUtf8();
    EXPECT_EQ(value, CString(c.value)) << CString(c.text).ToUtf8();
  }
}

// ------------------------------------------------------------ item tables

// Distinct guidance texts for every task, so that a cell shows which task it read.
void Fill(CString* texts, int count, const char16_t* prefix) {
  for (int i = 0; i < count; ++i) texts[i].Format(u"%s%d", prefix, i);
}

TEST_F(BarStakeoutTest, EachBarShowsItsItemsFromTheTaskOfTheWorkType) {
  CMainFrame& f = Open();
  for (int i = 0; i < PositionStatusText::Count; ++i) f.m_StatusText[i].Format(u"s%d", i);
  Fill(f.m_PointStakeout.m_InfoText, 7, u"P");
  Fill(f.m_ScreenPointStakeout.m_InfoText, 7, u"S");
  Fill(f.m_RoadwayStakeout.GetPointTask().m_InfoText, 7, u"RP");
  Fill(f.m_MapFeatureStakeout.GetPointTask().m_InfoText, 7, u"MP");
  Fill(f.m_LineStakeout.m_InfoText, 11, u"L");
  Fill(f.m_ElectricLine.m_InfoText, 11, u"E");
  Fill(f.m_ComputedLineStakeout.m_InfoText, 11, u"C");
  Fill(f.m_RoadwayStakeout.GetLineTask().m_InfoText, 11, u"RL");
  Fill(f.m_MapFeatureStakeout.GetLineTask().m_InfoText, 11, u"ML");
  Fill(f.m_GeologyStakeout.GetLineTask().m_InfoText, 11, u"GL");
  Fill(f.m_GeologyStakeout.GetPointTask().m_InfoText, 7, u"GP");
  Fill(f.m_CurveStakeout.m_InfoText, 7, u"K");
  Fill(f.m_RoadwayStakeout.GetRoadTask().m_InfoText, 10, u"R");
  // Differences that take the direction rule.
  f.m_PointStakeout.m_InfoText[3] = u"-2.500m";
  f.m_PointStakeout.m_InfoText[4] = u"0.000m";
  f.m_PointStakeout.m_InfoText[5] = u"1.200m";
  f.m_LineStakeout.m_InfoText[3] = u"?";
  f.m_GeologyStakeout.GetPointTask().m_InfoText[3] = u"-3.25m";
  f.m_GeologyStakeout.GetPointTask().m_InfoText[4] = u"4m";
  f.m_GeologyStakeout.GetPointTask().m_InfoText[5] = u"?";
  f.m_RoadwayStakeout.GetRoadTask().m_InfoText[5] = u"-0.125m";

  CInfoBarStakeoutDlg& point = f.m_wndStakeoutPointBar;
  CInfoBarStakeoutDlg& line = f.m_wndStakeoutLineBar;
  CInfoBarStakeoutDlg& curve = f.m_wndStakeoutCurveBar;
  CInfoBarStakeoutDlg& road = f.m_wndStakeoutRoadBar;
  struct Case {
    CInfoBarStakeoutDlg* bar;
    int workType;
    int code;
    const char16_t* text;
  } const cases[] = {
      // Status texts as in the general bars; code 3 by bar.
      {&point, 12, 1, u"纬度:s0"},
      {&point, 12, 3, u"高程:s2"},
      {&curve, 14, 3, u"高程:s2"},
      {&line, 13, 3, u"椭球高:s2"},
      {&road, 15, 3, u"椭球高:s2"},
      {&point, 12, 8, u"时间:s14"},
      {&point, 12, 9, u"GPS:s6"},
      {&line, 13, 12, u"VRMS:s18"},
      {&road, 15, 24, u"里程:s23"},
      {&curve, 14, 26, u"速度:s25"},
      {&point, 12, 27, u":"},
      {&line, 13, 28, u":"},
      {&point, 12, 0, u":"},
      {&road, 15, 999, u":"},
      // Point bar: the point task of the work type; the road's mileage and offset.
      {&point, 12, 50, u"目标:P0"},
      {&point, 12, 51, u"距离:P1"},
      {&point, 12, 52, u"方位:P2"},
      {&point, 12, 53, u"向南:2.500m"},
      {&point, 12, 54, u"向西:0.000m"},
      {&point, 12, 55, u"向上:1.200m"},
      {&point, 12, 56, u"剩余:P6"},
      {&point, 11, 50, u"目标:S0"},
      {&point, 15, 50, u"目标:RP0"},
      {&point, 17, 56, u"剩余:MP6"},
      {&point, 2, 51, u"距离:P1"},
      {&point, 12, 80, u"里程:R7"},
      {&point, 12, 81, u"偏距:R8"},
      {&point, 12, 70, u":"},
      {&point, 12, 90, u":"},
      {&point, 12, 29, u":"},
      // Line bar: the line task of the work type.
      {&line, 13, 50, u"目标:L0"},
      {&line, 13, 53, u"向南:?"},
      {&line, 16, 50, u"目标:E0"},
      {&line, 22, 50, u"目标:C0"},
      {&line, 15, 50, u"目标:RL0"},
      {&line, 17, 50, u"目标:ML0"},
      {&line, 21, 50, u"目标:GL0"},
      {&line, 13, 70, u"里程:L7"},
      {&line, 13, 71, u"偏距:L8"},
      {&line, 15, 70, u"断面里程:RL7"},
      {&line, 15, 71, u"断面偏距:RL8"},
      {&line, 13, 72, u"起点距:L9"},
      {&line, 13, 73, u"终点距:L10"},
      {&line, 13, 96, u"垂距:L8"},
      {&line, 16, 96, u"垂距:E8"},
      {&line, 13, 80, u"里程:R7"},
      {&line, 13, 81, u"偏距:R8"},
      {&line, 13, 29, u":"},
      // The peg's guidance in geophysical line stakeout only.
      {&line, 13, 90, u":"},
      {&line, 13, 95, u":"},
      {&line, 21, 90, u"点距离:GP1"},
      {&line, 21, 91, u"点方位:GP2"},
      {&line, 21, 92, u"点向南:3.250m"},
      {&line, 21, 93, u"点向东:4.000m"},
      {&line, 21, 94, u"点向下:?"},
      {&line, 21, 95, u"剩余:GP6"},
      {&line, 21, 97, u":"},
      // Curve bar: its own task only.
      {&curve, 14, 50, u"目标:K0"},
      {&curve, 14, 56, u"剩余:K6"},
      {&curve, 14, 80, u":"},
      {&curve, 14, 70, u":"},
      {&curve, 14, 29, u":"},
      // Road bar: the road part.
      {&road, 15, 50, u"目标:R0"},
      {&road, 15, 55, u"向下:0.125m"},
      {&road, 15, 80, u"里程:R7"},
      {&road, 15, 81, u"偏距:R8"},
      {&road, 15, 29, u"设计高:R9"},
      {&road, 15, 70, u":"},
      {&road, 15, 72, u":"},
      {&road, 15, 92, u":"},
  };
  for (const Case& c : cases) {
    f.m_nWorkType = c.workType;
    EXPECT_EQ(c.bar->FormatItem(c.code), CString(c.text))
        << c.bar->GetRuntimeClass()->m_lpszClassName << " type " << c.workType << " code " << c.code;
  }
}

// The frame fills every bar right after creating it, and the frame's
// position message refreshes a bar whatever its parameters.
TEST_F(BarStakeoutTest, CellsAreFilledAtCreationAndOnThePositionMessage) {
  CMainFrame& f = Open();
  CInfoBarStakeoutDlg& line = f.m_wndStakeoutLineBar;
  EXPECT_FALSE(line.IsVisible());
  // The line task's own layout: 9, 70, 71, 96, 12, 11.
  EXPECT_EQ(CellText(line, 0), CString(u"GPS:") + f.m_StatusText[PositionStatusText::Solution]);
  EXPECT_EQ(CellText(line, 1), CString(u"里程:") + f.m_LineStakeout.m_InfoText[7]);
  EXPECT_EQ(CellText(line, 5), CString(u"HRMS:") + f.m_StatusText[PositionStatusText::HorizontalAccuracy]);
  // The point bar before its task has guidance: no distance of zero.
  EXPECT_EQ(CellText(f.m_wndStakeoutPointBar, 4), CString(u"向南:") + f.m_PointStakeout.m_InfoText[3]);

  f.m_nWorkType = 13;
  f.m_LineStakeout.m_InfoText[7] = u"123.456m";
  f.m_StatusText[PositionStatusText::Solution] = u"固定解 12/14";
  EXPECT_EQ(line.SendMessage(WM_POSITION_UPDATE, 0, 0), 0);
  EXPECT_EQ(CellText(line, 0), CString(u"GPS:固定解 12/14"));
  EXPECT_EQ(CellText(line, 1), CString(u"里程:123.456m"));
  f.m_LineStakeout.m_InfoText[7] = u"-0.5m";
  f.m_StatusText[PositionStatusText::Solution] = u"浮点解";
  EXPECT_EQ(line.SendMessage(WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&f.m_CurrentPosition), 99), 0);
  EXPECT_EQ(CellText(line, 0), CString(u"GPS:浮点解"));
  EXPECT_EQ(CellText(line, 1), CString(u"里程:-0.5m"));
  // A bar without its window has nothing to fill.
  CInfoBarStakeoutLineDlg loose;
  loose.RefreshItems();
  EXPECT_EQ(loose.m_Cells.Text(0), CString());
}

// ------------------------------------------------------------ taps and menus

TEST_F(BarStakeoutTest, ATapOpensTheMenuOfTheWorkTypeUpwardsFromTheCell) {
  CMainFrame& f = Open();
  struct Case {
    CInfoBarStakeoutDlg* bar;
    int workType;
    int stakeMode;
    const std::string* menu;
  } const cases[] = {
      {&f.m_wndStakeoutPointBar, 12, 0, &kPointZh},     {&f.m_wndStakeoutPointBar, 11, 0, &kPointZh},
      {&f.m_wndStakeoutPointBar, 15, 0, &kPointRoadZh}, {&f.m_wndStakeoutLineBar, 13, 0, &kLineZh},
      {&f.m_wndStakeoutLineBar, 16, 0, &kLineZh},       {&f.m_wndStakeoutLineBar, 15, 0, &kLineRoadZh},
      {&f.m_wndStakeoutLineBar, 21, 1, &kGeologyZh},    {&f.m_wndStakeoutLineBar, 21, 2, &kLineZh},
      {&f.m_wndStakeoutCurveBar, 14, 0, &kPointZh},     {&f.m_wndStakeoutRoadBar, 15, 0, &kRoadZh},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bar->GetRuntimeClass()->m_lpszClassName << " type " << c.workType << " mode "
                                    << c.stakeMode);
    f.m_GeologyStakeout.SetStakeMode(c.stakeMode);
    Show(*c.bar, c.workType);
    const int cell = index++ % 6;
    const std::vector<UINT> shown = TapCell(*c.bar, cell, 0);
    // The tap shows the commands of the menu whose whole form is given.
    EXPECT_EQ(RenderTemplate(c.bar->ItemMenu()), *c.menu);
    EXPECT_EQ(shown, Commands(*c.menu));
  }
}

// The command table: what each menu command sets in each bar; -1 where the
// bar has no entry for it (the cell keeps its code).
TEST_F(BarStakeoutTest, EveryMenuCommandSetsItsCodeInEachBar) {
  CMainFrame& f = Open();
  struct Row {
    UINT command;
    int code[4];  // point, line, curve and road bars
  } const rows[] = {
      {32980, {50, 50, 50, 50}}, {32870, {51, 51, 51, 51}}, {32871, {52, 52, 52, 52}}, {32872, {53, 53, 53, 53}},
      {32873, {54, 54, 54, 54}}, {32874, {55, 55, 55, 55}}, {32875, {56, 56, 56, 56}}, {32852, {1, 1, 1, 1}},
      {32853, {2, 2, 2, 2}},     {32854, {3, 3, 3, 3}},     {32855, {4, 4, 4, 4}},     {32856, {5, 5, 5, 5}},
      {32857, {6, 6, 6, 6}},     {32858, {7, 7, 7, 7}},     {32868, {8, 8, 8, 8}},     {32859, {9, 9, 9, 9}},
      {32860, {10, 10, 10, 10}}, {32861, {11, 11, 11, 11}}, {32862, {12, 12, 12, 12}}, {32978, {70, 70, 70, 80}},
      {32879, {71, 71, 71, 81}}, {32880, {72, 72, 72, -1}}, {32881, {73, 73, 73, -1}}, {32942, {80, 80, -1, -1}},
      {32943, {81, 81, -1, -1}}, {32964, {-1, -1, -1, 29}}, {32965, {-1, 90, -1, -1}}, {32966, {-1, 91, -1, -1}},
      {32967, {-1, 92, -1, -1}}, {32968, {-1, 93, -1, -1}}, {32951, {-1, 94, -1, -1}}, {32969, {-1, 95, -1, -1}},
      {32995, {-1, 96, -1, -1}}, {32863, {-1, -1, -1, -1}}, {32796, {-1, -1, -1, -1}}, {32803, {-1, -1, -1, -1}},
  };
  struct Bar {
    CInfoBarStakeoutDlg* bar;
    int workType;
    std::function<Stakeout_ShowInformation()> codes;
  } const bars[] = {
      {&f.m_wndStakeoutPointBar, 12, [&] { return f.m_PointStakeout.GetShowInformation(); }},
      {&f.m_wndStakeoutLineBar, 13, [&] { return f.m_LineStakeout.GetShowInformation(); }},
      {&f.m_wndStakeoutCurveBar, 14, [&] { return f.m_CurveStakeout.GetShowInformation(); }},
      {&f.m_wndStakeoutRoadBar, 15, [&] { return f.m_RoadwayStakeout.GetShowInformation(); }},
  };
  for (int b = 0; b < 4; ++b) {
    Show(*bars[b].bar, bars[b].workType);
    for (const Row& row : rows) {
      const int expected = row.code[b];
      bars[b].bar->SetItem(32, 777);
      bars[b].bar->m_nActiveCell = 32;
      bars[b].bar->SendMessage(WM_COMMAND, MAKEWPARAM(row.command, 0), 0);
      EXPECT_EQ(bars[b].codes().Show3_2, expected < 0 ? 777 : expected)
          << bars[b].bar->GetRuntimeClass()->m_lpszClassName << " command " << row.command;
    }
  }
}

// A cell number that is none of the six changes no code, yet the layout is
// written and the bar refreshed.
TEST_F(BarStakeoutTest, SetItemReplacesOnlyTheCellItNames) {
  CMainFrame& f = Open();
  CInfoBarStakeoutDlg& curve = Show(f.m_wndStakeoutCurveBar, 14);
  f.m_CurveStakeout.m_InfoText[0] = u"JD3";
  const int cells[] = {11, 12, 21, 22, 31, 32};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(curve.SetItem(cells[i], 50 + i), 1);
    EXPECT_EQ(ShowInformationCode(f.m_CurveStakeout.GetShowInformation(), i), 50 + i);
  }
  EXPECT_EQ(CellText(curve, 0), CString(u"目标:JD3"));
  const Stakeout_ShowInformation before = f.m_CurveStakeout.GetShowInformation();
  for (int wrong : {0, 13, 23, -1, 33}) EXPECT_EQ(curve.SetItem(wrong, 9), 1);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ShowInformationCode(f.m_CurveStakeout.GetShowInformation(), i), ShowInformationCode(before, i));
}

// xmllint reads one code of a task's settings file.
std::string CodeInFile(const std::filesystem::path& file, const char* cell) {
  std::string out = RunCommand("xmllint --xpath 'string(//ShowInformation/" + std::string(cell) + ")' '" +
                               file.string() + "' 2>/dev/null");
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST_F(BarStakeoutTest, EveryLineStakeoutSharesOneLayoutAndGeophysicalPegsKeepTheirOwn) {
  if (!platform::testing::HaveProgram("xmllint")) SKIP_OR_FAIL_UNDER_CI() << "xmllint (package libxml2-utils)";
  TempDir config;
  CMainFrame& f = Open();
  KeepSettingsIn(config.path());
  const Stakeout_ShowInformation pegsBefore = f.m_GeologyStakeout.GetLineTask().GetGeologyShowInformation();
  CStakeoutTask_Line* lines[] = {&f.m_LineStakeout,
                                 &f.m_ElectricLine,
                                 &f.m_RoadwayStakeout.GetLineTask(),
                                 &f.m_MapFeatureStakeout.GetLineTask(),
                                 &f.m_GeologyStakeout.GetLineTask(),
                                 &f.m_ComputedLineStakeout};

  // Line stakeout: "起点距离", then "线段里程" for cell 12.
  CInfoBarStakeoutDlg& bar = Show(f.m_wndStakeoutLineBar, 13);
  f.m_LineStakeout.m_InfoText[7] = u"15.000m";
  TapCell(bar, 1, ID_STAKEOUT_ITEM_START_DISTANCE);
  for (CStakeoutTask_Line* t : lines) EXPECT_EQ(t->GetShowInformation().Show1_2, 72);
  EXPECT_EQ(CodeInFile(config.path() / "Stakeout_Line.cfg", "Show1_2"), "72");
  TapCell(bar, 1, ID_STAKEOUT_ITEM_MILEAGE);
  for (CStakeoutTask_Line* t : lines) EXPECT_EQ(t->GetShowInformation().Show1_2, 70);
  EXPECT_EQ(CellText(bar, 1), CString(u"里程:15.000m"));
  EXPECT_EQ(CodeInFile(config.path() / "Stakeout_Line.cfg", "Show1_2"), "70");
  EXPECT_EQ(f.m_GeologyStakeout.GetLineTask().GetGeologyShowInformation().Show1_2, pegsBefore.Show1_2);

  // Power-line survey shows the same cell, and a change there reaches the others.
  Show(bar, 16);
  f.m_ElectricLine.m_InfoText[8] = u"-1.500m";
  TapCell(bar, 5, ID_STAKEOUT_ITEM_SECTION_DISTANCE);
  EXPECT_EQ(CellText(bar, 5), CString(u"垂距:-1.500m"));
  for (CStakeoutTask_Line* t : lines) EXPECT_EQ(t->GetShowInformation().Show3_2, 96);

  // Geophysical pegs: menu 249, and a choice there stays with the pegs.
  f.m_GeologyStakeout.SetStakeMode(1);
  f.m_GeologyStakeout.GetPointTask().m_InfoText[3] = u"0.750m";
  Show(bar, 21);
  EXPECT_EQ(CellText(bar, 2), CString(u"点向北:0.750m"));
  TapCell(bar, 4, ID_STAKEOUT_ITEM_POINT_NORTH);
  EXPECT_EQ(f.m_GeologyStakeout.GetLineTask().GetGeologyShowInformation().Show3_1, 92);
  EXPECT_EQ(CodeInFile(config.path() / "Stakeout_Geology_Line.cfg", "Show3_1"), "92");
  for (CStakeoutTask_Line* t : lines) EXPECT_NE(t->GetShowInformation().Show3_1, 92);
  EXPECT_NE(CodeInFile(config.path() / "Stakeout_Line.cfg", "Show3_1"), "92");

  // Geophysical line (mode 2): the ordinary layout, changed for all.
  f.m_GeologyStakeout.SetStakeMode(2);
  Show(bar, 21);
  EXPECT_EQ(CellText(bar, 1), CString(u"里程:") + f.m_GeologyStakeout.GetLineTask().m_InfoText[7]);
  TapCell(bar, 0, ID_STAKEOUT_ITEM_END_DISTANCE);
  for (CStakeoutTask_Line* t : lines) EXPECT_EQ(t->GetShowInformation().Show1_1, 73);
  EXPECT_EQ(f.m_GeologyStakeout.GetLineTask().GetGeologyShowInformation().Show1_1, pegsBefore.Show1_1);

  // The layouts belong to the project: a task opened on its folder later finds them.
  CStakeoutTask_Line again;
  again.SetConfigPath(CString::FromUtf8(config.path().string()));
  again.SetGeologyConfigPath(CString::FromUtf8(config.path().string()));
  EXPECT_EQ(again.GetShowInformation().Show1_1, 73);
  EXPECT_EQ(again.GetShowInformation().Show1_2, 70);
  EXPECT_EQ(again.GetShowInformation().Show3_2, 96);
  EXPECT_EQ(again.GetGeologyShowInformation().Show3_1, 92);
}

TEST_F(BarStakeoutTest, EveryPointStakeoutSharesOneLayoutAndTheRoadKeepsItsPartsOwn) {
  if (!platform::testing::HaveProgram("xmllint")) SKIP_OR_FAIL_UNDER_CI() << "xmllint (package libxml2-utils)";
  TempDir config;
  CMainFrame& f = Open();
  KeepSettingsIn(config.path());
  CStakeoutTask_Point* points[] = {&f.m_PointStakeout, &f.m_ScreenPointStakeout, &f.m_RoadwayStakeout.GetPointTask(),
                                   &f.m_MapFeatureStakeout.GetPointTask()};
  // Screen-point stakeout: "线路里程" of the road on cell 22.
  CInfoBarStakeoutDlg& point = Show(f.m_wndStakeoutPointBar, 11);
  TapCell(point, 3, ID_STAKEOUT_ITEM_ROAD_MILEAGE);
  for (CStakeoutTask_Point* t : points) EXPECT_EQ(t->GetShowInformation().Show2_2, 80);
  EXPECT_EQ(CodeInFile(config.path() / "Stakeout_Point.cfg", "Show2_2"), "80");

  // Road stakeout: the same command sets 80 in the road bar, 70 in the line bar.
  f.m_RoadwayStakeout.SetSubMode(0);
  CInfoBarStakeoutDlg& road = Show(f.m_wndStakeoutRoadBar, 15);
  TapCell(road, 0, ID_STAKEOUT_ITEM_MILEAGE);
  EXPECT_EQ(f.m_RoadwayStakeout.GetRoadTask().GetShowInformation().Show1_1, 80);
  EXPECT_EQ(CodeInFile(config.path() / "Stakeout_Road.cfg", "Show1_1"), "80");
  TapCell(road, 1, ID_STAKEOUT_ITEM_DESIGN_HEIGHT);
  EXPECT_EQ(CellText(road, 1), CString(u"设计高:") + f.m_RoadwayStakeout.GetRoadTask().m_InfoText[9]);
  f.m_RoadwayStakeout.SetSubMode(3);
  CInfoBarStakeoutDlg& line = Show(f.m_wndStakeoutLineBar, 15);
  TapCell(line, 0, ID_STAKEOUT_ITEM_MILEAGE);
  EXPECT_EQ(f.m_RoadwayStakeout.GetLineTask().GetShowInformation().Show1_1, 70);
  EXPECT_EQ(CellText(line, 0), CString(u"断面里程:") + f.m_RoadwayStakeout.GetLineTask().m_InfoText[7]);
  // In its line sub-mode the road bar reads and writes the line part's layout.
  Show(road, 15);
  EXPECT_EQ(CellText(road, 0), CString(u":"));
  const Stakeout_ShowInformation roadBefore = f.m_RoadwayStakeout.GetRoadTask().GetShowInformation();
  TapCell(road, 5, ID_STAKEOUT_ITEM_OFFSET);
  EXPECT_EQ(f.m_RoadwayStakeout.GetLineTask().GetShowInformation().Show3_2, 81);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ShowInformationCode(f.m_RoadwayStakeout.GetRoadTask().GetShowInformation(), i),
              ShowInformationCode(roadBefore, i));
  EXPECT_EQ(CellText(road, 5), CString(u"偏距:") + f.m_RoadwayStakeout.GetRoadTask().m_InfoText[8]);
}

// ------------------------------------------------------------ menus

TEST_F(BarStakeoutTest, ItemMenusInBothLanguages) {
  auto english = [](std::string s) {
    for (auto [zh, en] : {std::pair<std::string, std::string>{"定位信息", "Position"},
                          {"线路信息", "Road"},
                          {"点放样", "Point Stakeout"},
                          {"线信息", "Line"}}) {
      for (size_t at = s.find(zh); at != std::string::npos; at = s.find(zh)) s.replace(at, zh.size(), en);
    }
    return s;
  };
  const std::string lineEn = "Line Stakeout{" + kGuidance + " - " + kSegment + " - Position" + kFix + "}";
  const std::string lineRoadEn =
      "Line Stakeout{" + kGuidance + " - " + kSegment + " - Position" + kFix + " Road{32942 32943}}";
  const std::string roadEn = "Road Stakeout{32980 32871 32872 32873 32874 32875 - 32978 32879 - Position" + kFix + "}";
  struct Case {
    UINT id;
    std::string zh, en;
  } const cases[] = {
      {IDR_MENU_STAKEOUT_POINT_ITEMS, kPointZh, english(kPointZh)},
      {IDR_MENU_STAKEOUT_CURVE_ITEMS, kPointZh, english(kPointZh)},
      {IDR_MENU_STAKEOUT_POINT_ROAD_ITEMS, kPointRoadZh, english(kPointRoadZh)},
      {IDR_MENU_STAKEOUT_LINE_ITEMS, kLineZh, lineEn},
      {IDR_MENU_STAKEOUT_LINE_ROAD_ITEMS, kLineRoadZh, lineRoadEn},
      {IDR_MENU_STAKEOUT_GEOLOGY_ITEMS, kGeologyZh, "Geology Stakeout" + english(kGeologyZh).substr(15)},
      {IDR_MENU_STAKEOUT_ROAD_ITEMS, kRoadZh, roadEn},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderTemplate(c.id), c.zh) << c.id;
  RegisterShellResources(LANG_EN_GB);
  for (const Case& c : cases) EXPECT_EQ(RenderTemplate(c.id), c.en) << c.id;
  RegisterShellResources(LANG_ZH_CN);
  EXPECT_EQ(RenderTemplate(IDR_MENU_STAKEOUT_ROAD_ITEMS), kRoadZh);
}

// ------------------------------------------------------------ look

// The real popup at both screens: it stands on the tapped cell, and the
// command picked in it reaches the cell. Pictures of each bar with and
// without its menu.
TEST_F(BarStakeoutTest, BarsAndTheirMenusAtBothScreens) {
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    CMainFrame& f = Open(w, h);
    platform::SetPopupMenuRunner(nullptr);  // the real menu
    for (int i = 0; i < PositionStatusText::Count; ++i) f.m_StatusText[i].Format(u"%d.%d", i, i);
    f.m_PointStakeout.m_InfoText[0] = u"K12+040";
    f.m_PointStakeout.m_InfoText[3] = u"-2.500m";
    f.m_LineStakeout.m_InfoText[7] = u"351.207m";
    f.m_CurveStakeout.m_InfoText[1] = u"4.031m";
    f.m_RoadwayStakeout.GetRoadTask().m_InfoText[7] = u"1040.000m";
    struct Case {
      CInfoBarStakeoutDlg* bar;
      int workType;
      int fontHeight;
      const char* name;
      const char16_t* pick;  // the menu item's text
      const char16_t* shows;
    } const cases[] = {
        {&f.m_wndStakeoutPointBar, 12, 13, "point", u"向北", u"向南:2.500m"},
        {&f.m_wndStakeoutLineBar, 13, 13, "line", u"线段里程", u"里程:351.207m"},
        {&f.m_wndStakeoutCurveBar, 14, 14, "curve", u"距离", u"距离:4.031m"},
        {&f.m_wndStakeoutRoadBar, 15, 14, "road", u"线路里程", u"里程:1040.000m"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << w << "x" << h);
      CInfoBarStakeoutDlg& bar = Show(*c.bar, c.workType);
      // Six cells of 68 x 12 dialog units in three rows of two, along the frame's bottom.
      CRect client;
      f.GetClientRect(&client);
      CRect barRect;
      bar.GetWindowRect(&barRect);
      f.ScreenToClient(&barRect);
      EXPECT_EQ(barRect.bottom, client.bottom - f.m_wndCommandBar.CalcFixedLayout(FALSE, TRUE).cy);
      for (int i = 0; i < 6; ++i) {
        CRect cell = bar.m_Cells.ScreenRectOfId(infobar::kCellIds[i]);
        bar.ScreenToClient(&cell);
        CRect expected((i % 2) * 68, (i / 2) * 12, (i % 2) * 68 + 68, (i / 2) * 12 + 12);
        bar.MapDialogRect(&expected);
        EXPECT_EQ(cell, expected) << i;
        LOGFONT lf{};
        const auto font = reinterpret_cast<HFONT>(bar.m_Cells.m_btnCell[i].SendMessage(WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        CFont::FromHandle(font)->GetLogFont(&lf);
        EXPECT_EQ(lf.lfHeight, c.fontHeight);
        EXPECT_EQ(lf.lfWeight, 700);
        EXPECT_EQ(CString(lf.lfFaceName), CString(u"宋体"));
        EXPECT_EQ(bar.m_Cells.m_btnCell[i].GetWidget()->font().pixelSize(), c.fontHeight);
        EXPECT_TRUE(bar.m_Cells.m_btnCell[i].GetWidget()->font().bold());
        EXPECT_EQ(bar.m_Cells.m_btnCell[i].normalText, RGB(0, 0, 136));
        EXPECT_TRUE(bar.m_Cells.m_btnCell[i].flatLook);
      }
      const std::string size = std::to_string(w) + "x" + std::to_string(h);
      uitest::SaveScreenshot(&bar, "bar_stakeout_" + std::string(c.name) + "_" + size);

      // Tap cell 21 and answer the real popup: it opens upwards from the cell.
      QWidget* frameWidget = f.GetWidget();
      CRect cell = bar.m_Cells.ScreenRectOfId(infobar::kCellIds[2]);
      QRect popupRect;
      bool picked = false;
      std::function<void()> watch = [&] {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open) {
          QTimer::singleShot(10, watch);
          return;
        }
        popupRect = open->geometry();
        QPixmap picture = frameWidget->grab();
        {
          QPainter p(&picture);
          p.drawPixmap(frameWidget->mapFromGlobal(popupRect.topLeft()), open->grab());
        }
        picture.save(QString::fromStdString(
            uitest::Screenshot(nullptr, "bar_stakeout_" + std::string(c.name) + "_menu_" + size)));
        // The item is picked as the keys do: highlighted, then Enter.
        QAction* action = nullptr;
        for (QAction* a : open->actions())
          if (a->text() == QString::fromStdU16String(c.pick)) action = a;
        EXPECT_NE(action, nullptr);
        if (action) {
          open->setActiveAction(action);
          QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
          QApplication::sendEvent(open, &enter);
        } else {
          open->close();
        }
        picked = true;
      };
      QTimer::singleShot(0, watch);
      uitest::Tap(bar.m_Cells.m_btnCell[2].GetWidget());
      ASSERT_TRUE(uitest::PumpUntil([&] { return picked; }));
      // Qt keeps a menu 2 pixels off the screen's edges: one taller than the
      // room above the cell is moved down to stay whole on the screen.
      constexpr int kEdge = 2;
      if (popupRect.height() <= cell.top - kEdge) {
        EXPECT_EQ(popupRect.bottom() + 1, cell.top) << "the popup stands on the cell";
        EXPECT_EQ(popupRect.left(), cell.left);
      } else {
        EXPECT_EQ(popupRect.top(), kEdge) << "a menu taller than the room above the cell stays on the screen";
      }
      ASSERT_TRUE(uitest::PumpUntil([&] { return CellText(bar, 2) == CString(c.shows); })) << CellText(bar, 2).ToUtf8();
      // The cell draws its text in the bar's dark blue.
      const QImage image = bar.m_Cells.m_btnCell[2].GetWidget()->grab().toImage();
      int ink = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) == qRgb(0, 0, 136) ? 1 : 0;
      EXPECT_GT(ink, 10) << "dark blue text";
    }
    Close();
  }
}

}  // namespace
