#include "platform/Dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "ControlWidgets.h"
#include "IconData.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"
#include "platform/Menu.h"
#include "platform/Screen.h"

using platform::WndBridge;

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

namespace {
void PlaceCaptionBar(QWidget* w, DWORD style);
}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(const char16_t* templateName, CWnd* parent) : m_pParentWnd(parent) {
  if (templateName && IS_INTRESOURCE(templateName))
    m_nIDTemplate = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(templateName));
}

CDialog::~CDialog() {
  // The window goes before the members that it may still reach.
  if (bridge_) DestroyWindow();
}

BOOL CDialog::Create(const char16_t* templateName, CWnd* parent) {
  if (!templateName || !IS_INTRESOURCE(templateName)) return FALSE;
  return Create(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(templateName)), parent);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  if (parent) m_pParentWnd = parent;
  if (!CreateFromTemplate(m_pParentWnd, false)) return FALSE;
  ::SendMessage(m_hWnd, WM_INITDIALOG, 0, 0);
  if (!bridge_) return FALSE;
  PlaceCaptionBar(GetWidget(), GetStyle());
  const platform::DlgTemplate* t = platform::FindDialogTemplate(m_nIDTemplate);
  if (bridge_ && t && (t->style & WS_VISIBLE)) ShowWindow(SW_SHOW);
  return bridge_ != nullptr;
}

namespace {

QWidget* OwnerWidget(CWnd* parent) {
  if (parent && parent->GetWidget()) return parent->GetWidget()->window();
  return nullptr;
}

int ComboHeight(const QFont& f) {
  QFontMetrics fm(f);
  return fm.ascent() + fm.descent() + 8;
}

const char* const kCaptionTop = "platform.captionTop";
const char* const kCaptionPlaced = "platform.captionPlaced";
const char* const kCaptionBarName = "dialogcaption";
const char* const kSystemMenuName = "dialogsystemmenu";

// The system menu lives with the window, as long as it does.
class SystemMenu : public QObject {
 public:
  explicit SystemMenu(QWidget* dialog) : QObject(dialog) {
    setObjectName(QString::fromLatin1(kSystemMenuName));
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, SC_CLOSE, platform::GetResourceLanguage() == LANG_EN_GB ? u"Close" : u"关闭");
  }
  CMenu menu;
};

SystemMenu* SystemMenuOf(QWidget* w) {
  return w ? w->findChild<SystemMenu*>(QString::fromLatin1(kSystemMenuName), Qt::FindDirectChildrenOnly) : nullptr;
}

// What the caption's close offers: the system menu's SC_CLOSE, enabled
// unless the dialog greyed it, there unless it removed it.
enum class CloseState { Shown, Disabled, Gone };
CloseState CloseStateOf(QWidget* dialog) {
  SystemMenu* system = SystemMenuOf(dialog);
  if (!system) return CloseState::Shown;
  const UINT state = system->menu.GetMenuState(SC_CLOSE, MF_BYCOMMAND);
  if (state == static_cast<UINT>(-1)) return CloseState::Gone;
  return (state & (MF_GRAYED | MF_DISABLED)) ? CloseState::Disabled : CloseState::Shown;
}

// The caption bar of a dialog that keeps its caption: the window's text on
// the caption colour and a close at the right end, a square of the bar's
// height. A tap on the close is the window's own close (WM_CLOSE), which a
// dialog takes as its Cancel.
class CaptionBar : public QWidget {
 public:
  explicit CaptionBar(QWidget* dialog) : QWidget(dialog), close_(new CloseBox(this)) {
    setObjectName(QString::fromLatin1(kCaptionBarName));
    setFocusPolicy(Qt::NoFocus);
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] {
      QPointer<QWidget> dialog = parentWidget();
      // A dialog that takes no close now is not closed by a tap already on its way.
      if (!dialog || CloseStateOf(dialog) != CloseState::Shown) return;
      if (WndBridge* b = WndBridge::FromWidget(dialog)) ::SendMessage(b->hwnd, WM_CLOSE, 0, 0);
    });
    // It follows the window's width and text.
    dialog->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::WindowTitleChange)) {
      Place();
      update();
    }
    return false;
  }
  void Place() {
    const int h = GetSystemMetrics(SM_CYCAPTION);
    setGeometry(0, 0, parentWidget()->width(), h);
    close_->setGeometry(width() - h, 0, h, h);
    ShowCloseState();
    raise();
  }
  // The close as the system menu has it now.
  void ShowCloseState() {
    const CloseState state = CloseStateOf(parentWidget());
    close_->setVisible(state != CloseState::Gone);
    close_->setEnabled(state == CloseState::Shown);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // A system menu changed since the bar was placed shows at its next paint.
    ShowCloseState();
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(platform::ColorToQRgb(GetSysColor(COLOR_ACTIVECAPTION))));
    QFont f = platform::SystemQFont();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    const int pad = height() / 4;
    const int closeWidth = close_->isVisible() ? height() : 0;
    p.drawText(QRect(pad, 0, std::max(0, width() - closeWidth - 2 * pad), height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parentWidget()->windowTitle());
  }

 private:
  class CloseBox : public QAbstractButton {
   public:
    explicit CloseBox(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

   protected:
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      const bool down = isDown();
      const QRect face = rect().adjusted(2, 2, -2, -2);
      p.fillRect(face, QColor::fromRgb(platform::ColorToQRgb(GetSysColor(down ? COLOR_HIGHLIGHT : COLOR_BTNFACE))));
      const int arm = std::max(3, face.height() * 3 / 10);
      // Disabled, the cross is drawn in the grey of disabled text.
      const int ink = !isEnabled() ? COLOR_GRAYTEXT : down ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT;
      QPen pen(QColor::fromRgb(platform::ColorToQRgb(GetSysColor(ink))));
      pen.setWidth(std::max(2, face.height() / 10));
      p.setPen(pen);
      const QPoint c = face.center();
      p.drawLine(c.x() - arm, c.y() - arm, c.x() + arm, c.y() + arm);
      p.drawLine(c.x() - arm, c.y() + arm, c.x() + arm, c.y() - arm);
    }
  };
  CloseBox* close_;
};

CaptionBar* CaptionBarOf(QWidget* w) {
  return w ? w->findChild<CaptionBar*>(QString::fromLatin1(kCaptionBarName), Qt::FindDirectChildrenOnly) : nullptr;
}

// Shows or takes off the bar of a top-level dialog. The window keeps its
// top and grows or shrinks at its foot (within the work area); the
// controls keep their client positions.
void SetCaptionBar(QWidget* w, bool on) {
  const int now = platform::CaptionTop(w);
  const int want = on ? GetSystemMetrics(SM_CYCAPTION) : 0;
  if (now == want) return;
  const int d = want - now;
  CaptionBar* bar = CaptionBarOf(w);
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (c && c != bar && !c->isWindow()) c->move(c->x(), c->y() + d);
  }
  w->setProperty(kCaptionTop, want);
  QRect g = w->geometry();
  g.setHeight(g.height() + d);
  w->setGeometry(g);
  platform::KeepWithinWorkArea(w);
  if (on) {
    if (!bar) bar = new CaptionBar(w);
    bar->Place();
    bar->show();
  } else {
    delete bar;
  }
}

// The bar of a top-level dialog as it is first shown: only a dialog that
// kept its caption through its initialisation has one.
void PlaceCaptionBar(QWidget* w, DWORD style) {
  if (!w || !w->isWindow() || w->property(kCaptionPlaced).toBool()) return;
  w->setProperty(kCaptionPlaced, true);
  SetCaptionBar(w, (style & WS_CAPTION) == WS_CAPTION);
}

}  // namespace

namespace platform {

int CaptionTop(const QWidget* w) { return w ? w->property(kCaptionTop).toInt() : 0; }

void ApplyCaptionStyle(CWnd* wnd, DWORD oldStyle, DWORD newStyle) {
  if (!((oldStyle ^ newStyle) & WS_CAPTION) || !dynamic_cast<CDialog*>(wnd)) return;
  QWidget* w = wnd->GetWidget();
  // Before it is first shown the dialog's caption style only decides.
  if (!w || !w->isWindow() || !w->property(kCaptionPlaced).toBool()) return;
  SetCaptionBar(w, (newStyle & WS_CAPTION) == WS_CAPTION);
}

}  // namespace platform

BOOL CDialog::CreateFromTemplate(CWnd* parent, bool modal) {
  if (bridge_) return FALSE;
  const platform::DlgTemplate* t = platform::FindDialogTemplate(m_nIDTemplate);
  if (!t) return FALSE;
  bool child = (t->style & WS_CHILD) && !modal;
  QWidget* parentWidget = child ? (parent ? parent->GetWidget() : nullptr) : OwnerWidget(parent);
  if (child && !parentWidget) return FALSE;

  // The template's font sets the dialog units.
  font_ = std::make_unique<CFont>();
  LOGFONT lf = platform::DialogLogFont(t->fontFace, t->fontPoints);
  font_->CreateFontIndirect(&lf);
  SIZE base = platform::DialogBaseUnits(t->fontFace, t->fontPoints);
  RECT size = platform::MapDialogUnits(RECT{0, 0, t->cx, t->cy}, base);

  auto* w = new platform::WndWidget(parentWidget);
  if (!child) {
    // The controller's dialogs have no frame.
    w->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // A modal dialog keeps input from the windows that were there before
    // it; a window without owner opened while it runs (a status list of a
    // dialog-based program) is let through as it shows (CWnd::ShowWindow).
    if (modal) w->setWindowModality(Qt::ApplicationModal);
  }
  w->setFont(font_->GetQFont());
  if (child) {
    w->setGeometry(0, 0, size.right, size.bottom);
  } else {
    // At the top left of the work area, and never larger than it.
    RECT area = platform::GetWorkArea();
    w->setGeometry(area.left, area.top, size.right, size.bottom);
    platform::KeepWithinWorkArea(w);
  }
  auto* b = new WndBridge(w, this, t->style & ~WS_VISIBLE, 0, 0);
  b->customDrawn = true;
  b->background = RGB(255, 255, 255);
  if (t->caption) platform::SetWidgetText(w, b, platform::QStringOf(t->caption));
  CWnd::SetFont(font_.get(), FALSE);

  for (const platform::DlgItem& item : t->items) {
    DWORD style = item.style | WS_CHILD;
    if (!item.hidden) style |= WS_VISIBLE;
    QWidget* cw = platform::MakeControlWidget(item.cls, style, w);
    if (!cw) continue;
    RECT px = platform::MapDialogUnits(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, base);
    int height = px.bottom - px.top;
    if (item.cls == platform::DlgClass::ComboBox) height = std::min(height, ComboHeight(font_->GetQFont()));
    cw->setGeometry(px.left, px.top, px.right - px.left, height);
    CWnd* obj = platform::MakeControlObject(item.cls);
    auto* cb = new WndBridge(cw, obj, style, item.exStyle, item.id);
    cb->fallback.reset(obj);
    cb->customDrawn = dynamic_cast<platform::WndWidget*>(cw) != nullptr;
    platform::WatchInnerParts(cb);
    obj->SetFont(font_.get(), FALSE);
    {
      platform::Silence quiet(cb);
      if (item.text) platform::SetWidgetText(cw, cb, platform::QStringOf(item.text));
    }
    if (item.cls == platform::DlgClass::Static && item.imageId) {
      DWORD type = item.style & SS_TYPEMASK;
      auto* sw = dynamic_cast<platform::StaticWidget*>(cw);
      if (sw && type == SS_ICON) {
        // An icon static takes the icon's size.
        sw->icon = LoadIconResource(item.imageId, 0, 0);
        sw->ownsIcon = true;
        if (sw->icon && !(item.style & SS_CENTERIMAGE)) cw->resize(platform::IconFromHandle(sw->icon)->image.size());
      } else if (sw && type == SS_BITMAP) {
        auto bmp = std::make_unique<CBitmap>();
        if (bmp->LoadBitmap(item.imageId)) {
          sw->bitmap = static_cast<HBITMAP>(bmp->GetSafeHandle());
          cw->resize(bmp->GetImage()->size());
          sw->ownBitmap = std::move(bmp);
        }
      }
    }
    if (item.style & WS_DISABLED) cw->setEnabled(false);
    if (item.hidden) cw->hide();
    if (item.cls == platform::DlgClass::Button && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      m_nDefID = static_cast<UINT>(item.id);
  }
  for (const auto& [id, strings] : t->comboItems) {
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(id));
    if (!combo) continue;
    for (const char16_t* s : strings) combo->AddString(s);
  }
  return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

CMenu* CDialog::GetSystemMenu(BOOL revert) {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  SystemMenu* system = SystemMenuOf(w);
  if (revert) {
    delete system;
    if (CaptionBar* bar = CaptionBarOf(w)) bar->update();
    return nullptr;
  }
  if (!system) system = new SystemMenu(w);
  if (CaptionBar* bar = CaptionBarOf(w)) bar->update();
  return &system->menu;
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

namespace {

// The owner of a modal dialog opened without a parent: the main window's
// last active pop-up, that is the modal dialog in front when it belongs to
// the main window (a dialog over it, or a dialog over that), else the main
// window. The dialog the user was working in is then disabled meanwhile and
// active again when this one closes. A modeless window in front is passed
// over: it may close while the dialog runs, and would take its window along.
CWnd* ParentlessOwner(const CWnd* self) {
  CWnd* main = AfxGetMainWnd();
  if (!main) return nullptr;
  CWnd* front = CWnd::GetActiveWindow();
  QWidget* frontWidget = front ? front->GetWidget() : nullptr;
  if (!frontWidget || front == self || !frontWidget->isVisible()) return main;
  if (front != main && frontWidget->window()->windowModality() == Qt::NonModal) return main;
  for (CWnd* w = front; w; w = w->GetParent()) {
    if (w == main) return front;
  }
  return main;
}

}  // namespace

INT_PTR CDialog::DoModal() {
  platform::WaitForMessageBoxes();
  CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : ParentlessOwner(this);
  // A dialog-based program makes its dialog the main window before running
  // it: the dialog is then no owner of its own, which it would disable.
  if (owner == this) owner = nullptr;
  // Without an owner the window system brings back the window that was in
  // front before this one, as it does when an active window goes.
  QPointer<QWidget> before = owner ? nullptr : QApplication::activeWindow();
  if (!CreateFromTemplate(owner, true)) return -1;
  m_nModalResult = -1;
  ended_ = false;
  bool ownerWasEnabled = owner && owner->IsWindowEnabled();
  // Disabling the owner takes the focus from its control; the dialog manager
  // keeps that control and gives it the focus back when the owner is active again.
  QPointer<QWidget> ownerFocus = owner && owner->GetWidget() ? owner->GetWidget()->window()->focusWidget() : nullptr;
  if (owner && ownerWasEnabled) owner->EnableWindow(FALSE);
  // The dialog's window is a child of its owner's, and a disabled owner would
  // disable it too; only the owner is meant to stop taking input.
  if (QWidget* w = GetWidget()) w->setEnabled(true);
  HWND self = m_hWnd;
  if (::SendMessage(self, WM_INITDIALOG, 0, 0) && !ended_) {
    if (CWnd* first = GetNextDlgTabItem(nullptr)) first->SetFocus();
  }
  if (!ended_ && bridge_) {
    PlaceCaptionBar(GetWidget(), GetStyle());
    ShowWindow(SW_SHOW);
    // Ended while it was being shown: no loop would ever be told to end.
    if (!ended_) {
      QEventLoop loop;
      loop_ = &loop;
      loop.exec(QEventLoop::DialogExec);
      loop_ = nullptr;
    }
  }
  if (owner && ownerWasEnabled) owner->EnableWindow(TRUE);
  if (bridge_) DestroyWindow();
  if (ownerFocus && ownerFocus->isEnabled() && !ownerFocus->window()->focusWidget())
    ownerFocus->setFocus(Qt::ActiveWindowFocusReason);
  if (owner && owner->GetWidget()) platform::FocusLastBoxForPanel(owner->GetWidget()->window());
  if (owner)
    owner->SetActiveWindow();
  else if (before && before->isVisible())
    before->activateWindow();
  return m_nModalResult;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  ended_ = true;
  if (loop_) {
    ShowWindow(SW_HIDE);
    loop_->exit(0);
  } else if (bridge_ && !bridge_->widget.isNull() && bridge_->widget->windowModality() == Qt::NonModal) {
    // A modeless dialog is only hidden; its owner destroys it.
    ShowWindow(SW_HIDE);
  }
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::NextDlgCtrl() const {
  if (CWnd* n = GetNextDlgTabItem(CWnd::GetFocus())) n->SetFocus();
}

void CDialog::PrevDlgCtrl() const {
  if (CWnd* n = GetNextDlgTabItem(CWnd::GetFocus(), TRUE)) n->SetFocus();
}

void CDialog::GotoDlgCtrl(CWnd* ctl) {
  if (!ctl) return;
  ctl->SetFocus();
  if (auto* e = dynamic_cast<CEdit*>(ctl)) e->SetSel(0, -1);
}

BOOL CDialog::MapDialogRect(LPRECT r) const {
  if (!r) return FALSE;
  const platform::DlgTemplate* t = platform::FindDialogTemplate(m_nIDTemplate);
  SIZE base = t ? platform::DialogBaseUnits(t->fontFace, t->fontPoints) : platform::DialogBaseUnits(u"System", 8);
  *r = platform::MapDialogUnits(*r, base);
  return TRUE;
}

// Enter and Escape act on the dialog as the dialog manager does.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  if (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE) return FALSE;
  CWnd* focus = CWnd::GetFocus();
  if (focus && focus->GetTopLevelParent() != GetTopLevelParent()) return FALSE;
  if (msg->wParam == VK_ESCAPE) {
    if (auto* c = dynamic_cast<CComboBox*>(focus); c && c->GetDroppedState()) return FALSE;
    CWnd* cancel = GetDlgItem(IDCANCEL);
    ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                  reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
    return TRUE;
  }
  if (focus) {
    QWidget* fw = focus->GetWidget();
    if (qobject_cast<QPlainTextEdit*>(fw) && (focus->GetStyle() & ES_WANTRETURN)) return FALSE;
    if (dynamic_cast<platform::PushButtonWidget*>(fw)) {
      // Enter on a push button presses it.
      ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(focus->GetDlgCtrlID()), BN_CLICKED),
                    reinterpret_cast<LPARAM>(focus->m_hWnd));
      return TRUE;
    }
  }
  CWnd* def = GetDlgItem(static_cast<int>(m_nDefID));
  if (def && !def->IsWindowEnabled()) return TRUE;
  ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_nDefID), BN_CLICKED),
                reinterpret_cast<LPARAM>(def ? def->m_hWnd : nullptr));
  return TRUE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // Closing a dialog is its Cancel.
    ::SendMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- wait cursor

CWaitCursor::CWaitCursor() {
  if (qApp) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    on_ = true;
  }
}

CWaitCursor::~CWaitCursor() {
  if (on_) QApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore() {
  if (on_) {
    QApplication::restoreOverrideCursor();
    on_ = false;
  }
}
