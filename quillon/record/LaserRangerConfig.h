// The laser range finder's link settings ("LaserRanger.cfg" in the project's
// configuration folder) and the record they travel in.
#pragma once

#include "platform/afx.h"
#include "satwire/GPSConfig.h"

struct LaserRangerPar {
  int IsUse = 0;           // 1 when a range finder is used
  int InstrumentType = 0;  // 0 "$PLTIT", 1 "$LA1KA"
  Config_Communicate CommunicatePar{0, {5, 57600}, {}};
};

class CLaserRangerConfig : public CObject {
 public:
  CLaserRangerConfig() = default;
  ~CLaserRangerConfig() override = default;

  void SetFolder(CString folder) { m_strFolder = folder; }
  void SetDefaults() { m_LaserRangerPar = LaserRangerPar(); }
  BOOL Load();
  BOOL Save();
  LaserRangerPar GetLaserRangerPar() const { return m_LaserRangerPar; }
  BOOL SetLaserRangerPar(LaserRangerPar par);

 private:
  CString FilePath() const;

  CString m_strFolder;
  LaserRangerPar m_LaserRangerPar;
};
