// The receiver settings store: connection, working mode, antenna and the
// GGA call-back link. Smallest form: kept in memory.
#pragma once

#include "satwire/GPSConfig.h"

struct CallbackPar {
  int AutoConn = 0;
  int bGGACallback = 0;
  int bDataCallback = 0;
  // Of the network record the store keeps the host (Ntrip.TCPPar) and the
  // GGA interval (UploadGGAInterval, seconds).
  Config_DataLink_Network Network;
};

class CGPSConfig {
 public:
  CGPSConfig() = default;
  virtual ~CGPSConfig() = default;

  Config_GPSParameter GetGPSParameter() const { return m_GPSParameter; }
  void SetGPSParameter(Config_GPSParameter par) { m_GPSParameter = par; }
  Config_WorkingMode GetWorkingMode() const { return m_WorkingMode; }
  void SetWorkingMode(Config_WorkingMode mode) { m_WorkingMode = mode; }
  Config_Antenna GetAntenna() const { return m_Antenna; }
  void SetAntenna(Config_Antenna antenna) { m_Antenna = antenna; }
  CallbackPar GetCallbackPar() const { return m_CallbackPar; }
  void SetCallbackPar(CallbackPar par) { m_CallbackPar = par; }

 private:
  Config_GPSParameter m_GPSParameter;
  Config_WorkingMode m_WorkingMode;
  Config_Antenna m_Antenna;
  CallbackPar m_CallbackPar;
};
