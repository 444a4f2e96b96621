// A program that finds its registry file unreadable sets it aside and goes on
// with an empty one; whichever program it was, the user learns it, with the
// name of the copy kept, as soon as that program has a window on the screen.
// Every program of the suite reads the registry, so the telling lives here
// and not in each of them.
#include "RegistryNotice.h"

#include <QCoreApplication>

#include "platform/App.h"
#include "platform/Registry.h"
#include "platform/Wnd.h"

namespace platform {

void TellRegistrySetAsideOnShow(HWND shown) {
  // Windows shown in one go are told about once.
  static bool queued = false;
  if (!qApp || queued) return;
  queued = true;
  // From the loop, so that whoever shows the window goes on undisturbed and
  // the window is up before the box.
  QMetaObject::invokeMethod(
      qApp,
      [shown] {
        queued = false;
        HWND owner = ::IsWindow(shown) ? shown : nullptr;
        if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd() && main->IsWindowVisible())
          owner = main->GetSafeHwnd();
        ReportRegistrySetAside(owner);
      },
      Qt::QueuedConnection);
}

}  // namespace platform
