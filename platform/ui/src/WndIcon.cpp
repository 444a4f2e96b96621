// The big and small icons of a window.
#include <QIcon>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include "IconData.h"
#include "platform/Gdi.h"
#include "platform/Wnd.h"

namespace {
const char* IconKey(BOOL bigIcon) { return bigIcon ? "platform.bigIcon" : "platform.smallIcon"; }
}  // namespace

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  HICON old = GetIcon(bigIcon);
  w->setProperty(IconKey(bigIcon), QVariant::fromValue(static_cast<void*>(icon)));
  // The pictures are copied: the window keeps showing them whatever the
  // caller does with its handles later.
  QIcon shown;
  for (BOOL kind : {TRUE, FALSE}) {
    HICON h = GetIcon(kind);
    if (h && GetIconSize(h).cx > 0) shown.addPixmap(QPixmap::fromImage(platform::IconFromHandle(h)->image));
  }
  w->setWindowIcon(shown);
  return old;
}

HICON CWnd::GetIcon(BOOL bigIcon) const {
  QWidget* w = GetWidget();
  if (!w) return nullptr;
  const QVariant v = w->property(IconKey(bigIcon));
  return v.isValid() ? static_cast<HICON>(v.value<void*>()) : nullptr;
}
