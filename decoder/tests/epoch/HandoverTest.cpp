// Decoded RTCM 3 messages into epochs, and the epoch bookkeeping.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GnssDecoder.h"

namespace {

// Each instance owns its own decoder: the constructor expects GetGpsDataPointer to return 1, and
// the destructor frees the decoder, so every test or loop pass starts from an empty store.
struct Fixture {
  Fixture() { EXPECT_EQ(GetGpsDataPointer(&d, 0, nullptr, nullptr, nullptr, nullptr), 1); }
  ~Fixture() { FreeDataPointer(d); }
  int Send(int command, const Rtcm3Body* body) {
    Rtcm3Message m{};
    m.body = body;
    int r = CopyRtcmv3TOGnssData(d, command, &m);
    // Every hand-over, whatever the command, must point the message's epoch at the decoder's own
    // store.
    EXPECT_EQ(m.epoch, &d->m_store);
    return r;
  }
  CGnssDecoder* d = nullptr;
};

// Every frequency gets a strength of 45 except index 1, which gets -1; the test below expects that
// second-frequency signal to have no strength kind.
Rtcm3LegacySatellite Legacy(int satellite, int word = 0) {
  Rtcm3LegacySatellite r{};
  r.satellite = satellite;
  r.word = word;
  for (int f = 0; f < 3; ++f) {
    r.phase[f] = 1.1e8 + f;
    r.code[f] = 2.1e7 + f;
    r.strength[f] = f == 1 ? -1.0 : 45.0;
    r.lockTime[f] = 100.0;
  }
  return r;
}

// The declared count and the records actually present are separate arguments, so a body can claim
// more satellites than lie between first and end.
Rtcm3Body LegacyBody(int number, int ms, const Rtcm3LegacySatellite* first, int count, int present) {
  Rtcm3Body b{};
  b.messageNumber = number;
  b.epochMs = ms;
  b.satelliteCount = count;
  b.firstSatellite = first;
  b.endSatellite = first + present;
  b.frequencyPresent[0] = b.frequencyPresent[1] = 1;
  return b;
}

TEST(Handover, LegacyMessagesAndTheirNumbers) {
  Fixture f;
  Rtcm3LegacySatellite gps[1] = {Legacy(5)};
  // 345600000 ms is 345600 s into week 1800, which the command supplies.
  Rtcm3Body b1004 = LegacyBody(1004, 345600000, gps, 1, 1);
  EXPECT_EQ(f.Send(1800, &b1004), 1);
  const EpochStore& s = f.d->m_store;
  ASSERT_EQ(s.satellites.count(5), 1u);
  const auto& sig = s.satellites.at(5).signals;
  ASSERT_EQ(sig.size(), 2u);
  EXPECT_EQ(sig.at(0).size(), 4u);   // kinds 0, 1, 3, 4
  EXPECT_EQ(sig.at(11).size(), 3u);  // no strength on the second frequency
  EXPECT_EQ(s.observationTypes.at(0), (std::set<int>{0, 1, 3}));
  EXPECT_EQ(s.time.week, 1800);
  EXPECT_EQ(s.time.secondsOfWeek, 345600.0);

  Rtcm3LegacySatellite bds[1] = {Legacy(7)};
  // 604790000 ms is 604790 s; 604790 + 14 = 604804 passes 604800 by 4, giving week 1801 and 4 s.
  // The satellite is stored under key 160 + 7.
  Rtcm3Body b4001 = LegacyBody(4001, 604790000, bds, 1, 1);
  f.Send(1800, &b4001);
  EXPECT_EQ(s.satellites.count(167), 1u);
  // 604790 + 14 s passes the week: normalised into the next week.
  EXPECT_EQ(s.time.week, 1801);
  EXPECT_DOUBLE_EQ(s.time.secondsOfWeek, 4.0);

  // Word 12 gives channel 12 - 7 = 5, and slot 3 is stored under key 37 + 3 = 40.
  Rtcm3LegacySatellite glo[1] = {Legacy(3, 12)};
  Rtcm3Body b1012 = LegacyBody(1012, 0, glo, 1, 1);
  f.Send(1800, &b1012);
  ASSERT_EQ(s.satellites.count(40), 1u);
  EXPECT_EQ(s.satellites.at(40).glonassChannel, 5);
  EXPECT_EQ(s.time.week, 1801);  // 1012 keeps the time

  // A count beyond the records present reads only the records present.
  Rtcm3LegacySatellite two[2] = {Legacy(9), Legacy(10)};
  Rtcm3Body lying = LegacyBody(1004, 0, two, 50, 2);
  f.Send(1800, &lying);
  EXPECT_EQ(s.satellites.count(9) + s.satellites.count(10), 2u);
  // Null first and end pointers with a count of 5 must read nothing and still return 1.
  Rtcm3Body nulls = LegacyBody(1004, 0, nullptr, 5, 0);
  nulls.endSatellite = nullptr;
  EXPECT_EQ(f.Send(1800, &nulls), 1);

  // A body with message number 1005 and no satellites must return 1 and add no satellites.
  Rtcm3Body b1005{};
  b1005.messageNumber = 1005;
  size_t before = s.satellites.size();
  EXPECT_EQ(f.Send(1800, &b1005), 1);
  EXPECT_EQ(s.satellites.size(), before);

  // Command -1 with no body clears the store's satellites and observation types.
  EXPECT_EQ(f.Send(-1, nullptr), 1);
  EXPECT_TRUE(s.satellites.empty());
  EXPECT_TRUE(s.observationTypes.empty());
}

TEST(Handover, MsmTimesAcrossWeekEdges) {
  struct Case {
    int number, command, glonassDay;
    double seconds;
    int week;
    double sow;
  } cases[] = {
      // GLONASS day 0 at 01:00 Moscow is 22:00 UTC of the previous GPS day: last week.
      {1087, 2000, 0, 3600.0, 1999, 604800.0 - 7200.0 + 18.0},
      {1127, 2000, 0, 604790.0, 2000, 604804.0 - 604800.0 + 604800.0 - 604800.0},
      {1077, 2000, 0, 1000.0, 2000, 1000.0},
  };
  for (const auto& c : cases) {
    Fixture f;
    Rtcm3Body b{};
    b.messageNumber = c.number;
    b.glonassDay = c.glonassDay;
    b.epochSeconds = c.seconds;
    // The satellite has channel -3 and two items for signal code 0: kind 0, then kind 5. Only kind
    // 0 may be stored.
    Rtcm3MsmSatellite sat;
    sat.glonassChannel = -3;
    ObservationValue v{};
    v.signalCode = 0;
    v.kind = 0;
    v.value = 2.2e7;
    sat.items.push_back(v);
    v.kind = 5;
    sat.items.push_back(v);
    b.msmSatellites[4] = sat;
    f.Send(c.command, &b);
    const EpochStore& s = f.d->m_store;
    int expectedWeek = c.number == 1127 ? 2001 : c.week;
    double expectedSow = c.number == 1127 ? 4.0 : c.sow;
    EXPECT_EQ(s.time.week, expectedWeek) << c.number;
    EXPECT_NEAR(s.time.secondsOfWeek, expectedSow, 1e-9) << c.number;
    // The store key is the system base plus the body key 4: 37 for 1087, 160 for 1127 and 0 for
    // 1077.
    int base = c.number == 1087 ? 37 : c.number == 1127 ? 160 : 0;
    ASSERT_EQ(s.satellites.count(base + 4), 1u);
    EXPECT_EQ(s.satellites.at(base + 4).signals.at(0).size(), 1u);  // kind 5 not stored
  }
  // Command 0 keeps the time.
  Fixture f;
  Rtcm3Body b{};
  b.messageNumber = 1077;
  b.epochSeconds = 50.0;
  // The time is preset to 7 s so the check can tell whether the body's 50 s was applied under
  // command 0.
  f.d->m_store.time.secondsOfWeek = 7.0;
  f.Send(0, &b);
  EXPECT_EQ(f.d->m_store.time.secondsOfWeek, 7.0);
}

TEST(Bookkeeping, TypesLossOfLockAndClockCorrection) {
  Fixture f;
  EpochStore& s = f.d->m_store;
  s.satellites[5].satelliteNumber = 5;
  s.satellites[5].signals[0] = {{0, 2e7}, {1, 1e8}, {3, 40}};
  s.satellites[5].signals[11] = {{0, 2e7}, {1, 1e8}, {3, 40}};
  s.satellites[165].satelliteNumber = 165;
  s.satellites[165].signals[10] = {{0, 2e7}, {1, 1e8}};
  // The observation types are collected from the satellites' signals as they stand, so these keys
  // and kind sets follow from the signals set up above.
  f.d->RegisterObservationTypes();
  EXPECT_EQ(s.observationTypes.at(0), (std::set<int>{0, 1, 3}));
  EXPECT_EQ(s.observationTypes.at(310), (std::set<int>{0, 1}));

  // Loss of lock: 120 -> 3 next epoch flags; after 59 absent epochs it does not.
  for (int absent : {0, 59}) {
    Fixture g;
    EpochStore& t = g.d->m_store;
    t.satellites[5].satelliteNumber = 5;
    // Kind 4 drops from 120 to 3 between two present epochs, which must add kind 6 to the signal;
    // with 59 empty epochs in between, it must not.
    t.satellites[5].signals[0] = {{4, 120.0}};
    g.d->TrackLossOfLock();
    t.satellites.clear();
    for (int i = 0; i < absent; ++i) g.d->TrackLossOfLock();
    t.satellites[5].satelliteNumber = 5;
    t.satellites[5].signals[0] = {{4, 3.0}};
    g.d->TrackLossOfLock();
    EXPECT_EQ(t.satellites[5].signals[0].count(6), absent == 0 ? 1u : 0u) << absent;
  }
  // SBAS never enters the history.
  Fixture h;
  h.d->m_store.satellites[125].satelliteNumber = 125;
  h.d->m_store.satellites[125].signals[0] = {{4, 5.0}};
  h.d->TrackLossOfLock();
  EXPECT_TRUE(h.d->m_signalHistory.empty());

  // Clock correction: none below 0.2 m; GLONASS channel from the summary.
  for (double offset : {0.15, -0.2}) {
    Fixture c;
    EpochStore& t = c.d->m_store;
    t.clockOffset = offset;
    // The summary's channel table is indexed by slot - 1, so index 2 is slot 3, which is stored
    // under key 40.
    c.d->m_summary.GlonassChannels[2] = -4;  // slot 3
    t.satellites[40].satelliteNumber = 40;
    t.satellites[40].signals[0] = {{0, 2e7}, {1, 1e8}, {2, -500.0}};
    c.d->CorrectClockOffset(&c.d->m_summary);
    const SignalValues& v = t.satellites[40].signals[0];
    if (offset == 0.15) {
      EXPECT_EQ(v.count(50), 0u);
      continue;
    }
    EXPECT_EQ(t.satellites[40].glonassChannel, -4);
    // GLONASS L1 wavelength for channel -4: c / (1602 MHz - 4 × 0.5625 MHz).
    double lambda = 299792458.0 / (1602e6 - 4 * 562500.0);
    // The expected correction is (1 - Doppler × λ / c) × offset, with the constant being 1/c. Kind
    // 50 must hold its negative in metres and kind 51 the same in cycles.
    double u = (-500.0 * lambda * 3.3356409519815204e-09 + 1.0) * offset;
    EXPECT_DOUBLE_EQ(v.at(50), -u);
    EXPECT_DOUBLE_EQ(v.at(51), -u / lambda);
  }
}

TEST(EpochCopy, GlonassChannelFromTheSummary) {
  Fixture f;
  EpochStore s{};
  s.satellites[41].satelliteNumber = 41;
  s.satellites[41].signals[0][0] = 2e7;
  s.satellites[0].satelliteNumber = 0;
  GnssEpoch* out = nullptr;
  // Satellite 0 must be left out of the copy, and satellite 41, given no channel in the input,
  // must get 6 from the decoder's summary.
  ASSERT_EQ(CopyTOGnssEpoch40(f.d, &s, &out), 1);
  ASSERT_EQ(out->satellites.size(), 1u);
  EXPECT_EQ(out->satellites.at(41).glonassChannel, 6);
}

}  // namespace
