// A terminate request (SIGTERM) closes the main window as the user's exit
// would: the signal handler only writes a byte into a pipe, and the window
// thread's loop turns it into WM_CLOSE. Open modal dialogs are cancelled
// first, innermost first, so that no window is destroyed under a running
// modal loop.
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/App.h"
#include "platform/Termination.h"
#include "platform/ui.h"
#include "WndBridge.h"

namespace {
int g_pipe[2] = {-1, -1};

void OnTerminate(int) {
  const char byte = 1;
  if (g_pipe[1] >= 0) [[maybe_unused]] ssize_t n = write(g_pipe[1], &byte, 1);
}
}  // namespace

namespace platform {

void InstallTerminationAsClose() {
  if (g_pipe[0] >= 0) return;
  if (pipe(g_pipe) != 0) return;
  fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
  fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char buffer[16];
    while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      WndBridge* bridge = WndBridge::FromWidget(modal);
      if (auto* dialog = bridge ? dynamic_cast<CDialog*>(bridge->wnd) : nullptr) {
        dialog->EndDialog(IDCANCEL);
        // Once its loop has ended, the next level (or the main window).
        OnTerminate(SIGTERM);
        return;
      }
    }
    CWnd* main = AfxGetMainWnd();
    if (main && main->GetSafeHwnd())
      main->PostMessage(WM_CLOSE, 0, 0);
    else
      PostQuitMessage(0);
  });
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace platform
