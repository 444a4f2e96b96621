// Attribute entry's rows at both screens, on the fixture dictionary's pole
// type (one attribute of each kind): every box of a row shows whole within
// its row, and the row within the host, however narrow the screen; and the
// list attribute that allows typing offers the dictionary's items in its
// editable combo, opened by one tap on its arrow and picked by another.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "gis/Entity_AttributeDlg.h"
#include "gis/Entity_Attribute_PartDlg.h"
#include "giscollect/CollectSupport.h"
#include "platform/EditWalk.h"
#include "shell/DialogPorts.h"
#include "support/UiHarness.h"

namespace {

using giscollect::CollectTest;

class RowFitTest : public CollectTest {
 protected:
  INT_PTR OpenOn(CEntity& feature, const std::function<void(CEntity_AttributeDlg&)>& act) {
    uitest::OnNextDialog<CEntity_AttributeDlg>([&](CEntity_AttributeDlg& d) {
      act(d);
      d.EndDialog(IDCANCEL);
    });
    return RunEntityAttributeDlg(&feature, 0, nullptr);
  }
  static CWnd* RowOf(CEntityAttribute* a) { return dynamic_cast<CEntity_Attribute_RowDlg*>(a->GetEditor()); }
};

std::string RowFitRect(const CRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// Scrolled through from the first row to the last, every shown row lies
// within the host's width and every shown control of it within the row's.
TEST_P(RowFitTest, EveryBoxOfEveryRowStaysWholeWithinItsRow) {
  CEntity* pole = Type(u"电杆");
  ASSERT_NE(pole, nullptr);
  ASSERT_GE(pole->m_Attributes.GetSize(), 8);
  int checked = 0;
  OpenOn(*pole, [&](CEntity_AttributeDlg& d) {
    for (int first = 0; first < pole->m_Attributes.GetSize(); ++first) {
      d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, first), 0);
      for (INT_PTR k = 0; k < pole->m_Attributes.GetSize(); ++k) {
        CWnd* row = RowOf(pole->m_Attributes[k]);
        if (!row || !row->IsWindowVisible()) continue;
        const std::string name = pole->m_Attributes[k]->GetName().ToUtf8();
        CWnd* parent = row->GetParent();
        CRect hostClient, rowRect, rowClient;
        parent->GetClientRect(&hostClient);
        row->GetWindowRect(&rowRect);
        parent->ScreenToClient(&rowRect);
        EXPECT_LE(rowRect.right, hostClient.right) << "row " << name << " at " << RowFitRect(rowRect);
        row->GetClientRect(&rowClient);
        for (CWnd* c = row->GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
          if (!c->IsWindowVisible()) continue;
          CRect box;
          c->GetWindowRect(&box);
          row->ScreenToClient(&box);
          ++checked;
          EXPECT_GE(box.left, rowClient.left) << "row " << name << " control " << c->GetDlgCtrlID();
          EXPECT_LE(box.right, rowClient.right) << "row " << name << " control " << c->GetDlgCtrlID() << " at "
                                                << RowFitRect(box) << " in a row " << rowClient.Width() << " wide";
        }
      }
    }
  });
  EXPECT_GE(checked, 16);
}

// 材质 allows typing: its row shows the editable combo, which holds the
// dictionary's items in order and the default as its text; a tap on the
// arrow opens the list and leaves it open, a tap on 木头 puts it in the box,
// and the attribute takes it as its value.
TEST_P(RowFitTest, AMenuThatAllowsTypingOffersTheDictionarysItemsByATapOnItsArrow) {
  CEntity* pole = Type(u"电杆");
  ASSERT_NE(pole, nullptr);
  CEntityAttribute* material = pole->m_Attributes[0];
  ASSERT_EQ(material->GetName(), CString(u"材质"));
  OpenOn(*pole, [&](CEntity_AttributeDlg& d) {
    d.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    CWnd* row = RowOf(material);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->IsWindowVisible());
    EXPECT_FALSE(row->GetDlgItem(1122)->IsWindowVisible());
    auto* edit = static_cast<CComboBox*>(row->GetDlgItem(1114));
    ASSERT_TRUE(edit->IsWindowVisible());
    std::vector<std::string> items;
    for (int i = 0; i < edit->GetCount(); ++i) {
      CString s;
      edit->GetLBText(i, s);
      items.push_back(s.ToUtf8());
    }
    EXPECT_EQ(items, (std::vector<std::string>{"水泥", "木头", "钢管"}));
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString(u"水泥"));

    auto* combo = qobject_cast<QComboBox*>(edit->GetWidget());
    ASSERT_NE(combo, nullptr);
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
    const QPoint at = combo->mapToGlobal(arrow.center());
    ASSERT_TRUE(platform::testing::TapAt(at.x(), at.y()));
    QWidget* list = combo->view()->window();
    ASSERT_TRUE(uitest::PumpUntil([&] { return list->isVisible(); })) << "a tap on the arrow opened no list";
    QApplication::processEvents();
    ASSERT_TRUE(list->isVisible()) << "the list closed as the pen lifted";
    const QRect second = combo->view()->visualRect(combo->model()->index(1, 0));
    QWidget* viewport = combo->view()->viewport();
    const QPoint rowAt = viewport->mapTo(list, second.intersected(viewport->rect()).center());
    QTest::mouseClick(list->windowHandle(), Qt::LeftButton, Qt::NoModifier, rowAt);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !list->isVisible(); })) << "the list stays open after a tap on 木头";
    edit->GetWindowText(text);
    EXPECT_EQ(text, CString(u"木头"));
    ASSERT_TRUE(material->UpdateValue());
    EXPECT_EQ(material->m_strValue, CString(u"木头"));
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, RowFitTest, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first); });

}  // namespace
