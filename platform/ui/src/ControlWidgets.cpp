#include "ControlWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "IconData.h"
#include "TextWrap.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

namespace platform {

namespace {
CWnd* WndOf(QWidget* w) {
  WndBridge* b = WndBridge::FromWidget(w);
  return b ? (b->wnd ? b->wnd : b->fallback.get()) : nullptr;
}
}  // namespace

HBRUSH QueryCtlColor(CWnd* control, UINT message, CDC* dc) {
  CWnd* parent = control ? control->GetParent() : nullptr;
  if (!parent || !dc) return nullptr;
  return reinterpret_cast<HBRUSH>(parent->SendMessage(message, reinterpret_cast<WPARAM>(dc->GetSafeHdc()),
                                                      reinterpret_cast<LPARAM>(control->m_hWnd)));
}

// ---------------------------------------------------------------- static

StaticWidget::StaticWidget(QWidget* parent) : QWidget(parent) {}

StaticWidget::~StaticWidget() {
  if (ownsIcon && icon) DestroyIcon(icon);
}

// A static paints through WM_PAINT, so that a class that subclasses it can
// draw it itself; the default drawing is PaintStaticContent.
void StaticWidget::paintEvent(QPaintEvent* e) {
  WndBridge* b = WndBridge::FromWidget(this);
  if (!b) return;
  // Drawing through a client DC shows without a WM_PAINT, as on the device:
  // a subclass that draws over itself after each paint would otherwise
  // repaint for ever.
  const bool surfaceOnly = b->surfaceOnly && b->pendingInvalid.isEmpty();
  b->surfaceOnly = false;
  if (!surfaceOnly) {
    b->pendingInvalid = QRect();
    b->Paint(e->rect());
  }
  QImage* img = b->Surface();
  if (!img) return;
  QPainter p(this);
  p.drawImage(e->rect().topLeft(), *img, e->rect());
}

void PaintStaticContent(CWnd* wnd, QImage& img) {
  WndBridge* b = wnd ? wnd->GetBridge() : nullptr;
  auto* sw = b ? dynamic_cast<StaticWidget*>(b->widget.data()) : nullptr;
  if (!sw) return;
  HICON icon = sw->icon;
  HBITMAP bitmap = sw->bitmap;
  int width = sw->width(), height = sw->height();
  WndBridge* parentBridge = WndBridge::ParentOf(sw);
  COLORREF back = parentBridge ? parentBridge->background : RGB(255, 255, 255);
  img.fill(ColorToQRgb(back));
  {
    CDC dc;
    dc.AttachImage(&img);
    dc.SelectObject(wnd->GetFont());
    dc.SetBkColor(back);
    HBRUSH brush = QueryCtlColor(wnd, WM_CTLCOLORSTATIC, &dc);
    CRect r(0, 0, width, height);
    if (brush) dc.FillRect(&r, CBrush::FromHandle(brush));
    DWORD type = b->style & SS_TYPEMASK;
    if (type == SS_ICON && icon) {
      dc.DrawIcon(0, 0, icon);
    } else if (type == SS_BITMAP && bitmap) {
      CBitmap* bmp = CBitmap::FromHandle(bitmap);
      if (bmp && bmp->GetImage()) {
        QPainter p(&img);
        p.drawImage(0, 0, *bmp->GetImage());
      }
    } else if (type == SS_BLACKRECT) {
      dc.FillSolidRect(&r, RGB(0, 0, 0));
    } else if (type == SS_WHITERECT) {
      dc.FillSolidRect(&r, RGB(255, 255, 255));
    } else if (type == SS_BLACKFRAME) {
      CBrush black(RGB(0, 0, 0));
      dc.FrameRect(&r, &black);
    } else if (type != SS_ICON && type != SS_BITMAP && type != SS_OWNERDRAW) {
      CString text;
      wnd->GetWindowText(text);
      UINT fmt = DT_NOCLIP;
      if (type == SS_CENTER)
        fmt |= DT_CENTER | DT_WORDBREAK;
      else if (type == SS_RIGHT)
        fmt |= DT_RIGHT | DT_WORDBREAK;
      else if (type == SS_LEFTNOWORDWRAP)
        fmt |= DT_SINGLELINE;
      else
        fmt |= DT_WORDBREAK;
      if (b->style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
      if (b->style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      if (!sw->isEnabled()) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
      dc.DrawText(text, &r, fmt);
    }
    if (b->style & SS_SUNKEN) dc.DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
  }
}

void StaticWidget::mousePressEvent(QMouseEvent* e) {
  WndBridge* b = WndBridge::FromWidget(this);
  if (b && (b->style & SS_NOTIFY) && e->button() == Qt::LeftButton) {
    b->NotifyCommand(STN_CLICKED);
    e->accept();
    return;
  }
  e->ignore();
}

void StaticWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  WndBridge* b = WndBridge::FromWidget(this);
  if (b && (b->style & SS_NOTIFY)) {
    b->NotifyCommand(STN_DBLCLK);
    e->accept();
    return;
  }
  e->ignore();
}

// ---------------------------------------------------------------- group box

GroupBoxWidget::GroupBoxWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void GroupBoxWidget::paintEvent(QPaintEvent*) {
  CWnd* wnd = WndOf(this);
  if (!wnd) return;
  QImage img(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  WndBridge* parentBridge = WndBridge::ParentOf(this);
  COLORREF back = parentBridge ? parentBridge->background : RGB(255, 255, 255);
  {
    CDC dc;
    dc.AttachImage(&img);
    dc.SelectObject(wnd->GetFont());
    dc.SetBkColor(back);
    QueryCtlColor(wnd, WM_CTLCOLORSTATIC, &dc);
    CString text;
    wnd->GetWindowText(text);
    CSize ext = dc.GetTextExtent(text);
    int top = ext.cy / 2;
    CRect frame(0, top, width(), height());
    dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
    if (!text.IsEmpty()) {
      CRect tr(8, 0, 8 + ext.cx + 4, ext.cy);
      dc.FillSolidRect(&tr, back);
      dc.SetBkColor(back);
      dc.SetBkMode(TRANSPARENT);
      CRect tt(10, 0, 10 + ext.cx, ext.cy);
      dc.DrawText(text, &tt, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    }
  }
  QPainter p(this);
  p.drawImage(0, 0, img);
}

// ---------------------------------------------------------------- multi-line captions

bool IsMultiLineButton(const QWidget* w) {
  const WndBridge* b = WndBridge::FromWidget(w);
  return b && (b->style & BS_MULTILINE);
}

namespace {

// The caption as shown: "&&" is "&", a single "&" only marks a letter.
QString WithoutMnemonics(const QString& s) {
  QString out;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&') && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// The caption wrapped to the rectangle's width, its lines centred from top
// to bottom; what does not fit is cut at the rectangle.
void DrawWrappedCaption(QPainter& p, const QAbstractButton* button, const QRect& r, Qt::Alignment horizontal) {
  const QFontMetrics fm = button->fontMetrics();
  const QStringList lines = WrapText(WithoutMnemonics(button->text()), fm, r.width(), true);
  const int lineHeight = fm.height();
  int y = r.top() + (r.height() - lineHeight * static_cast<int>(lines.size())) / 2;
  p.save();
  p.setClipRect(r);
  p.setFont(button->font());
  p.setPen(button->palette().color(button->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)
                                       ? QPalette::WindowText
                                       : QPalette::ButtonText));
  for (const QString& line : lines) {
    p.drawText(QRect(r.left(), y, r.width(), lineHeight), horizontal | Qt::AlignVCenter | Qt::TextSingleLine, line);
    y += lineHeight;
  }
  p.restore();
}

Qt::Alignment CaptionAlignment(const QWidget* w, Qt::Alignment fallback) {
  const WndBridge* b = WndBridge::FromWidget(w);
  const DWORD align = b ? b->style & BS_CENTER : 0;
  if (align == BS_CENTER) return Qt::AlignHCenter;
  if (align == BS_RIGHT) return Qt::AlignRight;
  if (align == BS_LEFT) return Qt::AlignLeft;
  return fallback;
}

// The indicator at the left, centred from top to bottom; the wrapped
// caption in the rest.
void PaintMultiLineToggle(QAbstractButton* b, bool radio) {
  QStylePainter p(b);
  QStyleOptionButton opt;
  opt.initFrom(b);
  if (b->isDown()) opt.state |= QStyle::State_Sunken;
  auto* check = qobject_cast<QCheckBox*>(b);
  if (check && check->checkState() == Qt::PartiallyChecked)
    opt.state |= QStyle::State_NoChange;
  else
    opt.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
  QStyle* style = b->style();
  const int iw = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, b);
  const int ih = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &opt, b);
  const int gap =
      style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &opt, b);
  QStyleOptionButton indicator = opt;
  indicator.rect = QRect(0, (b->height() - ih) / 2, iw, ih);
  p.drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, indicator);
  DrawWrappedCaption(p, b, QRect(iw + gap, 0, std::max(1, b->width() - iw - gap), b->height()),
                     CaptionAlignment(b, Qt::AlignLeft));
}

}  // namespace

void CheckBoxWidget::paintEvent(QPaintEvent* e) {
  if (!IsMultiLineButton(this)) return QCheckBox::paintEvent(e);
  PaintMultiLineToggle(this, false);
}

// The whole rectangle answers a tap, not only the box and its caption: the
// pen of a field user lands anywhere on a wide set-up row.
bool CheckBoxWidget::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// A plain box only reports the click (its owner sets it); an automatic
// three-state box goes unchecked, checked, indeterminate, as the window
// system turns it, not Qt's unchecked, indeterminate, checked.
void CheckBoxWidget::nextCheckState() {
  const WndBridge* b = WndBridge::FromWidget(this);
  const DWORD type = b ? (b->style & BS_TYPEMASK) : DWORD(BS_AUTOCHECKBOX);
  if (type == BS_CHECKBOX || type == BS_3STATE) return;
  if (type != BS_AUTO3STATE) return QCheckBox::nextCheckState();
  switch (checkState()) {
    case Qt::Unchecked:
      setCheckState(Qt::Checked);
      break;
    case Qt::Checked:
      setCheckState(Qt::PartiallyChecked);
      break;
    default:
      setCheckState(Qt::Unchecked);
      break;
  }
}

void RadioButtonWidget::paintEvent(QPaintEvent* e) {
  if (!IsMultiLineButton(this)) return QRadioButton::paintEvent(e);
  PaintMultiLineToggle(this, true);
}

bool RadioButtonWidget::hitButton(const QPoint& pos) const { return rect().contains(pos); }

// ---------------------------------------------------------------- push button

PushButtonWidget::PushButtonWidget(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // The pushed state given by BM_SETSTATE ends with the pen going up.
  QObject::connect(this, &QAbstractButton::released, this, [this] {
    pushedState = false;
    update();
  });
  QObject::connect(this, &QAbstractButton::pressed, this, [this] { update(); });
}

QSize PushButtonWidget::sizeHint() const {
  QFontMetrics fm(font());
  return QSize(fm.horizontalAdvance(text()) + 16, fm.height() + 10);
}

void PushButtonWidget::paintEvent(QPaintEvent*) {
  WndBridge* b = WndBridge::FromWidget(this);
  CWnd* wnd = WndOf(this);
  if (!b || !wnd) return;
  DWORD type = b->style & BS_TYPEMASK;
  if (type != BS_OWNERDRAW) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    opt.initFrom(this);
    const bool wrapped = IsMultiLineButton(this);
    opt.text = wrapped ? QString() : text();
    opt.icon = icon();
    opt.iconSize = iconSize();
    if (isDown() || pushedState)
      opt.state |= QStyle::State_Sunken;
    else
      opt.state |= QStyle::State_Raised;
    if (type == BS_DEFPUSHBUTTON) opt.features |= QStyleOptionButton::DefaultButton;
    p.drawControl(QStyle::CE_PushButton, opt);
    if (wrapped) {
      QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
      if (isDown() || pushedState)
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
      DrawWrappedCaption(p, this, contents, CaptionAlignment(this, Qt::AlignHCenter));
    }
    return;
  }
  QImage* surface = b->Surface();
  if (!surface) return;
  {
    CDC dc;
    dc.AttachImage(surface);
    dc.SelectObject(wnd->GetFont());
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(b->id);
    dis.itemAction = ODA_DRAWENTIRE;
    if (isDown() || pushedState) dis.itemState |= ODS_SELECTED;
    if (hasFocus()) dis.itemState |= ODS_FOCUS;
    if (!isEnabled()) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = b->hwnd;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = RECT{0, 0, width(), height()};
    CWnd* parent = wnd->GetParent();
    if (parent)
      parent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(b->id), reinterpret_cast<LPARAM>(&dis));
    else
      wnd->DrawItem(&dis);
  }
  QPainter p(this);
  p.drawImage(0, 0, *surface);
}

// ---------------------------------------------------------------- combo

ComboWidget::ComboWidget(QWidget* parent) : QComboBox(parent) {}

namespace {
// Swallows the one pen-up that ends the pen-down which opened a list. Qt's
// combo ignores that release only when its own press handler opened the
// list; a list opened by the program on the pen-down (CB_SHOWDROPDOWN, as
// the keyboard-backed combos do for their arrow strip) would otherwise be
// closed by it at once, the release landing on the list's window.
class OpeningRelease : public QObject {
 public:
  explicit OpeningRelease(QWidget* list) : QObject(list) { qApp->installEventFilter(this); }
  ~OpeningRelease() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (spent) return false;
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && watched->isWindowType()) {
      // Another pen-down reaching a window: the opening one ended unseen.
      spent = true;
      deleteLater();
      return false;
    }
    if (type != QEvent::MouseButtonRelease || !watched->isWidgetType()) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    auto* list = static_cast<QWidget*>(parent());
    auto* to = static_cast<QWidget*>(watched);
    if (to != list && !list->isAncestorOf(to)) return false;
    spent = true;
    deleteLater();
    event->accept();
    return true;
  }

 private:
  bool spent = false;
};
}  // namespace

// An editable combo's list opens on the row equal to the text in its box,
// or on none: that text may have come from the program, the exchange, the
// keyboard or typing, and none of them moved the list's row.
void ComboWidget::FollowText() {
  QLineEdit* edit = lineEdit();
  if (!edit) return;
  const QString text = edit->text();
  int row = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (row < 0) row = findText(text, Qt::MatchFixedString);
  // Without a row of its text the list marks none, not even its first one,
  // which the list would take as its current row as it gets the focus.
  if (row < 0) view()->setCurrentIndex(QModelIndex());
  if (row == currentIndex()) return;
  const int cursor = edit->cursorPosition();
  const int selStart = edit->selectionStart();
  const int selLength = static_cast<int>(edit->selectedText().size());
  Silence quiet(WndBridge::FromWidget(this));
  setCurrentIndex(row);
  // Choosing a row that differs in letter case, or none, changed the box's
  // text: it gets its own back.
  if (edit->text() == text) return;
  edit->setText(text);
  if (selLength > 0)
    edit->setSelection(selStart, selLength);
  else
    edit->setCursorPosition(cursor);
}

void ComboWidget::showPopup() {
  if (WndBridge* b = WndBridge::FromWidget(this)) b->NotifyCommand(CBN_DROPDOWN);
  // After the notification, which may fill the list.
  FollowText();
  dropped = true;
  const bool penDown = QGuiApplication::mouseButtons() & Qt::LeftButton;
  QComboBox::showPopup();
  QWidget* list = view()->window();
  if (penDown && list && list->isVisible() && list != window()) {
    // One at a time: a list opened again during the same pen-down keeps one.
    delete openingRelease;
    openingRelease = new OpeningRelease(list);
  }
}

void ComboWidget::hidePopup() {
  QComboBox::hidePopup();
  if (dropped) {
    dropped = false;
    if (WndBridge* b = WndBridge::FromWidget(this)) b->NotifyCommand(CBN_CLOSEUP);
  }
}

// ---------------------------------------------------------------- tab

TabWidget::TabWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
  bar->setDrawBase(false);
  bar->setExpanding(false);
  bar->setUsesScrollButtons(true);
}

void TabWidget::resizeEvent(QResizeEvent*) {
  int h = bar->sizeHint().height();
  bar->setGeometry(0, 0, width(), h);
}

void TabWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  int top = bar->height();
  p.fillRect(rect(), Qt::white);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(0, top - 1, width() - 1, height() - top);
}

}  // namespace platform
