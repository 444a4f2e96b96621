// Helpers of the map, drawing and picture harnesses: an offscreen Qt
// application, quiet message boxes, inputs cut into the files of one layer,
// and a small view to draw on.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/MapConvert.h"
#include "platform/Gdi.h"
#include "platform/Notifier.h"

// fontconfig, which Qt's text drawing starts, keeps its configuration in
// blocks it no longer points to: once a process, never per input.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fuzz {

// Drawing text needs a GUI application; message boxes are answered at once.
inline void MapHarnessSetUp() {
  static const bool done = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
    platform::SetMessageBoxHandler(
        [](const platform::MessageBoxRequest& r) { return platform::DefaultMessageBoxAnswer(r.type); });
    return true;
  }();
  (void)done;
}

// The survey system the layers are drawn in: WGS 84 on a transverse
// Mercator grid (type 0 Gauss-Krueger, 2 transverse Mercator) of the given
// central meridian, false easting 500 km.
inline CoordinateSystem_EllipsoidParameter Wgs84() {
  CoordinateSystem_EllipsoidParameter e;
  e.Axis = 6378137.0;
  e.ReciprocalofFlatRate = 298.257223563;
  return e;
}

inline CoordinateSystem_ProjectParameter Grid(int type, double centralMeridianDegrees) {
  CoordinateSystem_ProjectParameter p;
  p.Type = type;
  p.CentralMeridian = centralMeridianDegrees * 3.14159265358979323846 / 180.0;
  p.TK = 1.0;
  p.Ty = 500000;
  return p;
}

// Cuts an input into `count` parts: each but the last is preceded by its
// length (two bytes, little-endian) and cut short at the end of the input;
// the last takes what remains.
inline std::vector<std::string_view> SplitParts(const uint8_t* data, size_t size, size_t count) {
  std::vector<std::string_view> parts;
  const char* p = reinterpret_cast<const char*>(data);
  size_t left = size;
  for (size_t i = 0; i + 1 < count; ++i) {
    size_t n = 0;
    if (left >= 2) {
      n = static_cast<size_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
      p += 2;
      left -= 2;
    } else {
      p += left;
      left = 0;
    }
    if (n > left) n = left;
    parts.emplace_back(p, n);
    p += n;
    left -= n;
  }
  parts.emplace_back(p, left);
  return parts;
}

inline std::string WritePart(const char* name, std::string_view bytes) {
  return WriteTemp(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// A small white view; Frame centres it on a world rectangle (x north, y east).
struct View {
  CMapConvert convert;
  QImage image;
  CDC dc;
  View(int w, int h) : image(w, h, QImage::Format_RGB32) {
    convert.SetClientRect(CRect(0, 0, w, h));
    image.fill(0xffffffffu);
    dc.AttachImage(&image);
  }
  ~View() { dc.DeleteDC(); }
  // The whole rectangle in view; false when it has no finite size.
  bool Frame(double minX, double maxX, double minY, double maxY) {
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return false;
    const CRect r = convert.GetClientRect();
    double scale = std::max((maxX - minX) / r.Height(), (maxY - minY) / r.Width());
    if (!std::isfinite(scale) || scale <= 0.0) scale = 1.0;
    convert.SetScale(scale * 1.1);
    convert.SetStartCor(xyhCoord{(minX + maxX) / 2 - r.Height() / 2.0 * scale * 1.1,
                                 (minY + maxY) / 2 - r.Width() / 2.0 * scale * 1.1, 0});
    return true;
  }
};

}  // namespace fuzz
