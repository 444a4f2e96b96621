// u-blox binary framing: B5 62, class, id, 16-bit length, payload, Fletcher
// checksum over class..payload (+8 around the payload). RXM-RAW (02 10)
// fills the epoch store and completes one epoch per frame; other frames are
// copied to the text buffer and the loop goes on.
#include <chrono>
#include <cmath>

#include "PluginSupport.h"

namespace {

int FrameLength(void*, int, const unsigned char* h) { return static_cast<int>(testplugin::U16(h + 4)); }

int Verify(void*, int, const unsigned char* f, int size, char*) {
  if (size < 8) return 0;
  std::uint8_t a = 0, b = 0;
  for (int i = 2; i < size - 2; ++i) {
    a = static_cast<std::uint8_t>(a + f[i]);
    b = static_cast<std::uint8_t>(b + a);
  }
  return a == f[size - 2] && b == f[size - 1] ? 1 : 0;
}

template <typename T>
T Get(const unsigned char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void SetTime(GnssTime& t, int week, double secondsOfWeek) {
  using namespace std::chrono;
  const double dayCount = std::floor(secondsOfWeek / 86400.0);
  const sys_days day = sys_days{year{1980} / January / 6} + days{week * 7 + static_cast<int>(dayCount)};
  const year_month_day ymd{day};
  const double inDay = secondsOfWeek - dayCount * 86400.0;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(inDay / 3600);
  t.minute = static_cast<int>((inDay - t.hour * 3600) / 60);
  t.second = inDay - t.hour * 3600 - t.minute * 60;
  t.dayOfYear = (day - sys_days{ymd.year() / January / 1}).count() + 1;
  t.week = week;
  t.secondsOfWeek = secondsOfWeek;
}

// RXM-RAW: iTOW (ms), week, count, then 24 bytes a satellite: carrier phase
// (cycles), pseudorange (m), Doppler (Hz), number, quality, C/N0, loss of lock.
void DecodeRaw(const unsigned char* payload, int length, EpochStore& store) {
  store.satellites.clear();
  store.epochValues.clear();
  store.clockOffset = 0;
  SetTime(store.time, Get<std::int16_t>(payload + 4), Get<std::int32_t>(payload) * 0.001);
  const int count = payload[6];
  for (int i = 0; i < count && 8 + 24 * (i + 1) <= length; ++i) {
    const unsigned char* p = payload + 8 + 24 * i;
    const int number = p[20];
    const bool sbas = number >= 120 && number <= 158;
    if (!(number >= 1 && number <= 32) && !sbas) continue;
    SatelliteObservations& sat = store.satellites[number];
    sat.satelliteNumber = number;
    SignalValues& v = sat.signals[0];
    v[kKindCode] = Get<double>(p + 8);
    if (static_cast<std::int8_t>(p[21]) >= 5) v[kKindPhase] = Get<double>(p);
    v[kKindDoppler] = Get<float>(p + 16);
    v[kKindStrength] = static_cast<std::int8_t>(p[22]);
    if (p[23] & 1) v[kKindLossOfLock] = 1;
  }
}

int Decode(const unsigned char* frame, int size, int, char* text, int* textLength, int* counter,
           DecodeResultPointers* results, const double*, void*) {
  if (size <= 0) return 0;
  testplugin::CopyText(frame, size, text, textLength, counter);
  if (frame[2] != 0x02 || frame[3] != 0x10 || !results || !results->Store) return 0;
  const int length = static_cast<int>(testplugin::U16(frame + 4));
  if (length < 8) return 0;
  DecodeRaw(frame + 6, length, *results->Store);
  results->Status->ResultKind = 1;
  return 1;
}

}  // namespace

TEST_PLUGIN_EXPORT void JudgementType(DecoderPluginDesc* d) {
  testplugin::Describe(d, "UBX", 60);
  testplugin::AddPattern(d, 0, "\xB5\x62", 2, 6, 8);
  testplugin::SetCallbacks(d, 1, FrameLength, Verify, Decode);
}
