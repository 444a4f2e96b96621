// Helpers of the overlay-layer tests: an offscreen picture with a map
// converter, and a window that keeps the loading progress it is sent.
#pragma once

#include <QImage>
#include <vector>

#include "cartwell/MapConvert.h"
#include "cartwell/MapLayer.h"
#include "platform/Gdi.h"
#include "platform/ui.h"

namespace gislayers {

void EnsureApp();

// A picture of the given size, one metre a pixel at scale 1, the world
// origin (north 0, east 0) at its bottom-left corner.
struct Canvas {
  Canvas(int width, int height, QRgb background = qRgb(255, 255, 255));
  // The client pixel of a world point.
  CPoint At(double north, double east) const;
  QRgb Pixel(CPoint p) const { return image.pixel(p.x, p.y); }
  void Fill(QRgb background) { image.fill(background); }
  QImage image;
  CDC dc;
  CMapConvert convert;
};

// Pixels of one colour inside a client rectangle.
int CountColour(const QImage& image, CRect r, QRgb colour);

// A hidden window that records WM_MAP_PROGRESS: -1 for the path message,
// then the percentages.
class ProgressRecorder : public CWnd {
 public:
  ProgressRecorder();
  ~ProgressRecorder() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  std::vector<int> steps;
  CString path;
};

}  // namespace gislayers
