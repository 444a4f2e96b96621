/*
 * Walks the registered dialogs box by box with a pen. Each table entry builds a dialog and runs it
 * modally; once the dialog is shown and in front, every visible, enabled edit or editable combo
 * whose tap point is on screen gets one tap. A writable box must open the keyboard dialog, take
 * one key and its OK, and then show that character, while a read-only box must open no keyboard.
 * Faults and counts collect in one Walk, and Reaching checks each entry's counts against the
 * minimums it expects. During WalkTable, message boxes get their default answer, and the pen is
 * the window system's tap unless SetPen replaced it.
 */
#include "KeyWalk.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "TemplateWalk.h"
#include "common/InputDlg.h"
#include "platform/DialogDriver.h"
#include "platform/EditWalk.h"
#include "platform/Notifier.h"
#include "platform/Resource.h"

namespace keywalk {
namespace {

namespace pt = platform::testing;
using pt::template_walk::ScreenRect;

// A step of a box settles within this; a box that fails waits no longer.
constexpr int kStepMs = 5000;
// How long a read-only box is watched for a keyboard it must not open.
constexpr int kQuietMs = 150;

// These are function-local statics, so Registrar and LeaveOut objects in other files can use them
// during static initialisation, whatever order those files are initialised in.
Pen& CurrentPen() {
  static Pen pen = WindowSystemTap;
  return pen;
}

std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

std::vector<LeftOut>& LeftOutTable() {
  static std::vector<LeftOut> table;
  return table;
}

bool IsEdit(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr;
}
bool IsEditableCombo(const QWidget* w) {
  auto* c = qobject_cast<const QComboBox*>(w);
  return c && c->isEditable();
}
// A box counts only if it is visible, enabled, and either an edit or an editable combo. A
// drop-down-list combo is never walked.
bool Usable(const QWidget* w) { return w && w->isVisible() && w->isEnabled() && (IsEdit(w) || IsEditableCombo(w)); }
// Combos never count as read-only here; only the read-only flag of a line or plain-text edit does.
bool ReadOnly(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->isReadOnly();
  return false;
}

QString BoxText(const QWidget* w) {
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
  if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
  return QString();
}

// Where the pen taps a box: its middle; a combo's edit part, clear of the
// arrow that opens its list.
QPoint TapPoint(QWidget* box) {
  // An editable combo is tapped at the middle of its line edit, so the tap opens typing and not
  // the drop-down list.
  if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit()) return ScreenRect(c->lineEdit()).center();
  return ScreenRect(box).center();
}

CInputDlg* KeyboardInFront() {
  // The keyboard is found only as the active window, and only while it has a window handle and is
  // visible. Any other front window gives null.
  auto* kb = dynamic_cast<CInputDlg*>(CWnd::GetActiveWindow());
  return kb && kb->GetSafeHwnd() && kb->IsWindowVisible() ? kb : nullptr;
}

CString KeyboardText(CInputDlg& kb) {
  CString text;
  // In input mode 1 the text is read from the password edit; in any other mode from the text edit.
  CEdit& edit = kb.inputMode == 1 ? kb.passwordEdit : kb.textEdit;
  if (edit.GetSafeHwnd()) edit.GetWindowText(text);
  return text;
}

std::string Utf8(const CString& s) { return QString::fromStdU16String(s.str()).toStdString(); }

std::string WindowName(CWnd* w) {
  if (!w || !w->GetSafeHwnd()) return "none";
  CString caption;
  w->GetWindowText(caption);
  // The caption is quoted and followed by the dynamic type's name, so a fault names the stray
  // window that came up in front.
  return "\"" + Utf8(caption) + "\" (" + typeid(*w).name() + ")";
}

// The keyboard's side of one box: the key, then OK, each tapped once the
// last one has shown its effect. Runs from a timer inside the keyboard's
// own loop, since the keyboard is modal.
class KeyboardWatch {
 public:
  // The 5 ms timer keeps ticking inside the keyboard's modal loop, which is the only loop running
  // while the keyboard is up.
  KeyboardWatch() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
    clock_.start();
  }
  bool seen = false;  // a keyboard opened
  bool done = false;  // it closed after the walk's taps, or failed
  QChar typed;        // the character tapped
  std::string fault;  // what went wrong on the keyboard

 private:
  // Phase 0 waits for a keyboard and taps its key. Phase 1 waits until the keyboard text shows the
  // character, then taps OK. Phase 2 waits for the keyboard to leave the front. Phases 1 and 2
  // each fail after kStepMs counted from since_.
  void Tick() {
    CInputDlg* kb = KeyboardInFront();
    if (!seen) {
      if (!kb) return;
      seen = true;
      keyboard_ = kb;
      TapKey(*kb);
      return;
    }
    if (phase_ == 1) {
      // No window, or a different one in front, means the keyboard went away before OK.
      if (!kb || kb != keyboard_) {
        Fail("the keyboard closed before its OK was tapped");
        return;
      }
      // The match is case-insensitive, so a keyboard that types 'W' for the letter key still
      // passes.
      if (QString::fromStdU16String(KeyboardText(*kb).str()).contains(typed, Qt::CaseInsensitive)) {
        phase_ = 2;
        since_ = clock_.elapsed();
        Tap(kb->GetDlgItem(IDOK));
      } else if (clock_.elapsed() - since_ > kStepMs) {
        Fail("a tap on the keyboard's key " + QString(typed).toStdString() + " typed nothing: \"" +
             Utf8(KeyboardText(*kb)) + "\"");
        // Cancelling the keyboard ends its modal loop, so the walk's own pump can return.
        kb->EndDialog(IDCANCEL);
      }
      return;
    }
    if (phase_ == 2) {
      // Any change of the front window, null included, counts as the keyboard having closed.
      if (kb != keyboard_) {
        done = true;
        timer_.stop();
      } else if (clock_.elapsed() - since_ > kStepMs) {
        Fail("a tap on the keyboard's OK does not close it");
        kb->EndDialog(IDCANCEL);
      }
    }
  }
  void TapKey(CInputDlg& kb) {
    // The number pad's 7 where the pad is up, else the letters' w.
    CWnd* pad = kb.GetDlgItem(CInputDlg::kPadIds[6]);
    // The pad key is used only when it exists and is visible; otherwise the letter key is used,
    // and typed follows that choice.
    const bool padUp = pad && pad->IsWindowVisible();
    CWnd* key = padUp ? pad : kb.GetDlgItem(CInputDlg::kLetterIds[1]);
    typed = padUp ? QChar('7') : QChar('w');
    phase_ = 1;
    since_ = clock_.elapsed();
    if (!Tap(key)) {
      Fail("the keyboard's key " + QString(typed).toStdString() + " cannot be tapped");
      kb.EndDialog(IDCANCEL);
    }
  }
  // A missing, handle-less or hidden control is refused without tapping. Otherwise the result is
  // the pen's own.
  static bool Tap(CWnd* control) {
    if (!control || !control->GetSafeHwnd() || !control->IsWindowVisible()) return false;
    return CurrentPen()(ScreenRect(control->GetWidget()).center());
  }
  // Only the first fault is kept. Ticking also stops, so a closed keyboard cannot add a second
  // one.
  void Fail(const std::string& what) {
    if (fault.empty()) fault = what;
    done = true;
    timer_.stop();
  }
  QTimer timer_;
  QElapsedTimer clock_;
  CInputDlg* keyboard_ = nullptr;
  int phase_ = 0;
  qint64 since_ = 0;
};

// Closes what a tap opened in front of the dialog instead of the keyboard.
void CloseStrays(CWnd& dlg) {
  // At most five front dialogs are cancelled, each given up to 1000 ms to leave the front. The
  // loop stops early at the dialog itself, at a non-dialog window, or once the dialog has been
  // destroyed.
  for (int i = 0; i < 5; ++i) {
    CWnd* active = CWnd::GetActiveWindow();
    if (!active || active == &dlg || !active->GetSafeHwnd() || dlg.GetSafeHwnd() == nullptr) return;
    if (auto* d = dynamic_cast<CDialog*>(active))
      d->EndDialog(IDCANCEL);
    else
      return;
    pt::PumpUiUntil([&] { return CWnd::GetActiveWindow() != active; }, 1000);
  }
}

void WritableBox(CWnd& dlg, CWnd* ctl, const std::string& where, Walk& walk) {
  QWidget* box = ctl->GetWidget();
  // The QPointer turns null if the box is deleted, for example when the dialog rebuilds its boxes
  // after the typed change.
  QPointer<QWidget> alive(box);
  // The watch starts before the tap, so its timer is already running when the keyboard's modal
  // loop begins.
  auto watch = std::make_unique<KeyboardWatch>();
  QElapsedTimer clock;
  clock.start();
  if (!CurrentPen()(TapPoint(box))) {
    walk.faults.push_back(where + "no window takes a tap at the box");
    return;
  }
  // The pump ends when the watch is done, or when no keyboard has appeared within kStepMs. The
  // overall cap is 4 × 5000 = 20000 ms.
  pt::PumpUiUntil([&] { return watch->done || (!watch->seen && clock.elapsed() > kStepMs); }, 4 * kStepMs);
  if (!watch->seen) {
    CWnd* front = CWnd::GetActiveWindow();
    walk.faults.push_back(where + "a tap opens no keyboard" +
                          (front && front != &dlg ? " (in front: " + WindowName(front) + ")" : std::string()));
    CloseStrays(dlg);
    return;
  }
  if (!watch->done) {
    walk.faults.push_back(where + "the keyboard does not end");
    // The keyboard is still up at the cap, so it is cancelled here to let the walk go on.
    if (CInputDlg* kb = KeyboardInFront()) kb->EndDialog(IDCANCEL);
    return;
  }
  if (!watch->fault.empty()) {
    walk.faults.push_back(where + watch->fault);
    return;
  }
  // The box is counted once the keyboard round succeeded, before its text is checked. A box that
  // later shows the wrong text is still counted and also gets a fault.
  ++walk.boxes;
  if (!alive) return;  // the dialog rebuilt its boxes on the change
  const QChar typed = watch->typed;
  // Waits up to kStepMs for the typed character to appear, or for the box to disappear.
  if (!pt::PumpUiUntil([&] { return !alive || BoxText(box).contains(typed, Qt::CaseInsensitive); }, kStepMs))
    walk.faults.push_back(where + "the box shows \"" + BoxText(box).toStdString() + "\", not the typed " +
                          QString(typed).toStdString());
  CloseStrays(dlg);
}

void ReadOnlyBox(CWnd& dlg, CWnd* ctl, const std::string& where, Walk& walk) {
  bool opened = false;
  QTimer watch;
  watch.setInterval(5);
  // Any keyboard that comes up is cancelled at once and noted, so a wrongly opened keyboard never
  // blocks the walk.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (CInputDlg* kb = KeyboardInFront()) {
      opened = true;
      kb->EndDialog(IDCANCEL);
    }
  });
  watch.start();
  if (!CurrentPen()(TapPoint(ctl->GetWidget()))) {
    walk.faults.push_back(where + "no window takes a tap at the box");
    return;
  }
  QElapsedTimer clock;
  clock.start();
  // The box is watched for 150 ms, or until a keyboard opens, with 5000 ms as the upper bound.
  pt::PumpUiUntil([&] { return opened || clock.elapsed() > kQuietMs; }, kStepMs);
  // The tap is counted even when the keyboard opened, and that case adds a fault as well.
  ++walk.readOnly;
  if (opened) walk.faults.push_back(where + "a read-only box opens the keyboard");
  CloseStrays(dlg);
}

void Collect(CWnd& parent, std::vector<CWnd*>& out) {
  const SIZE screen = platform::GetScreenSize();
  const QRect onScreen(0, 0, screen.cx, screen.cy);
  // Children are walked depth-first. A usable box is not descended into, so a combo's inner line
  // edit is not collected a second time.
  for (CWnd* c = parent.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) {
    QWidget* w = c->GetWidget();
    if (Usable(w)) {
      const QPoint centre = TapPoint(w);
      // A box is kept only if its tap point lies inside its own top window and on the screen. A
      // box scrolled out of the dialog, for example, is skipped.
      if (ScreenRect(w->window()).contains(centre) && onScreen.contains(centre)) out.push_back(c);
      continue;
    }
    // Visible children that are not boxes, such as panels, are searched for boxes of their own.
    if (w && w->isVisible()) Collect(*c, out);
  }
}

// A window the X server has not shown yet takes no tap: the walk begins once
// it is on the screen and in front.
void WaitShownInFront(CWnd& wnd) {
  QWidget* top = wnd.GetWidget() ? wnd.GetWidget()->window() : nullptr;
  if (!top) return;
  // Waits up to kStepMs. On timeout the walk goes ahead anyway, and any box that then takes no tap
  // reports it.
  pt::PumpUiUntil([top] { return top->windowHandle() && top->windowHandle()->isExposed() && top->isActiveWindow(); },
                  kStepMs);
}

// Counts the pen's releases on one widget.
class ReleaseWatch : public QObject {
 public:
  // The QPointer lets the destructor skip removing the filter when the widget is already gone.
  explicit ReleaseWatch(QWidget* w) : w_(w) { w->installEventFilter(this); }
  ~ReleaseWatch() override {
    if (w_) w_->removeEventFilter(this);
  }
  int releases = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++releases;
    // Returning false lets the release still reach the widget, so the tap takes effect as usual.
    return false;
  }

 private:
  QPointer<QWidget> w_;
};

}  // namespace

bool TapWidgetAt(QWidget* w, const QPoint& global) {
  if (!w) return false;
  // The filter is installed before the tap, so a release that arrives during the tap is counted.
  ReleaseWatch watch(w);
  if (!CurrentPen()(global)) return false;
  // True only if the widget saw a release within kStepMs, not merely because the pen accepted the
  // point.
  return pt::PumpUiUntil([&] { return watch.releases > 0; }, kStepMs);
}

bool TapControl(CWnd& dlg, int id) {
  CWnd* control = dlg.GetDlgItem(id);
  // A missing, hidden or disabled control gives false and is never tapped.
  if (!control || !control->GetSafeHwnd() || !control->IsWindowVisible() || !control->IsWindowEnabled()) return false;
  return TapWidgetAt(control->GetWidget(), ScreenRect(control->GetWidget()).center());
}

void SetPen(Pen pen) { CurrentPen() = std::move(pen); }

bool WindowSystemTap(const QPoint& at) { return pt::TapAt(at.x(), at.y()); }

void WalkBoxes(CWnd& wnd, const std::string& name, Walk& walk) {
  std::vector<CWnd*> boxes;
  Collect(wnd, boxes);
  for (CWnd* box : boxes) {
    // Each box is checked again, because an earlier tap may have hidden, destroyed or disabled it.
    // Once Stopped reports true for the faults, the remaining boxes are skipped.
    if (!box->GetSafeHwnd() || !Usable(box->GetWidget()) || pt::template_walk::Stopped(walk.faults)) continue;
    // The prefix reads, for example, "数据链:内置电台 box 1031: ", and every fault of that box starts
    // with it.
    const std::string where = name + " box " + std::to_string(box->GetDlgCtrlID()) + ": ";
    if (ReadOnly(box->GetWidget()))
      ReadOnlyBox(wnd, box, where, walk);
    else
      WritableBox(wnd, box, where, walk);
  }
}

void WalkShown(CWnd& wnd, const std::string& name, Walk& walk, const std::vector<Step>& steps) {
  WaitShownInFront(wnd);
  WalkBoxes(wnd, name, walk);
  auto* dlg = dynamic_cast<CDialog*>(&wnd);
  // Steps run only when the window is a CDialog. After each step the boxes are walked again under
  // the name suffix "(step N)".
  for (size_t i = 0; i < steps.size() && dlg; ++i) {
    steps[i](*dlg);
    WalkBoxes(wnd, name + " (step " + std::to_string(i + 1) + ")", walk);
  }
}

void WalkModal(CDialog& dlg, const std::string& name, Walk& walk, const std::vector<Step>& steps) {
  // The lambda runs inside the dialog's modal loop. The dialog is cancelled afterwards if it is
  // still up, so RunModal returns.
  const INT_PTR r = pt::RunModal(dlg, [&] {
    WalkShown(dlg, name, walk, steps);
    if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) dlg.EndDialog(IDCANCEL);
  });
  // A result of -2 from RunModal is recorded as the dialog never coming up.
  if (r == -2) walk.faults.push_back(name + ": the dialog never came up");
}

Entry Reaching(const std::string& name, std::vector<UINT> templates, int typed, int readOnly,
               std::function<void(Walk&, const std::string&)> run) {
  return {name, std::move(templates), [=](Walk& w) {
            // Counts are taken before the run. If the run added any fault, the count check is
            // skipped, so one problem does not produce two faults.
            const int boxes = w.boxes, taps = w.readOnly;
            const size_t faults = w.faults.size();
            run(w, name);
            // Both minimums must be met. For example, with typed 3 and readOnly 0, a walk that
            // typed into 2 boxes gets the fault "typed into 2 boxes and tapped 0 read-only ones,
            // not 3 and 0".
            if (w.faults.size() != faults || (w.boxes - boxes >= typed && w.readOnly - taps >= readOnly)) return;
            w.faults.push_back(name + ": typed into " + std::to_string(w.boxes - boxes) + " boxes and tapped " +
                               std::to_string(w.readOnly - taps) + " read-only ones, not " + std::to_string(typed) +
                               " and " + std::to_string(readOnly));
          }};
}

Registrar::Registrar(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) Table().push_back(e);
}
const std::vector<Entry>& Entries() { return Table(); }

LeaveOut::LeaveOut(std::initializer_list<LeftOut> ids) {
  for (const LeftOut& l : ids) LeftOutTable().push_back(l);
}
const std::vector<LeftOut>& LeftOuts() { return LeftOutTable(); }

std::vector<UINT> TemplatesWithBoxes() {
  // All resource tables are registered first, so the template lookups below can find every dialog.
  platform::RegisterAllResourceTables();
  std::vector<UINT> out;
  for (UINT id : platform::RegisteredDialogTemplates()) {
    const platform::DlgTemplate* t = platform::FindDialogTemplate(id);
    if (!t) continue;
    // A template counts if any edit lacks ES_READONLY, or any combo's low two style bits equal
    // CBS_DROPDOWN. Simple and drop-down-list combos are left out.
    const bool any = std::any_of(t->items.begin(), t->items.end(), [](const platform::DlgItem& item) {
      if (item.cls == platform::DlgClass::Edit) return !(item.style & ES_READONLY);
      return item.cls == platform::DlgClass::ComboBox && (item.style & 3) == CBS_DROPDOWN;
    });
    if (any) out.push_back(id);
  }
  return out;
}

Walk WalkTable(const std::string& only) {
  Walk walk;
  // A box that warns of what was typed answers with its default button.
  auto previous = platform::SetMessageBoxHandler(
      [](const platform::MessageBoxRequest& r) { return platform::DefaultMessageBoxAnswer(r.type); });
  for (const Entry& e : Entries()) {
    // An empty filter runs every entry. Otherwise only entries whose name contains the filter text
    // run, all sharing the one Walk.
    if (!only.empty() && e.name.find(only) == std::string::npos) continue;
    e.run(walk);
  }
  platform::SetMessageBoxHandler(previous);
  return walk;
}

}  // namespace keywalk
