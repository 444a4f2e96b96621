// The feature type grid and the missing-value prompt driven at both
// screens, and pictures of both and of attribute entry with every row kind.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "giscollect/CollectSupport.h"
#include "gis/EntityDlg.h"
#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_PromptDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/PointManage.h"
#include "res/EntityDialogs.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

using giscollect::CollectTest;
using giscollect::TapItem;
using platform::testing::MessageBoxRecorder;

// The parameter is a width and height pair. Size gives the width, which tells apart the screenshot
// names of the two screens.
class ChoiceTest : public CollectTest {
 protected:
  std::string Size() const { return std::to_string(GetParam().first); }
};

// The second type has no valid code: the item shown second is the third type.
TEST_P(ChoiceTest, TappingAnItemChoosesTheTypeItShows) {
  CEntity* road = Type(u"道路");
  CEntity* pond = Type(u"水塘");
  // Type 5 is the type the grid leaves out, so rows and dictionary positions stop matching.
  road->m_Head.Type = 5;
  // Giving the pond a vertex lets the test check that choosing the type empties its vertex list.
  pond->m_Vertices.Add(gispos::ReceiverVertex(1, 2, 3));
  PointGPSData* old = pond->m_Vertices[0];
  std::vector<CString> names;
  std::vector<int> images;
  // The callback runs once the dialog is shown, inside its modal loop, before RunEntityDlg
  // returns.
  uitest::OnNextDialog<CEntityDlg>([&](CEntityDlg& d) {
    EXPECT_FALSE(frame_->m_bHotkeyEnable) << "no hot keys while choosing";
    for (int i = 0; i < d.m_listType.GetItemCount(); ++i) {
      names.push_back(d.m_listType.GetItemText(i, 0));
      LVITEM item{};
      item.mask = LVIF_IMAGE;
      item.iItem = i;
      d.m_listType.GetItem(&item);
      images.push_back(item.iImage);
    }
    EXPECT_EQ(d.m_listType.GetTextColor(), RGB(0, 0, 255));
    EXPECT_EQ(d.m_imageList.GetImageCount(), 3);
    uitest::SaveScreenshot(&d, "entity_30295_" + Size());
    TapItem(d, 1);
  });
  CEntity* chosen = nullptr;
  EXPECT_EQ(RunEntityDlg(chosen), IDOK);
  EXPECT_EQ(names, (std::vector<CString>{u"电杆", u"水塘"}));
  // The image indexes 0 and 2 show that each item keeps the icon of its type's place in the
  // dictionary, not of its row.
  EXPECT_EQ(images, (std::vector<int>{0, 2}));
  EXPECT_EQ(chosen, pond);
  EXPECT_EQ(pond->m_Vertices.GetSize(), 0);
  EXPECT_TRUE(frame_->m_bHotkeyEnable);
  gispos::DeleteTestVertex(old);  // emptied from the list only, still whole
}

// The grid itself: cells of 69 x 88 (times the screen factor) left to right
// and wrapping at the list's width, each type's 64-pixel icon above its name in blue.
TEST_P(ChoiceTest, TypesShowAsIconsInCellsOfTheGrid) {
  // f scales the cell sizes checked below.
  const int f = g_ScreenMetrics[2];
  uitest::OnNextDialog<CEntityDlg>([&](CEntityDlg& d) {
    CListCtrl& list = d.m_listType;
    ASSERT_EQ(list.GetItemCount(), 3);
    uitest::SaveScreenshot(&d, "entity_30295_grid_" + Size());
    const QImage pic = list.GetWidget()->grab().toImage();
    CRect client;
    list.GetClientRect(&client);
    CRect first;
    ASSERT_TRUE(list.GetItemRect(0, &first, LVIR_BOUNDS));
    // As many cells a row as the client's width holds.
    const int columns = client.Width() / (69 * f);
    EXPECT_GE(columns, 2);
    for (int i = 0; i < 3; ++i) {
      CRect cell, icon, label;
      ASSERT_TRUE(list.GetItemRect(i, &cell, LVIR_BOUNDS));
      list.GetItemRect(i, &icon, LVIR_ICON);
      list.GetItemRect(i, &label, LVIR_LABEL);
      EXPECT_EQ(cell.Size(), CSize(69 * f, 88 * f)) << i;
      EXPECT_EQ(cell.left - first.left, i % columns * 69 * f) << i;
      EXPECT_EQ(cell.top - first.top, i / columns * 88 * f) << i;
      EXPECT_LE(cell.right, client.right) << i;
      // The icon: a 64-pixel square centred at the top of the cell.
      const QRect square(cell.CenterPoint().x - 32 * f, icon.top, 64 * f, 64 * f);
      int drawn = 0, blue = 0;
      for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
          if (pic.pixel(x, y) != qRgb(255, 255, 255)) ++drawn;
      // More than a tenth of the square must be non-white for an icon to count as drawn.
      EXPECT_GT(drawn, 64 * f * 64 * f / 10) << "icon " << i;
      EXPECT_LE(icon.bottom, label.top) << i;
      for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x) {
          const QRgb c = pic.pixel(x, y);
          if (qBlue(c) > 200 && qRed(c) < 120 && qGreen(c) < 120) ++blue;
        }
      EXPECT_GT(blue, 5) << "the name in blue, " << i;
    }
    // The close command ends the dialog with IDCANCEL.
    d.SendMessage(WM_COMMAND, ID_ENTITY_CHOOSE_CLOSE, 0);
  });
  CEntity* chosen = nullptr;
  EXPECT_EQ(RunEntityDlg(chosen), IDCANCEL);
}

TEST_P(ChoiceTest, SelectNeedsAChosenItemAndADictionary) {
  MessageBoxRecorder boxes;
  CEntity* pole = Type(u"电杆");
  CEntity* chosen = nullptr;
  uitest::OnNextDialog<CEntityDlg>([&](CEntityDlg& d) {
    // With the selection cleared, the first soft key should show a message box. PressSoftKey waits
    // until one appears.
    for (int i = 0; i < d.m_listType.GetItemCount(); ++i) d.m_listType.SetItemState(i, 0, LVIS_SELECTED);
    gispos::PressSoftKey(&d, 0, 0, [&] { return !boxes.Shown().empty(); });
    d.m_listType.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Enter takes the selection like "选择".
    MSG enter{};
    enter.hwnd = d.m_listType.GetSafeHwnd();
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    // The key is fed through PreTranslateMessage, the path a real key press would take.
    d.PreTranslateMessage(&enter);
  });
  EXPECT_EQ(RunEntityDlg(chosen), IDOK);
  EXPECT_EQ(chosen, pole);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"请选择要素类型！"}));

  // The dictionary gone by the time of the choice.
  boxes.Clear();
  uitest::OnNextDialog<CEntityDlg>([&](CEntityDlg& d) {
    d.m_listType.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The dictionary is removed after the grid is filled, so only the tap and the select command
    // see it missing.
    frame_->m_PointManage.m_pDictionary = nullptr;
    TapItem(d, 0, false);
    EXPECT_EQ(d.m_nModalResult, -1) << "a tap does nothing without a dictionary";
    // Without a dictionary, select ends the dialog with IDOK but chooses nothing, after a
    // stop-icon box.
    d.SendMessage(WM_COMMAND, ID_ENTITY_CHOOSE_SELECT, 0);
  });
  EXPECT_EQ(RunEntityDlg(chosen), IDOK);
  EXPECT_EQ(chosen, nullptr);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"数据字典为空，无法采集！"}));
  EXPECT_EQ(boxes.Shown()[0].type & MB_ICONSTOP, MB_ICONSTOP);

  // An empty grid, and 关闭.
  boxes.Clear();
  uitest::OnNextDialog<CEntityDlg>([&](CEntityDlg& d) {
    EXPECT_EQ(d.m_listType.GetItemCount(), 0);
    // With nothing to select, the select command only shows the choose-a-type box, and close then
    // ends the dialog.
    d.SendMessage(WM_COMMAND, ID_ENTITY_CHOOSE_SELECT, 0);
    d.SendMessage(WM_COMMAND, ID_ENTITY_CHOOSE_CLOSE, 0);
  });
  EXPECT_EQ(RunEntityDlg(chosen), IDCANCEL);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"请选择要素类型！"}));
}

TEST_P(ChoiceTest, PromptShowsTheTextsAndCancelsWithoutAny) {
  CStringArray texts;
  // With no texts, the prompt returns IDCANCEL.
  EXPECT_EQ(RunEntityPromptDlg(texts), IDCANCEL);
  texts.Add(u"材质的值为空！");
  texts.Add(u"位置的值为空！");
  // Each button's ID is returned as the dialog result.
  for (int button : {IDOK, IDCANCEL}) {
    uitest::OnNextDialog<CEntity_PromptDlg>([&](CEntity_PromptDlg& d) {
      EXPECT_EQ(d.m_listText.GetCount(), 2);
      CString second;
      d.m_listText.GetText(1, second);
      EXPECT_EQ(second, CString(u"位置的值为空！"));
      if (button == IDOK) uitest::SaveScreenshot(&d, "entity_30298_" + Size());
      uitest::Click(&d, button);
    });
    EXPECT_EQ(RunEntityPromptDlg(texts), button);
  }
}

// A required value left empty: "继续完善" goes back, "稍后处理" stores.
TEST_P(ChoiceTest, StoringAsksForMissingValues) {
  MessageBoxRecorder boxes;
  CEntity* pole = Type(u"电杆");
  int prompts = 0;
  uitest::OnNextActive([&](CWnd* w) {
    auto* d = dynamic_cast<CEntity_AttributeDlg*>(w);
    if (!d) return false;
    uitest::SaveScreenshot(d, "entity_30296_" + Size());
    // The dialog is scrolled to position 4 so the second screenshot shows the lower rows.
    d->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 0);
    uitest::SaveScreenshot(d, "entity_30296_rows_" + Size());
    auto* material = dynamic_cast<CEntity_Attribute_RowDlg*>(pole->m_Attributes[0]->GetEditor());
    // Control 1114 of the material row is emptied, leaving a required value missing.
    material->GetDlgItem(1114)->SetWindowText(u"");
    // The first save answers IDOK and goes back to editing. The second answers IDCANCEL and
    // stores. m_PromptTexts is emptied after each save.
    for (int answer : {IDOK, IDCANCEL}) {
      uitest::OnNextDialog<CEntity_PromptDlg>([&, answer](CEntity_PromptDlg& p) {
        ++prompts;
        EXPECT_EQ(p.m_arrText.GetSize(), 2);  // 材质 and 位置
        uitest::Click(&p, answer);
      });
      d->SendMessage(WM_COMMAND, ID_ENTITY_ATTRIBUTE_SAVE, 0);
      EXPECT_EQ(pole->m_PromptTexts.GetSize(), 0);
    }
    return true;
  });
  boxes.Answer(IDNO);  // no position: store all the same
  boxes.Answer(IDNO);
  EXPECT_EQ(RunEntityAttributeDlg(pole, 0, nullptr), IDOK);
  EXPECT_EQ(prompts, 2);
  // Only the second save stored anything, so exactly one index row exists.
  EXPECT_EQ(Rows("select count(*) from EntityIndex"), "1\n");
}

// Each instance is named after its width, for example Screens/ChoiceTest.X/480.
INSTANTIATE_TEST_SUITE_P(Screens, ChoiceTest, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
