// Command set of NovAtel OEM boards (ASCII commands, binary logs).
#pragma once

#include "satwire/GPSCommand.h"

class CGPSCommand_Novatel : public CGPSCommand {
 public:
  int GetCommandType() override { return GPS_COMMAND_NOVATEL; }
  int Initialize() override;
  int SetCutoffAngle(int angle) override;
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
  int Process_OnTimer() override;

 protected:
  // The rate command at the present rate, then from 115200 down to 9600,
  // then back at the opening rate, and the save.
  void StepBaud(const CString& command);
  // The SBAS control commands of a difference type.
  void WriteSbasControl(int diffType, int prn1, int prn2);
};
