// The window registry, per-thread message queues, cross-thread sends and timers.
#include "platform/Message.h"

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "KernelInternal.h"
#include "platform/Thread.h"

#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_INVALID_THREAD_ID 1444L

namespace platform {
namespace {

using kernel::Clock;

// One SendMessage call from another thread. The sender waits on it while the owner thread's queue
// serves it. The state goes Pending, then Running once the handler has been found, then Done. It
// is also set to Done with a result of 0 when the window or its thread is gone, so the sender
// reads result only after it sees Done.
struct SentRequest {
  enum State { Pending, Running, Done };
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  State state = Pending;
};

// A null hwnd marks a thread timer. due is the next time it fires. proc travels in the WM_TIMER
// lParam so that DispatchMessage can call it.
struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  std::chrono::milliseconds interval{0};
  Clock::time_point due;
  TIMERPROC proc = nullptr;
};

// Per-thread queue state. quit is a flag rather than a posted message, so TakeLocked hands out
// WM_QUIT only after the matching posted messages are gone. wakeHook is called after each post,
// send or timer change aimed at this thread.
struct ThreadQueue {
  DWORD threadId = 0;
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentRequest>> sent;
  std::vector<Timer> timers;
  bool quit = false;
  int quitCode = 0;
  std::function<void()> wakeHook;
};

// Only threadId's thread ever runs target's WindowProc; callers on other threads go through its
// queue.
struct WindowEntry {
  MessageTarget* target = nullptr;
  DWORD threadId = 0;
};

// All of this is guarded by WaitLock().
struct State {
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  std::unordered_map<std::uintptr_t, WindowEntry> windows;
  // Window handles are handed out in steps of 8 from here and never reused, so a stale HWND cannot
  // match a newer window.
  std::uintptr_t nextWindow = 0x20000;
  // Ids for thread timers set with id 0 or an unknown id are counted from here.
  UINT_PTR nextThreadTimer = 0x7f000000;
  std::map<std::u16string, UINT> registeredMessages;
  // Values for RegisterWindowMessage are counted from here up to 0xFFFF.
  UINT nextRegistered = 0xC000;
};
State& S() {
  static State* s = new State;  // outlives threads still running at exit
  return *s;
}

// Depth of sent-message handlers now running on this thread; it is nonzero while Serve runs
// WindowProc.
thread_local int t_inSend = 0;

// As a filter this matches only messages with no window, whereas a null filter matches every
// message.
const HWND kThreadOnly = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(-1));

std::uintptr_t Key(HWND h) { return reinterpret_cast<std::uintptr_t>(h); }

// Looks up without creating, so a thread that never touched its queue is reported as having none.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
  auto it = S().queues.find(threadId);
  return it == S().queues.end() ? nullptr : it->second;
}

// Creates the queue on first use; the caller holds WaitLock().
std::shared_ptr<ThreadQueue> QueueLocked(DWORD threadId) {
  auto& q = S().queues[threadId];
  if (!q) {
    q = std::make_shared<ThreadQueue>();
    q->threadId = threadId;
  }
  return q;
}

// Releases the thread's queue when a thread we did not create ends.
struct QueueReleaser {
  DWORD threadId = 0;
  ~QueueReleaser() {
    if (threadId) kernel::EndThreadQueue(threadId);
  }
};
// Its destructor runs at thread exit, so any thread that has used MyQueueLocked drops its queue
// and windows even if this code did not start it.
thread_local QueueReleaser t_releaser;

std::shared_ptr<ThreadQueue> MyQueueLocked() {
  DWORD me = GetCurrentThreadId();
  t_releaser.threadId = me;
  return QueueLocked(me);
}

// Calls the hook outside the lock; the caller has copied it.
void Wake(const std::function<void()>& hook) {
  kernel::Changed().notify_all();
  if (hook) hook();
}

// A zero range matches any message; for example lo = hi = WM_TIMER takes only timer messages.
bool Matches(const MSG& m, HWND filter, UINT lo, UINT hi) {
  if (filter == kThreadOnly) {
    if (m.hwnd) return false;
  } else if (filter && m.hwnd != filter) {
    return false;
  }
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  return m;
}

// Runs one request sent by another thread; called without the lock.
void Serve(const std::shared_ptr<SentRequest>& request) {
  MessageTarget* target = nullptr;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    auto it = S().windows.find(Key(request->hwnd));
    if (it != S().windows.end() && it->second.threadId == GetCurrentThreadId()) target = it->second.target;
    request->state = target ? SentRequest::Running : SentRequest::Done;
  }
  if (target) {
    ++t_inSend;
    LRESULT result = target->WindowProc(request->message, request->wParam, request->lParam);
    --t_inSend;
    std::lock_guard<std::mutex> lock(WaitLock());
    request->result = result;
    request->state = SentRequest::Done;
  }
  kernel::Changed().notify_all();
}

// Serves every message now waiting to be sent to the calling thread.
// Returns with the lock held again.
void ServeSentLocked(std::unique_lock<std::mutex>& lock, const std::shared_ptr<ThreadQueue>& q) {
  while (!q->sent.empty()) {
    auto request = q->sent.front();
    q->sent.pop_front();
    lock.unlock();
    Serve(request);
    lock.lock();
  }
}

bool TimerMatches(const Timer& t, HWND filter, UINT lo, UINT hi) {
  if (filter == kThreadOnly) {
    if (t.hwnd) return false;
  } else if (filter && t.hwnd != filter) {
    return false;
  }
  return (lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi);
}

// Takes the next message for the filter: posted messages first, then the quit
// request, then a due timer.
bool TakeLocked(const std::shared_ptr<ThreadQueue>& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
    if (Matches(*it, filter, lo, hi)) {
      *out = *it;
      if (remove) q->posted.erase(it);
      return true;
    }
  }
  if (q->quit) {
    *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0);
    if (remove) q->quit = false;
    return true;
  }
  auto now = Clock::now();
  Timer* best = nullptr;
  for (auto& t : q->timers)
    if (t.due <= now && TimerMatches(t, filter, lo, hi) && (!best || t.due < best->due)) best = &t;
  if (best) {
    *out = MakeMsg(best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc));
    // Missed periods are not queued up: one WM_TIMER, then a full interval.
    if (remove) best->due = now + best->interval;
    return true;
  }
  return false;
}

// Returns time_point::max() when there are no timers, which callers read as no deadline.
Clock::time_point NextTimerLocked(const std::shared_ptr<ThreadQueue>& q) {
  Clock::time_point next = Clock::time_point::max();
  for (const auto& t : q->timers) next = std::min(next, t.due);
  return next;
}

bool HasWorkLocked(const std::shared_ptr<ThreadQueue>& q) {
  return !q->sent.empty() || !q->posted.empty() || q->quit || NextTimerLocked(q) <= Clock::now();
}

// Pending sends to the dropped window are marked Done with result 0 so that their senders return.
void DropWindowLocked(HWND hwnd) {
  for (auto& [id, q] : S().queues) {
    std::erase_if(q->posted, [&](const MSG& m) { return m.hwnd == hwnd; });
    std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
    for (auto it = q->sent.begin(); it != q->sent.end();) {
      if ((*it)->hwnd == hwnd) {
        (*it)->result = 0;
        (*it)->state = SentRequest::Done;
        it = q->sent.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace

namespace kernel {

// Made before the thread runs, so PostThreadMessage to a new thread id succeeds even before that
// thread has called any queue function.
void EnsureQueue(DWORD threadId) {
  std::lock_guard<std::mutex> lock(WaitLock());
  QueueLocked(threadId);
}

// Requests still waiting for this thread end with result 0. The notify wakes their senders, which
// are blocked in SendMessage.
void EndThreadQueue(DWORD me) {
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    auto q = QueueOf(me);
    if (q) {
      for (auto& r : q->sent) {
        r->result = 0;
        r->state = SentRequest::Done;
      }
      S().queues.erase(me);
    }
    // Windows of an ended thread can no longer be served.
    std::erase_if(S().windows, [&](const auto& w) { return w.second.threadId == me; });
  }
  Changed().notify_all();
}

}  // namespace kernel

// Also makes the caller's queue, so posts and sends to the new window find one.
HWND RegisterWindow(MessageTarget* target) {
  if (!target) return nullptr;
  std::lock_guard<std::mutex> lock(WaitLock());
  MyQueueLocked();
  std::uintptr_t value = S().nextWindow;
  S().nextWindow += 8;
  S().windows[value] = WindowEntry{target, GetCurrentThreadId()};
  return reinterpret_cast<HWND>(value);
}

// An unknown handle returns without notifying anyone.
void UnregisterWindow(HWND hwnd) {
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    if (S().windows.erase(Key(hwnd)) == 0) return;
    DropWindowLocked(hwnd);
  }
  kernel::Changed().notify_all();
}

MessageTarget* WindowTarget(HWND hwnd) {
  std::lock_guard<std::mutex> lock(WaitLock());
  auto it = S().windows.find(Key(hwnd));
  return it == S().windows.end() ? nullptr : it->second.target;
}

MessageWindow::MessageWindow(Handler handler) : handler_(std::move(handler)) { hwnd_ = RegisterWindow(this); }
MessageWindow::~MessageWindow() { Destroy(); }
void MessageWindow::Destroy() {
  if (hwnd_) UnregisterWindow(hwnd_);
  hwnd_ = nullptr;
}
LRESULT MessageWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return handler_ ? handler_(message, wParam, lParam) : 0;
}

// Stored in the caller's own queue; other threads copy it when they post to this thread.
void SetQueueWakeHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(WaitLock());
  MyQueueLocked()->wakeHook = std::move(hook);
}

// A pump that never blocks. The budget caps the work, for example 3 posted messages and 2 timers
// allow at most 69 takes. WM_QUIT is consumed and ends the loop.
QueueResult ProcessQueuedMessages(const std::function<bool(MSG&)>& preTranslate) {
  QueueResult result;
  std::unique_lock<std::mutex> lock(WaitLock());
  auto q = MyQueueLocked();
  ServeSentLocked(lock, q);
  // Bounded: what is queued now, plus a margin for what arrives meanwhile.
  std::size_t budget = q->posted.size() + q->timers.size() + 64;
  MSG msg;
  while (budget-- > 0 && TakeLocked(q, &msg, nullptr, 0, 0, true)) {
    if (msg.message == WM_QUIT) {
      result.quit = true;
      result.exitCode = static_cast<int>(msg.wParam);
      break;
    }
    lock.unlock();
    if (!(preTranslate && preTranslate(msg))) DispatchMessage(&msg);
    lock.lock();
    ServeSentLocked(lock, q);
  }
  // nextTimerMs becomes 0 when work remains, otherwise the milliseconds until the earliest timer;
  // with no timers it keeps QueueResult's default.
  auto next = NextTimerLocked(q);
  if (next != Clock::time_point::max()) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    result.nextTimerMs = ms <= 0 ? 0 : static_cast<DWORD>(ms);
  }
  if (!q->posted.empty() || !q->sent.empty()) result.nextTimerMs = 0;
  return result;
}

// Returns true as soon as there is work and false on a stop request or timeout. Each wait also
// ends at the next timer, so a timer that falls due is noticed.
bool WaitForQueue(DWORD timeoutMs) {
  auto deadline = kernel::DeadlineAfter(timeoutMs);
  std::unique_lock<std::mutex> lock(WaitLock());
  auto q = MyQueueLocked();
  for (;;) {
    if (HasWorkLocked(q)) return true;
    if (StopRequested() || Clock::now() >= deadline) return false;
    kernel::WaitChanged(lock, std::min(deadline, NextTimerLocked(q)));
  }
}

// Serves incoming sends while waiting, so a sender that is blocked on this thread cannot deadlock
// it. A timeout of 0 checks once. Consume runs under the lock, together with the Signalled check.
DWORD WaitServingSends(HANDLE handle, DWORD timeoutMs) {
  auto object = std::dynamic_pointer_cast<Waitable>(FindHandle(handle));
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  auto deadline = kernel::DeadlineAfter(timeoutMs);
  std::unique_lock<std::mutex> lock(WaitLock());
  auto q = MyQueueLocked();
  for (;;) {
    if (object->Signalled()) {
      object->Consume();
      return WAIT_OBJECT_0;
    }
    if (!q->sent.empty()) {
      ServeSentLocked(lock, q);
      continue;
    }
    if (timeoutMs == 0 || Clock::now() >= deadline) return WAIT_TIMEOUT;
    kernel::WaitChanged(lock, deadline);
  }
}

}  // namespace platform

using namespace platform;

// On the owner's thread the handler is called directly, without the lock. Across threads the
// request is queued and the owner woken. While waiting, sends arriving for this thread are served,
// so two threads sending to each other do not deadlock. An owner with no queue yields 0 without
// setting an error.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::unique_lock<std::mutex> lock(WaitLock());
  auto it = S().windows.find(Key(hwnd));
  if (it == S().windows.end()) {
    lock.unlock();
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  DWORD me = GetCurrentThreadId();
  if (it->second.threadId == me) {
    MessageTarget* target = it->second.target;
    lock.unlock();
    return target->WindowProc(message, wParam, lParam);
  }
  auto owner = QueueOf(it->second.threadId);
  if (!owner) return 0;
  auto request = std::make_shared<SentRequest>();
  request->hwnd = hwnd;
  request->message = message;
  request->wParam = wParam;
  request->lParam = lParam;
  owner->sent.push_back(request);
  auto hook = owner->wakeHook;
  auto mine = MyQueueLocked();
  lock.unlock();
  Wake(hook);
  lock.lock();
  for (;;) {
    if (request->state == SentRequest::Done) return request->result;
    if (!mine->sent.empty()) {
      ServeSentLocked(lock, mine);
      continue;
    }
    // Once Running, the request is waited out even after a stop, because its handler may still be
    // using the sender's data.
    if (StopRequested() && request->state == SentRequest::Pending) {
      // Withdraw it: the handler must never see a buffer its sender has left.
      for (auto& [id, q] : S().queues) std::erase(q->sent, request);
      return 0;
    }
    kernel::WaitChanged(lock, Clock::time_point::max());
  }
}

// WM_QUIT only sets the flag, so a second quit replaces the exit code instead of queuing twice.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    auto q = QueueOf(threadId);
    if (!q) {
      SetLastError(ERROR_INVALID_THREAD_ID);
      return FALSE;
    }
    if (message == WM_QUIT) {
      q->quit = true;
      q->quitCode = static_cast<int>(wParam);
    } else {
      q->posted.push_back(MakeMsg(nullptr, message, wParam, lParam));
    }
    hook = q->wakeHook;
  }
  Wake(hook);
  return TRUE;
}

// A null hwnd posts a thread message to the calling thread.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    auto it = S().windows.find(Key(hwnd));
    auto q = it == S().windows.end() ? nullptr : QueueOf(it->second.threadId);
    if (!q) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    q->posted.push_back(MakeMsg(hwnd, message, wParam, lParam));
    hook = q->wakeHook;
  }
  Wake(hook);
  return TRUE;
}

// Serves pending sends first, and like GetMessage it returns at once with FALSE when nothing
// matches.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) return FALSE;
  std::unique_lock<std::mutex> lock(WaitLock());
  auto q = MyQueueLocked();
  ServeSentLocked(lock, q);
  return TakeLocked(q, msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Returns -1 for a null msg or an unknown window, FALSE for WM_QUIT and TRUE otherwise. It sleeps
// until the next timer, or without limit when there is none. A stop request yields a made-up
// WM_QUIT with code 0.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) return -1;
  std::unique_lock<std::mutex> lock(WaitLock());
  if (hwnd && hwnd != kThreadOnly && !S().windows.count(Key(hwnd))) {
    lock.unlock();
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  auto q = MyQueueLocked();
  for (;;) {
    ServeSentLocked(lock, q);
    if (TakeLocked(q, msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
    if (StopRequested()) {
      *msg = MakeMsg(nullptr, WM_QUIT, 0, 0);
      return FALSE;
    }
    kernel::WaitChanged(lock, NextTimerLocked(q));
  }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

// A WM_TIMER with a procedure calls that procedure instead of WindowProc. WindowProc is reached
// only from the thread that owns the window; any other thread gets 0.
LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) {
    // A timer without a window still runs its procedure.
    if (msg && msg->message == WM_TIMER && msg->lParam)
      reinterpret_cast<TIMERPROC>(msg->lParam)(nullptr, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (msg->message == WM_TIMER && msg->lParam) {
    // A window timer whose window was destroyed after the message was taken is dropped.
    if (!IsWindow(msg->hwnd)) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  MessageTarget* target = nullptr;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    auto it = S().windows.find(Key(msg->hwnd));
    if (it != S().windows.end() && it->second.threadId == GetCurrentThreadId()) target = it->second.target;
  }
  return target ? target->WindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

// Only the calling thread's queue is flagged; its next take, after the posted messages, returns
// WM_QUIT.
void PostQuitMessage(int exitCode) {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    auto q = MyQueueLocked();
    q->quit = true;
    q->quitCode = exitCode;
    hook = q->wakeHook;
  }
  Wake(hook);
}

BOOL InSendMessage() { return t_inSend > 0 ? TRUE : FALSE; }

// A window timer goes into the owner thread's queue, which may belong to another thread. Setting
// the same hwnd and id again replaces that timer and restarts its interval from now.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapseMs, TIMERPROC proc) {
  std::function<void()> hook;
  UINT_PTR id = idEvent;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    std::shared_ptr<ThreadQueue> q;
    if (hwnd) {
      auto it = S().windows.find(Key(hwnd));
      if (it == S().windows.end() || !(q = QueueOf(it->second.threadId))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
      }
    } else {
      q = MyQueueLocked();
      bool known = idEvent && std::any_of(q->timers.begin(), q->timers.end(),
                                          [&](const Timer& t) { return !t.hwnd && t.id == idEvent; });
      // For example, SetTimer(nullptr, 0, ...) always gets a fresh id, while passing back an id it
      // returned reuses that timer.
      if (!known) id = S().nextThreadTimer++;
    }
    // Windows raises intervals below 10 ms to 10 ms.
    auto interval = std::chrono::milliseconds(std::max<UINT>(elapseMs, 10));
    auto existing = std::find_if(q->timers.begin(), q->timers.end(),
                                 [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    Timer t{hwnd, id, interval, Clock::now() + interval, proc};
    if (existing != q->timers.end())
      *existing = t;
    else
      q->timers.push_back(t);
    hook = q->wakeHook;
  }
  Wake(hook);
  // A window timer set with id 0 still reports 1.
  return id ? id : 1;
}

// Searches every thread's queue, because a window timer sits in the owner's queue rather than the
// caller's.
BOOL KillTimer(HWND hwnd, UINT_PTR idEvent) {
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    bool found = false;
    for (auto& [tid, q] : S().queues) {
      auto n = std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == idEvent; });
      if (n) {
        found = true;
        hook = q->wakeHook;
      }
    }
    if (!found) return FALSE;
  }
  Wake(hook);
  return TRUE;
}

// The same name always gives the same value. Names are compared exactly, by std::map order. When
// the range is used up, 0 is returned.
UINT RegisterWindowMessage(const char16_t* name) {
  if (!name || !*name) return 0;
  std::lock_guard<std::mutex> lock(WaitLock());
  auto& reg = S().registeredMessages;
  auto it = reg.find(name);
  if (it != reg.end()) return it->second;
  if (S().nextRegistered > 0xFFFF) return 0;
  UINT value = S().nextRegistered++;
  reg.emplace(name, value);
  return value;
}

BOOL IsWindow(HWND hwnd) {
  std::lock_guard<std::mutex> lock(WaitLock());
  return S().windows.count(Key(hwnd)) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD pid) {
  DWORD tid = 0;
  {
    std::lock_guard<std::mutex> lock(WaitLock());
    auto it = S().windows.find(Key(hwnd));
    if (it != S().windows.end()) tid = it->second.threadId;
  }
  // The process id is the caller's own, since every window belongs to this process; it is 0 for an
  // unknown window.
  if (pid) *pid = tid ? static_cast<DWORD>(getpid()) : 0;
  return tid;
}
