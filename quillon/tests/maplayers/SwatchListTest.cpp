// The swatch list of the layer manager and the colour dialog: label edits
// typed and ended by the user, scrolling that takes the focus, and the
// second column painted from each row's colour.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "common/ListCtrlEx.h"
#include "support/UiHarness.h"

namespace {

// A host with the list and a separate edit, "other", that can take the focus away. Twenty rows and
// two 200-wide columns in a 300-wide list give both vertical and horizontal scrolling. Row i's
// data is RGB(10i, 0, 255).
class SwatchListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp(480, 640);
    ASSERT_TRUE(host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 170, 100, 190}, &host, 2));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_EDITLABELS, RECT{0, 0, 300, 160},
                            &host, 1));
    list.InsertColumn(0, u"字段值", LVCFMT_LEFT, 200);
    list.InsertColumn(1, u"字段颜色", LVCFMT_LEFT, 200);
    for (int i = 0; i < 20; ++i) {
      CString t;
      t.Format(u"V%d", i);
      list.InsertItem(i, t);
      list.SetItemData(i, RGB(10 * i, 0, 255));
    }
    // The host is made the active window so that setting the focus on its children takes effect.
    QApplication::setActiveWindow(host.GetWidget());
  }
  void TearDown() override { host.DestroyWindow(); }
  // The visible line edit inside the list is the label editor. It returns null once the editing
  // has ended.
  QLineEdit* Editor() {
    for (QLineEdit* e : list.GetWidget()->findChildren<QLineEdit*>())
      if (e->isVisible()) return e;
    return nullptr;
  }
  CWnd host;
  CEdit other;
  CListCtrlEx list;
};

TEST_F(SwatchListTest, LabelEndedWithEnterIsStoredEscapeKeepsTheOld) {
  struct Case {
    int row;
    Qt::Key key;
    const char* typed;
    const char16_t* kept;
  };
  for (const Case& c : {Case{3, Qt::Key_Return, "林地", u"林地"}, Case{4, Qt::Key_Escape, "x", u"V4"}}) {
    ASSERT_NE(list.EditLabel(c.row), nullptr);
    QLineEdit* typing = Editor();
    ASSERT_NE(typing, nullptr);
    ASSERT_TRUE(uitest::PumpUntil([&] { return typing->hasFocus(); }));
    // Ctrl+A selects the old label, so the text sent next replaces it instead of adding to it.
    QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
    // One key event with the whole text, as an input method gives it.
    QTest::sendKeyEvent(QTest::Click, typing, Qt::Key_unknown, QString::fromUtf8(c.typed), Qt::NoModifier);
    // Return stores the typed text. Escape leaves row 4 as "V4".
    QTest::keyClick(typing, c.key);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(list.GetItemText(c.row, 0), CString(c.kept));
    EXPECT_EQ(list.GetItemData(c.row), static_cast<DWORD_PTR>(RGB(10 * c.row, 0, 255))) << "the colour stays";
  }
}

TEST_F(SwatchListTest, ScrollingAnUnfocusedListFocusesItAndSwatchesShow) {
  other.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return other.GetWidget()->hasFocus(); }));
  auto* view = qobject_cast<QTableView*>(list.GetWidget());
  // The scroll range is only known after layout, so the test waits until the maximum is above
  // zero.
  ASSERT_TRUE(uitest::PumpUntil([&] { return view->verticalScrollBar()->maximum() > 0; }));
  view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &list; }));
  other.SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return other.GetWidget()->hasFocus(); }));
  view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_TRUE(uitest::PumpUntil([&] { return CWnd::GetFocus() == &list; }));
  // Column 1 of a row is its colour inside a frame.
  view->verticalScrollBar()->setValue(0);
  view->horizontalScrollBar()->setValue(0);
  const QImage picture = list.GetWidget()->grab().toImage();
  CRect cell;
  ASSERT_TRUE(list.GetSubItemRect(2, 1, LVIR_BOUNDS, cell));
  // Row 2's data is RGB(20, 0, 255), which reads back as qRgb(20, 0, 255). The pixel is taken 20
  // px into the cell, inside the frame.
  EXPECT_EQ(picture.pixel(cell.left + 20, cell.CenterPoint().y), qRgb(20, 0, 255));
  uitest::SaveScreenshot(list.GetWidget(), "swatch_list");
}

}  // namespace
