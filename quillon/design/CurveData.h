// One horizontal curve of the curve library, and the library's export options.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "platform/afx.h"

struct CurveData {
  CString Name;
  int Type;             // 1 straight line, 2 circular curve, 3 transition curve, 0 empty
  int InputMode;        // circular curve: 0 by JD, turn and radius; 1 by start, end and radius
  SurveyCoord StartPoint;
  SurveyCoord SecondPoint;
  double Mileage;
  int MileageAt;        // 0 Mileage is the start's station; 1 the line end's or JD's
  double Radius;
  double SpiralLength;
  double TurnAngle;     // decimal degrees
  int TurnDirection;    // 0 left, 1 right
  int CentreSide;       // circle by coordinates: 0 centre left of the chord, 1 right
  int ReferenceMode;    // back tangent by 0 ReferenceAzimuth, 1 ReferencePoint
  double ReferenceAzimuth;
  SurveyCoord ReferencePoint;
  double StartMileage;  // computed
  double Length;        // computed

  // Strings empty; numbers left as they are (the value-record habit of the
  // library); Reset gives zeros.
  CurveData() { ResetNumbers(); }
  void Reset() {
    Name.Empty();
    StartPoint = SurveyCoord();
    SecondPoint = SurveyCoord();
    ReferencePoint = SurveyCoord();
    ResetNumbers();
  }

 private:
  void ResetNumbers() {
    Type = InputMode = MileageAt = TurnDirection = CentreSide = ReferenceMode = 0;
    Mileage = Radius = SpiralLength = TurnAngle = ReferenceAzimuth = StartMileage = Length = 0.0;
  }
};

struct CurveExportOption {
  double ExportMileageInterval = 100.0;
  int ExportMileageType = 0;  // 0 from the curve's start, 1 round stations
};
