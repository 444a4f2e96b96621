// UDP correction service client (source type 2).
#pragma once

#include "satwire/GPSExtendSource.h"
#include "satwire/NetSocket.h"

// The UDP source reports type 2 and overrides start, the connection test, sending, event and data
// handling, and the tick. It opens and closes through the CNetSocket it owns, which GetSocket
// exposes.
class CGPSExtendSource_UDP : public CGPSExtendSource {
 public:
  CGPSExtendSource_UDP();
  ~CGPSExtendSource_UDP() override;

  int GetType() override { return 2; }
  int Start(int defer) override;
  int IsConnected() override;
  int SendString(CString text) override;
  int SendByte(BYTE* data, int length) override;
  int Process_RevData(UINT_PTR wParam, LPARAM lParam) override;
  void Process_OnTimer() override;
  int Process_Data(char* data, int length) override;

  CNetSocket& GetSocket() { return m_Socket; }

 protected:
  int OpenConnect() override;
  void CloseConnect() override;

 private:
  CNetSocket m_Socket;
};
