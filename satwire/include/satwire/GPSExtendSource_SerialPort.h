// Corrections from a device on a serial or Bluetooth port (source type 3).
// Its port reports received bytes as (bytes, count) with the source's event
// window and message.
#pragma once

#include "satwire/CESerialPort.h"
#include "satwire/GPSExtendSource.h"

class CGPSExtendSource_SerialPort : public CGPSExtendSource {
 public:
  CGPSExtendSource_SerialPort();
  ~CGPSExtendSource_SerialPort() override;

  int GetType() override { return 3; }
  int Start(int defer) override;
  void Stop() override;
  int IsConnected() override;
  int SendString(CString text) override;
  int SendByte(BYTE* data, int length) override;
  int Process_RevData(UINT_PTR wParam, LPARAM lParam) override;
  void Process_OnTimer() override;

  CCESerialPort& GetPort() { return m_Port; }

 protected:
  int OpenConnect() override;
  void CloseConnect() override;

 private:
  CCESerialPort m_Port;
};
