// "$SENSOR" sentences as the receiver writes them, with their checksum.
#pragma once

#include <cstdio>
#include <string>

inline std::string SensorSentence(double pitch, double roll, double mx = 10, double my = 20, double mz = 30) {
  char body[200];
  std::snprintf(body, sizeof body, "$SENSOR,0,0,0,%.6f,%.6f,0,%.3f,%.3f,%.3f,11,21,31,0,0,1", pitch, roll, mx, my, mz);
  unsigned c = 0;
  for (const char* p = body + 1; *p; ++p) c ^= static_cast<unsigned char>(*p);
  char out[240];
  std::snprintf(out, sizeof out, "%s*%02X\r\n", body, c);
  return out;
}
