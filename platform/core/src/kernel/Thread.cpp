// Threads, events, waits and the handle table.
#include "platform/Thread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <unordered_map>
#include <vector>

#include "KernelInternal.h"

namespace platform {
namespace {

// Guards LiveThreads only, so ids can be taken under GLock.
std::mutex& GThreadsLock() {
  static auto* object = new std::mutex;  // never destroyed: detached threads may use it during exit
  return *object;
}

// A single condition variable serves every wait. Each state change notifies all waiters, and each
// waiter rechecks its own condition under GLock.
std::condition_variable& GChanged() {
  static auto* object = new std::condition_variable;  // never destroyed: detached threads may use it during exit
  return *object;
}

// Every wait of handles and message queues.
std::mutex& GLock() {
  static auto* object = new std::mutex;  // never destroyed: detached threads may use it during exit
  return *object;
}

// What a thread knows about itself: its id and its stop request.
struct ThreadState {
  // Zero until assigned from g_nextThreadId.
  DWORD id = 0;
  std::atomic<bool> stop{false};
  // An eventfd lets code blocked in poll or select include it and wake on a stop request. It is -1
  // if creation failed, in which case only the flag carries the request.
  int stopFd = -1;
  ThreadState() : stopFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
  ~ThreadState() {
    if (stopFd >= 0) close(stopFd);
  }
  void RequestStop() {
    stop.store(true);
    if (stopFd >= 0) {
      std::uint64_t one = 1;
      // Adds 1 to the eventfd counter, making it readable; a failed write is ignored and the flag
      // still holds the request.
      ssize_t n = write(stopFd, &one, sizeof one);
      (void)n;
    }
  }
};

// Shared by created and adopted threads, so ids are unique across both; the first id is 1000.
std::atomic<DWORD> g_nextThreadId{1000};

// Maps ids to weak pointers so the table never keeps a ThreadState alive. RequestStop locks the
// pointer and ignores ids whose state is gone.
std::unordered_map<DWORD, std::weak_ptr<ThreadState>>& LiveThreads() {
  static auto* live = new std::unordered_map<DWORD, std::weak_ptr<ThreadState>>;
  return *live;
}

// Set by RunThread for threads started here, and by Self for any other thread on first use.
thread_local std::shared_ptr<ThreadState> t_self;

// Forgets a thread we did not create when it ends.
struct ForgetAtExit {
  // Stays 0 for threads started by CreateThread, because RunThread sets t_self itself and removes
  // the table entry on return.
  DWORD id = 0;
  ~ForgetAtExit() {
    if (!id) return;
    std::lock_guard<std::mutex> lock(GThreadsLock());
    LiveThreads().erase(id);
  }
};
thread_local ForgetAtExit t_forget;

// On first use from a thread not started here, creates its state, assigns the next id and
// registers it, so such threads can also receive stop requests.
ThreadState& Self() {
  if (!t_self) {
    t_self = std::make_shared<ThreadState>();
    t_self->id = g_nextThreadId.fetch_add(1);
    t_forget.id = t_self->id;
    std::lock_guard<std::mutex> lock(GThreadsLock());
    LiveThreads()[t_self->id] = t_self;
  }
  return *t_self;
}

class ThreadObject : public KernelObject, public Waitable {
 public:
  // Signalled once finished is set, either by the thread's return or by TerminateThread; waiting
  // does not consume it.
  bool Signalled() const override { return finished; }

  std::shared_ptr<ThreadState> state;
  LPTHREAD_START_ROUTINE start = nullptr;
  LPVOID param = nullptr;
  bool finished = false;
  // True once a host thread has started or can no longer start, which keeps ResumeThread from
  // launching twice.
  bool launched = false;
  // STILL_ACTIVE until finished; whichever comes first, return or TerminateThread, fixes the code.
  DWORD exitCode = STILL_ACTIVE;
  int priority = THREAD_PRIORITY_NORMAL;
  // Only counted: a running thread is not paused, and reaching zero starts the thread only if it
  // has never run.
  DWORD suspendCount = 0;
};

class EventObject : public KernelObject, public Waitable {
 public:
  bool Signalled() const override { return state; }
  void Consume() override {
    // An auto-reset event releases one waiter per signal, while a manual-reset event stays
    // signalled.
    if (!manual) state = false;
  }
  bool manual = false;
  bool state = false;
};

// Pseudo-handle values that the functions below recognise without a table lookup.
constexpr std::uintptr_t kCurrentThreadPseudo = static_cast<std::uintptr_t>(-2);
constexpr std::uintptr_t kCurrentProcessPseudo = static_cast<std::uintptr_t>(-1) - 8;

void RunThread(std::shared_ptr<ThreadObject> self) {
  t_self = self->state;
  // Runs with no lock held.
  DWORD code = self->start(self->param);
  // The order matters. The message queue and the stop-request entry go first, then finished is set
  // and waiters are woken, so anyone waiting on this handle sees the end only after cleanup.
  kernel::EndThreadQueue(self->state->id);
  {
    std::lock_guard<std::mutex> lock(GThreadsLock());
    LiveThreads().erase(self->state->id);
  }
  {
    std::lock_guard<std::mutex> lock(GLock());
    // If TerminateThread came first, its exit code is kept.
    if (!self->finished) {
      self->finished = true;
      self->exitCode = code;
    }
  }
  GChanged().notify_all();
}

void Launch(const std::shared_ptr<ThreadObject>& object) {
  // Called with GLock() held.
  object->launched = true;
  // The detached host thread holds its own shared_ptr, so the object outlives a closed handle.
  std::thread(RunThread, object).detach();
}

}  // namespace

std::mutex& WaitLock() { return GLock(); }
void NotifyWaiters() { GChanged().notify_all(); }

bool StopRequested() { return Self().stop.load(); }
int StopFd() { return Self().stopFd; }

namespace kernel {

std::condition_variable& Changed() { return GChanged(); }

void WaitChanged(std::unique_lock<std::mutex>& lock, Clock::time_point deadline) {
  // Waits without a predicate; callers loop and recheck, so spurious or unrelated wakeups only
  // cost a recheck.
  if (deadline == Clock::time_point::max())
    GChanged().wait(lock);
  else
    GChanged().wait_until(lock, deadline);
}

Clock::time_point DeadlineAfter(DWORD timeoutMs) {
  // INFINITE becomes time_point::max, which WaitChanged turns into an unbounded wait.
  if (timeoutMs == INFINITE) return Clock::time_point::max();
  return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

void RequestStop(DWORD threadId) {
  // Looked up under GThreadsLock, which is released before GLock is taken, so the two are never
  // held together here.
  std::shared_ptr<ThreadState> state;
  {
    std::lock_guard<std::mutex> lock(GThreadsLock());
    auto it = LiveThreads().find(threadId);
    if (it != LiveThreads().end()) state = it->second.lock();
  }
  if (state) {
    // Under the waiters' lock: a thread that has just found no request and is
    // about to wait would otherwise miss the notification and sleep on.
    std::lock_guard<std::mutex> lock(GLock());
    state->RequestStop();
  }
  // Notifies even when the id is unknown.
  GChanged().notify_all();
}

}  // namespace kernel
}  // namespace platform

using namespace platform;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD creationFlags, LPDWORD threadId) {
  // Stack size and security are ignored.
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<ThreadObject>();
  object->state = std::make_shared<ThreadState>();
  object->state->id = g_nextThreadId.fetch_add(1);
  object->start = start;
  object->param = param;
  DWORD id = object->state->id;
  {
    std::lock_guard<std::mutex> lock(GThreadsLock());
    // Registered before launch so a stop request can be sent as soon as the id is known.
    LiveThreads()[id] = object->state;
  }
  // The queue exists before the thread runs, so a thread message posted at
  // once is not lost.
  kernel::EnsureQueue(id);
  HANDLE handle = AddHandle(object);
  if (threadId) *threadId = id;
  // Launching under GLock keeps launched, suspendCount and finished consistent with ResumeThread
  // and TerminateThread.
  std::lock_guard<std::mutex> lock(GLock());
  if (creationFlags & CREATE_SUSPENDED)
    object->suspendCount = 1;
  else
    Launch(object);
  return handle;
}

DWORD ResumeThread(HANDLE thread) {
  auto object = FindHandleAs<ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> lock(GLock());
  // Returns the count before this call. For example, created suspended (1) and then suspended
  // again (2): the first resume returns 2 and leaves 1, and the second returns 1, reaches 0 and
  // launches.
  DWORD previous = object->suspendCount;
  if (object->suspendCount > 0 && --object->suspendCount == 0 && !object->launched && !object->finished)
    Launch(object);
  return previous;
}

DWORD SuspendThread(HANDLE thread) {
  auto object = FindHandleAs<ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  // A running thread cannot be stopped safely at an arbitrary point: only count.
  std::lock_guard<std::mutex> lock(GLock());
  // Returns the count before this call; a running thread keeps running.
  return object->suspendCount++;
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  auto object = FindHandleAs<ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    // Marks the object finished and asks the thread to stop. A running host thread is not killed;
    // it continues until its routine notices StopRequested, StopFd or an ended Sleep and returns.
    std::lock_guard<std::mutex> lock(GLock());
    if (!object->finished) {
      object->finished = true;
      object->exitCode = exitCode;
    }
    // A thread never started will never run.
    if (!object->launched) object->suspendCount = 0;
    // Setting launched means a thread that never started is never started by a later ResumeThread.
    object->launched = true;
    // Under the waiters' lock, as in kernel::RequestStop.
    object->state->RequestStop();
  }
  GChanged().notify_all();
  return TRUE;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  auto object = FindHandleAs<ThreadObject>(thread);
  if (!object || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(GLock());
  *exitCode = object->exitCode;
  return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  // The current-thread pseudo-handle is accepted and ignored.
  if (reinterpret_cast<std::uintptr_t>(thread) == kCurrentThreadPseudo) return TRUE;
  auto object = FindHandleAs<ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(GLock());
  // Stored only, to be returned by GetThreadPriority; the host thread's scheduling is unchanged.
  object->priority = priority;
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  if (reinterpret_cast<std::uintptr_t>(thread) == kCurrentThreadPseudo) return THREAD_PRIORITY_NORMAL;
  auto object = FindHandleAs<ThreadObject>(thread);
  if (!object) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard<std::mutex> lock(GLock());
  return object->priority;
}

// Assigns an id on the first call from a thread not started by CreateThread.
DWORD GetCurrentThreadId() { return Self().id; }

DWORD GetThreadId(HANDLE thread) {
  if (reinterpret_cast<std::uintptr_t>(thread) == kCurrentThreadPseudo) return GetCurrentThreadId();
  auto object = FindHandleAs<ThreadObject>(thread);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return object->state->id;
}
HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(kCurrentThreadPseudo); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(kCurrentProcessPseudo); }

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, const char16_t*) {
  auto event = std::make_shared<EventObject>();
  event->manual = manualReset != FALSE;
  event->state = initialState != FALSE;
  return AddHandle(event);
}

static BOOL SetEventState(HANDLE handle, bool state, bool pulse) {
  auto event = FindHandleAs<EventObject>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(GLock());
    event->state = state;
  }
  GChanged().notify_all();
  // A pulse signals, wakes all waiters, yields once, then resets. A waiter that has not retaken
  // GLock before the reset misses the signal.
  if (pulse) {
    // Give the waiters a moment to take the signal; a pulse is a hint, not a
    // guarantee, on Windows too.
    std::this_thread::yield();
    std::lock_guard<std::mutex> lock(GLock());
    event->state = false;
  }
  return TRUE;
}

BOOL SetEvent(HANDLE event) { return SetEventState(event, true, false); }
BOOL ResetEvent(HANDLE event) { return SetEventState(event, false, false); }
BOOL PulseEvent(HANDLE event) { return SetEventState(event, true, true); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<Waitable>> objects;
  objects.reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    // Every handle is resolved once before waiting, and any handle that is not waitable fails the
    // whole call.
    auto object = std::dynamic_pointer_cast<Waitable>(FindHandle(handles[i]));
    if (!object) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(object));
  }
  auto deadline = kernel::DeadlineAfter(timeoutMs);
  std::unique_lock<std::mutex> lock(GLock());
  for (;;) {
    if (waitAll) {
      // Wait-all succeeds only when every object is signalled in the same check, and then consumes
      // all of them together.
      if (std::all_of(objects.begin(), objects.end(), [](const auto& o) { return o->Signalled(); })) {
        for (auto& o : objects) o->Consume();
        return WAIT_OBJECT_0;
      }
    } else {
      // Wait-any scans in order, so the lowest signalled index wins and only that object is
      // consumed. With index 0 clear and an auto-reset event at index 1 set, it returns
      // WAIT_OBJECT_0 + 1 and resets that event.
      for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->Signalled()) {
          objects[i]->Consume();
          return WAIT_OBJECT_0 + i;
        }
      }
    }
    // A zero timeout checks once and never blocks.
    if (timeoutMs == 0 || kernel::Clock::now() >= deadline) return WAIT_TIMEOUT;
    kernel::WaitChanged(lock, deadline);
  }
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) { return WaitForMultipleObjects(1, &handle, FALSE, timeoutMs); }

void Sleep(DWORD ms) {
  // Self is called first, so even a zero sleep registers a thread not started here.
  ThreadState& self = Self();
  auto deadline = kernel::DeadlineAfter(ms);
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  // Ends early on a stop request for this thread, which wakes it through the shared notification.
  std::unique_lock<std::mutex> lock(GLock());
  while (!self.stop.load() && kernel::Clock::now() < deadline) kernel::WaitChanged(lock, deadline);
}

DWORD GetTickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(kernel::Clock::now().time_since_epoch()).count();
  // Keeps the low 32 bits, so the value wraps after 2^32 ms, about 49.7 days.
  return static_cast<DWORD>(static_cast<std::uint64_t>(ms));
}

void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  // A recursive mutex, so one thread may enter repeatedly and must leave as many times.
  if (cs) cs->impl = new std::recursive_mutex;
}
void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs) return;
  delete cs->impl;
  cs->impl = nullptr;
}
void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  // Calls on a section that was never initialised or has been deleted do nothing, and TryEnter
  // then reports failure.
  if (cs && cs->impl) cs->impl->lock();
}
void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  if (cs && cs->impl) cs->impl->unlock();
}
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) { return cs && cs->impl && cs->impl->try_lock(); }

// Both return the value after the change.
LONG InterlockedIncrement(LONG volatile* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(LONG volatile* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }
// Returns the value held before the exchange.
LONG InterlockedExchange(LONG volatile* target, LONG value) {
  return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

// initiallyOwn sets the event's initial signalled state.
CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, const char16_t* name, LPSECURITY_ATTRIBUTES security)
    : m_hObject(CreateEvent(security, manualReset, initiallyOwn, name)) {}
CEvent::~CEvent() {
  if (m_hObject) CloseHandle(m_hObject);
}

CWinThread::~CWinThread() {
  if (m_hThread) CloseHandle(m_hThread);
}

static DWORD WinThreadStart(LPVOID param) {
  auto* thread = static_cast<CWinThread*>(param);
  AFX_THREADPROC proc = nullptr;
  LPVOID arg = nullptr;
  {
    // Read under the lock: AfxBeginThread fills the object before it resumes us.
    std::lock_guard<std::mutex> lock(GLock());
    proc = thread->m_pfnThreadProc;
    arg = thread->m_pThreadParams;
  }
  // proc runs without the lock.
  UINT code = proc(arg);
  // Auto-delete objects are freed by their own thread after proc returns, so the caller must not
  // use the pointer after that.
  if (thread->m_bAutoDelete) delete thread;
  return code;
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize, DWORD createFlags,
                           LPSECURITY_ATTRIBUTES security) {
  if (!proc) return nullptr;
  auto* thread = new CWinThread;
  {
    std::lock_guard<std::mutex> lock(GLock());
    thread->m_pfnThreadProc = proc;
    thread->m_pThreadParams = param;
  }
  DWORD id = 0;
  // Always created suspended, so m_hThread, m_nThreadID and the priority are set before the
  // routine runs.
  HANDLE handle = CreateThread(security, stackSize, WinThreadStart, thread, CREATE_SUSPENDED, &id);
  if (!handle) {
    delete thread;
    return nullptr;
  }
  thread->m_hThread = handle;
  thread->m_nThreadID = id;
  ::SetThreadPriority(handle, priority);
  // Resumed only when the caller did not ask for a suspended start.
  if (!(createFlags & CREATE_SUSPENDED)) ::ResumeThread(handle);
  return thread;
}
