// CWnd state, geometry, drawing, scroll bars and menus.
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
#include <QWindow>
#include <algorithm>
#include <vector>

#include "RegistryNotice.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"
#include "platform/Dialog.h"
#include "platform/Notifier.h"
#include "platform/Screen.h"

using platform::CStringOf;
using platform::QStringOf;
using platform::WndBridge;
using platform::kPostedInvalidate;
using platform::OffUiThread;

// ---------------------------------------------------------------- state and geometry

namespace {
// A window without owner shown while a modal dialog runs takes taps and keys,
// as on the controller, where a modal dialog disables its owners only: it
// goes with the dialog in front, which then does not block it.
void LetThroughModalDialog(QWidget* w) {
  // This acts only on a parentless, non-modal top-level window while some other modal widget is
  // active. winId() forces the native window to exist so that windowHandle() is not null. The
  // transient parent is set to the modal dialog's window.
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || modal == w || !w->isWindow() || w->parentWidget() || w->windowModality() != Qt::NonModal) return;
  w->winId();
  if (QWindow* handle = w->windowHandle()) handle->setTransientParent(modal->window()->windowHandle());
}
}  // namespace

// It returns the previous visibility. WM_SHOWWINDOW is sent only when the state really changes,
// after the widget has changed. While hiding, the ActivationHandOver object stays alive across
// hide(). When showing, the transient parent is set before show() so it takes effect on the first
// showing. Raising happens for every show command except SW_SHOWNA and SW_SHOWNOACTIVATE, even if
// the window was already visible.
BOOL CWnd::ShowWindow(int cmd) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  BOOL was = !w->isHidden();
  if (cmd == SW_HIDE) {
    if (was) {
      platform::ActivationHandOver handOver(w, platform::ActivationHandOver::Owned::Stay);
      w->hide();
      ::SendMessage(m_hWnd, WM_SHOWWINDOW, FALSE, 0);
    }
  } else {
    if (!was) {
      LetThroughModalDialog(w);
      w->show();
      ::SendMessage(m_hWnd, WM_SHOWWINDOW, TRUE, 0);
      if (w->isWindow()) platform::TellRegistrySetAsideOnShow(m_hWnd);
    }
    if (cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && w->isWindow()) {
      w->raise();
      // A modeless dialog shown is the active window too, as a modal one
      // is (Qt's own showing activates only a modal window).
      if (dynamic_cast<CDialog*>(this) && !was && w->windowModality() == Qt::NonModal) w->activateWindow();
    }
  }
  return was;
}

// It returns the previous disabled state. WM_ENABLE is sent only on a real change. For example,
// enabling an already enabled window returns FALSE and sends nothing.
BOOL CWnd::EnableWindow(BOOL enable) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  BOOL wasDisabled = !w->isEnabled();
  w->setEnabled(enable != FALSE);
  if (wasDisabled == (enable == FALSE)) return wasDisabled;
  ::SendMessage(m_hWnd, WM_ENABLE, enable, 0);
  return wasDisabled;
}

// An explicitly hidden widget, from this one up to and including its top-level window, makes the
// result FALSE. Owners beyond the top-level window are not checked. A window without a widget is
// never visible.
BOOL CWnd::IsWindowVisible() const {
  for (QWidget* w = GetWidget(); w; w = w->parentWidget()) {
    if (w->isHidden()) return FALSE;
    if (w->isWindow()) break;
  }
  return GetWidget() != nullptr;
}

BOOL CWnd::IsWindowEnabled() const {
  QWidget* w = GetWidget();
  return w && w->isEnabled();
}

// A child's y is moved down by its parent's caption height, so client y 0 sits below the caption
// drawn inside the parent widget. Negative sizes are clamped to 0.
void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  QWidget* w = GetWidget();
  if (!w) return;
  // A child's place is in its parent's client coordinates.
  if (!w->isWindow()) y += platform::CaptionTop(w->parentWidget());
  w->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
  if (repaint) Invalidate();
}

// It starts from the current geometry, so SWP_NOMOVE and SWP_NOSIZE keep those parts. HWND_BOTTOM
// lowers the window. A different window with a widget puts this one under it, and anything else,
// null included, raises it. When both SWP_SHOWWINDOW and SWP_HIDEWINDOW are given, the show runs
// first and then the hide.
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  QRect g = w->geometry();
  if (!(flags & SWP_NOMOVE)) g.moveTo(x, w->isWindow() ? y : y + platform::CaptionTop(w->parentWidget()));
  if (!(flags & SWP_NOSIZE)) g.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
  w->setGeometry(g);
  if (!(flags & SWP_NOZORDER)) {
    HWND h = after ? after->m_hWnd : nullptr;
    if (h == HWND_BOTTOM)
      w->lower();
    else if (after && after->GetWidget() && after->GetWidget() != w)
      w->stackUnder(after->GetWidget());
    else
      w->raise();
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  return TRUE;
}

// The client height leaves out the caption. For example, a 200-pixel widget with a 24-pixel
// caption gives bottom 176.
void CWnd::GetClientRect(LPRECT r) const {
  if (!r) return;
  QWidget* w = GetWidget();
  *r = w ? RECT{0, 0, w->width(), w->height() - platform::CaptionTop(w)} : RECT{0, 0, 0, 0};
}

// Unlike the client rectangle, this covers the whole widget, caption included, in screen
// coordinates.
void CWnd::GetWindowRect(LPRECT r) const {
  if (!r) return;
  QWidget* w = GetWidget();
  if (!w) {
    *r = RECT{0, 0, 0, 0};
    return;
  }
  QPoint p = w->mapToGlobal(QPoint(0, 0));
  *r = RECT{p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
}

// The caption height is subtracted here and added back in ClientToScreen, so the two are exact
// inverses.
void CWnd::ScreenToClient(LPPOINT p) const {
  QWidget* w = GetWidget();
  if (!p || !w) return;
  QPoint q = w->mapFromGlobal(QPoint(p->x, p->y));
  *p = POINT{q.x(), q.y() - platform::CaptionTop(w)};
}

// This relies on RECT's layout, reading left/top and right/bottom as two POINTs.
void CWnd::ScreenToClient(LPRECT r) const {
  if (!r) return;
  ScreenToClient(reinterpret_cast<LPPOINT>(&r->left));
  ScreenToClient(reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::ClientToScreen(LPPOINT p) const {
  QWidget* w = GetWidget();
  if (!p || !w) return;
  QPoint q = w->mapToGlobal(QPoint(p->x, p->y + platform::CaptionTop(w)));
  *p = POINT{q.x(), q.y()};
}

void CWnd::ClientToScreen(LPRECT r) const {
  if (!r) return;
  ClientToScreen(reinterpret_cast<LPPOINT>(&r->left));
  ClientToScreen(reinterpret_cast<LPPOINT>(&r->right));
}

// Each point goes through screen coordinates; a null target leaves the points in screen
// coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT p, UINT count) const {
  if (!p) return;
  for (UINT i = 0; i < count; ++i) {
    ClientToScreen(&p[i]);
    if (to) to->ScreenToClient(&p[i]);
  }
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT r) const {
  if (r) MapWindowPoints(to, reinterpret_cast<LPPOINT>(r), 2);
}

// The previous focus is captured before focus moves. A widget with a focus proxy hands focus to
// the proxy instead.
CWnd* CWnd::SetFocus() {
  CWnd* old = GetFocus();
  if (QWidget* w = GetWidget()) {
    if (QWidget* proxy = w->focusProxy())
      proxy->setFocus(Qt::OtherFocusReason);
    else
      w->setFocus(Qt::OtherFocusReason);
  }
  return old;
}

CWnd* CWnd::SetActiveWindow() {
  CWnd* old = GetActiveWindow();
  if (QWidget* w = GetWidget()) w->activateWindow();
  return old;
}

BOOL CWnd::SetForegroundWindow() {
  if (QWidget* w = GetWidget()) {
    w->raise();
    w->activateWindow();
    return TRUE;
  }
  return FALSE;
}

void CWnd::BringWindowToTop() {
  if (QWidget* w = GetWidget()) w->raise();
}

// With no alternate window, a window too large for the work area is centred on the whole screen.
// For example, a 480x640 window with a 480x600 work area on a 480x640 screen lands at (0,0) and is
// clamped to the screen. A 400x300 window in a work area of (0,0,480,600) lands at (40,150) and is
// kept within the work area. A child is centred in global coordinates, then mapped into its
// parent, and is not clamped.
void CWnd::CenterWindow(CWnd* alternate) {
  QWidget* w = GetWidget();
  if (!w) return;
  RECT wa = platform::GetWorkArea();
  QRect work(wa.left, wa.top, wa.right - wa.left, wa.bottom - wa.top);
  SIZE ss = platform::GetScreenSize();
  QRect screen(0, 0, ss.cx, ss.cy);
  bool fitsWork = w->width() <= work.width() && w->height() <= work.height();
  QRect area;
  if (alternate && alternate->GetWidget()) {
    QWidget* a = alternate->GetWidget();
    area = QRect(a->mapToGlobal(QPoint(0, 0)), a->size());
  } else {
    // A window made for the whole screen (a splash picture) keeps it.
    area = fitsWork || !w->isWindow() ? work : screen;
  }
  // As Windows does it: a window as big as the area stays at its corner
  // (QRect::center() would put it one pixel up and left).
  QPoint c(area.left() + (area.width() - w->width()) / 2, area.top() + (area.height() - w->height()) / 2);
  if (!w->isWindow() && w->parentWidget()) c = w->parentWidget()->mapFromGlobal(c);
  w->move(c);
  if (!w->isWindow()) return;
  if (fitsWork || w->width() > screen.width() || w->height() > screen.height()) {
    platform::KeepWithinWorkArea(w);
  } else {
    // Larger than the work area, within the screen: kept on the screen.
    QRect g = w->geometry();
    g.moveLeft(std::clamp(g.left(), 0, screen.width() - g.width()));
    g.moveTop(std::clamp(g.top(), 0, screen.height() - g.height()));
    w->move(g.topLeft());
  }
}

namespace platform {
// Sizes are shrunk first so the window can fit. The right and bottom edges are pulled in before
// the left and top, so the top-left corner wins when both sides overflow. Geometry is set only if
// it changed.
void KeepWithinWorkArea(QWidget* w) {
  if (!w || !w->isWindow()) return;
  RECT r = GetWorkArea();
  QRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
  QRect g = w->geometry();
  if (g.width() > area.width()) g.setWidth(area.width());
  if (g.height() > area.height()) g.setHeight(area.height());
  if (g.right() > area.right()) g.moveRight(area.right());
  if (g.bottom() > area.bottom()) g.moveBottom(area.bottom());
  if (g.left() < area.left()) g.moveLeft(area.left());
  if (g.top() < area.top()) g.moveTop(area.top());
  if (g != w->geometry()) w->setGeometry(g);
}
}  // namespace platform

// No previous capture is reported, so this always returns null. ReleaseCapture releases whichever
// widget holds the mouse grab.
CWnd* CWnd::SetCapture() {
  if (QWidget* w = GetWidget()) w->grabMouse();
  return nullptr;
}

BOOL CWnd::ReleaseCapture() {
  if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
  return TRUE;
}

// ---------------------------------------------------------------- drawing

void CWnd::Invalidate(BOOL erase) {
  // Off the UI thread, the invalidation is posted instead, with lParam -1 marking the whole
  // window. On the UI thread, the whole rectangle replaces the pending one.
  if (OffUiThread()) {
    ::PostMessage(m_hWnd, kPostedInvalidate, erase ? 1 : 0, -1);
    return;
  }
  QWidget* w = GetWidget();
  if (!w) return;
  bridge_->pendingInvalid = w->rect();
  w->update();
}

// A null rectangle means the whole window. Off the thread, each coordinate keeps only its low 16
// bits; for example, {10,20,300,400} travels as MAKEWPARAM(10,20) and MAKELPARAM(300,400). On the
// thread, the pending area grows in client coordinates, while the widget update is shifted down by
// the caption.
void CWnd::InvalidateRect(LPCRECT r, BOOL erase) {
  if (!r) {
    Invalidate(erase);
    return;
  }
  if (OffUiThread()) {
    // The rectangle travels packed: left and top, right and bottom (16 bits each).
    ::PostMessage(m_hWnd, kPostedInvalidate, MAKEWPARAM(static_cast<WORD>(r->left), static_cast<WORD>(r->top)),
                  MAKELPARAM(static_cast<WORD>(r->right), static_cast<WORD>(r->bottom)));
    return;
  }
  QWidget* w = GetWidget();
  if (!w) return;
  QRect q(r->left, r->top, r->right - r->left, r->bottom - r->top);
  bridge_->pendingInvalid = bridge_->pendingInvalid.united(q.normalized());
  w->update(q.normalized().translated(0, platform::CaptionTop(w)));
}

// The rectangle is ignored, and all pending invalidation is cleared.
void CWnd::ValidateRect(LPCRECT) {
  if (bridge_) bridge_->pendingInvalid = QRect();
}

// For a custom-drawn window, the pending area is cleared, then painted into the retained image,
// and then queued as a widget update. repaint() then paints a visible widget at once rather than
// waiting for the event loop.
void CWnd::UpdateWindow() {
  if (OffUiThread()) return;  // the posted invalidation paints when it arrives
  QWidget* w = GetWidget();
  if (!w) return;
  if (bridge_->customDrawn && !bridge_->pendingInvalid.isEmpty()) {
    // Paint now into the retained image, even while the widget is not on screen.
    QRect r = bridge_->pendingInvalid;
    bridge_->pendingInvalid = QRect();
    bridge_->Paint(r);
    w->update(r.translated(0, platform::CaptionTop(w)));
  }
  if (w->isVisible()) w->repaint();
}

// The area is invalidated before the update so that RDW_UPDATENOW paints it. The region argument
// is ignored.
BOOL CWnd::RedrawWindow(LPCRECT r, CRgn*, UINT flags) {
  if (flags & RDW_INVALIDATE) InvalidateRect(r, flags & RDW_ERASE);
  if (flags & RDW_UPDATENOW) UpdateWindow();
  return TRUE;
}

void CWnd::SetRedraw(BOOL redraw) {
  QWidget* w = GetWidget();
  if (!w) return;
  w->setUpdatesEnabled(redraw != FALSE);
  platform::ControlRedrawChanged(this, redraw != FALSE);
}

// Each DC is allocated here and deleted by ReleaseDC, so every GetDC must be matched by exactly
// one ReleaseDC.
CDC* CWnd::GetDC() { return new CClientDC(this); }

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return 1;
}

// It reports the pending area in client coordinates and returns TRUE only when that area is not
// empty. The erase flag is ignored.
BOOL CWnd::GetUpdateRect(LPRECT r, BOOL) {
  if (!bridge_) return FALSE;
  QRect q = bridge_->pendingInvalid;
  if (r) *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
  return !q.isEmpty();
}

// ---------------------------------------------------------------- scroll bars of a window

int CWnd::SetScrollPos(int, int pos, BOOL) { return pos; }
// Window scroll bars keep no state: the position reads 0 and the range reads 0..0. GetScrollInfo
// zeroes everything but cbSize and returns FALSE, while SetScrollPos simply returns the position
// it was given.
int CWnd::GetScrollPos(int) const { return 0; }
void CWnd::SetScrollRange(int, int, int, BOOL) {}
void CWnd::GetScrollRange(int, LPINT minPos, LPINT maxPos) const {
  if (minPos) *minPos = 0;
  if (maxPos) *maxPos = 0;
}
BOOL CWnd::SetScrollInfo(int, LPSCROLLINFO, BOOL) { return TRUE; }
BOOL CWnd::GetScrollInfo(int, LPSCROLLINFO info, UINT) {
  if (info) *info = SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
  return FALSE;
}
void CWnd::ShowScrollBar(UINT, BOOL) {}

// ---------------------------------------------------------------- menus and boxes

int CWnd::MessageBox(const char16_t* text, const char16_t* caption, UINT type) {
  // Without a caption the window's box says the application's title.
  return ::MessageBox(GetSafeHwnd(), text, caption ? caption : AfxGetAppName(), type);
}

// SetMenu only records the pointer; nothing here shows the menu.
CMenu* CWnd::GetMenu() const { return bridge_ ? bridge_->menu : nullptr; }

BOOL CWnd::SetMenu(CMenu* menu) {
  if (!bridge_) return FALSE;
  bridge_->menu = menu;
  return TRUE;
}
