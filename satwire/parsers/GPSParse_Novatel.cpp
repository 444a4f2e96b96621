#include "satwire/GPSParse_Novatel.h"

#include <cstring>

#include "parsers/OemDecode.h"
#include "parsers/ParseSupport.h"

using namespace satwire;

namespace {

bool KnownNovatel(unsigned id) {
  switch (id) {
    case 41:
    case 42:
    case 43:
    case 47:
    case 48:
    case 99:
    case 101:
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

CGPSParse_Novatel::CGPSParse_Novatel() {
  std::memset(m_Frame, 0, sizeof(m_Frame));
  std::memset(&m_Range, 0, sizeof(m_Range));
  std::memset(&m_SatVis, 0, sizeof(m_SatVis));
  std::memset(&m_Dop, 0, sizeof(m_Dop));
  std::memset(&m_Time, 0, sizeof(m_Time));
  std::memset(m_SatVis2, 0, sizeof(m_SatVis2));
  m_Position.Date = DateData{1980, 1, 1};
}

CGPSParse_Novatel::~CGPSParse_Novatel() = default;

int CGPSParse_Novatel::GetParseType() { return 2; }

int CGPSParse_Novatel::Process(const BYTE* data, int count) {
  m_ReceivedLogs.RemoveAll();
  if (data && count > 0) m_Queue.Append(data, static_cast<UINT>(count));
  OemHeader h{};
  for (;;) {
    OemStep step = OemNextFrame(m_Queue, KnownNovatel, m_Frame, h);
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
      case 99:
        ok = OemDecodeVelocity(m_Frame, h, m_Velocity);
        break;
      case 101:
        ok = OemDecodeTime(m_Frame, h, m_Time);
        break;
      case 174:
        ok = OemDecodePsrDop(m_Frame, h, m_Dop);
        break;
      case 175:
        ok = OemDecodeRefStation(m_Frame, h, m_RefStation, false);
        break;
      default:
        break;  // 41 (RAWEPHEM) has no decoder
    }
    if (ok) m_ReceivedLogs.Add(static_cast<int>(h.messageId));
  }
  return m_ReceivedLogs.GetSize() > 0 ? 1 : 0;
}

int CGPSParse_Novatel::IsHaving(int id) {
  for (int v : m_ReceivedLogs)
    if (v == id) return 1;
  return 0;
}

int CGPSParse_Novatel::IsHavingPosData() { return IsHaving(42); }

int CGPSParse_Novatel::IsHavingSatData() { return (IsHaving(48) || IsHaving(1043)) ? 1 : 0; }

CString CGPSParse_Novatel::GetSolnStatus(int positionType) { return NovatelSolnStatus(positionType); }

int CGPSParse_Novatel::GetGPSData(CGPSPositionData& data, int /*mode*/) {
  OemFillPosition(m_Position, m_Dop, m_RefStation, data, NovatelSolnStatus);
  if (m_Velocity.Valid) data.Velocity = static_cast<float>(m_Velocity.HorizontalSpeed);
  return m_Position.Valid;
}

int CGPSParse_Novatel::GetSatData(CGPSSatelliteData& data) {
  data.Initialize();
  bool anyVis2 = false;
  for (const auto& b : m_SatVis2) anyVis2 = anyVis2 || b.Valid;
  if (!anyVis2 && !m_SatVis.Valid) return 0;
  data.Valid = 1;
  const int observations = m_Range.Valid ? (m_Range.ObservationCount < 96 ? m_Range.ObservationCount : 96) : 0;

  if (!anyVis2) {
    const int n = m_SatVis.SatelliteCount < 96 ? m_SatVis.SatelliteCount : 96;
    for (int i = 0; i < n; ++i) {
      const OemSatVisEntry& e = m_SatVis.Entries[i];
      if (e.Elevation < 0 || e.Prn < 1 || e.Prn > 138 || e.Azimuth < 0) continue;
      SatInfo s{e.Prn, 0, e.Elevation, e.Azimuth, 0.0f, 0.0f, 0.0f};
      for (int k = 0; k < observations; ++k) {
        const OemRangeObservation& o = m_Range.Observations[k];
        if (o.Prn != e.Prn) continue;
        if (o.SignalType == 0) s.SNR1 = static_cast<float>(o.CNo);
        if (o.SignalType == 5 || o.SignalType == 9) s.SNR2 = static_cast<float>(o.CNo);
        if (o.TrackingState == 4) s.Used = 1;
      }
      SatelliteGroup* g = nullptr;
      if (s.Prn <= 32 && data.Systems[0].Count < 32)
        g = &data.Systems[0];
      else if (s.Prn >= 38 && s.Prn <= 61 && data.Systems[1].Count < 32)
        g = &data.Systems[1];
      else if (s.Prn >= 120 && s.Prn <= 138 && data.Systems[2].Count < 32)
        g = &data.Systems[2];
      if (g) AppendSat(*g, s);
    }
    return 1;
  }

  // SATVIS2: per system, which observation signals give which SNR.
  struct Rule {
    int block, group, system, glonassOffset;
    int snr1[2], snr2[3], snr3[2];
  };
  static const Rule kRules[] = {
      {0, 0, 0, 0, {0, -1}, {5, 9, 17}, {14, -1}},
      {1, 1, 1, 37, {0, -1}, {1, 5, -1}, {-1, -1}},
      {2, 2, 2, 0, {0, -1}, {-1, -1, -1}, {6, -1}},
      {3, 3, 3, 0, {1, 2}, {-1, -1, -1}, {12, 17}},
      {4, 4, 4, 0, {0, 4}, {1, 5, -1}, {-1, -1}},
  };
  auto in = [](int v, const int* list, int n) {
    for (int i = 0; i < n; ++i)
      if (list[i] >= 0 && list[i] == v) return true;
    return false;
  };
  for (const Rule& r : kRules) {
    const OemSatVis2Block& b = m_SatVis2[r.block];
    const int n = b.SatelliteCount < 32 ? b.SatelliteCount : 32;
    for (int i = 0; i < n; ++i) {
      const OemSatVisEntry& e = b.Entries[i];
      if (e.Elevation < 0 || e.Azimuth < 0) continue;
      SatInfo s{e.Prn, 0, e.Elevation, e.Azimuth, 0.0f, 0.0f, 0.0f};
      for (int k = 0; k < observations; ++k) {
        const OemRangeObservation& o = m_Range.Observations[k];
        if (o.System != r.system || o.Prn - r.glonassOffset != e.Prn) continue;
        if (in(o.SignalType, r.snr1, 2)) s.SNR1 = static_cast<float>(o.CNo);
        if (in(o.SignalType, r.snr2, 3)) s.SNR2 = static_cast<float>(o.CNo);
        if (in(o.SignalType, r.snr3, 2)) s.SNR3 = static_cast<float>(o.CNo);
        if (o.TrackingState == 4) s.Used = 1;
      }
      AppendSat(data.Systems[r.group], s);
    }
  }
  return 1;
}

unsigned long CGPSParse_Novatel::CalculateBlockCRC32(unsigned long count, unsigned char* buffer) {
  return NovatelBlockCrc32(count, buffer);
}

unsigned long CGPSParse_Novatel::CRC32Value(int index) { return NovatelCrc32Value(index); }

BOOL CGPSParse_Novatel::CheckCRCSum(const BYTE* frame, int length) {
  if (!frame || length < 4) return FALSE;
  return NovatelBlockCrc32(static_cast<unsigned long>(length - 4), frame) ==
                 ReadLE<std::uint32_t>(frame, static_cast<size_t>(length - 4))
             ? TRUE
             : FALSE;
}

int CGPSParse_Novatel::GetTrueInt(const BYTE* bytes, int littleEndian) {
  if (!bytes) return 0;
  return littleEndian ? (bytes[0] | (bytes[1] << 8)) : ((bytes[0] << 8) | bytes[1]);
}

int CGPSParse_Novatel::GetEpochCount() {
  int n = 0;
  for (int v : m_ReceivedLogs)
    if (v == 43) ++n;
  return n;
}

int CGPSParse_Novatel::GetDateTime(unsigned short week, double seconds, DateData& date, TimeData& time) {
  return GpsDateTime(week, seconds, date, time);
}
