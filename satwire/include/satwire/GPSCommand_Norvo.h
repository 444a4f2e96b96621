// Command set of the maker's own receivers: the "@GNSS" protocol.
#pragma once

#include "satwire/GPSCommand.h"

class CGPSCommand_Norvo : public CGPSCommand {
 public:
  int GetCommandType() override { return GPS_COMMAND_NORVO; }
  int Initialize() override;
  int SetCutoffAngle(int angle) override;
  int SetDifferentialMode(int diffType, int baud, int sbas1, int sbas2) override;
  int Process_OnTimer() override;

  // Working-mode sequences.
  void Cmd_Initialize();
  void Cmd_Read(int clear);
  void Cmd_Set_Static(Config_WorkingMode_Static par);
  void Cmd_Set_Base(Config_WorkingMode_Base base, Config_WorkingMode_Option option, Config_DataLink dataLink);
  void Cmd_Set_Rover(Config_WorkingMode_Option option, Config_DataLink dataLink);
  void Cmd_Set_Option(Config_WorkingMode_Option option, int clear);
  void Cmd_Set_GetDeviceRtkStatus(int on) { rtkStatusPolling = on; }

  // Data-link, satellite-system and sensor sequences.
  void Cmd_Set_DataLink(Config_DataLink dataLink, int clear);
  void Cmd_Set_DataLink_UHF(Config_DataLink_UHF uhf, int clear);
  void Cmd_Set_DataLink_UHF_Default(Config_DataLink_UHF uhf, int clear);
  void Cmd_Set_DataLink_Network(Config_DataLink_Network network, int clear);
  void Cmd_Set_DataLink_Network_APN(Network_APN apn, int clear);
  void Cmd_Set_DataLink_Ext(Config_SerialPort port, int clear);
  void Cmd_Set_DataLink_Bluetooth(int on);
  void Cmd_Set_DataLink_Dual(int on);
  void Cmd_Get_DataLink_Network_Mountpoint(NtripParameter ntrip);
  void Cmd_Set_SatelliteSystem(Config_SatelliteSystem systems, int clear);
  void Cmd_Set_SensorParameter(CString parameter, int clear);

  // The word sent for a difference type.
  static CString DiffTypeWord(int diffType);
  // Texts typed by the user go verbatim into comma-separated commands: a
  // separator, a checksum star or a line end would split or inject a
  // command. FALSE (with a message) for such a text.
  static BOOL CheckUserText(const CString& text, BOOL allowBar = FALSE);

  int rtkStatusPolling = 0;

 private:
  // A step acknowledged by "@GNSS,<command>,OK", resend 3, time-out 9.
  void Step(const CString& command, const CString& description);
  void ReadBackStep();
  void DataLinkSteps(const Config_DataLink& dataLink, int clear);
  void NetworkSteps(const Config_DataLink_Network& network, int clear);
  void ApnSteps(const Network_APN& apn, int clear);
  void UhfSteps(const Config_DataLink_UHF& uhf, int clear, bool defaults);
  void OptionSteps(const Config_WorkingMode_Option& option);
  static CString LogListCommand();
};
