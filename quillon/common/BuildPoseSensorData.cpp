/*
 * Copies a fix's sensor record into the tilt library's sample, field by field; the fix variant
 * then adds Yaw and Yaw2.
 */
#include "common/BuildPoseSensorData.h"

PoseSensorData BuildPoseSensorData(const SensorRecord& r) {
  PoseSensorData s;
  s.Hour = r.Hour;
  s.Minute = r.Minute;
  // Adding 0.5 and truncating rounds 12.5 to 13 and 12.49 to 12.
  s.Second = static_cast<int>(r.Second + 0.5);
  s.Pitch = r.Pitch;
  s.Roll = r.Roll;
  s.Rot = r.Rot;
  s.GyroX = r.GyroX;
  s.GyroY = r.GyroY;
  s.GyroZ = r.GyroZ;
  s.Sensor13 = r.Sensor13;
  s.Sensor14 = r.Sensor14;
  s.Sensor15 = r.Sensor15;
  s.MagneticX = r.MagneticX;
  s.MagneticY = r.MagneticY;
  s.MagneticZ = r.MagneticZ;
  s.Magnetic2X = r.Magnetic2X;
  s.Magnetic2Y = r.Magnetic2Y;
  s.Magnetic2Z = r.Magnetic2Z;
  return s;
}

PoseSensorData PoseSensorSampleFromFix(const SensorRecord& record) {
  PoseSensorData sample = BuildPoseSensorData(record);
  sample.Yaw = record.Yaw;
  sample.Yaw2 = record.Yaw2;
  return sample;
}
