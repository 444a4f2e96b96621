// The low-level keyboard hook of the window layer. On the controller a
// program's hook sees every key of the system; here it sees every key of
// this program's windows (frame, dialogs, menus and message boxes alike)
// before any of them does, and other programs' keys are left alone.
//
// The controller's keys that a PC keyboard lacks come from a fixed table of
// Linux keys (Qt key names):
//
//   Linux key          virtual key   scan code
//   F1 .. F4           112 .. 115    0x3B .. 0x3E
//   F9, F10, F11, F12  193, 194, 195, 196   (the device's application keys)
//   Super_L            91            77     (the first half of the decimal pair)
//
// The table's keys reach the windows with these virtual keys too. Every
// other key reports the virtual key the window layer gives it in
// WM_KEYDOWN, with scan code 0.
#pragma once

#include "platform/Types.h"

#define WH_KEYBOARD_LL 20
#define HC_ACTION 0
#define LLKHF_ALTDOWN 0x20u
#define LLKHF_UP 0x80u

struct HHOOK__ {
  int unused;
};
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

// lParam of a WH_KEYBOARD_LL hook: the key record.
struct KBDLLHOOKSTRUCT {
  DWORD vkCode;
  DWORD scanCode;
  DWORD flags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};
using PKBDLLHOOKSTRUCT = KBDLLHOOKSTRUCT*;

// Installs a hook; only WH_KEYBOARD_LL for all threads (0) is known. The
// newest hook is called first; it hands the key on with CallNextHookEx. The
// procedure gets HC_ACTION, the key message (WM_KEYDOWN, WM_KEYUP or their
// WM_SYS variants while Alt is held) and a KBDLLHOOKSTRUCT*; a non-zero
// result swallows the key, which then reaches no window.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
#define SetWindowsHookEx SetWindowsHookExW
BOOL UnhookWindowsHookEx(HHOOK hook);
// The next hook's answer, or 0 (the key goes on) when there is none.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

namespace platform {
// The key record of a Qt key by the table above; FALSE when the key has no
// entry (the caller then uses the window layer's own virtual key).
BOOL DeviceKeyOf(int qtKey, DWORD* virtualKey, DWORD* scanCode);
}  // namespace platform
