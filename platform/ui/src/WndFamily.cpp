// CWnd text, ids, styles and the family of windows.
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

// ---------------------------------------------------------------- text, ids, styles

void CWnd::SetWindowText(const char16_t* text) {
  // A null text is set as an empty string, and a window without a widget is left unchanged. The
  // bridge is passed along with the widget so the text goes wherever this kind of control keeps
  // it.
  QWidget* w = GetWidget();
  if (!w) return;
  platform::SetWidgetText(w, bridge_, QStringOf(text ? text : u""));
}

void CWnd::GetWindowText(CString& text) const {
  QWidget* w = GetWidget();
  text = w ? CStringOf(platform::WidgetText(w, bridge_)) : CString();
}

// At most maxCount - 1 characters are copied, and the buffer is always terminated. For example,
// "Hello" with maxCount 4 copies "Hel", writes 0 at buffer[3] and returns 3. A null buffer or a
// non-positive count writes nothing and returns 0.
int CWnd::GetWindowText(char16_t* buffer, int maxCount) const {
  if (!buffer || maxCount <= 0) return 0;
  CString s;
  GetWindowText(s);
  int n = std::min(s.GetLength(), maxCount - 1);
  for (int i = 0; i < n; ++i) buffer[i] = s[i];
  buffer[n] = 0;
  return n;
}

// The length is found by fetching the whole text, so it always agrees with GetWindowText.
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

// The stored WS_VISIBLE and WS_DISABLED bits are ignored and read from the live widget instead. A
// widget hidden or disabled straight through Qt still reports correctly. A window without a widget
// reports neither bit.
DWORD CWnd::GetStyle() const {
  if (!bridge_) return 0;
  DWORD s = bridge_->style & ~(WS_VISIBLE | WS_DISABLED);
  QWidget* w = GetWidget();
  if (w && !w->isHidden()) s |= WS_VISIBLE;
  if (w && !w->isEnabled()) s |= WS_DISABLED;
  return s;
}

DWORD CWnd::GetExStyle() const { return bridge_ ? bridge_->exStyle : 0; }

// The change is computed against GetStyle, so the visible and disabled bits are compared with the
// widget's real state. When nothing changes it returns FALSE and no helper runs. For example, old
// WS_VISIBLE|WS_TABSTOP with remove WS_VISIBLE gives WS_TABSTOP; the XOR holds WS_VISIBLE, so the
// window is hidden. The new style is stored before the helpers run, and each helper gets both old
// and new. The flags argument is ignored.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!bridge_) return FALSE;
  DWORD old = GetStyle();
  DWORD now = (old & ~remove) | add;
  if (now == old) return FALSE;
  bridge_->style = now;
  if ((old ^ now) & WS_VISIBLE) ShowWindow((now & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
  if ((old ^ now) & WS_DISABLED) EnableWindow(!(now & WS_DISABLED));
  platform::ApplyControlStyle(this, old, now);
  platform::ApplyCaptionStyle(this, old, now);
  return TRUE;
}

// Only the stored bits change; nothing is applied to the widget. It returns whether the bits
// differ.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!bridge_) return FALSE;
  DWORD old = bridge_->exStyle;
  bridge_->exStyle = (old & ~remove) | add;
  return old != bridge_->exStyle;
}

// An index not handled here reads as 0.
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

// The old value is read before anything changes and is what gets returned. A style is turned into
// a ModifyStyle call: it removes the bits set now but absent from value, and adds the bits in
// value not set now. So a value without WS_VISIBLE hides a shown window. The extended style is
// written directly, with no change check.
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

namespace {
// The font belongs to the window, not to the object handling it now: a
// template control keeps it on the object it was built with, which also
// answers its WM_SETFONT and WM_GETFONT while a program's class has taken
// the control over, so GetFont and those messages always agree.
template <typename Wnd>
Wnd* FontKeeper(Wnd* wnd, platform::WndBridge* bridge) {
  return bridge && bridge->fallback ? bridge->fallback.get() : wnd;
}
}  // namespace

// The font is recorded even when there is no widget or the font is null; in both cases nothing
// else happens. For check boxes and radio buttons, a 30-pixel font gives a 20-pixel indicator. A
// font sized in points has pixelSize -1, which gives 0, so the floor of 13 applies. setStyleSheet
// replaces any style sheet the widget had before.
void CWnd::SetFont(CFont* font, BOOL redraw) {
  FontKeeper(this, bridge_)->font_ = font;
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

// When no font was set, the stock SYSTEM_FONT is returned instead of null.
CFont* CWnd::GetFont() const {
  if (CFont* font = FontKeeper(this, bridge_)->font_) return font;
  return CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

// ---------------------------------------------------------------- family

CWnd* CWnd::GetParent() const {
  // For a top-level window, Qt's parent widget acts as the owner. If that owner has no bridge of
  // its own, the bridge ParentOf finds for it is used. In every case the program's own object
  // (wnd) is preferred over the fallback object.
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

// It takes the widget's top-level window and returns null if that window has no bridge.
CWnd* CWnd::GetTopLevelParent() const {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  QWidget* top = w->window();
  WndBridge* b = WndBridge::FromWidget(top);
  return b ? (b->wnd ? b->wnd : b->fallback.get()) : nullptr;
}

// Qt hides a widget when its parent changes, so the visibility is recorded first and restored
// afterwards. A null parent, or a parent without a widget, moves nothing, yet the old parent is
// still returned.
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

// It takes the first child bridge in ChildBridges order whose id matches, so with duplicate ids
// the first one wins. When no child matches, *out stays null.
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

// The trimmed text must be digits only, with a leading sign allowed only when isSigned. Empty
// text, a lone sign, any other character, or a magnitude above 0xffffffff returns 0 with
// translated FALSE. A negative value comes back in two's complement: "-5" gives 0xFFFFFFFB.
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

// When signed, the value is reinterpreted as int, so 0xFFFFFFFB is written as "-5", the reverse of
// GetDlgItemInt.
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

// The text is emptied first, so a missing control yields an empty string and 0.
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

// Every id in the range gets BM_SETCHECK, and ids with no control are skipped. A check value
// outside the range unchecks them all.
void CWnd::CheckRadioButton(int first, int last, int check) {
  for (int id = first; id <= last; ++id) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

// It returns the lowest id whose BM_GETCHECK is nonzero, which includes an indeterminate button,
// or 0 when there is none.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(id)) return id;
  return 0;
}

// GW_CHILD returns the first of ChildBridges, and GW_OWNER is the same as GetParent. The sibling
// commands find this window's bridge among its parent's children and use their order. They return
// null when this window has no bridged parent or is not found in that list.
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

// Tab stops are children whose stored style has WS_TABSTOP and whose widget is enabled and not
// hidden. When ctl is null or not a stop, the first stop is returned whatever the direction.
// Otherwise the search wraps: with 3 stops and ctl at index 0, previous gives index 2 and next
// gives index 1.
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

// Groups are not kept apart; this moves through the same tab stops.
CWnd* CWnd::GetNextDlgGroupItem(CWnd* ctl, BOOL previous) const { return GetNextDlgTabItem(ctl, previous); }

// Any descendant counts, not only a direct child, and a window is never its own child.
BOOL CWnd::IsChild(const CWnd* wnd) const {
  QWidget* me = GetWidget();
  QWidget* other = wnd ? wnd->GetWidget() : nullptr;
  return me && other && other != me && me->isAncestorOf(other);
}

namespace {
// The walk goes up through Qt parents, so a plain widget inside a control resolves to that
// control. A widget without a bridge may carry the bridge pointer in its "platform.watchedBy"
// property, and the nearest bridge found wins.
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
// No desktop window is represented, so this is always null.
CWnd* CWnd::GetDesktopWindow() { return nullptr; }

// The class name is ignored and the title must match exactly; the first matching top-level window
// wins. Only the program's object (wnd) is returned, never the fallback object.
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
