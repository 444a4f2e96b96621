// The receiver manager: the one object through which the main program drives
// the receiver. It owns the receiver port and a second port for corrections,
// the "@GNSS" reply parser, the configuration records and, created by
// receiver type, one command set, one position parser and one correction
// source. Every call runs on the main program's user-interface thread; the
// one-second tick (Process_OnTimer) drives every counter.
#pragma once

#include <memory>

#include "platform/afx.h"
#include "satwire/CESerialPort.h"
#include "satwire/GPSCommand.h"
#include "satwire/GPSConfig.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSObjectFactory.h"
#include "satwire/GPSParse.h"
#include "satwire/GPSParse_Norvo.h"
#include "satwire/GPSPositionData.h"
#include "satwire/GPSSatelliteData.h"

// Message numbers the manager's partners use.
#define WM_GPS_RECEIVE_DATA 1912
#define WM_GPS_EXTENDSOURCE 1913
#define WM_GPS_COMMAND_PROGRESS (WM_USER + 1111)

// Progress of a command sequence; the address travels in wParam of the
// progress message and is valid only during the send (the receiver copies).
struct CommandProgress {
  int Done = 0;
  int Total = 0;
  CString Text;
  int Failed = 0;
};

class CGPSManage {
 public:
  CGPSManage();
  virtual ~CGPSManage();
  CGPSManage(const CGPSManage&) = delete;
  CGPSManage& operator=(const CGPSManage&) = delete;

  // Receiver type, opening and closing.
  int SetGPSPar(Config_GPSParameter par);
  int Open();
  int Close(int keepPower, int byThread);
  int IsOpen();
  void SetGPSMessagePar(HWND window, int message);
  void SetExtendSourceMessagePar(HWND window, int message);
  void SetWorkingMode(Config_WorkingMode mode);
  void SetExtendSource(GPS_Difference_ExtendSource source, int remove);
  void SetStaticSavePar(CString name, int mode, CString text);
  int GetGPSData(CGPSPositionData& data, int option);
  int GetSatData(CGPSSatelliteData& data);
  int IsHaving(int id);
  int IsHavingPosData();
  int IsHavingSatData();
  CGPSParse* GetGPSParse() { return m_Parse; }
  CGPSCommand* GetGPSCommand() { return m_Command; }
  CGPSExtendSource* GetGPSExtendSource() { return m_Source; }
  Config_GPSParameter GetGPSPar() const { return m_GPSPar; }
  Config_WorkingMode GetWorkingMode() const { return m_WorkingMode; }
  int SetRegistryofGPSPower(int value);

  // Data routing and the one-second tick.
  int Process_RevData_GPS(WPARAM wParam, LPARAM lParam);
  int Process_RevData_ExtendSource(WPARAM wParam, LPARAM lParam);
  int Process_OnTimer();
  int InitGPS();
  int SetMaskAngle();
  int SetDifferenceMode();
  CString CompagesGGA(CGPSPositionData data);
  // Reflected CRC-32 (0xEDB88320), initial value 0, no final inversion.
  static DWORD CorrectionFrameCRC32(const BYTE* data, size_t length);

  // Acknowledged command sequences.
  void Cmd_SetMessagepar(HWND window, UINT message);
  int Cmd_SendMessage(CString text);
  int Cmd_Start(CString title);
  int Cmd_Stop();
  int Cmd_Process_RevMsg(const BYTE* data, long count);
  int Cmd_Send();
  int Cmd_GetNext();
  void Cmd_Clear();

  // Replaces the factory of command sets, parsers and sources (tests).
  void SetObjectFactory(std::unique_ptr<CGPSObjectFactory> factory);

  CCESerialPort m_Port;
  CCESerialPort m_SecondPort;
  CGPSParse_Norvo m_ReplyParser;

 protected:
  int ReceiverPortNumber() const;
  int SourceSettingsEqual(const GPS_Difference_ExtendSource& a, const GPS_Difference_ExtendSource& b) const;
  void CommandTick();
  void SetDefaults();

  Config_WorkingMode m_WorkingMode;
  CString m_StaticSaveName;
  int m_StaticSaveMode;
  CString m_StaticSaveText;
  Config_GPSParameter m_GPSPar;
  CGPSParse* m_Parse;
  CGPSCommand* m_Command;
  CGPSExtendSource* m_Source;
  int m_InitTicks;
  int m_DiffTicks;
  int m_GGATicks;
  int m_Initialized;
  int m_CmdRunning;
  CommandProgress m_Progress;
  HWND m_hGPSWnd;
  int m_nGPSMsg;
  HWND m_hProgressWnd;
  UINT m_nProgressMsg;
  HWND m_hSourceWnd;
  int m_nSourceMsg;
  CString m_RxText;
  GPSCommandItem m_CurrentCmd;
  std::unique_ptr<CGPSObjectFactory> m_Factory;
  int m_bRecallPosted;  // an empty block is on its way for lines still held
};
