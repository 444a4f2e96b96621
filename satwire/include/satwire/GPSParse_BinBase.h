// What the Hemisphere and Crescent parsers share: the "$BIN" message search
// on one byte queue, the receiver-information reply "$>JI" and the helpers
// both decoders use.
#pragma once

#include "platform/afx.h"
#include "satwire/BufferData.h"
#include "satwire/GPSParse.h"

class CGPSParse_BinBase : public CGPSParse {
 public:
  ~CGPSParse_BinBase() override;

  int Process(const BYTE* data, int count) override;
  int IsHaving(int id) override;
  int IsHavingPosData() override;

  int GetEpochCount();
  // Set bits of a channel mask byte.
  int Get1Num(unsigned char value);
  // GPS week and seconds to the calendar in GPS time.
  int GetDateTime(unsigned short week, double seconds, DateData& date, TimeData& time);

  // Receiver information of the last "$>JI" reply (fields 1 to 7).
  const CString& GetInfoText(int index) const { return m_Info[(index >= 1 && index <= 7) ? index - 1 : 0]; }

 protected:
  // `accept` decides which message ids are checked and handed to OnMessage.
  explicit CGPSParse_BinBase(bool (*accept)(unsigned id));

  // One checked message in m_Block, `length` bytes with its header.
  virtual void OnMessage(unsigned id, int length) = 0;
  int GetInfo(CString reply);

  CArray<int, int> m_Ids;
  BYTE m_Block[2000];
  CBufferData m_Queue;
  CString m_Info[7];

 private:
  bool (*m_Accept)(unsigned id);
};
