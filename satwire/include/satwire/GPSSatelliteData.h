// Satellites in view, grouped by constellation. Copied by value.
#pragma once

#include <type_traits>

struct SatInfo {
  int Prn;
  int Used;
  int Elevation;
  int Azimuth;
  float SNR1;
  float SNR2;
  float SNR3;
};

// Only the first Count entries of Sat are meaningful, so Count is at most MAX_SATS (32).
struct SatelliteGroup {
  int Count;
  int UsedCount;
  SatInfo Sat[32];
};

// Keeps SatelliteGroup trivially copyable; a member such as a CString would stop the build here.
static_assert(std::is_trivially_copyable_v<SatelliteGroup>);

class CGPSSatelliteData {
 public:
  // Group indexes of Systems.
  enum { GPS = 0, GLONASS = 1, SBAS = 2, GALILEO = 3, BEIDOU = 4, SYSTEM_COUNT = 5, MAX_SATS = 32 };

  CGPSSatelliteData();
  CGPSSatelliteData(const CGPSSatelliteData& other);
  CGPSSatelliteData& operator=(const CGPSSatelliteData& other);
  ~CGPSSatelliteData();

  void Initialize();

  int Valid;
  // Indexed by the enum values GPS through BEIDOU.
  SatelliteGroup Systems[SYSTEM_COUNT];
};
