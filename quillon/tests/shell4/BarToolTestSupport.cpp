#include "shell4/BarToolTestSupport.h"

#include <QApplication>
#include <QWidget>

#include "res/ShellResources.h"
#include "support/UiHarness.h"

namespace bartool {

BOOL CommandFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  commands.push_back(LOWORD(wParam));
  return passCommands ? CMainFrame::OnCommand(wParam, lParam) : TRUE;
}

ViewRecorder::ViewRecorder() { CreateEx(0, nullptr, u"view", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }
ViewRecorder::~ViewRecorder() {
  if (GetSafeHwnd()) DestroyWindow();
}
LRESULT ViewRecorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VIEW_COMMAND) {
    codes.push_back(lParam);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void BarToolTest::SetUp() {
  uitest::EnsureApp();
  RegisterShellResources(LANG_ZH_CN);
}

void BarToolTest::TearDown() {
  Close();
  if (runnerSet_) platform::SetPopupMenuRunner(previousRunner_);
  uitest::UseScreen(480, 640);
}

CommandFrame& BarToolTest::Open(int width, int height) {
  uitest::UseScreen(width, height);
  frame_ = new CommandFrame;
  EXPECT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPED));
  frame_->KillTimer(TIMER_HEARTBEAT);
  frame_->KillTimer(TIMER_KEEP_AWAKE);
  frame_->m_nStartTicks = 11;
  frame_->ShowWindow(SW_SHOW);
  frame_->RecalcLayout();
  view_ = std::make_unique<ViewRecorder>();
  frame_->m_hWndView = view_->GetSafeHwnd();
  return *frame_;
}

void BarToolTest::Close() {
  if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();  // deletes itself
  frame_ = nullptr;
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

CWnd* BarToolTest::Control(CWnd& bar, int id) { return bar.GetDlgItem(id); }

bool BarToolTest::Shown(CWnd& bar, int id) {
  CWnd* c = Control(bar, id);
  return c && c->GetWidget() && c->GetWidget()->isVisibleTo(bar.GetWidget());
}

void BarToolTest::TapButton(CWnd& bar, int id) {
  CWnd* c = Control(bar, id);
  ASSERT_TRUE(c) << "no control " << id;
  ASSERT_TRUE(c->GetWidget()->isVisible()) << "control " << id << " is not shown";
  uitest::Tap(c->GetWidget());
}

std::vector<int> BarToolTest::ShownOf(CWnd& bar, const std::vector<int>& ids) {
  std::vector<int> shown;
  for (int id : ids)
    if (Shown(bar, id)) shown.push_back(id);
  return shown;
}

void BarToolTest::RecordPopups(UINT answer) {
  previousRunner_ = platform::SetPopupMenuRunner([this, answer](CMenu& menu, POINT at, UINT flags, CWnd* owner) {
    TrackedPopup p;
    for (const CMenu::Item& item : menu.Items()) p.ids.push_back(item.id);
    p.at = at;
    p.flags = flags;
    p.owner = owner;
    popups_.push_back(p);
    return answer;
  });
  runnerSet_ = true;
}

void BarToolTest::ShowOnly(CControlBar* bar) {
  for (const CMainFrame::BarPlan& plan : frame_->BarPlans())
    if (plan.bar != bar) frame_->ShowControlBar(plan.bar, FALSE, FALSE);
  frame_->ShowControlBar(bar, TRUE, FALSE);
}

std::string BarToolTest::Picture(CWnd& bar, const std::string& name) {
  return uitest::Screenshot(bar.GetWidget(), name);
}

}  // namespace bartool
