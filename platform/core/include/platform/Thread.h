// Threads, events, critical sections and waits with the Windows names.
//
// Handles of threads and events live in the platform's handle table
// (Handle.h), beside files and ports; CloseHandle releases any of them.
//
// TerminateThread and SuspendThread have no safe POSIX meaning. Here
// TerminateThread is a cooperative stop: the thread's stop flag is set, its
// blocking platform calls are woken (a cross-thread SendMessage returns 0,
// WaitCommEvent and GetMessage return FALSE/0, Sleep returns at once), the
// handle is signalled with the given exit code, and the thread is abandoned:
// it runs on until its procedure returns, on objects it shares ownership of,
// so nothing it touches is freed under it. SuspendThread only counts.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/Handle.h"
#include "platform/Types.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 WAIT_ABANDONED
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u

#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7fffffff

struct SECURITY_ATTRIBUTES;  // defined in File.h
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);
using PTHREAD_START_ROUTINE = LPTHREAD_START_ROUTINE;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, std::size_t stackSize, LPTHREAD_START_ROUTINE start, LPVOID param,
                    DWORD creationFlags, LPDWORD threadId);
// Starts a thread created suspended; returns the previous suspend count.
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);
BOOL TerminateThread(HANDLE thread, DWORD exitCode);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);
// Priorities are accepted and remembered; the host scheduler decides.
BOOL SetThreadPriority(HANDLE thread, int priority);
int GetThreadPriority(HANDLE thread);
DWORD GetCurrentThreadId();
DWORD GetThreadId(HANDLE thread);
HANDLE GetCurrentThread();  // a pseudo handle, valid for the priority calls
DWORD GetCurrentProcessId();
HANDLE GetCurrentProcess();

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, const char16_t* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
BOOL PulseEvent(HANDLE event);

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);

void Sleep(DWORD ms);
// Milliseconds since an arbitrary start, wrapping at 2^32 as on Windows.
DWORD GetTickCount();

// A recursive lock, as on Windows.
struct CRITICAL_SECTION {
  std::recursive_mutex* impl = nullptr;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);

LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
LONG InterlockedExchange(LONG volatile* target, LONG value);

class CSyncObject {
 public:
  virtual ~CSyncObject() = default;
  virtual BOOL Lock(DWORD timeoutMs = INFINITE) = 0;
  virtual BOOL Unlock() = 0;
};

class CCriticalSection : public CSyncObject {
 public:
  CCriticalSection() = default;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;
  BOOL Lock() {
    m_mutex.lock();
    return TRUE;
  }
  BOOL Lock(DWORD) override { return Lock(); }
  BOOL Unlock() override {
    m_mutex.unlock();
    return TRUE;
  }

 private:
  std::recursive_mutex m_mutex;
};

class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE) : m_object(object) {
    if (initialLock) Lock();
  }
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;
  BOOL Lock(DWORD timeoutMs = INFINITE) {
    if (!m_object || m_locked) return m_locked;
    m_locked = m_object->Lock(timeoutMs);
    return m_locked;
  }
  BOOL Unlock() {
    if (m_object && m_locked) m_object->Unlock();
    m_locked = FALSE;
    return TRUE;
  }
  BOOL IsLocked() const { return m_locked; }

 private:
  CSyncObject* m_object;
  BOOL m_locked = FALSE;
};

// An event object that owns its handle.
class CEvent : public CSyncObject {
 public:
  explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, const char16_t* name = nullptr,
                  LPSECURITY_ATTRIBUTES security = nullptr);
  ~CEvent() override;
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;
  BOOL SetEvent() { return ::SetEvent(m_hObject); }
  BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
  BOOL PulseEvent() { return ::PulseEvent(m_hObject); }
  BOOL Lock(DWORD timeoutMs = INFINITE) override { return WaitForSingleObject(m_hObject, timeoutMs) == WAIT_OBJECT_0; }
  BOOL Unlock() override { return TRUE; }
  operator HANDLE() const { return m_hObject; }
  HANDLE m_hObject;
};

using AFX_THREADPROC = UINT (*)(LPVOID);

// A worker thread object as MFC gives it: AfxBeginThread creates it, and with
// m_bAutoDelete (the default) it deletes itself, closing m_hThread, when the
// thread ends.
class CWinThread : public CObject {
 public:
  CWinThread() = default;
  ~CWinThread() override;
  CWinThread(const CWinThread&) = delete;
  CWinThread& operator=(const CWinThread&) = delete;
  DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
  DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
  BOOL SetThreadPriority(int priority) { return ::SetThreadPriority(m_hThread, priority); }
  int GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
  operator HANDLE() const { return m_hThread; }

  HANDLE m_hThread = nullptr;
  DWORD m_nThreadID = 0;
  BOOL m_bAutoDelete = TRUE;

  // What AfxBeginThread runs.
  AFX_THREADPROC m_pfnThreadProc = nullptr;
  LPVOID m_pThreadParams = nullptr;
};

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL,
                           UINT stackSize = 0, DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

namespace platform {

// True when TerminateThread was called on the calling thread: its procedure
// should return soon.
bool StopRequested();
// An eventfd that becomes readable when the calling thread is asked to stop;
// blocking calls poll it beside their own descriptors.
int StopFd();

// --- Waitable kernel objects ---

// A KernelObject kind that WaitForSingleObject/WaitForMultipleObjects accept
// (events, threads, ...) also derives from Waitable. Signalled and Consume
// are called with WaitLock() held; whoever changes what Signalled reports
// does it under WaitLock() and then calls NotifyWaiters().
class Waitable {
 public:
  virtual ~Waitable() = default;
  virtual bool Signalled() const = 0;
  // A successful wait took the signal (auto-reset events).
  virtual void Consume() {}
};

std::mutex& WaitLock();
void NotifyWaiters();

}  // namespace platform
