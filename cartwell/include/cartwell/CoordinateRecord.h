// Positions as they travel through the library.
#pragma once

struct XYZCoord {
  double X = 0.0, Y = 0.0, Z = 0.0;
};

// Latitude B, longitude L (radians or degrees depending on the operation),
// ellipsoidal height H.
struct BLHCoord {
  double B = 0.0, L = 0.0, H = 0.0;
};

// Grid northing x, easting y, height h (types 3 and 4: x east-like).
struct xyhCoord {
  double x = 0.0, y = 0.0, h = 0.0;
};
