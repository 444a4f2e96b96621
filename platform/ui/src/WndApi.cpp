// Window functions on handles and the window class registry.
#include "platform/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <vector>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Notifier.h"
#include "platform/Screen.h"

using platform::CStringOf;
using platform::QStringOf;
using platform::WndBridge;
using platform::kPostedInvalidate;
using platform::OffUiThread;

// ---------------------------------------------------------------- window classes and free functions

const char16_t* AfxRegisterWndClass(UINT, HCURSOR, HBRUSH, HICON) { return u"AfxWnd"; }
// Registration records nothing and always reports success; AfxRegisterWndClass likewise ignores
// its arguments and returns one fixed class name.
BOOL AfxRegisterClass(WNDCLASS*) { return TRUE; }

HWND GetFocus() {
  CWnd* w = CWnd::GetFocus();
  return w ? w->m_hWnd : nullptr;
}
// Returns the handle of the window that held the focus before, taken from what CWnd::SetFocus
// returns; an unknown handle changes nothing and yields null.
HWND SetFocus(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  CWnd* old = w ? w->SetFocus() : nullptr;
  return old ? old->m_hWnd : nullptr;
}
// Like the wrappers below, it looks the handle up with CWnd::FromHandle and answers FALSE, 0 or
// null when no window object is found.
BOOL ShowWindow(HWND h, int cmd) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->ShowWindow(cmd) : FALSE;
}
BOOL EnableWindow(HWND h, BOOL enable) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->EnableWindow(enable) : FALSE;
}
BOOL IsWindowVisible(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->IsWindowVisible() : FALSE;
}
BOOL IsWindowEnabled(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->IsWindowEnabled() : FALSE;
}
BOOL DestroyWindow(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->DestroyWindow() : FALSE;
}
// Off the user-interface thread no widget is touched: the request is posted to the window instead.
// Without a rectangle, wParam carries the erase flag as 0 or 1 and lParam is -1 for the whole
// window. With one, each edge is cut to 16 bits; e.g. (10,20)-(300,200) posts wParam
// MAKEWPARAM(10,20) and lParam MAKELPARAM(300,200), and the erase flag is not sent.
BOOL InvalidateRect(HWND h, const RECT* r, BOOL erase) {
  if (OffUiThread()) {
    if (!::IsWindow(h)) return FALSE;
    if (!r) return ::PostMessage(h, kPostedInvalidate, erase ? 1 : 0, -1);
    return ::PostMessage(h, kPostedInvalidate, MAKEWPARAM(static_cast<WORD>(r->left), static_cast<WORD>(r->top)),
                         MAKELPARAM(static_cast<WORD>(r->right), static_cast<WORD>(r->bottom)));
  }
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return FALSE;
  w->InvalidateRect(r, erase);
  return TRUE;
}
BOOL UpdateWindow(HWND h) {
  // Off the user-interface thread nothing is painted; the result only tells whether the handle
  // names a window.
  if (OffUiThread()) return ::IsWindow(h);
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return FALSE;
  w->UpdateWindow();
  return TRUE;
}
BOOL GetClientRect(HWND h, LPRECT r) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return FALSE;
  w->GetClientRect(r);
  return TRUE;
}
BOOL GetWindowRect(HWND h, LPRECT r) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return FALSE;
  w->GetWindowRect(r);
  return TRUE;
}
BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return FALSE;
  w->MoveWindow(x, y, cx, cy, repaint);
  return TRUE;
}
// A null or unknown insert-after handle reaches SetWindowPos as a null CWnd.
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->SetWindowPos(CWnd::FromHandle(after), x, y, cx, cy, flags) : FALSE;
}
// The output handle stays null when the parent is unknown or GetDlgItem does not fill it.
HWND GetDlgItem(HWND h, int id) {
  CWnd* w = CWnd::FromHandle(h);
  HWND out = nullptr;
  if (w) w->GetDlgItem(id, &out);
  return out;
}
HWND GetParent(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  CWnd* p = w ? w->GetParent() : nullptr;
  return p ? p->m_hWnd : nullptr;
}
LONG_PTR GetWindowLong(HWND h, int index) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->GetWindowLong(index) : 0;
}
LONG_PTR SetWindowLong(HWND h, int index, LONG_PTR value) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->SetWindowLong(index, value) : 0;
}
BOOL SetWindowText(HWND h, const char16_t* text) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return FALSE;
  w->SetWindowText(text);
  return TRUE;
}
int GetWindowText(HWND h, char16_t* buffer, int maxCount) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->GetWindowText(buffer, maxCount) : 0;
}
BOOL SetForegroundWindow(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->SetForegroundWindow() : FALSE;
}
HWND FindWindow(const char16_t* className, const char16_t* windowName) {
  CWnd* w = CWnd::FindWindow(className, windowName);
  return w ? w->m_hWnd : nullptr;
}
BOOL ScreenToClient(HWND h, LPPOINT p) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return FALSE;
  w->ScreenToClient(p);
  return TRUE;
}
BOOL ClientToScreen(HWND h, LPPOINT p) {
  CWnd* w = CWnd::FromHandle(h);
  if (!w) return FALSE;
  w->ClientToScreen(p);
  return TRUE;
}
// Only Shift, Control, Alt and the left mouse button are reported. A pressed one yields 0x8000,
// which as a short is negative, so tests for a value below zero or for that bit both see it. The
// low toggle bit is never set, and any other key reads as 0.
short GetKeyState(int vk) {
  Qt::KeyboardModifiers m = QApplication::queryKeyboardModifiers();
  bool down = (vk == VK_SHIFT && (m & Qt::ShiftModifier)) || (vk == VK_CONTROL && (m & Qt::ControlModifier)) ||
              (vk == VK_MENU && (m & Qt::AltModifier)) ||
              (vk == VK_LBUTTON && (QApplication::mouseButtons() & Qt::LeftButton));
  return down ? static_cast<short>(0x8000) : 0;
}
// Gives the same current state as GetKeyState, with no record of presses between calls.
short GetAsyncKeyState(int vk) { return GetKeyState(vk); }
BOOL MessageBeep(UINT) {
  QApplication::beep();
  return TRUE;
}
// The point is in global screen coordinates, as QCursor::pos reports them.
BOOL GetCursorPos(LPPOINT p) {
  if (!p) return FALSE;
  QPoint q = QCursor::pos();
  *p = POINT{q.x(), q.y()};
  return TRUE;
}
// The cursor shape is never changed and no previous cursor is returned.
HCURSOR SetCursor(HCURSOR) { return nullptr; }
HCURSOR LoadCursor(HINSTANCE, const char16_t*) { return nullptr; }
