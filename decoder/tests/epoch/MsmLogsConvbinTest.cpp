// Recorded MSM7 streams through the hand-over and the 3.02 writer, against
// `convbin -r rtcm3` on the same files. A small MSM7 decoder here turns each
// message into the decoded body, signal identifiers mapped back to signal
// codes by the multi-signal table; messages are handed over until the one
// without the multiple-message bit, then the epoch is completed, copied and
// written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/GnssDecoder.h"
#include "epoch/EpochBuilder.h"
#include "support/Bits.h"
#include "support/Peers.h"
#include "support/RinexReader.h"

namespace {

namespace fs = std::filesystem;
using decodertest::BitReader;
using decodertest::HavePeer;
using decodertest::RunCommand;
using decodertest::SharedData;

// Multiplied by 0.001, this gives metres per light-millisecond, the unit in which MSM ranges are
// read below.
constexpr double kMsmLogsConvbinC = 299792458.0;

// Signal identifier -> signal code, by system (the inverse of the writer's
// multi-signal table).
int CodeOfSignal(int base, int id) {
  struct Row {
    int code, id;
  };
  // There is one table per system base, matching BaseOf. Each row pairs a signal code with its MSM
  // signal identifier.
  static const std::map<int, std::vector<Row>> kTables = {
      {0, {{0, 2}, {1, 3}, {2, 4}, {5, 30}, {6, 31}, {7, 32}, {10, 8}, {11, 9}, {12, 10}, {17, 15}, {18, 16}, {19, 17},
           {20, 22}, {21, 23}, {22, 24}}},
      {37, {{0, 2}, {1, 3}, {10, 8}, {11, 9}}},
      {160, {{0, 2}, {1, 3}, {2, 4}, {10, 14}, {11, 15}, {12, 16}, {20, 8}, {21, 9}, {22, 10}}},
      {1024, {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {10, 14}, {11, 15}, {12, 16}, {20, 22}, {21, 23}, {22, 24},
              {30, 8}, {31, 9}, {32, 11}, {33, 10}, {34, 12}, {40, 18}, {41, 19}, {42, 20}}},
      {100, {{0, 2}, {20, 22}, {21, 23}, {22, 24}}},
      {1280, {{0, 2}, {5, 30}, {6, 31}, {7, 32}, {8, 6}, {17, 15}, {18, 16}, {19, 17}, {20, 22}, {21, 23}, {22, 24},
              {30, 9}, {31, 10}, {32, 11}}},
  };
  // The search is linear over the base's rows. at() needs a known base, which the caller ensures
  // by skipping messages BaseOf maps to -1.
  for (const Row& r : kTables.at(base))
    if (r.id == id) return r.code;
  // An identifier with no row returns -1, and DecodeMsm7 drops that cell.
  return -1;
}

// Maps each MSM7 message number to the key base of its system, and anything else to -1, so that
// the frame loop skips non-MSM7 frames.
int BaseOf(int message) {
  switch (message) {
    case 1077: return 0;
    case 1087: return 37;
    case 1097: return 1024;
    case 1107: return 100;
    case 1117: return 1280;
    case 1127: return 160;
    default: return -1;
  }
}

struct Decoded {
  Rtcm3Body body{};
  // Holds the multiple-message bit. While it is set, the next message belongs to the same epoch,
  // and the epoch is completed only after a message with it clear.
  bool more = false;
};

// One MSM7 message into a body: values per satellite as observation items.
Decoded DecodeMsm7(const std::uint8_t* p, size_t n) {
  BitReader r(p, n);
  Decoded out;
  Rtcm3Body& b = out.body;
  b.messageNumber = static_cast<int>(r.Get(12));
  const int base = BaseOf(b.messageNumber);
  r.Get(12);  // station
  // The GLONASS header carries a 3-bit day and a 27-bit millisecond time of day; the other systems
  // carry a 30-bit millisecond time of week.
  if (base == 37) {
    b.glonassDay = static_cast<int>(r.Get(3));
    b.epochSeconds = r.Get(27) * 0.001;
  } else {
    b.epochSeconds = r.Get(30) * 0.001;
  }
  out.more = r.Get(1) != 0;
  // This skips the remaining 3+7+2+2+1+3 = 18 header bits.
  r.Get(3 + 7 + 2 + 2 + 1 + 3);
  std::vector<int> satellites, signals;
  // The satellite mask has 64 bits and the signal mask 32, numbered from 1, so a set bit i records
  // satellite or signal i.
  for (int i = 1; i <= 64; ++i)
    if (r.Get(1)) satellites.push_back(i);
  for (int i = 1; i <= 32; ++i)
    if (r.Get(1)) signals.push_back(i);
  // The cell mask has one bit per satellite and signal pair, satellite-major: 3 satellites and 2
  // signals give 6 bits. Only set cells have data below.
  std::vector<std::pair<int, int>> cells;  // satellite index, signal index
  for (size_t s = 0; s < satellites.size(); ++s)
    for (size_t g = 0; g < signals.size(); ++g)
      if (r.Get(1)) cells.emplace_back(static_cast<int>(s), static_cast<int>(g));
  const size_t ns = satellites.size(), nc = cells.size();
  std::vector<double> rough(ns), rate(ns);
  std::vector<int> extended(ns);
  // Rough ranges come in whole milliseconds, with 255 meaning no value. NaN carries through the
  // sums below, so add() drops every value built on it.
  for (size_t s = 0; s < ns; ++s) {
    const auto v = r.Get(8);
    rough[s] = v == 255 ? NAN : static_cast<double>(v);
  }
  // Extended satellite info takes 4 bits per satellite; for GLONASS it is the channel + 7.
  for (size_t s = 0; s < ns; ++s) extended[s] = static_cast<int>(r.Get(4));
  // The 10-bit fraction of a millisecond is added to the integer part: 70 and 256 give 70.25 ms.
  for (size_t s = 0; s < ns; ++s) rough[s] += r.Get(10) / 1024.0;
  for (size_t s = 0; s < ns; ++s) {
    // The rough rate is signed 14-bit metres per second, with -8192 meaning no value.
    const auto v = r.Signed(14);
    rate[s] = v == -8192 ? NAN : static_cast<double>(v);
  }
  std::vector<double> fineRange(nc), finePhase(nc), lock(nc), cnr(nc), fineRate(nc);
  // The cell fields must be read in message order, since a wrong width shifts every later field.
  // The fine range has 20 bits at 2^-29 ms, and the most negative value means none.
  for (auto& v : fineRange) {
    const auto x = r.Signed(20);
    v = x == -524288 ? NAN : x * std::ldexp(1.0, -29);
  }
  // The fine phase range has 24 bits at 2^-31 ms.
  for (auto& v : finePhase) {
    const auto x = r.Signed(24);
    v = x == -8388608 ? NAN : x * std::ldexp(1.0, -31);
  }
  for (auto& v : lock) v = static_cast<double>(r.Get(10));
  for (size_t i = 0; i < nc; ++i) r.Get(1);  // half-cycle ambiguity
  // C/N0 has 10 bits at 1/16 dB-Hz.
  for (auto& v : cnr) v = r.Get(10) * 0.0625;
  // The fine rate is signed 15 bits at 0.0001 m/s.
  for (auto& v : fineRate) {
    const auto x = r.Signed(15);
    v = x == -16384 ? NAN : x * 0.0001;
  }
  for (size_t c = 0; c < nc; ++c) {
    const int s = cells[c].first;
    const int code = CodeOfSignal(base, signals[cells[c].second]);
    if (code < 0) continue;
    // SBAS satellite 1 is PRN 120; bodies key SBAS by PRN - 100.
    const int key = base == 100 ? satellites[s] + 19 : satellites[s];
    Rtcm3MsmSatellite& sat = b.msmSatellites[key];
    // Extended values 0-13 give channels -7 to 6. Anything else gives -100, for which no
    // wavelength is known, so phase and Doppler are skipped below.
    const int channel = base == 37 && extended[s] <= 13 ? extended[s] - 7 : -100;
    if (base == 37) sat.glonassChannel = static_cast<std::int8_t>(channel);
    const double lambda = SignalWavelength(base + key, code, channel);
    auto add = [&](int kind, double value) {
      if (std::isnan(value)) return;
      ObservationValue o{};
      o.signalCode = static_cast<std::int16_t>(code);
      o.kind = static_cast<std::int16_t>(kind);
      o.value = value;
      sat.items.push_back(o);
    };
    const double ms = kMsmLogsConvbinC * 0.001;
    // Range in metres is (rough + fine) ms × c × 0.001: 70.25 ms gives about 21060926 m.
    add(0, (rough[s] + fineRange[c]) * ms);
    if (!(base == 37 && channel == -100)) {
      // Phase is the same sum, using the fine phase, divided by the wavelength into cycles.
      add(1, (rough[s] + finePhase[c]) * ms / lambda);
      // Doppler in hertz is minus the range rate over the wavelength.
      add(2, -(rate[s] + fineRate[c]) / lambda);
    }
    add(3, cnr[c]);
  }
  return out;
}

// The frames of a recorded log (comment lines at its top left out).
std::vector<std::vector<std::uint8_t>> Frames(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t at = 0;
  while (at < all.size() && all[at] == '#') at = all.find('\n', at) + 1;
  std::vector<std::vector<std::uint8_t>> frames;
  const auto* b = reinterpret_cast<const std::uint8_t*>(all.data());
  // A frame needs at least 6 bytes: a 3-byte header and a 3-byte CRC.
  while (at + 6 <= all.size()) {
    if (b[at] != 0xD3) {
      ++at;
      continue;
    }
    const size_t length = ((b[at + 1] & 3) << 8) | b[at + 2];
    // A frame running past the end of the data ends the scan.
    if (at + length + 6 > all.size()) break;
    const std::uint32_t crc = (b[at + 3 + length] << 16) | (b[at + 4 + length] << 8) | b[at + 5 + length];
    // On a CRC mismatch the scan moves on by a single byte, so a 0xD3 inside a false frame is
    // still tried as a start.
    if (decodertest::Crc24q(b + at, length + 3) != crc) {
      ++at;
      continue;
    }
    // Only the payload is kept, so the frame loop reads the message number from the first 12 bits
    // of byte 0.
    frames.emplace_back(b + at + 3, b + at + 3 + length);
    at += length + 6;
  }
  return frames;
}

struct Log {
  const char* file;
  const char* approximateTime;  // for convbin
  int week;
  int epochs;
};

class MsmLogs : public ::testing::TestWithParam<Log> {};

TEST_P(MsmLogs, SameEpochsTypesAndValuesAsConvbin) {
  const Log log = GetParam();
  if (!HavePeer("convbin")) SKIP_OR_FAIL_UNDER_CI() << "RTKLIB's convbin (package rtklib) is needed";
  const fs::path path = fs::path(SharedData()) / "gpsd" / log.file;
  REQUIRE_DATA(path);
  const fs::path dir = fs::temp_directory_path() / ("decoder_msmlog_" + std::to_string(getpid()));
  fs::create_directories(dir);

  CGnssDecoder* d = nullptr;
  char* area = nullptr;
  int* length = nullptr;
  ASSERT_EQ(GetGpsDataPointer(&d, 0, nullptr, nullptr, &area, &length), 1);
  ObservationTypeTable types;
  std::vector<GnssEpoch> epochs;
  bool open = false;
  // open records whether command -1 has cleared the store for the epoch being built. The first
  // message of each epoch sends -1, and the message without the multiple-message bit completes the
  // epoch with -2 and copies it.
  for (const auto& frame : Frames(path)) {
    if (frame.size() < 8) continue;
    const int number = (frame[0] << 4) | (frame[1] >> 4);
    if (BaseOf(number) < 0) continue;
    Decoded msg = DecodeMsm7(frame.data(), frame.size());
    Rtcm3Message m{};
    if (!open) {
      ASSERT_EQ(CopyRtcmv3TOGnssData(d, -1, &m), 1);
    }
    open = true;
    m.body = &msg.body;
    // The log's GPS week goes in as the command.
    ASSERT_EQ(CopyRtcmv3TOGnssData(d, log.week, &m), 1);
    if (msg.more) continue;
    ASSERT_EQ(CopyRtcmv3TOGnssData(d, -2, &m), 1);
    GnssEpoch* epoch = nullptr;
    ASSERT_EQ(CopyTOGnssEpoch40(d, m.epoch, &epoch), 1);
    // The type table is merged over all epochs, because the header written below needs it complete
    // before any epoch is written.
    for (const auto& [key, kinds] : epoch->observationTypes) types[key].insert(kinds.begin(), kinds.end());
    epochs.push_back(*epoch);
    open = false;
  }
  ASSERT_EQ(static_cast<int>(epochs.size()), log.epochs);
  const fs::path ours = dir / "ours.obs", theirs = dir / "convbin.obs";
  {
    std::ofstream out(ours, std::ios::binary);
    ASSERT_EQ(GenObsHeader(d, 1, &types, "MSM", "", "test", "", "", "", "", "", 0, 0, 0, 0, 0, 0, 1.0, epochs.front().time,
                           epochs.back().time, nullptr, 0),
              1);
    out.write(area, *length);
    for (const GnssEpoch& e : epochs) {
      ASSERT_EQ(GenObs(d, 1, &types, &e, 0), 1);
      out.write(area, *length);
    }
  }
  FreeDataPointer(d);
  // convbin gets an approximate start time so it can resolve the week of the stream.
  RunCommand("convbin -r rtcm3 -tr " + std::string(log.approximateTime) + " -v 3.02 -od -os -o " + theirs.string() +
             " " + path.string() + " >/dev/null 2>&1");
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    return decodertest::ReadRinex(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), 3);
  };
  const decodertest::Observations expected = read(theirs), got = read(ours);
  ASSERT_FALSE(expected.empty());
  std::set<std::string> times, ourTimes;
  int compared = 0;
  for (const auto& [key, values] : expected) {
    times.insert(key.first);
    auto it = got.find(key);
    ASSERT_NE(it, got.end()) << key.first << " " << key.second;
    for (const auto& [type, o] : values) {
      if (type[0] == 'S') continue;  // our C/N0 goes into the signal strength digit
      auto m = it->second.find(type);
      ASSERT_NE(m, it->second.end()) << key.first << " " << key.second << " " << type;
      // Ranges must match within 1.1 mm and the other kinds within 0.0021.
      const double tolerance = type[0] == 'C' ? 0.0011 : type[0] == 'L' ? 0.0021 : 0.0021;
      EXPECT_NEAR(m->second.value, o.value, tolerance) << key.first << " " << key.second << " " << type;
      ++compared;
    }
  }
  // Nothing beyond convbin's types either. convbin leaves out whole messages
  // in a few epochs (the first, partial one of a stream, and one more of the
  // F9T log where it drops the GPS message): satellites of ours beyond its
  // are allowed in at most two epochs.
  std::set<std::string> epochsWithMore;
  for (const auto& [key, values] : got) {
    ourTimes.insert(key.first);
    auto it = expected.find(key);
    if (it == expected.end()) {
      epochsWithMore.insert(key.first);
      continue;
    }
    for (const auto& [type, o] : values) EXPECT_TRUE(it->second.count(type)) << key.first << " " << key.second << " " << type;
  }
  EXPECT_LE(epochsWithMore.size(), 2u);
  // Both files must hold the same set of epoch times.
  EXPECT_EQ(ourTimes, times);
  // More than 100 values must have been compared.
  EXPECT_GT(compared, 100);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

INSTANTIATE_TEST_SUITE_P(Logs, MsmLogs,
                         ::testing::Values(Log{"ublox-zed-f9t-rtcm3.log", "2019/10/17 12:00:00", 2075, 26},
                                           Log{"rtcm3.2.log", "2016/04/06 12:00:00", 1891, 24}),
                         [](const ::testing::TestParamInfo<Log>& p) {
                           // The generated test names are ZedF9t for the F9T log and Rtcm32 for
                           // the other.
                           return std::string(p.param.file).find("f9t") != std::string::npos ? "ZedF9t" : "Rtcm32";
                         });

}  // namespace
