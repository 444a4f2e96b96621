// Spiral between two circular arcs turning the same way with different
// radii; the curvature changes linearly along it.
#pragma once

class CXLuoXuan {
 public:
  CXLuoXuan() = default;
  virtual ~CXLuoXuan() {}

  int SetPars(double startX, double startY, double startAngle, double length, double startRadius,
              double endRadius);
  void GetVXY(double peg, double& angle, double& x, double& y, double offset);
  int Compute(double x, double y, double& peg, double& offset);

  double ASquare = 0.0;
  double OriginAngle = 0.0;
  double OriginX = 0.0;
  double OriginY = 0.0;
  double OriginDistance = 0.0;
  double Length = 0.0;
  double StartAngle = 0.0;
  double StartX = 0.0;
  double StartY = 0.0;
  int Valid = 0;
  int Outward = 1;
  int TurnRight = 1;
};
