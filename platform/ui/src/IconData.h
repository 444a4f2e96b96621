// What an HICON stands for: colour pixels with transparency and a hot spot.
#pragma once

#include <QImage>

#include "platform/Types.h"

namespace platform {

struct IconData {
  QImage image;  // ARGB32 premultiplied
  int hotX = 0;
  int hotY = 0;
};

inline IconData* IconFromHandle(HICON h) { return reinterpret_cast<IconData*>(h); }
inline HICON HandleFromIcon(IconData* d) { return reinterpret_cast<HICON>(d); }
// A new icon owned by its handle (freed with DestroyIcon).
HICON MakeIcon(const QImage& image);
// Loads a picture file with its transparency; null image when unreadable.
QImage LoadPictureFile(const std::string& utf8Path);

}  // namespace platform
