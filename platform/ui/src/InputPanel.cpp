// The shell's input panel and its button: which window is in front,
// whether it takes typing, where the panel goes so that it leaves the
// focused box in sight.
#include "platform/InputPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "InputPanelKeys.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

namespace platform {

const char* const kInputPanelTitle = "InputPanel";
const char* const kInputPanelButtonTitle = "InputPanelButton";

namespace {

bool g_ownKeyboard = false;

QColor Sys(int index) { return QColor::fromRgb(ColorToQRgb(GetSysColor(index))); }

// A control that takes typing: a shown, enabled, writable edit (a combo's
// or a spin box's edit part included).
bool TakesTyping(const QWidget* w) {
  if (!w->isVisible() || !w->isEnabled()) return false;
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return !m->isReadOnly();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
  return false;
}

// The focused control takes typing itself, or through its edit part (a
// combo's or a spin box's edit hands its focus on to the control).
bool FocusTakesTyping(const QWidget* focus) {
  if (TakesTyping(focus)) return true;
  for (const QWidget* w : focus->findChildren<QWidget*>())
    if (w->focusProxy() == focus && TakesTyping(w)) return true;
  return false;
}

// A soft-key bar made with SHCMBF_HIDESIPBUTTON says its window offers no
// input-panel button.
bool HidesButton(const QWidget* window) {
  for (const QWidget* w : window->findChildren<QWidget*>())
    if (w->window() == window && w->property("platform.hidesipbutton").toBool() && w->isVisible()) return true;
  return false;
}

bool HoldsWritableBox(const QWidget* window) {
  for (const QWidget* w : window->findChildren<QWidget*>())
    if (w->window() == window && TakesTyping(w)) return true;
  return false;
}

// The button on the soft-key bar's strip: a small keyboard drawn on the
// bar's face; lit while the panel is up.
class PanelButton : public QAbstractButton {
 public:
  PanelButton() : QAbstractButton(nullptr) {
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QString::fromUtf8(kInputPanelButtonTitle));
  }
  void SetLit(bool lit) {
    if (lit_ == lit) return;
    lit_ = lit;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool lit = lit_ || isDown();
    p.fillRect(rect(), Sys(lit ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    const QColor ink = Sys(lit ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    // A thin line sets the button off from the bar to its left.
    p.setPen(Sys(COLOR_BTNSHADOW));
    p.drawLine(0, 2, 0, height() - 3);
    // The keyboard: a rounded outline with three rows of keys.
    const int side = std::min(width(), height());
    const int kw = side * 2 / 3, kh = side * 2 / 5;
    const QRect body((width() - kw) / 2, (height() - kh) / 2, kw, kh);
    p.setPen(ink);
    p.drawRect(body.adjusted(0, 0, -1, -1));
    const int dot = std::max(1, side / 20);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 5; ++col) {
        const int x = body.left() + (col + 1) * body.width() / 6 - dot / 2;
        const int y = body.top() + (row + 1) * body.height() / 4 - dot / 2;
        if (row == 2 && col > 0 && col < 4) continue;
        p.fillRect(x, y, dot, dot, ink);
      }
    // The space bar.
    p.fillRect(body.left() + 2 * body.width() / 6, body.top() + 3 * body.height() / 4 - dot / 2, 2 * body.width() / 6,
               dot, ink);
  }

 private:
  bool lit_ = false;
};

class Shell : public QObject {
 public:
  static Shell& Get() {
    // One per application; it goes with the application. Its two windows
    // are never deleted: the application takes them down at its end.
    static QPointer<Shell> shell;
    if (!shell) shell = new Shell;
    return *shell;
  }

  void Watch() {
    if (watching_) return;
    watching_ = true;
    qApp->installEventFilter(this);
    QObject::connect(qApp, &QApplication::focusChanged, this, [this] { Schedule(); });
    Schedule();
  }

  // Raised, the panel shows over the window in front then even when it has
  // no box to type in (the program asked for it there), and over every
  // later window that has one.
  void SetWanted(bool up) {
    wanted_ = up;
    raisedOver_ = up ? FrontWindow() : nullptr;
    Watch();
    Refresh();
  }
  bool Shown() const { return panel_ && panel_->isVisible(); }
  bool Wanted() const { return wanted_; }
  bool ButtonShown() const { return button_ && button_->isVisible(); }
  QRect Where() const { return shown_; }

  PanelKeyboard& Panel() {
    if (!panel_) {
      panel_ = new PanelKeyboard;
      sized_ = QSize();
    }
    return *panel_;
  }
  PanelButton& Button() {
    if (!button_) {
      button_ = new PanelButton;
      QObject::connect(button_.data(), &QAbstractButton::clicked, this, [this] { SetWanted(!wanted_); });
    }
    return *button_;
  }

  static QRect FootRect() {
    const SIZE s = GetScreenSize();
    const int h = PanelKeyboard::HeightForScreen();
    return QRect(0, s.cy - GetMenuBarHeight() - h, s.cx, h);
  }
  static QRect ButtonRect() {
    const SIZE s = GetScreenSize();
    const int side = GetMenuBarHeight();
    return QRect(s.cx - side, s.cy - side, side, side);
  }

  void Refresh() {
    pending_ = false;
    // A program with its own keyboard has nothing to look at until it
    // raises the panel itself.
    QWidget* front = g_ownKeyboard && !wanted_ ? nullptr : FrontWindow();
    const bool typing = front && HoldsWritableBox(front);
    const bool panel = wanted_ && front && (typing || front == raisedOver_);
    // Where the panel shows, its button shows too, so that it can be lowered.
    const bool offer = (typing || panel) && !g_ownKeyboard && !HidesButton(front);
    if (offer) {
      PanelButton& b = Button();
      if (b.geometry() != ButtonRect()) b.setGeometry(ButtonRect());
      b.SetLit(wanted_);
      ShowOver(&b, front);
    } else if (button_) {
      button_->hide();
    }
    if (panel) {
      PanelKeyboard& p = Panel();
      Place(front);
      ShowOver(&p, front);
    } else {
      if (panel_) panel_->hide();
      Shift(nullptr, 0);
      shown_ = FootRect();
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::EnabledChange:
      case QEvent::ReadOnlyChange:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
      case QEvent::Move:
      case QEvent::Resize:
        if (auto* w = qobject_cast<QWidget*>(watched)) {
          if (w->window() == panel_ || w->window() == button_) break;
          // Only a window's own place matters to the panel's.
          if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && !w->isWindow()) break;
          Schedule();
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  Shell() : QObject(qApp) {}

  void Schedule() {
    if (pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
      if (pending_) Refresh();
    });
  }

  // The window the user works in: the active one, or the modal dialog in
  // front while no window is active.
  QWidget* FrontWindow() const {
    QWidget* front = QApplication::activeWindow();
    if (front && (front == panel_ || front == button_)) front = nullptr;
    if (!front) front = QApplication::activeModalWidget();
    return front && front->isVisible() ? front->window() : nullptr;
  }

  // The shell's windows go with the window in front: a modal dialog does
  // not block them, and they stay above it.
  void ShowOver(QWidget* shellWindow, QWidget* front) {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal ? modal->window() : front;
    shellWindow->winId();
    QWindow* handle = shellWindow->windowHandle();
    QWindow* ownerHandle = owner ? owner->windowHandle() : nullptr;
    if (handle && ownerHandle && handle->transientParent() != ownerHandle) handle->setTransientParent(ownerHandle);
    if (!shellWindow->isVisible()) shellWindow->show();
    // Without a window manager a window mapped later lies above; the
    // offscreen platform keeps no order (and says so at every raise).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) shellWindow->raise();
  }

  // At the foot, unless the focused box lies there; then at the top of
  // the screen. A control in the way of both moves its window: up until it
  // clears the panel at the foot, as long as the window's caption stays in
  // the work area (over no other window's bar; a window that covers the
  // title bar itself may go up while the control's top stays on the
  // screen); else down below the panel at the top, as long as the window
  // stays on the screen. A control too tall for both keeps the panel at the
  // foot and its window goes up as far as it may. Only a box the keys type
  // into is kept in sight: with a button or a list focused (a dialog active
  // again with the button that opened the dialog just closed) the panel is
  // at the foot, over no caption, and a window moved for a box is back.
  void Place(QWidget* front) {
    const QRect foot = FootRect();
    const QRect top(0, 0, foot.width(), foot.height());
    QWidget* focus = front->focusWidget();
    if (focus && !FocusTakesTyping(focus)) focus = nullptr;
    QWidget* window = focus ? focus->window() : nullptr;
    QRect where = foot;
    int by = 0;
    if (focus) {
      // Judged where the program put the window, before any move of ours;
      // from the window's own place, which a move sets at once (the window
      // system reports it later).
      const int ours = window == shifted_ ? shift_ : 0;
      const QRect home = window->geometry().translated(0, ours);
      const QRect box(home.topLeft() + focus->mapTo(window, QPoint(0, 0)), focus->size());
      if (box.intersects(foot)) {
        const RECT work = GetWorkArea();
        const int up = box.bottom() + 1 - foot.top();
        const int down = top.bottom() + 1 - box.top();
        const int mayGoUp = home.top() >= work.top ? home.top() - work.top : std::max(0, box.top());
        const int mayGoDown = std::max(0, GetScreenSize().cy - 1 - home.bottom());
        if (!box.intersects(top)) {
          where = top;
        } else if (up <= mayGoUp) {
          by = up;
        } else if (down <= mayGoDown) {
          where = top;
          by = -down;
        } else {
          by = mayGoUp;
        }
      }
    }
    Shift(window, by);
    PanelKeyboard& p = Panel();
    if (sized_ != where.size() || scale_ != GetScreenScale()) {
      p.Relayout(where.width(), where.height());
      sized_ = where.size();
      scale_ = GetScreenScale();
    }
    if (p.geometry() != where) p.setGeometry(where);
    shown_ = where;
  }

  // Moves a window up by `by` pixels (down when negative), and back a
  // window moved before.
  void Shift(QWidget* window, int by) {
    if (shifted_ && (shifted_ != window || by == 0)) {
      shifted_->move(shifted_->pos() + QPoint(0, shift_));
      shifted_ = nullptr;
      shift_ = 0;
    }
    if (!window || by == 0 || (shifted_ == window && shift_ == by)) return;
    const int more = by - (shifted_ == window ? shift_ : 0);
    window->move(window->pos() - QPoint(0, more));
    shifted_ = window;
    shift_ = by;
  }

  bool watching_ = false;
  bool pending_ = false;
  bool wanted_ = false;
  QPointer<PanelKeyboard> panel_;
  QPointer<PanelButton> button_;
  QSize sized_;
  int scale_ = 0;
  QRect shown_ = FootRect();
  QPointer<QWidget> shifted_;
  int shift_ = 0;
  QPointer<QWidget> raisedOver_;
};

RECT RectOf(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

void SetOwnKeyboard(bool own) {
  g_ownKeyboard = own;
  if (qApp) Shell::Get().Refresh();
}

bool HasOwnKeyboard() { return g_ownKeyboard; }

void StartInputPanel() {
  if (qApp) Shell::Get().Watch();
}

void ShowInputPanel(bool up) {
  if (qApp) Shell::Get().SetWanted(up);
}

bool InputPanelUp() { return qApp && Shell::Get().Shown(); }

RECT InputPanelRect() { return RectOf(qApp && Shell::Get().Shown() ? Shell::Get().Where() : Shell::FootRect()); }

RECT InputPanelButtonRect() { return RectOf(Shell::ButtonRect()); }

bool InputPanelButtonShown() { return qApp && Shell::Get().ButtonShown(); }

QWidget* InputPanelWindow() { return qApp ? &Shell::Get().Panel() : nullptr; }

QWidget* InputPanelButtonWindow() { return qApp ? &Shell::Get().Button() : nullptr; }

bool PanelTypesInto(const QWidget* control) { return control && FocusTakesTyping(control); }

void FocusLastBoxForPanel(QWidget* window) {
  if (!qApp || !window || !Shell::Get().Wanted()) return;
  if (QWidget* back = window->focusWidget(); back && FocusTakesTyping(back)) return;
  WndBridge* bridge = WndBridge::FromWidget(window);
  QWidget* box = bridge ? bridge->lastBox.data() : nullptr;
  if (!box || box->window() != window || !FocusTakesTyping(box)) return;
  // As the focus that comes back with the activation: the box shows the
  // selection it had, and the panel, told of the change, places itself.
  box->setFocus(Qt::ActiveWindowFocusReason);
}

QWidget* InputPanelKey(const std::string& name) { return qApp ? Shell::Get().Panel().Key(name) : nullptr; }

}  // namespace platform
