// The two general readout bars as the surveyor uses them: the cells' first
// items, every item's label and value, the point name read from the data
// file (checked with the sqlite3 shell; names in code page 936), a cell tapped and its item chosen
// from the menu that opens upwards from it, and "InfoGeneral.cfg" (checked
// with xmllint) shared by both bars across a restart.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <string>

#include "BarTestSupport.h"
#include "platform/testing/Missing.h"
#include "platform/StringTable.h"
#include "project/PointManage.h"
#include "res/ShellResources.h"
#include "shell/FrameBars.h"
#include "support/UiHarness.h"

namespace {

using bartest::BarTest;
using bartest::RecordingFrame;
using platform::testing::HaveProgram;
using platform::testing::RunCommand;

constexpr int kCellIds[6] = {1000, 1112, 1003, 1004, 1016, 1015};

class BarGeneralTest : public BarTest {
 protected:
  // Every status text i reads "s<i>".
  void NumberStatusTexts() {
    for (int i = 0; i < PositionStatusText::Count; ++i) frame_->m_StatusText[i].Format(u"s%d", i);
  }
  std::vector<CString> Cells(CWnd* bar) {
    std::vector<CString> out;
    for (int id : kCellIds) out.push_back(Text(bar, id));
    return out;
  }
  std::filesystem::path Config() const { return ProgramDir() / "InfoGeneral.cfg"; }
  void WriteConfig(const std::string& text) {
    std::ofstream(Config(), std::ios::binary) << text;
  }
  std::string XPath(const std::string& path) {
    int status = -1;
    std::string out = RunCommand("xmllint --xpath 'string(" + path + ")' '" + Config().string() + "'", &status);
    EXPECT_EQ(status, 0) << path;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
};

TEST_F(BarGeneralTest, FirstStartShowsTheDefaultItemsAtBothScreens) {
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    RecordingFrame& f = Open(w, h);
    ASSERT_FALSE(std::filesystem::exists(Config()));
    // Written by the frame right after creation, from the reset status texts.
    EXPECT_EQ(Cells(&f.m_wndGeneralBar),
              (std::vector<CString>{u"点名:?", u"GPS:无效解", u"HRMS:", u"VRMS:", u"差分:", u"PDOP:"}));
    NumberStatusTexts();
    f.m_wndGeneralBar.SendMessage(WM_POSITION_UPDATE, 0, 0);
    f.m_wndGIS_InformationBar.SendMessage(WM_POSITION_UPDATE, 0, 0);
    EXPECT_EQ(Cells(&f.m_wndGeneralBar),
              (std::vector<CString>{u"点名:?", u"GPS:s6", u"HRMS:s17", u"VRMS:s18", u"差分:s7", u"PDOP:s10"}));
    EXPECT_EQ(Cells(&f.m_wndGIS_InformationBar),
              (std::vector<CString>{u"点名:?", u"GPS:s6", u"HRMS:s17", u"VRMS:s18", u"卫星:s9/s8", u"PDOP:s10"}));

    // The GIS bar is one row high: only its first two cells are seen.
    f.ShowControlBar(&f.m_wndGIS_InformationBar, TRUE, FALSE);
    CRect bar;
    f.m_wndGIS_InformationBar.GetClientRect(&bar);
    f.m_wndGIS_InformationBar.ClientToScreen(&bar);
    for (int i = 0; i < 6; ++i) {
      CRect cell = ScreenRect(&f.m_wndGIS_InformationBar, kCellIds[i]);
      CRect seen;
      EXPECT_EQ(seen.IntersectRect(&cell, &bar) != FALSE, i < 2) << kCellIds[i];
    }
    Shot(&f.m_wndGeneralBar, "bar_130_" + std::to_string(w) + "x" + std::to_string(h));
    Shot(&f.m_wndGIS_InformationBar, "bar_30314_" + std::to_string(w) + "x" + std::to_string(h));
    // Both bars at the bottom, full width, the template's height in the row.
    CRect client;
    f.GetClientRect(&client);
    CRect general;
    f.m_wndGeneralBar.GetWindowRect(&general);
    EXPECT_EQ(general.Width(), client.Width());
    EXPECT_GT(general.Height(), 3 * ScreenRect(&f.m_wndGeneralBar, 1000).Height() - 2);
    Close();
  }
}

TEST_F(BarGeneralTest, EveryItemHasItsLabelAndValue) {
  RecordingFrame& f = Open();
  NumberStatusTexts();
  struct Case {
    int code;
    const char16_t* text;
  };
  const Case cases[] = {
      {1, u"纬度:s0"},  {2, u"经度:s1"},  {3, u"高程:s2"},  {4, u"北x:s3"},      {5, u"东y:s4"},
      {6, u"高h:s5"},   {7, u"PDOP:s10"}, {8, u"时间:s14"}, {9, u"GPS:s6"},      {10, u"差分:s7"},
      {11, u"HRMS:s17"}, {12, u"VRMS:s18"}, {21, u"高差:s20"}, {22, u"平距:s21"}, {23, u"斜距:s22"},
      {24, u"里程:s23"}, {25, u"航向:s24"}, {26, u"速度:s25"}, {27, u"卫星:s9/s8"}, {28, u"延迟:s19"},
      {13, u"?:?"},     {20, u"?:?"},     {29, u"?:?"},     {-1, u"?:?"},       {1000, u"?:?"},
  };
  for (const Case& c : cases) EXPECT_EQ(f.m_wndGeneralBar.FormatItem(c.code), CString(c.text)) << c.code;
  // No satellite count yet: the label and the colon only.
  f.m_StatusText[PositionStatusText::SatellitesInView].Empty();
  EXPECT_EQ(f.m_wndGeneralBar.FormatItem(27), CString(u"卫星:"));
  // An empty status text shows the label and the colon.
  f.m_StatusText[PositionStatusText::PDOP].Empty();
  EXPECT_EQ(f.m_wndGIS_InformationBar.FormatItem(7), CString(u"PDOP:"));
}

TEST_F(BarGeneralTest, PointNameIsTheNewestSurveyPointThatIsNoBaseStation) {
  if (!HaveProgram("sqlite3") || !HaveProgram("iconv"))
    SKIP_OR_FAIL_UNDER_CI() << "the sqlite3 shell and iconv (names are stored in code page 936) are the oracle";
  RecordingFrame& f = Open();
  CInfobarGeneralDlg& bar = f.m_wndGeneralBar;
  // No data file: the query cannot run.
  EXPECT_EQ(bar.FormatItem(0), CString(u"点名:?"));

  std::filesystem::create_directories(Host("Data"));
  CPointManage& data = f.m_PointManage;
  ASSERT_TRUE(data.Create(u"\\Data\\bars.PD", nullptr));
  EXPECT_EQ(bar.FormatItem(0), CString(u"点名:"));  // no survey point yet
  struct Row {
    const char16_t* name;
    int type;
  };
  for (const Row& r : {Row{u"S1", POINTTYPE_SURVEY}, Row{u"点2", POINTTYPE_SURVEY}, Row{u"Base_7", POINTTYPE_SURVEY},
                       Row{u"I1", POINTTYPE_INPUT}, Row{u"C1", POINTTYPE_CONTROL}}) {
    PointData p;
    p.NAME = r.name;
    p.PointType = r.type;
    ASSERT_TRUE(data.AddPoint(p));
  }
  int status = -1;
  const std::string oracle = RunCommand(
      "sqlite3 '" + Host("Data/bars.PD").string() +
          "' \"select NAME from Point where PointType=1 and substr(NAME,1,5)<>'Base_' order by ID desc limit 1;\""
          " | iconv -f CP936 -t UTF-8",
      &status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(oracle, "点2\n");
  EXPECT_EQ(bar.FormatItem(0), CString(u"点名:") + CString::FromUtf8(oracle.substr(0, oracle.size() - 1)));
  // The refresh after a fix shows it in cell 11.
  bar.SendMessage(WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&f.m_CurrentPosition), POSITION_NEW_FIX);
  EXPECT_EQ(Text(&bar, 1000), CString(u"点名:点2"));
  data.Close();
  EXPECT_EQ(bar.FormatItem(0), CString(u"点名:?"));
}

TEST_F(BarGeneralTest, TappedCellOpensItsMenuUpwardsAndTheChoiceIsStored) {
  if (!HaveProgram("xmllint")) SKIP_OR_FAIL_UNDER_CI() << "xmllint (package libxml2-utils) checks the settings file";
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    std::filesystem::remove(Config());
    RecordingFrame& f = Open(w, h);
    NumberStatusTexts();
    CInfobarGeneralDlg& bar = f.m_wndGeneralBar;
    // 椭球高 for cell 21: the label 高程 with the ellipsoidal height.
    AnswerPopupWith(32854);
    popups_.clear();
    TapControl(&bar, 1003);
    ASSERT_EQ(popups_.size(), 1u);
    const bartest::PopupRecord& menu = popups_[0];
    const CRect cell = ScreenRect(&bar, 1003);
    EXPECT_EQ(menu.at.x, cell.left);
    EXPECT_EQ(menu.at.y, cell.top);
    EXPECT_EQ(menu.flags, static_cast<UINT>(TPM_BOTTOMALIGN));
    EXPECT_EQ(menu.owner, static_cast<CWnd*>(&bar));
    EXPECT_EQ(menu.ids, (std::vector<UINT>{32796, 32852, 32853, 32854, 32855, 32856, 32857, 32803, 32859, 32860, 32804,
                                           32858, 32861, 32862, 32868, 32805, 32806, 32811, 32807, 32808}));
    EXPECT_EQ(bar.m_nActiveCell, 21);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Text(&bar, 1003) == CString(u"高程:s2"); }));
    EXPECT_EQ(XPath("/HEAD/InfoGeneralConfig/ShowInformation/Show2_1"), "3");
    // 高程 for cell 32: the label 高h with the grid height.
    AnswerPopupWith(32857);
    TapControl(&bar, 1015);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Text(&bar, 1015) == CString(u"高h:s5"); }));
    EXPECT_EQ(bar.m_nActiveCell, 32);
    // A menu closed without a choice changes nothing.
    TapControl(&bar, 1000);
    uitest::Pump();
    EXPECT_EQ(Text(&bar, 1000), CString(u"点名:?"));

    int status = -1;
    RunCommand("xmllint --noout '" + Config().string() + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(XPath("/HEAD/InfoGeneralConfig/Ver"), "1.0.1.1");
    const char* names[6] = {"Show1_1", "Show1_2", "Show2_1", "Show2_2", "Show3_1", "Show3_2"};
    const char* codes[6] = {"0", "9", "3", "12", "10", "6"};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(XPath(std::string("/HEAD/InfoGeneralConfig/ShowInformation/") + names[i]), codes[i]) << names[i];
    std::ifstream in(Config(), std::ios::binary);
    std::string head(40, '\0');
    in.read(head.data(), 40);
    EXPECT_EQ(head.substr(0, 40), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    Shot(&bar, "bar_130_chosen_" + std::to_string(w) + "x" + std::to_string(h));
    Close();
  }
}

// The real menu: its bottom edge lies on the tapped cell's top edge, and a
// tap on an item sets it.
TEST_F(BarGeneralTest, RealMenuEndsAtTheCellsTop) {
  RecordingFrame& f = Open();
  NumberStatusTexts();
  platform::PopupMenuRunner recording = platform::SetPopupMenuRunner(nullptr);
  CInfobarGeneralDlg& bar = f.m_wndGeneralBar;
  const CRect cell = ScreenRect(&bar, 1112);
  QRect shown;
  bool tapped = false;
  // Taps "PDOP" once the menu is up.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || tapped || !menu->isVisible()) return;
    shown = menu->geometry();
    for (QAction* a : menu->actions()) {
      if (a->text() != QStringLiteral("PDOP")) continue;
      const QRect r = menu->actionGeometry(a);
      tapped = true;
      uitest::Tap(menu, r.center().x(), r.center().y());
    }
  });
  poll.start(10);
  TapControl(&bar, 1112);
  poll.stop();
  platform::SetPopupMenuRunner(recording);
  ASSERT_TRUE(tapped);
  EXPECT_EQ(shown.bottom() + 1, cell.top);
  EXPECT_EQ(shown.left(), cell.left);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Text(&bar, 1112) == CString(u"PDOP:s10"); }));
}

TEST_F(BarGeneralTest, TheBarChangedLastGivesBothBarsTheirItemsAfterARestart) {
  {
    RecordingFrame& f = Open();
    f.m_wndGeneralBar.SetItem(11, 5);
    // Then the GIS bar: the file holds its six codes, cell 31 included.
    EXPECT_EQ(f.m_wndGIS_InformationBar.SetItem(12, 26), 1);
    Close();
  }
  {
    RecordingFrame& f = Open();
    NumberStatusTexts();
    for (CInfobarGeneralDlg* bar : {static_cast<CInfobarGeneralDlg*>(&f.m_wndGeneralBar),
                                    static_cast<CInfobarGeneralDlg*>(&f.m_wndGIS_InformationBar)}) {
      bar->RefreshItems();
      EXPECT_EQ(Cells(bar),
                (std::vector<CString>{u"点名:?", u"速度:s25", u"HRMS:s17", u"VRMS:s18", u"卫星:s9/s8", u"PDOP:s10"}));
    }
    // Now the general bar changes last.
    f.m_wndGeneralBar.SetItem(31, 22);
    Close();
  }
  RecordingFrame& f = Open();
  NumberStatusTexts();
  f.m_wndGIS_InformationBar.RefreshItems();
  EXPECT_EQ(Cells(&f.m_wndGIS_InformationBar),
            (std::vector<CString>{u"点名:?", u"速度:s25", u"HRMS:s17", u"VRMS:s18", u"平距:s21", u"PDOP:s10"}));
}

TEST_F(BarGeneralTest, SettingsFileFaultsKeepWhatTheyCannotGive) {
  struct Case {
    const char* name;
    std::string text;
    BOOL loaded;
    int codes[6];
  };
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  const Case cases[] = {
      {"missing file", "", FALSE, {0, 9, 11, 12, 10, 7}},
      {"no HEAD", decl + "<TOP><InfoGeneralConfig/></TOP>", FALSE, {0, 9, 11, 12, 10, 7}},
      {"no group", decl + "<HEAD><Other/></HEAD>", FALSE, {0, 9, 11, 12, 10, 7}},
      {"no ShowInformation", decl + "<HEAD><InfoGeneralConfig><Ver>1.0.1.1</Ver></InfoGeneralConfig></HEAD>", TRUE,
       {0, 9, 11, 12, 10, 7}},
      {"children missing, out of order, not a number",
       decl + "<HEAD><InfoGeneralConfig><ShowInformation><Show3_2>26</Show3_2><Show1_2>abc</Show1_2>"
              "<Show2_1>4</Show2_1></ShowInformation></InfoGeneralConfig></HEAD>",
       TRUE, {0, 0, 4, 12, 10, 26}},
      {"not XML", "Show1_1=3", FALSE, {0, 9, 11, 12, 10, 7}},
  };
  RecordingFrame& f = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(Config());
    if (!c.text.empty()) WriteConfig(c.text);
    CInfobarGeneralDlg bar;  // the constructor's codes
    EXPECT_EQ(bar.LoadConfig(), c.loaded);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bar.m_ShowInformation[i], c.codes[i]) << i;
  }
  // A cell number outside the six changes no code but still writes the file.
  std::filesystem::remove(Config());
  EXPECT_EQ(f.m_wndGeneralBar.SetItem(13, 3), 1);
  EXPECT_TRUE(std::filesystem::exists(Config()));
  CInfobarGeneralDlg reread;
  ASSERT_TRUE(reread.LoadConfig());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(reread.m_ShowInformation[i], f.m_wndGeneralBar.m_ShowInformation[i]);
  // A refresh before the bar has its window does nothing.
  reread.RefreshItems();
  EXPECT_EQ(reread.GetSafeHwnd(), nullptr);
}

TEST_F(BarGeneralTest, ItemMenuIsEnglishIn2057) {
  RegisterShellResources(LANG_EN_GB);
  RecordingFrame& f = Open();
  popups_.clear();
  TapControl(&f.m_wndGeneralBar, 1004);
  ASSERT_EQ(popups_.size(), 1u);
  EXPECT_EQ(popups_[0].texts.front(), CString(u"Point Name"));
  EXPECT_EQ(popups_[0].texts.back(), CString(u"Velocity"));
  EXPECT_EQ(popups_[0].ids.size(), 20u);
}

}  // namespace
