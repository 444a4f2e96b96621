// One element of a computed horizontal alignment: the start point (1), a
// tangent (2), a circular arc (3) or a spiral (4). A plain value record whose
// field order is shared with the program that lists elements.
#pragma once

class CRoadElement {
 public:
  CRoadElement() = default;
  ~CRoadElement() {}

  int AddPar(unsigned int type, double p1, double p2);
  int Compute();
  int GetAngleAndXY(double station, double& x, double& y, double& azimuth, double offset);
  int GetPegAndOffset(double x, double y, double& station, double& offset);

  int Type = 0;
  double StartX = 0.0;
  double StartY = 0.0;
  double EndX = 0.0;
  double EndY = 0.0;
  double StartAngle = 0.0;
  double EndAngle = 0.0;
  double Length = 0.0;
  double StartRadius = 0.0;
  double EndRadius = 0.0;
  double StartMileage = 0.0;
  double EndMileage = 0.0;
};
