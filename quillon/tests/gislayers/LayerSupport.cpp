/*
 * Provides what the layer tests share: a Qt application, an offscreen RGB32 picture with a device
 * context and a world-to-client converter tied to it, a colour counter, and a hidden window that
 * records progress messages. Canvas and ProgressRecorder both call EnsureApp first, because their
 * pictures and windows need a QApplication. EnsureApp creates one only when none exists, and that
 * object is never deleted.
 */
#include "LayerSupport.h"

#include <QApplication>

namespace gislayers {

void EnsureApp() {
  // QApplication keeps references to argc and argv for its whole life, so they are static rather
  // than locals of this call.
  static int argc = 1;
  static char name[] = "quillon_gislayers";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

Canvas::Canvas(int width, int height, QRgb background) : image(width, height, QImage::Format_RGB32) {
  EnsureApp();
  image.fill(background);
  dc.AttachImage(&image);
  // The converter covers the whole picture at scale 1 with start coordinate (0, 0, 0). At depends
  // on this setup, giving pixel (40, 300) for north 20, east 40 on a 320-high picture.
  convert.SetClientRect(CRect(0, 0, width, height));
  convert.SetScale(1.0);
  convert.SetStartCor(xyhCoord{0.0, 0.0, 0.0});
}

CPoint Canvas::At(double north, double east) const {
  long x = 0, y = 0;
  convert.WorldToClient(north, east, x, y);
  return CPoint(static_cast<int>(x), static_cast<int>(y));
}

int CountColour(const QImage& image, CRect r, QRgb colour) {
  int n = 0;
  // Both loops clamp r to the image, so a rectangle that runs past an edge counts only the pixels
  // inside it. Right and bottom are exclusive.
  for (int y = std::max(0, static_cast<int>(r.top)); y < std::min(image.height(), static_cast<int>(r.bottom)); ++y)
    for (int x = std::max(0, static_cast<int>(r.left)); x < std::min(image.width(), static_cast<int>(r.right)); ++x)
      if (image.pixel(x, y) == colour) ++n;
  return n;
}

ProgressRecorder::ProgressRecorder() {
  EnsureApp();
  CreateEx(0, nullptr, u"progress", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0);
}

ProgressRecorder::~ProgressRecorder() {
  if (GetSafeHwnd()) DestroyWindow();
}

LRESULT ProgressRecorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MAP_PROGRESS) {
    // lParam 1 marks the path message, whose wParam carries a char16_t string. It is recorded as
    // -1, ahead of the percentages.
    if (lParam == 1) {
      path = CString(reinterpret_cast<const char16_t*>(wParam));
      steps.push_back(-1);
    } else {
      steps.push_back(static_cast<int>(wParam));
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace gislayers
