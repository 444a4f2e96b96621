// Parser of the Hemisphere make's binary "$BIN" messages and of its
// receiver-information reply "$>JI".
#pragma once

#include "satwire/GPSParse_BinBase.h"

class CGPSParse_Hemisphere : public CGPSParse_BinBase {
 public:
  CGPSParse_Hemisphere();
  ~CGPSParse_Hemisphere() override;

  int GetGPSData(CGPSPositionData& data, int mode) override;
  int GetSatData(CGPSSatelliteData& data) override;
  int IsHavingSatData() override;

  // Each stores one message (header included) and returns 1, or returns 0
  // when the block is missing or shorter than the message needs.
  int GetBinaryMsg1(const BYTE* block, int length);
  int GetBinaryMsg2(const BYTE* block, int length);
  int GetBinaryMsg3(const BYTE* block, int length);
  int GetBinaryMsg5(const BYTE* block, int length);
  int GetBinaryMsg39(const BYTE* block, int length);
  int GetBinaryMsg66(const BYTE* block, int length);
  int GetBinaryMsg69(const BYTE* block, int length);
  int GetBinaryMsg76(const BYTE* block, int length);
  int GetBinaryMsg89(const BYTE* block, int length);
  int GetBinaryMsg99(const BYTE* block, int length);
  int GetBinaryMsg100(const BYTE* block, int length);
  int GetBinaryMsg209(const BYTE* block, int length);

 protected:
  void OnMessage(unsigned id, int length) override;

  // Received flags, in the order of messages 1, 2, 39, 66, 69, 76, 89, 99,
  // 100, 3, 5, 209.
  int m_Has1, m_Has2, m_Has39, m_Has66, m_Has69, m_Has76, m_Has89, m_Has99, m_Has100, m_Has3, m_Has5, m_Has209;
  BYTE m_Msg1[64];
  BYTE m_Msg2[28];
  BYTE m_Msg3[128];
  BYTE m_Msg5[84];
  BYTE m_Msg39[424];
  BYTE m_Msg66[364];
  BYTE m_Msg69[312];
  BYTE m_Msg76[460];
  BYTE m_Msg89[92];
  BYTE m_Msg99[316];
  BYTE m_Msg100[272];
  BYTE m_Msg209[344];
  int m_BeidouCount;
  SatInfo m_Beidou[32];
};
