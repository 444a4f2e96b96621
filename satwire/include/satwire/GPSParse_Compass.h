// Parser of the Compass boards: the NovAtel OEM binary frames plus the
// compressed range log and the satellite message log.
#pragma once

#include "satwire/GPSParse_OemBase.h"

class CGPSParse_Compass : public CGPSParse_OemBase {
 public:
  CGPSParse_Compass();
  ~CGPSParse_Compass() override;

  int GetGPSData(CGPSPositionData& data, int mode) override;
  int GetSatData(CGPSSatelliteData& data) override;
  int IsHavingSatData() override;

  CString GetSolnStatus(int positionType);

 protected:
  bool DecodeLog(const satwire::OemHeader& header) override;

  OemSatMsgLog m_SatMsg;
};
