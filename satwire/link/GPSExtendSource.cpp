#include "satwire/GPSExtendSource.h"

#include <cmath>

// Base correction source. It holds the settings, a start flag, a state code and counters for the
// one-second Tick, which sends GGA while connected and otherwise reconnects with a growing wait.
// Network events reach the window as negated addresses of a stack record; HandleNetworkEvent
// decodes them and passes received bytes on. FeedDecoder passes bytes to m_Decoder, which marks
// the RTCM state and holds the base position. The base versions of the connection methods report
// not connected and do nothing, and derived sources replace them.
const char16_t* const kExtendSourceProbeUrl = u"http://www.example.com/";

LPARAM MakeExtendSourceEventParam(const ExtendSourceEvent* event) {
  // Negated: a record address can never look like a byte count (>= 0).
  return -reinterpret_cast<LPARAM>(event);
}

const ExtendSourceEvent* ExtendSourceEventFromParam(LPARAM lParam) {
  // Non-negative values, such as a byte count sent by a port, give null.
  if (lParam >= 0) return nullptr;
  return reinterpret_cast<const ExtendSourceEvent*>(-lParam);
}

// The record lives in this stack frame. SendMessage returns only after the window procedure has
// handled it, so the receiver must copy the record before returning, as HandleNetworkEvent does.
LRESULT SendExtendSourceEvent(HWND window, UINT message, const void* data, int kind, int length) {
  if (!window) return 0;
  ExtendSourceEvent event{kind, length};
  return SendMessage(window, message, reinterpret_cast<WPARAM>(data), MakeExtendSourceEventParam(&event));
}

CGPSExtendSource::CGPSExtendSource()
    : m_hWnd(nullptr),
      m_nMessage(0),
      m_nStart(0),
      m_nState(ExtendSource_ConnectFailed),
      m_nGGATick(0),
      m_nReconnectWait(0),
      m_nIdle(0),
      m_nReconnectCount(0),
      m_nMountPointMode(0) {
  // These settings stay in effect until SetExtendSource replaces them.
  m_ExtendSource.Type = 0;
  m_ExtendSource.NtripPar.TCPPar.Address = _T("caster.example.com");
  m_ExtendSource.NtripPar.TCPPar.Port = 2012;
  m_ExtendSource.NtripPar.AccountPar.User = _T("guest");
  m_ExtendSource.NtripPar.AccountPar.Password = _T("guest");
  m_ExtendSource.NtripPar.MountPoint = _T("");
  m_ExtendSource.UDPPar.IP = _T("192.168.1.100");
  m_ExtendSource.UDPPar.RemotePort = 8000;
  m_ExtendSource.UDPPar.LocalPort = 10000;
  m_ExtendSource.CommunicatePar.Type = 0;
  m_ExtendSource.CommunicatePar.SerialPort.Port = 7;
  m_ExtendSource.CommunicatePar.SerialPort.Baud = 57600;
  m_ExtendSource.CommunicatePar.Bluetooth.Address = _T("");
  m_ExtendSource.CommunicatePar.Bluetooth.Port = 0;
}

CGPSExtendSource::~CGPSExtendSource() = default;

int CGPSExtendSource::GetType() { return 0; }

// With defer set, nothing is opened here. Tick opens the connection once the idle count passes 10
// and a further reconnect wait of 20 ticks has run, i.e. on the 31st tick.
int CGPSExtendSource::Start(int defer) {
  m_nStart = 1;
  m_nState = ExtendSource_Connecting;
  m_nGGATick = 0;
  m_nReconnectWait = 0;
  m_nIdle = 0;
  m_nReconnectCount = 0;
  if (!defer) return OpenConnect();
  return 1;
}

void CGPSExtendSource::Stop() {
  m_nStart = 0;
  CloseConnect();
}

int CGPSExtendSource::IsStart() { return m_nStart; }
int CGPSExtendSource::IsConnected() { return 0; }
int CGPSExtendSource::IsLogIn() { return 0; }
int CGPSExtendSource::SendString(CString) { return 0; }
int CGPSExtendSource::SendByte(BYTE*, int) { return 0; }
int CGPSExtendSource::OpenConnect() { return 0; }
void CGPSExtendSource::CloseConnect() {}
int CGPSExtendSource::LogIn() { return 0; }
int CGPSExtendSource::Process_RevData(UINT_PTR, LPARAM) { return 0; }
int CGPSExtendSource::Process_Data(char*, int) { return 0; }

void CGPSExtendSource::Process_OnTimer() { Tick(true, ExtendSource_Connecting); }

void CGPSExtendSource::Tick(bool withGGA, int reconnectState) {
  if (!m_nStart) return;
  if (IsConnected()) {
    // While connected, GGA goes out on every 15th tick, but only when the caller passes withGGA.
    if (withGGA && ++m_nGGATick >= 15) {
      m_nGGATick = 0;
      SendGGA();
    }
    return;
  }
  if (m_nState == ExtendSource_Reconnect) {
    if (++m_nReconnectWait >= GetReConnectInterval()) {
      m_nIdle = 0;
      m_nReconnectWait = 0;
      m_nState = reconnectState;
      OpenConnect();
      // The attempt count is reset only by Start, so the waits keep growing until the 600-tick
      // cap.
      ++m_nReconnectCount;
    }
    return;
  }
  // When not connected and not in the reconnect state, the 11th idle tick switches to reconnect.
  if (++m_nIdle > 10) {
    m_nState = ExtendSource_Reconnect;
    m_nIdle = 0;
    m_nReconnectWait = 0;
  }
}

// Examples: a count of 0 gives 5 and a count of 2 gives 20, both returned as 20; a count of 3
// gives 40; a count of 7 gives 640, capped at 600.
int CGPSExtendSource::GetReConnectInterval() const {
  // Clamped in double: 5 x 2^n overflows an int from n = 29 on.
  double seconds = 5.0 * std::pow(2.0, m_nReconnectCount);
  if (seconds < 20.0) return 20;
  if (seconds > 600.0) return 600;
  return static_cast<int>(seconds);
}

CString CGPSExtendSource::GetState() {
  CString text;
  switch (m_nState) {
    case 1: return _T("正在连接");
    case 2: return _T("连接成功");
    case 3: return _T("断开连接");
    case 4: return _T("连接失败");
    case 5: return _T("接收数据");
    case 6: return _T("发送数据");
    case 7: return _T("连接被断开");
    case 8: return _T("登录成功");
    case 9: return _T("密码错误");
    case 10: return _T("获取源列表开始");
    case 11: return _T("获取源列表结束");
    case 12:
      // Shows the ticks left in the current wait, e.g. 25 for an interval of 40 with 15 ticks
      // elapsed.
      text.Format(_T("重新连接(%d)"), GetReConnectInterval() - m_nReconnectWait);
      return text;
    case 13:
      text.Format(_T("传输数据-RTCM%d"), m_Decoder.m_nMessageType);
      return text;
    case 14: return _T("发生错误");
    case 21: return _T("串口打开");
    case 22: return _T("串口关闭");
    default: return CString();
  }
}

int CGPSExtendSource::SendGGA() {
  // In mount-point mode no GGA is sent.
  if (m_nMountPointMode) return 0;
  if (!IsConnected()) return 0;
  return SendString(m_strGGA);
}

void CGPSExtendSource::SetMessagePar(HWND window, int message) {
  m_hWnd = window;
  m_nMessage = message;
}

void CGPSExtendSource::SetExtendSource(GPS_Difference_ExtendSource settings) { m_ExtendSource = settings; }

int CGPSExtendSource::GetBaseCoordinate(XYZCoord& out) const {
  if (!m_Decoder.m_bBasePosition) return 0;
  out.X = m_Decoder.m_dX;
  out.Y = m_Decoder.m_dY;
  out.Z = m_Decoder.m_dZ;
  return 1;
}

bool CGPSExtendSource::FeedDecoder(const BYTE* data, int length) {
  bool completed = false;
  if (!data) return false;
  for (int i = 0; i < length; ++i) {
    // Each completed message sets the RTCM state; the result is true if any byte in the buffer
    // completed one.
    if (m_Decoder.New_Byte(data[i])) {
      m_nState = ExtendSource_RTCM;
      completed = true;
    }
  }
  return completed;
}

int CGPSExtendSource::HandleNetworkEvent(UINT_PTR wParam, LPARAM lParam) {
  const ExtendSourceEvent* record = ExtendSourceEventFromParam(lParam);
  if (!record) return 0;  // not an event record: never read a count as one
  ExtendSourceEvent event = *record;
  // Set to the raw kind first, so an unknown kind leaves the state equal to that kind value.
  m_nState = event.kind;
  switch (event.kind) {
    case 1:
      m_nState = ExtendSource_Connected;
      if (LogIn()) SendGGA();
      break;
    case 2: m_nState = ExtendSource_ConnectFailed; break;
    case 3:
      m_nState = ExtendSource_Receiving;
      // The data pointer travels in wParam and its length in the record; both must be set.
      if (wParam && event.length > 0) Process_Data(reinterpret_cast<char*>(wParam), event.length);
      break;
    case 4: m_nState = ExtendSource_Sending; break;
    case 5: m_nState = ExtendSource_ConnectionLost; break;
    case 6: m_nState = ExtendSource_Error; break;
    default: break;
  }
  return 1;
}
