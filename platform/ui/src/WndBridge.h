// The link between a Qt widget and the window it is for: the HWND of the
// kernel's registry, the C++ window object that currently handles it, and
// the translation of Qt's events into window messages.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>

#include "platform/Message.h"
#include "platform/Wnd.h"

class QKeyEvent;

namespace platform {

class WndBridge : public QObject, public MessageTarget {
 public:
  // The bridge becomes a child of the widget and dies with it.
  WndBridge(QWidget* widget, CWnd* owner, DWORD style, DWORD exStyle, int id);
  ~WndBridge() override;

  static WndBridge* FromWidget(const QWidget* w);
  static WndBridge* FromHwnd(HWND h);
  // The nearest bridged ancestor of a widget (not the widget itself).
  static WndBridge* ParentOf(const QWidget* w);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Inner parts of a control (a combo's edit) report their input as the control's.
  void Watch(QWidget* inner);

  // Sends a WM_COMMAND notification to the parent window.
  void NotifyCommand(UINT code);
  // Sends a WM_NOTIFY record to the parent window; returns the handler's result.
  LRESULT NotifyParent(NMHDR* hdr);

  // Custom-drawn windows: paint through WM_ERASEBKGND and WM_PAINT.
  void Paint(const QRect& rect);
  QImage* Surface();

  // Window destruction: WM_DESTROY to this window and its children, then the
  // handles go away and the widget is deleted later.
  void Destroy();

  QPointer<QWidget> widget;
  HWND hwnd = nullptr;
  CWnd* wnd = nullptr;             // the object handling messages now
  std::unique_ptr<CWnd> fallback;  // the object a template control starts with
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  bool customDrawn = false;
  bool passToQt = false;  // the default handling of an input message was asked
  int silent = 0;         // programmatic change in progress: no notifications
  bool destroyed = false;
  COLORREF background = 0xffffff;
  LONG_PTR userData = 0;
  CMenu* menu = nullptr;
  std::unique_ptr<QImage> surface;
  QRect paintRect;
  QRect pendingInvalid;
  // The next repaint only shows what a client DC drew: no WM_PAINT for it.
  bool surfaceOnly = false;
  CString text;  // the window text of widgets without one of their own
  // A top-level window's: the last control in it that had the focus and
  // that the input panel types into.
  QPointer<QWidget> lastBox;

 private:
  bool Input(QObject* watched, QEvent* event);
  void ApplyCtlColors();
};

// A plain window drawn by its owner: dialogs, views, frames, custom windows.
class WndWidget : public QWidget {
 public:
  explicit WndWidget(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// Runs posted messages and timers of the user-interface thread from Qt's
// event loop (installed once per process on the thread that calls it).
void InstallMessagePump();
// Walks a message through PreTranslateMessage from its window up to the
// top-level window; true when one of them took it.
bool PreTranslateChain(MSG& msg);
// The application object's PreTranslateMessage (false without one).
bool AppPreTranslate(MSG& msg);
// The virtual key a key event reaches a window with.
UINT VirtualKeyOfEvent(const QKeyEvent* e);
// Held while a window is hidden or destroyed: when the active window goes
// with it, the window system makes the next one active once it is gone, so
// that the keys typed next have a window: its owner, else the program's
// window that was last in front. The focus returns with the activation to
// the control that had it there. A modal dialog or box hands the activation
// back itself as it ends. A window merely hidden leaves the windows it owns
// shown: one of them that is active stays so.
class ActivationHandOver {
 public:
  enum class Owned { GoToo, Stay };
  explicit ActivationHandOver(QWidget* closing, Owned owned = Owned::GoToo);
  ~ActivationHandOver();
  ActivationHandOver(const ActivationHandOver&) = delete;
  ActivationHandOver& operator=(const ActivationHandOver&) = delete;

 private:
  QPointer<QWidget> next_;
};
// A guard that keeps programmatic changes from notifying the parent.
struct Silence {
  explicit Silence(WndBridge* b) : bridge(b) {
    if (bridge) ++bridge->silent;
  }
  ~Silence() {
    if (bridge) --bridge->silent;
  }
  WndBridge* bridge;
};

}  // namespace platform
