/*
 * Sets up the shell tests' shared machinery: an offscreen QApplication with a 480 x 640 screen, a
 * hidden recorder window, thin forwards to the platform's dialog-driving helpers, widget
 * screenshots and a command runner that captures output. EnsureApp has to run before any window is
 * made. Every FixRecorder takes its sequence numbers from one process-wide counter, so orders
 * taken from two recorders can be compared.
 */
#include "ShellTestSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/DialogDriver.h"
#include "platform/testing/Paths.h"
#include "platform/testing/Pump.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace shelltest {

namespace {
// Shared by every FixRecorder and starts at 0, so the first update numbered is 1 and the numbers
// of several recorders interleave in arrival order.
std::atomic<long> g_sequence{0};
}  // namespace

void EnsureApp() {
  if (!qApp) {
    // A platform already chosen in the environment is kept; offscreen is only the fallback.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "quillon_shell";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    platform::InitUiPlatform();
  }
  // Runs on every call, not only the first, so a size changed by one test is reset for the next.
  platform::SetScreenSize(480, 640);
  FillScreenMetrics(480, 640);
}

FixRecorder::FixRecorder(CMainFrame* relayTo) : relay_(relayTo) {
  CreateEx(0, nullptr, u"recorder", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
}

FixRecorder::~FixRecorder() {
  if (GetSafeHwnd()) DestroyWindow();
}

LRESULT FixRecorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_POSITION_UPDATE) {
    order.push_back(++g_sequence);
    // The fix is copied out of wParam at once; a null wParam still gets a sequence number but adds
    // no copy.
    if (lParam == POSITION_NEW_FIX && wParam) fixes.push_back(*reinterpret_cast<const CGPSPositionData*>(wParam));
    if (lParam == POSITION_NEW_SATELLITES) ++satelliteUpdates;
    return 0;
  }
  if (message == WM_VIEW_COMMAND) {
    viewCommands.emplace_back(lParam, wParam);
    return 0;
  }
  // Without a frame, receiver bytes fall through to the default handling.
  if (message == WM_RECEIVER_DATA && relay_) return relay_->OnReceiverData(wParam, lParam);
  return CWnd::WindowProc(message, wParam, lParam);
}


void OnNextActive(const std::function<bool(CWnd*)>& act) { platform::testing::OnNextActive(act); }

void Click(CWnd* dialog, int id) { platform::testing::Click(dialog, id); }

std::string Screenshot(CWnd* w, const std::string& name) {
  QDir().mkpath(QStringLiteral("screenshots"));
  const QString path = QDir::current().filePath(QStringLiteral("screenshots/%1.png").arg(name.c_str()));
  w->GetWidget()->grab().save(path);
  return path.toStdString();
}

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) {
    if (status) *status = -1;
    return out;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  int rc = pclose(p);
  // -1 also when the command did not exit normally, for example when a signal ended it.
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

}  // namespace shelltest
