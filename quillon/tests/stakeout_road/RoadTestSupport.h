// Roads for the road stakeout tests: an alignment written by the
// intersection-point design into a ".TDFE" file of a temporary folder, and
// its library entry.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "cartwell/RoadDesign_CrossPoint.h"
#include "design/RoadLibrary.h"
#include "platform/ui.h"

namespace {

[[maybe_unused]] Road_CrossPoint JD(const char16_t* name, double x, double y, double R = 0, double l1 = 0,
                                    double l2 = 0, double mileage = 0) {
  Road_CrossPoint p;
  p.Point.Name = name;
  p.Point.Coord = {x, y, 0};
  p.Radius = R;
  p.LeftSpiralLength = l1;
  p.RightSpiralLength = l2;
  p.Mileage = mileage;
  return p;
}

// Writes "<folder>/<name>.RP.TDFE" and returns the entry that loads it (an
// empty path when the design failed).
[[maybe_unused]] RoadLibraryItem WriteRoad(const std::filesystem::path& folder, const char16_t* name,
                                           std::initializer_list<Road_CrossPoint> points) {
  CRoadDesign_CrossPoint road;
  road.RoadName = name;
  for (const Road_CrossPoint& p : points) road.CrossPoints.Add(p);
  RoadLibraryItem item;
  const CString file = CString::FromUtf8((folder / (CString(name).ToUtf8() + ".RP")).string());
  if (road.RPtoTDFE(file + u".TDFE") != 1) return item;
  item.FilePath = file;
  item.Name = name;
  item.StartMileage = points.begin()->Mileage;
  return item;
}

// A straight road due north from (x0, y0), long `length`, starting at `mileage`.
[[maybe_unused]] RoadLibraryItem StraightRoad(const std::filesystem::path& folder, double x0, double y0,
                                              double length, double mileage) {
  return WriteRoad(folder, u"S1",
                   {JD(u"A", x0, y0, 0, 0, 0, mileage), JD(u"B", x0 + length / 2, y0), JD(u"C", x0 + length, y0)});
}

// Tangents, spirals of unequal lengths, arcs and a pure arc: three bends.
[[maybe_unused]] RoadLibraryItem BendRoad(const std::filesystem::path& folder, double x0, double y0,
                                          double mileage) {
  return WriteRoad(folder, u"K1",
                   {JD(u"A", x0, y0, 0, 0, 0, mileage), JD(u"B", x0 + 300, y0 + 100, 200, 40, 70),
                    JD(u"C", x0 + 500, y0 + 400, 150, 0, 0), JD(u"D", x0 + 800, y0 + 450, 300, 60, 25),
                    JD(u"E", x0 + 1000, y0 + 300)});
}

// Whether some pixel of the rectangle is (or, with `other`, is not) the colour.
[[maybe_unused]] bool AnyPixel(const QImage& image, const CRect& r, QRgb colour, bool other = false) {
  for (int y = std::max(0, int(r.top)); y < std::min(image.height(), int(r.bottom)); ++y)
    for (int x = std::max(0, int(r.left)); x < std::min(image.width(), int(r.right)); ++x)
      if ((image.pixel(x, y) == (colour | 0xff000000u)) != other) return true;
  return false;
}

[[maybe_unused]] bool White(const QImage& image, const CRect& r) {
  return !AnyPixel(image, r, qRgb(255, 255, 255), true);
}

}  // namespace
