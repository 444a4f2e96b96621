// Parser of NMEA 0183 and of the text sentences that travel on the same line:
// the maker's "@QV" sentences, NovAtel "#BESTPOSA", Trimble "$PTNL" and the
// tilt sensor's "$SENSOR".
#pragma once

#include <string>
#include <vector>

#include "platform/afx.h"
#include "satwire/GPSParse.h"
#include "satwire/NmeaSentenceData.h"

class CGPSParse_NMEA : public CGPSParse {
 public:
  CGPSParse_NMEA();
  ~CGPSParse_NMEA() override;

  int GetParseType() override;
  int Process(const BYTE* data, int count) override;
  int IsHaving(int id) override;
  int GetGPSData(CGPSPositionData& data, int mode) override;
  int GetSatData(CGPSSatelliteData& data) override;
  void InitData() override;
  int IsHavingPosData() override;
  int IsHavingSatData() override;

  // One line: checks and dispatches it; its message id, 0 when not accepted.
  int ProcessSentence(CString line);
  int CheckNMEASum(CString sentence);
  int CheckOEMVSum(CString line);
  // True while the carry-over text still holds a complete line (one GGA is
  // handed over per Process call; the caller feeds an empty block for more).
  int HasCompleteLine() const override;

  int IsGSV(int id);
  int IsGSA(int id);
  int GetSatInfo(CStringArray* lines, CArray<SatInfo, const SatInfo&>* sats);
  void Initielize_GSV(GSVData& block);

  unsigned long CalculateBlockCRC32(unsigned long count, unsigned char* buffer);
  unsigned long CRC32Value(int index);
  int GetDateTime(unsigned short week, double seconds, DateData& date, TimeData& time);

  int GetPoseSensor(CString line);

  // The date that the RMC held gives a fix of the given time of day: 1 when
  // that RMC is of the fix's own second (it may reach the port in a read
  // after the fix was handed over), else 0 and the date untouched.
  int GetDateOfFix(const TimeData& fixTime, DateData& date) const;

 protected:
  void GetGPGGA(CString line);
  void GetGPZDA(CString line);
  void GetGPGST(CString line);
  void GetGNGST(CString line);
  void GetGPVTG(CString line);
  void GetGPRMC(CString line);
  void GetGPGSA(CString line);
  void GetBDGSA(CString line);
  void GetGNGSA(CString line);
  void GetGPGSV(CString line);
  void GetGLGSV(CString line);
  void GetBDGSV(CString line);
  void GetBDGSV_Trimble(CString line);
  void GetQVDOP(CString line);
  void GetQVRefStation(CString line);
  void GetQVSNR(CString line);
  void GetQvvcv(CString line);
  void GetQVRTCM1021(CString line);
  void GetQVRTCM1023(CString line);
  void GetBestposa(CString line);
  int GetBestPosType(CString positionType, CString timeStatus);
  void GetTrimble_PTNL(CString line);

  // The sentence store.
  GGAData m_GGA;
  GSAData m_GPGSA;
  GSAData m_BDGSA;
  GSAData m_GNGSA;  // GLONASS, from "$GNGSA" lines
  GSVData m_GPGSV;
  GSVData m_GLGSV;
  GSVData m_BDGSV;
  GSVData m_SBASGSV;
  ZDAData m_ZDA;
  GSTData m_GPGST;
  GSTData m_GNGST;
  VTGData m_VTG;
  RMCData m_RMC;  // time, status, date, speed and course (-1 when not given): the fix's date without ZDA
  QVDOPBlock m_QVDOP;
  RefStationBlock m_RefStation;
  SnrTable m_SnrTable;
  BestPosBlock m_BestPos;
  PtnlBaseBlock m_PtnlBase;
  SensorRecord m_Sensor;
  RtcmTransformBlock m_Transform;
  CovarianceBlock m_Covariance;

  CArray<int, int> m_ReceivedIds;
  std::u16string m_CarryOver;
  int m_SeparateGsvGroups;
  int m_PrevSentenceId;
  CStringArray m_PendingGsv;
  CStringArray m_PendingGsa;
  // The epoch the VTG held belongs to: the time of the GGA that owns it, or
  // the next GGA's while it waits for it (m_VtgPending).
  TimeData m_VtgEpoch;
  int m_VtgPending;
  // The time of day of the latest sentence read that carries one (GGA, RMC,
  // ZDA, GST): one of another second than the last GGA begins a new epoch.
  TimeData m_LastTimed;
  int m_LastTimedValid;
  // Whether the last GGA's time field named a time of day.
  int m_GgaTimeKnown;

 private:
  void FlushGsv();
  void FlushGsa();
  void StoreGsvGroup(const CString& header, CStringArray& group);
  void FillGsa(GSAData& record, const std::vector<CString>& fields);
  void MergeGsa(GSAData& stored, const std::vector<CString>& fields);
  void AgeStoredSentences();
  // The sentence a received line carries (from its start marker) and its
  // id (0 for a header without one) when its checksum holds; -1 when the
  // line is not accepted.
  int AcceptLine(CString& line);
  // Reads the RMC and the VTG of the GGA just read when they already wait
  // among the complete lines from `from` on, before the next GGA.
  void ReadRmcOfFix(size_t from);
  // Notes the time of day of a sentence read in its turn.
  void NoteSentenceTime(int id, const CString& line);
};
