// Row records of the survey database shared across the program.
#pragma once

#include <cstdint>

#include "platform/afx.h"

// One row of the point table.
struct PointData {
  int ID = 0;
  CString NAME;
  CString CODE;
  double Latitude = 0.0;   // degrees
  double Longitude = 0.0;  // degrees
  double Altitude = 0.0;   // metres
  double North = 0.0;
  double East = 0.0;
  double Height = 0.0;
  int CoordinateType = 0;
  int PointType = 0;
  int DeleteSign = 0;
  CString GPSID;
  std::int32_t EntityID = 0;
  int NetConvertType = -1;
};

// One antenna model of the antenna table (lengths in metres).
struct AntennaData {
  CString Type;
  double R = 0.0;
  double H = 0.0;
  double HL1 = 0.0;
  double HL2 = 0.0;
};
