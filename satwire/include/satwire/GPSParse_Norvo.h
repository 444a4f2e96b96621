// Reader of the "@GNSS" replies of the maker's own receivers: fills the
// working-mode and device records and tells which reply ids the last block
// carried.
#pragma once

#include "platform/afx.h"
#include "satwire/Device_Info.h"
#include "satwire/GPSConfig.h"

class CGPSParse_Norvo : public CObject {
 public:
  CGPSParse_Norvo() { Initialize(); }

  void Initialize();
  void Initialize_Instrument(Config_WorkingMode& mode);
  void Initialize_Device(Device_Info& info);
  int Process(const BYTE* data, int length);
  BOOL IsHaving(int replyId) const;
  static CString GetStatus(int code);
  const CArray<int, int>& GetReplyIds() const { return replyIds; }

  // The public readers.
  int Get_Device_Sensor_Model(CString line);
  int Get_Device_Sensor_Info_Hardware(CString line);
  int Get_Device_Sensor_Info_FirmwareVer(CString line);
  int Get_Device_Sensor_Parameter(CString line);
  int Get_Device_Battery_ID(CString line);

  Config_WorkingMode workingMode;
  Device_Info deviceInfo;

  // The default caster address of a fresh working-mode record.
  static const char16_t* const kDefaultCasterAddress;

 protected:
  int ProcessSentence(CString line);
  static int CheckSum(CString line);

 private:
  CArray<int, int> replyIds;
  CString lineBuffer;
};
