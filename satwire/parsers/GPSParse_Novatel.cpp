/*
 * Specialises the OEM binary parser for one receiver family by accepting a fixed set of message
 * ids. It decodes velocity and reference-station logs itself and hands every other id to the base
 * decoder. Position output is built from the stored position, DOP and reference-station records,
 * with horizontal speed added when a velocity log is held. Satellite output prefers the per-system
 * visibility blocks and falls back to the single visibility log. Either way, carrier-to-noise and
 * in-use flags are merged in from the last range log by PRN.
 */
#include "satwire/GPSParse_Novatel.h"

#include "parsers/OemDecode.h"
#include "parsers/ParseSupport.h"

using namespace satwire;

namespace {

// Id filter handed to the base constructor; OemNextFrame drops whole frames with any other id
// before their CRC is checked, so they never reach DecodeLog.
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

}  // namespace

CGPSParse_Novatel::CGPSParse_Novatel() : CGPSParse_OemBase(KnownNovatel) {}

CGPSParse_Novatel::~CGPSParse_Novatel() = default;

// Id 175 is read with the layout whose station id sits at offset 39 (idAt36 false); every id not
// listed here falls through to the base dispatcher.
bool CGPSParse_Novatel::DecodeLog(const OemHeader& h) {
  switch (h.messageId) {
    case 99:
      return OemDecodeVelocity(m_Frame, h, m_Velocity);
    case 175:
      return OemDecodeRefStation(m_Frame, h, m_RefStation, false);
    default:
      return CGPSParse_OemBase::DecodeLog(h);
  }
}

// Reflects only the latest Process call, because the received-id list is cleared at its start.
int CGPSParse_Novatel::IsHavingSatData() { return (IsHaving(48) || IsHaving(1043)) ? 1 : 0; }

CString CGPSParse_Novatel::GetSolnStatus(int positionType) { return NovatelSolnStatus(positionType); }

int CGPSParse_Novatel::GetGPSData(CGPSPositionData& data, int /*mode*/) {
  OemFillPosition(m_Position, m_Dop, m_RefStation, data, NovatelSolnStatus);
  // Only horizontal speed is taken from the velocity log, narrowed from double to float.
  if (m_Velocity.Valid) data.Velocity = static_cast<float>(m_Velocity.HorizontalSpeed);
  return m_Position.Valid;
}

int CGPSParse_Novatel::GetSatData(CGPSSatelliteData& data) {
  data.Initialize();
  bool anyVis2 = false;
  // Any valid SATVIS2 block selects the per-system path below; the single visibility log is used
  // only when none is valid.
  for (const auto& b : m_SatVis2) anyVis2 = anyVis2 || b.Valid;
  if (!anyVis2 && !m_SatVis.Valid) return 0;
  data.Valid = 1;
  // Range observations are capped at 96 and count as zero when no range log has been decoded, so
  // SNR and in-use stay at zero.
  const int observations = m_Range.Valid ? (m_Range.ObservationCount < 96 ? m_Range.ObservationCount : 96) : 0;

  if (!anyVis2) {
    const int n = m_SatVis.SatelliteCount < 96 ? m_SatVis.SatelliteCount : 96;
    for (int i = 0; i < n; ++i) {
      const OemSatVisEntry& e = m_SatVis.Entries[i];
      // Entries whose angles the decoder marked as -1, or whose PRN lies outside 1–138, are
      // skipped.
      if (e.Elevation < 0 || e.Prn < 1 || e.Prn > 138 || e.Azimuth < 0) continue;
      SatInfo s{e.Prn, 0, e.Elevation, e.Azimuth, 0.0f, 0.0f, 0.0f};
      for (int k = 0; k < observations; ++k) {
        const OemRangeObservation& o = m_Range.Observations[k];
        if (o.Prn != e.Prn) continue;
        // Every observation with the same PRN is scanned; a later match overwrites an earlier SNR,
        // and any match in tracking state 4 marks the satellite used.
        if (o.SignalType == 0) s.SNR1 = static_cast<float>(o.CNo);
        if (o.SignalType == 5 || o.SignalType == 9) s.SNR2 = static_cast<float>(o.CNo);
        if (o.TrackingState == 4) s.Used = 1;
      }
      SatelliteGroup* g = nullptr;
      // Groups by PRN range: 1–32 to group 0, 38–61 to group 1 and 120–138 to group 2, each
      // holding up to 32. For example, PRN 45 lands in group 1, while PRNs 33–37 and 62–119, or
      // any satellite whose group is full, are not added.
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
  // Each row ties a SATVIS2 block index to an output group and to the system code used in range
  // observations. Its lists give the signal types that feed SNR1, SNR2 and SNR3, with -1 as
  // padding. glonassOffset is subtracted from the observation PRN before matching: with offset 37,
  // an observation PRN of 40 matches block entry PRN 3.
  static const Rule kRules[] = {
      {0, 0, 0, 0, {0, -1}, {5, 9, 17}, {14, -1}},
      {1, 1, 1, 37, {0, -1}, {1, 5, -1}, {-1, -1}},
      {2, 2, 2, 0, {0, -1}, {-1, -1, -1}, {6, -1}},
      {3, 3, 3, 0, {1, 2}, {-1, -1, -1}, {12, 17}},
      {4, 4, 4, 0, {0, 4}, {1, 5, -1}, {-1, -1}},
  };
  // Negative list items never match, so the -1 padding is inert.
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
        // An observation counts only if both its system code and its offset-adjusted PRN match the
        // block entry.
        if (o.System != r.system || o.Prn - r.glonassOffset != e.Prn) continue;
        if (in(o.SignalType, r.snr1, 2)) s.SNR1 = static_cast<float>(o.CNo);
        if (in(o.SignalType, r.snr2, 3)) s.SNR2 = static_cast<float>(o.CNo);
        if (in(o.SignalType, r.snr3, 2)) s.SNR3 = static_cast<float>(o.CNo);
        if (o.TrackingState == 4) s.Used = 1;
      }
      // Unlike the fallback path, no PRN range check is made; every entry with valid angles is
      // appended to its rule's group.
      AppendSat(data.Systems[r.group], s);
    }
  }
  return 1;
}
