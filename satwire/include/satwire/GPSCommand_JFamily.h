// The other command sets of the "$J" language family (NMEA output, Crescent
// boards) and the sets of the ASCII and sentence-configured boards.
#pragma once

#include "satwire/GPSCommand_Hemisphere.h"
#include "satwire/GPSCommand_Novatel.h"

// Hemisphere-type boards whose output is read as NMEA sentences.
class CGPSCommand_Hemisphere_NMEA : public CGPSCommand_Hemisphere {
 public:
  int Initialize() override;
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
  int Process_OnTimer() override { return PortOpen() ? 1 : 0; }
  void Cmd_Set_Rover(Config_WorkingMode_Option, Config_DataLink) = delete;
  void Cmd_Set_SatelliteSystem(Config_SatelliteSystem, int) = delete;
};

class CGPSCommand_Crescent : public CGPSCommand_Hemisphere {
 public:
  int GetCommandType() override { return GPS_COMMAND_CRESCENT; }
  int Initialize() override;
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
  int Process_OnTimer() override;
  void Cmd_Set_Base(Config_WorkingMode_Base, Config_WorkingMode_Option, Config_DataLink) = delete;
  void Cmd_Set_Rover(Config_WorkingMode_Option, Config_DataLink) = delete;
  void Cmd_Set_SatelliteSystem(Config_SatelliteSystem, int) = delete;
};

// NovAtel-like boards with blank-separated fields.
class CGPSCommand_Compass : public CGPSCommand_Novatel {
 public:
  int Initialize() override;
  int SetCutoffAngle(int angle) override;
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
};

// Boards configured with "$CFG" sentences.
class CGPSCommand_Cfg : public CGPSCommand {
 public:
  int GetCommandType() override { return GPS_COMMAND_CFG; }
  int Initialize() override;
  int SetCutoffAngle(int) override { return PortOpen() ? 1 : 0; }
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
  int Process_OnTimer() override;
};

// Modules configured with "$PMTK" sentences.
class CGPSCommand_Fastrax : public CGPSCommand {
 public:
  int GetCommandType() override { return GPS_COMMAND_FASTRAX; }
  int Initialize() override;
  int SetCutoffAngle(int) override { return PortOpen() ? 1 : 0; }
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
  int Process_OnTimer() override;
  static CString GetCheckSum(CString sentence);
};
