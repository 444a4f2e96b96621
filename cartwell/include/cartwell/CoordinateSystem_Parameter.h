// The records that make up one coordinate system. Angles are radians,
// lengths metres; the vertical slopes are parts per million.
#pragma once

#include "platform/CString.h"

using CoordinateSystem_ProjectType = int;

// Values of CoordinateSystem_ProjectParameter::Type; any value outside
// 3..11 (negative ones included) projects as Gauss-Krueger.
enum : int {
  ProjectType_Gauss = 0,
  ProjectType_UTM = 1,
  ProjectType_TransverseMercator = 2,
  ProjectType_ObliqueStereographic = 3,
  ProjectType_DoubleStereographic = 4,
  ProjectType_Mercator = 5,
  ProjectType_Lambert1 = 6,
  ProjectType_Lambert2 = 7,
  ProjectType_Stereo30 = 8,
  ProjectType_Stereo70 = 9,
  ProjectType_ObliqueMercator = 10,
  ProjectType_ObliqueMercatorRSO = 11,
};

struct CoordinateSystem_EllipsoidParameter {
  CString Name;
  double Axis = 0.0;
  double ReciprocalofFlatRate = 0.0;
};

struct CoordinateSystem_ProjectParameter {
  CoordinateSystem_ProjectType Type = 0;
  double CentralMeridian = 0.0;
  double Tx = 0.0;  // false northing, added to x
  double Ty = 0.0;  // false easting, added to y
  double TK = 0.0;
  double ProjectionHeight = 0.0;  // metres; d.mmss angle for types 10 and 11
  double ReferenceLongitude = 0.0;
  double ReferenceLatitude = 0.0;
  double Parallel1 = 0.0;
  double Parallel2 = 0.0;
};

struct CoordinateSystem_SevenParameter {
  int Use = 0;
  int Mode = 0;  // 1: rigorous rotation matrix; otherwise the linear form
  double DX = 0.0, DY = 0.0, DZ = 0.0;
  double RX = 0.0, RY = 0.0, RZ = 0.0;
  double K = 0.0;  // scale factor is 1 + K
};

struct CoordinateSystem_FourParameter {
  int Use = 0;
  double Cx = 0.0, Cy = 0.0;
  double Ca = 0.0;
  double Ck = 0.0;
  double Orgx = 0.0, Orgy = 0.0;
};

struct CoordinateSystem_VerticalBalancingParameter {
  int Use = 0;
  int Mode = 1;
  double Orgx = 0.0, Orgy = 0.0;
  double DH = 0.0;
  double NorthSlope = 0.0;  // ppm
  double EastSlope = 0.0;   // ppm
};

struct CoordinateSystem_HeightFittingParameter {
  int Use = 0;
  double a0 = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, a4 = 0.0, a5 = 0.0;
  double x0 = 0.0, y0 = 0.0;
};

struct CoordinateSystem_CorrectParameter {
  int Use = 0;
  double Dx = 0.0, Dy = 0.0, Dh = 0.0;
};

struct CoordinateSystem_GeoidPar {
  int Use = 0;
  int Mode = 0;
  CString GeoidFile;
};

// Default-constructed, the record is the default coordinate system that
// CCoordinateSystem::Initialize writes.
struct CoordinateSystem_Parameter {
  CString Name = u"Beijing54";
  CoordinateSystem_EllipsoidParameter EllipsoidPar{u"Beijing54", 6378245.0, 298.3};
  CoordinateSystem_ProjectParameter ProjectPar{0, 0.0, 0.0, 500000.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  CoordinateSystem_SevenParameter SevenPar;
  CoordinateSystem_FourParameter FourPar;
  CoordinateSystem_VerticalBalancingParameter VerticalPar;
  CoordinateSystem_HeightFittingParameter HeightFittingPar;
  CoordinateSystem_CorrectParameter CorrectPar;
  CoordinateSystem_GeoidPar GeoidPar;
};
