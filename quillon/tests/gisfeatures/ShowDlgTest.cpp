// The stored feature list against the file's EntityIndex rows, its detail
// view, update and delete, at both screens.
#include <sstream>

#include "FeatureFixture.h"
#include "platform/CppSQLite3.h"
#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_PointsDlg.h"
#include "gis/Entity_ShowDlg.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

class ShowDlg : public FeatureUiTest {
 protected:
  // The base SetUp may fail fatally, in which case no features are added.
  void SetUp() override {
    FeatureUiTest::SetUp();
    if (HasFatalFailure()) return;
    AddFeatures();
    OpenInFrame();
  }
  // The row is the first eight columns joined by "|".
  static std::string Row(CListCtrl& list, int row) {
    std::string out;
    for (int c = 0; c < 8; ++c) out += (c ? "|" : "") + list.GetItemText(row, c).ToUtf8();
    return out;
  }
  // Focus is set with the selection here.
  void Select(CListCtrl& list, int row) { list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED); }
};

TEST_P(ShowDlg, RowsFollowTheIndexTable) {
  // The peer's view of the index: ID, name, labels, perimeter, area.
  const std::string index = Rows(
      "select EntityID, EntityName, LabelValue1, LabelValue2, Type, printf('%.3f', Perimeter), printf('%.3f', Area) "
      "from EntityIndex;",
      "Work/Site/Data/F.GD");
  CEntity_ShowDlg dlg;
  std::vector<std::string> rows;
  uitest::RunModal(dlg, [&] {
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(1031));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetExtendedStyle() & 0x39u, 0x39u);
    for (int r = 0; r < list->GetItemCount(); ++r) rows.push_back(Row(*list, r));
    uitest::SaveScreenshot(&dlg, "entity_show_30297_" + Screen());
    uitest::Click(&dlg, IDCANCEL);
  });
  // The query's text is printed on failure to show which index rows were read.
  ASSERT_EQ(rows.size(), 5u) << index;
  std::istringstream lines(index);
  std::string line;
  // Each expected row is the row number, ID, name and two labels, then other columns depending on
  // type. Perimeter appears only for a nonzero type; area and the last column appear only for type
  // 2. The last column tracks the area: 1000.000 gives 1.50000 and any other area gives 0.15000,
  // so the fixture's type-2 areas must be 1000.000 or 100.000.
  for (size_t r = 0; std::getline(lines, line); ++r) {
    std::vector<std::string> f;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '|');) f.push_back(cell);
    // getline drops a trailing empty field, such as a blank area, so the fields are padded back to
    // seven.
    f.resize(7);
    const int type = std::stoi(f[4]);
    const std::string expected = std::to_string(r + 1) + "|" + f[0] + "|" + f[1] + "|" + f[2] + "|" + f[3] + "|" +
                                 (type ? f[5] : "") + "|" + (type == 2 ? f[6] : "") + "|" +
                                 (type == 2 ? (f[6] == "1000.000" ? "1.50000" : "0.15000") : "");
    EXPECT_EQ(rows[r], expected) << line;
  }
  // The second row is the feature with area 1000.000.
  EXPECT_EQ(rows[1].substr(rows[1].rfind('|') + 1), "1.50000");
}

TEST_P(ShowDlg, DetailShowsTheAttributesAndTheirVertices) {
  CEntity_ShowDlg dlg;
  uitest::RunModal(dlg, [&] {
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(1031));
    uitest::Click(&dlg, 1002);  // nothing selected: nothing happens
    Select(*list, 0);
    // Clicking 1002 with row 0 selected opens the detail dialog. In its list, column 1 holds the
    // attribute name and column 2 the value.
    uitest::OnNextDialog<CEntity_Show_DetailDlg>([&](CEntity_Show_DetailDlg& d) {
      auto* attrs = dynamic_cast<CListCtrl*>(d.GetDlgItem(1029));
      ASSERT_NE(attrs, nullptr);
      EXPECT_GE(attrs->GetItemCount(), 4);
      EXPECT_EQ(attrs->GetItemText(0, 1), CString(u"权属"));
      EXPECT_EQ(attrs->GetItemText(0, 2), CString(u"集体&<林场>"));
      EXPECT_EQ(attrs->GetItemText(1, 2), CString(u"a.jpg;b.jpg;"));
      uitest::SaveScreenshot(&d, "entity_show_detail_30299_" + Screen());
      // One of the two commands sent below is expected to open the vertex dialog, listing four
      // vertices.
      uitest::OnNextDialog<CEntity_PointsDlg>([&](CEntity_PointsDlg& p) {
        EXPECT_EQ(dynamic_cast<CListCtrl*>(p.GetDlgItem(1059))->GetItemCount(), 4);
        p.EndDialog(IDCANCEL);
      });
      d.SendMessage(WM_COMMAND, 32869, 0);
      d.SendMessage(WM_COMMAND, 32871, 0);
    });
    uitest::Click(&dlg, 1002);
    uitest::Click(&dlg, IDCANCEL);
  });
  // Only viewing took place, so the changed flag stays false.
  EXPECT_FALSE(dlg.m_bChanged);
}

TEST_P(ShowDlg, DeleteAsksNothingAndUpdateRewritesTheRow) {
  CEntity_ShowDlg dlg;
  uitest::RunModal(dlg, [&] {
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(1031));
    Select(*list, 2);
    // 1045 deletes row 2 without any prompt. The row below moves up, so row 2 then shows ID 4.
    uitest::Click(&dlg, 1045);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetItemText(2, 1), CString(u"4"));
    // Attribute entry left with cancel: the row is written again all the same.
    list->SetItemText(0, 3, u"stale");
    Select(*list, 0);
    uitest::OnNextDialog<CEntity_AttributeDlg>([](CEntity_AttributeDlg& a) { a.EndDialog(IDCANCEL); });
    // The update runs even though attribute entry was cancelled. It rewrites row 0 from the file,
    // replacing "stale".
    uitest::Click(&dlg, 1014);
    EXPECT_EQ(list->GetItemText(0, 3), CString(u"集体&<林场>"));
    EXPECT_EQ(list->GetItemText(0, 6), CString(u"100.000"));
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_TRUE(dlg.m_bChanged);
  // Only a remove for entity 3 reaches the view, with no redraw.
  EXPECT_EQ(view_->commands, (std::vector<std::pair<WPARAM, LPARAM>>{{3, VIEW_ENTITY_REMOVE}}));
  EXPECT_EQ(Rows("select count(*) from EntityIndex where EntityID=3;", "Work/Site/Data/F.GD"), "0\n");
}

TEST_P(ShowDlg, ALockedFileShowsTheFailureAndKeepsTheRow) {
  // Another connection holds the file exclusively while the user deletes;
  // ours gives up after a short wait instead of the usual minute.
  CppSQLite3DB other;
  frame_->m_PointManage.m_DB.setBusyTimeout(50);
  CEntity_ShowDlg dlg;
  uitest::RunModal(dlg, [&] {
    auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(1031));
    // The other connection opens after the dialog has loaded its list, so only the delete meets
    // the lock.
    other.open(Host("Work/Site/Data/F.GD").string().c_str());
    other.execDML("BEGIN EXCLUSIVE;");
    Select(*list, 2);
    uitest::Click(&dlg, 1045);
    // The failed delete leaves all five rows.
    EXPECT_EQ(list->GetItemCount(), 5);
    uitest::Click(&dlg, IDCANCEL);
  });
  // The lock is released only after the dialog has closed.
  other.execDML("ROLLBACK;");
  EXPECT_EQ(boxes_.Texts(), (std::vector<CString>{u"删除道路[3]失败！"}));
  // A failed delete does not set the changed flag.
  EXPECT_FALSE(dlg.m_bChanged);
}

TEST_P(ShowDlg, ThePortHandsTheChangedFlagBack) {
  uitest::OnNextDialog<CEntity_ShowDlg>([&](CEntity_ShowDlg& d) {
    auto* list = dynamic_cast<CListCtrl*>(d.GetDlgItem(1031));
    Select(*list, 4);
    uitest::Click(&d, 1045);
    uitest::Click(&d, IDCANCEL);
  });
  BOOL changed = FALSE;
  // The hook deletes the last row, so the port must hand back TRUE.
  RunEntityShowDlg(changed);
  EXPECT_TRUE(changed);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShowDlg, ::testing::ValuesIn(kFeatureScreens));

}  // namespace
