// The common base of the receivers' command sets: direct set-up writes to the
// receiver port and a queue of acknowledged command steps that the receiver
// manager sends, resends and times out.
#pragma once

#include <functional>
#include <initializer_list>

#include "platform/afx.h"
#include "satwire/GPSConfig.h"
#include "satwire/ReceiverPort.h"

struct GPSCommandItem {
  CString command;
  CString expectedReply;
  int resendInterval = 0;
  int timeoutTicks = 0;
  CString description;
};

// Receiver types (Config_GPSParameter::InstrumentType) and their command sets.
enum GPSCommandType {
  GPS_COMMAND_BASE = 0,
  GPS_COMMAND_CRESCENT = 1,
  GPS_COMMAND_NOVATEL = 2,
  GPS_COMMAND_TRIMBLE = 3,
  GPS_COMMAND_UBLOX = 4,
  GPS_COMMAND_NORVO = 5,
  GPS_COMMAND_FASTRAX = 6,
  GPS_COMMAND_CFG = 7,
};

// The fixed pauses between start-up commands; tests replace it so that they
// run without waiting.
using CommandSleeper = std::function<void(DWORD milliseconds)>;

class CGPSCommand : public CObject {
 public:
  CGPSCommand();
  ~CGPSCommand() override = default;

  virtual void SetSerialPort(IReceiverPort* port) { serialPort = port; }
  virtual IReceiverPort* GetSerialPort() { return serialPort; }
  virtual int Send(const BYTE* data, int length);
  virtual int Send(CString text);
  virtual int GetCommandType() { return GPS_COMMAND_BASE; }
  virtual int Initialize() { return 1; }
  virtual int SetCutoffAngle(int angle);
  virtual int SetDifferentialMode(int diffType, int baud, int sbas1, int sbas2);
  virtual int Process_OnTimer();

  void SetSleeper(CommandSleeper sleeper) { m_Sleep = std::move(sleeper); }

  IReceiverPort* serialPort = nullptr;
  int tickCount = 0;
  int initialized = 0;
  CArray<GPSCommandItem, GPSCommandItem&> commandQueue;

 protected:
  bool PortOpen() { return serialPort && serialPort->IsOpen(); }
  void Pause(DWORD ms) {
    if (m_Sleep) m_Sleep(ms);
  }
  // Writes one command line; the pause follows it.
  void Write(const CString& command, DWORD pauseMs = 0);
  // Sends at each rate the receiver may be listening at, pausing after each,
  // so that whatever its rate the receiver hears the command once.
  void SendAtRates(const std::function<void()>& send, std::initializer_list<int> rates, DWORD pauseMs);
  // The start-up commands go out once, on the eleventh tick with the port
  // open, when the receiver has settled. 0 while the port is closed.
  int DelayedInitialize();
  // Queues one step.
  void Queue(const CString& command, const CString& expectedReply, int resend, int timeout,
             const CString& description);

 private:
  CommandSleeper m_Sleep;
};

// Creates the command set for a receiver type (null for types without one:
// 12, and every unknown type). boardId is the receiver board identifier read
// from the controller.
CGPSCommand* CreateGPSCommand(int receiverType, const CString& boardId);
