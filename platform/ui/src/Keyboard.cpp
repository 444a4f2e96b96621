/*
 * Synthesizes key input for the focused window: keybd_event posts WM_KEYDOWN or WM_KEYUP with a
 * packed lParam, and MapVirtualKey answers scan codes for a few keys.
 */
#include "platform/Keyboard.h"

#include "platform/Wnd.h"

void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR) {
  HWND target = ::GetFocus();
  // With no focused window the event is dropped.
  if (!target) return;
  const bool up = (flags & KEYEVENTF_KEYUP) != 0;
  // Repeat count 1, the scan code in bits 16-23, previous state and
  // transition bits set for a release.
  LPARAM lParam = 1 | (static_cast<LPARAM>(scanCode) << 16);
  if (flags & KEYEVENTF_EXTENDEDKEY) lParam |= 1L << 24;
  if (up) lParam |= (1L << 30) | (1L << 31);
  ::PostMessage(target, up ? WM_KEYUP : WM_KEYDOWN, virtualKey, lParam);
}

UINT MapVirtualKey(UINT code, UINT mapType) {
  // Other mapping types, and keys not listed, give 0.
  if (mapType != MAPVK_VK_TO_VSC) return 0;
  switch (code) {
    case VK_DECIMAL:
      return 0x53;
    case VK_RETURN:
      return 0x1C;
    case VK_ESCAPE:
      return 0x01;
    case VK_BACK:
      return 0x0E;
    case VK_TAB:
      return 0x0F;
    case VK_SPACE:
      return 0x39;
    default:
      return 0;
  }
}
