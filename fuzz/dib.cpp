// Bitmap files for the splash and help pictures: loaded as a device-
// independent bitmap and, when accepted, drawn stretched onto a small image.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "common/DibBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  const std::string path = fuzz::WriteTemp("picture.bmp", data, size);
  CDibBitmap dib;
  if (!dib.LoadFile(fuzz::PathText(path))) return 0;
  QImage target(24, 18, QImage::Format_RGB32);
  target.fill(0u);
  CDC dc;
  if (dc.AttachImage(&target)) {
    dib.Draw(&dc, 1, 1, 22, 16);
    dc.DeleteDC();
  }
  return 0;
}
