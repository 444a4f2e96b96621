#include "satwire/GPSParse_Compass.h"

#include <cstring>

#include "parsers/OemDecode.h"
#include "parsers/ParseSupport.h"

using namespace satwire;

namespace {

bool KnownCompass(unsigned id) {
  switch (id) {
    case 41:
    case 42:
    case 43:
    case 47:
    case 48:
    case 101:
    case 140:
    case 911:
    case 174:
    case 175:
    case 1043:
      return true;
    default:
      return false;
  }
}

void AppendSat(SatelliteGroup& g, const SatInfo& s) {
  if (g.Count >= 32) return;
  g.Sat[g.Count++] = s;
  if (s.Used > 0) ++g.UsedCount;
}

}  // namespace

CGPSParse_Compass::CGPSParse_Compass() {
  std::memset(m_Frame, 0, sizeof(m_Frame));
  std::memset(&m_Range, 0, sizeof(m_Range));
  std::memset(&m_SatVis, 0, sizeof(m_SatVis));
  std::memset(&m_Dop, 0, sizeof(m_Dop));
  std::memset(&m_Time, 0, sizeof(m_Time));
  std::memset(m_SatVis2, 0, sizeof(m_SatVis2));
  std::memset(&m_SatMsg, 0, sizeof(m_SatMsg));
  m_Position.Date = DateData{1980, 1, 1};
}

CGPSParse_Compass::~CGPSParse_Compass() = default;

int CGPSParse_Compass::GetParseType() { return 2; }

int CGPSParse_Compass::Process(const BYTE* data, int count) {
  m_ReceivedLogs.RemoveAll();
  if (data && count > 0) m_Queue.Append(data, static_cast<UINT>(count));
  OemHeader h{};
  for (;;) {
    OemStep step = OemNextFrame(m_Queue, KnownCompass, m_Frame, h);
    if (step == OemStep::NeedMore) break;
    if (step == OemStep::Dropped) continue;
    // Records change only after the frame passed its CRC and decoded.
    bool ok = true;
    switch (h.messageId) {
      case 42:
      case 47:
        ok = OemDecodePosition(m_Frame, h, m_Position);
        break;
      case 43:
        ok = OemDecodeRange(m_Frame, h, m_Range);
        break;
      case 48:
        ok = OemDecodeSatVis(m_Frame, h, m_SatVis);
        break;
      case 1043:
        ok = OemDecodeSatVis2(m_Frame, h, m_SatVis2);
        if (ok) m_SatVis.Valid = 1;
        break;
      case 140:
        ok = OemDecodeRangeCmp(m_Frame, h, m_Range);
        break;
      case 911:
        ok = OemDecodeSatMsg(m_Frame, h, m_SatMsg);
        if (ok) m_SatVis.Valid = 1;
        break;
      case 101:
        ok = OemDecodeTime(m_Frame, h, m_Time);
        break;
      case 174:
        ok = OemDecodePsrDop(m_Frame, h, m_Dop);
        break;
      case 175:
        ok = OemDecodeRefStation(m_Frame, h, m_RefStation, true);
        break;
      default:
        break;  // 41 (RAWEPHEM) has no decoder
    }
    if (ok) m_ReceivedLogs.Add(static_cast<int>(h.messageId));
  }
  return m_ReceivedLogs.GetSize() > 0 ? 1 : 0;
}

int CGPSParse_Compass::IsHaving(int id) {
  for (int v : m_ReceivedLogs)
    if (v == id) return 1;
  return 0;
}

int CGPSParse_Compass::IsHavingPosData() { return IsHaving(42); }

int CGPSParse_Compass::IsHavingSatData() { return IsHaving(911); }

static CString CompassSolnStatus(int positionType) {
  switch (positionType) {
    case 0:
    case 1:
    case 16:
    case 17:
    case 32:
    case 33:
    case 34:
    case 48:
    case 49:
    case 50:
      return NovatelSolnStatus(positionType);
    default:
      return CString(u"?");
  }
}

CString CGPSParse_Compass::GetSolnStatus(int positionType) { return CompassSolnStatus(positionType); }

int CGPSParse_Compass::GetGPSData(CGPSPositionData& data, int /*mode*/) {
  OemFillPosition(m_Position, m_Dop, m_RefStation, data, CompassSolnStatus);
  return m_Position.Valid;
}

int CGPSParse_Compass::GetSatData(CGPSSatelliteData& data) {
  data.Initialize();
  data.Valid = 1;
  const int observations = m_Range.Valid ? (m_Range.ObservationCount < 96 ? m_Range.ObservationCount : 96) : 0;
  const int n = m_SatMsg.SatelliteCount < 96 ? m_SatMsg.SatelliteCount : 96;
  for (int i = 0; i < n; ++i) {
    const OemSatMsgEntry& e = m_SatMsg.Entries[i];
    if (e.Prn < 1 || e.Prn > 177 || e.Elevation < 0 || e.Elevation > 90 || e.Azimuth < 0 || e.Azimuth > 360)
      continue;
    SatInfo s{e.Prn, 0, e.Elevation, e.Azimuth, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < observations; ++k) {
      const OemRangeObservation& o = m_Range.Observations[k];
      if (o.Prn != e.Prn) continue;
      if (o.SignalType == 0) s.SNR1 = static_cast<float>(o.CNo);
      if (o.SignalType == 5 || o.SignalType == 9 || o.SignalType == 17) s.SNR2 = static_cast<float>(o.CNo);
      if (o.SignalType == 2) s.SNR3 = static_cast<float>(o.CNo);
      if (o.TrackingState == 4) s.Used = 1;
    }
    int group = -1;
    if (s.Prn <= 32)
      group = 0;
    else if (s.Prn >= 38 && s.Prn <= 61)
      group = 1;
    else if (s.Prn >= 120 && s.Prn <= 138)
      group = 2;
    else if (s.Prn >= 141 && s.Prn <= 177)
      group = 4;
    if (group >= 0) AppendSat(data.Systems[group], s);  // a full group drops it
  }
  return 1;
}

unsigned long CGPSParse_Compass::CalculateBlockCRC32(unsigned long count, unsigned char* buffer) {
  return NovatelBlockCrc32(count, buffer);
}

unsigned long CGPSParse_Compass::CRC32Value(int index) { return NovatelCrc32Value(index); }

BOOL CGPSParse_Compass::CheckCRCSum(const BYTE* frame, int length) {
  if (!frame || length < 4) return FALSE;
  return NovatelBlockCrc32(static_cast<unsigned long>(length - 4), frame) ==
                 ReadLE<std::uint32_t>(frame, static_cast<size_t>(length - 4))
             ? TRUE
             : FALSE;
}

int CGPSParse_Compass::GetTrueInt(const BYTE* bytes, int littleEndian) {
  if (!bytes) return 0;
  return littleEndian ? (bytes[0] | (bytes[1] << 8)) : ((bytes[0] << 8) | bytes[1]);
}

int CGPSParse_Compass::GetEpochCount() {
  int n = 0;
  for (int v : m_ReceivedLogs)
    if (v == 43) ++n;
  return n;
}

int CGPSParse_Compass::GetDateTime(unsigned short week, double seconds, DateData& date, TimeData& time) {
  return GpsDateTime(week, seconds, date, time);
}
