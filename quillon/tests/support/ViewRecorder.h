// Stands for the map view in frame tests: a hidden window that keeps the
// view commands (WM_VIEW_COMMAND) the frame sends it, in order.
#pragma once

#include <utility>
#include <vector>

#include "platform/ui.h"

namespace uitest {

class ViewRecorder : public CWnd {
 public:
  ViewRecorder();
  ~ViewRecorder() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<LPARAM> actions;                     // each command's action
  std::vector<std::pair<WPARAM, LPARAM>> commands;  // with its argument

 protected:
  // Called for every view command after it is kept.
  virtual void OnViewCommand(WPARAM, LPARAM) {}
};

}  // namespace uitest
