// Parser of the Crescent make's "$BIN" messages: position, DOPs and GPS and
// SBAS channels.
#pragma once

#include "satwire/GPSParse_BinBase.h"

// Called by the base for each message that passed its accept filter and check; the message sits in
// m_Block, length bytes including the header.
class CGPSParse_Crescent : public CGPSParse_BinBase {
 public:
  CGPSParse_Crescent();
  ~CGPSParse_Crescent() override;

  int GetParseType() override;
  int GetGPSData(CGPSPositionData& data, int mode) override;
  int GetSatData(CGPSSatelliteData& data) override;
  int IsHavingSatData() override;

 protected:
  void OnMessage(unsigned id, int length) override;
  int GetPosition(const BYTE* block, int length);
  int GetDOP(const BYTE* block, int length);
  int GetSatInfo(const BYTE* block, int length);
  int GetWAASEphemeris(const BYTE* block, int length);
  int GetIonospheric(const BYTE* block, int length);
  int GetEphemeris(const BYTE* block, int length);
  int GetCarrierPhase(const BYTE* block, int length);

  // message 1
  int m_Has1 = 0, m_DiffAge = 0, m_SatCount = 0, m_Week = 0;
  double m_Seconds = 0.0;
  DateData m_UTCDate;
  TimeData m_UTCTime;
  double m_Latitude = 0.0, m_Longitude = 0.0, m_Height = 0.0;
  int m_NavMode = 0;
  float m_Accuracy = 0.0f;
  // message 2
  int m_Has2 = 0, m_DopCounter = 0, m_Tracked = 0, m_Used = 0;
  double m_HDOP = 0.0, m_VDOP = 0.0;
  // Message 80 keeps only a received flag, not a copy of its bytes.
  int m_Has80 = 0;
  int m_Has93 = 0, m_Len93 = 0;
  // Messages 93 to 96 are kept as raw bytes, each with its length in the matching m_Len field;
  // each array's size caps what it can hold.
  BYTE m_Msg93[99] = {};
  int m_Has94 = 0, m_Len94 = 0;
  BYTE m_Msg94[199] = {};
  int m_Has95 = 0, m_Len95 = 0;
  BYTE m_Msg95[299] = {};
  // A GPS week and seconds kept apart from message 1's m_Week and m_Seconds.
  int m_Week96 = 0;
  double m_Seconds96 = 0.0;
  int m_Has96 = 0, m_Len96 = 0;
  BYTE m_Msg96[499] = {};
  int m_Has97 = 0, m_Has98 = 0;
  int m_Has99 = 0, m_SatCounter = 0;
  // Zero-initialised like the buffers, so an entry that is never filled reads as PRN 0.
  SatInfo m_Sats[24] = {};
};
