// The pop-ups of the main frame as a pen user opens them, at both screens:
// the command bar's groups (each by its bar item, or through the overflow
// item's list where the bar has no room for it) and that list itself, the
// icon menu's six groups, and the item menus of the readout bars' cells,
// the stakeout bars' among them. Every row lies on the screen or is brought
// there by the pop-up's ▲/▼ rows and is chosen by a tap; a tap outside the
// pop-up, or on what opened it, closes it without a command.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <string>

#include "BarTestSupport.h"
#include "platform/ControlBar.h"
#include "platform/MenuWalk.h"
#include "shell/FrameBars.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

using bartest::BarTest;
using platform::testing::MenuOpening;

RECT MenuOwnerRect(QWidget* w) {
  const QPoint p = w->mapToGlobal(QPoint(0, 0));
  return RECT{p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
}

class MenuReachTest : public BarTest {
 protected:
  // Only this bar of the frame's readout bars, in that work type.
  void ShowOnly(CControlBar& bar, int workType) {
    CMainFrame& f = *frame_;
    f.m_nWorkType = workType;
    for (CControlBar* b : f.FixBars()) f.ShowControlBar(b, FALSE, FALSE);
    f.ShowControlBar(&bar, TRUE, FALSE);
    f.RecalcLayout();
  }
  // A control of a bar that opens a pop-up when tapped.
  MenuOpening ByTap(const std::string& name, CWnd* bar, int id) {
    MenuOpening o;
    o.name = name + " at " + size_;
    CWnd* control = bar->GetDlgItem(id);
    EXPECT_NE(control, nullptr) << name;
    if (!control) return o;
    control->GetWindowRect(&o.owner);
    o.open = [control] { uitest::Tap(control->GetWidget()); };
    return o;
  }
  MenuOpening ByWidget(const std::string& name, QWidget* w) {
    MenuOpening o;
    o.name = name + " at " + size_;
    o.owner = MenuOwnerRect(w);
    o.open = [w] { QTest::mouseClick(w, Qt::LeftButton); };
    return o;
  }
  void Walk(const MenuOpening& o) {
    for (const std::string& fault : platform::testing::WalkMenu(o)) ADD_FAILURE() << fault;
  }
  std::string size_;
};

TEST_F(MenuReachTest, TheFramesPopupsReachEveryRowAndCloseByATapOutside) {
  for (const auto& [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    size_ = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size_);
    CMainFrame& f = Open(w, h);
    ShowOnly(f.m_wndMenuBar, 0);

    // The command bar at the foot of the frame.
    CCommandBar& bar = f.m_wndCommandBar;
    QWidget* barWidget = bar.GetWidget();
    ASSERT_NE(barWidget, nullptr);
    const std::vector<CRect> items = bar.ItemRects();
    CMenu* groups = bar.GetMenu();
    ASSERT_NE(groups, nullptr);
    for (int i = 0; i < groups->GetMenuItemCount(); ++i) {
      CString text;
      groups->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      auto* item = barWidget->findChild<QAbstractButton*>(QStringLiteral("commandbar%1").arg(i));
      if (item && !item->isHidden() && i < static_cast<int>(items.size()) && !items[i].IsRectEmpty()) {
        Walk(ByWidget("the command bar's " + text.ToUtf8(), item));
      } else {
        // Chosen from the overflow item's list: the group opens at the list's place.
        MenuOpening o;
        o.name = "the command bar's " + text.ToUtf8() + " from its overflow list at " + size_;
        o.open = [&bar, i] { bar.ShowPopup(i); };
        Walk(o);
      }
    }
    if (auto* more = barWidget->findChild<QAbstractButton*>(QStringLiteral("commandbarmore"));
        more && !more->isHidden())
      Walk(ByWidget("the command bar's overflow list", more));

    // The icon menu's groups, each opening down from its icon.
    for (int id : {1004, 1005, 1007, 1008, 1006, 1011}) {
      CString text;
      f.m_wndMenuBar.GetDlgItem(id)->GetWindowText(text);
      Walk(ByTap("the icon menu's " + text.ToUtf8(), &f.m_wndMenuBar, id));
    }

    // The readout bars' item menus, opening up from each cell.
    struct BarCase {
      const char* name;
      CControlBar* bar;
      int workType;
    } const bars[] = {
        {"the general bar", &f.m_wndGeneralBar, 0},
        {"the point stakeout bar", &f.m_wndStakeoutPointBar, 12},
        {"the line stakeout bar", &f.m_wndStakeoutLineBar, 13},
        {"the curve stakeout bar", &f.m_wndStakeoutCurveBar, 14},
        {"the road stakeout bar", &f.m_wndStakeoutRoadBar, 15},
    };
    for (const BarCase& c : bars) {
      ShowOnly(*c.bar, c.workType);
      for (int cell = 0; cell < infobar::kCellCount; ++cell)
        Walk(ByTap(std::string(c.name) + "'s cell " + std::to_string(cell), c.bar,
                   static_cast<int>(infobar::kCellIds[cell])));
    }
    Close();
  }
}

}  // namespace
