// JPEG pictures of the map layers: decoded, drawn stretched from the whole
// picture and from a source rectangle past its edge, and copied out as RGB.
#include <cstddef>
#include <cstdint>

#include "MapFuzzSupport.h"
#include "map/JpegImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  CJpegImage picture;
  picture.Load(fuzz::PathText(fuzz::WriteTemp("picture.jpg", data, size)));
  if (!picture.GetBitmap()) return 0;
  QImage target(24, 18, QImage::Format_RGB32);
  target.fill(0u);
  CDC dc;
  if (dc.AttachImage(&target)) {
    const int w = picture.GetWidth(), h = picture.GetHeight();
    picture.Draw(&dc, CRect(0, 0, 24, 18), CRect(0, 0, w, h));
    picture.Draw(&dc, CRect(-5, 2, 30, 9), CRect(w / 2, h / 3, w + 7, h * 2));
    dc.DeleteDC();
  }
  picture.GetPixels();
  return 0;
}
