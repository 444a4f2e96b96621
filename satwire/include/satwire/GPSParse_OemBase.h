// What the NovAtel and Compass parsers share: the OEM binary frame search on
// one byte queue, the logs both boards send and the checks on a frame.
#pragma once

#include "platform/afx.h"
#include "satwire/BufferData.h"
#include "satwire/GPSParse.h"
#include "satwire/OemRecords.h"

namespace satwire {
struct OemHeader;
}

class CGPSParse_OemBase : public CGPSParse {
 public:
  ~CGPSParse_OemBase() override;

  int GetParseType() override;
  int Process(const BYTE* data, int count) override;
  int IsHaving(int id) override;
  int IsHavingPosData() override;

 protected:
  // `known` decides which ids are checked and decoded at all.
  explicit CGPSParse_OemBase(bool (*known)(unsigned id));

  // Decodes the frame in m_Frame; false when its body is too short. The
  // logs of both boards are decoded here, a board adds its own.
  virtual bool DecodeLog(const satwire::OemHeader& header);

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

 private:
  bool (*m_Known)(unsigned id);
};
