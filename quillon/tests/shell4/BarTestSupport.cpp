/*
 * Builds the fixture for the information-bar tests. SetUp starts the app, points the
 * program-folder variable at a temporary folder, registers shell resources, and installs a popup
 * runner that records each popup and answers it. Open makes a RecordingFrame at the given screen
 * size and puts a ViewRecorder's window in the view's place; Close destroys it. TearDown closes
 * first, then restores the runner, resources, screen and environment. The helpers find a bar's
 * control by id and tap, measure, read or picture it.
 */
#include "BarTestSupport.h"

#include "DrivenFrame.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "platform/StringTable.h"
#include "res/ShellResources.h"
#include "shell/FrameBars.h"
#include "support/UiHarness.h"

namespace bartest {

BOOL RecordingFrame::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  // Code-0 messages with ids from 0x8000 up are recorded and swallowed unless runCommands is set;
  // everything else reaches CMainFrame.
  if (code == 0 && id >= 0x8000 && !runCommands) {
    commands.push_back(id);
    return TRUE;
  }
  return CMainFrame::OnCmdMsg(id, code, extra, handlerInfo);
}

namespace {
// Walks depth first, putting submenu items in place and skipping separators, so ids and texts stay
// parallel.
void Collect(CMenu& menu, PopupRecord& out) {
  for (CMenu::Item& item : menu.Items()) {
    if (item.popup) {
      Collect(*item.popup, out);
    } else if (!(item.flags & MF_SEPARATOR)) {
      out.ids.push_back(item.id);
      out.texts.push_back(item.text);
    }
  }
}
}  // namespace

void BarTest::SetUp() {
  // The harness sets its own device root the first time; this test's own comes after it.
  uitest::EnsureApp();
  DeviceRootTest::SetUp();
  const char* old = std::getenv("SUITE_PROGRAM_DIR");
  // An unset variable is saved as empty, so TearDown unsets it again, as it also does for one that
  // was set but empty.
  oldProgramDir_ = old ? old : "";
  setenv("SUITE_PROGRAM_DIR", program_.path().c_str(), 1);
  RegisterShellResources(LANG_ZH_CN);
  oldRunner_ = platform::SetPopupMenuRunner([this](CMenu& menu, POINT at, UINT flags, CWnd* owner) -> UINT {
    PopupRecord r;
    Collect(menu, r);
    r.at = at;
    r.flags = flags;
    r.owner = owner;
    popups_.push_back(r);
    // The answer is used once: resetting it to 0 makes later popups answer nothing until
    // AnswerPopupWith is called again.
    const UINT id = answer_;
    answer_ = 0;
    return id;
  });
}

void BarTest::TearDown() {
  Close();
  platform::SetPopupMenuRunner(oldRunner_);
  RegisterShellResources(LANG_ZH_CN);
  uitest::UseScreen(480, 640);
  if (oldProgramDir_.empty())
    unsetenv("SUITE_PROGRAM_DIR");
  else
    setenv("SUITE_PROGRAM_DIR", oldProgramDir_.c_str(), 1);
  DeviceRootTest::TearDown();
}

RecordingFrame& BarTest::Open(int width, int height) {
  // Closing first lets a test call Open again to replace the frame.
  Close();
  uitest::UseScreen(width, height);
  frame_ = new RecordingFrame;
  EXPECT_TRUE(shell4test::LoadDrivenFrame(*frame_));
  view_ = std::make_unique<uitest::ViewRecorder>();
  frame_->m_hWndView = view_->GetSafeHwnd();
  return *frame_;
}

void BarTest::Close() {
  if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();  // deletes itself
  frame_ = nullptr;
  view_.reset();
  // Runs the pending deferred deletions now, so no widget outlives the frame into the next Open or
  // TearDown.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BarTest::TapControl(CWnd* bar, int id) {
  CWnd* control = bar->GetDlgItem(id);
  ASSERT_NE(control, nullptr) << "control " << id;
  ASSERT_NE(control->GetWidget(), nullptr);
  uitest::Tap(control->GetWidget());
}

CRect BarTest::ScreenRect(CWnd* bar, int id) {
  CRect r(0, 0, 0, 0);
  // A missing control leaves the zero rectangle.
  if (CWnd* control = bar->GetDlgItem(id)) control->GetWindowRect(&r);
  return r;
}

CString BarTest::Text(CWnd* bar, int id) {
  CString text;
  if (CWnd* control = bar->GetDlgItem(id)) control->GetWindowText(text);
  return text;
}

bool BarTest::Visible(CWnd* bar, int id) {
  CWnd* control = bar->GetDlgItem(id);
  return control && control->IsWindowVisible();
}

std::string BarTest::Shot(CWnd* bar, const std::string& name) {
  return uitest::SaveScreenshot(bar->GetWidget(), name);
}

}  // namespace bartest
