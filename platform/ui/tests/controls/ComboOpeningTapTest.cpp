// A drop-down combo whose program opens the list on the pen-down of its
// arrow strip: the pen-up of that pen-down leaves the list open wherever it
// lands, and only that one: the next tap on a row picks the row, and a
// tap outside closes the list without a change.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QWindow>

#include "platform/Controls.h"
#include "platform/ui.h"
#include "support/UiTest.h"

namespace {

// Opens its list itself on a pen-down on its right-hand strip, as the
// programs' keyboard-backed combos do.
class StripCombo : public CComboBox {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_LBUTTONDOWN) {
      CRect r;
      GetClientRect(&r);
      CPoint p(msg->pt);
      ScreenToClient(&p);
      if (r.PtInRect(p) && p.x >= r.right - 32) {
        ShowDropDown(!GetDroppedState());
        return TRUE;
      }
    }
    return CComboBox::PreTranslateMessage(msg);
  }
};

CString OpeningTapText(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

TEST(ComboOpeningTap, TheOpeningPenUpLeavesTheListOpenAndTheNextTapPicksOrCloses) {
  uitest::EnsureApp();
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, u"combo", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
  StripCombo combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, RECT{10, 10, 210, 160}, &frame, 1));
  for (const char16_t* item : {u"0", u"1", u"2", u"3"}) combo.AddString(item);
  frame.SetActiveWindow();
  ASSERT_TRUE(uitest::PumpUntil([&] { return CWnd::GetActiveWindow() == &frame; }));
  QWidget* face = combo.GetWidget();
  QWidget* top = face->window();
  QWindow* window = top->windowHandle();
  const QPoint arrow = face->mapTo(top, QPoint(face->width() - 6, face->height() / 2));
  const QPoint aside(280, 280);  // in the window, away from the combo and its list
  auto* view = qobject_cast<QComboBox*>(face)->view();
  QWidget* list = view->window();

  for (bool pick : {true, false}) {
    SCOPED_TRACE(pick ? "a row picked" : "closed outside");
    combo.SetWindowText(u"");
    // The pen goes down on the arrow and up outside the list.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, arrow);
    ASSERT_TRUE(combo.GetDroppedState()) << "the pen-down on the arrow opened no list";
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, aside);
    uitest::Pump(50);
    ASSERT_TRUE(combo.GetDroppedState() && list->isVisible()) << "the opening pen-up closed the list";
    if (pick) {
      const QRect row = view->visualRect(view->model()->index(1, 0));
      QTest::mouseClick(list->windowHandle(), Qt::LeftButton, Qt::NoModifier, view->viewport()->mapTo(list, row.center()));
      EXPECT_TRUE(uitest::PumpUntil([&] { return !combo.GetDroppedState(); })) << "the row tap left the list open";
      EXPECT_EQ(OpeningTapText(combo), CString(u"1"));
    } else {
      QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, aside);
      EXPECT_TRUE(uitest::PumpUntil([&] { return !combo.GetDroppedState(); })) << "the tap outside left the list open";
      EXPECT_EQ(OpeningTapText(combo), CString(u""));
    }
  }
  frame.DestroyWindow();
}

}  // namespace
