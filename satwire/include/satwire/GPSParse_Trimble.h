// Smaller NMEA parser for receivers that report GPS and GLONASS with the GP,
// GN and GL talkers and add the Trimble "$PTNL" sentence.
#pragma once

#include <string>

#include "platform/afx.h"
#include "satwire/GPSParse.h"
#include "satwire/NmeaSentenceData.h"

class CGPSParse_Trimble : public CGPSParse {
 public:
  CGPSParse_Trimble();
  ~CGPSParse_Trimble() override;

  // Reports the Trimble kind, 7 in the base's numbering.
  int GetParseType() override;
  int Process(const BYTE* data, int count) override;
  int IsHaving(int id) override;
  int GetGPSData(CGPSPositionData& data, int mode) override;
  int GetSatData(CGPSSatelliteData& data) override;
  int IsHavingPosData() override;
  int IsHavingSatData() override;

 protected:
  int ProcessSentence(CString line);
  int CheckNMEASum(CString sentence);
  void GetGPGGA(CString line);
  void GetGPGLL(CString line);
  void GetGPGSA(CString line);
  void GetGPGST(CString line);
  void GetGPGSV(CString line);
  void GetGPRMC(CString line);
  void GetGPVTG(CString line);
  void GetGPZDA(CString line);
  void GetGLGSV(CString line);
  void GetGNGSA(CString line);
  void GetGNGST(CString line);
  void GetPTNL(CString line);

  GGAData m_GGA;
  GSAData m_GPGSA;
  GSAData m_GLGSA;
  GSVData m_GPGSV;
  GSVData m_GLGSV;
  ZDAData m_ZDA;
  GSTData m_GPGST;
  GSTData m_GNGST;
  VTGData m_VTG;
  // Read whole here, whereas the NMEA parser takes only its time, status and date.
  RMCData m_RMC;
  // Only this parser stores GLL sentences.
  GLLData m_GLL;
  // Data of the Trimble "$PTNL" sentence, held in the base-station block type.
  PtnlBaseBlock m_Ptnl;
  // Ids recognised by the last Process call, emptied when the call starts; IsHaving is answered
  // from them.
  CArray<int, int> m_ReceivedIds;
  // Text after the last complete line, kept until a later block finishes that line.
  std::u16string m_CarryOver;
  int m_LastGpsGsvNumber;
};
