/*
 * A hidden 10 x 10 popup made in the constructor. It keeps each WM_VIEW_COMMAND's lParam in
 * actions and the (wParam, lParam) pair in commands, then passes it to OnViewCommand; all other
 * messages go to CWnd.
 */
#include "support/ViewRecorder.h"

#include "shell/FrameMessages.h"

namespace uitest {

ViewRecorder::ViewRecorder() { CreateEx(0, nullptr, u"view", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }

ViewRecorder::~ViewRecorder() {
  if (GetSafeHwnd()) DestroyWindow();
}

LRESULT ViewRecorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_VIEW_COMMAND) {
    actions.push_back(lParam);
    commands.emplace_back(wParam, lParam);
    OnViewCommand(wParam, lParam);
    // The command ends here with 0; the base WindowProc never sees it.
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace uitest
