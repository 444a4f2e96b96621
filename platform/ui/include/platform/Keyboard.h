// Synthesised key events: keybd_event hands a key press or release to the
// window that has the keyboard focus, as the device's keyboard driver would.
#pragma once

#include "platform/Types.h"

#ifndef VK_DECIMAL
#define VK_DECIMAL 0x6E
#endif
#define KEYEVENTF_EXTENDEDKEY 0x0001u
#define KEYEVENTF_KEYUP 0x0002u
#define MAPVK_VK_TO_VSC 0u

// Posts WM_KEYDOWN (or WM_KEYUP with KEYEVENTF_KEYUP) for the key to the
// focused window; nothing when no window has the focus.
void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo);
// The scan code of a virtual key on a PC keyboard (0 when unknown).
UINT MapVirtualKey(UINT code, UINT mapType);
