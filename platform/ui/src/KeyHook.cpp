/*
 * Emulates low-level keyboard hooks on top of Qt. SetWindowsHookExW records a procedure in a
 * process-wide list and installs one application event filter. That filter turns each key press or
 * release reaching a top-level QWindow into a KBDLLHOOKSTRUCT and hands it to the newest
 * procedure. A procedure passes the key on through CallNextHookEx, which walks toward older
 * entries using the shared g_calling position. A nonzero answer from the chain makes the filter
 * consume the Qt event, and UnhookWindowsHookEx takes the filter down with the last entry.
 */
#include "platform/KeyHook.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>
#include <map>
#include <vector>

#include "WndBridge.h"
#include "platform/WinUser.h"

namespace platform {
namespace {

struct Hook {
  HHOOK handle;
  HOOKPROC proc;
};

// Newest last; called from the end.
std::vector<Hook>& Hooks() {
  static std::vector<Hook> hooks;
  return hooks;
}
// The position of the hook being called, for CallNextHookEx.
int g_calling = -1;
// Handles come from this counter, stepping by 4 per registration, so each registration in a run
// gets a distinct value.
std::uintptr_t g_nextHandle = 0x7000;

// Every key of this program's windows arrives at its top-level QWindow
// before the widget with the focus gets it; the hooks see it there, once.
class KeyFilter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (!qobject_cast<QWindow*>(watched)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool up = type == QEvent::KeyRelease;
    // The controller repeats a held key as presses only: the system's
    // repeated releases take the answer of the press before them.
    if (up && key->isAutoRepeat()) return swallowed_[key->key()];
    DWORD vk = 0, scan = 0;
    // Keys in the DeviceKeyOf table take its codes, scan code included; any other key gets its
    // virtual key from VirtualKeyOfEvent and a scan code of 0.
    if (!DeviceKeyOf(key->key(), &vk, &scan)) vk = VirtualKeyOfEvent(key);
    // Alt counts as down when it is held as a modifier or is itself the key, and Alt selects the
    // WM_SYS* messages below.
    const bool alt = (key->modifiers() & Qt::AltModifier) != 0 || key->key() == Qt::Key_Alt;
    KBDLLHOOKSTRUCT record{};
    record.vkCode = vk;
    record.scanCode = scan;
    record.flags = (up ? LLKHF_UP : 0u) | (alt ? LLKHF_ALTDOWN : 0u);
    // Milliseconds since the epoch, cut to 32 bits.
    record.time = static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch());
    const UINT message = alt ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    const bool swallow = Run(message, record);
    // Only presses store their answer; a repeated release with no stored press reads the map's
    // default, false.
    if (!up) swallowed_[key->key()] = swallow;
    return swallow;
  }

  // g_calling is saved and restored so a key arriving while a hook runs leaves the outer chain
  // position intact; the hook is copied so its procedure stays at hand even if the list changes
  // during the call.
  static bool Run(UINT message, KBDLLHOOKSTRUCT& record) {
    std::vector<Hook>& hooks = Hooks();
    if (hooks.empty()) return false;
    const int keep = g_calling;
    g_calling = static_cast<int>(hooks.size()) - 1;
    const Hook hook = hooks[static_cast<size_t>(g_calling)];
    const LRESULT r = hook.proc(HC_ACTION, message, reinterpret_cast<LPARAM>(&record));
    g_calling = keep;
    return r != 0;
  }

 private:
  std::map<int, bool> swallowed_;
};

KeyFilter* g_filter = nullptr;

void AttachFilter() {
  // Needs a QCoreApplication; a hook set before one exists gets no filter until a later
  // SetWindowsHookExW call.
  if (g_filter || !QCoreApplication::instance()) return;
  g_filter = new KeyFilter;
  QCoreApplication::instance()->installEventFilter(g_filter);
}

void DetachFilter() {
  if (!g_filter) return;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(g_filter);
  delete g_filter;
  g_filter = nullptr;
}

}  // namespace

BOOL DeviceKeyOf(int qtKey, DWORD* virtualKey, DWORD* scanCode) {
  struct Row {
    int qt;
    DWORD vk;
    DWORD scan;
  };
  static const Row kTable[] = {
      {Qt::Key_F1, 112, 0x3B},  {Qt::Key_F2, 113, 0x3C},  {Qt::Key_F3, 114, 0x3D},  {Qt::Key_F4, 115, 0x3E},
      {Qt::Key_F9, 193, 0},     {Qt::Key_F10, 194, 0},    {Qt::Key_F11, 195, 0},    {Qt::Key_F12, 196, 0},
      {Qt::Key_Super_L, 91, 77},
  };
  for (const Row& row : kTable) {
    if (row.qt != qtKey) continue;
    if (virtualKey) *virtualKey = row.vk;
    if (scanCode) *scanCode = row.scan;
    return TRUE;
  }
  return FALSE;
}

}  // namespace platform

HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE, DWORD threadId) {
  // Only global low-level keyboard hooks are taken: any other type, a null procedure or a nonzero
  // thread id fails with ERROR_INVALID_PARAMETER.
  if (idHook != WH_KEYBOARD_LL || !proc || threadId != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HHOOK handle = reinterpret_cast<HHOOK>(platform::g_nextHandle);
  platform::g_nextHandle += 4;
  platform::Hooks().push_back(platform::Hook{handle, proc});
  platform::AttachFilter();
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  std::vector<platform::Hook>& hooks = platform::Hooks();
  auto it = std::find_if(hooks.begin(), hooks.end(), [hook](const platform::Hook& h) { return h.handle == hook; });
  if (it == hooks.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  hooks.erase(it);
  // The filter stays installed only while at least one hook is set.
  if (hooks.empty()) platform::DetachFilter();
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK, int code, WPARAM wParam, LPARAM lParam) {
  std::vector<platform::Hook>& hooks = platform::Hooks();
  // The HHOOK argument is not read: the next procedure is the one just below the hook now running.
  // With three hooks the filter calls index 2, its CallNextHookEx calls 1, that one's calls 0, and
  // a call from 0 returns 0. Outside any hook call g_calling is -1 and the result is 0.
  const int next = platform::g_calling - 1;
  if (platform::g_calling < 0 || next < 0 || next >= static_cast<int>(hooks.size())) return 0;
  const int keep = platform::g_calling;
  platform::g_calling = next;
  const LRESULT r = hooks[static_cast<size_t>(next)].proc(code, wParam, lParam);
  platform::g_calling = keep;
  return r;
}
