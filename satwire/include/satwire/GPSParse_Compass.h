// Parser of the Compass boards: the NovAtel OEM binary frames plus the
// compressed range log and the satellite message log.
#pragma once

#include "platform/afx.h"
#include "satwire/BufferData.h"
#include "satwire/GPSParse.h"
#include "satwire/OemRecords.h"

class CGPSParse_Compass : public CGPSParse {
 public:
  CGPSParse_Compass();
  ~CGPSParse_Compass() override;

  int GetParseType() override;
  int Process(const BYTE* data, int count) override;
  int IsHaving(int id) override;
  int GetGPSData(CGPSPositionData& data, int mode) override;
  int GetSatData(CGPSSatelliteData& data) override;
  int IsHavingPosData() override;
  int IsHavingSatData() override;

  CString GetSolnStatus(int positionType);

 protected:
  unsigned long CalculateBlockCRC32(unsigned long count, unsigned char* buffer);
  unsigned long CRC32Value(int index);
  BOOL CheckCRCSum(const BYTE* frame, int length);
  int GetTrueInt(const BYTE* bytes, int littleEndian);
  int GetEpochCount();
  int GetDateTime(unsigned short week, double seconds, DateData& date, TimeData& time);

  CArray<int, int> m_ReceivedLogs;
  BYTE m_Frame[10240];
  CBufferData m_Queue;
  OemPositionLog m_Position;
  OemRangeLog m_Range;
  OemSatVisLog m_SatVis;
  OemDopLog m_Dop;
  OemRefStationLog m_RefStation;
  OemTimeLog m_Time;
  OemSatVis2Block m_SatVis2[5];
  OemSatMsgLog m_SatMsg;
};
