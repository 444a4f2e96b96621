// links: platform_core
// Cross-thread SendMessage round trips and posted-message throughput, the
// path every receiver batch takes from its read thread to the window thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "platform/afx.h"

namespace {

// A window on its own thread running a message loop.
struct WindowThread {
  WindowThread() {
    thread = std::thread([this] {
      platform::MessageWindow w([this](UINT m, WPARAM wp, LPARAM) -> LRESULT {
        if (m == WM_USER + 1) ++handled;
        return static_cast<LRESULT>(wp + 1);
      });
      hwnd = w.GetSafeHwnd();
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
    });
    while (!hwnd) std::this_thread::yield();
  }
  ~WindowThread() {
    PostThreadMessage(GetWindowThreadProcessId(hwnd, nullptr), WM_QUIT, 0, 0);
    thread.join();
  }
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<long> handled{0};
  std::thread thread;
};

void CrossThreadSend(benchmark::State& state) {
  WindowThread w;
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(w.hwnd, WM_USER, i++, 0));
}
BENCHMARK(CrossThreadSend);

void SameThreadSend(benchmark::State& state) {
  platform::MessageWindow w([](UINT, WPARAM wp, LPARAM) -> LRESULT { return static_cast<LRESULT>(wp); });
  WPARAM i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(SendMessage(w, WM_USER, i++, 0));
}
BENCHMARK(SameThreadSend);

void PostedThroughput(benchmark::State& state) {
  WindowThread w;
  long posted = 0;
  for (auto _ : state) {
    PostMessage(w.hwnd, WM_USER + 1, 0, 0);
    ++posted;
  }
  while (w.handled < posted) std::this_thread::yield();
  state.SetItemsProcessed(posted);
}
BENCHMARK(PostedThroughput);

}  // namespace

BENCHMARK_MAIN();
