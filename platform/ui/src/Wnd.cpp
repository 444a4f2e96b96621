/*
 * CWnd objects live on Qt widgets through a WndBridge that holds the widget, the window handle
 * and, for template controls, a fallback object of the control's own class. Creation builds the
 * widget, attaches a bridge and sends WM_CREATE, and the window is shown only if that succeeds.
 * Each message enters through WindowProc, which records it on a per-thread stack so that Default
 * can replay it. OnWndMsg sends commands and notifications through OnCommand and OnNotify, where
 * the child may handle the reflected form first, and looks up every other message in the message
 * map. Anything left unhandled ends in DefWindowProc. Subclassing points the bridge at another
 * CWnd, and unsubclassing or destruction hands it back to the fallback.
 */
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

using platform::WndBridge;

namespace platform {

// A null pointer gives an empty QString.
QString QStringOf(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }
CString CStringOf(const QString& s) {
  // The length comes from the QString, so exactly its UTF-16 units are copied.
  return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

// Bridged children of a window: the nearest bridged descendants.
std::vector<WndBridge*> ChildBridges(QWidget* w) {
  // The search stops at each bridged widget and only goes deeper through unbridged ones. For a
  // window holding an unbridged frame that holds an edit, the result is the edit; a bridged
  // child's own children are not included. Bridges already marked destroyed are skipped.
  std::vector<WndBridge*> out;
  if (!w) return out;
  for (QObject* c : w->children()) {
    auto* cw = qobject_cast<QWidget*>(c);
    if (!cw) continue;
    if (WndBridge* b = WndBridge::FromWidget(cw)) {
      if (!b->destroyed) out.push_back(b);
    } else {
      auto inner = ChildBridges(cw);
      out.insert(out.end(), inner.begin(), inner.end());
    }
  }
  return out;
}

// The widget type checks run in this order; a custom widget that is not a window falls back to the
// text stored in its bridge.
QString WidgetText(QWidget* w, WndBridge* b) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    // Line ends become CR LF, so "a\nb" reads as "a\r\nb", which is four characters.
    QString s = e->toPlainText();
    s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return s;
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* a = qobject_cast<QAbstractButton*>(w)) return a->text();
  if (w->isWindow()) return w->windowTitle();
  return QStringOf(b->text.GetString());
}

void SetWidgetText(QWidget* w, WndBridge* b, const QString& text) {
  // The bridge's copy is stored for every widget type, so the WidgetText fallback returns what was
  // last set.
  b->text = CStringOf(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(text);
    // The caret before the first character, focused or not, as a new text
    // leaves a box: one longer than the box shows from its start.
    e->setCursorPosition(0);
    e->setProperty("platform.sel", QVariant());
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    QString s = text;
    // CR LF pairs are turned back into the single newlines the editor keeps, the reverse of
    // WidgetText.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    e->setPlainText(s);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable()) {
      c->setEditText(text);
      if (QLineEdit* e = c->lineEdit()) e->setCursorPosition(0);
    } else {
      // A drop-list shows only its items: the text selects the exact one.
      int i = c->findText(text, Qt::MatchFixedString);
      if (i >= 0) c->setCurrentIndex(i);
    }
  } else if (auto* a = qobject_cast<QAbstractButton*>(w)) {
    a->setText(text);
  }
  // A top-level window also takes the text as its title, whatever kind of widget it is.
  if (w->isWindow()) w->setWindowTitle(text);
  b->surfaceOnly = false;  // new content: the next repaint paints it
  w->update();
}

}  // namespace platform

using platform::CStringOf;
using platform::QStringOf;

namespace platform {
// With no QApplication this is false.
bool OffUiThread() { return qApp && QThread::currentThread() != qApp->thread(); }
}  // namespace platform

using platform::kPostedInvalidate;

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// A fallback that differs from this means this object was only subclassing a template control, so
// it detaches and the control lives on. Otherwise every link between the bridge and this object is
// cleared before Destroy, so the bridge no longer points at an object that is being destroyed.
CWnd::~CWnd() {
  WndBridge* b = bridge_;
  if (!b) return;
  if (b->fallback && b->fallback.get() != this) {
    // A subclassed template control goes back to its first object.
    UnsubclassWindow();
    return;
  }
  b->wnd = nullptr;
  bridge_ = nullptr;
  m_hWnd = nullptr;
  b->Destroy();
}

// Called through a null pointer this returns a null handle, not a read of m_hWnd.
HWND CWnd::GetSafeHwnd() const {
  const void* self = this;
  return self ? m_hWnd : nullptr;
}

// The subclassing object wins; if there is none, the control's own fallback object is returned. An
// unknown handle gives null.
CWnd* CWnd::FromHandle(HWND h) {
  WndBridge* b = WndBridge::FromHwnd(h);
  if (!b) return nullptr;
  return b->wnd ? b->wnd : b->fallback.get();
}

void CWnd::AttachBridge(WndBridge* bridge) {
  bridge_ = bridge;
  m_hWnd = bridge ? bridge->hwnd : nullptr;
}

void CWnd::DetachBridge() {
  bridge_ = nullptr;
  m_hWnd = nullptr;
}

QWidget* CWnd::GetWidget() const {
  const void* self = this;
  return self && bridge_ ? bridge_->widget.data() : nullptr;
}

QImage* CWnd::GetSurface() { return bridge_ ? bridge_->Surface() : nullptr; }

// ---------------------------------------------------------------- creation

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// A recognised control class name gets its matching control widget. A null or unknown name gets a
// plain WndWidget, which marks the window as custom-drawn.
QWidget* CWnd::CreateWidget(const char16_t* className, DWORD style, QWidget* parent) {
  platform::DlgClass cls;
  if (className && platform::ControlClassFromName(className, &cls))
    return platform::MakeControlWidget(cls, style, parent);
  return new platform::WndWidget(parent);
}

BOOL CWnd::Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void*) {
  // Create always makes a child window.
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU idOrMenu, void* param) {
  RECT r{x, y, x + cx, y + cy};
  // The menu argument carries the control id, cut down to UINT.
  return CreateEx(exStyle, className, windowName, style, r, CWnd::FromHandle(parent),
                  static_cast<UINT>(reinterpret_cast<std::uintptr_t>(idOrMenu)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
  // A CWnd that already has a window cannot be created a second time.
  if (bridge_) return FALSE;
  CREATESTRUCT cs{param,
                  nullptr,
                  nullptr,
                  parent ? parent->m_hWnd : nullptr,
                  rect.bottom - rect.top,
                  rect.right - rect.left,
                  rect.top,
                  rect.left,
                  static_cast<LONG>(style),
                  windowName,
                  className,
                  exStyle};
  // PreCreateWindow may change cs, and its style replaces the style that was passed in.
  if (!PreCreateWindow(cs)) return FALSE;
  style = static_cast<DWORD>(cs.style);
  QWidget* parentWidget = parent ? parent->GetWidget() : nullptr;
  // A child window needs a parent that has a widget; otherwise creation fails before any widget
  // exists.
  if ((style & WS_CHILD) && !parentWidget) return FALSE;
  QWidget* w = CreateWidget(cs.lpszClass, style, (style & WS_CHILD) ? parentWidget : nullptr);
  if (!w) return FALSE;
  if (!(style & WS_CHILD)) {
    // Top-level windows of the controller have no frame of their own.
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  }
  // A child's place is in its parent's client coordinates.
  const int top = (style & WS_CHILD) ? platform::CaptionTop(parentWidget) : 0;
  // For a rect of {10, 20, 110, 70} the widget goes to (10, 20 + top) at 100 by 50, where top is
  // the parent's caption height. A negative width or height becomes 0.
  w->setGeometry(cs.x, cs.y + top, cs.cx > 0 ? cs.cx : 0, cs.cy > 0 ? cs.cy : 0);
  auto* b = new WndBridge(w, this, style, cs.dwExStyle, static_cast<int>(id));
  b->customDrawn = dynamic_cast<platform::WndWidget*>(w) != nullptr;
  platform::WatchInnerParts(b);
  if (cs.lpszName) {
    platform::Silence quiet(b);
    platform::SetWidgetText(w, b, QStringOf(cs.lpszName));
  }
  if (style & WS_DISABLED) w->setEnabled(false);
  // A WM_CREATE handler that returns -1 cancels creation, and the new window is destroyed.
  if (::SendMessage(m_hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  // A WM_CREATE handler may have destroyed the window itself, which clears bridge_.
  if (!bridge_) return FALSE;
  // The window is shown only after creation succeeded, so WM_CREATE handlers run while it is still
  // hidden.
  if (style & WS_VISIBLE) w->show();
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!bridge_) return FALSE;
  bridge_->Destroy();
  return TRUE;
}

// This fails for an unknown handle, for an object that already has a window, or for a window that
// a different object already subclasses. PreSubclassWindow runs only once the bridge is attached.
BOOL CWnd::SubclassWindow(HWND h) {
  WndBridge* b = WndBridge::FromHwnd(h);
  if (!b || bridge_) return FALSE;
  if (b->wnd && b->wnd != b->fallback.get()) return FALSE;  // already someone's
  b->wnd = this;
  AttachBridge(b);
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND h = nullptr;
  parent->GetDlgItem(static_cast<int>(id), &h);
  return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  WndBridge* b = bridge_;
  if (!b) return nullptr;
  HWND h = m_hWnd;
  // The fallback gets the window back only if this object was the current owner.
  if (b->wnd == this) b->wnd = b->fallback.get();
  DetachBridge();
  return h;
}

// ---------------------------------------------------------------- messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  // Going through GetSafeHwnd makes a call on a null CWnd pointer use a null handle.
  return ::SendMessage(GetSafeHwnd(), message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(GetSafeHwnd(), message, wParam, lParam);
}

namespace {
// The messages being handled on this thread, innermost last. Kept outside
// the window objects: a handler may delete its own window object.
thread_local std::vector<MSG> t_current;
// The entry is pushed on construction and popped on destruction, so the stack stays balanced when
// a handler returns early.
struct CurrentMessage {
  explicit CurrentMessage(const MSG& m) { t_current.push_back(m); }
  ~CurrentMessage() { t_current.pop_back(); }
};
}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The recorded message has no time or point; both are zero.
  CurrentMessage current(MSG{m_hWnd, message, wParam, lParam, 0, POINT{0, 0}});
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

const MSG* CWnd::GetCurrentMessage() const {
  static const MSG none{};
  // Outside any handler this returns an all-zero message, never null.
  return t_current.empty() ? &none : &t_current.back();
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    // A handled WM_COMMAND reports 1 as its result.
    if (result) *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    // A WM_NOTIFY without a header pointer is left unhandled.
    if (!lParam) return FALSE;
    if (!OnNotify(wParam, lParam, &r)) return FALSE;
    if (result) *result = r;
    return TRUE;
  }
  // Every other message is looked up in the message map only by its number.
  const AFX_MSGMAP_ENTRY* e = FindEntry(message, 0, 0, platform::MapMessage);
  if (!e) return FALSE;
  r = e->pfn(this, message, wParam, lParam);
  if (result) *result = r;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // For wParam 0x00030064, id is 100 and code is 3.
  UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  // Only control notifications carry a window in lParam. Menu and accelerator commands go straight
  // to OnCmdMsg.
  if (control) {
    // The control may handle its own notification (reflection) first.
    CWnd* child = CWnd::FromHandle(control);
    LRESULT r = 0;
    if (child && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
  }
  return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  CWnd* child = CWnd::FromHandle(hdr->hwndFrom);
  if (child && child->OnChildNotify(WM_NOTIFY, hdr->idFrom, lParam, result)) return TRUE;
  // If the child does not take it, the parent's map is searched by notification code and control
  // id.
  const AFX_MSGMAP_ENTRY* e = FindEntry(WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom), platform::MapNotify);
  if (!e) return FALSE;
  // The handler receives the id, the header and the result pointer, and whatever it returns is
  // ignored.
  e->pfn(this, static_cast<UINT>(hdr->idFrom), reinterpret_cast<WPARAM>(hdr), reinterpret_cast<LPARAM>(result));
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    const AFX_MSGMAP_ENTRY* e =
        FindEntry(WM_COMMAND + platform::kReflectBase, HIWORD(wParam), 0, platform::MapReflectCommand);
    return e && e->pfn(this, message, wParam, lParam) != 0;
  }
  if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    const AFX_MSGMAP_ENTRY* e = FindEntry(WM_NOTIFY + platform::kReflectBase, hdr->code, 0, platform::MapReflectNotify);
    // The dummy result lets a handler write its result even when the caller gave no pointer.
    LRESULT dummy = 0;
    return e && e->pfn(this, message, reinterpret_cast<WPARAM>(hdr),
                       reinterpret_cast<LPARAM>(result ? result : &dummy)) != 0;
  }
  return FALSE;
}

// The message now being handled is offered again as a reflected notification to this window.
BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result) {
  const MSG* m = GetCurrentMessage();
  return OnChildNotify(m->message, m->wParam, m->lParam, result);
}

LRESULT CWnd::Default() {
  // A copy is taken because DefWindowProc may handle nested messages. Their push_back can
  // reallocate t_current and leave a pointer into it dangling.
  const MSG m = *GetCurrentMessage();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WndBridge* b = bridge_;
  if (!b) return 0;
  // While the window is subclassed, default handling belongs to the control's own fallback object.
  if (b->fallback && b->fallback.get() != this) {
    // The control's own class knows its messages.
    return b->fallback->DefWindowProc(message, wParam, lParam);
  }
  switch (message) {
    case WM_ERASEBKGND: {
      // Without a device context, 0 reports that nothing was erased. With one, the client area is
      // filled with the bridge's background and 1 is returned.
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      if (!dc) return 0;
      CRect r;
      GetClientRect(&r);
      dc->FillSolidRect(&r, b->background);
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
      // Input that no map entry handled reaches here and sets passToQt on the bridge.
      b->passToQt = true;
      return 0;
    case WM_SETTEXT:
      SetWindowText(reinterpret_cast<const char16_t*>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return GetWindowText(reinterpret_cast<char16_t*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return GetWindowTextLength();
    case WM_SETREDRAW:
      SetRedraw(static_cast<BOOL>(wParam));
      return 0;
    case kPostedInvalidate:
      // An lParam of -1 means the whole window, with wParam as the erase flag. Otherwise the
      // rectangle is packed as signed 16-bit values: wParam 0x0014000A with lParam 0x00640032
      // gives left 10, top 20, right 50, bottom 100.
      if (lParam == -1) {
        Invalidate(static_cast<BOOL>(wParam));
      } else {
        RECT r{static_cast<SHORT>(LOWORD(wParam)), static_cast<SHORT>(HIWORD(wParam)),
               static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
        InvalidateRect(&r, TRUE);
      }
      return 0;
    case WM_SETFONT:
      SetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)), static_cast<BOOL>(lParam));
      return 0;
    case WM_GETFONT:
      // With no font set, a null handle is returned.
      return reinterpret_cast<LRESULT>(font_ ? font_->GetSafeHandle() : nullptr);
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      // The owner passes the drawing request to the child's DrawItem and reports TRUE even when no
      // child matches.
      CWnd* child = dis ? CWnd::FromHandle(dis->hwndItem) : nullptr;
      if (child) child->DrawItem(dis);
      return TRUE;
    }
    default:
      return 0;
  }
}

// Handlers called by name from message maps: the default handling.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnSettingChange(UINT, const char16_t*) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
// The default DrawItem, MeasureItem and DoDataExchange do nothing.
void CWnd::DrawItem(LPDRAWITEMSTRUCT) {}
void CWnd::MeasureItem(LPMEASUREITEMSTRUCT) {}
void CWnd::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------- timers

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }
// Like SetTimer, this passes the window's handle on, which is null when the object has no window.
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
