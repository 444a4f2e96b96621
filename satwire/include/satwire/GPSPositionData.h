// Position record of one receiver fix and its plain sub-blocks. The record is
// copied by value into the main program's storage; the plain blocks are copied
// byte for byte and must stay trivially copyable.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/afx.h"
#include "satwire/GeoRecords.h"

struct DateData {
  int Year = 0;
  int Month = 0;
  int Day = 0;
};

struct TimeData {
  int Hour = 0;
  int Minute = 0;
  double Second = 0.0;
};

// Reference station known to the receiver or decoded from the corrections.
struct BaseStationBlock {
  int Valid = 0;
  CString StationID;
  int StationType = 0;
  XYZCoord XYZ;
  BLHCoord BLH;
  double DistancetoBase = 0.0;
};

// Values the main program keeps with a fix; the library never writes them.
struct QualityBlock {
  int Valid;
  float Value1;
  float Value2;
  float Value3;
  float Value4;
  int Count;
  BYTE Reserved[8];
  int Flag1;
  int Flag2;
};

// Raw values of the receiver's tilt-sensor sentence, plus the main program's
// tilt-compensation results for the same fix.
struct SensorRecord {
  int Valid;
  int Age;
  // Kept by the main program: time of the sample and a flag of its own.
  int Hour;
  int Minute;
  double Second;
  int SampleFlag;
  double Pitch;
  double Roll;
  double Rot;
  double GyroX;
  double GyroY;
  double GyroZ;
  double Sensor13;
  double Sensor14;
  double Sensor15;
  double MagneticX;
  double MagneticY;
  double MagneticZ;
  double Magnetic2X;
  double Magnetic2Y;
  double Magnetic2Z;
  double Yaw;
  double Yaw2;
  double AxisYAzimuth;  // kept by the main program
  double CorrectX;
  double CorrectY;
  double CorrectH;
  int CorrectValid;
  int IsStationary;            // set by the main program for the fix
  int IsMagneticInterference;  // set by the main program for the fix

  void Clear();
};

// RTCM 3 message 1021 (transformation parameters), physical units.
struct Rtcm1021Params {
  std::uint8_t SourceNameCounter;
  std::uint8_t TargetNameCounter;
  char SourceName[32];
  char TargetName[32];
  std::uint8_t SystemId;
  std::uint16_t UtilizedTransformation;
  std::uint8_t PlateNumber;
  std::uint8_t ComputationIndicator;
  std::uint8_t HeightIndicator;
  double LatOrigin;
  double LonOrigin;
  double LatExtension;
  double LonExtension;
  double DX;
  double DY;
  double DZ;
  double R1;
  double R2;
  double R3;
  double DS;
  double AddAs;
  double AddBs;
  double AddAt;
  double AddBt;
  BYTE Reserved[32];
};

// RTCM 3 message 1023 (residual grid, ellipsoidal), physical units.
struct Rtcm1023Grid {
  std::uint8_t SystemId;
  std::uint8_t HorizontalShift;
  std::uint8_t VerticalShift;
  double LatOrigin;
  double LonOrigin;
  double LatSpacing;
  double LonSpacing;
  double MeanDLat;
  double MeanDLon;
  double MeanDH;
  double DLat[16];
  double DLon[16];
  double DH[16];
  std::uint8_t HorizontalInterpolation;
  std::uint8_t VerticalInterpolation;
  std::uint8_t HorizontalQuality;
  std::uint8_t VerticalQuality;
  std::uint16_t Mjd;
};

static_assert(sizeof(Rtcm1021Params) == 232, "1021 area layout");
static_assert(sizeof(Rtcm1023Grid) == 456, "1023 area layout");

// Transformation parameters broadcast by the receiver; an area counts only
// while its flag is set.
struct RtcmTransformBlock {
  int Has1021;
  int Has1023;
  int Flag3;
  Rtcm1021Params Params1021;
  Rtcm1023Grid Grid1023;

  void Clear() { Has1021 = Has1023 = Flag3 = 0; }
};

// Position covariance ("@QVVCV"), a 3 x 3 matrix in row order.
struct CovarianceBlock {
  int Valid;
  int Age;
  double Covxx;
  double Covxy;
  double Covxz;
  double Covyx;
  double Covyy;
  double Covyz;
  double Covzx;
  double Covzy;
  double Covzz;
};

static_assert(std::is_trivially_copyable_v<QualityBlock>);
static_assert(std::is_trivially_copyable_v<SensorRecord>);
static_assert(std::is_trivially_copyable_v<RtcmTransformBlock>);
static_assert(std::is_trivially_copyable_v<CovarianceBlock>);

class CGPSPositionData {
 public:
  CGPSPositionData();
  CGPSPositionData(const CGPSPositionData& other);
  CGPSPositionData& operator=(const CGPSPositionData& other);
  virtual ~CGPSPositionData();

  int Valid;
  BLHCoord Position;
  BLHCoord CorrectedPosition;
  xyhCoord Grid;
  int SatellitesTracked;
  int SatellitesLocked;
  double HRMS;
  double VRMS;
  double PDOP;
  double HDOP;
  double VDOP;
  CString PosState;
  int PosDelay;
  int PosType;
  DateData LocalDate;
  TimeData LocalTime;
  DateData UTCDate;
  TimeData UTCTime;
  double Undulation;
  BaseStationBlock Base;
  ::QualityBlock QualityBlock;
  int GPSWeek;
  double GPSSecond;
  float Velocity;
  float Direction;
  double ExtraValue;
  int CompensationType;
  SensorRecord Sensor;
  RtcmTransformBlock Transform;
  CovarianceBlock Covariance;
};

// WGS-84 conversions. XYZToBLH returns degrees; BLHToXYZ takes radians.
BLHCoord WGS84_XYZToBLH(double X, double Y, double Z);
XYZCoord WGS84_BLHToXYZ(double B, double L, double H);
