#include "PopupMenu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWidgetAction>
#include <algorithm>

#include "platform/Menu.h"
#include "platform/Screen.h"

namespace platform {
namespace {

// Every pop-up's look, at the screen's scale: a white face in a one-pixel
// black frame, rows and separators of the screen's metrics with a column
// for the check mark before the text and room for a sub-menu's arrow after
// it; one column whatever its length (the pop-up scrolls what does not fit).
class MenuStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  static int CheckColumn() { return 14 * GetScreenScale(); }
  static int RightMargin() { return 12 * GetScreenScale(); }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type != CT_MenuItem) return QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item && item->menuItemType == QStyleOptionMenuItem::Separator)
      return QSize(CheckColumn() + RightMargin(), GetMenuSeparatorHeight());
    // `size` holds the text's width (the menu adds the widest shortcut's).
    return QSize(size.width() + CheckColumn() + RightMargin(), GetMenuRowHeight());
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_MenuPanelWidth:
        return 1;
      case PM_MenuHMargin:
      case PM_MenuVMargin:
      case PM_MenuTearoffHeight:
      // The pop-up goes where it is put, up to the screen's edges.
      case PM_MenuDesktopFrameWidth:
        return 0;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_Menu_Scrollable) return 1;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
    if (element == PE_PanelMenu) {
      p->fillRect(option->rect, option->palette.color(QPalette::Base));
    } else if (element == PE_FrameMenu) {
      p->setPen(option->palette.color(QPalette::WindowText));
      p->setBrush(Qt::NoBrush);
      p->drawRect(option->rect.adjusted(0, 0, -1, -1));
    } else {
      QProxyStyle::drawPrimitive(element, option, p, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuEmptyArea) {
      p->fillRect(option->rect, option->palette.color(QPalette::Base));
      return;
    }
    if (element != CE_MenuItem || !item) {
      QProxyStyle::drawControl(element, option, p, widget);
      return;
    }
    const QRect r = item->rect;
    const int k = GetScreenScale();
    p->save();
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
      p->fillRect(r, item->palette.color(QPalette::Base));
      p->setPen(item->palette.color(QPalette::Mid));
      p->drawLine(r.left() + 2 * k, r.center().y(), r.right() - 2 * k, r.center().y());
      p->restore();
      return;
    }
    const bool enabled = item->state & State_Enabled;
    const bool selected = enabled && (item->state & State_Selected);
    p->fillRect(r, item->palette.color(selected ? QPalette::Highlight : QPalette::Base));
    const QColor ink = !enabled   ? item->palette.color(QPalette::Disabled, QPalette::Text)
                       : selected ? item->palette.color(QPalette::HighlightedText)
                                  : item->palette.color(QPalette::Text);
    p->setPen(ink);
    p->setBrush(ink);
    if (item->checked) {
      const int cx = r.left() + CheckColumn() / 2, cy = r.center().y();
      QPen tick(ink, k);
      p->setPen(tick);
      p->drawPolyline(QPolygon({QPoint(cx - 3 * k, cy), QPoint(cx - k, cy + 2 * k), QPoint(cx + 3 * k, cy - 2 * k)}));
      p->setPen(ink);
    }
    const QRect text(r.left() + CheckColumn(), r.top(), r.width() - CheckColumn() - RightMargin(), r.height());
    QString label = item->text, shortcut;
    if (const int tab = label.indexOf(QLatin1Char('\t')); tab >= 0) {
      shortcut = label.mid(tab + 1);
      label = label.left(tab);
    }
    p->setFont(item->font);
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    p->drawText(text, flags | Qt::AlignLeft, label);
    if (!shortcut.isEmpty()) p->drawText(text, flags | Qt::AlignRight, shortcut);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
      const int x = r.right() - RightMargin() / 2, cy = r.center().y(), half = 3 * k;
      p->setPen(Qt::NoPen);
      p->drawPolygon(
          QPolygon({QPoint(x - half / 2, cy - half), QPoint(x - half / 2, cy + half), QPoint(x + half / 2, cy)}));
    }
    p->restore();
  }
};

QStyle* TheMenuStyle() {
  static QStyle* style = [] {
    QStyle* base = QStyleFactory::create(QApplication::style()->name());
    auto* s = new MenuStyle(base);
    s->setParent(qApp);
    return s;
  }();
  return style;
}

// A ▲ or ▼ row: a tap scrolls its menu by a row, and holding it scrolls on.
class ScrollRow : public QWidget {
 public:
  ScrollRow(PopupMenu* menu, int step) : menu_(menu), step_(step) {
    setFocusPolicy(Qt::NoFocus);
    repeat_.setSingleShot(false);
    QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
      repeat_.setInterval(100);
      if (!menu_->ScrollBy(step_)) repeat_.stop();
    });
  }
  void SetAtEnd(bool atEnd) {
    if (atEnd_ == atEnd) return;
    atEnd_ = atEnd;
    update();
  }
  QSize sizeHint() const override { return QSize(2 * GetMenuRowHeight(), GetMenuRowHeight()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int side = std::max(4, height() / 2);
    const int cx = width() / 2, cy = height() / 2;
    const int half = side / 2;
    QPolygon arrow;
    if (step_ < 0)
      arrow << QPoint(cx - half, cy + half / 2) << QPoint(cx + half, cy + half / 2) << QPoint(cx, cy - half / 2 - 1);
    else
      arrow << QPoint(cx - half, cy - half / 2) << QPoint(cx + half, cy - half / 2) << QPoint(cx, cy + half / 2 + 1);
    const QColor ink = atEnd_ ? palette().color(QPalette::Disabled, QPalette::Text) : palette().color(QPalette::Text);
    p.setPen(ink);
    p.setBrush(ink);
    p.drawPolygon(arrow);
  }
  void mousePressEvent(QMouseEvent* e) override {
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    if (menu_->ScrollBy(step_)) {
      repeat_.setInterval(400);
      repeat_.start();
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    e->accept();
    repeat_.stop();
  }
  void hideEvent(QHideEvent*) override { repeat_.stop(); }

 private:
  PopupMenu* menu_;
  int step_;
  bool atEnd_ = false;
  QTimer repeat_;
};

ScrollRow* RowOf(QWidgetAction* a) { return a ? static_cast<ScrollRow*>(a->defaultWidget()) : nullptr; }

}  // namespace

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {
  setStyle(TheMenuStyle());
  setFont(SystemQFont());
  // The tap that closes the pop-up from outside goes no further.
  setAttribute(Qt::WA_NoMouseReplay);
  // A pop-up has no frame: the window system keeps no margin for one.
  setWindowFlag(Qt::FramelessWindowHint);
  // A sub-menu is placed beside its row each time it opens, before Qt lays it out.
  connect(this, &QMenu::aboutToShow, this, [this] {
    if (!placed_) PlaceSubMenu();
  });
}

PopupMenu* PopupMenu::AddSubMenu(const QString& title) {
  auto* sub = new PopupMenu(this);
  sub->setTitle(title);
  addMenu(sub);
  return sub;
}

QList<QAction*> PopupMenu::Rows() const {
  QList<QAction*> rows;
  for (QAction* a : actions())
    if (a != up_ && a != down_) rows.push_back(a);
  return rows;
}

int PopupMenu::RowHeight(const QAction* a) const {
  return a->isSeparator() ? GetMenuSeparatorHeight() : GetMenuRowHeight();
}

QRect PopupMenu::Area(QPoint near) const {
  const SIZE s = GetScreenSize();
  QRect area(0, 0, s.cx, s.cy);
  // Qt folds a menu taller than its own screen into columns: where that
  // screen is smaller (a test's offscreen one), the pop-up keeps within it too.
  QScreen* screen = QGuiApplication::screenAt(near);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    const QRect both = area.intersected(screen->geometry());
    if (!both.isEmpty()) area = both;
  }
  return area;
}

// The frame and margins around the rows, as Qt lays the menu out.
int PopupMenu::Chrome() {
  rows_ = Rows();
  int rows = 0;
  selectable_.clear();
  for (QAction* a : rows_) {
    a->setVisible(true);
    rows += RowHeight(a);
    // Read while shown: Qt takes a hidden action for a disabled one.
    selectable_.push_back(!a->isSeparator() && a->isEnabled());
  }
  if (up_) up_->setVisible(false);
  if (down_) down_->setVisible(false);
  setMinimumWidth(0);
  setMaximumWidth(QWIDGETSIZE_MAX);
  return std::max(0, sizeHint().height() - rows);
}

int PopupMenu::WidestRow() {
  // All rows are shown (Chrome), in one column.
  return sizeHint().width();
}

int PopupMenu::LastFitting(int first) const {
  int used = chrome_ + 2 * GetMenuRowHeight();
  int last = first;
  if (first < rows_.size()) used += RowHeight(rows_[first]);
  while (last + 1 < rows_.size() && used + RowHeight(rows_[last + 1]) <= room_) {
    ++last;
    used += RowHeight(rows_[last]);
  }
  return last;
}

void PopupMenu::ShowWindow() {
  for (int i = 0; i < rows_.size(); ++i) rows_[i]->setVisible(!scrolling_ || (i >= first_ && i <= last_));
  if (up_) {
    up_->setVisible(scrolling_);
    RowOf(up_)->SetAtEnd(first_ == 0);
  }
  if (down_) {
    down_->setVisible(scrolling_);
    RowOf(down_)->SetAtEnd(last_ >= rows_.size() - 1);
  }
}

void PopupMenu::Fit(int room) {
  room_ = room;
  int full = chrome_;
  for (QAction* a : rows_) full += RowHeight(a);
  scrolling_ = full > room_;
  if (scrolling_ && !up_) {
    // The arrow rows are there only in a menu that scrolls, so a menu that
    // fits holds its own rows and nothing else.
    up_ = new QWidgetAction(this);
    up_->setObjectName(QStringLiteral("menuscrollup"));
    up_->setText(QStringLiteral("▲"));
    up_->setDefaultWidget(new ScrollRow(this, -1));
    down_ = new QWidgetAction(this);
    down_->setObjectName(QStringLiteral("menuscrolldown"));
    down_->setText(QStringLiteral("▼"));
    down_->setDefaultWidget(new ScrollRow(this, 1));
    insertAction(actions().value(0), up_);
    addAction(down_);
  }
  first_ = 0;
  last_ = scrolling_ ? LastFitting(0) : static_cast<int>(rows_.size()) - 1;
  ShowWindow();
}

QPoint PopupMenu::Place(QPoint at, UINT flags) {
  placed_ = true;
  const QRect area = Area(at);
  const int row = GetMenuRowHeight();
  chrome_ = Chrome();
  // However wide its texts, a strip of the screen stays beside the pop-up
  // for the tap that closes it.
  width_ = std::min(WidestRow(), area.width() - row);
  setFixedWidth(width_);
  int full = chrome_;
  for (QAction* a : rows_) full += RowHeight(a);

  int x = at.x();
  if (flags & TPM_RIGHTALIGN)
    x -= width_;
  else if (flags & TPM_CENTERALIGN)
    x -= width_ / 2;
  x = std::clamp(x, area.left(), area.right() + 1 - width_);

  const int y = std::clamp(at.y(), area.top(), area.bottom() + 1);
  const int below = area.bottom() + 1 - y, above = y - area.top();
  // Too little room on either side for a row between the arrows: the
  // pop-up takes the screen's height, over its point.
  const int least = chrome_ + 3 * row;
  int top = 0;
  if ((flags & TPM_VCENTERALIGN) || std::max(below, above) < least) {
    keepBottom_ = false;
    Fit(area.height());
    const int h = sizeHint().height();
    top = std::clamp((flags & TPM_VCENTERALIGN) ? y - h / 2 : y, area.top(), area.bottom() + 1 - h);
  } else {
    bool down = !(flags & TPM_BOTTOMALIGN);
    const int asked = down ? below : above, other = down ? above : below;
    if (asked < full && (other >= full || other > asked)) down = !down;
    keepBottom_ = !down;
    Fit(down ? below : above);
    top = down ? y : y - sizeHint().height();
  }
  target_ = QRect(x, top, width_, sizeHint().height());
  anchor_ = keepBottom_ ? target_.bottom() : target_.top();
  return target_.topLeft();
}

void PopupMenu::PlaceSubMenu() {
  auto* parent = qobject_cast<QMenu*>(parentWidget());
  QAction* row = nullptr;
  if (parent)
    for (QAction* a : parent->actions())
      if (a->menu() == this) row = a;
  if (!row) return;
  const QRect item(parent->mapToGlobal(parent->actionGeometry(row).topLeft()), parent->actionGeometry(row).size());
  const QRect beside = parent->geometry();
  const QRect area = Area(item.center());
  chrome_ = Chrome();
  width_ = std::min(WidestRow(), area.width() - GetMenuRowHeight());
  setFixedWidth(width_);
  // Beside its row, to the right where there is room, else to the left,
  // else over the menu it comes from; as high as its row where it fits.
  int x = beside.right() + 1;
  if (x + width_ > area.right() + 1) x = beside.left() - width_;
  if (x < area.left()) x = area.right() + 1 - width_;
  keepBottom_ = false;
  Fit(area.height());
  const int h = sizeHint().height();
  const int top = std::clamp(item.top(), area.top(), area.bottom() + 1 - h);
  target_ = QRect(x, top, width_, h);
  anchor_ = target_.top();
}

void PopupMenu::Reanchor() {
  const int h = sizeHint().height();
  target_ = QRect(target_.left(), keepBottom_ ? anchor_ - h + 1 : anchor_, width_, h);
  if (isVisible()) setGeometry(target_);
}

bool PopupMenu::ScrollBy(int rows) {
  if (!scrolling_ || rows == 0) return false;
  // A step brings a new row into view: a separator is passed over with the
  // row next to it.
  const int n = static_cast<int>(rows_.size());
  int first = first_;
  for (int i = 0; i < rows && LastFitting(first) < n - 1; ++i) {
    ++first;
    while (first < n - 1 && rows_[first]->isSeparator() && LastFitting(first) < n - 1) ++first;
  }
  for (int i = 0; i > rows && first > 0; --i) {
    --first;
    while (first > 0 && rows_[first]->isSeparator()) --first;
  }
  if (first == first_) return false;
  first_ = first;
  last_ = LastFitting(first_);
  ShowWindow();
  Reanchor();
  return true;
}

void PopupMenu::EnsureShown(int row) {
  while (row < first_ && ScrollBy(-1)) {
  }
  while (row > last_ && ScrollBy(1)) {
  }
}

void PopupMenu::showEvent(QShowEvent* e) {
  QMenu::showEvent(e);
  if (!target_.isNull()) setGeometry(target_);
}

void PopupMenu::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  pressedInside_ = rect().contains(p);
  pressed_ = pressedInside_ ? actionAt(p) : nullptr;
  QMenu::mousePressEvent(e);
}

void PopupMenu::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  QAction* a = rect().contains(p) ? actionAt(p) : nullptr;
  const bool tap = pressedInside_ && a && a == pressed_;
  pressedInside_ = false;
  pressed_ = nullptr;
  if (a && (a == up_ || a == down_)) return;
  // A pen's tap on a row chooses it, wherever the pointer was when the
  // pop-up opened (Qt takes a release where the pointer has not moved
  // since then for the end of the press that opened the menu).
  if (tap && a->isEnabled() && !a->menu() && !a->isSeparator()) {
    setActiveAction(a);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QMenu::keyPressEvent(&enter);
    return;
  }
  QMenu::mouseReleaseEvent(e);
}

void PopupMenu::keyPressEvent(QKeyEvent* e) {
  const int step = e->key() == Qt::Key_Down ? 1 : e->key() == Qt::Key_Up ? -1 : 0;
  if (!scrolling_ || step == 0) {
    QMenu::keyPressEvent(e);
    return;
  }
  // The arrow keys walk all rows, from one end round to the other as Qt's
  // do, scrolling the row they reach into view.
  const int n = static_cast<int>(selectable_.size());
  const int from = rows_.indexOf(activeAction());
  int i = from < 0 ? (step > 0 ? -1 : n) : from;
  for (int tried = 0; tried < n; ++tried) {
    i = (i + step + n) % n;
    if (selectable_[i]) {
      EnsureShown(i);
      setActiveAction(rows_[i]);
      break;
    }
  }
  e->accept();
}

}  // namespace platform
