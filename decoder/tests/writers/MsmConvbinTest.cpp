// The packed multi-signal blocks of record 1004 against RTKLIB's decoder:
// each system block is taken apart by its field widths and re-wrapped as a
// real MSM7 message (header with the epoch time, half-cycle bits 0, CRC-24Q),
// then `convbin -r rtcm3` turns the stream into RINEX 3.02 and its values are
// compared with the epochs that were written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Bits.h"
#include "support/Peers.h"
#include "support/RinexReader.h"
#include "writers/OutputWriter.h"
#include "writers/RawRecord.h"

namespace {

namespace fs = std::filesystem;
using decodertest::HavePeer;
using decodertest::RunCommand;

constexpr double kC = 299792458.0;

using decodertest::BitReader;
using decodertest::BitWriter;

std::uint32_t Crc24q(const std::vector<std::uint8_t>& b) { return decodertest::Crc24q(b.data(), b.size()); }

// One block of the record as its fields.
struct Block {
  int system = 0;
  std::uint64_t satelliteMask = 0, signalMask = 0;
  std::vector<int> cellMask;
  int satellites = 0, signals = 0;
  bool lockFlag = false, angleFlag = false;
  std::vector<std::uint64_t> roughMs, extended, roughModulo, roughRate;
  std::vector<std::uint64_t> finePseudorange, finePhase, lock, strength, fineRate;
};

Block ParseBlock(const std::uint8_t* p, size_t bytes) {
  BitReader r(p, bytes);
  Block b;
  b.system = static_cast<int>(r.Get(8));
  b.satelliteMask = r.Get(64);
  b.signalMask = r.Get(32);
  b.satellites = __builtin_popcountll(b.satelliteMask);
  b.signals = __builtin_popcountll(b.signalMask);
  int cells = 0;
  for (int i = 0; i < b.satellites * b.signals; ++i) {
    b.cellMask.push_back(static_cast<int>(r.Get(1)));
    cells += b.cellMask.back();
  }
  b.lockFlag = r.Get(1) != 0;
  b.angleFlag = r.Get(1) != 0;
  if (b.angleFlag) r.Get(16 * b.satellites);  // azimuths, then elevations
  for (int i = 0; i < b.satellites; ++i) b.roughMs.push_back(r.Get(8));
  for (int i = 0; i < b.satellites; ++i) b.extended.push_back(b.system == 2 ? r.Get(4) : 0);
  for (int i = 0; i < b.satellites; ++i) b.roughModulo.push_back(r.Get(10));
  for (int i = 0; i < b.satellites; ++i) b.roughRate.push_back(r.Get(14));
  for (int i = 0; i < cells; ++i) b.finePseudorange.push_back(r.Get(20));
  for (int i = 0; i < cells; ++i) b.finePhase.push_back(r.Get(24));
  for (int i = 0; i < cells; ++i) b.lock.push_back(b.lockFlag ? r.Get(10) : 0);
  for (int i = 0; i < cells; ++i) b.strength.push_back(r.Get(10));
  for (int i = 0; i < cells; ++i) b.fineRate.push_back(r.Get(15));
  EXPECT_LT(bytes * 8 - r.At(), 8u) << "padding only after the last field";
  return b;
}

// The MSM7 frame of a block; time fields as each system counts them.
std::vector<std::uint8_t> Msm7Frame(const Block& b, const GnssTime& t, bool more) {
  const int number = b.system == 1 ? 1077 : b.system == 2 ? 1087 : b.system == 3 ? 1097
                   : b.system == 4 ? 1107 : b.system == 5 ? 1117 : 1127;
  const long long gpsMs = std::llround(t.secondsOfWeek * 1000);
  BitWriter w;
  w.Put(number, 12);
  w.Put(0, 12);  // station
  if (b.system == 2) {
    // Moscow time of day (UTC + 3 h, GPS - 18 s in 2019) and the day of week.
    long long ms = gpsMs - 18000 + 3 * 3600000LL;
    ms = (ms % 604800000 + 604800000) % 604800000;
    w.Put(ms / 86400000, 3);
    w.Put(ms % 86400000, 27);
  } else if (b.system == 6) {
    w.Put((gpsMs - 14000 + 604800000) % 604800000, 30);
  } else {
    w.Put(gpsMs, 30);
  }
  w.Put(more ? 1 : 0, 1);
  w.Put(0, 3);  // IODS
  w.Put(0, 7);
  w.Put(0, 2);
  w.Put(0, 2);
  w.Put(0, 1);
  w.Put(0, 3);
  w.Put(b.satelliteMask, 64);
  w.Put(b.signalMask, 32);
  for (int c : b.cellMask) w.Put(c, 1);
  for (auto v : b.roughMs) w.Put(v, 8);
  for (auto v : b.extended) w.Put(v, 4);
  for (auto v : b.roughModulo) w.Put(v, 10);
  for (auto v : b.roughRate) w.Put(v, 14);
  for (auto v : b.finePseudorange) w.Put(v, 20);
  for (auto v : b.finePhase) w.Put(v, 24);
  for (auto v : b.lock) w.Put(v, 10);
  for (size_t i = 0; i < b.finePhase.size(); ++i) w.Put(0, 1);  // half-cycle ambiguity
  for (auto v : b.strength) w.Put(v, 10);
  for (auto v : b.fineRate) w.Put(v, 15);
  std::vector<std::uint8_t> payload = w.Bytes();
  std::vector<std::uint8_t> frame = {0xD3, static_cast<std::uint8_t>(payload.size() >> 8),
                                     static_cast<std::uint8_t>(payload.size() & 0xFF)};
  frame.insert(frame.end(), payload.begin(), payload.end());
  const std::uint32_t crc = Crc24q(frame);
  frame.push_back(static_cast<std::uint8_t>(crc >> 16));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  frame.push_back(static_cast<std::uint8_t>(crc));
  return frame;
}

// A satellite of the made-up epoch: number, its RINEX id, signal codes with
// the RINEX band each gets and the carrier frequency.
struct Signal {
  int code;
  char band;
  double frequency;
};
struct Satellite {
  int number;
  const char* id;
  int channel;
  std::vector<Signal> signals;
};

const std::vector<Satellite>& Satellites() {
  static const std::vector<Satellite> kSatellites = {
      {5, "G05", -100, {{0, '1', 1575.42e6}, {11, '2', 1227.60e6}, {20, '5', 1176.45e6}}},
      {12, "G12", -100, {{0, '1', 1575.42e6}, {11, '2', 1227.60e6}}},
      {41, "R04", -4, {{0, '1', 1602e6 - 4 * 0.5625e6}, {10, '2', 1246e6 - 4 * 0.4375e6}}},
      {55, "R18", 6, {{0, '1', 1602e6 + 6 * 0.5625e6}}},
      {1035, "E11", -100, {{0, '1', 1575.42e6}, {10, '7', 1207.14e6}, {20, '5', 1176.45e6}}},
      {167, "C07", -100, {{0, '1', 1561.098e6}, {10, '7', 1207.14e6}}},
      {1281, "J01", -100, {{0, '1', 1575.42e6}, {20, '5', 1176.45e6}}},
      // Blocks key SBAS satellites at PRN - 100; convbin counts MSM SBAS
      // satellites from PRN 120, so S23 comes back as S42.
      {123, "S42", -100, {{0, '1', 1575.42e6}}},
  };
  return kSatellites;
}

// Values of a signal at epoch k; `drift` metres added to the phase from the
// second epoch on.
struct Values {
  double code, phase, doppler, strength, lock;
};
Values ValuesAt(const Satellite& s, const Signal& g, int k, double drift) {
  const double lambda = kC / g.frequency;
  Values v;
  // Signals of one satellite a metre or so apart, as real ones are: the fine
  // range field holds only 2^-10 ms beyond the satellite's truncated rough range.
  v.code = 20000000.0 + s.number * 1234.567 + g.code * 0.05 + k * 150.25;
  v.phase = v.code / lambda + 0.375 + (k > 0 ? drift / lambda : 0.0);
  // One range rate per satellite: the signals' Dopplers differ by their wavelengths.
  v.doppler = (-234.5678 - s.number * 0.01) / lambda + g.code * 0.001;
  v.strength = 38.5 + g.code * 0.25;
  v.lock = 60000.0 + k * 1000.0;
  return v;
}

GnssEpoch EpochAt(int k, double drift) {
  GnssEpoch e{};
  e.time.year = 2019;
  e.time.month = 6;
  e.time.day = 1;
  e.time.hour = 12;
  e.time.second = k;
  decoder::CalendarToGpsWeek(2019, 6, 1, 12, 0, k, &e.time.week, &e.time.secondsOfWeek);
  for (const Satellite& s : Satellites()) {
    SatelliteEpochData& d = e.satellites[s.number];
    d.satelliteNumber = s.number;
    d.glonassChannel = static_cast<std::int8_t>(s.channel);
    for (const Signal& g : s.signals) {
      const Values v = ValuesAt(s, g, k, drift);
      for (auto [kind, value] : {std::pair{0, v.code}, {1, v.phase}, {2, v.doppler}, {3, v.strength}, {4, v.lock}}) {
        ObservationValue o{};
        o.signalCode = static_cast<std::int16_t>(g.code);
        o.kind = static_cast<std::int16_t>(kind);
        o.value = value;
        d.values.push_back(o);
      }
    }
  }
  // Angles for one satellite put the angle bytes into its block.
  e.satelliteInfo[5] = SatelliteInfo{1.0, 0.5, {}};
  return e;
}

class MsmConvbin : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePeer("convbin")) SKIP_OR_FAIL_UNDER_CI() << "RTKLIB's convbin (package rtklib) is needed";
    dir = fs::temp_directory_path() / ("decoder_msm_" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  // The MSM7 stream of the given epochs' 1004 records, as convbin reads it.
  decodertest::Observations Convert(const std::vector<GnssEpoch>& epochs, int* blocksSeen, size_t typeChars = 2) {
    std::vector<std::uint8_t> stream;
    *blocksSeen = 0;
    for (const GnssEpoch& e : epochs) {
      EXPECT_EQ(w->RawRecord(1004, &e, nullptr), 1);
      const std::uint8_t* r = reinterpret_cast<const std::uint8_t*>(w->m_output);
      const size_t length = static_cast<size_t>(w->m_length);
      EXPECT_EQ(r[20], 3);
      EXPECT_EQ(r[21], 0);
      const int count = r[22];
      size_t at = 23;
      std::vector<Block> blocks;
      for (int i = 0; i < count; ++i) {
        const size_t blockLength = r[at] | (r[at + 1] << 8);  // bytes + 2
        EXPECT_LE(at + blockLength, length);
        blocks.push_back(ParseBlock(r + at + 2, blockLength - 2));
        at += blockLength;
      }
      EXPECT_EQ(at, length);
      for (size_t i = 0; i < blocks.size(); ++i) {
        const auto frame = Msm7Frame(blocks[i], e.time, i + 1 < blocks.size());
        stream.insert(stream.end(), frame.begin(), frame.end());
      }
      *blocksSeen += count;
    }
    const fs::path in = dir / "msm7.rtcm3", out = dir / "msm7.obs";
    std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(stream.data()),
                                               static_cast<std::streamsize>(stream.size()));
    int code = 0;
    RunCommand("convbin -r rtcm3 -tr 2019/06/01 12:00:00 -v 3.02 -od -os -o " + out.string() + " " + in.string() +
                   " >/dev/null 2>&1",
               &code);
    std::ifstream file(out);
    return decodertest::ReadRinex(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()),
                                  typeChars);
  }

  fs::path dir;
  std::unique_ptr<CGnssOutputWriter> w = std::make_unique<CGnssOutputWriter>();
};

// Three epochs of six systems: convbin's code, phase (up to whole cycles),
// Doppler and C/N0 equal the written values within the field resolutions. The
// second epoch's phase drifts 1200 m: the block's offset steps 2000 cycles,
// that cell's lock restarts and convbin flags the loss of lock.
TEST_F(MsmConvbin, EachSystemBlockDecodesToTheEpochValues) {
  constexpr double kDrift = 1200.0;
  std::vector<GnssEpoch> epochs;
  for (int k = 0; k < 3; ++k) epochs.push_back(EpochAt(k, kDrift));
  int blocks = 0;
  const decodertest::Observations obs = Convert(epochs, &blocks);
  EXPECT_EQ(blocks, 3 * 6);
  ASSERT_FALSE(obs.empty()) << "convbin wrote no observations";
  int compared = 0;
  for (int k = 0; k < 3; ++k) {
    char time[40];
    std::snprintf(time, sizeof time, "2019-06-01 12:00:%06.3f", static_cast<double>(k));
    for (const Satellite& s : Satellites()) {
      auto it = obs.find({time, s.id});
      ASSERT_NE(it, obs.end()) << time << " " << s.id;
      for (const Signal& g : s.signals) {
        const Values v = ValuesAt(s, g, k, kDrift);
        const std::string band(1, g.band);
        auto get = [&](char type) {
          auto f = it->second.find(std::string(1, type) + band);
          EXPECT_NE(f, it->second.end()) << s.id << " " << type << band << " at " << time;
          return f == it->second.end() ? decodertest::Observation{} : f->second;
        };
        const double lambda = kC / g.frequency;
        EXPECT_NEAR(get('C').value, v.code, 0.0015) << s.id << band;
        // Whole cycles apart at most: 0 before the drift, 2000 after it.
        const double cycles = v.phase - get('L').value;
        EXPECT_NEAR(cycles, std::round(cycles), 0.002) << s.id << band;
        EXPECT_EQ(std::lround(cycles), k == 0 ? 0 : 2000) << s.id << band << " epoch " << k;
        // RTKLIB marks the start of an arc itself; after that only the restarted lock counts.
        if (k > 0) {
          EXPECT_EQ(get('L').lli, k == 1 ? '1' : ' ') << s.id << band << " epoch " << k;
        }
        // RTKLIB counts Doppler with the opposite sign of the rate field.
        EXPECT_NEAR(-get('D').value, v.doppler, 0.0001 / lambda + 0.001) << s.id << band;
        EXPECT_NEAR(get('S').value, v.strength, 0.0625) << s.id << band;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 3 * 16);
}

// 60 satellites of six systems with more than 64 cells in four of them: each
// such system is split into blocks of whole satellites within 64 cells, and
// convbin finds every satellite with the codes of its blocks.
TEST_F(MsmConvbin, SixtySatellitesSplitIntoBlocksOfAtMost64Cells) {
  struct System {
    int first, count;
    std::vector<int> codes;
    const char* letter;
    int shownOffset;  // satellite number - shown number in convbin's id
  };
  const std::vector<System> systems = {
      {1, 20, {0, 6, 11, 20}, "G", 0},                              // 80 cells
      {38, 8, {0, 1, 10, 11}, "R", 37},                             // 32
      {1025, 12, {0, 1, 10, 20, 30, 31}, "E", 1024},               // 72
      {161, 10, {0, 1, 2, 10, 20, 21, 22}, "C", 160},               // 70
      {1281, 5, {0, 5, 6, 7, 17, 18, 19, 20, 21, 22, 30, 31, 32}, "J", 1280},  // 65
      {120, 5, {0, 20, 21, 22}, "S", 100 - 19},                    // 20; keys count from PRN 100
  };
  GnssEpoch e{};
  e.time.year = 2019;
  e.time.month = 6;
  e.time.day = 1;
  e.time.hour = 12;
  decoder::CalendarToGpsWeek(2019, 6, 1, 12, 0, 0, &e.time.week, &e.time.secondsOfWeek);
  std::map<std::string, std::vector<double>> expected;  // id -> codes
  int satellites = 0;
  for (const System& sys : systems)
    for (int n = sys.first; n < sys.first + sys.count; ++n, ++satellites) {
      SatelliteEpochData& d = e.satellites[n];
      d.satelliteNumber = n;
      d.glonassChannel = static_cast<std::int8_t>(sys.letter[0] == 'R' ? n % 7 - 3 : -100);
      char id[8];
      std::snprintf(id, sizeof id, "%s%02d", sys.letter, n - sys.shownOffset);
      for (int code : sys.codes) {
        ObservationValue o{};
        o.signalCode = static_cast<std::int16_t>(code);
        o.value = 21000000.0 + n * 1000.25 + code * 0.01;
        d.values.push_back(o);
        o.kind = 3;
        o.value = 40.0;
        d.values.push_back(o);
        expected[id].push_back(21000000.0 + n * 1000.25 + code * 0.01);
      }
    }
  ASSERT_EQ(satellites, 60);
  int blocks = 0;
  const decodertest::Observations obs = Convert({e}, &blocks, 3);
  EXPECT_EQ(blocks, 2 + 1 + 2 + 2 + 2 + 1);
  for (const auto& [id, codes] : expected) {
    auto it = obs.find({"2019-06-01 12:00:00.000", id});
    ASSERT_NE(it, obs.end()) << id;
    std::vector<double> back;
    std::string types;
    for (const auto& [type, o] : it->second)
      if (type[0] == 'C') {
        back.push_back(o.value);
        types += type + " ";
      }
    // RTKLIB keeps all of four signals, of more a subset by its own
    // priorities: each one it keeps is one of the codes written.
    if (codes.size() <= 4) {
      EXPECT_EQ(back.size(), codes.size()) << id << ": " << types;
    }
    EXPECT_GE(back.size(), std::min<size_t>(codes.size(), 5)) << id << ": " << types;
    for (double v : back) {
      const bool written = std::any_of(codes.begin(), codes.end(), [&](double c) { return std::fabs(c - v) < 0.0015; });
      EXPECT_TRUE(written) << id << " " << v;
    }
  }
}

// The lock-time indicator against the DF407 table: every indicator's first
// lock time maps to it and the time before maps to the one below.
TEST(LockTimeIndicator, FollowsTheExtendedTable) {
  auto first = [](int i) -> long long {
    if (i < 64) return i;
    const int group = (i - 64) / 32;  // 64-95 -> 0, 96-127 -> 1, ...
    const long long scale = 2LL << group;
    const long long base = 64 + 32 * group;
    long long t0 = 64;
    for (int g = 0; g < group; ++g) t0 += 32 * (2LL << g);
    return t0 + (i - base) * scale;
  };
  EXPECT_EQ(first(64), 64);
  EXPECT_EQ(first(96), 128);
  EXPECT_EQ(first(704), 67108864);
  for (int i = 0; i <= 704; ++i) {
    EXPECT_EQ(LockTimeIndicator(static_cast<int>(first(i))), i) << i;
    if (i > 0) {
      EXPECT_EQ(LockTimeIndicator(static_cast<int>(first(i) - 1)), i - 1) << i;
    }
  }
  EXPECT_EQ(LockTimeIndicator(2000000000), 704);
}

}  // namespace
