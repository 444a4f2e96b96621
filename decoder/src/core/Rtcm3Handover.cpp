// Decoded RTCM 3 messages merged into the working epoch.
#include <cmath>

#include "core/GnssDecoder.h"
#include "epoch/GnssTimeConversion.h"

namespace {

// Seconds in a week, 7 * 86400.
constexpr double kSecondsPerWeek = 604800.0;

// Seconds of week into [0, 604800), the carry going into the week.
void SetEpochTime(EpochStore* store, int week, double secondsOfWeek) {
  // Example: week 1800 and -3 s give floor(-3 / 604800) = -1, which is 604797 s in week 1799. A
  // non-finite time becomes 0 s of the given week.
  if (std::isfinite(secondsOfWeek)) {
    double weeks = std::floor(secondsOfWeek / kSecondsPerWeek);
    secondsOfWeek -= weeks * kSecondsPerWeek;
    week += static_cast<int>(weeks);
  } else {
    secondsOfWeek = 0.0;
  }
  store->time.week = week;
  store->time.secondsOfWeek = secondsOfWeek;
  decoder::GpsTimeToCalendar(&store->time);
}

SatelliteObservations& EpochSatellite(CGnssDecoder* d, int number) {
  auto it = d->m_store.satellites.find(number);
  if (it == d->m_store.satellites.end()) {
    // A satellite seen for the first time in the epoch starts from a freshly reset template.
    CGnssEpochBuilder::ResetSatelliteTemplate(&d->m_template);
    it = d->m_store.satellites.emplace(number, d->m_template).first;
  }
  // Set on every lookup, so the record always carries its epoch number.
  it->second.satelliteNumber = number;
  return it->second;
}

// How many legacy records the body really holds.
size_t LegacyCount(const Rtcm3Body& body) {
  // Null or inverted bounds mean there are no records.
  if (!body.firstSatellite || !body.endSatellite || body.endSatellite < body.firstSatellite) return 0;
  size_t present = static_cast<size_t>(body.endSatellite - body.firstSatellite);
  size_t claimed = body.satelliteCount > 0 ? static_cast<size_t>(body.satelliteCount) : 0;
  // Takes the smaller of the records between the two pointers and the count the message claims, so
  // neither one is overrun.
  return std::min(present, claimed);
}

void Legacy(CGnssDecoder* d, int week, const Rtcm3Body& body) {
  const int n = body.messageNumber;
  // Every legacy message except 1004 is treated as BDS: 14 s is added to the time and 160 to the
  // satellite numbers.
  const bool bds = n != 1004;
  SetEpochTime(&d->m_store, week, body.epochMs * 0.001 + (bds ? 14.0 : 0.0));
  // The third frequency is registered only for 1104; the other numbers use keys 0 and 11.
  const int typeKeys[3] = {n == 1104 ? 300 : 0, n == 1104 ? 310 : 11, 320};
  const int codes[3] = {0, n == 1104 ? 10 : 11, 20};
  for (int f = 0; f < 3; ++f) {
    if (!body.frequencyPresent[f]) continue;
    if (f == 2 && n != 1104) continue;
    std::set<int>& kinds = d->m_store.observationTypes[typeKeys[f]];
    // Registers the code, phase and strength kinds for each present frequency.
    kinds.insert({0, 1, 3});
  }
  size_t count = LegacyCount(body);
  for (size_t i = 0; i < count; ++i) {
    const Rtcm3LegacySatellite& r = body.firstSatellite[i];
    SatelliteObservations& sat = EpochSatellite(d, r.satellite + (bds ? 160 : 0));
    for (int f = 0; f < 3; ++f) {
      if (!body.frequencyPresent[f]) continue;
      SignalValues& v = sat.signals[codes[f]];
      v[1] = r.phase[f];
      v[0] = r.code[f];
      // -1 marks a missing strength, which leaves the stored value as it was.
      if (r.strength[f] != -1.0) v[3] = r.strength[f];
      v[4] = r.lockTime[f];
    }
  }
}

void Glonass1012(CGnssDecoder* d, const Rtcm3Body& body) {
  // Uses fixed type keys 100 and 111; this message does not touch the store's epoch time.
  d->m_store.observationTypes[100].insert({0, 1});
  d->m_store.observationTypes[111].insert({0, 1});
  size_t count = LegacyCount(body);
  const int codes[2] = {0, 11};
  for (size_t i = 0; i < count; ++i) {
    const Rtcm3LegacySatellite& r = body.firstSatellite[i];
    // GLONASS satellites are numbered from 38, so slot 1 becomes 38.
    SatelliteObservations& sat = EpochSatellite(d, r.satellite + 37);
    for (int f = 0; f < 2; ++f) {
      if (!body.frequencyPresent[f]) continue;
      SignalValues& v = sat.signals[codes[f]];
      v[1] = r.phase[f];
      v[0] = r.code[f];
      if (r.strength[f] != -1.0) v[3] = r.strength[f];
      v[4] = r.lockTime[f];
    }
    // word - 7 gives the frequency channel, e.g. word 3 gives -4.
    sat.glonassChannel = static_cast<std::int8_t>(r.word - 7);
  }
}

// Base of the satellite numbers of an MSM message, -1 when it is none.
int MsmBase(int n) {
  if (n >= 1071 && n <= 1077) return 0;
  if (n >= 1081 && n <= 1087) return 37;
  if (n >= 1091 && n <= 1097) return 1024;
  // 1104 is left out here because HandOverRtcm3 sends it down the legacy path.
  if ((n >= 1101 && n <= 1103) || (n >= 1105 && n <= 1107)) return 100;
  if (n >= 1111 && n <= 1117) return 1280;
  if (n >= 1121 && n <= 1127) return 160;
  return -1;
}

void Msm(CGnssDecoder* d, int command, const Rtcm3Body& body, int base) {
  if (command > 0) {
    // command is the GPS week when positive; otherwise only the observations are merged and the
    // time is left alone.
    double sow = body.epochSeconds;
    if (base == 160) sow += 14.0;
    if (base == 37) {
      // The GLONASS day and seconds become seconds of week minus 10800 s (three hours), before
      // leap seconds are added.
      sow = body.glonassDay * 86400.0 + body.epochSeconds - 10800.0;
      // The leap seconds of the moment itself; near a week edge the lookup
      // uses the normalised time.
      double weeks = std::floor(sow / kSecondsPerWeek);
      // Example: a time of 604810 s gives weeks = 1, so the table is looked up at week command +
      // 1, second 10.
      sow += decoder::LeapSecondsAt(d->m_leapTable, command + static_cast<int>(weeks), sow - weeks * kSecondsPerWeek);
    }
    SetEpochTime(&d->m_store, command, sow);
  }
  // Uses the type-key offset of the system's first satellite number, e.g. base 1024 checks 1025,
  // which is Galileo and gives 400.
  int offset = TypeKeyOffset(base + 1);
  for (const auto& [number, msm] : body.msmSatellites) {
    SatelliteObservations& sat = EpochSatellite(d, base + number);
    sat.glonassChannel = msm.glonassChannel;
    for (const ObservationValue& item : msm.items) {
      // Kinds 5 and 6 are neither stored nor registered.
      if (item.kind == 5 || item.kind == 6) continue;
      sat.signals[item.signalCode][item.kind] = item.value;
      d->m_store.observationTypes[item.signalCode + offset].insert(item.kind);
    }
  }
}

}  // namespace

int HandOverRtcm3(CGnssDecoder* d, int command, Rtcm3Message* message) {
  // The epoch pointer is handed back for every command, including reset and complete, and before
  // the lock is taken.
  if (message) message->epoch = &d->m_store;
  DecoderLockGuard lock(d, INFINITE);
  // A reset empties the epoch and clears its marker.
  if (command == -1) {
    d->ResetEpochStore();
    d->m_store.epochMarker = 0;
    return 1;
  }
  if (command == -2) {
    d->RegisterObservationTypes();
    return 1;
  }
  // A message without a body is accepted and ignored.
  if (!message || !message->body) return 1;
  const Rtcm3Body& body = *message->body;
  int n = body.messageNumber;
  if (n == 1004 || n == 1104 || n == 4001 || n == 4044) {
    Legacy(d, command, body);
  } else if (n == 1012) {
    Glonass1012(d, body);
  } else {
    int base = MsmBase(n);
    // Message numbers outside every recognised range are dropped.
    if (base >= 0) Msm(d, command, body, base);
  }
  return 1;
}
