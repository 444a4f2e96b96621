// Horizontal curves from a curve list (".SC") drawn on the map as the
// curve library, the stakeout task and the map layer draw them: each of the
// first curves computed, then drawn framed on its range, zoomed in on its
// middle by a power of two (down to the finest scale the view takes, where a
// long curve's points lie far beyond the device on both sides), and from
// far off at a thousandth of a metre a pixel. The first byte: the power
// (value % 40), and the point zoomed in on: the curve's middle station
// (values below 40) or the middle of its range.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "MapFuzzSupport.h"
#include "design/CurveDesign.h"
#include "design/CurveLibrary.h"

namespace {

// The program computes a list's curves a few at a time; so does the harness.
constexpr INT_PTR kDrawn = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  fuzz::MapHarnessSetUp();
  if (size < 1) return 0;
  const int zoom = data[0] % 40;
  const bool onCurve = data[0] < 40;
  CCurveLibrary library;
  if (!library.ReadFile(fuzz::PathText(fuzz::WriteTemp("CURVE.SC", data + 1, size - 1)))) return 0;
  fuzz::View view(64, 48);
  for (INT_PTR i = 0; i < library.Curves.GetSize() && i < kDrawn; ++i) {
    CCurveDesign curve;
    curve.SetCurveData(library.Curves[i]);
    if (!curve.CalculateMainPoints()) continue;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    curve.GetRange(minX, maxX, minY, maxY, 0);
    if (!view.Frame(minX, maxX, minY, maxY)) view.Frame(-100, 100, -100, 100);
    curve.Draw(&view.dc, &view.convert, 1);

    const CurveData c = curve.GetCurveData();
    xyhCoord middle{(minX + maxX) / 2, (minY + maxY) / 2, 0};
    if (onCurve) curve.GetCoordinate(c.StartMileage + c.Length / 2, middle);
    // The view takes no scale finer than a micrometre a pixel.
    const double scale = std::max(view.convert.GetScale() / static_cast<double>(1ull << zoom), 1e-6);
    view.convert.SetScale(scale);
    view.convert.SetStartCor(xyhCoord{middle.x - 24 * scale, middle.y - 32 * scale, 0});
    curve.Draw(&view.dc, &view.convert, 1);

    view.convert.SetScale(1e-3);
    view.convert.SetStartCor(xyhCoord{-1e6, 1e6, 0});
    curve.Draw(&view.dc, &view.convert, 0);
  }
  return 0;
}
