// Helpers of the shell's tests: windows that record the frame's traffic, the
// scripted receiver on a pty, running a peer program.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "support/FakeReceiver.h"
#include "satwire/GPSPositionData.h"

class CMainFrame;

namespace shelltest {

// QApplication (offscreen), the window layer, a 480 x 640 screen.
void EnsureApp();

// A hidden window that records what the frame sends it. With a frame it
// relays receiver bytes (1912) to the frame's handler, as the frame's own
// window would.
class FixRecorder : public CWnd {
 public:
  explicit FixRecorder(CMainFrame* relayTo = nullptr);
  ~FixRecorder() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::vector<CGPSPositionData> fixes;  // copies of each 1830 with lParam 1
  std::vector<long> order;              // sequence numbers of each 1830
  std::vector<std::pair<LPARAM, WPARAM>> viewCommands;
  int satelliteUpdates = 0;

 private:
  CMainFrame* relay_;
};

// tools/fake_receiver on the peer end of a pty pair; stopped on destruction.
using FakeReceiver = ::FakeReceiver;

// Runs act on the next visible active window that is a T, from inside its
// modal loop; act must end the dialog.
void OnNextActive(const std::function<bool(CWnd*)>& act);
template <class T>
void OnNextDialog(const std::function<void(T&)>& act) {
  OnNextActive([act](CWnd* w) {
    T* t = dynamic_cast<T*>(w);
    if (!t) return false;
    act(*t);
    return true;
  });
}
// Presses a button of a dialog as a tap does (BN_CLICKED to its parent).
void Click(CWnd* dialog, int id);
// Saves a window's picture as screenshots/<name>.png in the working folder.
std::string Screenshot(CWnd* w, const std::string& name);

// Runs a shell command; its standard output, and the exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);

}  // namespace shelltest
