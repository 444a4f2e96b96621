#include "platform/DialogFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeinfo>

// The window system's word wrap, as the multi-line buttons use it.
#include "../src/TextWrap.h"
#include "platform/ui.h"

namespace platform::testing {
namespace {

std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

bool Inside(const RECT& r, const RECT& area) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

// A control the template places inside its own dialog is one the user must
// be able to reach; one the design puts outside the dialog is not checked.
// A combo box's height in the template is that of its dropped list, which
// may reach past the dialog: its face starts within it.
bool InsideTemplate(const DlgTemplate& t, const DlgItem& item) {
  const int bottom = item.cls == DlgClass::ComboBox ? item.y + 1 : item.y + item.cy;
  return item.x >= 0 && item.y >= 0 && item.x + item.cx <= t.cx && bottom <= t.cy;
}

bool Holds(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// A button covers a control when a tap on the control's centre lands on
// it. Two controls of which one holds the other are alternatives that the
// program shows one at a time, or a picture laid on its button.
bool Covers(const RECT& button, const RECT& control) {
  if (Holds(button, control) || Holds(control, button)) return false;
  const long x = (control.left + control.right) / 2, y = (control.top + control.bottom) / 2;
  return x >= button.left && x < button.right && y >= button.top && y < button.bottom;
}

std::string Name(CWnd* w) {
  CString text;
  w->GetWindowText(text);
  std::string name = "control " + std::to_string(w->GetDlgCtrlID());
  if (!text.IsEmpty()) name += " \"" + text.ToUtf8() + "\"";
  return name;
}

// A button a user taps: push buttons, check boxes and radio buttons (a
// group box only frames its controls).
bool IsButton(CWnd* w) { return qobject_cast<QAbstractButton*>(w->GetWidget()) != nullptr; }

// A group box frames the controls that lie on it.
bool IsFrame(CWnd* w) {
  QWidget* q = w->GetWidget();
  return q && std::string(typeid(*q).name()).find("GroupBoxWidget") != std::string::npos;
}

QTabBar* TabBarOf(CWnd* w) {
  QWidget* q = w->GetWidget();
  return q ? q->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The shown children of a window, with their rectangles in its client
// coordinates.
struct Shown {
  CWnd* wnd;
  RECT r;
};
std::vector<Shown> ShownChildren(CWnd& parent) {
  std::vector<Shown> out;
  for (CWnd* c = parent.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
    if (!c->IsWindowVisible()) continue;
    CRect r;
    c->GetWindowRect(&r);
    parent.ScreenToClient(&r);
    out.push_back({c, r});
  }
  return out;
}

using Ignore = std::function<bool(CWnd*)>;

// A picture takes its image's size and is clipped by its parent.
bool IsPicture(CWnd* w) {
  QWidget* q = w->GetWidget();
  if (!q || std::string(typeid(*q).name()).find("StaticWidget") == std::string::npos) return false;
  const DWORD type = w->GetStyle() & SS_TYPEMASK;
  return type == SS_BITMAP || type == SS_ICON;
}

// The soft-key bar a dialog's code makes at its foot.
bool IsSoftKeyBar(CWnd* w) {
  QWidget* q = w->GetWidget();
  return q && q->property("platform.softkeys").toBool();
}

// With `stacked` two buttons that cover each other are taken as
// alternatives of which the program shows one (a template built without
// its dialog's code shows them all).
void CheckTree(CWnd& parent, const std::string& where, std::vector<std::string>& faults, bool stacked,
               const Ignore& ignore = {}) {
  CRect client;
  parent.GetClientRect(&client);
  const std::vector<Shown> children = ShownChildren(parent);
  for (const Shown& c : children) {
    // The soft-key bar's own check reports what lies over it.
    if (IsPicture(c.wnd) || IsSoftKeyBar(c.wnd) || (ignore && ignore(c.wnd))) continue;
    if (c.wnd->IsWindowEnabled()) {
      if (!Inside(c.r, client))
        faults.push_back(where + Name(c.wnd) + " at " + RectText(c.r) + " lies outside its parent's client area " +
                         RectText(client));
      for (const Shown& b : children)
        if (b.wnd != c.wnd && !IsFrame(c.wnd) && IsButton(b.wnd) && Covers(b.r, c.r) &&
            !(IsButton(c.wnd) && (stacked || (Covers(c.r, b.r) && b.wnd < c.wnd))))
          faults.push_back(where + Name(c.wnd) + " at " + RectText(c.r) + " lies under the button " + Name(b.wnd) +
                           " at " + RectText(b.r));
      if (QTabBar* bar = TabBarOf(c.wnd)) {
        for (int i = 0; i < bar->count(); ++i) {
          const QRect t = bar->tabRect(i);
          if (t.left() < 0 || t.right() >= bar->width())
            faults.push_back(where + Name(c.wnd) + ": tab " + std::to_string(i) + " \"" +
                             bar->tabText(i).toStdString() + "\" lies past the tab bar's width " +
                             std::to_string(bar->width()));
        }
      }
    }
    CheckTree(*c.wnd, where, faults, stacked, ignore);
  }
}

// ------------------------------------------------------------ texts

bool WidgetIs(CWnd* w, const char* kind) {
  QWidget* q = w->GetWidget();
  return q && std::string(typeid(*q).name()).find(kind) != std::string::npos;
}

QString WindowText(CWnd* w) {
  CString text;
  w->GetWindowText(text);
  return QString::fromUtf16(text.GetString(), text.GetLength());
}

// A caption as the user sees it: "&&" is "&", a single "&" only marks a letter.
QString WithoutMnemonics(const QString& s) {
  QString out;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&') && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// A glyph's ink lies within its line's ascent and descent, which may stand
// a pixel or two past a control's edge before any ink is lost.
constexpr int kLineSlack = 2;

// Where a control draws its text, in its own pixels, and what of it is
// lost there (nothing when `cut` is empty).
struct TextPlace {
  QRect at;
  std::string cut;
};

std::string Pixels(int need, int have) { return std::to_string(need) + " px in " + std::to_string(have); }

// A wrapped text's widest line and its lines' height, in a room.
void Fit(TextPlace& p, int width, int height, const QRect& room, bool rows) {
  if (width > room.width())
    p.cut = "needs " + Pixels(width, room.width()) + " of width";
  else if (height > room.height() + kLineSlack)
    p.cut = std::string("needs ") + (rows ? "its lines' " : "") + Pixels(height, room.height()) + " of height";
}

// The columns a line of text inks when drawn from x = 0, as a painter
// draws it in that font (a glyph's faint edge is no ink).
std::pair<int, int> InkColumns(const QFont& font, const QString& text) {
  static std::map<std::pair<QString, QString>, std::pair<int, int>> known;
  const auto key = std::make_pair(font.key(), text);
  if (auto it = known.find(key); it != known.end()) return it->second;
  const QFontMetrics fm(font);
  const int pad = fm.height();
  QImage image(fm.horizontalAdvance(text) + 2 * pad, fm.height() + 2 * pad, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pad, pad + fm.ascent(), text);
  }
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qGray(row[x]) < 160) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  }
  const std::pair<int, int> columns = right < 0 ? std::make_pair(0, -1) : std::make_pair(left - pad, right - pad);
  known.emplace(key, columns);
  return columns;
}

// One line whose origin is at `x`: its ink lies within the room, and the
// line's height within the room's.
void FitLine(TextPlace& p, const QFont& font, const QString& text, int x, const QRect& room) {
  const QFontMetrics fm(font);
  const auto [first, last] = InkColumns(font, text);
  const QRect ink(x + first, 0, last - first + 1, 1);
  const int height = fm.ascent() + fm.descent();
  p.at = QRect(ink.left(), room.top() + (room.height() - height) / 2, ink.width(), height);
  if (ink.left() < room.left())
    p.cut = "needs " + std::to_string(ink.width()) + " px of width and runs " +
            std::to_string(room.left() - ink.left()) + " px past its left edge";
  else if (ink.right() > room.right())
    p.cut = "needs " + std::to_string(ink.width()) + " px of width and runs " +
            std::to_string(ink.right() - room.right()) + " px past its right edge";
  else if (height > room.height() + kLineSlack)
    p.cut = "needs " + Pixels(height, room.height()) + " of height";
}

// A static draws its text with DrawText in its whole rectangle, wrapped at
// its width unless its style keeps it on one line (the painter's rules).
std::optional<TextPlace> StaticText(CWnd* w, const QString& text) {
  const DWORD style = w->GetStyle();
  const DWORD type = style & SS_TYPEMASK;
  if (type == SS_ICON || type == SS_BITMAP || type == SS_OWNERDRAW || type == SS_BLACKRECT || type == SS_WHITERECT ||
      type == SS_BLACKFRAME)
    return std::nullopt;
  UINT fmt = 0;
  if (type == SS_CENTER)
    fmt = DT_CENTER | DT_WORDBREAK;
  else if (type == SS_RIGHT)
    fmt = DT_RIGHT | DT_WORDBREAK;
  else if (type == SS_LEFTNOWORDWRAP)
    fmt = DT_SINGLELINE;
  else
    fmt = DT_WORDBREAK;
  if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
  if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  const QSize size = w->GetWidget()->size();
  QImage image(1, 1, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&image);
  dc.SelectObject(w->GetFont());
  const CString t = CString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
  CRect calc(0, 0, size.width(), size.height());
  dc.DrawText(t, &calc, fmt | DT_CALCRECT);
  TextPlace p;
  const QRect room(QPoint(0, 0), size);
  if (fmt & DT_SINGLELINE) {
    const QString line = QString(text).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    FitLine(p, w->GetFont()->GetQFont(), line, 0, room);
    if (!(fmt & DT_VCENTER)) p.at.moveTop(0);
    return p;
  }
  // Wrapped where the line's advance passes the width, as DrawText does: a
  // line is wider only when one word is.
  int x = 0;
  if (fmt & DT_CENTER) x = (size.width() - calc.Width()) / 2;
  if (fmt & DT_RIGHT) x = size.width() - calc.Width();
  p.at = QRect(x, 0, calc.Width(), calc.Height());
  Fit(p, calc.Width(), calc.Height(), room, true);
  return p;
}

// A group box writes its caption on its top edge, from 10 pixels in.
TextPlace GroupBoxText(CWnd* w, const QString& text) {
  QImage image(1, 1, QImage::Format_RGB32);
  CDC dc;
  dc.AttachImage(&image);
  dc.SelectObject(w->GetFont());
  const CSize ext =
      dc.GetTextExtent(CString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size())));
  TextPlace p;
  const QSize size = w->GetWidget()->size();
  FitLine(p, w->GetFont()->GetQFont(), text, 10, QRect(0, 0, size.width(), ext.cy));
  return p;
}

// A push button centres its caption (beside its icon) in the style's
// contents rectangle; a multi-line one wraps it there, breaking a word too
// long for a line.
std::optional<TextPlace> PushButtonText(CWnd* w, QAbstractButton* b, const QString& text) {
  if ((w->GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW) return std::nullopt;  // its owner draws it
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  opt.state |= QStyle::State_Raised;
  const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
  const QFontMetrics fm = b->fontMetrics();
  TextPlace p;
  if (w->GetStyle() & BS_MULTILINE) {
    const QStringList lines = platform::WrapText(text, fm, contents.width(), true);
    int width = 0;
    for (const QString& l : lines) width = std::max(width, fm.horizontalAdvance(l));
    const int height = fm.height() * static_cast<int>(lines.size());
    p.at = QRect(contents.left() + (contents.width() - width) / 2, contents.top() + (contents.height() - height) / 2,
                 width, height);
    Fit(p, width, height, contents, true);
    return p;
  }
  // A one-line caption is centred in the contents and drawn unclipped:
  // what the button's frame leaves shows it. An icon stands before the
  // caption, the two centred together.
  const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
  const QRect inside = b->rect().adjusted(frame, frame, -frame, -frame);
  const int icon = opt.icon.isNull() ? 0 : opt.iconSize.width() + 4;
  const int start = contents.left() + (contents.width() - icon - fm.horizontalAdvance(text)) / 2;
  FitLine(p, b->font(), text, start + icon, inside);
  if (p.cut.empty() && icon && p.at.left() - icon < inside.left())
    p.cut = "needs " + Pixels(icon + p.at.width(), inside.width()) + " of width beside its icon";
  return p;
}

// A check box or radio button writes its caption beside its indicator, on
// one line or wrapped in the rest of its rectangle.
TextPlace ToggleText(CWnd* w, QAbstractButton* b, const QString& text, bool radio) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  QStyle* style = b->style();
  const QFontMetrics fm = b->fontMetrics();
  TextPlace p;
  if (w->GetStyle() & BS_MULTILINE) {
    const int iw = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, b);
    const int gap =
        style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &opt, b);
    const QRect room(iw + gap, 0, std::max(1, b->width() - iw - gap), b->height());
    const QStringList lines = platform::WrapText(text, fm, room.width(), true);
    int width = 0;
    for (const QString& l : lines) width = std::max(width, fm.horizontalAdvance(l));
    const int height = fm.height() * static_cast<int>(lines.size());
    p.at = QRect(room.left(), (room.height() - height) / 2, width, height);
    Fit(p, width, height, room, true);
    return p;
  }
  // The caption starts at the contents and may ink into the gap beside
  // the indicator, not into the indicator.
  const QRect contents =
      style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &opt, b);
  const int iw = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &opt, b);
  FitLine(p, b->font(), text, contents.left(), QRect(iw, 0, b->width() - iw, b->height()));
  return p;
}

// The face of a drop-down list, or the box of an editable combo, drawn
// with `text` shown (nothing when empty), as the combo draws it at its
// size in its font and style.
QImage ComboFace(QComboBox* combo, const QString& text) {
  QComboBox face;
  face.setStyle(combo->style());
  face.setFont(combo->font());
  face.setPalette(combo->palette());
  face.setEditable(combo->isEditable());
  face.resize(combo->size());
  if (!text.isEmpty()) face.addItem(text);
  face.setCurrentIndex(text.isEmpty() ? -1 : 0);
  if (face.isEditable()) face.setEditText(text);
  QImage image(combo->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  face.render(&image);
  return image;
}

// A combo box shows its chosen item on its face beside the drop arrow (an
// editable one in its box there): the longest item the list holds, and the
// text an editable one holds, must show whole, neither clipped at the
// arrow nor scrolled past the box's left edge.
std::optional<TextPlace> ComboFaceText(QComboBox* combo) {
  QString longest = combo->isEditable() ? combo->currentText() : QString();
  const QFontMetrics fm(combo->font());
  for (int i = 0; i < combo->count(); ++i)
    if (fm.horizontalAdvance(combo->itemText(i)) > fm.horizontalAdvance(longest)) longest = combo->itemText(i);
  if (longest.trimmed().isEmpty()) return std::nullopt;
  const QImage with = ComboFace(combo, longest), without = ComboFace(combo, QString());
  QRect shown;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (qGray(with.pixel(x, y)) < 160 && qGray(without.pixel(x, y)) >= 160) shown |= QRect(x, y, 1, 1);
  const auto [first, last] = InkColumns(combo->font(), longest);
  const int need = last - first + 1;
  QStyleOptionComboBox opt;
  opt.initFrom(combo);
  opt.editable = combo->isEditable();
  const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
  TextPlace p;
  p.at = shown;
  const std::string item = " its item \"" + longest.toStdString() + "\"";
  // A glyph's faint edge may fall either side of the threshold.
  if (shown.isEmpty() || shown.width() + 1 < need)
    p.cut = "shows" + item + " in " + std::to_string(shown.width()) + " px of the " + std::to_string(need) +
            " px it needs";
  else if (shown.right() >= arrow.left())
    p.cut = "runs" + item + " " + std::to_string(shown.right() - arrow.left() + 1) + " px under its drop arrow";
  return p;
}

// The text a shown control draws, if it is one of the kinds that show a
// text of their own: statics, push buttons, check boxes, radio buttons,
// group boxes, and the faces of combo boxes.
std::optional<TextPlace> TextOf(CWnd* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w->GetWidget())) return ComboFaceText(combo);
  QWidget* q = w->GetWidget();
  if (!q) return std::nullopt;
  const QString raw = WindowText(w);
  if (raw.trimmed().isEmpty()) return std::nullopt;
  if (WidgetIs(w, "StaticWidget")) {
    const QString text = (w->GetStyle() & SS_NOPREFIX) ? raw : WithoutMnemonics(raw);
    return StaticText(w, text);
  }
  if (WidgetIs(w, "GroupBoxWidget")) return GroupBoxText(w, raw);
  const QString text = WithoutMnemonics(raw);
  if (auto* check = qobject_cast<QCheckBox*>(q)) return ToggleText(w, check, text, false);
  if (auto* radio = qobject_cast<QRadioButton*>(q)) return ToggleText(w, radio, text, true);
  if (auto* button = qobject_cast<QAbstractButton*>(q)) return PushButtonText(w, button, text);
  return std::nullopt;
}

// Controls that cover no text: the frames drawn round other controls and
// the pictures laid under them.
bool CoversNoText(CWnd* w) { return IsFrame(w) || IsPicture(w); }

QRect QRectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// With `stacked` two buttons that cover each other are alternatives of
// which the program shows one, as in CheckTree.
void CheckTextTree(CWnd& parent, const std::string& where, std::vector<std::string>& faults, bool stacked,
                   const Ignore& ignore) {
  const std::vector<Shown> children = ShownChildren(parent);
  for (const Shown& c : children) {
    if (ignore && ignore(c.wnd)) continue;
    if (const std::optional<TextPlace> text = TextOf(c.wnd)) {
      const std::string name = where + Name(c.wnd) + " at " + RectText(c.r);
      if (!text->cut.empty()) faults.push_back(name + " does not show its whole text: it " + text->cut);
      // The text as drawn, in the parent's client pixels, within the control.
      const QRect drawn = text->at.translated(c.r.left, c.r.top) & QRectOf(c.r);
      for (const Shown& o : children) {
        if (o.wnd == c.wnd || CoversNoText(o.wnd) || IsSoftKeyBar(o.wnd) || (ignore && ignore(o.wnd)) ||
            Holds(o.r, c.r) || Holds(c.r, o.r) || (stacked && IsButton(c.wnd) && IsButton(o.wnd)))
          continue;
        if (drawn.intersects(QRectOf(o.r)))
          faults.push_back(name + ": its text lies under " + Name(o.wnd) + " at " + RectText(o.r));
      }
    }
    CheckTextTree(*c.wnd, where, faults, stacked, ignore);
  }
}

// ------------------------------------------------------------ soft keys

void CheckUnderSoftKeys(CWnd& dlg, const std::string& where, std::vector<std::string>& faults, const Ignore& ignore) {
  const std::vector<Shown> children = ShownChildren(dlg);
  for (const Shown& bar : children) {
    if (!IsSoftKeyBar(bar.wnd)) continue;
    for (const Shown& c : children)
      if (c.wnd != bar.wnd && !IsSoftKeyBar(c.wnd) && !(ignore && ignore(c.wnd)) &&
          QRectOf(c.r).intersects(QRectOf(bar.r)))
        faults.push_back(where + Name(c.wnd) + " at " + RectText(c.r) + " lies under the soft-key bar at " +
                         RectText(bar.r));
  }
}

// The template's own controls that it places outside itself on purpose.
bool PlacedOutside(CDialog& dlg, const DlgTemplate& t, CWnd* c) {
  for (const DlgItem& item : t.items)
    if (item.id != 0 && item.id != static_cast<int>(IDC_STATIC) && c->GetDlgCtrlID() == item.id &&
        c->GetParent() == &dlg)
      return !InsideTemplate(t, item);
  return false;
}

void CheckDialog(CDialog& dlg, const DlgTemplate& t, const RECT& area, DialogFit& fit) {
  CRect w;
  dlg.GetWindowRect(&w);
  fit.window = w;
  if (!Inside(w, area)) fit.faults.push_back("window " + RectText(w) + " leaves the work area " + RectText(area));
  const Ignore outside = [&](CWnd* c) { return PlacedOutside(dlg, t, c); };
  CheckUnderSoftKeys(dlg, std::string(), fit.faults, outside);
  CheckTextTree(dlg, std::string(), fit.faults, true, outside);
  std::vector<CWnd*> children;
  for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT))
    if (!IsSoftKeyBar(c)) children.push_back(c);
  if (children.size() != t.items.size()) return;
  for (size_t i = 0; i < children.size(); ++i) {
    const DlgItem& item = t.items[i];
    if (item.hidden || !InsideTemplate(t, item) || !children[i]->IsWindowVisible()) continue;
    // A picture takes its image's size and is clipped by its dialog.
    DWORD type = item.style & SS_TYPEMASK;
    if (item.cls == DlgClass::Static && (type == SS_BITMAP || type == SS_ICON)) continue;
    CRect r;
    children[i]->GetWindowRect(&r);
    if (!Inside(r, area) || !Inside(r, w))
      fit.faults.push_back("control " + std::to_string(item.id) + " at " + RectText(r) + " is out of reach");
  }
  CheckTree(dlg, std::string(), fit.faults, true, outside);
}

// A tap on the tab, as the pen gives it: down and up at its centre.
void TapTab(QTabBar* bar, int index) {
  const QPointF at = QRectF(bar->tabRect(index)).center();
  const QPointF global = bar->mapToGlobal(at);
  QMouseEvent down(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &down);
  QMouseEvent up(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(bar, &up);
  QApplication::processEvents();
}

void TabControls(CWnd& parent, std::vector<CWnd*>& tabs) {
  for (CWnd* c = parent.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
    if (TabBarOf(c)) tabs.push_back(c);
    TabControls(*c, tabs);
  }
}

void Shoot(CWnd& wnd, const std::string& name, const std::string& folder) {
  if (folder.empty() || !wnd.GetWidget()) return;
  QDir().mkpath(QString::fromStdString(folder));
  SIZE s = GetScreenSize();
  QString file = QStringLiteral("%1/%2_%3x%4.png")
                     .arg(QString::fromStdString(folder))
                     .arg(QString::fromStdString(name))
                     .arg(s.cx)
                     .arg(s.cy);
  wnd.GetWidget()->grab().save(file);
}

void Shoot(CWnd& wnd, UINT id, const std::string& folder) { Shoot(wnd, "dialog_" + std::to_string(id), folder); }

}  // namespace

void CheckReachable(CWnd& top, const std::string& where, std::vector<std::string>& faults) {
  CheckTree(top, where, faults, false);
}

void CheckTexts(CWnd& top, const std::string& where, std::vector<std::string>& faults) {
  CheckTextTree(top, where, faults, false, {});
}

void CheckSoftKeyBar(CWnd& dialog, const std::string& where, std::vector<std::string>& faults) {
  CheckUnderSoftKeys(dialog, where, faults, {});
}

void CheckTabPages(CWnd& top, std::vector<std::string>& faults) {
  std::vector<CWnd*> tabs;
  TabControls(top, tabs);
  for (CWnd* tab : tabs) {
    QTabBar* bar = TabBarOf(tab);
    const int keep = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
      TapTab(bar, i);
      const std::string where = "page " + std::to_string(i) + " \"" + bar->tabText(i).toStdString() + "\": ";
      // The pages are the tab control's children: one of them is shown.
      const bool hostsPages = tab->GetWindow(GW_CHILD) != nullptr;
      if (bar->currentIndex() != i || (hostsPages && ShownChildren(*tab).empty())) {
        faults.push_back(where + "a tap on its tab does not show it");
        continue;
      }
      CheckTree(top, where, faults, false);
      CheckTextTree(top, where, faults, false, {});
    }
    if (keep >= 0 && keep < bar->count()) TapTab(bar, keep);
  }
}

std::vector<DialogFit> WalkPageHosts(const std::vector<PageHost>& hosts, const std::string& screenshotFolder) {
  std::vector<DialogFit> out;
  RECT area = GetWorkArea();
  for (const PageHost& host : hosts) {
    DialogFit fit;
    fit.id = host.id;
    std::unique_ptr<CDialog> dlg = host.make();
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] {
      ran = true;
      CRect w;
      dlg->GetWindowRect(&w);
      fit.window = w;
      if (!Inside(w, area)) fit.faults.push_back("window " + RectText(w) + " leaves the work area " + RectText(area));
      std::vector<CWnd*> tabs;
      TabControls(*dlg, tabs);
      if (tabs.empty()) fit.faults.push_back("no tab control");
      CheckUnderSoftKeys(*dlg, std::string(), fit.faults, {});
      CheckTabPages(*dlg, fit.faults);
      if (!screenshotFolder.empty())
        for (CWnd* tab : tabs) {
          QTabBar* bar = TabBarOf(tab);
          for (int i = 0; i < bar->count(); ++i) {
            TapTab(bar, i);
            Shoot(*dlg, "hosted_" + std::to_string(host.id) + "_" + std::to_string(i), screenshotFolder);
          }
        }
      dlg->EndDialog(IDCANCEL);
    });
    INT_PTR result = dlg->DoModal();
    if (result == -1 || !ran) fit.faults.push_back("the dialog does not open");
    out.push_back(std::move(fit));
  }
  return out;
}

std::vector<UINT> TemplatesWithTabs() {
  RegisterAllResourceTables();
  std::vector<UINT> ids;
  for (UINT id : RegisteredDialogTemplates())
    if (const DlgTemplate* t = FindDialogTemplate(id))
      for (const DlgItem& item : t->items)
        if (item.cls == DlgClass::Tab) {
          ids.push_back(id);
          break;
        }
  return ids;
}

namespace {

// A template's dialog as its program's class opens it: the caption dropped
// and the soft-key bar made at its foot.
class DialogWithSoftKeys : public CDialog {
 public:
  DialogWithSoftKeys(UINT id, const SoftKeyBar& bar) : CDialog(id), bar_(bar) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (bar_.dropsCaption) ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = GetSafeHwnd();
    info.dwFlags = SHCMBF_COLORBK;
    info.nToolBarId = bar_.menu;
    made = SHCreateMenuBar(&info) && info.hwndMB;
    return TRUE;
  }
  bool made = false;

 private:
  SoftKeyBar bar_;
};

}  // namespace

std::vector<DialogFit> WalkDialogTemplates(const std::string& screenshotFolder, const std::vector<SoftKeyBar>& bars,
                                           const std::vector<DialogOpening>& openings) {
  RegisterAllResourceTables();
  std::vector<DialogFit> out;
  RECT area = GetWorkArea();
  for (UINT id : RegisteredDialogTemplates()) {
    const DlgTemplate* t = FindDialogTemplate(id);
    if (!t) continue;
    DialogFit fit;
    fit.id = id;
    if (t->style & WS_CHILD) {
      // A page or pane: inside a host the size of the work area.
      CWnd host;
      host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, area, nullptr, 0);
      CDialog dlg;
      if (!dlg.Create(id, &host)) {
        fit.faults.push_back("the template does not build");
      } else {
        dlg.ShowWindow(SW_SHOW);
        CheckDialog(dlg, *t, area, fit);
        Shoot(dlg, id, screenshotFolder);
        dlg.DestroyWindow();
      }
      host.DestroyWindow();
    } else {
      const auto bar = std::find_if(bars.begin(), bars.end(), [id](const SoftKeyBar& b) { return b.id == id; });
      const auto opening =
          std::find_if(openings.begin(), openings.end(), [id](const DialogOpening& o) { return o.id == id; });
      std::unique_ptr<CDialog> made;
      if (opening != openings.end())
        made = opening->make();
      else if (bar != bars.end())
        made = std::make_unique<DialogWithSoftKeys>(id, *bar);
      else
        made = std::make_unique<CDialog>(id);
      CDialog& dlg = *made;
      bool ran = false;
      // A class may end its dialog as it opens (when what it needs is
      // missing): the check then never runs, and must not run later.
      QObject during;
      QTimer::singleShot(0, &during, [&] {
        ran = true;
        if (opening == openings.end() && bar != bars.end() && !static_cast<DialogWithSoftKeys&>(dlg).made)
          fit.faults.push_back("the soft-key bar of menu " + std::to_string(bar->menu) + " cannot be made");
        CheckDialog(dlg, *t, area, fit);
        QApplication::processEvents();
        Shoot(dlg, id, screenshotFolder);
        dlg.EndDialog(IDCANCEL);
      });
      INT_PTR result = dlg.DoModal();
      if (result == -1)
        fit.faults.push_back("the template does not build");
      else if (!ran)
        fit.faults.push_back("the dialog closes as it opens");
    }
    out.push_back(std::move(fit));
  }
  return out;
}

std::vector<std::string> FitFaultsAtBothScreens(const std::vector<PageHost>& hosts, const std::vector<UINT>& landscape,
                                                const std::vector<SoftKeyBar>& bars,
                                                const std::vector<DialogOpening>& openings) {
  std::vector<std::string> out;
  for (SIZE screen : {SIZE{480, 640}, SIZE{240, 320}}) {
    SetScreenSize(screen.cx, screen.cy);
    const std::string at = " at " + std::to_string(screen.cx) + "x" + std::to_string(screen.cy) + ": ";
    auto add = [&](const std::vector<DialogFit>& fits) {
      for (const DialogFit& fit : fits)
        if (std::find(landscape.begin(), landscape.end(), fit.id) == landscape.end())
          for (const std::string& fault : fit.faults) out.push_back("dialog " + std::to_string(fit.id) + at + fault);
    };
    add(WalkDialogTemplates(std::string(), bars, openings));
    for (const DialogOpening& opening : openings) {
      const DlgTemplate* t = FindDialogTemplate(opening.id);
      if (!t || (t->style & WS_CHILD))
        out.push_back("dialog " + std::to_string(opening.id) + at + "an opening is named for it, but no dialog template");
    }
    for (const SoftKeyBar& bar : bars) {
      const DlgTemplate* t = FindDialogTemplate(bar.id);
      if (!t || (t->style & WS_CHILD))
        out.push_back("dialog " + std::to_string(bar.id) + at +
                      "a soft-key bar is named for it, but no dialog template");
    }
    add(WalkPageHosts(hosts));
    for (UINT id : TemplatesWithTabs())
      if (std::none_of(hosts.begin(), hosts.end(), [id](const PageHost& h) { return h.id == id; }))
        out.push_back("dialog " + std::to_string(id) + at + "holds a tab control, but no host shows its pages");
  }
  SetScreenSize(480, 640);
  return out;
}

}  // namespace platform::testing
