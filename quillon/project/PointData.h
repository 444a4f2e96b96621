// Row records of the survey database, shared across the program. Each is
// copied by value between the database operations and their callers; the
// column each field comes from is fixed by the data file's schema.
#pragma once

#include <cstdint>

#include "cartwell/SurveyCoord.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"
#include "satwire/GPSPositionData.h"

// Point types (PointData::PointType).
enum {
  POINTTYPE_ASSISTANT = 0,
  POINTTYPE_SURVEY = 1,
  POINTTYPE_CONTROL = 2,
  POINTTYPE_INPUT = 3,
  POINTTYPE_CALCULATE = 4,
  POINTTYPE_STAKEOUT = 5,
  POINTTYPE_SCREEN = 6,
  POINTTYPE_ALL = 99,  // queries only
};

// One row of the Point table.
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
  int PointType = POINTTYPE_INPUT;
  int DeleteSign = 0;
  CString GPSID;
  std::int32_t EntityID = 0;
  int NetConvertType = -1;
};

// One row of the GPSCoordinate or GPSBackup table: the receiver fix behind a
// stored point.
struct GPSCoordinateData {
  CString ID;
  int Sub_Index = 0;
  int Sub_Total = 0;
  int RecordMode = 0;
  CString InstrumentID;
  Config_Antenna Antenna;
  CGPSPositionData Position;
  double BaseChangeCorrect_Latitude = 0.0;
  double BaseChangeCorrect_Longitude = 0.0;
  double BaseChangeCorrect_Altitude = 0.0;
  double BaseChangeCorrect_CorrectX = 0.0;
  double BaseChangeCorrect_CorrectY = 0.0;
  double BaseChangeCorrect_CorrectH = 0.0;
};

// A point with its receiver fix. Whoever gets one from a load owns both; the
// record does not delete the fix it points to.
struct PointGPSData : PointData {
  GPSCoordinateData* pGPSCoordinate = nullptr;
};

struct StakeoutResult {
  int WorkMode = 0;
  CString Target;
  double Dx = 0.0;
  double Dy = 0.0;
  double Dh = 0.0;
  double Mileage = 0.0;
  double Distance = 0.0;
};

// One row of the Stakeout table: the main result and the Sub_ columns.
struct StakeoutData {
  CString GPSID;
  StakeoutResult Main;
  StakeoutResult Sub;
};

// One antenna model of the Antenna table (lengths in metres). The column
// order is Type, H, R, HL1, HL2; the record keeps R before H.
struct AntennaData {
  CString Type;
  double R = 0.0;
  double H = 0.0;
  double HL1 = 0.0;
  double HL2 = 0.0;
};

// The covariance block of a fix; the flag is not stored.
struct PositionCovariance {
  int Valid = 0;
  double Covxx = 0.0, Covxy = 0.0, Covxz = 0.0;
  double Covyx = 0.0, Covyy = 0.0, Covyz = 0.0;
  double Covzx = 0.0, Covzy = 0.0, Covzz = 0.0;
};

// Power-line point of the first line-design format.
struct ElectricDataDH {
  CString Name;
  int Type = 0;
  CString Type_Note;
  int Index = 0;
  int LinkCode = 0;
  CString LinkCode_Note;
  int PoleType = 0;
  CString PoleType_Note;
  double AddHeight = 0.0;
  CString GLAngleOrLength;
  CString GLWidth;
  int GouType = 0;
  CString GouType_Note;
  CString StartJ;
  CString EndJ;
  CString PtAfterSel;
  CString PtBeforSel;
  CString GPS_ID;
};

// Power-line point of the second line-design format.
struct ElectricDataSW {
  CString Name;
  CString Code;
  double Mileage = 0.0;
  CString Object;
  CString Object_Note;
  CString Form;
  CString Note;
  CString GPS_ID;
};

// Tower peg record.
struct ElectricDataTG {
  CString Name;
  double x = 0.0, y = 0.0, h = 0.0;
  CString Code;
  double PegDis = 0.0;
  double HDiff = 0.0;
  CString PegName;
  int SubIndex = 0;
  CString GPS_ID;
  double Midx = 0.0, Midy = 0.0, Midh = 0.0;
  double Pegx = 0.0, Pegy = 0.0, Pegh = 0.0;
};

struct VersionData {
  CString Database_Ver;
  CString Database_Date;
  CString Soft_Ver;
  CString Soft_Date;
};

// Which point types the point exports write, indexed by PointType.
struct PointTypeFilterPar {
  int Assistant = 0;
  int Survey = 1;
  int Control = 0;
  int Input = 0;
  int Calculate = 0;
  int Stakeout = 0;
  int Screen = 0;
  // The flag of a point type 0-6; 0 for any other.
  int FlagOf(int pointType) const;
};

struct Point_Export_TransectPar {
  int FileType = 0;
  int SortMode = 0;
  int DHMode = 0;
  double MaxMidOff = 0.5;
};

// One cross-section point: a survey point with the chainage and offset of
// its stakeout row.
struct TransectPointData {
  int OnRight = 0;  // offset of at least 1 micrometre to the right
  double Mileage = 0.0;
  double Distance = 0.0;  // signed offset from the centre line, negative left
  SurveyCoord Point;
  double SubMileage = 0.0;  // chainage of the cross-section
};
