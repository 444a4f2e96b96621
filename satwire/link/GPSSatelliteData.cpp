/*
 * Holds a validity flag and a plain Systems array, which construction and Initialize zero and both
 * copy operations duplicate byte for byte.
 */
#include "satwire/GPSSatelliteData.h"

#include <cstring>

CGPSSatelliteData::CGPSSatelliteData() { Initialize(); }

CGPSSatelliteData::CGPSSatelliteData(const CGPSSatelliteData& other) : Valid(other.Valid) {
  std::memcpy(Systems, other.Systems, sizeof(Systems));
}

CGPSSatelliteData& CGPSSatelliteData::operator=(const CGPSSatelliteData& other) {
  if (this == &other) return *this;
  Valid = other.Valid;
  std::memcpy(Systems, other.Systems, sizeof(Systems));
  return *this;
}

CGPSSatelliteData::~CGPSSatelliteData() = default;

void CGPSSatelliteData::Initialize() {
  Valid = 0;
  std::memset(Systems, 0, sizeof(Systems));
}
