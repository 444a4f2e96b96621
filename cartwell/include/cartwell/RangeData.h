// A world rectangle (x north, y east), passed by value; containment tests
// include the bounds.
#pragma once

struct RangeData {
  double MinX = 0.0;
  double MaxX = 0.0;
  double MinY = 0.0;
  double MaxY = 0.0;
};
