/*
 * Helpers on top of the shared bar fixture: the visible ids of a list in list order, a tap that
 * first asserts its control is visible, and one bar shown after every other frame bar is hidden.
 */
#include "shell4/BarToolTestSupport.h"

namespace bartool {

std::vector<int> BarToolTest::ShownOf(CWnd& bar, const std::vector<int>& ids) {
  std::vector<int> shown;
  for (int id : ids)
    if (Visible(&bar, id)) shown.push_back(id);
  return shown;
}

void BarToolTest::TapButton(CWnd& bar, int id) {
  ASSERT_TRUE(Visible(&bar, id)) << "control " << id << " is not shown";
  TapControl(&bar, id);
}

void BarToolTest::ShowOnly(CControlBar* bar) {
  for (const CMainFrame::BarPlan& plan : frame_->BarPlans())
    if (plan.bar != bar) frame_->ShowControlBar(plan.bar, FALSE, FALSE);
  frame_->ShowControlBar(bar, TRUE, FALSE);
}

}  // namespace bartool
