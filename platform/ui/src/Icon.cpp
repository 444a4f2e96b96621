// Icons by resource id from the program's res/ folders.
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <mutex>
#include <set>

#include "IconData.h"
#include "ResourceFiles.h"
#include "platform/Gdi.h"
#include "platform/Resource.h"
#include "platform/Screen.h"

namespace platform {
namespace {
// The lock guards the live set. That set records every IconData from MakeIcon until DestroyIcon,
// and GetIconInfo, GetIconSize and DestroyIcon refuse handles that are not in it.
std::mutex g_iconLock;
std::set<IconData*>& LiveIcons() {
  static std::set<IconData*> s;
  return s;
}
bool IsLive(HICON h) {
  std::lock_guard<std::mutex> g(g_iconLock);
  return LiveIcons().count(IconFromHandle(h)) != 0;
}
}  // namespace

HICON MakeIcon(const QImage& image) {
  auto* d = new IconData;
  // Images are kept premultiplied, and the hot spot is the centre: a 32x32 icon gets (16, 16).
  d->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  d->hotX = d->image.width() / 2;
  d->hotY = d->image.height() / 2;
  std::lock_guard<std::mutex> g(g_iconLock);
  LiveIcons().insert(d);
  return HandleFromIcon(d);
}

QImage LoadPictureFile(const std::string& utf8Path) {
  if (utf8Path.empty()) return QImage();
  QImageReader reader(QString::fromStdString(utf8Path));
  // Icon files hold several sizes: take the largest, it scales down best.
  QImage best;
  // The loop reads at least once and stops at the first unreadable frame. Ties keep the earlier
  // image, and an unreadable file gives a null image.
  do {
    QImage img = reader.read();
    if (img.isNull()) break;
    if (best.isNull() || img.width() > best.width()) best = img;
  } while (reader.jumpToNextImage());
  return best;
}

}  // namespace platform

HICON LoadIconResource(UINT id, int cx, int cy) {
  QImage img = platform::LoadPictureFile(platform::FindIconFile(id));
  if (img.isNull()) return nullptr;
  // A size of zero or less means the system icon size; scaling ignores the aspect ratio.
  if (cx <= 0) cx = GetSystemMetrics(SM_CXICON);
  if (cy <= 0) cy = GetSystemMetrics(SM_CYICON);
  if (img.width() != cx || img.height() != cy)
    img = img.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return platform::MakeIcon(img);
}

HICON LoadImage(HINSTANCE, const char16_t* name, UINT type, int cx, int cy, UINT flags) {
  if (type != IMAGE_ICON) return nullptr;
  if (!name) return nullptr;
  // An integer id is loaded from the resources unless LR_LOADFROMFILE is set, in which case it
  // fails. A string is a file path, scaled only when both cx and cy are positive.
  if (IS_INTRESOURCE(name) && !(flags & LR_LOADFROMFILE))
    return LoadIconResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)), cx, cy);
  if (IS_INTRESOURCE(name)) return nullptr;
  QImage img = platform::LoadPictureFile(CString(name).ToUtf8());
  if (img.isNull()) return nullptr;
  if (cx > 0 && cy > 0 && (img.width() != cx || img.height() != cy))
    img = img.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return platform::MakeIcon(img);
}

// An integer id gives the system icon size; a file name keeps the picture's own size.
HICON LoadIcon(HINSTANCE inst, const char16_t* name) { return LoadImage(inst, name, IMAGE_ICON, 0, 0, 0); }

BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  platform::IconData* d = platform::IconFromHandle(icon);
  {
    std::lock_guard<std::mutex> g(platform::g_iconLock);
    // The handle is taken out of the set before it is freed, so destroying it twice returns FALSE
    // the second time.
    if (platform::LiveIcons().erase(d) == 0) return FALSE;
  }
  delete d;
  return TRUE;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  if (!icon || !info || !platform::IsLive(icon)) return FALSE;
  const platform::IconData* d = platform::IconFromHandle(icon);
  info->fIcon = TRUE;
  info->xHotspot = static_cast<DWORD>(d->hotX);
  info->yHotspot = static_cast<DWORD>(d->hotY);
  // No bitmaps stand behind these icons, so both are reported as null.
  info->hbmMask = nullptr;
  info->hbmColor = nullptr;
  return TRUE;
}

CSize GetIconSize(HICON icon) {
  if (!icon || !platform::IsLive(icon)) return CSize();
  const platform::IconData* d = platform::IconFromHandle(icon);
  return CSize(d->image.width(), d->image.height());
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  CDC* p = CDC::FromHandle(dc);
  return p ? p->DrawIcon(x, y, icon) : FALSE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
  CDC* p = CDC::FromHandle(dc);
  if (!p || !icon) return FALSE;
  // When both sizes are zero or less, the icon is drawn at its own size.
  if (cx <= 0 && cy <= 0) return p->DrawIcon(x, y, icon);
  CSize s = GetIconSize(icon);
  if (s.cx == cx && s.cy == cy) return p->DrawIcon(x, y, icon);
  QImage scaled = platform::IconFromHandle(icon)->image.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The scaled copy is a temporary icon, destroyed as soon as it has been drawn.
  HICON tmp = platform::MakeIcon(scaled);
  BOOL r = p->DrawIcon(x, y, tmp);
  DestroyIcon(tmp);
  return r;
}
