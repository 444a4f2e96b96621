// Standard controls by class name: their widgets, their first objects and
// the notifications their widgets send to the parent.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>

#include "ControlWidgets.h"
#include "ListView.h"
#include "UiInternal.h"
#include "UpDownWidget.h"
#include "WndBridge.h"
#include "platform/Controls.h"
#include "platform/StringTable.h"

namespace platform {

namespace {

// Creates the Qt widget that stands for each standard dialog control class and ties that widget's
// signals to window messages. A class name is matched to a DlgClass without regard to ASCII letter
// case. MakeControlWidget then builds a widget from that class and the style bits, and
// MakeControlObject builds the matching CWnd. Each connected lambda looks up the widget's
// WndBridge when the signal fires, so it reads the bridge's current style and silent flag.
// WatchInnerParts, ApplyControlStyle and ControlRedrawChanged act on controls that already exist.
WndBridge* B(QWidget* w) { return WndBridge::FromWidget(w); }

// Only a-z are folded to upper case on both sides, and the match holds only when both strings end
// together: u"Edit" matches "EDIT", but u"EDIT2" stops with '2' left over and fails.
bool SameName(const char16_t* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char16_t ca = *a >= u'a' && *a <= u'z' ? static_cast<char16_t>(*a - 32) : *a;
    char cb = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (ca != static_cast<char16_t>(cb)) return false;
  }
  return *a == 0 && *b == 0;
}

// Automatic radio buttons: a click checks this one and clears the others of
// its group (from the WS_GROUP control before it to the next WS_GROUP one).
void CheckRadioInGroup(QWidget* radio) {
  WndBridge* me = B(radio);
  WndBridge* parent = WndBridge::ParentOf(radio);
  if (!me || !parent) return;
  auto kids = ChildBridges(parent->widget);
  // Looks for this radio among its siblings in order; if it is not found, nothing changes.
  size_t i = 0;
  while (i < kids.size() && kids[i] != me) ++i;
  if (i == kids.size()) return;
  // The group runs back to the nearest sibling with WS_GROUP, counting this radio itself, and
  // forward up to but not including the next one. With styles [G, -, -, G, -] and this radio at
  // index 2, indices 0 to 2 are cleared or checked.
  size_t first = i;
  while (first > 0 && !(kids[first]->style & WS_GROUP)) --first;
  size_t last = i + 1;
  while (last < kids.size() && !(kids[last]->style & WS_GROUP)) ++last;
  for (size_t k = first; k < last; ++k) {
    auto* rb = qobject_cast<QRadioButton*>(kids[k]->widget.data());
    // Only BS_AUTORADIOBUTTON siblings are touched; plain radios and other controls in the range
    // keep their state.
    if (!rb || (kids[k]->style & BS_TYPEMASK) != BS_AUTORADIOBUTTON) continue;
    // The check change happens under Silence on that sibling's bridge.
    Silence quiet(kids[k]);
    rb->setChecked(kids[k] == me);
  }
}

QWidget* MakeButton(DWORD style, QWidget* parent) {
  DWORD type = style & BS_TYPEMASK;
  switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* c = new CheckBoxWidget(parent);
      // Only the two three-state kinds get a third state; CheckBoxWidget decides how a click turns
      // the state.
      c->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      // The widget turns the state as the kind asks (a plain box not at all).
      QObject::connect(c, &QCheckBox::clicked, c, [c](bool) {
        if (WndBridge* b = B(c)) b->NotifyCommand(BN_CLICKED);
      });
      return c;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* r = new RadioButtonWidget(parent);
      // Qt's own exclusivity is off because grouping here follows WS_GROUP bits, not the Qt
      // parent.
      r->setAutoExclusive(false);
      QObject::connect(r, &QRadioButton::clicked, r, [r, type](bool) {
        WndBridge* b = B(r);
        if (!b) return;
        // By the time clicked fires, Qt has already toggled the button. An automatic radio settles
        // its group; a plain radio is set back to what it was, so only its owner changes it.
        if (type == BS_AUTORADIOBUTTON) {
          CheckRadioInGroup(r);
        } else {
          Silence quiet(b);
          r->setChecked(!r->isChecked());
        }
        b->NotifyCommand(BN_CLICKED);
      });
      return r;
    }
    case BS_GROUPBOX:
      return new GroupBoxWidget(parent);
    // Every other button kind, including default and owner-drawn push buttons, becomes a
    // PushButtonWidget.
    default: {
      auto* p = new PushButtonWidget(parent);
      QObject::connect(p, &QAbstractButton::clicked, p, [p] {
        if (WndBridge* b = B(p)) b->NotifyCommand(BN_CLICKED);
      });
      return p;
    }
  }
}

// Runs both when the control is made and when its style changes later, so each setting is written
// whether the bit is set or clear.
void ApplyEditStyle(QWidget* w, DWORD style) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setReadOnly(style & ES_READONLY);
    e->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
    // ES_RIGHT is tested first and wins when both alignment bits are set.
    Qt::Alignment a = (style & ES_RIGHT) ? Qt::AlignRight : (style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    e->setAlignment(a | Qt::AlignVCenter);
    // The digits-only validator is added once and taken off when ES_NUMBER is cleared.
    if (style & ES_NUMBER) {
      if (!e->validator())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    } else if (e->validator()) {
      e->setValidator(nullptr);
    }
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
    // A multi-line edit takes only the read-only bit from the style.
    m->setReadOnly(style & ES_READONLY);
  }
}

QWidget* MakeEdit(DWORD style, QWidget* parent) {
  if (style & ES_MULTILINE) {
    auto* m = new QPlainTextEdit(parent);
    m->setLineWrapMode((style & ES_AUTOHSCROLL) && !(style & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                                         : QPlainTextEdit::WidgetWidth);
    if (style & ES_AUTOHSCROLL) m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    ApplyEditStyle(m, style);
    // textChanged also fires when the program sets the text, so the owner gets EN_UPDATE then
    // EN_CHANGE for that too.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m] {
      if (WndBridge* b = B(m)) {
        b->NotifyCommand(EN_UPDATE);
        b->NotifyCommand(EN_CHANGE);
      }
    });
    return m;
  }
  auto* e = new QLineEdit(parent);
  e->setFrame(style & WS_BORDER);
  ApplyEditStyle(e, style);
  QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
    // The limit lives in the "platform.limit" property; without it, typing is unlimited.
    QVariant limit = e->property("platform.limit");
    if (!limit.isValid() || text.size() <= limit.toInt()) return;
    // Typing stops at the limit.
    int cursor = e->cursorPosition();
    // The characters just before the cursor are dropped. With a limit of 5, pasting "XYZ" at
    // position 2 of "abcd" gives "abXYZcd" with the cursor at 5. That is 2 over, so the text
    // becomes "abXcd" with the cursor at 3.
    int over = static_cast<int>(text.size()) - limit.toInt();
    QString kept = text;
    kept.remove(std::max(0, cursor - over), over);
    e->setText(kept);
    e->setCursorPosition(std::max(0, cursor - over));
    // EN_MAXTEXT is sent after the cut text is already in place.
    if (WndBridge* b = B(e)) b->NotifyCommand(EN_MAXTEXT);
  });
  QObject::connect(e, &QLineEdit::textChanged, e, [e] {
    if (WndBridge* b = B(e)) {
      b->NotifyCommand(EN_UPDATE);
      b->NotifyCommand(EN_CHANGE);
    }
  });
  return e;
}

QWidget* MakeCombo(DWORD style, QWidget* parent) {
  auto* c = new ComboWidget(parent);
  // The low two bits pick the kind; only the drop-down-list kind (3) gives a combo with no edit
  // box.
  DWORD type = style & 3;
  c->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
  // A Windows combo completes nothing by itself (the program's history combo does).
  if (c->isEditable()) c->setCompleter(nullptr);
  // NoInsert keeps Enter from adding the typed text as a new row.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(12);
  // activated fires only on a user's choice, so a selection made by the program sends no
  // CBN_SELCHANGE.
  QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [c](int) {
    if (WndBridge* b = B(c)) {
      b->NotifyCommand(CBN_SELCHANGE);
      b->NotifyCommand(CBN_SELENDOK);
    }
  });
  // Only an editable combo has a line edit. textEdited ignores text the program sets, so only
  // typing sends the edit notifications.
  if (QLineEdit* le = c->lineEdit()) {
    QObject::connect(le, &QLineEdit::textEdited, c, [c](const QString&) {
      if (WndBridge* b = B(c)) {
        b->NotifyCommand(CBN_EDITUPDATE);
        b->NotifyCommand(CBN_EDITCHANGE);
      }
    });
  }
  return c;
}

QWidget* MakeListBox(DWORD style, QWidget* parent) {
  auto* l = new QListWidget(parent);
  // LBS_EXTENDEDSEL is tested before LBS_MULTIPLESEL and takes precedence.
  l->setSelectionMode((style & LBS_EXTENDEDSEL)   ? QAbstractItemView::ExtendedSelection
                      : (style & LBS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                  : QAbstractItemView::SingleSelection);
  l->setSortingEnabled(false);
  l->setUniformItemSizes(true);
  l->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [l] {
    WndBridge* b = B(l);
    // LBS_NOTIFY is read from the bridge each time, so a later style change takes effect. Qt also
    // emits itemSelectionChanged for selections the program makes.
    if (b && (b->style & LBS_NOTIFY)) b->NotifyCommand(LBN_SELCHANGE);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l, [l](QListWidgetItem*) {
    WndBridge* b = B(l);
    if (b && (b->style & LBS_NOTIFY)) b->NotifyCommand(LBN_DBLCLK);
  });
  return l;
}

void SendScroll(QWidget* w, bool horizontal, int code, int pos) {
  WndBridge* b = B(w);
  WndBridge* parent = WndBridge::ParentOf(w);
  // A silenced bar, or one with no bridge or parent, sends nothing.
  if (!b || !parent || b->silent) return;
  ::SendMessage(parent->hwnd, horizontal ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(static_cast<short>(pos))),
                reinterpret_cast<LPARAM>(b->hwnd));
}

// Callers pass !vertical as the horizontal flag, so a vertical bar sends WM_VSCROLL.
QWidget* MakeScrollBar(DWORD style, QWidget* parent) {
  bool vertical = style & SBS_VERT;
  auto* s = new QScrollBar(vertical ? Qt::Vertical : Qt::Horizontal, parent);
  // A Windows scroll bar has no page until one is set: the range set is the
  // range read back, and its end is the last position.
  s->setPageStep(1);
  QObject::connect(s, &QScrollBar::actionTriggered, s, [s, vertical](int action) {
    // Actions with no scroll code, such as SliderNoAction, are dropped.
    const int code = ScrollCodeOfAction(action);
    if (code < 0) return;
    // Like a Windows scroll bar, the position stays until the owner sets it.
    int keep = s->value();
    SendScroll(s, !vertical, code, s->sliderPosition());
    if (code != SB_THUMBTRACK && s->value() == keep) s->setSliderPosition(keep);
  });
  QObject::connect(s, &QScrollBar::sliderReleased, s, [s, vertical] {
    // On release the owner gets the final thumb position, then SB_ENDSCROLL with 0 as the
    // position.
    SendScroll(s, !vertical, SB_THUMBPOSITION, s->sliderPosition());
    SendScroll(s, !vertical, SB_ENDSCROLL, 0);
  });
  return s;
}

QWidget* MakeSlider(DWORD style, QWidget* parent) {
  bool vertical = style & TBS_VERT;
  auto* s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
  // TBS_NOTICKS is tested before TBS_BOTH; otherwise ticks are drawn below.
  s->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks
                     : (style & TBS_BOTH)  ? QSlider::TicksBothSides
                                           : QSlider::TicksBelow);
  QObject::connect(s, &QSlider::actionTriggered, s, [s, vertical](int action) {
    int code = action == QAbstractSlider::SliderMove            ? TB_THUMBTRACK
               : action == QAbstractSlider::SliderPageStepAdd   ? SB_PAGEDOWN
               : action == QAbstractSlider::SliderPageStepSub   ? SB_PAGEUP
               : action == QAbstractSlider::SliderSingleStepAdd ? SB_LINEDOWN
                                                                : SB_LINEUP;
    // Unlike the scroll bar, nothing restores the slider: it moves as Qt moves it, and the owner
    // is told afterwards.
    SendScroll(s, !vertical, code, s->sliderPosition());
  });
  QObject::connect(s, &QSlider::sliderReleased, s,
                   [s, vertical] { SendScroll(s, !vertical, TB_ENDTRACK, s->value()); });
  return s;
}

QWidget* MakeTree(DWORD style, QWidget* parent) {
  auto* t = new QTreeWidget(parent);
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  // Root decoration is on if either TVS_LINESATROOT or TVS_HASBUTTONS is set.
  t->setRootIsDecorated(style & (TVS_LINESATROOT | TVS_HASBUTTONS));
  QObject::connect(t, &QTreeWidget::currentItemChanged, t, [t](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    WndBridge* b = B(t);
    if (!b || b->silent) return;
    NMTREEVIEW nm{};
    nm.hdr.code = TVN_SELCHANGED;
    // The HTREEITEM values given to the parent are the QTreeWidgetItem pointers themselves.
    nm.itemOld = reinterpret_cast<HTREEITEM>(before);
    nm.itemNew = reinterpret_cast<HTREEITEM>(now);
    b->NotifyParent(&nm.hdr);
  });
  // The expand and collapse lambdas share this body; only the action code differs, and itemOld
  // stays zero.
  auto expanded = [t](QTreeWidgetItem* item, UINT action) {
    WndBridge* b = B(t);
    if (!b || b->silent) return;
    NMTREEVIEW nm{};
    nm.hdr.code = TVN_ITEMEXPANDED;
    nm.action = action;
    nm.itemNew = reinterpret_cast<HTREEITEM>(item);
    b->NotifyParent(&nm.hdr);
  };
  QObject::connect(t, &QTreeWidget::itemExpanded, t, [expanded](QTreeWidgetItem* i) { expanded(i, TVE_EXPAND); });
  QObject::connect(t, &QTreeWidget::itemCollapsed, t, [expanded](QTreeWidgetItem* i) { expanded(i, TVE_COLLAPSE); });
  return t;
}

QWidget* MakeTab(DWORD, QWidget* parent) {
  auto* t = new TabWidget(parent);
  // The selection signal comes from the inner tab bar, and the style argument goes unused.
  QObject::connect(t->bar, &QTabBar::currentChanged, t, [t](int) {
    WndBridge* b = B(t);
    if (!b || b->silent) return;
    NMHDR hdr{};
    hdr.code = TCN_SELCHANGE;
    b->NotifyParent(&hdr);
  });
  return t;
}

// The picker and its calendar name months and days in the device's
// language; the numbers they show stay Latin digits either way.
QLocale DeviceLocale() {
  // Only LANG_EN_GB gives UK English; every other resource language gives Chinese (China).
  return GetResourceLanguage() == LANG_EN_GB ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                             : QLocale(QLocale::Chinese, QLocale::China);
}

QWidget* MakeDateTime(DWORD style, QWidget* parent) {
  auto* d = new QDateTimeEdit(parent);
  d->setLocale(DeviceLocale());
  // A time format needs all the DTS_TIMEFORMAT bits set; otherwise the control shows a date.
  d->setDisplayFormat((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT ? QStringLiteral("HH:mm:ss")
                                                                 : QStringLiteral("yyyy-MM-dd"));
  d->setCalendarPopup(!(style & DTS_UPDOWN));
  // Only the popup kind has a calendar to localise; the up-down kind skips this step.
  if (QCalendarWidget* calendar = d->calendarPopup() ? d->calendarWidget() : nullptr) calendar->setLocale(d->locale());
  // The current time is set before the signal is connected, so making the picker sends no
  // DTN_DATETIMECHANGE.
  d->setDateTime(QDateTime::currentDateTime());
  QObject::connect(d, &QDateTimeEdit::dateTimeChanged, d, [d](const QDateTime&) {
    WndBridge* b = B(d);
    if (!b || b->silent) return;
    NMHDR hdr{};
    hdr.code = DTN_DATETIMECHANGE;
    b->NotifyParent(&hdr);
  });
  return d;
}

}  // namespace

// Turns a QAbstractSlider action into the SB_ code of a scroll message. It returns -1 for any
// action not listed, and callers drop those.
int ScrollCodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
      return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub:
      return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd:
      return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub:
      return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum:
      return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
      return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
      return SB_THUMBTRACK;
    default:
      return -1;
  }
}

// A null name or output pointer gives false. An unknown name gives false and leaves *cls as it
// was. "SysListView32" matches the ListView entry, because letter case is ignored.
bool ControlClassFromName(const char16_t* name, DlgClass* cls) {
  if (!name || !cls) return false;
  static const std::pair<const char*, DlgClass> kNames[] = {{"BUTTON", DlgClass::Button},
                                                            {"STATIC", DlgClass::Static},
                                                            {"EDIT", DlgClass::Edit},
                                                            {"COMBOBOX", DlgClass::ComboBox},
                                                            {"LISTBOX", DlgClass::ListBox},
                                                            {"SCROLLBAR", DlgClass::ScrollBar},
                                                            {"SYSLISTVIEW32", DlgClass::ListView},
                                                            {"SYSTREEVIEW32", DlgClass::TreeView},
                                                            {"SYSTABCONTROL32", DlgClass::Tab},
                                                            {"MSCTLS_PROGRESS32", DlgClass::Progress},
                                                            {"MSCTLS_TRACKBAR32", DlgClass::Trackbar},
                                                            {"MSCTLS_UPDOWN32", DlgClass::UpDown},
                                                            {"SYSDATETIMEPICK32", DlgClass::DateTime}};
  for (const auto& [n, c] : kNames) {
    if (SameName(name, n)) {
      *cls = c;
      return true;
    }
  }
  return false;
}

// Builds the widget for a class, passing the style bits on where the maker reads them. The
// progress bar always starts hidden-text with a range of 0 to 100 at 0. A DlgClass value outside
// the cases gives nullptr.
QWidget* MakeControlWidget(DlgClass cls, DWORD style, QWidget* parent) {
  QWidget* w = nullptr;
  switch (cls) {
    case DlgClass::Button:
      w = MakeButton(style, parent);
      break;
    case DlgClass::Static:
      w = new StaticWidget(parent);
      break;
    case DlgClass::Edit:
      w = MakeEdit(style, parent);
      break;
    case DlgClass::ComboBox:
      w = MakeCombo(style, parent);
      break;
    case DlgClass::ListBox:
      w = MakeListBox(style, parent);
      break;
    case DlgClass::ScrollBar:
      w = MakeScrollBar(style, parent);
      break;
    case DlgClass::ListView:
      w = MakeListView(style, parent);
      break;
    case DlgClass::TreeView:
      w = MakeTree(style, parent);
      break;
    case DlgClass::Tab:
      w = MakeTab(style, parent);
      break;
    case DlgClass::Progress: {
      auto* p = new QProgressBar(parent);
      p->setTextVisible(false);
      p->setRange(0, 100);
      p->setValue(0);
      if (style & PBS_VERTICAL) p->setOrientation(Qt::Vertical);
      w = p;
      break;
    }
    case DlgClass::Trackbar:
      w = MakeSlider(style, parent);
      break;
    case DlgClass::UpDown:
      w = new UpDownWidget(parent, style & UDS_HORZ);
      break;
    case DlgClass::DateTime:
      w = MakeDateTime(style, parent);
      break;
    case DlgClass::Custom:
      w = new WndWidget(parent);
      break;
  }
  return w;
}

// Builds the CWnd-derived object matching the widget that MakeControlWidget makes for the same
// class; an unlisted value gives a plain CWnd.
CWnd* MakeControlObject(DlgClass cls) {
  switch (cls) {
    case DlgClass::Button:
      return new CButton;
    case DlgClass::Static:
      return new CStatic;
    case DlgClass::Edit:
      return new CEdit;
    case DlgClass::ComboBox:
      return new CComboBox;
    case DlgClass::ListBox:
      return new CListBox;
    case DlgClass::ScrollBar:
      return new CScrollBar;
    case DlgClass::ListView:
      return new CListCtrl;
    case DlgClass::TreeView:
      return new CTreeCtrl;
    case DlgClass::Tab:
      return new CTabCtrl;
    case DlgClass::Progress:
      return new CProgressCtrl;
    case DlgClass::Trackbar:
      return new CSliderCtrl;
    case DlgClass::UpDown:
      return new CSpinButtonCtrl;
    case DlgClass::DateTime:
      return new CDateTimeCtrl;
    case DlgClass::Custom:
      return new CWnd;
  }
  return new CWnd;
}

// Registers with the bridge the inner widgets that take input for the control: a combo's line
// edit, a scroll area's viewport and a tab widget's bar. A missing bridge or widget does nothing.
void WatchInnerParts(WndBridge* bridge) {
  QWidget* w = bridge ? bridge->widget.data() : nullptr;
  if (!w) return;
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    if (c->lineEdit()) bridge->Watch(c->lineEdit());
  }
  if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) bridge->Watch(a->viewport());
  if (auto* t = dynamic_cast<TabWidget*>(w)) bridge->Watch(t->bar);
  // An up-down finds its buddy as it is made, among the windows made before it.
  if (auto* u = dynamic_cast<UpDownWidget*>(w)) u->TakeAutoBuddy();
}

// The previous style goes unused. Only edits and list views re-read the new style; every control
// is repainted.
void ApplyControlStyle(CWnd* wnd, DWORD, DWORD now) {
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (!w) return;
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) ApplyEditStyle(w, now);
  if (auto* l = dynamic_cast<ListView*>(w)) l->ApplyStyle(now);
  w->update();
}

void ControlRedrawChanged(CWnd* wnd, bool redraw) {
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  // Turning redraw off puts a list view into batch mode, and turning it on ends that; other
  // controls and a null wnd are left alone.
  if (auto* l = dynamic_cast<ListView*>(w)) l->SetBatch(!redraw);
}

}  // namespace platform
