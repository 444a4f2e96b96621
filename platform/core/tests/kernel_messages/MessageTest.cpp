/*
 * Exercises the platform's Win32-style messaging calls through MessageWindow objects whose handler
 * lambdas record what they receive. Tests send or post from other threads and then pump the main
 * thread with PumpUntil or PumpFor. A send between threads is served only while the receiving
 * thread pumps, waits in its own send, or waits in WaitServingSends. The Worker helper gives a
 * second thread its own window, and Start publishes that thread's window handle and id through
 * atomics before it returns. Other tests cover thread queues, timers, destroyed windows, ended
 * threads, registered message numbers, and an outside loop driven by the queue wake hook.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/afx.h"
#include "platform/testing/Pump.h"

using platform::MessageWindow;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

namespace {

// Both numbers are in the WM_USER range kept for private messages; kBytes goes to a window and
// kBack is sent back to the worker's window from inside a handler.
constexpr UINT kBytes = WM_USER + 888;
constexpr UINT kBack = WM_USER + 889;

// A worker with its own window, running its own loop until told to quit.
struct Worker {
  // Written on the worker thread while Start polls it from the starting thread, hence atomic; it
  // stays null until the window exists.
  std::atomic<HWND> hwnd{nullptr};
  std::atomic<DWORD> id{0};
  std::thread thread;
  // Must be set before Start, because the window's callback reads it on the worker thread with no
  // lock; while it is empty every message returns 0.
  std::function<LRESULT(UINT, WPARAM, LPARAM)> handler;
  template <class Body>
  void Start(Body body) {
    // The body runs on the thread that owns the window, after hwnd is published, and the window is
    // destroyed when this lambda returns.
    thread = std::thread([this, body] {
      MessageWindow w([this](UINT m, WPARAM wp, LPARAM lp) { return handler ? handler(m, wp, lp) : 0; });
      // Stored before hwnd, so once Start sees a non-null hwnd the id is already visible.
      id = GetCurrentThreadId();
      hwnd = w.GetSafeHwnd();
      body(w);
    });
    while (!hwnd) std::this_thread::yield();
  }
  // Joins so the thread cannot outlive the handler and the captures of the body; a body that never
  // returns blocks here.
  ~Worker() {
    if (thread.joinable()) thread.join();
  }
};

}  // namespace

// A send from the thread that owns the window calls the handler at once with no pumping: 2 + 3
// gives 5 after exactly one call.
TEST(KernelMessages, SameThreadSendIsADirectCall) {
  int calls = 0;
  MessageWindow w([&](UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    ++calls;
    return m == kBytes ? static_cast<LRESULT>(wp + lp) : 0;
  });
  EXPECT_EQ(SendMessage(w, kBytes, 2, 3), 5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(IsWindow(w));
  EXPECT_EQ(GetWindowThreadProcessId(w, nullptr), GetCurrentThreadId());
}

TEST(KernelMessages, WorkerSendReturnsAfterTheHandlerWithItsResult) {
  std::atomic<bool> handled{false};
  std::string received;
  // Runs on the main thread only while PumpUntil pumps; wp holds a pointer into the worker's
  // string and lp its length.
  MessageWindow mainWnd([&](UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m != kBytes) return 0;
    received.assign(reinterpret_cast<const char*>(wp), static_cast<size_t>(lp));  // copy: valid only now
    handled = true;
    return 1234;
  });
  std::atomic<LRESULT> result{0};
  std::atomic<bool> sawHandled{false};
  std::thread worker([&] {
    std::string bytes = "$GPGGA,1";
    result = SendMessage(mainWnd, kBytes, reinterpret_cast<WPARAM>(bytes.data()), static_cast<LPARAM>(bytes.size()));
    // Read right after the send returns: true shows that SendMessage waited for the handler to
    // run, not just for the message to be queued.
    sawHandled = handled.load();
  });
  // The send from the worker is served only while this thread pumps; result stays 0 until then,
  // and the nonzero 1234 ends the wait.
  ASSERT_TRUE(PumpUntil([&] { return result.load() != 0; }, 5000));
  worker.join();
  EXPECT_EQ(result.load(), 1234);
  EXPECT_TRUE(sawHandled) << "the send returned before the handler ran";
  EXPECT_EQ(received, "$GPGGA,1");
}

TEST(KernelMessages, MessageSentBackWhileWaitingIsServed) {
  // The main thread's handler sends to the worker's window while the worker
  // waits in its own send to the main thread: Windows serves it, so must we.
  Worker worker;
  std::atomic<int> servedOnWorker{0};
  worker.handler = [&](UINT m, WPARAM wp, LPARAM) -> LRESULT {
    if (m == kBack) {
      ++servedOnWorker;
      return static_cast<LRESULT>(wp * 2);
    }
    return 0;
  };
  LRESULT fromWorker = 0;
  MessageWindow mainWnd([&](UINT m, WPARAM wp, LPARAM) -> LRESULT {
    if (m != kBytes) return 0;
    // A nested send: the worker is blocked in its send to mainWnd, so this completes only if that
    // waiting send serves incoming sends; 20 doubles to 40 and 40 + 1 gives 41.
    fromWorker = SendMessage(worker.hwnd.load(), kBack, wp, 0);
    return fromWorker + 1;
  });
  std::atomic<LRESULT> result{0};
  worker.Start([&](MessageWindow&) { result = SendMessage(mainWnd, kBytes, 20, 0); });
  ASSERT_TRUE(PumpUntil([&] { return result.load() != 0; }, 5000)) << "deadlock";
  // fromWorker is written and read on the main thread only, so it needs no atomic.
  EXPECT_EQ(fromWorker, 40);
  EXPECT_EQ(result.load(), 41);
  EXPECT_EQ(servedOnWorker.load(), 1);
}

TEST(KernelMessages, PostedMessagesKeepTheirOrder) {
  std::vector<WPARAM> seen;
  MessageWindow w([&](UINT m, WPARAM wp, LPARAM) -> LRESULT {
    if (m == kBytes) seen.push_back(wp);
    return 0;
  });
  // One posting thread, joined before any pumping, so all 500 posts are queued before the first is
  // handled and must come out in posting order.
  std::thread a([&] {
    for (WPARAM i = 0; i < 500; ++i) ASSERT_TRUE(PostMessage(w, kBytes, i, 0));
  });
  a.join();
  ASSERT_TRUE(PumpUntil([&] { return seen.size() == 500; }, 5000));
  for (WPARAM i = 0; i < 500; ++i) ASSERT_EQ(seen[i], i);
}

TEST(KernelMessages, ThreadMessagesThroughPeekAndGet) {
  std::atomic<int> sum{0};
  // Manual-reset event, unsignalled at first; the thread sets it just before entering its
  // GetMessage loop.
  HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  struct Ctx {
    std::atomic<int>* sum;
    HANDLE ready;
  } ctx{&sum, ready};
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* c = static_cast<Ctx*>(p);
        MSG msg;
        SetEvent(c->ready);
        // GetMessage returns 0 for WM_QUIT, which ends the loop with msg holding the quit message,
        // so msg.wParam carries 3 out as the exit code.
        while (GetMessage(&msg, nullptr, 0, 0) > 0) {
          if (msg.message == WM_USER + 110) *c->sum += static_cast<int>(msg.lParam);
        }
        return static_cast<DWORD>(msg.wParam);
      },
      &ctx, 0, &id);
  // The queue exists from creation: a message posted before the thread runs is kept.
  EXPECT_TRUE(PostThreadMessage(id, WM_USER + 110, 0, 5));
  ASSERT_EQ(WaitForSingleObject(ready, 5000), WAIT_OBJECT_0);
  EXPECT_TRUE(PostThreadMessage(id, WM_USER + 110, 0, 7));
  // The two lParams give 5 + 7 = 12 in sum, and the quit's wParam 3 becomes the thread's exit
  // code.
  EXPECT_TRUE(PostThreadMessage(id, WM_QUIT, 3, 0));
  ASSERT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 3u);
  EXPECT_EQ(sum.load(), 12);
  EXPECT_FALSE(PostThreadMessage(id, WM_USER, 0, 0)) << "the ended thread has no queue";
  CloseHandle(t);
  CloseHandle(ready);

  // The rest uses the test thread's own queue, which must start empty.
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 1, 1, 2);
  // PM_NOREMOVE leaves the message queued, so the filtered PM_REMOVE peek that follows still finds
  // it and then the queue is empty again.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

// At 100 ms the ideal is 10 ticks in 1000 ms; the range 8 to 11 allows for scheduling delay. After
// KillTimer no tick may arrive, and a second KillTimer fails because the id is gone.
TEST(KernelMessages, TimerAt100msFiresAboutTenTimesASecond) {
  int ticks = 0;
  MessageWindow w([&](UINT m, WPARAM wp, LPARAM) -> LRESULT {
    if (m == WM_TIMER && wp == 1111) ++ticks;
    return 0;
  });
  EXPECT_EQ(SetTimer(w, 1111, 100, nullptr), 1111u);
  PumpFor(1000);
  EXPECT_GE(ticks, 8);
  EXPECT_LE(ticks, 11);
  EXPECT_TRUE(KillTimer(w, 1111));
  int before = ticks;
  PumpFor(250);
  EXPECT_EQ(ticks, before);
  EXPECT_FALSE(KillTimer(w, 1111));
}

TEST(KernelMessages, TimerProcedureAndThreadTimer) {
  // Static because a timer procedure is a plain function pointer: the lambda cannot capture, but
  // it can use a static.
  static std::atomic<int> procTicks{0};
  // With no window and id 0, the call returns a new nonzero id; that id must be the one given to
  // KillTimer.
  UINT_PTR id = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++procTicks; });
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(PumpUntil([] { return procTicks.load() >= 2; }, 2000));
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST(KernelMessages, WindowDestroyedWhileWorkerSendsGivesZero) {
  // Held in a unique_ptr so the window can be destroyed at a chosen moment while the worker's send
  // is still pending.
  auto w = std::make_unique<MessageWindow>([](UINT, WPARAM, LPARAM) -> LRESULT { return 77; });
  HWND h = w->GetSafeHwnd();
  std::atomic<bool> done{false};
  std::atomic<LRESULT> result{-1};
  std::thread worker([&] {
    result = SendMessage(h, kBytes, 0, 0);
    done = true;
  });
  // Do not pump: wait until the send is queued here, then the window goes away.
  ASSERT_TRUE(platform::WaitForQueue(5000));
  // The window goes away with the send still queued, so the handler never runs; the worker must
  // get 0, not 77.
  w.reset();
  // Bounded wait of about one second before joining.
  for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  worker.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_FALSE(IsWindow(h));
  // The stale handle now fails both ways: a send gives 0 and a post returns false.
  EXPECT_EQ(SendMessage(h, kBytes, 0, 0), 0);
  EXPECT_FALSE(PostMessage(h, kBytes, 0, 0));
}

TEST(KernelMessages, SendToAWindowOfAnEndedThreadGivesZero) {
  Worker worker;
  worker.Start([](MessageWindow& w) {
    // Leaves without destroying the window first: the thread's end releases it.
    w.SetHandler([](UINT, WPARAM, LPARAM) -> LRESULT { return 5; });
  });
  // Joined here so the thread has ended before the send; the Worker destructor then has nothing
  // left to join.
  worker.thread.join();
  // The window's thread has ended, so the send gives 0, not the handler's 5.
  EXPECT_EQ(SendMessage(worker.hwnd.load(), kBytes, 0, 0), 0);
}

TEST(KernelMessages, QueueHookDrivesTheThreadFromAnotherLoop) {
  // A stand-in for the Qt loop: the hook only flags; the loop then processes.
  std::atomic<int> wakes{0};
  // The hook may run on the worker thread whenever something is queued, so it only counts; the
  // loop below does the processing.
  platform::SetQueueWakeHook([&] { ++wakes; });
  int handled = 0;
  MessageWindow w([&](UINT m, WPARAM, LPARAM) -> LRESULT {
    if (m == kBytes) ++handled;
    return 9;
  });
  std::atomic<LRESULT> sent{0};
  std::thread worker([&] {
    // The post is queued ahead of the send, so both must be handled and each can raise a wake.
    PostMessage(w, kBytes, 0, 0);
    sent = SendMessage(w, kBytes, 0, 0);
  });
  // Polls for up to about a second and processes only after a wake; the send's result of 9 ends
  // the loop.
  for (int i = 0; i < 1000 && sent == 0; ++i) {
    if (wakes > 0) platform::ProcessQueuedMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  EXPECT_EQ(sent.load(), 9);
  // One more pass handles anything still queued, so handled counts both the post and the send.
  platform::ProcessQueuedMessages();
  EXPECT_EQ(handled, 2);
  EXPECT_GE(wakes.load(), 2);
  SetTimer(w, 5, 50, nullptr);
  // The returned result tells the outside loop how soon the next timer is due, at most its 50 ms
  // interval.
  auto r = platform::ProcessQueuedMessages();
  EXPECT_LE(r.nextTimerMs, 50u);
  KillTimer(w, 5);
  // The quit is reported through r.quit and r.exitCode rather than by ending a loop.
  PostQuitMessage(4);
  r = platform::ProcessQueuedMessages();
  EXPECT_TRUE(r.quit);
  EXPECT_EQ(r.exitCode, 4);
  // Cleared so later code cannot call a hook whose captured counter has gone out of scope.
  platform::SetQueueWakeHook({});
}

TEST(KernelMessages, TerminatedSenderWithdrawsItsSend) {
  // The owner thread does not pump (it is busy closing); the sender is
  // stopped; its request must never reach the handler afterwards.
  std::atomic<int> handled{0};
  MessageWindow w([&](UINT, WPARAM, LPARAM) -> LRESULT {
    ++handled;
    return 1;
  });
  struct Ctx {
    HWND hwnd;
    std::atomic<bool> returned{false};
  } ctx{w.GetSafeHwnd()};
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* c = static_cast<Ctx*>(p);
        // The buffer lives on the sender's stack, so the handler must never see it once that
        // thread is terminated.
        char buffer[4] = {1, 2, 3, 4};
        SendMessage(c->hwnd, kBytes, reinterpret_cast<WPARAM>(buffer), 4);
        c->returned = true;
        return 0;
      },
      &ctx, 0, nullptr);
  // The 100 ms timeout shows the send is blocked, as this thread does not pump.
  EXPECT_EQ(WaitForSingleObject(t, 100), WAIT_TIMEOUT);
  // The test expects the sender to reach the store of returned afterwards, so its pending send has
  // to return once the thread is terminated.
  TerminateThread(t, 1);
  for (int i = 0; i < 1000 && !ctx.returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(ctx.returned);
  // Pumping now would run any request still queued; handled staying 0 shows the request was
  // withdrawn.
  PumpFor(30);
  EXPECT_EQ(handled.load(), 0);
  CloseHandle(t);
}

TEST(KernelMessages, RegisteredMessageNumbersAreStable) {
  // Registered numbers come from the range at 0xC000 and above; the same name gives the same
  // number again and a different name gives a different one.
  UINT a = RegisterWindowMessage(u"SatwireProgress");
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage(u"SatwireProgress"), a);
  EXPECT_NE(RegisterWindowMessage(u"Other"), a);
}

TEST(KernelMessages, JoiningAWorkerThatSendsToUsDoesNotDeadlock) {
  int served = 0;
  MessageWindow w([&](UINT, WPARAM, LPARAM) -> LRESULT { return ++served; });
  struct Ctx {
    HWND hwnd;
    LRESULT result = 0;
  } ctx{w.GetSafeHwnd()};
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* c = static_cast<Ctx*>(p);
        c->result = SendMessage(c->hwnd, kBytes, 0, 0);
        return 0;
      },
      &ctx, 0, nullptr);
  // WaitServingSends waits on the thread handle while serving sends to this thread, so the
  // worker's send completes, served becomes 1 and the thread ends.
  EXPECT_EQ(platform::WaitServingSends(t, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(served, 1);
  EXPECT_EQ(ctx.result, 1);
  HANDLE ev = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // With nothing to serve and an event that is never set, the wait times out after 20 ms.
  EXPECT_EQ(platform::WaitServingSends(ev, 20), WAIT_TIMEOUT);
  CloseHandle(ev);
  CloseHandle(t);
}
