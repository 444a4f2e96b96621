/*
 * Compass receiver parser on the OEM-format base. KnownCompass chooses the accepted message ids.
 * DecodeLog decodes 140, 911 and 175 itself and passes every other id to the base. GetSatData
 * joins the satellite list from 911 with the signal levels and tracking state of the 140 range
 * observations, matched by PRN. It then files each satellite in a system group chosen by PRN
 * range.
 */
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

}  // namespace

CGPSParse_Compass::CGPSParse_Compass() : CGPSParse_OemBase(KnownCompass) {
  std::memset(&m_SatMsg, 0, sizeof(m_SatMsg));
}

CGPSParse_Compass::~CGPSParse_Compass() = default;

bool CGPSParse_Compass::DecodeLog(const OemHeader& h) {
  switch (h.messageId) {
    case 140:
      return OemDecodeRangeCmp(m_Frame, h, m_Range);
    case 911:
      if (!OemDecodeSatMsg(m_Frame, h, m_SatMsg)) return false;
      // Once a 911 is decoded, the visible-satellite record is marked valid.
      m_SatVis.Valid = 1;
      return true;
    case 175:
      return OemDecodeRefStation(m_Frame, h, m_RefStation, true);
    default:
      return CGPSParse_OemBase::DecodeLog(h);
  }
}

int CGPSParse_Compass::IsHavingSatData() { return IsHaving(911); }

// Only the listed position types get a text from NovatelSolnStatus; any other type becomes "?".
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
  // Both counts are capped at 96, and range observations are used only while m_Range.Valid is set.
  const int observations = m_Range.Valid ? (m_Range.ObservationCount < 96 ? m_Range.ObservationCount : 96) : 0;
  const int n = m_SatMsg.SatelliteCount < 96 ? m_SatMsg.SatelliteCount : 96;
  for (int i = 0; i < n; ++i) {
    const OemSatMsgEntry& e = m_SatMsg.Entries[i];
    if (e.Prn < 1 || e.Prn > 177 || e.Elevation < 0 || e.Elevation > 90 || e.Azimuth < 0 || e.Azimuth > 360)
      continue;
    SatInfo s{e.Prn, 0, e.Elevation, e.Azimuth, 0.0f, 0.0f, 0.0f};
    // Signal type 0 feeds SNR1, types 5, 9 and 17 feed SNR2, and type 2 feeds SNR3. A later
    // observation of the same PRN and type overwrites an earlier one.
    for (int k = 0; k < observations; ++k) {
      const OemRangeObservation& o = m_Range.Observations[k];
      if (o.Prn != e.Prn) continue;
      if (o.SignalType == 0) s.SNR1 = static_cast<float>(o.CNo);
      if (o.SignalType == 5 || o.SignalType == 9 || o.SignalType == 17) s.SNR2 = static_cast<float>(o.CNo);
      if (o.SignalType == 2) s.SNR3 = static_cast<float>(o.CNo);
      if (o.TrackingState == 4) s.Used = 1;
    }
    // PRN ranges give the group index: 1..32 go to 0, 38..61 to 1, 120..138 to 2 and 141..177 to
    // 4. PRN 150, for example, lands in group 4. PRNs 33..37, 62..119, 139 and 140 fall in no
    // group and are dropped.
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
