// One tilt-sensor sample, built by the main program from a fix's sensor
// record and handed to the tilt library.
#pragma once

struct PoseSensorData {
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  double Pitch = 0.0;
  double Roll = 0.0;
  double Rot = 0.0;
  double GyroX = 0.0;
  double GyroY = 0.0;
  double GyroZ = 0.0;
  double Sensor13 = 0.0;
  double Sensor14 = 0.0;
  double Sensor15 = 0.0;
  double MagneticX = 0.0;
  double MagneticY = 0.0;
  double MagneticZ = 0.0;
  double Magnetic2X = 0.0;
  double Magnetic2Y = 0.0;
  double Magnetic2Z = 0.0;
  double Yaw = 0.0;
  double Yaw2 = 0.0;
  double AxisYAzimuth = 0.0;
  // Pole elevation above the horizon computed by the tilt library; upright.
  double PoleElevation = 90.0;
  double SampleAzimuth = 0.0;
  int TurnFlag = 1;
};
