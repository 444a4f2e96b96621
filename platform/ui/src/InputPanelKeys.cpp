// The input panel's keyboard: five rows of ten columns. The top row holds
// the digits in both layers; the letters layer has the letters, Shift and
// the punctuation a name, a note or a frequency needs (. , - & _ /); the
// symbols layer the rest of the printable ASCII and the degree sign.
#include "InputPanelKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <algorithm>

#include "platform/Gdi.h"
#include "platform/InputPanel.h"
#include "platform/Screen.h"

namespace platform {

namespace {

enum class Kind { Char, Shift, Symbols, Backspace, Enter, Space };
// The layers a key belongs to.
constexpr unsigned kLetters = 1, kSymbolLayer = 2, kBoth = 3;
constexpr int kRows = 5;
// A row is 20 half columns wide: a letter key takes two.
constexpr int kHalfColumns = 20;

struct KeyDef {
  Kind kind;
  unsigned layers;
  int row, col, span;  // col and span in half columns
  char16_t lower, upper;
};

std::vector<KeyDef> Layout() {
  std::vector<KeyDef> keys;
  auto chars = [&](unsigned layers, int row, int col, std::u16string_view text) {
    for (char16_t c : text) {
      const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
      keys.push_back({Kind::Char, layers, row, col, 2, c, upper});
      col += 2;
    }
  };
  chars(kBoth, 0, 0, u"1234567890");
  chars(kLetters, 1, 0, u"qwertyuiop");
  chars(kSymbolLayer, 1, 0, u"!@#$%^*()+");
  chars(kLetters, 2, 0, u"asdfghjkl");
  chars(kSymbolLayer, 2, 0, u";:'\"?=<>|");
  keys.push_back({Kind::Backspace, kBoth, 2, 18, 2, 0, 0});
  keys.push_back({Kind::Shift, kLetters, 3, 0, 2, 0, 0});
  chars(kLetters, 3, 2, u"zxcvbnm");
  chars(kSymbolLayer, 3, 0, u"[]{}\\`~\u00B0");
  chars(kBoth, 3, 16, u".");
  keys.push_back({Kind::Enter, kBoth, 3, 18, 2, 0, 0});
  keys.push_back({Kind::Symbols, kBoth, 4, 0, 3, 0, 0});
  chars(kBoth, 4, 3, u",-");
  keys.push_back({Kind::Space, kBoth, 4, 7, 6, 0, 0});
  chars(kBoth, 4, 13, u"&_");
  chars(kBoth, 4, 17, u"/");
  keys.back().span = 3;
  return keys;
}

QColor Sys(int index) { return QColor::fromRgb(ColorToQRgb(GetSysColor(index))); }

// The key a keyboard sends with a character: Qt names printable Latin-1
// keys by their upper-case code.
int QtKeyFor(QChar c) {
  if (c == QLatin1Char(' ')) return Qt::Key_Space;
  return c.toUpper().unicode();
}

}  // namespace

class PanelKey : public QAbstractButton {
 public:
  PanelKey(const KeyDef& def, QWidget* parent) : QAbstractButton(parent), def_(def) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString::fromStdString(Name(false)));
  }
  const KeyDef& Def() const { return def_; }
  // What the key is called in the layer shown (see platform::InputPanelKey).
  std::string Name(bool shifted) const {
    switch (def_.kind) {
      case Kind::Char:
        return QString(QChar(shifted ? def_.upper : def_.lower)).toStdString();
      case Kind::Shift:
        return "shift";
      case Kind::Symbols:
        return "symbols";
      case Kind::Backspace:
        return "backspace";
      case Kind::Enter:
        return "enter";
      case Kind::Space:
        return "space";
    }
    return std::string();
  }
  void SetState(bool shifted, bool symbols) {
    shifted_ = shifted;
    symbols_ = symbols;
    update();
  }
  QChar Typed() const { return QChar(shifted_ ? def_.upper : def_.lower); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const bool lit = isDown() || (def_.kind == Kind::Shift && shifted_);
    const QRect face = rect().adjusted(1, 1, -1, -1);
    p.fillRect(rect(), Sys(COLOR_BTNSHADOW));
    p.fillRect(face, Sys(lit ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    const QColor ink = Sys(lit ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    p.setPen(ink);
    p.setFont(font());
    const QRectF r(face);
    // The symbols drawn on the special keys: a fraction of the key's
    // height, so that they scale with the screen.
    const qreal u = std::min(r.width(), r.height()) / 6.0;
    const QPointF c = r.center();
    QPen pen(ink, std::max<qreal>(1.0, u * 0.6));
    pen.setJoinStyle(Qt::MiterJoin);
    switch (def_.kind) {
      case Kind::Char:
        p.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, QString(Typed()));
        break;
      case Kind::Symbols:
        p.drawText(face, Qt::AlignCenter | Qt::TextSingleLine,
                   symbols_ ? QStringLiteral("abc") : QStringLiteral("#+="));
        break;
      case Kind::Shift: {
        // An outlined arrow pointing up.
        QPainterPath arrow;
        arrow.moveTo(c.x(), c.y() - 2.4 * u);
        arrow.lineTo(c.x() + 2.2 * u, c.y());
        arrow.lineTo(c.x() + 1.0 * u, c.y());
        arrow.lineTo(c.x() + 1.0 * u, c.y() + 2.2 * u);
        arrow.lineTo(c.x() - 1.0 * u, c.y() + 2.2 * u);
        arrow.lineTo(c.x() - 1.0 * u, c.y());
        arrow.lineTo(c.x() - 2.2 * u, c.y());
        arrow.closeSubpath();
        p.setPen(pen);
        if (shifted_) p.setBrush(ink);
        p.drawPath(arrow);
        break;
      }
      case Kind::Backspace: {
        // An arrow pointing left.
        p.setPen(pen);
        p.drawLine(QPointF(c.x() + 2.4 * u, c.y()), QPointF(c.x() - 2.4 * u, c.y()));
        p.drawLine(QPointF(c.x() - 2.4 * u, c.y()), QPointF(c.x() - 1.2 * u, c.y() - 1.2 * u));
        p.drawLine(QPointF(c.x() - 2.4 * u, c.y()), QPointF(c.x() - 1.2 * u, c.y() + 1.2 * u));
        break;
      }
      case Kind::Enter: {
        // Down from the top right, then left to an arrow head.
        p.setPen(pen);
        p.drawLine(QPointF(c.x() + 2.2 * u, c.y() - 2.0 * u), QPointF(c.x() + 2.2 * u, c.y() + 1.0 * u));
        p.drawLine(QPointF(c.x() + 2.2 * u, c.y() + 1.0 * u), QPointF(c.x() - 2.2 * u, c.y() + 1.0 * u));
        p.drawLine(QPointF(c.x() - 2.2 * u, c.y() + 1.0 * u), QPointF(c.x() - 1.0 * u, c.y() - 0.2 * u));
        p.drawLine(QPointF(c.x() - 2.2 * u, c.y() + 1.0 * u), QPointF(c.x() - 1.0 * u, c.y() + 2.2 * u));
        break;
      }
      case Kind::Space: {
        // A bracket open upwards along the key's foot.
        p.setPen(pen);
        const qreal half = r.width() / 4;
        p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() - half, c.y() + 1.2 * u));
        p.drawLine(QPointF(c.x() - half, c.y() + 1.2 * u), QPointF(c.x() + half, c.y() + 1.2 * u));
        p.drawLine(QPointF(c.x() + half, c.y() + 1.2 * u), QPointF(c.x() + half, c.y()));
        break;
      }
    }
  }

 private:
  KeyDef def_;
  bool shifted_ = false;
  bool symbols_ = false;
};

void TypeOnFocusedControl(int qtKey, const QString& text) {
  QWidget* target = QApplication::focusWidget();
  if (!target)
    if (QWidget* modal = QApplication::activeModalWidget()) target = modal->focusWidget();
  if (!target) return;
  // The press may end the control's window (Enter on a dialog's OK).
  QPointer<QWidget> alive(target);
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  if (!alive) return;
  QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
  QApplication::sendEvent(target, &release);
}

PanelKeyboard::PanelKeyboard()
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setWindowTitle(QString::fromUtf8(kInputPanelTitle));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Sys(COLOR_BTNSHADOW));
  setPalette(pal);
  Build();
}

int PanelKeyboard::HeightForScreen() { return kRows * 18 * GetScreenScale() + 2; }

void PanelKeyboard::Build() {
  for (const KeyDef& def : Layout()) {
    auto* key = new PanelKey(def, this);
    keys_.push_back(key);
    QObject::connect(key, &QAbstractButton::clicked, this, [this, key] { Press(key); });
  }
  ShowLayer();
}

void PanelKeyboard::Relayout(int width, int height) {
  setFont(SystemQFont());
  // One pixel of frame around the keys; the rows and columns share the
  // rest, the first ones taking the pixels left over.
  const int inner = std::max(0, width - 2), rowsHeight = std::max(0, height - 2);
  auto x = [&](int half) { return 1 + inner * half / kHalfColumns; };
  auto y = [&](int row) { return 1 + rowsHeight * row / kRows; };
  for (PanelKey* key : keys_) {
    const KeyDef& d = key->Def();
    key->setFont(font());
    key->setGeometry(x(d.col), y(d.row), x(d.col + d.span) - x(d.col), y(d.row + 1) - y(d.row));
  }
}

QWidget* PanelKeyboard::Key(const std::string& name) const {
  for (PanelKey* key : keys_)
    if (!key->isHidden() && key->Name(shifted_) == name) return key;
  return nullptr;
}

void PanelKeyboard::Press(PanelKey* key) {
  const KeyDef& d = key->Def();
  switch (d.kind) {
    case Kind::Char: {
      const QChar c = key->Typed();
      // Shift holds for one character, as on the device.
      if (shifted_) {
        shifted_ = false;
        ShowLayer();
      }
      TypeOnFocusedControl(QtKeyFor(c), QString(c));
      break;
    }
    case Kind::Shift:
      shifted_ = !shifted_;
      ShowLayer();
      break;
    case Kind::Symbols:
      symbols_ = !symbols_;
      shifted_ = false;
      ShowLayer();
      break;
    case Kind::Backspace:
      TypeOnFocusedControl(Qt::Key_Backspace, QString(QChar(8)));
      break;
    case Kind::Enter:
      TypeOnFocusedControl(Qt::Key_Return, QStringLiteral("\r"));
      break;
    case Kind::Space:
      TypeOnFocusedControl(Qt::Key_Space, QStringLiteral(" "));
      break;
  }
}

void PanelKeyboard::ShowLayer() {
  const unsigned layer = symbols_ ? kSymbolLayer : kLetters;
  for (PanelKey* key : keys_) {
    key->SetState(shifted_, symbols_);
    key->setVisible((key->Def().layers & layer) != 0);
  }
}

}  // namespace platform
