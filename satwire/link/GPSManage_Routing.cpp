// Receiver manager: data routing, the corrections frame, the one-second tick
// and the GGA sentence handed to the correction source.
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/Message.h"
#include "satwire/GPSManage.h"

namespace {
// Stands in for the bytes of an empty block (a further pass over text the
// parser already holds).
const BYTE kNoBytes[1] = {0};

DWORD CrcTableEntry(DWORD i) {
  DWORD c = i;
  for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
  return c;
}
}  // namespace

DWORD CGPSManage::CorrectionFrameCRC32(const BYTE* data, size_t length) {
  static const struct Table {
    DWORD t[256];
    Table() {
      for (DWORD i = 0; i < 256; ++i) t[i] = CrcTableEntry(i);
    }
  } table;
  DWORD crc = 0;
  for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ table.t[(crc ^ data[i]) & 0xFF];
  return crc;
}

int CGPSManage::Process_RevData_GPS(WPARAM wParam, LPARAM lParam) {
  if (!m_Parse) return 0;
  const BYTE* data = reinterpret_cast<const BYTE*>(wParam);
  const long count = (data && lParam > 0) ? static_cast<long>(lParam) : 0;
  if (count == 0) {
    // A further pass over complete lines the parser still holds.
    m_bRecallPosted = 0;
    const int took = m_Parse->Process(kNoBytes, 0);
    if (m_Parse->HasCompleteLine() && m_hGPSWnd && IsWindow(m_hGPSWnd)) {
      m_bRecallPosted = 1;
      PostMessage(m_hGPSWnd, static_cast<UINT>(m_nGPSMsg), 0, 0);
    }
    return took ? 1 : 0;
  }

  int replyTook = 0;
  if (m_GPSPar.InstrumentType == 0) {
    replyTook = m_ReplyParser.Process(data, static_cast<int>(count));
    if (replyTook) {
      if (m_ReplyParser.IsHaving(10)) Cmd_SendMessage(_T("读取仪器信息..."));
      if (m_ReplyParser.IsHaving(103)) Cmd_SendMessage(_T("仪器信息读取完毕!"));
      if (m_ReplyParser.IsHaving(87))
        Cmd_SendMessage(CString(_T("网络状态-")) + m_ReplyParser.workingMode.DataLink.Network.Status);
      if (m_ReplyParser.IsHaving(101))
        Cmd_SendMessage(CString(_T("连接错误-")) + m_ReplyParser.workingMode.DataLink.Network.ErrorCode);
    }
  }
  Cmd_Process_RevMsg(data, count);
  // Replies and position sentences arrive interleaved: every block goes to
  // the position parser too (it passes over "@GNSS" lines), so no position
  // is lost and its partial line stays whole.
  if (!m_Parse) return replyTook ? 1 : 0;  // a progress handler may have changed the type
  const int parseTook = m_Parse->Process(data, static_cast<int>(count));
  // The parser hands over one position per call: have the remaining
  // complete lines come back through the window, after the main program has
  // taken this one.
  if (!m_bRecallPosted && m_Parse->HasCompleteLine() && m_hGPSWnd && IsWindow(m_hGPSWnd)) {
    m_bRecallPosted = 1;
    PostMessage(m_hGPSWnd, static_cast<UINT>(m_nGPSMsg), 0, 0);
  }
  return (replyTook || parseTook) ? 1 : 0;
}

int CGPSManage::Process_RevData_ExtendSource(WPARAM wParam, LPARAM lParam) {
  const int receiverPort = ReceiverPortNumber();
  CCESerialPort& target = receiverPort == m_GPSPar.DifferentialSerialPort.Port ? m_Port : m_SecondPort;
  const int sourceKind = m_WorkingMode.DataLink.ExtendSource.Type;
  const BYTE* data = reinterpret_cast<const BYTE*>(wParam);

  // The network sources report an event record, the serial source plain
  // (bytes, count); the form travels with the message.
  const ExtendSourceEvent* ev = ExtendSourceEventFromParam(lParam);
  if (ev && (sourceKind == 1 || sourceKind == 2)) {
    if (ev->kind == 3 && data && ev->length > 0) {
      const int n = ev->length;
      if (m_GPSPar.InstrumentType != 0) {
        if (target.IsOpen()) target.WritePort(data, n);
      } else if (m_Port.IsOpen()) {
        std::vector<BYTE> frame;
        frame.reserve(static_cast<size_t>(n) + 12);
        const BYTE head[6] = {0xCC, 0x33, 0x00, 0x00, 0x01, 0x00};
        frame.insert(frame.end(), head, head + 6);
        frame.push_back(static_cast<BYTE>(n & 0xFF));
        frame.push_back(static_cast<BYTE>((n >> 8) & 0xFF));
        frame.insert(frame.end(), data, data + n);
        const DWORD crc = CorrectionFrameCRC32(data, static_cast<size_t>(n));
        for (int i = 0; i < 4; ++i) frame.push_back(static_cast<BYTE>((crc >> (8 * i)) & 0xFF));
        m_Port.WritePort(frame.data(), static_cast<int>(frame.size()));
      }
    }
  } else if (!ev && data && lParam > 0 && target.IsOpen()) {
    target.WritePort(data, static_cast<int>(lParam));
  }
  if (m_Source) m_Source->Process_RevData(wParam, lParam);
  return 0;
}

int CGPSManage::Process_OnTimer() {
  if (m_GPSPar.InstrumentType == 0) m_Port.Process_OnTimer();
  if (!m_Port.IsOpen()) return 0;

  if (m_CmdRunning && m_Command) CommandTick();

  if (!m_Initialized) {
    if (++m_InitTicks > 30) {
      m_InitTicks = 0;
      m_Initialized = InitGPS();
    }
  }
  if (m_Parse && m_WorkingMode.Option.DifferentialType != 10) {
    if (++m_DiffTicks > 180) {
      m_DiffTicks = 0;
      CGPSPositionData fix;
      if (m_Parse->GetGPSData(fix, 0) && fix.PosType < 2) SetDifferenceMode();
    }
  }
  if (m_Command) m_Command->Process_OnTimer();
  if (m_Source && m_WorkingMode.DataLink.Type == 4) {
    if (++m_GGATicks > 10) {
      m_GGATicks = 0;
      if (m_Parse) {
        CGPSPositionData fix;
        if (m_Parse->GetGPSData(fix, 0)) m_Source->SetGGA(CompagesGGA(fix));
      }
    }
    m_Source->Process_OnTimer();
  }
  return 1;
}

int CGPSManage::InitGPS() {
  if (!m_Port.IsOpen() || !m_Command) return 0;
  m_Command->SetSerialPort(&m_Port);
  m_Command->Initialize();
  SetMaskAngle();
  SetDifferenceMode();
  return 1;
}

int CGPSManage::SetMaskAngle() {
  if (!m_Port.IsOpen() || !m_Command) return 0;
  return m_Command->SetCutoffAngle(m_WorkingMode.Option.ElevationMask);
}

int CGPSManage::SetDifferenceMode() {
  if (!m_Port.IsOpen() || !m_Command) return 0;
  return m_Command->SetDifferentialMode(m_WorkingMode.Option.DifferentialType, m_GPSPar.DifferentialSerialPort.Baud,
                                        _ttoi(m_WorkingMode.SBAS.Sat1Prn), _ttoi(m_WorkingMode.SBAS.Sat2Prn));
}

CString CGPSManage::CompagesGGA(CGPSPositionData data) {
  const double lat = data.Position.B;
  const double lon = data.Position.L;
  const double B = lat < 0 ? -lat : lat;
  const double L = lon < 0 ? -lon : lon;
  int latDeg = static_cast<int>(B);
  int lonDeg = static_cast<int>(L);
  const double latMin = (B - latDeg) * 60.0;
  const double lonMin = (L - lonDeg) * 60.0;

  // Minutes and seconds are rounded by the format; a value that rounds up to
  // 60 is carried into degrees (minutes, hours) instead of being written as
  // "60".
  CString latMinText, lonMinText, secText;
  latMinText.Format(_T("%08.5f"), latMin);
  if (_tstof(latMinText) >= 60.0) {
    ++latDeg;
    latMinText.Format(_T("%08.5f"), 0.0);
  }
  lonMinText.Format(_T("%08.5f"), lonMin);
  if (_tstof(lonMinText) >= 60.0) {
    ++lonDeg;
    lonMinText.Format(_T("%08.5f"), 0.0);
  }
  int hour = data.UTCTime.Hour;
  int minute = data.UTCTime.Minute;
  secText.Format(_T("%02.0f"), data.UTCTime.Second);
  if (_tstof(secText) >= 60.0) {
    secText = _T("00");
    if (++minute >= 60) {
      minute = 0;
      if (++hour >= 24) hour = 0;
    }
  }

  CString sentence;
  sentence.Format(_T("$GPGGA,%02d%02d%s,%02d%s,%s,%03d%s,%s,%d,%02d,%.1f,%.2f,M,0.00,M,0,*"), hour, minute,
                  secText, latDeg, latMinText, lat < 0.000001 ? _T("S") : _T("N"), lonDeg, lonMinText,
                  lon < 0.000001 ? _T("W") : _T("E"), data.PosType, data.SatellitesTracked, data.HDOP,
                  data.Position.H);
  BYTE sum = 0;
  for (int i = 1; i < sentence.GetLength(); ++i) {
    const char16_t c = sentence.GetAt(i);
    if (c == u'*') break;
    sum = static_cast<BYTE>(sum ^ static_cast<BYTE>(c & 0xFF));
  }
  CString out;
  out.Format(_T("%s%02X\r\n"), sentence, sum);
  return out;
}
