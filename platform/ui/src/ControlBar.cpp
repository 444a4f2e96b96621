// Control bars: template-built child windows docked along the frame's edges,
// and the command bar with the main menu.
#include "platform/ControlBar.h"

#include <QAbstractButton>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <map>
#include <mutex>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"
#include "platform/Screen.h"

namespace {
// The bars of each frame; frames and bars live on the window thread, the
// lock only guards the table itself.
std::mutex g_barsLock;
std::map<const CFrameWnd*, std::vector<CControlBar*>>& BarTable() {
  static std::map<const CFrameWnd*, std::vector<CControlBar*>> table;
  return table;
}

// One popup of the command bar: its text drawn whole on the bar's face,
// the colours of a selected menu item while the pen is down on it.
class CommandBarItem : public QAbstractButton {
 public:
  CommandBarItem(const QString& text, QWidget* parent, int padding = CCommandBar::kItemPadding)
      : QAbstractButton(parent), padding_(padding) {
    setText(text);
    setFocusPolicy(Qt::NoFocus);
  }
  int MeasuredWidth() const { return fontMetrics().horizontalAdvance(text()) + 2 * padding_; }
  // A mark rather than a word (the overflow item): centred on its face.
  void SetCentred(bool centred) { centred_ = centred; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool down = isDown();
    p.fillRect(rect(), QColor::fromRgb(platform::ColorToQRgb(GetSysColor(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE))));
    p.setPen(QColor::fromRgb(platform::ColorToQRgb(GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT))));
    p.setFont(font());
    if (centred_)
      p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    else
      p.drawText(rect().adjusted(padding_, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
  }

 private:
  int padding_;
  bool centred_ = false;
};

// The overflow item is a pen target of its own: at least as wide as the bar
// is high, however narrow its mark.
int OverflowWidth(const CommandBarItem* more, int barHeight) { return std::max(more->MeasuredWidth(), barHeight); }

// The close button of the bar's standard adornments: a square of the bar's
// height at its right end, a cross drawn on the face; pressed, the colours
// of a selected item.
class CommandBarClose : public QAbstractButton {
 public:
  explicit CommandBarClose(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("commandbarclose"));
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool down = isDown();
    p.fillRect(rect(), QColor::fromRgb(platform::ColorToQRgb(GetSysColor(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE))));
    // A thin line sets the button off from the last item.
    p.setPen(QColor::fromRgb(platform::ColorToQRgb(GetSysColor(COLOR_BTNSHADOW))));
    p.drawLine(0, 2, 0, height() - 3);
    const int side = std::min(width(), height());
    const int arm = std::max(3, side * 3 / 10);
    const int stroke = std::max(2, side / 12);
    const QPoint c = rect().center();
    QPen pen(QColor::fromRgb(platform::ColorToQRgb(GetSysColor(down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT))));
    pen.setWidth(stroke);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.drawLine(c.x() - arm, c.y() - arm, c.x() + arm, c.y() + arm);
    p.drawLine(c.x() - arm, c.y() + arm, c.x() + arm, c.y() - arm);
  }
};
}  // namespace

IMPLEMENT_DYNAMIC(CControlBar, CDialog)
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)
IMPLEMENT_DYNAMIC(CCommandBar, CControlBar)

BEGIN_MESSAGE_MAP(CControlBar, CDialog)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CCommandBar, CControlBar)
ON_WM_SIZE()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  if (!m_pDockFrame) return;
  std::lock_guard<std::mutex> g(g_barsLock);
  auto it = BarTable().find(m_pDockFrame);
  if (it == BarTable().end()) return;
  std::erase(it->second, this);
  if (it->second.empty()) BarTable().erase(it);
}

BOOL CControlBar::IsVisible() const { return GetSafeHwnd() && IsWindowVisible(); }

CSize CControlBar::CalcFixedLayout(BOOL, BOOL horizontal) {
  return horizontal ? CSize(m_sizeDefault.cx, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, m_sizeDefault.cy);
}

void CControlBar::AttachToFrame(CWnd* parent) {
  auto* frame = dynamic_cast<CFrameWnd*>(parent);
  if (!frame) return;
  m_pDockFrame = frame;
  std::lock_guard<std::mutex> g(g_barsLock);
  BarTable()[frame].push_back(this);
}

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
  if (!parent) return FALSE;
  m_dwStyle = style & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
  if (!CDialog::Create(templateId, parent)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  CRect r;
  GetWindowRect(&r);
  m_sizeDefault = CSize(r.Width(), r.Height());
  AttachToFrame(parent);
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  if (!target || !GetSafeHwnd()) return;
  for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
    const int id = child->GetDlgCtrlID();
    if (id <= 0 || id == 0xFFFF) continue;
    CCmdUI ui;
    ui.m_nID = static_cast<UINT>(id);
    ui.m_pOther = child;
    if (!ui.DoUpdate(target)) continue;
    if (ui.m_bEnableChanged && (child->IsWindowEnabled() ? TRUE : FALSE) != (ui.m_bEnabled ? TRUE : FALSE))
      child->EnableWindow(ui.m_bEnabled);
    if (ui.m_bCheckChanged) child->SendMessage(BM_SETCHECK, static_cast<WPARAM>(ui.m_nCheck), 0);
    if (ui.m_bTextChanged) child->SetWindowText(ui.m_strText);
  }
}

// ---------------------------------------------------------------- command bar

CCommandBar::CCommandBar() = default;
CCommandBar::~CCommandBar() = default;

BOOL CCommandBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!parent || !parent->GetWidget()) return FALSE;
  m_dwStyle = style & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
  if (!(m_dwStyle & CBRS_ALIGN_ANY)) m_dwStyle |= CBRS_ALIGN_BOTTOM;
  int h = platform::GetMenuBarHeight();
  QWidget* pw = parent->GetWidget();
  RECT r{0, pw->height() - h, pw->width(), pw->height()};
  if (!CreateEx(0, nullptr, u"", (style & ~CBRS_ALIGN_ANY & 0xFFFF0000u) | WS_CHILD, r, parent, id)) return FALSE;
  GetBridge()->background = GetSysColor(COLOR_BTNFACE);
  m_sizeDefault = CSize(pw->width(), h);
  AttachToFrame(parent);
  return TRUE;
}

BOOL CCommandBar::InsertMenuBar(UINT menuId, int) {
  if (!GetWidget()) return FALSE;
  auto menu = std::make_unique<CMenu>();
  if (!menu->LoadMenu(menuId)) return FALSE;
  menu_ = std::move(menu);
  menuId_ = static_cast<int>(menuId);
  QWidget* w = GetWidget();
  for (int i = 0; i < menu_->GetMenuItemCount(); ++i) {
    CString text;
    menu_->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    auto* item = new CommandBarItem(platform::QStringOf(text).remove(QLatin1Char('&')), w);
    item->setObjectName(QStringLiteral("commandbar%1").arg(i));
    QObject::connect(item, &QAbstractButton::clicked, w, [this, i] { ShowPopup(i); });
  }
  // Popups that do not fit stay reachable through the overflow item.
  auto* more = new CommandBarItem(QString(QChar(0x00BB)), w, 1);
  more->SetCentred(true);
  more->setObjectName(QStringLiteral("commandbarmore"));
  QObject::connect(more, &QAbstractButton::clicked, w, [this] { ShowOverflow(); });
  LayoutItems();
  return TRUE;
}

void CCommandBar::OnSize(UINT type, int cx, int cy) {
  CControlBar::OnSize(type, cx, cy);
  LayoutItems();
}

void CCommandBar::LayoutItems() {
  QWidget* w = GetWidget();
  if (!w) return;
  // The close button keeps the right end; the items share what is left.
  int width = w->width();
  if (auto* close = w->findChild<CommandBarClose*>(QStringLiteral("commandbarclose"), Qt::FindDirectChildrenOnly)) {
    const int side = std::min(w->height(), width);
    close->setGeometry(width - side, 0, side, w->height());
    width -= side;
  }
  if (!menu_) return;
  auto* more = w->findChild<CommandBarItem*>(QStringLiteral("commandbarmore"), Qt::FindDirectChildrenOnly);
  int total = 0;
  for (int i = 0; i < menu_->GetMenuItemCount(); ++i)
    if (auto* item = w->findChild<CommandBarItem*>(QStringLiteral("commandbar%1").arg(i), Qt::FindDirectChildrenOnly))
      total += item->MeasuredWidth();
  // When not all fit, the overflow item keeps its room at the end of the bar.
  const bool overflow = more && total > width;
  const int room = width - (overflow ? OverflowWidth(more, w->height()) : 0);
  int x = 0, shownEnd = 0;
  bool full = false;
  for (int i = 0; i < menu_->GetMenuItemCount(); ++i) {
    auto* item = w->findChild<CommandBarItem*>(QStringLiteral("commandbar%1").arg(i), Qt::FindDirectChildrenOnly);
    if (!item) continue;
    const int width = item->MeasuredWidth();
    // An item that does not fit whole falls off the end of the bar; the
    // ones after it too, so that the bar keeps the menu's order.
    full = full || x + width > room;
    item->setGeometry(x, 0, width, w->height());
    item->setVisible(!full);
    if (!full) shownEnd = x + width;
    x += width;
  }
  if (more) {
    more->setGeometry(shownEnd, 0, OverflowWidth(more, w->height()), w->height());
    more->setVisible(overflow);
  }
}

void CCommandBar::ShowOverflow() {
  QWidget* w = GetWidget();
  if (!w || !menu_) return;
  auto* more = w->findChild<CommandBarItem*>(QStringLiteral("commandbarmore"), Qt::FindDirectChildrenOnly);
  CMenu list;
  if (!more || !list.CreatePopupMenu()) return;
  const std::vector<CRect> items = ItemRects();
  for (int i = 0; i < menu_->GetMenuItemCount(); ++i) {
    if (i < static_cast<int>(items.size()) && !items[i].IsRectEmpty()) continue;
    CString text;
    menu_->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    list.AppendMenu(MF_STRING, static_cast<UINT_PTR>(i + 1), text);
  }
  CRect bar;
  GetWindowRect(&bar);
  const int x = bar.left + more->x();
  const int wanted = list.GetMenuItemCount() * platform::GetMenuBarHeight();
  const UINT vertical = bar.bottom + wanted <= platform::GetScreenSize().cy ? TPM_TOPALIGN : TPM_BOTTOMALIGN;
  const int chosen = static_cast<int>(
      // No owner: the list's numbers are positions, no command asks to be enabled.
      list.TrackPopupMenu(TPM_LEFTALIGN | vertical | TPM_RETURNCMD | TPM_NONOTIFY, x,
                          vertical == TPM_TOPALIGN ? bar.bottom : bar.top, nullptr));
  if (chosen > 0) ShowPopup(chosen - 1, x);
}

std::vector<CRect> CCommandBar::ItemRects() const {
  std::vector<CRect> rects;
  QWidget* w = GetWidget();
  if (!w || !menu_) return rects;
  for (int i = 0; i < menu_->GetMenuItemCount(); ++i) {
    auto* item = w->findChild<CommandBarItem*>(QStringLiteral("commandbar%1").arg(i), Qt::FindDirectChildrenOnly);
    const QRect g = item && !item->isHidden() ? item->geometry() : QRect();
    rects.push_back(g.isEmpty() ? CRect() : CRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1));
  }
  return rects;
}

// The standard adornment is the close button; a tap on it closes the frame
// as the window system's close does (WM_CLOSE, whose handler decides).
// Posted: the frame may end with the bar and the button in it.
BOOL CCommandBar::AddAdornments(DWORD) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  if (!w->findChild<CommandBarClose*>(QStringLiteral("commandbarclose"), Qt::FindDirectChildrenOnly)) {
    auto* close = new CommandBarClose(w);
    QObject::connect(close, &QAbstractButton::clicked, w, [this] {
      CWnd* target = m_pDockFrame ? static_cast<CWnd*>(m_pDockFrame) : GetParent();
      if (target && target->GetSafeHwnd()) target->PostMessage(WM_CLOSE);
    });
    close->show();
  }
  LayoutItems();
  return TRUE;
}

CSize CCommandBar::CalcFixedLayout(BOOL, BOOL) { return CSize(m_sizeDefault.cx, platform::GetMenuBarHeight()); }

void CCommandBar::ShowPopup(int index) { ShowPopup(index, -1); }

void CCommandBar::ShowPopup(int index, int left) {
  if (!menu_) return;
  CMenu* popup = menu_->GetSubMenu(index);
  CWnd* target = m_pDockFrame ? static_cast<CWnd*>(m_pDockFrame) : GetParent();
  if (!popup || !target) return;
  CRect bar;
  GetWindowRect(&bar);
  const std::vector<CRect> items = ItemRects();
  int x = index < static_cast<int>(items.size()) && !items[index].IsRectEmpty() ? bar.left + items[index].left
                                                                               : bar.left;
  if (left >= 0) x = left;
  // Below the bar when the popup has room there; a bar at the bottom of the
  // screen opens it upwards.
  const int rows = popup->GetMenuItemCount();
  const int wanted = rows * platform::GetMenuBarHeight();
  if (bar.bottom + wanted <= platform::GetScreenSize().cy)
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, x, bar.bottom, target);
  else
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, x, bar.top, target);
}

// ---------------------------------------------------------------- layout

std::vector<CControlBar*> platform::ControlBarsOf(const CFrameWnd* frame) {
  std::lock_guard<std::mutex> g(g_barsLock);
  auto it = BarTable().find(frame);
  return it == BarTable().end() ? std::vector<CControlBar*>() : it->second;
}

void platform::ShowControlBar(CFrameWnd* frame, CControlBar* bar, BOOL show, BOOL delay) {
  if (!bar || !bar->GetSafeHwnd()) return;
  bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (!delay && frame) frame->RecalcLayout();
}

void platform::UpdateControlBarsCmdUI(CFrameWnd* frame) {
  if (!frame) return;
  for (CControlBar* bar : ControlBarsOf(frame))
    if (bar && bar->IsVisible()) bar->OnUpdateCmdUI(frame, TRUE);
}

void platform::LayoutControlBars(const CFrameWnd* frame, CRect& r) {
  for (CControlBar* bar : ControlBarsOf(frame)) {
    if (!bar || !bar->IsVisible()) continue;
    DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
    if (align & CBRS_ALIGN_TOP) {
      int h = std::min<int>(bar->CalcFixedLayout(FALSE, TRUE).cy, std::max(0, r.Height()));
      bar->MoveWindow(r.left, r.top, r.Width(), h, TRUE);
      r.top += h;
    } else if (align & CBRS_ALIGN_BOTTOM) {
      int h = std::min<int>(bar->CalcFixedLayout(FALSE, TRUE).cy, std::max(0, r.Height()));
      bar->MoveWindow(r.left, r.bottom - h, r.Width(), h, TRUE);
      r.bottom -= h;
    } else if (align & CBRS_ALIGN_RIGHT) {
      int w = std::min<int>(bar->CalcFixedLayout(FALSE, FALSE).cx, std::max(0, r.Width()));
      bar->MoveWindow(r.right - w, r.top, w, r.Height(), TRUE);
      r.right -= w;
    } else if (align & CBRS_ALIGN_LEFT) {
      int w = std::min<int>(bar->CalcFixedLayout(FALSE, FALSE).cx, std::max(0, r.Width()));
      bar->MoveWindow(r.left, r.top, w, r.Height(), TRUE);
      r.left += w;
    }
  }
}
