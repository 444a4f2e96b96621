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

QString QStringOf(const char16_t* s) { return s ? QString::fromUtf16(s) : QString(); }
CString CStringOf(const QString& s) {
  return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

// Bridged children of a window: the nearest bridged descendants.
std::vector<WndBridge*> ChildBridges(QWidget* w) {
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

QString WidgetText(QWidget* w, WndBridge* b) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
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
  b->text = CStringOf(text);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(text);
    e->setProperty("platform.sel", QVariant());
  } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    e->setPlainText(s);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->isEditable())
      c->setEditText(text);
    else {
      // A drop-list shows only its items: the text selects the exact one.
      int i = c->findText(text, Qt::MatchFixedString);
      if (i >= 0) c->setCurrentIndex(i);
    }
  } else if (auto* a = qobject_cast<QAbstractButton*>(w)) {
    a->setText(text);
  }
  if (w->isWindow()) w->setWindowTitle(text);
  w->update();
}

}  // namespace platform

using platform::CStringOf;
using platform::QStringOf;

namespace {
// Drawing threads invalidate windows too: their invalidation becomes a
// posted message handled on the window's own thread.
constexpr UINT kPostedInvalidate = 0x03F0;
bool OffUiThread() { return qApp && QThread::currentThread() != qApp->thread(); }
}  // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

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

HWND CWnd::GetSafeHwnd() const {
  const void* self = this;
  return self ? m_hWnd : nullptr;
}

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

QWidget* CWnd::CreateWidget(const char16_t* className, DWORD style, QWidget* parent) {
  platform::DlgClass cls;
  if (className && platform::ControlClassFromName(className, &cls))
    return platform::MakeControlWidget(cls, style, parent);
  return new platform::WndWidget(parent);
}

BOOL CWnd::Create(const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU idOrMenu, void* param) {
  RECT r{x, y, x + cx, y + cy};
  return CreateEx(exStyle, className, windowName, style, r, CWnd::FromHandle(parent),
                  static_cast<UINT>(reinterpret_cast<std::uintptr_t>(idOrMenu)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, void* param) {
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
  if (!PreCreateWindow(cs)) return FALSE;
  style = static_cast<DWORD>(cs.style);
  QWidget* parentWidget = parent ? parent->GetWidget() : nullptr;
  if ((style & WS_CHILD) && !parentWidget) return FALSE;
  QWidget* w = CreateWidget(cs.lpszClass, style, (style & WS_CHILD) ? parentWidget : nullptr);
  if (!w) return FALSE;
  if (!(style & WS_CHILD)) {
    // Top-level windows of the controller have no frame of their own.
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  }
  w->setGeometry(cs.x, cs.y, cs.cx > 0 ? cs.cx : 0, cs.cy > 0 ? cs.cy : 0);
  auto* b = new WndBridge(w, this, style, cs.dwExStyle, static_cast<int>(id));
  b->customDrawn = dynamic_cast<platform::WndWidget*>(w) != nullptr;
  platform::WatchInnerParts(b);
  if (cs.lpszName) {
    platform::Silence quiet(b);
    platform::SetWidgetText(w, b, QStringOf(cs.lpszName));
  }
  if (style & WS_DISABLED) w->setEnabled(false);
  if (::SendMessage(m_hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  if (!bridge_) return FALSE;
  if (style & WS_VISIBLE) w->show();
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!bridge_) return FALSE;
  bridge_->Destroy();
  return TRUE;
}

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
  if (b->wnd == this) b->wnd = b->fallback.get();
  DetachBridge();
  return h;
}

// ---------------------------------------------------------------- messages

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(GetSafeHwnd(), message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(GetSafeHwnd(), message, wParam, lParam);
}

namespace {
// The messages being handled on this thread, innermost last. Kept outside
// the window objects: a handler may delete its own window object.
thread_local std::vector<MSG> t_current;
struct CurrentMessage {
  explicit CurrentMessage(const MSG& m) { t_current.push_back(m); }
  ~CurrentMessage() { t_current.pop_back(); }
};
}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CurrentMessage current(MSG{m_hWnd, message, wParam, lParam, 0, POINT{0, 0}});
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

const MSG* CWnd::GetCurrentMessage() const {
  static const MSG none{};
  return t_current.empty() ? &none : &t_current.back();
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (result) *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    if (!lParam) return FALSE;
    if (!OnNotify(wParam, lParam, &r)) return FALSE;
    if (result) *result = r;
    return TRUE;
  }
  const AFX_MSGMAP_ENTRY* e = FindEntry(message, 0, 0, platform::MapMessage);
  if (!e) return FALSE;
  r = e->pfn(this, message, wParam, lParam);
  if (result) *result = r;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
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
  const AFX_MSGMAP_ENTRY* e = FindEntry(WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom), platform::MapNotify);
  if (!e) return FALSE;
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
    LRESULT dummy = 0;
    return e && e->pfn(this, message, reinterpret_cast<WPARAM>(hdr),
                       reinterpret_cast<LPARAM>(result ? result : &dummy)) != 0;
  }
  return FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result) {
  const MSG* m = GetCurrentMessage();
  return OnChildNotify(m->message, m->wParam, m->lParam, result);
}

LRESULT CWnd::Default() {
  const MSG m = *GetCurrentMessage();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WndBridge* b = bridge_;
  if (!b) return 0;
  if (b->fallback && b->fallback.get() != this) {
    // The control's own class knows its messages.
    return b->fallback->DefWindowProc(message, wParam, lParam);
  }
  switch (message) {
    case WM_ERASEBKGND: {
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
      return reinterpret_cast<LRESULT>(font_ ? font_->GetSafeHandle() : nullptr);
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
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
void CWnd::DrawItem(LPDRAWITEMSTRUCT) {}
void CWnd::MeasureItem(LPMEASUREITEMSTRUCT) {}
void CWnd::DoDataExchange(CDataExchange*) {}

// ---------------------------------------------------------------- timers

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, TIMERPROC proc) { return ::SetTimer(m_hWnd, id, elapseMs, proc); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// ---------------------------------------------------------------- text, ids, styles

void CWnd::SetWindowText(const char16_t* text) {
  QWidget* w = GetWidget();
  if (!w) return;
  platform::SetWidgetText(w, bridge_, QStringOf(text ? text : u""));
}

void CWnd::GetWindowText(CString& text) const {
  QWidget* w = GetWidget();
  text = w ? CStringOf(platform::WidgetText(w, bridge_)) : CString();
}

int CWnd::GetWindowText(char16_t* buffer, int maxCount) const {
  if (!buffer || maxCount <= 0) return 0;
  CString s;
  GetWindowText(s);
  int n = std::min(s.GetLength(), maxCount - 1);
  for (int i = 0; i < n; ++i) buffer[i] = s[i];
  buffer[n] = 0;
  return n;
}

int CWnd::GetWindowTextLength() const {
  CString s;
  GetWindowText(s);
  return s.GetLength();
}

int CWnd::GetDlgCtrlID() const { return bridge_ ? bridge_->id : 0; }

int CWnd::SetDlgCtrlID(int id) {
  if (!bridge_) return 0;
  int old = bridge_->id;
  bridge_->id = id;
  return old;
}

DWORD CWnd::GetStyle() const {
  if (!bridge_) return 0;
  DWORD s = bridge_->style & ~(WS_VISIBLE | WS_DISABLED);
  QWidget* w = GetWidget();
  if (w && !w->isHidden()) s |= WS_VISIBLE;
  if (w && !w->isEnabled()) s |= WS_DISABLED;
  return s;
}

DWORD CWnd::GetExStyle() const { return bridge_ ? bridge_->exStyle : 0; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!bridge_) return FALSE;
  DWORD old = GetStyle();
  DWORD now = (old & ~remove) | add;
  if (now == old) return FALSE;
  bridge_->style = now;
  if ((old ^ now) & WS_VISIBLE) ShowWindow((now & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
  if ((old ^ now) & WS_DISABLED) EnableWindow(!(now & WS_DISABLED));
  platform::ApplyControlStyle(this, old, now);
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!bridge_) return FALSE;
  DWORD old = bridge_->exStyle;
  bridge_->exStyle = (old & ~remove) | add;
  return old != bridge_->exStyle;
}

LONG_PTR CWnd::GetWindowLong(int index) const {
  switch (index) {
    case GWL_STYLE:
      return static_cast<LONG_PTR>(GetStyle());
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(GetExStyle());
    case GWL_ID:
      return GetDlgCtrlID();
    case GWL_USERDATA:
      return bridge_ ? bridge_->userData : 0;
    default:
      return 0;
  }
}

LONG_PTR CWnd::SetWindowLong(int index, LONG_PTR value) {
  LONG_PTR old = GetWindowLong(index);
  switch (index) {
    case GWL_STYLE: {
      DWORD now = static_cast<DWORD>(value);
      DWORD cur = GetStyle();
      ModifyStyle(cur & ~now, now & ~cur);
      break;
    }
    case GWL_EXSTYLE:
      if (bridge_) bridge_->exStyle = static_cast<DWORD>(value);
      break;
    case GWL_ID:
      SetDlgCtrlID(static_cast<int>(value));
      break;
    case GWL_USERDATA:
      if (bridge_) bridge_->userData = value;
      break;
    default:
      break;
  }
  return old;
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
  font_ = font;
  QWidget* w = GetWidget();
  if (!w || !font) return;
  w->setFont(font->GetQFont());
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
    // The check mark grows with the text, as on the controller's large screen.
    int size = std::max(13, font->GetQFont().pixelSize() * 2 / 3);
    w->setStyleSheet(
        QStringLiteral("QCheckBox::indicator, QRadioButton::indicator { width: %1px; height: %1px; }").arg(size));
  }
  if (redraw) w->update();
}

CFont* CWnd::GetFont() const {
  if (font_) return font_;
  return CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

// ---------------------------------------------------------------- family

CWnd* CWnd::GetParent() const {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  if (w->isWindow()) {
    // A top-level window's owner.
    QWidget* owner = w->parentWidget();
    WndBridge* b = owner ? WndBridge::FromWidget(owner) : nullptr;
    if (!b && owner) b = WndBridge::ParentOf(owner);
    return b ? (b->wnd ? b->wnd : b->fallback.get()) : nullptr;
  }
  WndBridge* b = WndBridge::ParentOf(w);
  return b ? (b->wnd ? b->wnd : b->fallback.get()) : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  QWidget* top = w->window();
  WndBridge* b = WndBridge::FromWidget(top);
  return b ? (b->wnd ? b->wnd : b->fallback.get()) : nullptr;
}

CWnd* CWnd::SetParent(CWnd* parent) {
  CWnd* old = GetParent();
  QWidget* w = GetWidget();
  if (w && parent && parent->GetWidget()) {
    bool visible = !w->isHidden();
    w->setParent(parent->GetWidget());
    if (visible) w->show();
  }
  return old;
}

void CWnd::GetDlgItem(int id, HWND* out) const {
  if (!out) return;
  *out = nullptr;
  for (WndBridge* b : platform::ChildBridges(GetWidget())) {
    if (b->id == id) {
      *out = b->hwnd;
      return;
    }
  }
}

CWnd* CWnd::GetDlgItem(int id) const {
  HWND h = nullptr;
  GetDlgItem(id, &h);
  return CWnd::FromHandle(h);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  if (translated) *translated = FALSE;
  CWnd* c = GetDlgItem(id);
  if (!c) return 0;
  CString s;
  c->GetWindowText(s);
  s.Trim();
  std::string t = s.ToUtf8();
  if (t.empty()) return 0;
  size_t i = 0;
  bool neg = false;
  if (isSigned && (t[0] == '-' || t[0] == '+')) {
    neg = t[0] == '-';
    i = 1;
  }
  if (i >= t.size()) return 0;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return 0;
    v = v * 10 + (t[i] - '0');
    if (v > 0xffffffffLL) return 0;
  }
  if (translated) *translated = TRUE;
  return static_cast<UINT>(neg ? -v : v);
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  CString s;
  if (isSigned)
    s.Format(u"%d", static_cast<int>(value));
  else
    s.Format(u"%u", value);
  SetDlgItemText(id, s);
}

void CWnd::SetDlgItemText(int id, const char16_t* text) {
  if (CWnd* c = GetDlgItem(id)) c->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  text.Empty();
  if (CWnd* c = GetDlgItem(id)) c->GetWindowText(text);
  return text.GetLength();
}

void CWnd::CheckDlgButton(int id, UINT check) {
  if (CWnd* c = GetDlgItem(id)) c->SendMessage(BM_SETCHECK, check, 0);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  CWnd* c = GetDlgItem(id);
  return c ? static_cast<UINT>(c->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

void CWnd::CheckRadioButton(int first, int last, int check) {
  for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(id)) return id;
  return 0;
}

CWnd* CWnd::GetWindow(UINT cmd) const {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  auto pick = [](WndBridge* b) -> CWnd* { return b ? (b->wnd ? b->wnd : b->fallback.get()) : nullptr; };
  if (cmd == GW_CHILD) {
    auto kids = platform::ChildBridges(w);
    return kids.empty() ? nullptr : pick(kids.front());
  }
  if (cmd == GW_OWNER) return GetParent();
  WndBridge* parent = WndBridge::ParentOf(w);
  if (!parent) return nullptr;
  auto sibs = platform::ChildBridges(parent->widget);
  size_t i = 0;
  while (i < sibs.size() && sibs[i] != bridge_) ++i;
  if (i == sibs.size()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST:
      return pick(sibs.front());
    case GW_HWNDLAST:
      return pick(sibs.back());
    case GW_HWNDNEXT:
      return i + 1 < sibs.size() ? pick(sibs[i + 1]) : nullptr;
    case GW_HWNDPREV:
      return i > 0 ? pick(sibs[i - 1]) : nullptr;
    default:
      return nullptr;
  }
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* ctl, BOOL previous) const {
  auto kids = platform::ChildBridges(GetWidget());
  std::vector<WndBridge*> stops;
  for (WndBridge* b : kids)
    if ((b->style & WS_TABSTOP) && b->widget && b->widget->isEnabled() && !b->widget->isHidden()) stops.push_back(b);
  if (stops.empty()) return nullptr;
  size_t i = 0;
  while (i < stops.size() && (!ctl || stops[i] != ctl->bridge_)) ++i;
  size_t n = stops.size();
  size_t next = i == n ? 0 : (previous ? (i + n - 1) % n : (i + 1) % n);
  return stops[next]->wnd ? stops[next]->wnd : stops[next]->fallback.get();
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* ctl, BOOL previous) const { return GetNextDlgTabItem(ctl, previous); }

BOOL CWnd::IsChild(const CWnd* wnd) const {
  QWidget* me = GetWidget();
  QWidget* other = wnd ? wnd->GetWidget() : nullptr;
  return me && other && other != me && me->isAncestorOf(other);
}

namespace {
CWnd* WndOfWidget(QWidget* w) {
  for (; w; w = w->parentWidget()) {
    platform::WndBridge* b = platform::WndBridge::FromWidget(w);
    if (!b) {
      QVariant v = w->property("platform.watchedBy");
      if (v.isValid()) b = static_cast<platform::WndBridge*>(v.value<void*>());
    }
    if (b) return b->wnd ? b->wnd : b->fallback.get();
  }
  return nullptr;
}
}  // namespace

CWnd* CWnd::FromWidget(QWidget* w) { return WndOfWidget(w); }
CWnd* CWnd::GetFocus() { return WndOfWidget(QApplication::focusWidget()); }
CWnd* CWnd::GetActiveWindow() { return WndOfWidget(QApplication::activeWindow()); }
CWnd* CWnd::GetDesktopWindow() { return nullptr; }

CWnd* CWnd::FindWindow(const char16_t*, const char16_t* windowName) {
  if (!windowName) return nullptr;
  QString name = QStringOf(windowName);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowTitle() == name) {
      if (platform::WndBridge* b = platform::WndBridge::FromWidget(w)) return b->wnd;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- state and geometry

BOOL CWnd::ShowWindow(int cmd) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  BOOL was = !w->isHidden();
  if (cmd == SW_HIDE) {
    if (was) {
      w->hide();
      ::SendMessage(m_hWnd, WM_SHOWWINDOW, FALSE, 0);
    }
  } else {
    if (!was) {
      w->show();
      ::SendMessage(m_hWnd, WM_SHOWWINDOW, TRUE, 0);
    }
    if (cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && w->isWindow()) w->raise();
  }
  return was;
}

BOOL CWnd::EnableWindow(BOOL enable) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  BOOL wasDisabled = !w->isEnabled();
  w->setEnabled(enable != FALSE);
  if (wasDisabled == (enable == FALSE)) return wasDisabled;
  ::SendMessage(m_hWnd, WM_ENABLE, enable, 0);
  return wasDisabled;
}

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

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  QWidget* w = GetWidget();
  if (!w) return;
  w->setGeometry(x, y, std::max(cx, 0), std::max(cy, 0));
  if (repaint) Invalidate();
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  QRect g = w->geometry();
  if (!(flags & SWP_NOMOVE)) g.moveTo(x, y);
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

void CWnd::GetClientRect(LPRECT r) const {
  if (!r) return;
  QWidget* w = GetWidget();
  *r = w ? RECT{0, 0, w->width(), w->height()} : RECT{0, 0, 0, 0};
}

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

void CWnd::ScreenToClient(LPPOINT p) const {
  QWidget* w = GetWidget();
  if (!p || !w) return;
  QPoint q = w->mapFromGlobal(QPoint(p->x, p->y));
  *p = POINT{q.x(), q.y()};
}

void CWnd::ScreenToClient(LPRECT r) const {
  if (!r) return;
  ScreenToClient(reinterpret_cast<LPPOINT>(&r->left));
  ScreenToClient(reinterpret_cast<LPPOINT>(&r->right));
}

void CWnd::ClientToScreen(LPPOINT p) const {
  QWidget* w = GetWidget();
  if (!p || !w) return;
  QPoint q = w->mapToGlobal(QPoint(p->x, p->y));
  *p = POINT{q.x(), q.y()};
}

void CWnd::ClientToScreen(LPRECT r) const {
  if (!r) return;
  ClientToScreen(reinterpret_cast<LPPOINT>(&r->left));
  ClientToScreen(reinterpret_cast<LPPOINT>(&r->right));
}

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

void CWnd::CenterWindow(CWnd* alternate) {
  QWidget* w = GetWidget();
  if (!w) return;
  QRect area;
  if (alternate && alternate->GetWidget()) {
    QWidget* a = alternate->GetWidget();
    area = QRect(a->mapToGlobal(QPoint(0, 0)), a->size());
  } else {
    SIZE s = platform::GetScreenSize();
    area = QRect(0, 0, s.cx, s.cy);
  }
  // As Windows does it: a window as big as the area stays at its corner
  // (QRect::center() would put it one pixel up and left).
  QPoint c(area.left() + (area.width() - w->width()) / 2, area.top() + (area.height() - w->height()) / 2);
  if (!w->isWindow() && w->parentWidget()) c = w->parentWidget()->mapFromGlobal(c);
  w->move(c);
}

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
  if (OffUiThread()) {
    ::PostMessage(m_hWnd, kPostedInvalidate, erase ? 1 : 0, -1);
    return;
  }
  QWidget* w = GetWidget();
  if (!w) return;
  bridge_->pendingInvalid = w->rect();
  w->update();
}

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
  w->update(q.normalized());
}

void CWnd::ValidateRect(LPCRECT) {
  if (bridge_) bridge_->pendingInvalid = QRect();
}

void CWnd::UpdateWindow() {
  if (OffUiThread()) return;  // the posted invalidation paints when it arrives
  QWidget* w = GetWidget();
  if (!w) return;
  if (bridge_->customDrawn && !bridge_->pendingInvalid.isEmpty()) {
    // Paint now into the retained image, even while the widget is not on screen.
    QRect r = bridge_->pendingInvalid;
    bridge_->pendingInvalid = QRect();
    bridge_->Paint(r);
    w->update(r);
  }
  if (w->isVisible()) w->repaint();
}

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

CDC* CWnd::GetDC() { return new CClientDC(this); }

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return 1;
}

BOOL CWnd::GetUpdateRect(LPRECT r, BOOL) {
  if (!bridge_) return FALSE;
  QRect q = bridge_->pendingInvalid;
  if (r) *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
  return !q.isEmpty();
}

// ---------------------------------------------------------------- scroll bars of a window

int CWnd::SetScrollPos(int, int pos, BOOL) { return pos; }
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
  return ::MessageBox(GetSafeHwnd(), text, caption, type);
}

CMenu* CWnd::GetMenu() const { return bridge_ ? bridge_->menu : nullptr; }

BOOL CWnd::SetMenu(CMenu* menu) {
  if (!bridge_) return FALSE;
  bridge_->menu = menu;
  return TRUE;
}

// ---------------------------------------------------------------- window classes and free functions

const char16_t* AfxRegisterWndClass(UINT, HCURSOR, HBRUSH, HICON) { return u"AfxWnd"; }
BOOL AfxRegisterClass(WNDCLASS*) { return TRUE; }

HWND GetFocus() {
  CWnd* w = CWnd::GetFocus();
  return w ? w->m_hWnd : nullptr;
}
HWND SetFocus(HWND h) {
  CWnd* w = CWnd::FromHandle(h);
  CWnd* old = w ? w->SetFocus() : nullptr;
  return old ? old->m_hWnd : nullptr;
}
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
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  CWnd* w = CWnd::FromHandle(h);
  return w ? w->SetWindowPos(CWnd::FromHandle(after), x, y, cx, cy, flags) : FALSE;
}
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
short GetKeyState(int vk) {
  Qt::KeyboardModifiers m = QApplication::queryKeyboardModifiers();
  bool down = (vk == VK_SHIFT && (m & Qt::ShiftModifier)) || (vk == VK_CONTROL && (m & Qt::ControlModifier)) ||
              (vk == VK_MENU && (m & Qt::AltModifier)) ||
              (vk == VK_LBUTTON && (QApplication::mouseButtons() & Qt::LeftButton));
  return down ? static_cast<short>(0x8000) : 0;
}
short GetAsyncKeyState(int vk) { return GetKeyState(vk); }
BOOL MessageBeep(UINT) {
  QApplication::beep();
  return TRUE;
}
BOOL GetCursorPos(LPPOINT p) {
  if (!p) return FALSE;
  QPoint q = QCursor::pos();
  *p = POINT{q.x(), q.y()};
  return TRUE;
}
HCURSOR SetCursor(HCURSOR) { return nullptr; }
HCURSOR LoadCursor(HINSTANCE, const char16_t*) { return nullptr; }
