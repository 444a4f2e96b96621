// Last decoded copy of each NovAtel OEM binary log (and the Compass boards'
// additions), as the binary parsers keep them.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSPositionData.h"

// BESTPOS (42) and PSRPOS (47).
struct OemPositionLog {
  int Valid = 0;
  DateData Date;  // UTC
  TimeData Time;  // UTC
  int GPSWeek = 0;
  double GPSSecond = 0.0;
  int SolutionStatus = 0;
  int PositionType = 0;
  int SatellitesTracked = 0;
  int SatellitesInSolution = 0;
  double Latitude = 0.0;
  double Longitude = 0.0;
  double Height = 0.0;  // above mean sea level plus undulation: ellipsoidal
  double Undulation = 0.0;
  int DatumId = 0;
  double LatitudeSigma = 0.0;
  double LongitudeSigma = 0.0;
  double HeightSigma = 0.0;
  CString StationId;
  double DifferentialAge = 0.0;
  double SolutionAge = 0.0;
};

struct OemRangeObservation {
  int Prn;
  int TrackingState;
  double LockTime;
  double CNo;
  int System;
  int SignalType;
};

// RANGE (43) and RANGECMP (140).
struct OemRangeLog {
  int Valid;
  int Week;
  float Seconds;
  int ObservationCount;
  OemRangeObservation Observations[96];
};

struct OemSatVisEntry {
  int Prn;
  int Elevation;
  int Azimuth;
};

// SATVIS (48).
struct OemSatVisLog {
  int Valid;
  int VisibilityFlag;
  int SatelliteCount;
  OemSatVisEntry Entries[96];
};

// SATVIS2 (1043), one per satellite system.
struct OemSatVis2Block {
  int Valid;
  int System;
  int VisibilityFlag;
  int SatelliteCount;
  OemSatVisEntry Entries[32];
};

// PSRDOP (174).
struct OemDopLog {
  int Valid;
  float GDOP;
  float PDOP;
  float HDOP;
  float TDOP;
  int PrnCount;
};

// REFSTATION (175).
struct OemRefStationLog {
  int Valid = 0;
  int Status = 0;
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  int Health = 0;
  int StationType = 0;
  CString StationId;
};

// TIME (101).
struct OemTimeLog {
  int Valid;
  int Year;
  int Month;
  int Day;
  int Hour;
  int Minute;
  double Second;
};

// BESTVEL (99).
struct OemVelocityLog {
  int Valid = 0;
  DateData Date;  // UTC
  TimeData Time;  // UTC
  int SolutionStatus = 0;
  int VelocityType = 0;
  float Latency = 0.0f;
  float Age = 0.0f;
  double HorizontalSpeed = 0.0;
  double TrackOverGround = 0.0;
  double VerticalSpeed = 0.0;
};

// Satellite message of the Compass boards (911).
struct OemSatMsgEntry {
  int Prn;
  int Elevation;
  int Azimuth;
  BYTE FieldA[4];
  BYTE FieldB[4];
  BYTE FieldC[4];
};

struct OemSatMsgLog {
  int SatelliteCount;
  OemSatMsgEntry Entries[96];
};
