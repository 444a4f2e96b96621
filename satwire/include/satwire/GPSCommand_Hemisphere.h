// Command set of boards that speak the "$J" command language.
#pragma once

#include "satwire/GPSCommand.h"

class CGPSCommand_Hemisphere : public CGPSCommand {
 public:
  int Initialize() override;
  int SetCutoffAngle(int angle) override;
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
  int Process_OnTimer() override;
  int SetChannelConfig(int) { return 0; }
  void Cmd_Set_Base(Config_WorkingMode_Base base, Config_WorkingMode_Option option, Config_DataLink dataLink);
  void Cmd_Set_Rover(Config_WorkingMode_Option option, Config_DataLink dataLink);
  void Cmd_Set_SatelliteSystem(Config_SatelliteSystem systems, int clearQueue);

 protected:
  // The receiver told its rate at every rate it may listen at, saved, and
  // its output switched off: the common start of the "$J" start-ups.
  void SetRateAndSilence();
  // The SBAS satellites stage of the differential set-up.
  void WriteSbasPrn(int prn1, int prn2);
};
