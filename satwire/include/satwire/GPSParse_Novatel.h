// Parser of the NovAtel OEM binary logs: positions, DOPs, reference station,
// velocity and satellites.
#pragma once

#include "satwire/GPSParse_OemBase.h"

class CGPSParse_Novatel : public CGPSParse_OemBase {
 public:
  CGPSParse_Novatel();
  ~CGPSParse_Novatel() override;

  int GetGPSData(CGPSPositionData& data, int mode) override;
  int GetSatData(CGPSSatelliteData& data) override;
  int IsHavingSatData() override;

  // Solution text of a NovAtel position type.
  CString GetSolnStatus(int positionType);

 protected:
  bool DecodeLog(const satwire::OemHeader& header) override;

  OemVelocityLog m_Velocity;
};
