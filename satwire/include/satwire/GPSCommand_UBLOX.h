// Command set of u-blox boards: UBX configuration frames as spaced hex.
#pragma once

#include "satwire/GPSCommand.h"

class CGPSCommand_UBLOX : public CGPSCommand {
 public:
  int GetCommandType() override { return GPS_COMMAND_UBLOX; }
  int Initialize() override;
  int SetCutoffAngle(int) override { return PortOpen() ? 1 : 0; }
  int SetDifferentialMode(int diffType, int baud, int prn1, int prn2) override;
  int Process_OnTimer() override;

  // The frame as spaced hex, or empty when the payload has fewer than
  // length tokens.
  static CString GetCheckCommand(int sync1, int sync2, int msgClass, int msgId, int length, CString payload);
  static int GetInt(CString token);

  CString PortFrame(int baud, bool rtcmInput) const;
  static CString MessageFrame(int id, bool on);
  static CString SbasFrame(bool on);
  static CString SaveFrame();
  static CString EmptyFrame10();
};
