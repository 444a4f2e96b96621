// The inclinometer's calibration file "Incline.cfg": read, used for a pole-tip
// position from a few tilted samples, written back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "tiltwise/InclineSensor_Position.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FreshTempFolder();
  const std::string path = fuzz::WriteTemp("Incline.cfg", data, size);
  CInclineSensor_Position sensor;
  // Input that ConfigRead rejects ends the run here, before any sample reaches Position.
  if (!sensor.ConfigRead(fuzz::PathText(path))) return 0;
  // Each row is pitch, roll and one magnetic X, Y, Z triple, copied into both magnetometer field
  // sets.
  const double samples[][5] = {
      {0, 0, 200, -300, 400}, {12.5, -7.25, 1500, 20, -800}, {-45, 80, -1e4, 1e4, 1}, {89.9, 0.1, 0, 0, 0}};
  for (const auto& v : samples) {
    PoseSensorData s;
    s.Pitch = v[0];
    s.Roll = v[1];
    s.MagneticX = s.Magnetic2X = v[2];
    s.MagneticY = s.Magnetic2Y = v[3];
    s.MagneticZ = s.Magnetic2Z = v[4];
    xyhCoordinate tip;
    sensor.Position(s, 2.0, tip);
    sensor.GetAngleofPoleProject(s.Pitch, s.Roll, s.Yaw);
  }
  // The save goes to a second file, so the input file stays as it was read; the copy is removed
  // whatever ConfigSave returned.
  const std::string copy = path + ".out";
  if (sensor.ConfigSave(fuzz::PathText(copy))) {
    CInclineSensor_Position again;
    again.ConfigRead(fuzz::PathText(copy));
  }
  std::remove(copy.c_str());
  return 0;
}
