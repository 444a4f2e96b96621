// Tangent of a road alignment: point at a distance and offset, and the
// distance and offset of a plane point (x north, y east, azimuth clockwise
// from north in radians, offset positive to the right).
#pragma once

class CXLine {
 public:
  CXLine() = default;
  virtual ~CXLine() {}

  int SetPars(double startX, double startY, double angle, double length);
  void GetVXY(double peg, double& x, double& y, double offset);
  int Compute(double x, double y, double& peg, double& offset);

  double Length = 0.0;
  double Angle = 0.0;
  double StartX = 0.0;
  double StartY = 0.0;
  int Valid = 0;
};
