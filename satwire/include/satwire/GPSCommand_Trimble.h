// Command set of boards that speak the Trimble data-collector packets
// (type 0x64), written as spaced hexadecimal text.
#pragma once

#include "satwire/GPSCommand.h"

class CGPSCommand_Trimble : public CGPSCommand {
 public:
  int GetCommandType() override { return GPS_COMMAND_TRIMBLE; }
  int Initialize() override;
  int SetCutoffAngle(int angle) override;
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
  int Process_OnTimer() override;

  CString SetBaud(int port, int baud);
  CString BeiDouEnable(int enable);

  // Packet builders (public here so that their bytes can be checked).
  CString LogRefStation(int rate) { return LogMessage(0x29, rate); }
  CString LogGPGGA(int rate) { return LogMessage(0x06, rate); }
  CString LogGPGSA(int rate) { return LogMessage(0x26, rate); }
  CString LogGPGSV(int rate) { return LogMessage(0x12, rate); }
  CString LogGPGST(int rate) { return LogMessage(0x0D, rate); }
  CString LogGPZDA(int rate) { return LogMessage(0x08, rate); }
  CString UnlogAllCom1();
  CString UnlogAllCom2();
  CString SBASEnable();
  CString SBASDisable();
  CString PK01_SetMaskPDOP(int angle, double pdop);
  CString PK03_SetBaseBLH(BLHCoord blh, int mode, CString name);
  CString PK07_SetDiffMessage(int choice);

 private:
  CString GetBD960CmdResult(CString record);
  CString GetBD960CmdCheck(CString text);
  CString LogMessage(int type, int rate);
};
