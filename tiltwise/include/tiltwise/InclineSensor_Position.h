// Pole-tip positioning from a two-axis inclinometer and two magnetometers.
#pragma once

#include "platform/afx.h"
#include "satwire/PoseSensorData.h"

// A point given by two plane coordinates and a height, all zero when default-built.
struct xyhCoordinate {
  double x = 0.0;
  double y = 0.0;
  double h = 0.0;
  xyhCoordinate() = default;
  xyhCoordinate(double x_, double y_, double h_) : x(x_), y(y_), h(h_) {}
};

// A default-built parameter has zero offsets and zero a, c and d, with b and e at 1.
struct Incline_MagneticCorrectParameter {
  double x0 = 0.0;
  double y0 = 0.0;
  double z0 = 0.0;
  double a = 0.0;
  double c = 0.0;
  double d = 0.0;
  double b = 1.0;
  double e = 1.0;
};

// The default translation is zero on all three axes.
struct Incline_MagneticTranslationParameter {
  double dX = 0.0;
  double dY = 0.0;
  double dZ = 0.0;
};

// Applies a magnetometer correction to a raw reading in place.
void CorrectMagnetometer(const Incline_MagneticCorrectParameter& p, double& x, double& y, double& z);

// Holds the calibration that positioning reads: two magnetometer corrections, a translation, two
// bias angles and reference values, plus two status flags. Because copy and assignment are
// member-wise, one assignment takes a snapshot of the whole state, flags and reference values
// included.
class CInclineSensor_Position {
 public:
  CInclineSensor_Position() = default;
  CInclineSensor_Position(const CInclineSensor_Position&) = default;
  CInclineSensor_Position& operator=(const CInclineSensor_Position&) = default;

  // Position takes the sample by reference, while the three geometry variants take their own
  // copies of it.
  int Position(PoseSensorData& sample, double poleLength, xyhCoordinate& out);
  int Position_Geometry_A(xyhCoordinate antenna, PoseSensorData sample, double poleLength, xyhCoordinate& out);
  int Position_Geometry_B(xyhCoordinate antenna, PoseSensorData sample, double poleLength, xyhCoordinate& out);
  int Position_Math(xyhCoordinate antenna, PoseSensorData sample, double poleLength, xyhCoordinate& out);
  double GetAngleofPoletoHorizontal(double pitch, double roll);
  double GetAngleofPoleProject(double pitch, double roll, double heading);
  double ConverseYaw_True(double north, double east);

  // The setters store each struct exactly as given, with no check of its values.
  void SetMagneticCorrectPar_A(Incline_MagneticCorrectParameter p) { m_MagneticA = p; }
  void SetMagneticCorrectPar_B(Incline_MagneticCorrectParameter p) { m_MagneticB = p; }
  Incline_MagneticCorrectParameter GetMagneticCorrectPar_A() const { return m_MagneticA; }
  Incline_MagneticCorrectParameter GetMagneticCorrectPar_B() const { return m_MagneticB; }
  void SetMagneticTranslationPar(Incline_MagneticTranslationParameter p) { m_CoorTrans = p; }
  Incline_MagneticTranslationParameter GetMagneticTranslationPar() const { return m_CoorTrans; }
  void SetMagneticBiasAngle_A(double a) { m_MagneticBiasAngle_A = a; }
  void SetMagneticBiasAngle_B(double a) { m_MagneticBiasAngle_B = a; }
  double GetMagneticBiasAngle_A() const { return m_MagneticBiasAngle_A; }
  double GetMagneticBiasAngle_B() const { return m_MagneticBiasAngle_B; }
  // Both flags are plain ints that start at 0 and are returned as stored.
  int IsStationary() const { return m_bStationary; }
  int IsMagneticInterference() const { return m_bMagneticInterference; }

  int ConfigSave(CString path);
  int ConfigRead(CString path);

  int CalculateYaw_A(PoseSensorData& sample);
  int CalculateYaw_B(PoseSensorData& sample);
  xyhCoordinate GetInclinePoint(xyhCoordinate p, double distance, double elevation, double azimuth);
  double GetDistance(xyhCoordinate p, xyhCoordinate q);
  int GetSolvePoint(xyhCoordinate p0, xyhCoordinate p1, xyhCoordinate p2, double r0, double r1, double r2,
                    xyhCoordinate& out);

 private:
  // Azimuth of the pole's projection (algorithm of the four inclination
  // quadrants); angles in radians except heading and result in degrees.
  double PoleAzimuthRule(double P, double Q, double heading, double beta);

  Incline_MagneticCorrectParameter m_MagneticA;
  Incline_MagneticCorrectParameter m_MagneticB;
  Incline_MagneticTranslationParameter m_CoorTrans;
  // The reference reading and reference pitch and roll start at zero; no inline method here writes
  // them.
  double m_RefMagneticA[3] = {0.0, 0.0, 0.0};
  double m_RefPitch = 0.0;
  double m_RefRoll = 0.0;
  double m_MagneticBiasAngle_A = 0.0;
  double m_MagneticBiasAngle_B = 0.0;
  int m_bStationary = 0;
  int m_bMagneticInterference = 0;
};
