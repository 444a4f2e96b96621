// The soft-key bar: two keys at the bottom of the screen, made from a menu
// table. A key without a pop-up sends its command; a key with one opens it
// upward. Also the shell calls that go with it.
#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/App.h"
#include "platform/InputPanel.h"
#include "platform/Menu.h"
#include "platform/Screen.h"

namespace {

class CSoftKeyBar : public CWnd {
 public:
  CMenu menu;
  HWND owner = nullptr;
  // The shell's input-panel button lies at the bar's right end; a bar made
  // with SHCMBF_HIDESIPBUTTON has none, and a program with its own
  // keyboard never shows it.
  bool sipButton = false;
  void PostNcDestroy() override { delete this; }

  void Build() {
    QWidget* w = GetWidget();
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, sipButton ? platform::GetMenuBarHeight() : 0, 0);
    layout->setSpacing(1);
    int n = std::min(menu.GetMenuItemCount(), 2);
    for (int i = 0; i < n; ++i) {
      CString text;
      menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      auto* key = new QPushButton(platform::QStringOf(text).remove(QLatin1Char('&')), w);
      key->setFocusPolicy(Qt::NoFocus);
      key->setObjectName(QStringLiteral("softkey%1").arg(i));
      layout->addWidget(key);
      QObject::connect(key, &QPushButton::clicked, w, [this, i] { Press(i); });
    }
  }

  void Press(int index) {
    CWnd* target = CWnd::FromHandle(owner);
    if (!target) return;
    if (CMenu* popup = menu.GetSubMenu(index)) {
      CRect r;
      GetWindowRect(&r);
      UINT align = index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
      popup->TrackPopupMenu(align | TPM_BOTTOMALIGN, index == 0 ? r.left : r.right, r.top, target);
    } else {
      UINT id = menu.GetMenuItemID(index);
      if (id != static_cast<UINT>(-1)) target->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    }
  }
};

}  // namespace

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (!info) return FALSE;
  CWnd* parent = CWnd::FromHandle(info->hwndParent);
  if (!parent || !parent->GetWidget()) return FALSE;
  auto* bar = new CSoftKeyBar;
  bar->owner = info->hwndParent;
  // SHCMBF_HMENU names a menu resource of hInstRes, as the controller's
  // shell reads it; the program's toolbar resources are the same tables.
  if (!(info->dwFlags & SHCMBF_EMPTYBAR) && !bar->menu.LoadMenu(info->nToolBarId)) {
    delete bar;
    return FALSE;
  }
  QWidget* pw = parent->GetWidget();
  int h = platform::GetMenuBarHeight();
  RECT r{0, pw->height() - h, pw->width(), pw->height()};
  DWORD style = WS_CHILD | ((info->dwFlags & SHCMBF_HIDDEN) ? 0 : WS_VISIBLE);
  if (!bar->CreateEx(0, nullptr, u"", style, r, parent, 0xE801)) {
    delete bar;
    return FALSE;
  }
  bar->GetBridge()->background = GetSysColor(COLOR_BTNFACE);
  bar->sipButton = !(info->dwFlags & SHCMBF_HIDESIPBUTTON) && !platform::HasOwnKeyboard();
  bar->Build();
  info->hwndMB = bar->m_hWnd;
  // The bar lives as long as its window.
  bar->GetWidget()->setProperty("platform.softkeys", true);
  if (info->dwFlags & SHCMBF_HIDESIPBUTTON) bar->GetWidget()->setProperty("platform.hidesipbutton", true);
  if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
    frame->m_hCommandBar = bar->m_hWnd;
    frame->RecalcLayout();
  }
  return TRUE;
}

CMenu* SHGetMenuBarMenu(HWND h) {
  auto* bar = dynamic_cast<CSoftKeyBar*>(CWnd::FromHandle(h));
  return bar ? &bar->menu : nullptr;
}

BOOL SHFullScreen(HWND wnd, DWORD state) {
  CWnd* w = CWnd::FromHandle(wnd);
  if (!w || !w->GetWidget()) return FALSE;
  QWidget* q = w->GetWidget();
  if (q->isWindow() && (state & SHFS_HIDETASKBAR)) {
    // Without a title bar the window starts at the top of the screen; one
    // that took the area below the bar takes the bar's height too.
    QRect g = q->geometry();
    if (g.top() == platform::GetTitleBarHeight()) g.setTop(0);
    g.moveTop(0);
    q->setGeometry(g);
  }
  return TRUE;
}

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (!info) return FALSE;
  CWnd* w = CWnd::FromHandle(info->hDlg);
  if (!w || !w->GetWidget()) return FALSE;
  if ((info->dwMask & SHIDIM_FLAGS) &&
      (info->dwFlags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR))) {
    // Full-screen dialogs take the area below the title bar and above the
    // soft-key bar (down to the screen's foot when they have no menu bar).
    RECT area = platform::GetWorkArea();
    if (info->dwFlags & SHIDIF_FULLSCREENNOMENUBAR) area.bottom = platform::GetScreenSize().cy;
    w->GetWidget()->setGeometry(area.left, area.top, area.right - area.left, area.bottom - area.top);
  }
  return TRUE;
}

// The shell's extra controls include its input panel, which from now on
// follows the windows in front.
BOOL SHInitExtraControls() {
  platform::StartInputPanel();
  return TRUE;
}
BOOL SHDoneButton(HWND, DWORD) { return TRUE; }

BOOL SipShowIM(DWORD flags) {
  platform::ShowInputPanel((flags & SIPF_ON) != 0);
  return TRUE;
}

BOOL SipGetInfo(SIPINFO* info) {
  if (!info) return FALSE;
  const bool up = platform::InputPanelUp();
  const RECT sip = platform::InputPanelRect();
  RECT visible = platform::GetWorkArea();
  // The panel takes the foot of the work area, or its top when it lies
  // above the box it serves.
  if (up && sip.top > visible.top) visible.bottom = std::min(visible.bottom, sip.top);
  if (up && sip.top <= visible.top) visible.top = std::max(visible.top, sip.bottom);
  info->fdwFlags = (up ? SIPF_ON : SIPF_OFF) | SIPF_DOCKED;
  info->rcVisibleDesktop = visible;
  info->rcSipRect = sip;
  info->dwImDataSize = 0;
  info->pvImData = nullptr;
  return TRUE;
}

BOOL SHSipPreference(HWND, SIPSTATE state) {
  if (state == SIP_UP)
    platform::ShowInputPanel(true);
  else if (state == SIP_DOWN || state == SIP_FORCEDOWN)
    platform::ShowInputPanel(false);
  return TRUE;
}
