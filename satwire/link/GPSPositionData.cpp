/*
 * Builds, copies and resets the position record. The constructor gives the numeric fields zero and
 * the state text "NONE", then zeroes the plain blocks. The copy constructor is defaulted, while
 * assignment copies field by field.
 */
#include "satwire/GPSPositionData.h"

#include <cstring>

// Zeroes the whole record byte by byte, which is only sound while SensorRecord holds plain data
// alone.
void SensorRecord::Clear() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

CGPSPositionData::CGPSPositionData()
    : Valid(0),
      SatellitesTracked(0),
      SatellitesLocked(0),
      HRMS(0.0),
      VRMS(0.0),
      PDOP(0.0),
      HDOP(0.0),
      VDOP(0.0),
      PosState(_T("NONE")),
      PosDelay(0),
      PosType(0),
      Undulation(0.0),
      GPSWeek(0),
      GPSSecond(0.0),
      Velocity(0.0f),
      Direction(0.0f),
      ExtraValue(0.0),
      CompensationType(0) {
  // The UTC members are constructed before the body runs, so the local date and time start equal
  // to them.
  LocalDate = UTCDate;
  LocalTime = UTCTime;
  // The plain blocks start all zero, parameter areas and covariance included,
  // so that a copied record never carries indeterminate bytes.
  std::memset(static_cast<void*>(&QualityBlock), 0, sizeof(QualityBlock));
  Sensor.Clear();
  std::memset(static_cast<void*>(&Transform), 0, sizeof(Transform));
  std::memset(static_cast<void*>(&Covariance), 0, sizeof(Covariance));
}

CGPSPositionData::CGPSPositionData(const CGPSPositionData& other) = default;

// Every field is named here. A field added to the class must be added here too, or assignment
// leaves it at its old value, while the defaulted copy constructor copies it anyway.
CGPSPositionData& CGPSPositionData::operator=(const CGPSPositionData& other) {
  if (this == &other) return *this;
  Valid = other.Valid;
  Position = other.Position;
  CorrectedPosition = other.CorrectedPosition;
  Grid = other.Grid;
  SatellitesTracked = other.SatellitesTracked;
  SatellitesLocked = other.SatellitesLocked;
  HRMS = other.HRMS;
  VRMS = other.VRMS;
  PDOP = other.PDOP;
  HDOP = other.HDOP;
  VDOP = other.VDOP;
  PosState = other.PosState;
  PosDelay = other.PosDelay;
  PosType = other.PosType;
  LocalDate = other.LocalDate;
  LocalTime = other.LocalTime;
  UTCDate = other.UTCDate;
  UTCTime = other.UTCTime;
  Undulation = other.Undulation;
  Base = other.Base;
  QualityBlock = other.QualityBlock;
  GPSWeek = other.GPSWeek;
  GPSSecond = other.GPSSecond;
  Velocity = other.Velocity;
  Direction = other.Direction;
  ExtraValue = other.ExtraValue;
  CompensationType = other.CompensationType;
  Sensor = other.Sensor;
  Transform = other.Transform;
  Covariance = other.Covariance;
  return *this;
}

CGPSPositionData::~CGPSPositionData() = default;
