// A circular arc from its start point, start tangent, length and signed
// radius (positive turns right), evaluated exactly.
#pragma once

class CCurveArc {
 public:
  CCurveArc() = default;
  virtual ~CCurveArc() {}

  int Init(double startX, double startY, double startAzimuth, double length, double signedRadius);
  // Point at a distance along the arc, moved by an offset to the right of the
  // direction of travel, and the tangent azimuth there.
  void GetPointAt(double distance, double& azimuth, double& x, double& y, double offset);

  double Radius = 0.0;
  double CentreX = 0.0;
  double CentreY = 0.0;
  double Length = 0.0;
  double StartAzimuth = 0.0;
  double StartX = 0.0;
  double StartY = 0.0;
  int Valid = 0;
  int Clockwise = 1;
  double StartCentreAzimuth = 0.0;
  double EndCentreAzimuth = 0.0;
};
