/*
 * Tests the platform's Win32-style threading layer: suspended thread start, exit codes and
 * priorities, auto- and manual-reset events, waits on one or many handles with time-outs,
 * TerminateThread, AfxBeginThread, critical sections and GetTickCount. Thread bodies are plain
 * functions that take their argument through LPVOID. They report back through exit codes, atomics
 * or events. TerminateThread is shown to signal the handle at once. The target thread itself wakes
 * from its sleep, reads platform::StopRequested and finishes its own body.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/afx.h"

namespace {

// Reset at the start of the test that uses it, so the count reflects only that test's thread.
std::atomic<int> g_runs{0};

// The argument is returned as the exit code, so the test reads back the value it passed in (42).
DWORD CountRun(LPVOID param) {
  ++g_runs;
  return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(param));
}

DWORD WaitOnEvent(LPVOID param) {
  // Exit code 7 means the event was signalled within 5 seconds. 9 means the wait timed out or
  // failed.
  return WaitForSingleObject(static_cast<HANDLE>(param), 5000) == WAIT_OBJECT_0 ? 7 : 9;
}

}  // namespace

TEST(KernelThreads, SuspendedThreadRunsOnlyAfterResume) {
  g_runs = 0;
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, CountRun, reinterpret_cast<LPVOID>(42), CREATE_SUSPENDED, &id);
  ASSERT_NE(h, nullptr);
  EXPECT_NE(id, 0u);
  // The 50 ms wait times out because the suspended thread has not run yet.
  EXPECT_EQ(WaitForSingleObject(h, 50), WAIT_TIMEOUT);
  EXPECT_EQ(g_runs.load(), 0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_TRUE(SetThreadPriority(h, THREAD_PRIORITY_HIGHEST));
  EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_HIGHEST);
  // ResumeThread returns the previous suspend count, which CREATE_SUSPENDED set to 1.
  EXPECT_EQ(ResumeThread(h), 1u);
  ASSERT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(g_runs.load(), 1);
  ASSERT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(CloseHandle(h));
  // A second CloseHandle on the same handle fails.
  EXPECT_FALSE(CloseHandle(h));
}

TEST(KernelThreads, AutoResetEventReleasesOneWaiter) {
  HANDLE ev = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  SetEvent(ev);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT) << "auto reset: the first wait took the signal";
  CloseHandle(ev);
}

TEST(KernelThreads, ManualResetEventStaysSignalled) {
  HANDLE ev = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE a = CreateThread(nullptr, 0, WaitOnEvent, ev, 0, nullptr);
  HANDLE b = CreateThread(nullptr, 0, WaitOnEvent, ev, 0, nullptr);
  // The event may be set before either thread starts waiting. Because it is manual-reset it stays
  // set, so both threads still return 7.
  SetEvent(ev);
  HANDLE both[] = {a, b};
  // With bWaitAll TRUE, the wait succeeds only once both threads have ended.
  ASSERT_EQ(WaitForMultipleObjects(2, both, TRUE, 5000), WAIT_OBJECT_0);
  DWORD ca = 0, cb = 0;
  GetExitCodeThread(a, &ca);
  GetExitCodeThread(b, &cb);
  EXPECT_EQ(ca, 7u);
  EXPECT_EQ(cb, 7u);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
  ResetEvent(ev);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  for (HANDLE h : {a, b, ev}) CloseHandle(h);
}

TEST(KernelThreads, WaitAnyGivesTheIndexAndTimesOut) {
  HANDLE e0 = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE e1 = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE both[] = {e0, e1};
  auto t0 = std::chrono::steady_clock::now();
  // Neither event is set, so the whole 100 ms passes. The check allows 5 ms of timer slack.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 100), WAIT_TIMEOUT);
  auto waited = std::chrono::steady_clock::now() - t0;
  EXPECT_GE(waited, std::chrono::milliseconds(95));
  SetEvent(e1);
  // Only e1 is set, so wait-any reports its index as WAIT_OBJECT_0 + 1, while wait-all still times
  // out on e0.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  // A value that was never returned as a handle makes the wait fail rather than time out.
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x12345), 0), WAIT_FAILED);
  CloseHandle(e0);
  CloseHandle(e1);
}

namespace {
struct StopProbe {
  // Manual-reset, so the test sees it set no matter when it starts waiting. The test closes it
  // itself.
  HANDLE started = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> sawStop{false};
  std::atomic<bool> ended{false};
};
DWORD SleepUntilStopped(LPVOID param) {
  auto* probe = static_cast<StopProbe*>(param);
  SetEvent(probe->started);
  Sleep(60000);  // woken early by the stop request
  // The sleep ended early, and the stop flag is read from this thread's own context.
  probe->sawStop = platform::StopRequested();
  probe->ended = true;
  return 1;
}
}  // namespace

TEST(KernelThreads, TerminateIsACooperativeStop) {
  auto probe = std::make_shared<StopProbe>();
  HANDLE h = CreateThread(nullptr, 0, SleepUntilStopped, probe.get(), 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(probe->started, 5000), WAIT_OBJECT_0);
  EXPECT_TRUE(TerminateThread(h, 99));
  // The handle is signalled at once with the given code...
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(h, &code);
  EXPECT_EQ(code, 99u);
  // ...and the thread itself leaves its sleep and ends on its own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The handle was already signalled, which says nothing about the body. So the loop polls up to
  // 10 s for the thread's own end.
  while (!probe->ended && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(probe->ended);
  EXPECT_TRUE(probe->sawStop);
  CloseHandle(probe->started);
  CloseHandle(h);
}

namespace {
std::atomic<int> g_winThreadRuns{0};
UINT WinThreadProc(LPVOID param) {
  ++g_winThreadRuns;
  SetEvent(static_cast<HANDLE>(param));
  return 0;
}
}  // namespace

TEST(KernelThreads, AfxBeginThreadSuspendedThenResumed) {
  HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // Started suspended, so the 30 ms wait on done must time out.
  CWinThread* t = AfxBeginThread(WinThreadProc, done, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->m_nThreadID, 0u);
  EXPECT_EQ(WaitForSingleObject(done, 30), WAIT_TIMEOUT);
  // With m_bAutoDelete FALSE, t outlives its thread, so m_hThread can be waited on and t deleted
  // here. It is set before ResumeThread so the thread cannot end first.
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(g_winThreadRuns.load(), 1);
  delete t;
  CloseHandle(done);
}

TEST(KernelThreads, CriticalSectionIsRecursiveAndExclusive) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  // The owning thread may enter again. Each enter needs its own leave, so the section is free only
  // after the second LeaveCriticalSection.
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  LeaveCriticalSection(&cs);
  std::atomic<int> counter{0};
  long plain = 0;
  // Two threads each add 10000 to a plain long under the lock. A total of 20000 shows that no
  // increment was lost.
  auto body = [&] {
    for (int i = 0; i < 10000; ++i) {
      EnterCriticalSection(&cs);
      ++plain;
      LeaveCriticalSection(&cs);
    }
    ++counter;
  };
  LeaveCriticalSection(&cs);
  std::thread a(body), b(body);
  a.join();
  b.join();
  EXPECT_EQ(plain, 20000);
  DeleteCriticalSection(&cs);

  CCriticalSection lock;
  {
    // TRUE makes CSingleLock lock in its constructor, and it unlocks when it leaves this scope.
    CSingleLock guard(&lock, TRUE);
    EXPECT_TRUE(guard.IsLocked());
  }
}

TEST(KernelThreads, TickCountAdvancesWithSleep) {
  DWORD t0 = GetTickCount();
  Sleep(50);
  // Unsigned subtraction gives the right elapsed ticks even if the counter wraps between the two
  // reads.
  DWORD dt = GetTickCount() - t0;
  EXPECT_GE(dt, 49u);
  EXPECT_LT(dt, 2000u);
}
