// NTRIP caster client (source type 1): cellular connection, the NTRIP
// request, GGA upload, the caster's status lines and the RTCM 2.3 position.
#pragma once

#include "satwire/GPSExtendSource.h"
#include "satwire/SocketClient.h"

class CGPSExtendSource_Ntrip : public CGPSExtendSource {
 public:
  CGPSExtendSource_Ntrip();
  ~CGPSExtendSource_Ntrip() override;

  int GetType() override { return 1; }
  int IsConnected() override;
  int IsLogIn() override;
  int SendString(CString text) override;
  int SendByte(BYTE* data, int length) override;
  int Process_RevData(UINT_PTR wParam, LPARAM lParam) override;
  int Process_Data(char* data, int length) override;

  CSocketClient& GetSocket() { return m_Socket; }

 protected:
  int OpenConnect() override;
  void CloseConnect() override;
  int LogIn() override;

 private:
  CSocketClient m_Socket;
};
