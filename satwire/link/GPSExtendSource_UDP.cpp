/*
 * A UDP correction source. OpenConnect optionally dials a cellular connection, then recreates and
 * connects the socket. Network events go through HandleNetworkEvent, received data goes straight
 * to the decoder, and the timer reconnects with no GGA.
 */
#include "satwire/GPSExtendSource_UDP.h"

#include "satwire/GPRSDialup.h"

CGPSExtendSource_UDP::CGPSExtendSource_UDP() { m_nState = ExtendSource_ConnectFailed; }

CGPSExtendSource_UDP::~CGPSExtendSource_UDP() = default;

int CGPSExtendSource_UDP::Start(int defer) {
  m_nStart = 1;
  m_nState = ExtendSource_Connecting;
  m_nReconnectWait = 0;
  m_nIdle = 0;
  m_nReconnectCount = 0;
  if (!defer) return OpenConnect();
  return 1;
}

int CGPSExtendSource_UDP::IsConnected() { return m_Socket.IsConnected(); }

int CGPSExtendSource_UDP::SendString(CString text) {
  // Empty text, or no connection, sends nothing and returns 0.
  if (text.IsEmpty() || !IsConnected()) return 0;
  return m_Socket.SendText(text) > 0 ? 1 : 0;
}

int CGPSExtendSource_UDP::SendByte(BYTE* data, int length) {
  if (!data || length <= 0 || !IsConnected()) return 0;
  return m_Socket.Send(reinterpret_cast<const char*>(data), length) > 0 ? 1 : 0;
}

int CGPSExtendSource_UDP::OpenConnect() {
  {
    CGPRSDialup dialup;
    if (dialup.GetModemAvailable()) {
      GUID destination{};
      if (dialup.GetBestConnect(kExtendSourceProbeUrl, destination) < 0) return 0;
      // The dial result is ignored and, unlike the caster source, there is no pause before the
      // socket opens.
      dialup.GPRSConnection(destination, 60000);
    }
  }
  m_Socket.SetWindow(m_hWnd, static_cast<UINT>(m_nMessage));
  // Any previous socket is closed so that Create starts fresh.
  m_Socket.Close();
  if (!m_Socket.Create(2, 0)) return 0;
  return m_Socket.Connect(m_ExtendSource.UDPPar.IP, m_ExtendSource.UDPPar.RemotePort) ? 1 : 0;
}

void CGPSExtendSource_UDP::CloseConnect() {
  m_nState = ExtendSource_Disconnected;
  if (m_Socket.IsConnected()) m_Socket.Close();
  m_nState = ExtendSource_Disconnected;
}

int CGPSExtendSource_UDP::Process_RevData(UINT_PTR wParam, LPARAM lParam) { return HandleNetworkEvent(wParam, lParam); }

int CGPSExtendSource_UDP::Process_Data(char* data, int length) {
  FeedDecoder(reinterpret_cast<const BYTE*>(data), length);
  return 0;
}

void CGPSExtendSource_UDP::Process_OnTimer() { Tick(false, ExtendSource_Connecting); }
