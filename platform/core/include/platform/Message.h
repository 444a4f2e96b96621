// Window handles and window messages without a window system.
//
// Every window is an HWND of one process-wide registry, owned by the thread
// that registered it. Each thread has its own message queue, created when it
// first needs one. The rules are those the system's code depends on:
// - SendMessage to a window of the calling thread is a direct call; to a
//   window of another thread it blocks until the owner thread has handled it,
//   and while it waits the sender serves messages sent to it, so two threads
//   that send to each other do not deadlock. A window that goes away (or a
//   thread that ends) before the handler runs makes the send return 0.
// - Posted messages and thread messages arrive in order through the owner's
//   loop (GetMessage/PeekMessage + DispatchMessage); WM_TIMER is made when
//   the queue has nothing else, as on Windows.
// - The Qt layer makes every CWnd a MessageTarget and drives the user-interface
//   thread's queue through SetQueueWakeHook + ProcessQueuedMessages.
#pragma once

#include <functional>

#include "platform/Types.h"

#ifndef WM_NULL
#define WM_NULL 0x0000
#endif
#ifndef WM_CREATE
#define WM_CREATE 0x0001
#endif
#ifndef WM_DESTROY
#define WM_DESTROY 0x0002
#endif
#ifndef WM_CLOSE
#define WM_CLOSE 0x0010
#endif
#ifndef WM_QUIT
#define WM_QUIT 0x0012
#endif
#ifndef WM_COMMAND
#define WM_COMMAND 0x0111
#endif
#ifndef WM_TIMER
#define WM_TIMER 0x0113
#endif
#ifndef WM_APP
#define WM_APP 0x8000
#endif

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u
#define PM_NOYIELD 0x0002u

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;
using PMSG = MSG*;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// hwnd: null takes every message of the thread, (HWND)-1 only thread messages.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits; returns 0 on WM_QUIT, -1 on an invalid window filter.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
// TRUE while the calling thread handles a message sent from another thread.
BOOL InSendMessage();

// A timer of a window fires on the window's owner thread; a timer without a
// window (hwnd null) belongs to the calling thread and gets a fresh id.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR idEvent);

// The same text gives the same number (0xC000..0xFFFF) for the process's life.
UINT RegisterWindowMessage(const char16_t* name);

BOOL IsWindow(HWND hwnd);
// The owner thread's id (0 for an invalid window); the process id goes to *pid.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD pid);

namespace platform {

// Anything that receives window messages. The Qt layer's CWnd is one; tests
// and libraries use MessageWindow below. WindowProc runs on the owner thread.
class MessageTarget {
 public:
  virtual ~MessageTarget() = default;
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Registers a target owned by the calling thread and gives it a new handle
// (handles are never reused). The target must stay alive until
// UnregisterWindow returns.
HWND RegisterWindow(MessageTarget* target);
// After this the handle is invalid: pending sends to it return 0, its posted
// messages and its timers are dropped. Call it on the owner thread (normally
// from the target's destructor); it never calls the target.
void UnregisterWindow(HWND hwnd);
// The target of a valid handle, else null. Only safe to use on the owner thread.
MessageTarget* WindowTarget(HWND hwnd);

// A window without a window system: a handle whose messages go to a function.
class MessageWindow : public MessageTarget {
 public:
  using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;
  explicit MessageWindow(Handler handler = {});
  ~MessageWindow() override;
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND GetSafeHwnd() const { return hwnd_; }
  operator HWND() const { return hwnd_; }
  // Replace the handler; call on the owner thread.
  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  // Unregisters early; later messages are dropped.
  void Destroy();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Handler handler_;
  HWND hwnd_ = nullptr;
};

// --- Driving a thread's queue from another event loop (the Qt layer) ---

// Installs, for the calling thread, a function called (from any thread, with
// no lock held) whenever something arrives for that thread: a sent or posted
// message, a thread message, a quit request, or a change of its timers. The
// hook should only schedule a call of ProcessQueuedMessages on that thread.
// An empty function removes the hook.
void SetQueueWakeHook(std::function<void()> hook);

struct QueueResult {
  bool quit = false;        // WM_QUIT was taken from the queue
  int exitCode = 0;         // its wParam
  DWORD nextTimerMs = INFINITE;  // until the next timer is due, INFINITE for none
};

// Serves messages sent to the calling thread, then dispatches its posted
// messages and due timers (each through preTranslate first, which may return
// true to swallow the message) without blocking. Arrivals during the call
// are handled too, up to a bound, so that a flood cannot starve the caller.
QueueResult ProcessQueuedMessages(const std::function<bool(MSG&)>& preTranslate = {});

// Blocks the calling thread until its queue has something for it or the time
// is up; true when something arrived. Does not remove anything.
bool WaitForQueue(DWORD timeoutMs);

// WaitForSingleObject that keeps serving messages sent to the calling thread
// meanwhile, so a thread that joins a worker which may be sending to it
// cannot deadlock. Posted messages stay queued.
DWORD WaitServingSends(HANDLE handle, DWORD timeoutMs);

}  // namespace platform
