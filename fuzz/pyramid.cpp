// Image pyramids: a descriptor and the pack of tiles beside it. The first
// byte sets how far the view is zoomed in from the whole image; the rest is
// cut into the descriptor and the pack (see SplitParts). The image is drawn
// twice (the second pass from the tiles it keeps) and then panned.
#include <cstddef>
#include <cstdint>

#include "MapFuzzSupport.h"
#include "cartwell/Map_Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::MapHarnessSetUp();
  if (size < 1) return 0;
  fuzz::FreshTempFolder();
  const auto parts = fuzz::SplitParts(data + 1, size - 1, 2);
  const std::string descriptor = fuzz::WritePart("image.gcp", parts[0]);
  fuzz::WritePart("image.gcpS", parts[1]);
  fuzz::View view(64, 48);
  CMap_Image image;
  image.SetConvert(&view.convert);
  if (!image.SetImage(fuzz::PathText(descriptor), 0, nullptr)) return 0;
  double minX = 0, maxX = 0, minY = 0, maxY = 0, scale = 0;
  if (!image.GetRange(minX, maxX, minY, maxY) || !view.Frame(minX, maxX, minY, maxY)) {
    minX = minY = 0, maxX = maxY = 100;
    view.Frame(minX, maxX, minY, maxY);
  }
  image.GetMaxScale(scale);
  const double zoomed = view.convert.GetScale() / static_cast<double>(1u << (data[0] % 16));
  const xyhCoord start = view.convert.GetStartCor();
  view.convert.SetScale(zoomed);
  view.convert.SetStartCor(xyhCoord{(minX + maxX) / 2 - 24 * zoomed, (minY + maxY) / 2 - 32 * zoomed, 0});
  image.Draw(&view.dc);
  image.Draw(&view.dc);
  view.convert.SetStartCor(start);
  image.Draw(&view.dc);
  return 0;
}
