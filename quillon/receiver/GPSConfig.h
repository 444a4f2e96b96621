// The receiver settings store: connection, antennas, working mode and the
// three service accounts. Two copies live on disk, "GPS.cfg" in the project's
// configuration folder and "GPSD.cfg" in the program folder; every setter
// writes both. Configuration sets use Read and Write with their own paths.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CSettingsWriter;
class CSettingsReader;

// The five leaves of a port link, "CommunicatePar_Type" to
// "CommunicatePar_Bluetooth_Port", as every receiver settings file writes them.
void WriteCommunicateLeaves(CSettingsWriter& w, const Config_Communicate& c);
void ReadCommunicateLeaves(CSettingsReader& r, Config_Communicate& c);

struct CallbackPar {
  int AutoConn = 0;
  int bGGACallback = 0;
  int bDataCallback = 0;
  // Of the network record the store keeps the host (Ntrip.TCPPar) and the
  // GGA interval (UploadGGAInterval, seconds).
  Config_DataLink_Network Network;
};

class CGPSConfig : public CObject {
 public:
  CGPSConfig();
  ~CGPSConfig() override;

  void SetFolder(CString folder) { m_strFolder = folder; }
  void SetDefaultFolder(CString folder) { m_strDefaultFolder = folder; }
  // Every record but the two antennas back to its default.
  void SetDefaults();

  // Load and LoadDefault switch the data link to corrections fetched by the
  // controller and its source to NTRIP after a good read; Read alone does not.
  BOOL Load();
  BOOL LoadDefault();
  BOOL Save();
  BOOL SaveDefault();
  BOOL Read(CString path);
  BOOL Write(CString path);

  Config_GPSParameter GetGPSParameter() const { return m_GPSParameter; }
  Config_Antenna GetAntenna() const { return m_Antenna; }
  Config_Antenna GetBaseAntenna() const { return m_Antenna_Base; }
  Config_WorkingMode GetWorkingMode() const { return m_WorkingMode; }
  NtripParameter GetUDPConvert() const { return m_UDPajust; }
  CallbackPar GetCallbackPar() const { return m_CallbackPar; }
  NtripParameter GetNetAppNtrip() const { return m_NetAppNtrip; }

  // Each replaces its record and writes both files; FALSE when either write
  // fails (the record stays replaced).
  BOOL SetGPSParameter(Config_GPSParameter par);
  BOOL SetAntenna(Config_Antenna antenna);
  BOOL SetBaseAntenna(Config_Antenna antenna);
  BOOL SetWorkingMode(Config_WorkingMode mode);
  BOOL SetUDPConvert(NtripParameter par);
  BOOL SetCallbackPar(CallbackPar par);
  BOOL SetNetAppNtrip(NtripParameter par);

 private:
  BOOL SaveBoth();
  BOOL LoadForced(const CString& folder, LPCTSTR fileName);

  CString m_strFolder;
  CString m_strDefaultFolder;
  Config_GPSParameter m_GPSParameter;
  Config_Antenna m_Antenna;
  Config_Antenna m_Antenna_Base;
  Config_WorkingMode m_WorkingMode;
  NtripParameter m_UDPajust;
  CallbackPar m_CallbackPar;
  NtripParameter m_NetAppNtrip;
};
