/*
 * A caster client over TCP. OpenConnect may first bring up a cellular connection, then opens the
 * socket, whose events come back through the window message to HandleNetworkEvent. A successful
 * connect logs in and sends GGA. Received bytes go first to the RTCM decoder, and are otherwise
 * read as caster text lines that set the login or source-table state.
 */
#include "satwire/GPSExtendSource_Ntrip.h"

#include <thread>

#include "satwire/GPRSDialup.h"

CGPSExtendSource_Ntrip::CGPSExtendSource_Ntrip() { m_nState = ExtendSource_ConnectFailed; }

CGPSExtendSource_Ntrip::~CGPSExtendSource_Ntrip() = default;

int CGPSExtendSource_Ntrip::IsConnected() { return m_Socket.IsConnected(); }

int CGPSExtendSource_Ntrip::IsLogIn() {
  // Logged in counts once the caster has confirmed, or once RTCM is being decoded.
  return m_nState == ExtendSource_LoggedIn || m_nState == ExtendSource_RTCM ? 1 : 0;
}

int CGPSExtendSource_Ntrip::SendString(CString text) { return m_Socket.SendString(text); }

int CGPSExtendSource_Ntrip::SendByte(BYTE* data, int length) {
  return m_Socket.SendData(reinterpret_cast<const char*>(data), length) ? 1 : 0;
}

int CGPSExtendSource_Ntrip::OpenConnect() {
  {
    // Leaving this block destroys dialup, whose destructor releases the connection handle it
    // established.
    CGPRSDialup dialup;
    if (dialup.GetModemAvailable()) {
      GUID destination{};
      // A URL mapping failure aborts the open; without a modem, dialing is skipped entirely.
      if (dialup.GetBestConnect(kExtendSourceProbeUrl, destination) < 0) return 0;
      // A failed request is not the end: the socket is tried anyway.
      if (dialup.GPRSConnection(destination, 60000)) std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    }
  }
  m_Socket.SetHwnd(m_hWnd, m_nMessage);
  m_Decoder.Initialize();
  return m_Socket.OpenConnection(m_ExtendSource.NtripPar.TCPPar.Address, m_ExtendSource.NtripPar.TCPPar.Port, 1);
}

void CGPSExtendSource_Ntrip::CloseConnect() {
  m_Decoder.Initialize();
  m_nState = ExtendSource_Disconnected;
  m_Socket.CloseConnection();
  // A report served while the threads were joined may have moved the state
  // or fed the decoder: the connection is closed now.
  m_Decoder.Initialize();
  m_nState = ExtendSource_Disconnected;
}

int CGPSExtendSource_Ntrip::LogIn() {
  const NtripParameter& p = m_ExtendSource.NtripPar;
  return m_Socket.LogIn(p.AccountPar.User, p.AccountPar.Password, p.MountPoint, m_nMountPointMode);
}

int CGPSExtendSource_Ntrip::Process_RevData(UINT_PTR wParam, LPARAM lParam) {
  return HandleNetworkEvent(wParam, lParam);
}

int CGPSExtendSource_Ntrip::Process_Data(char* data, int length) {
  if (!data || length <= 0) return 0;
  // If any byte completed an RTCM message, the whole buffer is taken as correction data and not
  // scanned as text.
  if (FeedDecoder(reinterpret_cast<const BYTE*>(data), length)) return 0;
  // Caster text: up to the first zero byte, in the system code page.
  std::string bytes(data, static_cast<size_t>(length));
  auto zero = bytes.find('\0');
  if (zero != std::string::npos) bytes.resize(zero);
  m_strBuffer += CString(platform::FromMultiByte(bytes, CP_ACP));
  // At most 1000 lines are handled per call; the rest stays buffered for the next call.
  for (int lines = 0; lines < 1000; ++lines) {
    int end = m_strBuffer.Find(u'\n');
    // CR splits a line only when there is no LF. "ICY 200 OK\r\n" splits at the LF into "ICY 200
    // OK\r", which still matches below.
    if (end < 0) end = m_strBuffer.Find(u'\r');
    if (end < 0) break;
    CString line = m_strBuffer.Left(end);
    m_strBuffer = m_strBuffer.Mid(end + 1);
    if (line.Find(_T("ICY 200 OK")) >= 0) {
      m_nState = ExtendSource_LoggedIn;
      SendGGA();
    } else if (line.Find(_T("401 Unauthorized")) >= 0) {
      m_nState = ExtendSource_BadPassword;
    } else if (line.Find(_T("SOURCETABLE 200 OK")) >= 0) {
      m_nState = ExtendSource_TableBegin;
    } else if (line.Find(_T("ENDSOURCETABLE")) >= 0) {
      m_nState = ExtendSource_TableEnd;
    }
  }
  // Text left over with no line end is dropped once it passes 5000 characters.
  if (m_strBuffer.GetLength() > 5000) m_strBuffer.Empty();
  return 0;
}
