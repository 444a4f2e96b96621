// A synthetic declination recording: a mark, the pole upright on it, then
// leaning about 30 degrees towards east, south, west and north with its tip
// on the mark, the sensor's two magnetometers reading headings off the true
// ones by known bias angles. The fixes are what the frame would hand the
// declination dialog: RTK fixed, still, undisturbed.
#pragma once

#include <cmath>
#include <vector>

#include "receiver/MagneticDeclinationMath.h"
#include "satwire/GPSPositionData.h"
#include "tiltwise/InclineSensor_Position.h"

namespace declinationtest {

constexpr double kRad = 3.14159265358979323846 / 180;
constexpr double kMarkB = 30.5, kMarkL = 114.3, kMarkH = 20.0;

// Latitude and longitude of a grid point about 114 degrees east, by
// Newton steps on the forward projection.
inline void GridToGeodetic(double x, double y, double& b, double& l) {
  b = kMarkB, l = kMarkL;
  for (int i = 0; i < 6; ++i) {
    const xyhCoord p = GaussProjection(b, l, 0, 114);
    const double d = 1e-6;
    const xyhCoord pb = GaussProjection(b + d, l, 0, 114), pl = GaussProjection(b, l + d, 0, 114);
    const double a11 = (pb.x - p.x) / d, a12 = (pl.x - p.x) / d, a21 = (pb.y - p.y) / d, a22 = (pl.y - p.y) / d;
    const double rx = x - p.x, ry = y - p.y, det = a11 * a22 - a12 * a21;
    b += (rx * a22 - ry * a12) / det;
    l += (a11 * ry - a21 * rx) / det;
  }
}

// The dialogs' projection angle of a pole: the pole's azimuth minus 180,
// kept above 1e-6.
inline double Projection(CInclineSensor_Position& s, double pitch, double roll, double heading) {
  double a = s.GetAngleofPoleProject(pitch, roll, heading) - 180;
  return a < 1e-6 ? a + 360 : a;
}

inline double Wrap180(double a) { return std::remainder(a, 360.0); }

// The heading for which the pole's projection angle is proj.
inline double HeadingFor(double proj, double pitch, double roll) {
  CInclineSensor_Position s;
  double heading = std::fmod(proj + 180, 360);
  for (int i = 0; i < 4; ++i)
    heading = std::fmod(heading + Wrap180(proj - Projection(s, pitch, roll, heading)) + 360, 360);
  return heading;
}

// Raw readings of an uncalibrated magnetometer (the identity correction
// turns raw (x, y, z) into (x, -y, -z)) whose tilt-compensated heading is
// `heading`, with a vertical field of 300 (the sensor's units).
inline void ReadingFor(double heading, double pitch, double roll, double& x, double& y, double& z) {
  const double u = pitch * kRad, s = roll * kRad, h = heading * kRad;
  const double xh = 400 * std::cos(h), yh = -400 * std::sin(h), zc = 300;
  const double yc = (yh + zc * std::sin(s)) / std::cos(s);
  const double xc = (xh - yc * std::sin(u) * std::sin(s) - zc * std::sin(u) * std::cos(s)) / std::cos(u);
  x = xc, y = -yc, z = -zc;
}

struct Recording {
  std::vector<CGPSPositionData> centre, tilted;
};

// Ten upright fixes, then ten tilted ones in each direction. pole is the
// height of the antenna's phase centre above the tip.
inline Recording MakeRecording(double pole, double biasA, double biasB) {
  Recording r;
  const xyhCoord mark = GaussProjection(kMarkB, kMarkL, kMarkH, 114);
  CGPSPositionData fix;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.Sensor.IsStationary = 1;
  fix.Sensor.IsMagneticInterference = 0;
  for (int i = 0; i < 10; ++i) {
    fix.Position = BLHCoord{kMarkB, kMarkL, kMarkH + pole};
    fix.Sensor.Pitch = 0.2;
    fix.Sensor.Roll = -0.1;
    r.centre.push_back(fix);
  }
  CInclineSensor_Position incline;
  for (int i = 0; i < 40; ++i) {
    const int g = i / 10, j = i % 10;
    SensorRecord& s = fix.Sensor;
    s.Pitch = 20 + 0.3 * j;
    s.Roll = 21 - 0.2 * j;
    // Inside the direction's window, a little different each time.
    const double projA = std::fmod(90.0 * (g + 1) + (j - 4.5) * 1.5 + 360, 360);
    const double az = std::fmod(projA - biasA + 360, 360);
    const double projB = std::fmod(az + biasB + 360, 360);
    s.Yaw = HeadingFor(projA, s.Pitch, s.Roll);
    s.Yaw2 = HeadingFor(projB, -s.Pitch, -s.Roll);
    ReadingFor(s.Yaw, s.Pitch, s.Roll, s.MagneticX, s.MagneticY, s.MagneticZ);
    // B is mounted half round: it sees the pole lean the other way.
    ReadingFor(s.Yaw2, -s.Pitch, -s.Roll, s.Magnetic2X, s.Magnetic2Y, s.Magnetic2Z);
    const double beta = incline.GetAngleofPoletoHorizontal(s.Pitch, s.Roll) * kRad;
    const double x = mark.x + pole * std::cos(beta) * std::cos(az * kRad);
    const double y = mark.y + pole * std::cos(beta) * std::sin(az * kRad);
    GridToGeodetic(x, y, fix.Position.B, fix.Position.L);
    fix.Position.H = kMarkH + pole * std::sin(beta);
    r.tilted.push_back(fix);
  }
  return r;
}

}  // namespace declinationtest
