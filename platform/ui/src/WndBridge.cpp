#include "WndBridge.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QResizeEvent>
#include <QVariant>
#include <functional>
#include <vector>

#include "UiInternal.h"
#include "WndSurface.h"
#include "platform/FocusOpening.h"
#include "platform/KeyHook.h"

namespace platform {
namespace {

const char* const kBridgeProperty = "platform.bridge";

// Qt hands a key that a widget left unhandled on to its parents, the same
// event object each time, and each of their windows would pre-translate it
// again (a frame would run its key actions once per window between it and
// the focus). A key is pre-translated once, by the first window it reaches:
// true when this event already reached a window below this one. A key sent
// straight to a window (not passed up) is that window's own.
bool KeyPassedUpFrom(const QEvent* event, QWidget* from) {
  // A few recent keys, since a key's handler may send another key before
  // the first is passed on.
  struct Reached {
    const QEvent* event = nullptr;
    QPointer<QWidget> first;
  };
  static Reached recent[8];
  static int next = 0;
  for (Reached& r : recent) {
    if (r.event != event) continue;
    if (from && r.first && r.first != from && from->isAncestorOf(r.first)) return true;
    r.first = from;  // an object reused for a new key
    return false;
  }
  recent[next] = Reached{event, from};
  next = (next + 1) % 8;
  return false;
}

UINT VirtualKey(const QKeyEvent* e) {
  int k = e->key();
  // The controller's own keys come from the hook's key table.
  DWORD device = 0;
  if (DeviceKeyOf(k, &device, nullptr)) return device;
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<UINT>('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<UINT>('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<UINT>(VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Tab:
      return VK_TAB;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Shift:
      return VK_SHIFT;
    case Qt::Key_Control:
      return VK_CONTROL;
    case Qt::Key_Alt:
      return VK_MENU;
    case Qt::Key_Period:
      return 0xBE;
    case Qt::Key_Minus:
      return 0xBD;
    case Qt::Key_Comma:
      return 0xBC;
    default:
      return static_cast<UINT>(e->nativeVirtualKey());
  }
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM w = 0;
  if (buttons & Qt::LeftButton) w |= MK_LBUTTON;
  if (buttons & Qt::RightButton) w |= MK_RBUTTON;
  if (mods & Qt::ShiftModifier) w |= MK_SHIFT;
  if (mods & Qt::ControlModifier) w |= MK_CONTROL;
  return w;
}

// Qt hands an ignored mouse event on to the parent widgets; a window
// message goes to one window only. The event is told by its address, time
// and kind: Qt builds each event in the same place, and a pen-down often
// comes within the millisecond of the move before it.
const QEvent* g_lastMouse = nullptr;
FocusCause g_focusCause = FocusCause::Other;
quint64 g_lastMouseTime = 0;
QEvent::Type g_lastMouseType = QEvent::None;
unsigned long g_focusChanges = 0;
// The control a window had focused when it was shown, until its first focus.
const char* const kOpeningFocusProperty = "platform.openingFocus";
bool g_focusOnOpening = false;
// The program's top-level windows in the order they were last active, the
// latest last: the order in which they lie in front.
std::vector<QPointer<QWidget>> g_activeOrder;

void NoteActive(QWidget* w) {
  std::erase_if(g_activeOrder, [w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
  g_activeOrder.emplace_back(w);
}

bool IsWithin(const QWidget* w, const QWidget* outer) {
  for (; w; w = w->parentWidget())
    if (w == outer) return true;
  return false;
}

// A window that the window system may make active: shown, taking input, and
// none of the shell's windows (the input panel and its button take neither
// activation nor focus).
bool TakesActivation(const QWidget* w, const QWidget* closing) {
  if (!w || !w->isWindow() || !w->isVisible() || !w->isEnabled() || IsWithin(w, closing)) return false;
  if (w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) || w->testAttribute(Qt::WA_ShowWithoutActivating))
    return false;
  const Qt::WindowType type = w->windowType();
  return type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen;
}

}  // namespace

WndBridge::WndBridge(QWidget* w, CWnd* owner, DWORD st, DWORD ex, int ctlId)
    : QObject(w), widget(w), wnd(owner), style(st), exStyle(ex), id(ctlId) {
  hwnd = RegisterWindow(this);
  w->setProperty(kBridgeProperty, QVariant::fromValue(static_cast<void*>(this)));
  w->installEventFilter(this);
  if (owner) owner->AttachBridge(this);
}

WndBridge::~WndBridge() {
  if (hwnd) UnregisterWindow(hwnd);
  hwnd = nullptr;
  if (widget) widget->setProperty(kBridgeProperty, QVariant());
  if (wnd) wnd->DetachBridge();
  wnd = nullptr;
  if (fallback) fallback->DetachBridge();
}

WndBridge* WndBridge::FromWidget(const QWidget* w) {
  if (!w) return nullptr;
  QVariant v = w->property(kBridgeProperty);
  return v.isValid() ? static_cast<WndBridge*>(v.value<void*>()) : nullptr;
}

WndBridge* WndBridge::FromHwnd(HWND h) {
  if (!h) return nullptr;
  return dynamic_cast<WndBridge*>(WindowTarget(h));
}

WndBridge* WndBridge::ParentOf(const QWidget* w) {
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
    if (WndBridge* b = FromWidget(p)) return b;
  }
  return nullptr;
}

LRESULT WndBridge::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* target = wnd ? wnd : fallback.get();
  if (!target) return 0;
  return target->WindowProc(message, wParam, lParam);
}

void WndBridge::Watch(QWidget* inner) {
  if (!inner) return;
  inner->setProperty("platform.watchedBy", QVariant::fromValue(static_cast<void*>(this)));
  inner->installEventFilter(this);
}

void WndBridge::NotifyCommand(UINT code) {
  if (silent || destroyed) return;
  WndBridge* parent = ParentOf(widget);
  if (!parent) return;
  ::SendMessage(parent->hwnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(hwnd));
}

LRESULT WndBridge::NotifyParent(NMHDR* hdr) {
  if (!hdr || destroyed) return 0;
  WndBridge* parent = ParentOf(widget);
  if (!parent) return 0;
  hdr->hwndFrom = hwnd;
  hdr->idFrom = static_cast<UINT_PTR>(id);
  return ::SendMessage(parent->hwnd, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(hdr));
}

QImage* WndBridge::Surface() {
  if (!widget) return nullptr;
  // The client area's: a dialog's caption bar is no part of it.
  QSize want = QSize(widget->width(), widget->height() - CaptionTop(widget)).expandedTo(QSize(1, 1));
  if (!surface || surface->size() != want) {
    auto img = std::make_unique<QImage>(want, QImage::Format_RGB32);
    img->fill(ColorToQRgb(background));
    if (surface) {
      QPainter p(img.get());
      p.drawImage(0, 0, *surface);
    }
    surface = std::move(img);
  }
  return surface.get();
}

void WndBridge::Paint(const QRect& rect) {
  QImage* img = Surface();
  if (!img || destroyed) return;
  QRect keep = paintRect;
  paintRect = rect.intersected(img->rect());
  {
    CDC dc;
    dc.AttachImage(img);
    dc.IntersectClipRect(paintRect.left(), paintRect.top(), paintRect.right() + 1, paintRect.bottom() + 1);
    ::SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  }
  ::SendMessage(hwnd, WM_PAINT, 0, 0);
  paintRect = keep;
}

void WndBridge::Destroy() {
  if (destroyed) return;
  std::vector<WndBridge*> all;
  std::function<void(QWidget*)> collect = [&](QWidget* w) {
    if (WndBridge* b = FromWidget(w)) {
      if (!b->destroyed) all.push_back(b);
    }
    for (QObject* c : w->children())
      if (auto* cw = qobject_cast<QWidget*>(c)) collect(cw);
  };
  if (widget) collect(widget);
  // Parents hear of their end before their children, as on Windows.
  for (WndBridge* b : all) {
    b->destroyed = true;
    ::SendMessage(b->hwnd, WM_DESTROY, 0, 0);
  }
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    WndBridge* b = *it;
    UnregisterWindow(b->hwnd);
    b->hwnd = nullptr;
    CWnd* w = b->wnd;
    b->wnd = nullptr;
    if (b->fallback) b->fallback->DetachBridge();
    if (w) {
      w->DetachBridge();
      w->PostNcDestroy();
    }
  }
  if (widget) {
    {
      ActivationHandOver handOver(widget);
      widget->hide();
    }
    widget->deleteLater();
  }
}

bool WndBridge::eventFilter(QObject* watched, QEvent* event) {
  if (destroyed || !hwnd) return false;
  switch (event->type()) {
    case QEvent::Resize: {
      if (watched != widget) return false;
      QSize s = static_cast<QResizeEvent*>(event)->size();
      pendingInvalid = QRect(QPoint(0, 0), s);
      s.rheight() -= CaptionTop(widget);  // the client area's size
      ::SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(s.width()), static_cast<WORD>(s.height())));
      return false;
    }
    case QEvent::Show:
      if (watched == widget) pendingInvalid = widget->rect();
      if (watched == widget && widget->isWindow() && !event->spontaneous())
        widget->setProperty(kOpeningFocusProperty, QVariant::fromValue(static_cast<void*>(widget->focusWidget())));
      return false;
    case QEvent::Paint:
      if (watched == widget) ApplyCtlColors();
      return false;
    case QEvent::WindowActivate:
      if (watched == widget && widget->isWindow()) NoteActive(widget);
      return false;
    case QEvent::Close:
      if (watched != widget) return false;
      event->ignore();
      ::SendMessage(hwnd, WM_CLOSE, 0, 0);
      return true;
    case QEvent::FocusIn: {
      // The window's first focus, to the control the program focused before
      // the window was shown, is the program's even though it arrives with
      // the window's activation.
      QWidget* top = static_cast<QWidget*>(watched)->window();
      const QVariant opening = top->property(kOpeningFocusProperty);
      if (opening.isValid()) top->setProperty(kOpeningFocusProperty, QVariant());
      const void* openingFocus = opening.isValid() ? opening.value<void*>() : nullptr;
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      g_focusOnOpening = reason == Qt::ActiveWindowFocusReason && openingFocus &&
                         openingFocus == static_cast<void*>(top->focusWidget());
      switch (reason) {
        case Qt::MouseFocusReason:
          g_focusCause = FocusCause::Pen;
          break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
          g_focusCause = FocusCause::Key;
          break;
        case Qt::ActiveWindowFocusReason:
          g_focusCause = g_focusOnOpening ? FocusCause::Program : FocusCause::WindowActivated;
          break;
        case Qt::PopupFocusReason:
          g_focusCause = FocusCause::Popup;
          break;
        case Qt::OtherFocusReason:
          g_focusCause = FocusCause::Program;
          break;
        default:
          g_focusCause = FocusCause::Other;
          break;
      }
      ++g_focusChanges;
      if (widget && widget != top && PanelTypesInto(widget)) {
        if (WndBridge* window = FromWidget(top)) window->lastBox = widget;
      }
      ::SendMessage(hwnd, WM_SETFOCUS, 0, 0);
      return false;
    }
    case QEvent::FocusOut:
      if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        // A Windows edit keeps its selection without the focus; Qt's drops it.
        int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        edit->setProperty("platform.sel", QPoint(start, end));
      }
      ::SendMessage(hwnd, WM_KILLFOCUS, 0, 0);
      return false;
    default:
      return Input(watched, event);
  }
}

bool WndBridge::Input(QObject* watched, QEvent* event) {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  QPoint global;
  bool passedUp = false;
  auto* from = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(event);
      if (g_lastMouse == event && g_lastMouseTime == me->timestamp() && g_lastMouseType == event->type()) return false;
      g_lastMouse = event;
      g_lastMouseTime = me->timestamp();
      g_lastMouseType = event->type();
      bool right = me->button() == Qt::RightButton;
      if (event->type() == QEvent::MouseButtonPress)
        message = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
      else if (event->type() == QEvent::MouseButtonRelease)
        message = right ? WM_RBUTTONUP : WM_LBUTTONUP;
      else if (event->type() == QEvent::MouseButtonDblClick)
        message = WM_LBUTTONDBLCLK;
      else
        message = WM_MOUSEMOVE;
      global = me->globalPosition().toPoint();
      QPoint local =
          from && widget && from != widget ? from->mapTo(widget, me->position().toPoint()) : me->position().toPoint();
      local.ry() -= CaptionTop(widget);  // in client coordinates
      wParam = MouseKeys(me->buttons(), me->modifiers());
      lParam = MAKELPARAM(static_cast<WORD>(local.x()), static_cast<WORD>(local.y()));
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(event);
      message = event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
      wParam = VirtualKey(ke);
      lParam = 1 | (event->type() == QEvent::KeyRelease ? (3u << 30) : 0u);
      if (widget) global = widget->mapToGlobal(QPoint(0, 0));
      passedUp = KeyPassedUpFrom(event, from);
      break;
    }
    default:
      return false;
  }
  MSG msg{hwnd, message, wParam, lParam, 0, POINT{global.x(), global.y()}};
  if (!passedUp && PreTranslateChain(msg)) return true;
  bool keepPass = passToQt;
  passToQt = false;
  ::SendMessage(hwnd, message, wParam, lParam);
  bool pass = passToQt;
  if (message == WM_KEYDOWN && pass && !destroyed) {
    auto* ke = static_cast<QKeyEvent*>(event);
    if (!ke->text().isEmpty() && ke->text()[0].isPrint()) {
      passToQt = false;
      ::SendMessage(hwnd, WM_CHAR, ke->text()[0].unicode(), 1);
      pass = passToQt;
    }
  }
  passToQt = keepPass;
  return !pass;
}

UINT VirtualKeyOfEvent(const QKeyEvent* e) { return VirtualKey(e); }

ActivationHandOver::ActivationHandOver(QWidget* closing, Owned owned) {
  QWidget* active = QApplication::activeWindow();
  if (!closing || !active || !(owned == Owned::Stay ? active == closing : IsWithin(active, closing))) return;
  // DoModal and the message boxes give the activation back themselves.
  if (active->windowModality() != Qt::NonModal) return;
  if (QWidget* owner = closing->window()->parentWidget(); owner && TakesActivation(owner->window(), closing)) {
    next_ = owner->window();
    return;
  }
  for (auto it = g_activeOrder.rbegin(); it != g_activeOrder.rend(); ++it) {
    if (TakesActivation(*it, closing)) {
      next_ = *it;
      return;
    }
  }
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (TakesActivation(w, closing)) {
      next_ = w;
      return;
    }
  }
}

ActivationHandOver::~ActivationHandOver() {
  // Without a window manager (Xvfb, offscreen) nothing else would ask.
  if (next_ && TakesActivation(next_, nullptr) && QApplication::activeWindow() != next_) next_->activateWindow();
}

FocusCause LastFocusCause() { return g_focusCause; }

unsigned long FocusChanges() { return g_focusChanges; }

bool FocusOnOpening() { return g_focusOnOpening; }

// Qt's own controls (check boxes, radio buttons, edits, combos, lists) ask
// their parent for colours before they paint, as Windows controls do with
// WM_CTLCOLORxxx; what the parent sets on the DC becomes the palette.
void WndBridge::ApplyCtlColors() {
  QWidget* w = widget;
  if (!w || customDrawn) return;
  UINT message = 0;
  bool fillsBackground = false;
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    message = WM_CTLCOLORSTATIC;
    fillsBackground = true;
  } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
    message = (e->isReadOnly() || !e->isEnabled()) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
    message = (m->isReadOnly() || !m->isEnabled()) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  } else if (qobject_cast<QComboBox*>(w)) {
    message = WM_CTLCOLOREDIT;
  } else if (qobject_cast<QListWidget*>(w)) {
    message = WM_CTLCOLORLISTBOX;
  } else {
    return;
  }
  CWnd* control = wnd ? wnd : fallback.get();
  if (!control) return;
  QImage scratch(1, 1, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&scratch);
  const COLORREF defaultText = GetSysColor(COLOR_WINDOWTEXT);
  dc.SetTextColor(defaultText);
  HBRUSH brush = QueryCtlColor(control, message, &dc);
  const bool coloured = brush != nullptr || dc.GetTextColor() != defaultText;
  if (!coloured && !w->property("platform.ctlcolor").toBool()) return;
  QPalette pal = w->palette();
  QColor text = QColor::fromRgb(ColorToQRgb(dc.GetTextColor()));
  pal.setColor(QPalette::WindowText, text);
  pal.setColor(QPalette::Text, text);
  pal.setColor(QPalette::ButtonText, text);
  if (CBrush* b = CBrush::FromHandle(brush); b && b->style != BS_NULL) {
    QColor back = QColor::fromRgb(ColorToQRgb(b->color));
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Window, back);
    if (fillsBackground) w->setAutoFillBackground(true);
  }
  w->setProperty("platform.ctlcolor", coloured);
  if (pal != w->palette()) w->setPalette(pal);
}

// ---------------------------------------------------------------- widget

WndWidget::WndWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
}

void WndWidget::paintEvent(QPaintEvent* e) {
  WndBridge* b = WndBridge::FromWidget(this);
  if (!b) return;
  QImage* img = b->Surface();
  if (!img) return;
  if (!b->pendingInvalid.isEmpty()) {
    QRect r = b->pendingInvalid;
    b->pendingInvalid = QRect();
    b->Paint(r);
  }
  img = b->Surface();
  QPainter p(this);
  // The image holds the client area, which starts below a caption bar.
  const int top = CaptionTop(this);
  const QRect source = e->rect().translated(0, -top).intersected(img->rect());
  if (!source.isEmpty()) p.drawImage(source.topLeft() + QPoint(0, top), *img, source);
}

// ---------------------------------------------------------------- surfaces

QImage* WindowSurface(CWnd* wnd) {
  WndBridge* b = wnd ? wnd->GetBridge() : nullptr;
  return b ? b->Surface() : nullptr;
}

QRect WindowPaintRect(CWnd* wnd) {
  WndBridge* b = wnd ? wnd->GetBridge() : nullptr;
  if (!b) return QRect();
  if (!b->paintRect.isEmpty()) return b->paintRect;
  return b->surface ? b->surface->rect() : QRect();
}

void WindowSurfaceChanged(CWnd* wnd) {
  WndBridge* b = wnd ? wnd->GetBridge() : nullptr;
  if (b && b->widget) {
    b->surfaceOnly = true;
    b->widget->update();
  }
}

}  // namespace platform
