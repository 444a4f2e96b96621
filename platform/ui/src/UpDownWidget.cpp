#include "UpDownWidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

namespace platform {

namespace {
// A held arrow steps again after half a second, then ten times a second,
// as the controller's up-down does.
constexpr int kFirstRepeatMs = 500;
constexpr int kRepeatMs = 100;

QColor Sys(int index) { return QColor::fromRgb(ColorToQRgb(GetSysColor(index))); }
}  // namespace

UpDownWidget::UpDownWidget(QWidget* parent, bool horizontal) : QWidget(parent), horizontal_(horizontal) {
  // A tap on an arrow leaves the focus where it is (in the buddy).
  setFocusPolicy(Qt::NoFocus);
  repeat_.setSingleShot(true);
  QObject::connect(&repeat_, &QTimer::timeout, this, [this] { Repeat(); });
}

DWORD UpDownWidget::Style() const {
  WndBridge* b = WndBridge::FromWidget(this);
  return b ? b->style : 0;
}

void UpDownWidget::TakeAutoBuddy() {
  if (!(Style() & UDS_AUTOBUDDY)) return;
  WndBridge* me = WndBridge::FromWidget(this);
  WndBridge* parent = WndBridge::ParentOf(this);
  if (!me || !parent) return;
  const std::vector<WndBridge*> kids = ChildBridges(parent->widget);
  const auto it = std::find(kids.begin(), kids.end(), me);
  if (it == kids.end() || it == kids.begin()) return;
  SetBuddy((*(it - 1))->hwnd);
}

void UpDownWidget::SetBuddy(HWND buddy) {
  if (buddyWidget_) buddyWidget_->removeEventFilter(this);
  buddy_ = buddy;
  WndBridge* b = buddy ? WndBridge::FromHwnd(buddy) : nullptr;
  buddyWidget_ = b ? b->widget.data() : nullptr;
  // Ahead of the buddy's own handling: its Up and Down keys are the
  // control's when the style says so (looked at as each key comes).
  if (buddyWidget_) buddyWidget_->installEventFilter(this);
  AlignToBuddy();
}

// The control takes its place at the buddy's edge, as tall as the buddy,
// and the buddy gives up the control's width.
void UpDownWidget::AlignToBuddy() {
  const DWORD style = Style();
  if (!(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) || !buddyWidget_) return;
  if (buddyWidget_->parentWidget() != parentWidget()) return;
  const int w = width() > 0 ? width() : GetSystemMetrics(SM_CXVSCROLL);
  QRect r = buddyWidget_->geometry();
  if (r.width() <= w) return;
  if (style & UDS_ALIGNRIGHT) {
    r.setRight(r.right() - w);
    setGeometry(r.right() + 1, r.top(), w, r.height());
  } else {
    r.setLeft(r.left() + w);
    setGeometry(r.left() - w, r.top(), w, r.height());
  }
  buddyWidget_->setGeometry(r);
}

bool UpDownWidget::ReadBuddy() {
  CWnd* buddy = CWnd::FromHandle(buddy_);
  if (!buddy) return false;
  CString text;
  buddy->GetWindowText(text);
  const QString s = QStringOf(text.GetString()).trimmed();
  int i = 0;
  const bool negative = i < s.size() && s[i] == u'-';
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) ++i;
  if (i == s.size()) return false;
  long long value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < u'0' || s[i] > u'9') return false;
    value = value * 10 + (s[i].unicode() - u'0');
    if (value > (1LL << 32)) return false;
  }
  if (negative) value = -value;
  if (value < std::min(lower, upper) || value > std::max(lower, upper)) return false;
  pos = static_cast<int>(value);
  return true;
}

void UpDownWidget::WriteBuddy() {
  if (!(Style() & UDS_SETBUDDYINT)) return;
  CWnd* buddy = CWnd::FromHandle(buddy_);
  if (!buddy) return;
  CString text;
  text.Format(u"%d", pos);
  buddy->SetWindowText(text);
}

void UpDownWidget::SetPos(int value) {
  pos = std::clamp(value, std::min(lower, upper), std::max(lower, upper));
  WriteBuddy();
}

void UpDownWidget::Step(int delta) {
  WndBridge* b = WndBridge::FromWidget(this);
  const DWORD style = Style();
  // What was typed into the buddy is where the step starts from.
  if (style & UDS_SETBUDDYINT) ReadBuddy();
  // The up arrow moves toward the upper end, which may be the smaller number.
  if (lower > upper) delta = -delta;
  NMUPDOWN nm{};
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = pos;
  nm.iDelta = delta;
  if (b && b->NotifyParent(&nm.hdr)) return;  // the parent refused the change
  const int lo = std::min(lower, upper), hi = std::max(lower, upper);
  int next = pos + nm.iDelta;
  if (next > hi) next = (style & UDS_WRAP) ? lo : hi;
  if (next < lo) next = (style & UDS_WRAP) ? hi : lo;
  pos = next;
  WriteBuddy();
  Scrolled(SB_THUMBPOSITION);
}

void UpDownWidget::Scrolled(int code) {
  WndBridge* b = WndBridge::FromWidget(this);
  WndBridge* parent = WndBridge::ParentOf(this);
  if (!b || !parent || b->silent) return;
  ::SendMessage(parent->hwnd, horizontal_ ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(static_cast<short>(pos))),
                reinterpret_cast<LPARAM>(b->hwnd));
}

int UpDownWidget::HalfAt(const QPoint& p) const {
  if (horizontal_) return p.x() >= width() / 2 ? +1 : -1;
  return p.y() < height() / 2 ? +1 : -1;
}

QRect UpDownWidget::HalfRect(int half) const {
  if (horizontal_)
    return half > 0 ? QRect(width() / 2, 0, width() - width() / 2, height()) : QRect(0, 0, width() / 2, height());
  return half > 0 ? QRect(0, 0, width(), height() / 2) : QRect(0, height() / 2, width(), height() - height() / 2);
}

// The step comes as the pen goes down; held, the arrow steps again.
void UpDownWidget::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  held_ = HalfAt(e->position().toPoint());
  update();
  QPointer<UpDownWidget> self(this);
  Step(held_);
  if (self && held_) repeat_.start(kFirstRepeatMs);
}

void UpDownWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !held_) return;
  held_ = 0;
  repeat_.stop();
  update();
  Scrolled(SB_ENDSCROLL);
}

void UpDownWidget::Repeat() {
  // A release already on its way ends the hold before another step: a
  // tap on a busy program never counts twice.
  QPointer<UpDownWidget> self(this);
  QCoreApplication::processEvents();
  if (!self || !held_) return;
  if (!HalfRect(held_).contains(mapFromGlobal(QCursor::pos()))) {
    repeat_.start(kRepeatMs);
    return;
  }
  Step(held_);
  if (self && held_) repeat_.start(kRepeatMs);
}

bool UpDownWidget::eventFilter(QObject* watched, QEvent* e) {
  if (watched != buddyWidget_ || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)) return false;
  const int key = static_cast<QKeyEvent*>(e)->key();
  if ((key != Qt::Key_Up && key != Qt::Key_Down) || !(Style() & UDS_ARROWKEYS) || !isEnabled()) return false;
  if (e->type() == QEvent::KeyPress)
    Step(key == Qt::Key_Up ? +1 : -1);
  else
    Scrolled(SB_ENDSCROLL);
  return true;
}

void UpDownWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  for (int half : {+1, -1}) {
    const QRect r = HalfRect(half);
    const bool down = held_ == half;
    p.fillRect(r, Sys(COLOR_BTNFACE));
    // A raised button, sunken while the pen holds it.
    p.setPen(down ? Sys(COLOR_BTNSHADOW) : Sys(COLOR_BTNHIGHLIGHT));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? Sys(COLOR_BTNHIGHLIGHT) : Sys(COLOR_BTNSHADOW));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    // The arrow: a solid triangle pointing its way, a third of the half.
    const int size = std::max(2, std::min(r.width(), r.height()) / 3);
    const QPoint c = r.center() + (down ? QPoint(1, 1) : QPoint(0, 0));
    QPolygon arrow;
    if (horizontal_ && half > 0)
      arrow << QPoint(c.x() + size / 2, c.y()) << QPoint(c.x() - size / 2, c.y() - size)
            << QPoint(c.x() - size / 2, c.y() + size);
    else if (horizontal_)
      arrow << QPoint(c.x() - size / 2, c.y()) << QPoint(c.x() + size / 2, c.y() - size)
            << QPoint(c.x() + size / 2, c.y() + size);
    else if (half > 0)
      arrow << QPoint(c.x(), c.y() - size / 2) << QPoint(c.x() - size, c.y() + size / 2)
            << QPoint(c.x() + size, c.y() + size / 2);
    else
      arrow << QPoint(c.x(), c.y() + size / 2) << QPoint(c.x() - size, c.y() - size / 2)
            << QPoint(c.x() + size, c.y() - size / 2);
    const QColor ink = isEnabled() ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT);
    p.setPen(ink);
    p.setBrush(ink);
    p.drawPolygon(arrow);
  }
}

}  // namespace platform
