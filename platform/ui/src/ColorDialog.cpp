// The colour dialog on Qt's, or on the handler a test installed.
#include "platform/ColorDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <mutex>

#include "platform/App.h"

namespace platform {
namespace {
std::mutex g_handlerLock;
ColorDialogHandler& Handler() {
  static ColorDialogHandler h;
  return h;
}

BOOL ShowQtColorDialog(CHOOSECOLOR& cc) {
  if (!qApp) return FALSE;
  CWnd* owner = CWnd::FromHandle(cc.hwndOwner);
  QWidget* parent = owner && owner->GetWidget() ? owner->GetWidget()->window() : QApplication::activeWindow();
  const QColor initial = (cc.Flags & CC_RGBINIT)
                             ? QColor(GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult))
                             : QColor(Qt::white);
  // Qt's own dialog, not the platform's native one, so it behaves alike
  // on every desktop and under a virtual screen.
  const QColor chosen = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
  if (!chosen.isValid()) return FALSE;
  cc.rgbResult =
      RGB(static_cast<BYTE>(chosen.red()), static_cast<BYTE>(chosen.green()), static_cast<BYTE>(chosen.blue()));
  return TRUE;
}
}  // namespace

ColorDialogHandler SetColorDialogHandler(ColorDialogHandler handler) {
  std::lock_guard<std::mutex> g(g_handlerLock);
  ColorDialogHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}
}  // namespace platform

BOOL ChooseColor(LPCHOOSECOLOR cc) {
  if (!cc) return FALSE;
  platform::ColorDialogHandler handler;
  {
    std::lock_guard<std::mutex> g(platform::g_handlerLock);
    handler = platform::Handler();
  }
  CHOOSECOLOR request = *cc;
  const BOOL ok = handler ? handler(request) : platform::ShowQtColorDialog(request);
  if (ok) cc->rgbResult = request.rgbResult;
  return ok;
}

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CDialog(0u, parent) {
  m_cc.rgbResult = initial;
  m_cc.Flags = flags | (initial ? CC_RGBINIT : 0u);
  m_cc.lpCustColors = custom_;
}

INT_PTR CColorDialog::DoModal() {
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  m_cc.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
  return ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}
