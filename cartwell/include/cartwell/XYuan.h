// Circular arc of a road alignment. The radius is signed: positive turns
// right (clockwise), negative left.
#pragma once

class CXYuan {
 public:
  CXYuan() = default;
  virtual ~CXYuan() {}

  int SetPars(double startX, double startY, double startAngle, double length, double radius);
  void GetVXY(double peg, double& angle, double& x, double& y, double offset);
  int Compute(double x, double y, double& peg, double& offset);

  double Radius = 0.0;
  double CenterX = 0.0;
  double CenterY = 0.0;
  double Length = 0.0;
  double StartAngle = 0.0;
  double StartX = 0.0;
  double StartY = 0.0;
  int Valid = 0;
  int TurnRight = 1;
  double StartCenterAngle = 0.0;
  double EndCenterAngle = 0.0;

 protected:
  int JudgeInRange(double angle, double startCenterAngle, double endCenterAngle, int sameSide);
};
