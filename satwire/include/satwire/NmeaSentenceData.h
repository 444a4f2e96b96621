// The sentence store of the NMEA parsers: the latest sentence of each kind,
// each block with its valid flag and (where the sentence is aged) its age in
// GGA epochs.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSPositionData.h"
#include "satwire/GPSSatelliteData.h"

struct GGAData {
  int Valid;
  int Age;
  TimeData Time;
  double Latitude;
  double Longitude;
  double Height;  // altitude plus geoid separation: ellipsoidal
  char LatHemisphere;
  char LonHemisphere;
  int Quality;
  int SatellitesUsed;
  float HDOP;
  float Undulation;
  int DiffAge;
  CString StationID;
};

struct ZDAData {
  int Valid;
  int Age;
  DateData Date;
  TimeData Time;
};

struct GSTData {
  int Valid;
  int Age;
  TimeData Time;
  float RMS;
  float SemiMajor;
  float SemiMinor;
  float Orientation;
  float LatError;
  float LonError;
  float AltError;
};

struct VTGData {
  int Valid;
  int Age;
  float TrueCourse;
  float MagneticCourse;
  float SpeedKnots;
  float SpeedKmh;
};

// Satellites in view of one constellation.
struct GSVData {
  int Valid;
  int Age;
  int TotalSentences;
  int LastSentence;
  int InView;
  SatInfo Sat[32];
};

// Satellites used in the solution and the dilutions of one epoch.
struct GSAData {
  int Valid;
  int Age;
  int FixMode;
  float PDOP;
  float HDOP;
  float VDOP;
  int Count;
  int Prn[32];
};

struct QVDOPBlock {
  int Valid;
  int Age;
};

struct RefStationBlock {
  int Valid;
  int Age;
  CString StationID;
  double Latitude;
  double Longitude;
  double Height;
};

struct SnrEntry {
  int Number;
  float Snr1;
  float Snr2;
  float Snr3;
};

struct SnrTable {
  int Valid;
  int Age;
  int Count;
  SnrEntry Rows[64];
};

struct BestPosBlock {
  DateData Date;  // UTC
  TimeData Time;  // UTC
  int PositionType;
  int SatellitesTracked;
  int SatellitesUsed;
  double Latitude;
  double Longitude;
  double Height;
  double LatSigma;
  double LonSigma;
  double HeightSigma;
  float DiffAge;
  int ExtSolutionStatus;
  int Valid;
  int Age;
  // GPS time of the log as the receiver gave it.
  int GPSWeek;
  double GPSSecond;
};

struct PtnlBaseBlock {
  int Valid;
  int Age;
  double Latitude;
  double Longitude;
  double Height;
};

// The Trimble parser reads it whole; the NMEA parser its time, status and
// date.
struct RMCData {
  int Valid;
  int Age;
  TimeData Time;
  DateData Date;
  char Status;
  double Latitude;
  char LatHemisphere;
  double Longitude;
  char LonHemisphere;
  float Speed;
  float Course;
};

struct GLLData {
  int Valid;
  int Age;
  TimeData Time;
  double Latitude;
  char LatHemisphere;
  double Longitude;
  char LonHemisphere;
};
