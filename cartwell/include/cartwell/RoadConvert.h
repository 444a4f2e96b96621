// Four-parameter plane conversion (one scale, one rotation, two shifts)
// between two north/east systems, with a least-squares fit from point pairs.
#pragma once

#include "platform/Collections.h"
#include "platform/Types.h"

struct RoadConvertPair {
  double SourceX = 0.0;
  double SourceY = 0.0;
  double TargetX = 0.0;
  double TargetY = 0.0;
  double CentredSourceX = 0.0;
  double CentredSourceY = 0.0;
  double CentredTargetX = 0.0;
  double CentredTargetY = 0.0;
};

class CRoadConvert : public CObject {
 public:
  CRoadConvert() = default;
  ~CRoadConvert() override {}

  int CalFourParameter();
  void SetFourPar(double shiftX, double shiftY, double rotation, double scale, double baseX, double baseY);
  void XYtoXY(double& x, double& y);
  void XYtoXY1(double& x, double& y);

  double Scale = 1.0;
  double Rotation = 0.0;
  double ShiftX = 0.0;
  double ShiftY = 0.0;
  double BaseX = 0.0;
  double BaseY = 0.0;
  CArray<RoadConvertPair> Pairs;
};
