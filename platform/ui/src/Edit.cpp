#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QScrollBar>
#include <QTextBlock>
#include <QVariant>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"
#include "platform/FocusOpening.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace {
QLineEdit* L(const CWnd* w) { return qobject_cast<QLineEdit*>(w->GetWidget()); }
QPlainTextEdit* M(const CWnd* w) { return qobject_cast<QPlainTextEdit*>(w->GetWidget()); }

// The focus changes counted when the pen came down on the box without the
// focus; the box's next focus is the tap's.
const char* const kTapFocus = "platform.tapFocus";

// A tap in a window not yet active (just shown, the program busy) gives the
// box the focus only as the window becomes active, as though it were the
// window's first focus.
void NoteTap(CEdit* box) {
  QWidget* w = box->GetWidget();
  if (w && !w->hasFocus()) w->setProperty(kTapFocus, QVariant::fromValue<qulonglong>(platform::FocusChanges()));
}

// What the box shows as it takes the focus. Reached by the dialog's keys or
// as its window opens, its whole text is selected: an old value the first
// key typed replaces. Coming back otherwise (its window active again, the
// program's SetFocus, a popup gone), it shows the selection it had, which
// was only hidden meanwhile. A tap places the caret itself, also one that
// came before its window was active.
void SelectOnFocus(CEdit* box) {
  const QVariant tap = box->GetWidget()->property(kTapFocus);
  box->GetWidget()->setProperty(kTapFocus, QVariant());
  const bool tapped = tap.isValid() && tap.toULongLong() + 1 == platform::FocusChanges();
  const platform::FocusCause cause = tapped ? platform::FocusCause::Pen : platform::LastFocusCause();
  const bool whole = !tapped && (platform::FocusOnOpening() || cause == platform::FocusCause::Key);
  if (QLineEdit* e = L(box)) {
    if (whole) {
      box->SetSel(0, -1);
    } else if (cause != platform::FocusCause::Pen) {
      const QVariant kept = e->property("platform.sel");
      if (kept.isValid()) box->SetSel(kept.toPoint().x(), kept.toPoint().y());
    }
  } else if (M(box) && whole) {
    // The multi-line box keeps its own selection while unfocused.
    box->SetSel(0, -1);
  }
}
}  // namespace

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"EDIT", nullptr, style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL) {
  if (QLineEdit* e = L(this)) {
    int len = static_cast<int>(e->text().size());
    if (start == -1) {
      e->deselect();
      e->setProperty("platform.sel", QVariant());
      return;
    }
    if (end < 0 || end > len) end = len;
    start = std::clamp(start, 0, len);
    if (!e->hasFocus()) e->setProperty("platform.sel", QPoint(start, end));
    if (start == end) {
      e->deselect();
      e->setCursorPosition(start);
    } else {
      // The caret ends at the selection's second end, as on Windows.
      e->setCursorPosition(start);
      e->cursorForward(true, end - start);
    }
  } else if (QPlainTextEdit* m = M(this)) {
    QTextCursor c = m->textCursor();
    int len = static_cast<int>(m->toPlainText().size());
    if (start == -1) {
      c.clearSelection();
    } else {
      if (end < 0 || end > len) end = len;
      c.setPosition(std::clamp(start, 0, len));
      c.setPosition(std::clamp(end, 0, len), QTextCursor::KeepAnchor);
    }
    m->setTextCursor(c);
  }
}

void CEdit::GetSel(int& start, int& end) const {
  start = end = 0;
  if (QLineEdit* e = L(this)) {
    QVariant kept = e->property("platform.sel");
    if (!e->hasFocus() && kept.isValid()) {
      // The selection the box had when it lost the focus.
      int len = static_cast<int>(e->text().size());
      start = std::min(kept.toPoint().x(), len);
      end = std::min(kept.toPoint().y(), len);
      return;
    }
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = e->selectionEnd();
    } else {
      start = end = e->cursorPosition();
    }
  } else if (QPlainTextEdit* m = M(this)) {
    QTextCursor c = m->textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
  }
}

DWORD CEdit::GetSel() const {
  int s = 0, e = 0;
  GetSel(s, e);
  return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
}

void CEdit::ReplaceSel(const char16_t* text, BOOL) {
  QString t = platform::QStringOf(text);
  if (QLineEdit* e = L(this)) {
    e->insert(t);
  } else if (QPlainTextEdit* m = M(this)) {
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m->insertPlainText(t);
  }
}

// The limit holds for what the user types, not for text set by the program.
void CEdit::LimitText(int max) {
  if (QWidget* w = GetWidget()) w->setProperty("platform.limit", max <= 0 ? 32767 : max);
}

UINT CEdit::GetLimitText() const {
  QWidget* w = GetWidget();
  QVariant v = w ? w->property("platform.limit") : QVariant();
  return v.isValid() ? v.toUInt() : 32767u;
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  if (readOnly)
    ModifyStyle(0, ES_READONLY);
  else
    ModifyStyle(ES_READONLY, 0);
  return TRUE;
}

void CEdit::SetPasswordChar(char16_t ch) {
  if (ch)
    ModifyStyle(0, ES_PASSWORD);
  else
    ModifyStyle(ES_PASSWORD, 0);
}

int CEdit::GetLineCount() const {
  if (QPlainTextEdit* m = M(this)) return m->document()->blockCount();
  return 1;
}

int CEdit::LineFromChar(int index) const {
  if (QPlainTextEdit* m = M(this)) {
    if (index < 0) index = m->textCursor().position();
    return m->document()->findBlock(index).blockNumber();
  }
  return 0;
}

void CEdit::LineScroll(int lines, int) {
  if (QPlainTextEdit* m = M(this)) m->verticalScrollBar()->setValue(m->verticalScrollBar()->value() + lines);
}

void CEdit::Clear() {
  if (QLineEdit* e = L(this))
    e->del();
  else if (QPlainTextEdit* m = M(this))
    m->textCursor().removeSelectedText();
}
void CEdit::Copy() {
  if (QLineEdit* e = L(this))
    e->copy();
  else if (QPlainTextEdit* m = M(this))
    m->copy();
}
void CEdit::Cut() {
  if (QLineEdit* e = L(this))
    e->cut();
  else if (QPlainTextEdit* m = M(this))
    m->cut();
}
void CEdit::Paste() {
  if (QLineEdit* e = L(this))
    e->paste();
  else if (QPlainTextEdit* m = M(this))
    m->paste();
}
BOOL CEdit::Undo() {
  if (QLineEdit* e = L(this)) {
    e->undo();
    return TRUE;
  }
  if (QPlainTextEdit* m = M(this)) {
    m->undo();
    return TRUE;
  }
  return FALSE;
}
BOOL CEdit::CanUndo() const {
  if (QLineEdit* e = L(this)) return e->isUndoAvailable();
  return FALSE;
}
BOOL CEdit::GetModify() const {
  if (QLineEdit* e = L(this)) return e->isModified();
  if (QPlainTextEdit* m = M(this)) return m->document()->isModified();
  return FALSE;
}
void CEdit::SetModify(BOOL modified) {
  if (QLineEdit* e = L(this))
    e->setModified(modified);
  else if (QPlainTextEdit* m = M(this))
    m->document()->setModified(modified);
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (bridge_ && (!bridge_->fallback || bridge_->fallback.get() == this)) {
    switch (message) {
      case EM_SETSEL:
        SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
      case EM_GETSEL: {
        int s = 0, e = 0;
        GetSel(s, e);
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(e);
        return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
      }
      case EM_REPLACESEL:
        ReplaceSel(reinterpret_cast<const char16_t*>(lParam), static_cast<BOOL>(wParam));
        return 0;
      case EM_LIMITTEXT:
        LimitText(static_cast<int>(wParam));
        return 0;
      case EM_SETREADONLY:
        return SetReadOnly(static_cast<BOOL>(wParam));
      case WM_SETFOCUS:
        SelectOnFocus(this);
        break;
      case WM_LBUTTONDOWN:
        NoteTap(this);
        break;
      case EM_SCROLLCARET:
        if (QPlainTextEdit* m = M(this)) m->ensureCursorVisible();
        return TRUE;
      default:
        break;
    }
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
