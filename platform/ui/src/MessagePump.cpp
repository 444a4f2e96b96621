// Drives the kernel's message queue of the user-interface thread from Qt's
// event loop, nested loops of modal dialogs included.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "WndBridge.h"

namespace platform {
namespace {

class QueuePump : public QObject {
 public:
  QueuePump() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Run(); });
  }
  // Called from any thread when the queue has something new.
  void Wake() {
    if (scheduled_.exchange(true)) return;
    QMetaObject::invokeMethod(
        this, [this] { Run(); }, Qt::QueuedConnection);
  }
  void Run() {
    scheduled_ = false;
    QueueResult r = ProcessQueuedMessages([](MSG& m) { return PreTranslateChain(m); });
    if (r.quit) {
      QCoreApplication::exit(r.exitCode);
      return;
    }
    if (r.nextTimerMs != INFINITE)
      timer_.start(static_cast<int>(std::min<DWORD>(r.nextTimerMs, 0x7fffffff)));
    else
      timer_.stop();
  }

 private:
  QTimer timer_;
  std::atomic<bool> scheduled_{false};
};

QueuePump* g_pump = nullptr;

}  // namespace

void InstallMessagePump() {
  if (g_pump) return;
  // The pump lives as long as the process: workers may wake it at any time.
  g_pump = new QueuePump;
  QueuePump* pump = g_pump;
  SetQueueWakeHook([pump] { pump->Wake(); });
  pump->Wake();
}

bool PreTranslateChain(MSG& msg) {
  CWnd* w = CWnd::FromHandle(msg.hwnd);
  while (w) {
    if (w->PreTranslateMessage(&msg)) return true;
    QWidget* widget = w->GetWidget();
    if (!widget || widget->isWindow()) break;
    w = w->GetParent();
  }
  return AppPreTranslate(msg);
}

}  // namespace platform
