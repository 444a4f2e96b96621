// Transition spiral between a tangent and a circular arc, entered from the
// tangent (entry spiral) or from the arc (exit spiral). Evaluated as an exact
// clothoid; the radius is the signed radius of the arc it joins.
#pragma once

class CXHuanQu {
 public:
  CXHuanQu() = default;
  virtual ~CXHuanQu() {}

  int SetPars(double startX, double startY, double startAngle, double length, double radius, int fromTangent);
  void GetVXY(double peg, double& angle, double& x, double& y, double offset);
  int Compute(double x, double y, double& peg, double& offset);
  // Distance from the clothoid origin (A^2 = radius * length, turning right)
  // of the foot of the point (u along the origin tangent, v to its right).
  double ComputeMileage(double radius, double length, double u, double v);

  double ASquare = 0.0;
  double OriginAngle = 0.0;
  double OriginX = 0.0;
  double OriginY = 0.0;
  double Length = 0.0;
  double StartAngle = 0.0;
  double StartX = 0.0;
  double StartY = 0.0;
  int Valid = 0;
  int FromTangent = 1;
  int TurnRight = 1;
};
