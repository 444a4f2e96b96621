// One shot of the multi-zenith offset: a horizontal distance, azimuth and
// height difference from the base point, and the shot point computed from
// them (zero while no base point is set).
#pragma once

struct MultiZenithShot {
  double Distance = 0.0;  // horizontal distance from the base point, m
  double Azimuth = 0.0;   // from grid north, decimal degrees
  double Height = 0.0;    // height difference from the base point to the target, m
  double x = 0.0;         // grid north, m
  double y = 0.0;         // grid east, m
  double h = 0.0;
};
