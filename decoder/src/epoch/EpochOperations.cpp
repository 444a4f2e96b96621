// Bookkeeping on the working epoch: type registration, loss of lock, clock
// correction, resets and the flat copy.
#include <cmath>
#include <cstring>
#include <set>

#include "epoch/EpochBuilder.h"

namespace {

// Satellite numbers 120 to 145 count as SBAS; both loops of TrackLossOfLock pass over them, so
// they never get a history entry and are never aged.
bool IsSbas(int n) { return n >= 120 && n <= 145; }

// Doppler times wavelength times this reciprocal of the light speed gives a dimensionless rate, so
// (rate + 1) * dt scales the clock offset into a range change.
constexpr double kInverseLightSpeed = 3.3356409519815204e-09;

}  // namespace

// Each table key is the signal code plus the system offset from TypeKeyOffset, and its set gains
// every kind seen on that signal. Sets only grow across calls until ResetEpochStore clears the
// table; always returns 1.
int CGnssEpochBuilder::RegisterObservationTypes() {
  for (const auto& [number, sat] : m_store.satellites) {
    IdentifySatellite(sat.satelliteNumber, &m_scratchId);
    int offset = TypeKeyOffset(sat.satelliteNumber);
    for (const auto& [code, values] : sat.signals) {
      std::set<int>& kinds = m_store.observationTypes[code + offset];
      for (const auto& kv : values) kinds.insert(kv.first);
    }
  }
  return 1;
}

// The history keeps, per satellite and signal, an age plus the last lock time and slip counter.
// Age 0 means nothing is stored. A signal seen now gets age 1, and the second loop adds 1 each
// call, so it reads 2 at the next call. A gap of m calls gives age m + 1.
int CGnssEpochBuilder::TrackLossOfLock() {
  for (auto& [number, sat] : m_store.satellites) {
    if (IsSbas(number)) continue;
    SatelliteObservations& history = m_signalHistory[number];
    history.satelliteNumber = number;
    for (auto& [code, current] : sat.signals) {
      SignalValues& h = history.signals[code];
      auto age = h.find(kKindAge);
      // Comparison only runs when the stored values are at most 59 calls old; older or absent
      // history just gets overwritten below. Example: stored lock time 120, current 30 means lock
      // was lost; a slip counter that changed at all means the same.
      if (age != h.end() && age->second != 0.0 && !(age->second > 60.0)) {
        auto lockNow = current.find(kKindLockTime);
        auto lockThen = h.find(kKindLockTime);
        if (lockNow != current.end() && lockThen != h.end() && lockThen->second > lockNow->second)
          current[kKindLossOfLock] = 1.0;
        auto slipNow = current.find(kKindSlipCounter);
        auto slipThen = h.find(kKindSlipCounter);
        if (slipNow != current.end() && slipThen != h.end() && slipThen->second != slipNow->second)
          current[kKindLossOfLock] = 1.0;
      }
      // Stored after the comparison, so each call compares against the previous call's values.
      h[kKindAge] = 1.0;
      auto lockNow = current.find(kKindLockTime);
      if (lockNow != current.end()) h[kKindLockTime] = lockNow->second;
      auto slipNow = current.find(kKindSlipCounter);
      if (slipNow != current.end()) h[kKindSlipCounter] = slipNow->second;
    }
  }
  // Ages every stored signal, including ones not seen this call, which is what lets the 60 limit
  // expire stale history. operator[] inserts a 0 age where none exists, and 0 is never
  // incremented.
  for (auto& [number, history] : m_signalHistory) {
    if (IsSbas(number)) continue;
    for (auto& [code, h] : history.signals) {
      double& age = h[kKindAge];
      if (age != 0.0) age += 1.0;
    }
  }
  return 0;
}

// Offsets below 0.2 in magnitude leave the epoch unchanged. GLONASS satellites 38 to 61 with
// channel -100 take their channel from the summary (38 maps to entry 0), unless summary is null.
void CGnssEpochBuilder::CorrectClockOffset(EpochSummary* summary) {
  double dt = m_store.clockOffset;
  if (std::fabs(dt) < 0.2) return;
  for (auto& entry : m_store.satellites) {
    auto& sat = entry.second;  // a plain reference: the lambda below captures it
    if (sat.satelliteNumber >= 38 && sat.satelliteNumber <= 61 && sat.glonassChannel == -100 && summary)
      sat.glonassChannel = summary->GlonassChannels[sat.satelliteNumber - 38];
    auto rate = [&](const SignalValues& values, int code, double* out) {
      auto d = values.find(kKindDoppler);
      if (d == values.end()) return false;
      double lambda = SignalWavelength(sat.satelliteNumber, code, sat.glonassChannel);
      *out = (d->second * lambda * kInverseLightSpeed + 1.0) * dt;
      return true;
    };
    // u is the rate of the first signal, in code order, that has a Doppler; signals without their
    // own Doppler reuse it. If no signal has one, u stays 0 and no correction is written.
    double u = 0.0;
    for (const auto& [code, values] : sat.signals) {
      if (rate(values, code, &u)) break;
    }
    for (auto& [code, values] : sat.signals) {
      double v = u;
      rate(values, code, &v);
      if (v == 0.0) continue;
      double lambda = SignalWavelength(sat.satelliteNumber, code, sat.glonassChannel);
      bool hasCode = values.count(kKindCode) != 0;
      bool hasPhase = values.count(kKindPhase) != 0;
      // Example: Doppler 1000, wavelength 0.19 and dt 1.0 give v of about 1.00000063, so the code
      // correction is about -1.00000063 and the phase correction is about -5.263.
      if (hasCode) values[kKindCodeCorrection] = -v;
      if (hasPhase) values[kKindPhaseCorrection] = -v / lambda;
    }
  }
}

// epochMarker and the signal history are left alone; ResetSignalHistory clears those, so
// loss-of-lock tracking survives an epoch reset.
void CGnssEpochBuilder::ResetEpochStore() {
  m_store.satellites.clear();
  m_store.satelliteInfo.clear();
  m_store.observationTypes.clear();
  m_store.epochValues.clear();
  m_store.time.week = 0;
  m_store.time.secondsOfWeek = 0.0;
  m_store.clockOffset = 0.0;
  m_store.values[0] = m_store.values[1] = m_store.values[2] = 0.0;
  std::memset(m_store.epochExtra, 0, sizeof m_store.epochExtra);
  std::memset(m_store.reserved, 0, sizeof m_store.reserved);
}

// Once the history is empty, the next TrackLossOfLock has nothing to compare with and sets no
// loss-of-lock flags.
int CGnssEpochBuilder::ResetSignalHistory() {
  m_store.epochMarker = 0;
  m_signalHistory.clear();
  return 0;
}

int CGnssEpochBuilder::CopyEpoch(const EpochStore& source, const EpochSummary& summary) {
  m_epoch.time = source.time;
  m_epoch.clockOffset = source.clockOffset;
  std::memcpy(m_epoch.epochExtra, source.epochExtra, sizeof m_epoch.epochExtra);
  std::memset(m_epoch.reserved, 0, sizeof m_epoch.reserved);
  m_epoch.epochValues = source.epochValues;
  m_epoch.satelliteInfo = source.satelliteInfo;
  // The type table rarely changes between epochs: copied only when it does.
  if (m_epoch.observationTypes != source.observationTypes) m_epoch.observationTypes = source.observationTypes;
  // Satellites kept from the last epoch keep their nodes and value storage.
  auto at = m_epoch.satellites.begin();
  // Both maps are ordered by key, so one pass merges them. Example: target {3, 5, 9}, source {5,
  // 12}: 3 is erased, 5 is reused, 9 is erased, 12 is inserted. Keys of 0 or less are skipped.
  for (const auto& [number, sat] : source.satellites) {
    if (number <= 0) continue;
    while (at != m_epoch.satellites.end() && at->first < number) at = m_epoch.satellites.erase(at);
    if (at == m_epoch.satellites.end() || at->first != number) at = m_epoch.satellites.emplace_hint(at, number, SatelliteEpochData{});
    SatelliteEpochData& out = at->second;
    ++at;
    // clear keeps the vector's capacity, so a reused satellite refills without reallocating.
    // Values are flattened by signal code, then by kind, in ascending order.
    out.values.clear();
    out.satelliteNumber = sat.satelliteNumber;
    out.glonassChannel = sat.glonassChannel;
    out.satelliteWord = sat.satelliteWord;
    // Same fallback as in CorrectClockOffset: an unknown channel, -100, is read from the summary
    // at index number - 38.
    if (number >= 38 && number <= 61 && out.glonassChannel == -100)
      out.glonassChannel = summary.GlonassChannels[number - 38];
    for (const auto& [code, values] : sat.signals) {
      for (const auto& [kind, value] : values) {
        ObservationValue item{};
        item.signalCode = static_cast<std::int16_t>(code);
        item.kind = static_cast<std::int16_t>(kind);
        item.value = value;
        out.values.push_back(item);
      }
    }
  }
  // Whatever lies past the last source satellite belongs to satellites absent from this epoch.
  m_epoch.satellites.erase(at, m_epoch.satellites.end());
  return 1;
}
