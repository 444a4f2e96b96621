// Names for the fields of a fix that the receiver library leaves to the main
// program: the relation to the last stored point, the computed course and
// speed, the antenna height used and the tilt result. Every reader goes
// through these, so the meaning of each slot is written down once.
#pragma once

#include <cstring>

#include "satwire/GPSPositionData.h"

// Relation to the last stored point (filled by CMainFrame::CompleteFix).
inline int& FixStoredRelationValid(CGPSPositionData& f) { return f.QualityBlock.Valid; }
inline int FixStoredRelationValid(const CGPSPositionData& f) { return f.QualityBlock.Valid; }
inline float& FixStoredHeightDifference(CGPSPositionData& f) { return f.QualityBlock.Value1; }
inline float FixStoredHeightDifference(const CGPSPositionData& f) { return f.QualityBlock.Value1; }
// Running distance along the stored points; stakeout puts its mileage here.
inline float& FixRunningDistance(CGPSPositionData& f) { return f.QualityBlock.Value2; }
inline float FixRunningDistance(const CGPSPositionData& f) { return f.QualityBlock.Value2; }
inline float& FixStoredHorizontalDistance(CGPSPositionData& f) { return f.QualityBlock.Value3; }
inline float FixStoredHorizontalDistance(const CGPSPositionData& f) { return f.QualityBlock.Value3; }
inline float& FixStoredSlopeDistance(CGPSPositionData& f) { return f.QualityBlock.Value4; }
inline float FixStoredSlopeDistance(const CGPSPositionData& f) { return f.QualityBlock.Value4; }
inline int& FixStoredElapsedSeconds(CGPSPositionData& f) { return f.QualityBlock.Count; }
inline int FixStoredElapsedSeconds(const CGPSPositionData& f) { return f.QualityBlock.Count; }

// Course (degrees) and speed (m/s) that the frame computed from two fixes,
// kept in the eight reserved bytes of the quality block: speed first.
inline float FixComputedSpeed(const CGPSPositionData& f) {
  float v;
  std::memcpy(&v, f.QualityBlock.Reserved, sizeof v);
  return v;
}
inline float FixComputedCourse(const CGPSPositionData& f) {
  float v;
  std::memcpy(&v, f.QualityBlock.Reserved + 4, sizeof v);
  return v;
}
inline void SetFixComputedSpeed(CGPSPositionData& f, float v) { std::memcpy(f.QualityBlock.Reserved, &v, sizeof v); }
inline void SetFixComputedCourse(CGPSPositionData& f, float v) {
  std::memcpy(f.QualityBlock.Reserved + 4, &v, sizeof v);
}
static_assert(sizeof(QualityBlock::Reserved) == 2 * sizeof(float), "speed and course fill the reserved bytes");

// Antenna height that was taken off the ellipsoidal height (m).
inline double& FixAntennaHeight(CGPSPositionData& f) { return f.ExtraValue; }
inline double FixAntennaHeight(const CGPSPositionData& f) { return f.ExtraValue; }

// Tilt result of the fix.
inline int& FixTiltValid(CGPSPositionData& f) { return f.Sensor.CorrectValid; }
inline int FixTiltValid(const CGPSPositionData& f) { return f.Sensor.CorrectValid; }
inline double& FixTiltHeadingA(CGPSPositionData& f) { return f.Sensor.Yaw; }
inline double& FixTiltHeadingB(CGPSPositionData& f) { return f.Sensor.Yaw2; }
inline double& FixTiltThirdAngle(CGPSPositionData& f) { return f.Sensor.AxisYAzimuth; }
inline double& FixTiltOffsetX(CGPSPositionData& f) { return f.Sensor.CorrectX; }
inline double& FixTiltOffsetY(CGPSPositionData& f) { return f.Sensor.CorrectY; }
inline double& FixTiltOffsetH(CGPSPositionData& f) { return f.Sensor.CorrectH; }
inline int& FixTiltStationary(CGPSPositionData& f) { return f.Sensor.IsStationary; }
inline int FixTiltStationary(const CGPSPositionData& f) { return f.Sensor.IsStationary; }
inline int& FixTiltMagneticInterference(CGPSPositionData& f) { return f.Sensor.IsMagneticInterference; }
// A pole within this of vertical (degrees) is not shifted, only its height.
constexpr double kPoleUprightTolerance = 0.6;

// Where the grid of the fix came from. While a parameter set of the network
// conversion is in use a fix owes its grid to the service's answer; when
// none is at hand (the service silent or answering badly) the grid is the
// program's own projection, another frame, which may be neither shown nor
// stored as converted.
enum FixNetGridSource : int {
  kNetGridOwn = 0,      // no set in use: the program's own projection
  kNetGridService = 1,  // the service's answer
  kNetGridMissing = 2,  // a set in use, no answer at hand
};
inline int& FixNetGrid(CGPSPositionData& f) { return f.QualityBlock.Flag1; }
inline int FixNetGrid(const CGPSPositionData& f) { return f.QualityBlock.Flag1; }
inline bool FixNetGridMissing(const CGPSPositionData& f) { return f.QualityBlock.Flag1 == kNetGridMissing; }
// What the coordinate readout shows in place of a missing grid.
constexpr const char16_t* kNetGridMissingText = u"网络转换无应答";

// Whether the fix says where the antenna is. A receiver that has lost its
// solution goes on sending epochs (GGA quality 0, no satellites used, RMC
// status V) with whatever coordinates it still holds; the parser delivers
// them as fixes, the status texts show them as "无效解", and nothing may be
// stored, averaged or measured from them.
inline bool FixHasPosition(const CGPSPositionData& f) {
  return f.Valid != 0 && f.PosType != 0 && f.SatellitesLocked > 0;
}
